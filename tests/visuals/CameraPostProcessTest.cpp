#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/math/Quaternions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "visuals/BlurPasses.h"
#include "visuals/CameraPostProcess.h"
#include "visuals/RenderPreferences.h"

namespace sv::test {
namespace {

class CameraPostProcessTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RenderPreferences::SetCurrent(nullptr);
        QualitySettings::SetLevel(2);
    }
    void TearDown() override {
        RenderPreferences::SetCurrent(nullptr);
        QualitySettings::SetLevel(1);
    }

    /// The race camera with its post-processing, looking along +z from the origin.
    CameraPostProcess& MakeRaceCamera(bool dynamicResolution = false) {
        GameObject& go = GameObject::Create("Race camera", nullptr, false);
        Camera& camera = go.AddComponent<Camera>();
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        camera.farClipPlane = 5000.0f;
        CameraPostProcess& post = go.AddComponent<CameraPostProcess>();
        post.enableDynamicResolution = dynamicResolution;
        go.SetActive(true);
        return post;
    }

    void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }

    /// The speed blur's picture of a white box of `size` at `at` against black, the vanishing point at the top of
    /// the view, after one frame at `step`.
    Bitmap SpeedBlurOfWhite(glm::vec3 size, glm::vec3 at, float step) {
        CameraPostProcess& post = MakeRaceCamera();
        post.GetComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        MakeRenderer("White", Mesh::Cube(size), Unlit({1.0f, 1.0f, 1.0f, 1.0f}), at);
        post.enableRadialBlur = true;
        post.radialBlurStep = step;
        post.radialBlurVanishingPointScreenCoords = {0.5f, 1.0f};
        Frames(1);
        if (!post.radialBlurTexture()) {
            ADD_FAILURE() << "no speed blur was drawn";
            return {};
        }
        return post.radialBlurTexture()->ReadPixels();
    }

    /// The mean red level of row `y` of `picture`.
    static float RowMean(const Bitmap& picture, int y) {
        int sum = 0;
        for (int x = 0; x < picture.width; ++x) sum += picture.At(x, y).x;
        return float(sum) / float(picture.width);
    }
};

/// A bilinear picture `side` texels square, each texel as `texel` makes it from its column and row.
std::shared_ptr<Texture2D> PictureOf(int side, const std::function<glm::u8vec4(int, int)>& texel) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(side * side * 4));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const glm::u8vec4 c = texel(x, y);
            for (int i = 0; i < 4; ++i) pixels.push_back(c[i]);
        }
    }
    std::shared_ptr<Texture2D> picture = Texture2D::FromPixels(side, side, pixels, false);
    picture->SetFilterMode(FilterMode::Bilinear);
    return picture;
}

TEST_F(CameraPostProcessTest, EachPassOfTheBlurSpreadsALightAlongItsOwnAxisOnly) {
    // The up-and-down pass takes its steps' aspect from the screen the last camera drew.
    MakeCamera();
    Draw();
    constexpr int kSide = 64;
    constexpr int kMiddle = kSide / 2;
    std::vector<std::uint8_t> pixels(std::size_t(kSide * kSide * 4), 0);
    for (int i = 0; i < 4; ++i) pixels[std::size_t((kMiddle * kSide + kMiddle) * 4 + i)] = 255;
    auto spot = Texture2D::FromPixels(kSide, kSide, pixels, false);
    spot->SetFilterMode(FilterMode::Bilinear);
    RenderTexture blurred(kSide, kSide, 0);
    auto shader = Shader::Find("PostProBlur");
    ASSERT_TRUE(shader);
    Material across(shader);
    Material upAndDown(shader);
    upAndDown.SetVector("_BlurDirection", kBlurUpAndDown);
    for (Material* pass : {&across, &upAndDown}) {
        // A step of one texel between taps.
        pass->SetFloat("_BlurRadius", 0.25f / float(kSide));
        Graphics::Blit(spot.get(), &blurred, pass);
        const Bitmap picture = blurred.ReadPixels();
        const int alongX = picture.At(kMiddle + 2, kMiddle).x;
        const int alongY = picture.At(kMiddle, kMiddle + 2).x;
        const bool isAcross = pass == &across;
        EXPECT_GT(isAcross ? alongX : alongY, 10) << (isAcross ? "across" : "up and down");
        EXPECT_EQ(isAcross ? alongY : alongX, 0) << (isAcross ? "across" : "up and down");
    }
}

/// How one lit texel of a filtered texture spreads across under a "PostProBlur" pass with `step` texels between
/// taps: the blurred row from the texel outwards, for `tapPairs` taps each side.
class BlurProfile {
public:
    static constexpr int kSide = 128;
    static constexpr int kMiddle = kSide / 2;

    /// `keyword`, when given, names the blur the pass takes whatever its count of taps.
    explicit BlurProfile(float step, const char* keyword = nullptr) : _across(Shader::Find("PostProBlur")) {
        if (keyword) _across.EnableKeyword(keyword);
        std::vector<std::uint8_t> pixels(std::size_t(kSide * kSide * 4), 0);
        for (int i = 0; i < 4; ++i) pixels[std::size_t((kMiddle * kSide + kMiddle) * 4 + i)] = 255;
        _spot = Texture2D::FromPixels(kSide, kSide, pixels, false);
        _spot->SetFilterMode(FilterMode::Bilinear);
        _across.SetFloat("_BlurRadius", 0.25f * step / float(kSide));
    }

    std::vector<int> operator()(int tapPairs, int length) {
        // A count of taps goes with its weights, as `SetBlurTapPairs` gives them, keeping the keyword named here.
        _across.SetFloat("_TapPairs", float(tapPairs));
        _across.SetVector("_TapWeights", BlurTapWeights(float(tapPairs)));
        Graphics::Blit(_spot.get(), &_blurred, &_across);
        const Bitmap picture = _blurred.ReadPixels();
        std::vector<int> out;
        for (int d = 0; d < length; ++d) out.push_back(picture.At(kMiddle + d, kMiddle).x);
        return out;
    }

private:
    Material _across;
    std::shared_ptr<Texture2D> _spot;
    RenderTexture _blurred{kSide, kSide, 0};
};

TEST_F(CameraPostProcessTest, AWideBlurInManyTapsFallsSmoothlyWhereNineTapsLeaveCopies) {
    // A frozen background's blur steps eight texels between taps: in nine taps a light shows as separate copies.
    MakeCamera();
    Draw();
    constexpr int kStep = 8;
    BlurProfile profile(kStep);
    const std::vector<int> nine = profile(4, 4 * kStep);
    const int firstTap = kStep - kStep / 4;  // The side taps stand a quarter step in.
    EXPECT_GT(nine[firstTap], 0);
    EXPECT_EQ(nine[firstTap + kStep / 2], 0) << "between two of nine taps the light does not reach";
    const std::vector<int> many = profile(4 * kStep, 4 * kStep);
    for (int d = 1; d < 4 * kStep; ++d) EXPECT_LE(many[std::size_t(d)], many[std::size_t(d - 1)]) << "at " << d;
    EXPECT_GT(many[firstTap + kStep / 2], 0);
    EXPECT_GT(many[2 * kStep], 0) << "the reach is as wide as with nine taps";
}

TEST_F(CameraPostProcessTest, ABlurThatNamesItsTapsBlursAsTheCountOfTapsChooses) {
    // The showroom's passes name their blur so that the rasteriser leaves the other one out: the same picture, and
    // the name, not the count, decides.
    MakeCamera();
    Draw();
    constexpr int kStep = 2;
    constexpr int kLength = 4 * kStep;
    struct Case {
        int tapPairs;
        const char* keyword;
        const char* other;
    };
    for (const Case& c : {Case{4, "BLUR_NINE_TAPS", "BLUR_WIDE"}, Case{8, "BLUR_WIDE", "BLUR_NINE_TAPS"}}) {
        const std::vector<int> chosen = BlurProfile(kStep)(c.tapPairs, kLength);
        EXPECT_EQ(BlurProfile(kStep, c.keyword)(c.tapPairs, kLength), chosen) << c.keyword;
        EXPECT_NE(BlurProfile(kStep, c.other)(c.tapPairs, kLength), chosen) << c.other;
    }
}

/// The wide blur as a Gaussian written out, each tap's weight taken at every pixel.
const char* kWideBlurReference = R"GLSL(
#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }
#pragma fragment
uniform sampler2D _MainTex;
uniform float _BlurRadius;
uniform float _TapPairs;
in vec2 vUV;
void main() {
    int pairs = int(_TapPairs);
    vec2 step = vec2(_BlurRadius * 16.0 / float(pairs), 0.0);
    float spread = 0.45 * float(pairs);
    vec3 sum = texture(_MainTex, vUV).rgb;
    float weights = 1.0;
    for (int i = 1; i <= pairs; ++i) {
        float x = float(i) / spread;
        float w = exp(-0.5 * x * x);
        vec2 offset = step * (float(i) - 0.25);
        sum += (texture(_MainTex, vUV + offset).rgb + texture(_MainTex, vUV - offset).rgb) * w;
        weights += 2.0 * w;
    }
    sv_Target = vec4(sum / weights, 1.0);
}
)GLSL";

TEST_F(CameraPostProcessTest, TheWideBlurWeighsItsTapsAsTheGaussianItStandsFor) {
    // Its weights are worked out at the vertices, each from the one before: the same picture as a weight worked out
    // for each tap at each pixel, over the counts of taps the showroom and a frozen background take.
    MakeCamera();
    Draw();
    constexpr int kSide = 128;
    // Thin lights of several strengths across a dim ground, each channel its own.
    auto lights = PictureOf(kSide, [](int x, int y) {
        return glm::u8vec4(x % 13 == 0 ? 255 : 20, (x * 7 + y * 3) % 256, x % 29 < 2 ? 200 : 0, 255);
    });
    Material wide(Shader::Find("PostProBlur"));
    Material reference(Shader::FromSource("WideBlurReference", kWideBlurReference));
    RenderTexture blurred(kSide, kSide, 0);
    RenderTexture expected(kSide, kSide, 0);
    for (int pairs : {6, 8, 32}) {
        for (Material* pass : {&wide, &reference}) {
            pass->SetFloat("_BlurRadius", 0.25f * 3.0f / float(kSide));
            SetBlurTapPairs(*pass, float(pairs));
        }
        Graphics::Blit(lights.get(), &blurred, &wide);
        Graphics::Blit(lights.get(), &expected, &reference);
        const Bitmap got = blurred.ReadPixels();
        const Bitmap want = expected.ReadPixels();
        int worst = 0;
        for (int y = 0; y < kSide; y += 5) {
            for (int x = 0; x < kSide; ++x) {
                const glm::ivec4 d = glm::abs(glm::ivec4(got.At(x, y)) - glm::ivec4(want.At(x, y)));
                worst = std::max({worst, d.x, d.y, d.z});
            }
        }
        EXPECT_LE(worst, 1) << pairs << " taps each side";
    }
}

TEST_F(CameraPostProcessTest, NineTapsTwoTexelsApartTakeEveryTexelInTheirReach) {
    // The showroom's and the race's blurs drawn each frame step about two texels: on the texels' centres every
    // other row would be left out, and a thin light would blur into bands.
    MakeCamera();
    Draw();
    constexpr int kStep = 2;
    BlurProfile profile(kStep);
    const std::vector<int> nine = profile(4, 4 * kStep);
    for (int d = 1; d < 4 * kStep; ++d) {
        EXPECT_GT(nine[std::size_t(d)], 0) << "at " << d;
        EXPECT_LE(nine[std::size_t(d)], nine[std::size_t(d - 1)]) << "at " << d;
    }
}

TEST_F(CameraPostProcessTest, WithNothingOnTheCameraDrawsStraightToTheScreen) {
    CameraPostProcess& post = MakeRaceCamera();
    Camera& camera = *post.GetComponent<Camera>();
    Frames(1);
    EXPECT_FLOAT_EQ(post.resolutionScale, 1.0f) << "the controller is off: full size";
    EXPECT_FALSE(post.IsPostProRequired());
    EXPECT_FALSE(camera.HasImageSteps());
    EXPECT_EQ(post.colorTexture(), nullptr);
    // Rain drops and the colour multiply alone need no pass either.
    post.enableRaindrops = true;
    post.enableColorMult = true;
    Frames(1);
    EXPECT_FALSE(post.IsPostProRequired());
    post.enableVignette = true;
    Frames(1);
    EXPECT_TRUE(post.IsPostProRequired());
    EXPECT_TRUE(post.DrawsThroughTexture()) << "rain drops need the composite";
    ASSERT_NE(post.colorTexture(), nullptr);
    EXPECT_EQ(post.colorTexture()->Width(), 320);
    EXPECT_EQ(camera.targetTexture, nullptr) << "the target goes back to the screen after each render";
}

/// The largest difference of any channel between two pictures of one size.
int LargestDifference(const Bitmap& a, const Bitmap& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        largest = std::max(largest, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    }
    return largest;
}

TEST_F(CameraPostProcessTest, WithOnlyTheVignetteAndTheMultiplyTheScreenShowsWhatTheCompositeWould) {
    // The scene goes straight to the screen and a pass blends the two onto it: the composite's picture within a level
    // of each channel, opaque where the scene left its alpha lower, and the scene sorted by the screen's depth as
    // finely as by the colour texture's (two surfaces half a unit apart 300 units off fight at 16 bits).
    CameraPostProcess& post = MakeRaceCamera();
    Camera& camera = *post.GetComponent<Camera>();
    auto ramp = std::make_shared<Material>(Shader::Find("Unlit"));
    ramp->SetTexture("_MainTex",
                     PictureOf(64, [](int x, int y) { return glm::u8vec4(x * 4, y * 4, (x * 3 + y * 5) % 256, 255); }));
    MakeRenderer("Ramp", Mesh::Quad({20.5f, 30.0f}), ramp, {-10.25f, 0.0f, 20.0f});
    MakeRenderer("Behind", Mesh::Quad({80.0f, 80.0f}), Unlit({1.0f, 0.0f, 0.0f, 1.0f}), {80.0f, 0.0f, 300.0f});
    MakeRenderer("In front", Mesh::Quad({80.0f, 80.0f}), Unlit({0.0f, 1.0f, 0.0f, 1.0f}), {80.0f, 0.0f, 299.5f});
    MakeRenderer("Half alpha", Mesh::Cube({2.0f, 2.0f, 0.1f}), Unlit({0.9f, 0.9f, 0.2f, 0.5f}), {4.0f, -3.0f, 20.0f});
    post.enableVignette = true;
    post.vignettePower = 10.0f;
    post.vignetteThreshold = 0.2f;
    post.enableColorMult = true;
    post.colorMult = {0.9f, 0.75f, 0.6f, 1.0f};
    // The speed blur at rest draws no pass and changes no pixel, but keeps the composite: a view that leaves it, as
    // the chase leaves its colour texture for the results, shows the scene it now draws, in another colour.
    post.enableRadialBlur = true;
    post.radialBlurStep = 0.0f;
    Frames(1, 0.5);  // the multiply all in
    ASSERT_FLOAT_EQ(post.currentColorMult(), 1.0f);
    ASSERT_FALSE(post.DrawsOverPicture());
    camera.backgroundColor = {0.3f, 0.2f, 0.1f, 1.0f};
    post.enableRadialBlur = false;
    Frames(1);
    ASSERT_TRUE(post.DrawsOverPicture());
    EXPECT_FALSE(camera.HasImageStepsReadingPicture());
    EXPECT_FALSE(post.colorTexture()->IsCreated()) << "the colour texture's memory goes";
    const Bitmap over = Draw();
    post.enableRadialBlur = true;
    Frames(1);
    ASSERT_TRUE(post.DrawsThroughTexture());
    const Bitmap composite = Draw();
    post.enableRadialBlur = false;
    post.enableVignette = false;
    post.enableColorMult = false;
    Frames(1, 0.5);
    ASSERT_FALSE(camera.HasImageSteps());
    const Bitmap plain = Draw();
    ASSERT_EQ(over.rgba.size(), composite.rgba.size());
    EXPECT_LE(LargestDifference(over, composite), 1);
    int translucent = 0;
    for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x < plain.width; ++x) {
            translucent += plain.At(x, y).w < 255 ? 1 : 0;
            ASSERT_EQ(over.At(x, y).w, 255) << x << ", " << y;
        }
    }
    EXPECT_GT(translucent, 0) << "the scene leaves a lower alpha where the half-alpha box is";
    EXPECT_TRUE(Near(composite.At(200, 90), {0, 191, 0, 255}, 1)) << "the nearer surface";
    // The middle takes the multiply alone; the corners a fifth of it as well, at a power of 10.
    const glm::vec3 multiply(0.9f, 0.75f, 0.6f);
    struct Spot {
        glm::ivec2 pixel;
        float vignette;
    };
    for (const Spot spot : {Spot{{160, 90}, 1.0f}, Spot{{0, 0}, 0.2f}, Spot{{319, 179}, 0.2f}, Spot{{0, 179}, 0.2f}}) {
        SCOPED_TRACE(testing::Message() << spot.pixel.x << ", " << spot.pixel.y);
        const glm::vec3 expected =
            glm::vec3(glm::u8vec3(plain.At(spot.pixel.x, spot.pixel.y))) * multiply * spot.vignette;
        const glm::vec3 shown(glm::u8vec3(over.At(spot.pixel.x, spot.pixel.y)));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown[c], expected[c], 2.0f) << "channel " << c;
    }
}

TEST_F(CameraPostProcessTest, TheSceneGoesIntoTheColourTextureInEachStateThatReadsIt) {
    // Only the vignette and the multiply, darkening at full size without multisampling, leave it on the screen.
    struct Case {
        const char* name;
        std::function<void(CameraPostProcess&)> set;
        bool overPicture;
    };
    const Case cases[] = {
        {"the vignette", [](CameraPostProcess&) {}, true},
        {"a darkening multiply",
         [](CameraPostProcess& p) {
             p.enableColorMult = true;
             p.colorMult = {0.5f, 0.8f, 1.0f, 1.0f};
         },
         true},
        {"a brightening multiply",
         [](CameraPostProcess& p) {
             p.enableColorMult = true;
             p.colorMult = {1.5f, 1.0f, 1.0f, 1.0f};
         },
         false},
        {"a smaller scale", [](CameraPostProcess& p) { p.resolutionScale = 0.9f; }, false},
        {"multisampling", [](CameraPostProcess& p) { p.antialiasing = 2; }, false},
        {"the depth of field", [](CameraPostProcess& p) { p.enableDOF = true; }, false},
        {"the motion blur", [](CameraPostProcess& p) { p.enableMotionBlur = true; }, false},
        {"the speed blur", [](CameraPostProcess& p) { p.enableRadialBlur = true; }, false},
        {"the frozen background", [](CameraPostProcess& p) { p.enableBackgroundBlur = true; }, false},
        {"the flare", [](CameraPostProcess& p) { p.enableLensFlare = true; }, false},
        {"rain drops", [](CameraPostProcess& p) { p.enableRaindrops = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraPostProcess& post = MakeRaceCamera();
        Camera& camera = *post.GetComponent<Camera>();
        post.enableVignette = true;
        Frames(1);  // started: the scale is its own from now on
        c.set(post);
        Frames(1, 0.5);
        EXPECT_EQ(post.DrawsOverPicture(), c.overPicture);
        EXPECT_EQ(camera.HasImageSteps(), c.overPicture) << "a step on the camera only where it draws on the screen";
        EXPECT_EQ(post.DrawsThroughTexture(), !c.overPicture);
        EXPECT_FALSE(camera.HasImageStepsReadingPicture());
        EXPECT_EQ(post.colorTexture() && post.colorTexture()->IsCreated(), !c.overPicture);
        EXPECT_EQ(camera.targetTexture, nullptr);
        GameObject::DestroyImmediate(post.gameObject());
    }
}

TEST_F(CameraPostProcessTest, TexturesFollowTheEffectsAndTheScale) {
    CameraPostProcess& post = MakeRaceCamera();
    Frames(1);
    post.resolutionScale = 0.7f;
    post.enableMotionBlur = true;
    post.enableRadialBlur = true;
    post.enableBackgroundBlur = true;
    Frames(1);
    ASSERT_NE(post.colorTexture(), nullptr);
    EXPECT_EQ(post.colorTexture()->Width(), 224);
    EXPECT_EQ(post.colorTexture()->Height(), 126);
    EXPECT_EQ(post.accumTexture()->Width(), 224);
    EXPECT_EQ(post.radialBlurTexture()->Width(), 112);
    EXPECT_EQ(post.blurPongTexture()->Height(), 63);
    EXPECT_EQ(post.depthTexture(), nullptr) << "no depth of field";
    // An effect switched off keeps its texture object but frees its memory.
    const RenderTexture* accum = post.accumTexture().get();
    post.enableMotionBlur = false;
    Frames(1);
    EXPECT_EQ(post.accumTexture().get(), accum);
    EXPECT_FALSE(post.accumTexture()->IsCreated());
}

TEST_F(CameraPostProcessTest, AtFullSizeTheCompositeShowsTheTexelsAndBelowItFiltersThem) {
    // White on the left of the view, the background on the right: at full size each pixel shows its texel of the
    // colour texture as it is, and a smaller texture is spread over the screen with the edge filtered between.
    CameraPostProcess& post = MakeRaceCamera();
    post.GetComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    MakeRenderer("White", Mesh::Cube({10.0f, 10.0f, 0.1f}), Unlit({1.0f, 1.0f, 1.0f, 1.0f}), {-5.13f, 0.0f, 10.0f});
    // Nothing changes a pixel but the colour texture's reading: the speed blur at rest draws no pass, and keeps the
    // composite, which the vignette alone would not.
    post.enableRadialBlur = true;
    post.radialBlurStep = 0.0f;
    struct Case {
        float scale;
        bool filtered;
    };
    for (const Case& c : {Case{1.0f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.scale);
        post.resolutionScale = c.scale;
        Frames(1);
        const Bitmap picture = Draw();
        ASSERT_NE(post.colorTexture(), nullptr);
        const RenderTexture& color = *post.colorTexture();
        EXPECT_EQ(color.Filter(), FilterMode::Bilinear) << "the speed blur reads it filtered";
        const Bitmap texels = post.colorTexture()->ReadPixels();
        int between = 0;
        int unlike = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const glm::u8vec4 p = picture.At(x, y);
                between += p.x > 0 && p.x < 255 ? 1 : 0;
                if (!c.filtered) unlike += p != texels.At(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(between > 0, c.filtered) << between << " pixels between white and black";
        EXPECT_EQ(unlike, 0);
    }
}

TEST_F(CameraPostProcessTest, TheLoadLinksThePassesOfTheEffectsTheLevelMaySwitchOnAndNoOthers) {
    // The speed blur from Medium on; the depth of field at no level.
    for (const int level : {0, 1}) {
        SCOPED_TRACE(level);
        QualitySettings::SetLevel(level);
        // Read afresh, so that what earlier tests and levels linked does not count.
        Shader::ReleaseLibrary();
        CameraPostProcess& post = MakeRaceCamera();
        post.enableVignette = true;
        Frames(1);
        module->WarmUp();
        auto linked = [](const char* shader) { return Shader::Find(shader)->CompiledVariantCount(); };
        EXPECT_EQ(linked("PostProMotionBlur"), 0) << "nothing has switched the motion blur on";
        EXPECT_EQ(linked("PostProDepth"), 0);
        EXPECT_EQ(linked("PostProRadialBlur"), level > 0 ? 2 : 0) << "the speed blur's fine and spread passes";
        GameObject::DestroyImmediate(post.gameObject());
    }
}

TEST_F(CameraPostProcessTest, FromEitherPathTheWarmUpDrawsEveryPassTheRaceMaySwitchTo) {
    // A load in a view that darkens the picture on the screen, as High's fly-by at a scale of 1 does, draws the
    // composite's and the blurs' passes as one in a view that draws into the colour texture: the speed blur or the
    // results later switch to them, and their code must be there. The passes are counted between the race camera's
    // scene and an overlay drawn after the others.
    QualitySettings::SetLevel(1);
    GameObject& listener = GameObject::Create("Listener");
    int atSteps = 0;
    int drawn = 0;
    const int last = module->AddOverlay([&] { drawn = Graphics::CurrentFrame().drawCalls - atSteps; }, 1000);
    int steps[2] = {0, 0};
    for (const bool over : {true, false}) {
        SCOPED_TRACE(over ? "over the picture" : "into the texture");
        CameraPostProcess& post = MakeRaceCamera();
        post.enableVignette = true;
        post.enableRadialBlur = !over;  // at rest: no pass of its own, but the colour texture
        post.radialBlurStep = 0.0f;
        Frames(1);
        ASSERT_EQ(post.DrawsOverPicture(), over);
        post.GetComponent<Camera>()->onPostRender.Subscribe(
            listener, [&](Camera&) { atSteps = Graphics::CurrentFrame().drawCalls; });
        module->WarmUp();
        steps[over ? 0 : 1] = drawn;
        GameObject::DestroyImmediate(post.gameObject());
    }
    module->RemoveOverlay(last);
    EXPECT_GT(steps[0], 10);
    EXPECT_EQ(steps[0], steps[1]);
}

TEST_F(CameraPostProcessTest, AnEffectSwitchedOnAfterTheLoadDrawsWithAPassMadeForIt) {
    CameraPostProcess& post = MakeRaceCamera();
    post.enableVignette = true;
    Frames(1);
    module->WarmUp();
    post.enableMotionBlur = true;
    // Each frame replaces the trail, so only the pass's own lift of the light shows: a fifth over the clear colour.
    post.motionBlurAmount = 0.0f;
    post.motionBlurContrast = 0.0f;
    post.motionBlurBrightness = 2.0f;
    Frames(1);
    ASSERT_NE(post.accumTexture(), nullptr);
    const Bitmap picture = post.accumTexture()->ReadPixels();
    const glm::u8vec4 middle = picture.At(picture.width / 2, picture.height / 2);
    EXPECT_NEAR(middle.x, 77, 2);
    EXPECT_NEAR(middle.y, 102, 2);
    EXPECT_NEAR(middle.z, 128, 2);
}

TEST_F(CameraPostProcessTest, AZeroSizeScreenMakesNoTextures) {
    CameraPostProcess& post = MakeRaceCamera();
    post.enableVignette = true;
    post.enableBackgroundBlur = true;
    post.BuildResources({0, 0});
    EXPECT_FALSE(post.IsPostProRequired());
    EXPECT_EQ(post.colorTexture(), nullptr);
    EXPECT_EQ(post.blurPingTexture(), nullptr);
    EXPECT_FALSE(post.GetComponent<Camera>()->HasImageSteps());
    post.BuildResources({1, 1});
    EXPECT_EQ(post.colorTexture(), nullptr) << "a half-size texture of a one-pixel screen would be empty too";
    post.BuildResources({64, 32});
    ASSERT_NE(post.colorTexture(), nullptr);
    // Kept off powers of two, and off twice them for the half-size blur.
    EXPECT_EQ(post.colorTexture()->Width(), 63);
    EXPECT_EQ(post.colorTexture()->Height(), 31);
    EXPECT_EQ(post.blurPingTexture()->Width(), 31);
}

TEST_F(CameraPostProcessTest, TheStoredScaleIsClampedIntoTheControllersRange) {
    struct Case {
        std::optional<float> stored;
        float expected;
    };
    const Case cases[] = {{std::nullopt, 0.8f},
                          {0.9f, 0.9f},
                          {0.2f, 0.7f},
                          {5.0f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.8f}};
    for (const Case& c : cases) {
        RenderPreferences::SetCurrent(nullptr);
        if (c.stored) RenderPreferences::Current().SetFloat(RenderPreferences::kDynamicResolutionScaleKey, *c.stored);
        CameraPostProcess& post = MakeRaceCamera(true);
        Frames(1);
        EXPECT_FLOAT_EQ(post.resolutionScale, c.expected);
        GameObject::DestroyImmediate(post.gameObject());
        EXPECT_FLOAT_EQ(*RenderPreferences::Current().GetFloat(RenderPreferences::kDynamicResolutionScaleKey),
                        c.expected)
            << "kept when the camera goes";
    }
}

TEST_F(CameraPostProcessTest, TheControllerLowersOnSlowFramesAndOnlyRaisesUntilItHasLowered) {
    RenderPreferences::Current().SetFloat(RenderPreferences::kDynamicResolutionScaleKey, 0.8f);
    CameraPostProcess& post = MakeRaceCamera(true);
    Frames(300, 1.0 / 60.0);  // two seconds of warm-up, then fast for more than two: raised once
    EXPECT_FLOAT_EQ(post.resolutionScale, 0.9f);
    Frames(25 * 4, 1.0 / 25.0);  // between 22 and 28: no change
    EXPECT_FLOAT_EQ(post.resolutionScale, 0.9f);
    Frames(21 * 3, 1.0 / 21.0);
    EXPECT_NEAR(post.resolutionScale, 0.8f, 1e-5f);
    EXPECT_TRUE(post.didDownsizeResolution());
    Frames(21 * 10, 1.0 / 21.0);
    EXPECT_FLOAT_EQ(post.resolutionScale, 0.7f) << "never below 0.7";
    Frames(60 * 6, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(post.resolutionScale, 0.7f) << "after a lowering it never rises again in this race";
    GameObject::DestroyImmediate(post.gameObject());

    CameraPostProcess& next = MakeRaceCamera(true);
    Frames(1);
    EXPECT_FLOAT_EQ(next.resolutionScale, 0.7f) << "the next race starts at the stored scale";
    Frames(60 * 5, 1.0 / 60.0);
    EXPECT_GT(next.resolutionScale, 0.75f);
}

TEST_F(CameraPostProcessTest, TheFlareFollowsTheShareOfFreeRaysToTheSun) {
    engine.AddModule<PhysicsModule>();
    CameraPostProcess& post = MakeRaceCamera();
    post.enableLensFlare = true;
    // Away from the origin, so that a ray cast along the sample's position instead of from the camera to it
    // would miss the wall.
    post.transform().SetPosition({300.0f, 0.0f, 0.0f});
    post.lensFlareSunPosition = {300.0f, 0.0f, 500.0f};
    post.lensFlareSunSize = 0.05f;
    Frames(1);
    EXPECT_FLOAT_EQ(post.SunVisibility(), 1.0f);
    EXPECT_NEAR(post.sunNormalizedPosition().x, 0.5f, 1e-3f);
    // A wall in front of the right of the sun blocks the three samples on that side...
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({351.0f, 0.0f, 100.0f});
    BoxCollider& box = wall.AddComponent<BoxCollider>();
    box.SetSize({100.0f, 100.0f, 1.0f});
    EXPECT_NEAR(post.SunVisibility(), 6.0f / 9.0f, 1e-5f);
    // ...and moved over the middle, the centre and the samples above and below it too.
    wall.transform().SetPosition({349.0f, 0.0f, 100.0f});
    EXPECT_NEAR(post.SunVisibility(), 3.0f / 9.0f, 1e-5f);
    // Driven towards its target at 2 per second; a sun behind the camera drives it to 0.
    post.GetComponent<Camera>()->transform().SetRotation(EulerToQuat({0.0f, 180.0f, 0.0f}));
    float before = post.lensFlareIntensity();
    Frames(1, 0.1);
    EXPECT_NEAR(post.lensFlareIntensity(), std::max(0.0f, before - 0.2f), 1e-4f);
}

TEST_F(CameraPostProcessTest, TheBackgroundBlurFreezesThePictureUntilItIsSwitchedOff) {
    CameraPostProcess& post = MakeRaceCamera();
    Camera& camera = *post.GetComponent<Camera>();
    camera.cullingMask = 0xF0F0u;
    Frames(1);
    post.enableBackgroundBlur = true;
    Frames(1);
    EXPECT_TRUE(post.isBackgroundBlurRendered());
    EXPECT_EQ(camera.cullingMask, 0u) << "the scene is not drawn while frozen";
    Frames(2);
    EXPECT_EQ(camera.cullingMask, 0u);
    // A new screen size loses the frozen picture with the old textures: it is taken again.
    post.BuildResources({200, 100});
    EXPECT_FALSE(post.isBackgroundBlurRendered());
    EXPECT_EQ(camera.cullingMask, 0xF0F0u);
    Frames(1);
    EXPECT_TRUE(post.isBackgroundBlurRendered());
    post.enableBackgroundBlur = false;
    Frames(1);
    EXPECT_EQ(camera.cullingMask, 0xF0F0u) << "the mask is back on the next frame";
}

/// Frames of a race camera moving on at a steady pace and turning slowly, as the chase view does, that clear to a
/// red of their own (the frame's number): the red in the middle of the screen as the interface draws tells whose
/// picture the frame shows.
class ShownPictures {
public:
    ShownPictures(Engine& engine, RenderModule& module, CameraPostProcess& post)
        : _engine(engine), _module(module), _post(post) {
        // The speed blur at rest keeps the colour texture and its composite, which changes no pixel.
        post.enableRadialBlur = true;
        post.radialBlurStep = 0.0f;
        _reader = module.AddOverlay(
            [this] {
                _shown = _module.ReadBackBuffer().At(160, 90).x;
                _before = _post.ShowsPictureOfFrameBefore();
            },
            1000);
    }
    ~ShownPictures() { _module.RemoveOverlay(_reader); }

    /// The frame whose picture the next frame shows, after `change` has been made before it.
    int Next(const std::function<void()>& change = [] {}) {
        Transform& t = _post.transform();
        ++_frame;
        t.SetPosition(t.Position() + glm::vec3(0.0f, 0.0f, 0.5f));
        t.SetRotation(t.Rotation() * AngleAxis(2.0f, {0.0f, 1.0f, 0.0f}));
        _post.GetComponent<Camera>()->backgroundColor = {float(_frame) / 255.0f, 0.0f, 0.0f, 1.0f};
        change();
        _shown = -1;
        _engine.Frame(1.0 / 60.0);
        return _shown;
    }
    int frame() const { return _frame; }
    /// Whether the last frame said, as the interface drew, that it showed the frame before's picture.
    bool saidFrameBefore() const { return _before; }

private:
    Engine& _engine;
    RenderModule& _module;
    CameraPostProcess& _post;
    int _reader = 0;
    int _frame = 0;
    int _shown = -1;
    bool _before = false;
};

TEST_F(CameraPostProcessTest, TheSceneShowsAFrameLateAndInItsOwnFrameAtEachCut) {
    // While the camera moves on as it moved, each frame shows the picture the frame before drew, so that the scene's
    // draws come after the interface; a cut shows its own picture, so that no frame shows the view from before it,
    // and the frame after it shows that picture again.
    struct Case {
        const char* name;
        std::function<void(CameraPostProcess&)> cut;
        bool freezes = false;  ///< The picture of the cut stays.
    };
    const Case cases[] = {
        {"asked for", [](CameraPostProcess& p) { p.ShowNextFrameAtOnce(); }},
        {"a jump", [](CameraPostProcess& p) { p.transform().SetPosition(p.transform().Position() + glm::vec3(3.0f)); }},
        {"a sharp turn",
         [](CameraPostProcess& p) {
             p.transform().SetRotation(p.transform().Rotation() * AngleAxis(30.0f, {0.0f, 1.0f, 0.0f}));
         }},
        {"the frozen background", [](CameraPostProcess& p) { p.enableBackgroundBlur = true; }, true},
        {"the depth of field", [](CameraPostProcess& p) { p.enableDOF = true; }},
        {"the motion blur",
         [](CameraPostProcess& p) {
             // Keeping nothing of the frames before, and the colours as they are.
             p.enableMotionBlur = true;
             p.motionBlurAmount = 0.0f;
             p.motionBlurContrast = 0.0f;
             p.motionBlurBrightness = 0.0f;
         }},
        {"new textures",
         [](CameraPostProcess& p) {
             p.BuildResources({200, 100});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraPostProcess& post = MakeRaceCamera();
        ShownPictures frames(engine, *module, post);
        EXPECT_EQ(frames.Next(), 1) << "the first frame has no picture before it";
        for (int i = 0; i < 3; ++i) {
            const int before = frames.frame();
            EXPECT_EQ(frames.Next(), before);
            EXPECT_TRUE(frames.saidFrameBefore());
        }
        const int cut = frames.frame() + 1;
        EXPECT_EQ(frames.Next([&] { c.cut(post); }), cut);
        EXPECT_FALSE(frames.saidFrameBefore());
        EXPECT_EQ(frames.Next(), cut);
        EXPECT_EQ(frames.Next(), c.freezes ? cut : cut + 1);
        GameObject::DestroyImmediate(post.gameObject());
    }
}

TEST_F(CameraPostProcessTest, TheFrozenBackgroundGoingShowsTheSceneAtOnce) {
    // Under a frozen background the camera draws nothing of the scene: the frame that lets it go must not show
    // the empty picture the frame before drew.
    CameraPostProcess& post = MakeRaceCamera();
    ShownPictures frames(engine, *module, post);
    frames.Next();
    post.enableBackgroundBlur = true;
    frames.Next();
    frames.Next();
    frames.Next();
    const int thaw = frames.frame() + 1;
    EXPECT_EQ(frames.Next([&] { post.enableBackgroundBlur = false; }), thaw);
}

TEST_F(CameraPostProcessTest, WhatIsPlacedOverTheSceneLandsWhereThePictureShownDrewIt) {
    // A white box ahead on black, the camera turning ten degrees a frame: the box's place in the picture on the
    // screen, found as the interface draws, against the place given for it then, at full size and below it.
    for (const float scale : {1.0f, 0.8f}) {
        SCOPED_TRACE(testing::Message() << "at a scale of " << scale);
        CameraPostProcess& post = MakeRaceCamera();
        Camera& camera = *post.GetComponent<Camera>();
        camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        post.resolutionScale = scale;
        post.enableRadialBlur = true;
        post.radialBlurStep = 0.0f;
        const glm::vec3 box(0.0f, 0.0f, 40.0f);
        MeshRenderer& white = MakeRenderer("White", Mesh::Cube(glm::vec3(2.0f)), Unlit({1.0f, 1.0f, 1.0f, 1.0f}), box);
        glm::vec2 seen{-1.0f};
        glm::vec2 given{-1.0f};
        bool frameBefore = false;
        const int reader = module->AddOverlay(
            [&] {
                const Bitmap screen = module->ReadBackBuffer();
                glm::vec2 sum{0.0f};
                int count = 0;
                for (int y = 0; y < screen.height; ++y) {
                    for (int x = 0; x < screen.width; ++x) {
                        if (screen.At(x, y).x < 128) continue;
                        sum += glm::vec2(float(x) + 0.5f, float(y) + 0.5f);
                        ++count;
                    }
                }
                seen = count > 0 ? sum / float(count) : glm::vec2(-1.0f);
                given = glm::vec2(camera.ViewportToScreenPoint(post.ShownWorldToViewportPoint(box)));
                frameBefore = post.ShowsPictureOfFrameBefore();
            },
            1000);
        post.transform().SetRotation(AngleAxis(-10.0f, {0.0f, 1.0f, 0.0f}));
        Frames(2);
        for (int i = 0; i < 3; ++i) {
            post.transform().SetRotation(post.transform().Rotation() * AngleAxis(10.0f, {0.0f, 1.0f, 0.0f}));
            Frames(1);
            ASSERT_TRUE(frameBefore);
            ASSERT_GE(seen.x, 0.0f) << "the box is in sight";
            EXPECT_NEAR(given.x, seen.x, 1.0f);
            EXPECT_NEAR(given.y, seen.y, 1.0f);
        }
        module->RemoveOverlay(reader);
        GameObject::DestroyImmediate(white.gameObject());
        GameObject::DestroyImmediate(post.gameObject());
    }
}

TEST_F(CameraPostProcessTest, TheFrozenBackgroundShowsItsBlurAsACopyWouldAndLinksNoProgramOfItsOwn) {
    // Without rain drops and the flare the composite's variant without effects draws it; with either, that variant
    // is not among those the load links, and the engine's copy does. Either way the load links as many variants of
    // the composite as its keyword sets, the same in every weather, and nothing after it.
    struct Weather {
        bool raindrops;
        bool flare;
    };
    int compositeVariants = -1;
    for (const Weather weather : {Weather{false, false}, Weather{true, false}, Weather{false, true}}) {
        SCOPED_TRACE(testing::Message() << "rain drops " << weather.raindrops << ", flare " << weather.flare);
        // Read afresh, so that what earlier cases linked does not count.
        Shader::ReleaseLibrary();
        CameraPostProcess& post = MakeRaceCamera();
        post.GetComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        // A white edge across the lower half, which the blur softens, and the vignette, which would darken the corners.
        MeshRenderer& white = MakeRenderer("White", Mesh::Cube({100.0f, 10.0f, 0.1f}), Unlit({1.0f, 1.0f, 1.0f, 1.0f}),
                                           {0.0f, -5.0f, 10.0f});
        post.enableVignette = true;
        post.vignettePower = 4.0f;
        post.enableRaindrops = weather.raindrops;
        post.enableLensFlare = weather.flare;
        Frames(1);
        module->WarmUp();
        const int linked = Shader::Find("PostProComposite")->CompiledVariantCount();
        if (compositeVariants < 0) compositeVariants = linked;
        EXPECT_EQ(linked, compositeVariants);
        EXPECT_EQ(Shader::Find("PostProVignetteBlend")->CompiledVariantCount(),
                  weather.raindrops || weather.flare ? 0 : 1)
            << "the pass that darkens the picture on the screen, where the weather leaves it any use";
        const std::uint64_t compiled = Shader::ProgramsCompiled();
        post.enableBackgroundBlur = true;
        Frames(1);
        ASSERT_TRUE(post.isBackgroundBlurRendered());
        const Bitmap shown = Draw();
        EXPECT_EQ(Shader::ProgramsCompiled(), compiled);
        Graphics::Blit(post.blurPongTexture().get(), nullptr);
        const Bitmap copied = module->ReadBackBuffer();
        ASSERT_EQ(shown.width, copied.width);
        int differing = 0;
        int shaded = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const glm::u8vec4 a = shown.At(x, y);
                const glm::u8vec4 b = copied.At(x, y);
                differing += glm::u8vec3(a) != glm::u8vec3(b) ? 1 : 0;
                shaded += a.x > 0 && a.x < 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(shaded, shown.width) << "the edge is blurred";
        GameObject::DestroyImmediate(white.gameObject());
        GameObject::DestroyImmediate(post.gameObject());
    }
}

TEST_F(CameraPostProcessTest, AtLowQualityTheRadialBlurIsSwitchedOffEveryFrame) {
    QualitySettings::SetLevel(0);
    CameraPostProcess& post = MakeRaceCamera();
    post.enableRadialBlur = true;
    Frames(1);
    EXPECT_FALSE(post.enableRadialBlur);
    QualitySettings::SetLevel(1);
    post.enableRadialBlur = true;
    Frames(1);
    EXPECT_TRUE(post.enableRadialBlur);
}

TEST_F(CameraPostProcessTest, TheSpeedBlurSmearsAnEdgeInAnEvenRampOverItsWholeReach) {
    // White below the middle of the view, black above, and the vanishing point at the top: each pixel of the white
    // takes the picture on its way up over three steps of its distance to the top, so the white darkens towards
    // its edge in a ramp. Sixteen points along the smear make it even; the fine pass missing would leave four
    // stairs, the spread pass missing a ramp a quarter as long.
    const Bitmap picture = SpeedBlurOfWhite({100.0f, 10.0f, 0.1f}, {0.0f, -5.0f, 10.0f}, 0.1f);
    ASSERT_GT(picture.height, 0);
    const int height = picture.height;
    auto row = [&picture](int y) { return RowMean(picture, y); };
    // The share of white a row at `v` (a fraction of the height, up from the bottom) takes in, below the edge at
    // one half: the part of its smear of 3 * 0.1 * (1 - v) that lies below the edge.
    auto expected = [](float v) { return 255.0f * std::clamp((0.5f - v) / (0.3f * (1.0f - v)), 0.0f, 1.0f); };
    const int edge = height / 2;
    const int rampStart = int(0.2f * float(height));  // Fully white below about 0.29 of the height.
    EXPECT_GT(row(rampStart - 2), 235.0f);
    EXPECT_LT(row(edge + 2), 10.0f) << "above the edge the smear runs into black only";
    for (int y = rampStart; y < edge; ++y) {
        const float v = (float(y) + 0.5f) / float(height);
        EXPECT_NEAR(row(y), expected(v), 30.0f) << "row " << y;
        EXPECT_LT(row(y) - row(y - 1), 4.0f) << "row " << y << " is lighter than the one below it";
        EXPECT_GT(row(y) - row(y - 1), -32.0f) << "a stair between rows " << y - 1 << " and " << y;
    }
}

TEST_F(CameraPostProcessTest, TheSpeedBlurSmearsAThinLineIntoAnEvenStreakNotASeriesOfCopies) {
    // A line a pixel high under a vanishing point at the top: every row below it takes it in somewhere along its
    // smear. Sixteen points along a long smear fall several pixels apart; the fine pass's jitter spreads each
    // pixel's taps over the gap between two, so that each row takes in as much of the line as its neighbours, where
    // taps at fixed places would see it from every few rows only.
    const Bitmap picture = SpeedBlurOfWhite({100.0f, 0.15f, 0.1f}, {0.0f, -2.5f, 10.0f}, 0.25f);
    ASSERT_GT(picture.height, 0);
    auto row = [&picture](int y) { return RowMean(picture, y); };
    // The line lies at 0.28 of the height; the rows well below it.
    const int below = int(0.24f * float(picture.height));
    float least = 255.0f;
    float most = 0.0f;
    for (int y = 2; y < below; ++y) {
        least = std::min(least, row(y));
        most = std::max(most, row(y));
    }
    EXPECT_GT(most, 2.0f) << "the rows below the line take it in";
    EXPECT_GT(least, 0.5f * most) << "some rows miss the line that others take in";
}

TEST_F(CameraPostProcessTest, TheSpeedBlursPictureCarriesNoAmountNearTheCentreAndAllOfItFarFromIt) {
    // The composite keeps the scene sharp where the amount in the blur's alpha is zero: within the least distance of
    // the centre (measured with the height scaled by the vertical factor), rising to all of it at the most distance,
    // times a share that a small step lowers. As the race's chase view sets it, under the nitro, and off centre.
    struct Case {
        float minDistance, maxDistance, verticalFactor;
        glm::vec2 centre;
        float step;
    };
    const Case cases[] = {
        {0.1f, 0.5f, 3.25f, {0.5f, 0.38f}, 0.07f},
        {0.0f, 0.3f, 2.0f, {0.5f, 0.5f}, 0.07f},
        {0.25f, 0.45f, 1.0f, {0.3f, 0.6f}, 0.05f},
        {0.1f, 0.5f, 3.25f, {0.5f, 0.38f}, 0.005f},
    };
    CameraPostProcess& post = MakeRaceCamera();
    MakeRenderer("White", Mesh::Cube({100.0f, 10.0f, 0.1f}), Unlit({1.0f, 1.0f, 1.0f, 1.0f}), {0.0f, -5.0f, 10.0f});
    post.enableRadialBlur = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.minDistance << " to " << c.maxDistance << " at a step of "
                                        << c.step);
        post.radialBlurStep = c.step;
        post.radialBlurMinDistance = c.minDistance;
        post.radialBlurMaxDistance = c.maxDistance;
        post.radialBlurVerticalFactor = c.verticalFactor;
        post.radialBlurCenterScreenCoords = c.centre;
        Frames(2);  // the picture drawn with them is shown, and blurred, in the frame after
        ASSERT_NE(post.radialBlurTexture(), nullptr);
        const Bitmap picture = post.radialBlurTexture()->ReadPixels();
        const float share = std::min(c.step * 60.0f, 1.0f);
        int inside = 0;
        int beyond = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const glm::vec2 uv((float(x) + 0.5f) / float(picture.width), (float(y) + 0.5f) / float(picture.height));
                const float d = glm::length((uv - c.centre) * glm::vec2(1.0f, c.verticalFactor));
                const float t = std::clamp((d - c.minDistance) / (c.maxDistance - c.minDistance), 0.0f, 1.0f);
                const float expected = 255.0f * share * t * t * (3.0f - 2.0f * t);
                EXPECT_NEAR(float(picture.At(x, y).w), expected, 1.5f) << x << ", " << y;
                inside += d < c.minDistance ? 1 : 0;
                beyond += d > c.maxDistance ? 1 : 0;
            }
        }
        EXPECT_GT(beyond, 0);
        if (c.minDistance > 0.0f) {
            EXPECT_GT(inside, 0);
        }
    }
}

TEST_F(CameraPostProcessTest, AtAStepOfZeroTheSpeedBlurDrawsNoPassAndLeavesThePictureSharp) {
    // A white edge under a vanishing point at the top, smeared at speed; at rest the blur's texture still holds that
    // smear, which the picture must not show.
    CameraPostProcess& post = MakeRaceCamera();
    post.GetComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    MakeRenderer("White", Mesh::Cube({100.0f, 10.0f, 0.1f}), Unlit({1.0f, 1.0f, 1.0f, 1.0f}), {0.0f, -5.0f, 10.0f});
    post.enableVignette = true;
    post.radialBlurVanishingPointScreenCoords = {0.5f, 1.0f};
    Frames(1);
    const int sharpDraws = Graphics::LastFrame().drawCalls;
    const Bitmap sharp = Draw();
    auto differing = [&sharp](const Bitmap& picture) {
        int count = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) count += picture.At(x, y) != sharp.At(x, y) ? 1 : 0;
        }
        return count;
    };
    post.enableRadialBlur = true;
    post.radialBlurStep = 0.1f;
    Frames(2);  // the picture drawn at that step is shown in the frame after
    EXPECT_EQ(Graphics::LastFrame().drawCalls, sharpDraws + 2) << "the fine and the spread pass";
    EXPECT_GT(differing(Draw()), 100) << "the smear shows at speed";
    post.radialBlurStep = 0.0f;
    Frames(2);
    EXPECT_EQ(Graphics::LastFrame().drawCalls, sharpDraws);
    EXPECT_EQ(differing(Draw()), 0);
}

TEST_F(CameraPostProcessTest, TheColourMultiplyBlendsInAtThreePerSecond) {
    CameraPostProcess& post = MakeRaceCamera();
    post.enableColorMult = true;
    Frames(1, 0.1);
    EXPECT_NEAR(post.currentColorMult(), 0.3f, 1e-5f);
    Frames(5, 0.1);
    EXPECT_FLOAT_EQ(post.currentColorMult(), 1.0f);
}

TEST_F(CameraPostProcessTest, TheFullScreenPassesReplaceWhatTheirTargetHeldItsAlphaIncluded) {
    // Those drawn at moments blend, as One Zero, for the code the rasteriser generates: through none of them may
    // anything the target held show.
    MakeCamera();
    Draw();
    constexpr int kSide = 32;
    std::shared_ptr<Texture2D> picture =
        PictureOf(kSide, [](int x, int y) { return glm::u8vec4(x * 8, y * 8, (x + y) % 2 * 200, 40 + x * 6); });
    RenderTexture target(kSide, kSide, 0);
    for (const char* name : {"PostProBlur", "PostProRadialBlur", "PostProComposite", "WheelRadialMotionBlur"}) {
        SCOPED_TRACE(name);
        Material pass(Shader::Find(name));
        pass.SetTexture("_ColorTex", picture);
        std::vector<Bitmap> drawn;
        for (glm::u8vec4 below : {glm::u8vec4(255, 0, 255, 255), glm::u8vec4(0, 255, 0, 0)}) {
            Graphics::Blit(Texture2D::Solid(below).get(), &target);
            Graphics::Blit(picture.get(), &target, &pass);
            drawn.push_back(target.ReadPixels());
        }
        EXPECT_TRUE(drawn[0].rgba == drawn[1].rgba);
    }
}

}  // namespace
}  // namespace sv::test

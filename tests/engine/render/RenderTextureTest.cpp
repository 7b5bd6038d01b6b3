/*
 * Draws small scenes or plain clears into offscreen textures, copies them on with blits, reads the
 * pixels back and compares them with colours worked out by hand. The tests run on the shared
 * fixture's 320 by 180 display, where a camera without a target texture, or a blit without a
 * destination, writes to the screen. Camera tests go through the fixture's draw, which also
 * presents the frame; blit tests bind and clear targets directly. Both leave state on the camera,
 * the render target or the device, so the order of setting, drawing and resetting matters inside a
 * test.
 */
#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace sv::test {
namespace {

using RenderTextureTest = RenderTest;

// With a 64-wide source the blue factor is 1/64 * 64 = 1, so this is a plain inversion: (1, 0.25,
// 0) becomes (0, 0.75, 1). Any other source width scales blue, which is how a wrong or stale texel
// size shows. Alpha is written as 1 whatever the source holds.
const char* kInvertShader = R"GLSL(
#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }
#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
in vec2 vUV;
void main() {
    vec4 c = texture(_MainTex, vUV);
    // The texel size is filled in from the bound texture: red shows it saw 1/width.
    sv_Target = vec4(1.0 - c.rgb, 1.0) * vec4(1.0, 1.0, _MainTex_TexelSize.x * 64.0, 1.0);
}
)GLSL";

// One camera and one quad serve every case; only the target texture is swapped, and assigning a
// new one drops the camera's hold on the last. Column 32, row 18 is the middle of the 64 by 36
// picture and falls on the quad, while (1, 1) shows the clear colour.
TEST_F(RenderTextureTest, FormatsReadBackWhatTheCameraDrew) {
    struct Case {
        const char* what;
        RenderTextureFormat format;
        int samples;
        int clearBlue;  ///< What the clear colour's blue of 0.5 reads as: a target of red and green has none.
    };
    const Case cases[] = {
        {"8-bit colour", RenderTextureFormat::ARGB32, 1, 128},
        {"half float, red and green", RenderTextureFormat::RGHalf, 1, 0},
        {"multisampled, resolved on read", RenderTextureFormat::ARGB32, 4, 128},
    };
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0.5f, 1});
    MakeRenderer("Quad", Mesh::Quad({2, 2}), Unlit({1, 0.5f, 0, 1}));
    for (const Case& c : cases) {
        RenderTextureDescriptor d;
        d.width = 64;
        d.height = 36;
        d.format = c.format;
        d.msaaSamples = c.samples;
        camera.targetTexture = std::make_shared<RenderTexture>(d);
        // Created explicitly so that a format or sample count the driver refuses stops the test
        // here, under the case's name, and not later as a wrong pixel.
        ASSERT_TRUE(camera.targetTexture->Create()) << c.what;
        Draw();
        Bitmap pixels = camera.targetTexture->ReadPixels();
        ASSERT_EQ(pixels.width, 64) << c.what;
        EXPECT_TRUE(Near(pixels.At(32, 18), {255, 128, 0, 255}, 2)) << c.what;
        // The cast is required: an int variable inside braces would be a narrowing conversion to
        // the 8-bit channel. The clear blue of 0.5 is 127.5 of 255, hence 128 with a tolerance.
        EXPECT_TRUE(Near(pixels.At(1, 1), {0, 0, std::uint8_t(c.clearBlue), 255}, 2)) << c.what;
    }
}

TEST_F(RenderTextureTest, AColourTextureHoldsTheBytesTheScreenDoes) {
    // An 8-bit colour texture is kept in the screen's channel order where the driver offers it, so that what is drawn
    // into both shares its code: the bytes must be the screen's, channel for channel, blended or not.
    Camera& camera = MakeCamera({0, 0, -5}, {0.2f, 0.4f, 0.6f, 0.8f});
    // Sixteen RGBA texels for a 4 by 4 picture. The channels follow different ramps, so swapped
    // channels would change the result, and alpha varies so that blending gets many different
    // weights. The last texel, i = 15, is (240, 15, 55, 184), so nothing overflows a byte.
    std::vector<std::uint8_t> texels;
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t v = std::uint8_t(i * 16);
        texels.insert(texels.end(), {v, std::uint8_t(255 - v), std::uint8_t(40 + i), std::uint8_t(64 + i * 8)});
    }
    std::shared_ptr<Texture2D> picture = Texture2D::FromPixels(4, 4, texels);
    auto blended = std::make_shared<Material>(Shader::Find("UnlitTransparent"));
    blended->SetTexture("_MainTex", picture);
    blended->SetColor({1.0f, 0.9f, 0.7f, 0.6f});
    auto added = std::make_shared<Material>(Shader::Find("Particle"));
    // A destination factor of one keeps what is already there in full and adds to it, which gives
    // a second kind of blending besides the transparent quad's.
    added->state.dstColor = BlendFactor::One;
    added->SetColor({0.3f, 0.5f, 0.7f, 0.5f});
    MakeRenderer("Opaque", Mesh::Quad({3, 2}), Unlit({0.9f, 0.1f, 0.3f, 1}), {-1.0f, 0, 0.5f});
    MakeRenderer("Blended", Mesh::Quad({3, 3}), blended, {0.5f, 0.2f, 0});
    MakeRenderer("Added", Mesh::Quad({2, 2}), added, {1.0f, -0.5f, -0.2f});

    // The camera has no target texture yet, so this first draw goes to the screen. The same scene
    // is then drawn into a texture of the same size, leaving the target as the only difference
    // between the pictures.
    const Bitmap screen = Draw();
    camera.targetTexture = std::make_shared<RenderTexture>(screen.width, screen.height, 24);
    Draw();
    const Bitmap texture = camera.targetTexture->ReadPixels();
    ASSERT_EQ(texture.width, screen.width);
    ASSERT_EQ(texture.height, screen.height);
    std::size_t differ = 0;
    // Counts differing bytes with no tolerance, since the two targets must agree exactly. The loop
    // indexes both pictures by the screen's length, so the size assertions above have to come
    // first.
    for (std::size_t i = 0; i < screen.rgba.size(); ++i) differ += screen.rgba[i] != texture.rgba[i];
    EXPECT_EQ(differ, 0u) << "bytes of the texture that are not the screen's";
    // All three draws show: the opaque quad alone, blended over, added over both.
    EXPECT_TRUE(Near(screen.At(screen.width / 2 - 50, screen.height / 2), {230, 26, 77, 255}, 2));
    // Guards against two pictures that agree only because little was drawn: this point must differ
    // from the cleared corner, and the next check wants a second point that differs from this one.
    EXPECT_NE(screen.At(screen.width / 2 + 30, screen.height / 2 + 40), screen.At(2, 2));
    EXPECT_NE(screen.At(screen.width / 2 + 35, screen.height / 2 - 20),
              screen.At(screen.width / 2 + 30, screen.height / 2 + 40));
}

TEST_F(RenderTextureTest, DepthTexturesHoldNearerThingsAsSmallerValues) {
    // From z = -5 the near quad is 5 units away and the far one 10, both inside the far plane at
    // 20, so neither is clipped.
    Camera& camera = MakeCamera({0, 0, -5});
    camera.farClipPlane = 20.0f;
    camera.targetTexture = std::make_shared<RenderTexture>(64, 36, 24, RenderTextureFormat::Depth);
    MakeRenderer("Near", Mesh::Quad({1, 1}), Unlit({1, 1, 1, 1}), {-1, 0, 0});
    MakeRenderer("Far", Mesh::Quad({4, 4}), Unlit({1, 1, 1, 1}), {3, 0, 5});
    Draw();
    Bitmap depth = camera.targetTexture->ReadPixels();
    // The depth comes back in the red channel as a byte, so the strict comparisons below need the
    // depths to differ by at least one step of 255. Column 24 falls on the near quad left of the
    // middle, column 41 on the far quad right of it.
    int nearValue = depth.At(32 - 8, 18).x;
    int farValue = depth.At(32 + 9, 18).x;
    int empty = depth.At(2, 2).x;
    EXPECT_LT(nearValue, farValue);
    EXPECT_LT(farValue, empty);
    EXPECT_EQ(empty, 255) << "cleared to the far plane";
}

TEST_F(RenderTextureTest, AColourTexturesSampleableDepthHoldsWhatItsCameraDrew) {
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0.5f, 1});
    camera.farClipPlane = 20.0f;
    MakeRenderer("Near", Mesh::Quad({1, 1}), Unlit({1, 0, 0, 1}), {-1, 0, 0});
    MakeRenderer("Far", Mesh::Quad({4, 4}), Unlit({0, 1, 0, 1}), {3, 0, 5});
    for (int samples : {1, 4}) {
        RenderTextureDescriptor d;
        d.width = 64;
        d.height = 36;
        d.msaaSamples = samples;
        d.sampleableDepth = true;
        auto target = std::make_shared<RenderTexture>(d);
        camera.targetTexture = target;
        Draw();
        ASSERT_TRUE(target->DepthTexture()) << samples;
        // The depth is checked by sampling it: the blit draws it into a colour texture, whose red
        // channel then carries the value. This target needs no depth of its own.
        RenderTexture grey(64, 36, 0);
        Graphics::Blit(target->DepthTexture().get(), &grey);
        Bitmap depth = grey.ReadPixels();
        const int nearValue = depth.At(32 - 8, 18).x;
        const int farValue = depth.At(32 + 9, 18).x;
        EXPECT_LT(nearValue, farValue) << samples << " samples";
        EXPECT_LT(farValue, depth.At(2, 2).x) << samples << " samples";
        EXPECT_EQ(depth.At(2, 2).x, 255) << "cleared to the far plane, " << samples << " samples";
        // The colour is still there beside it.
        EXPECT_TRUE(Near(target->ReadPixels().At(32 - 8, 18), {255, 0, 0, 255}, 2)) << samples << " samples";

        // A material may keep the depth after its texture is gone: it then reads as the far plane.
        std::shared_ptr<RenderTextureDepth> kept = target->DepthTexture();
        // The camera and the local variable both own the texture, so both must let go before it is
        // destroyed; the depth handle kept above is not counted on to hold it. Column 24 held the
        // near quad's smaller value before, so reading 255 there shows the old depth is no longer
        // sampled.
        camera.targetTexture.reset();
        target.reset();
        Graphics::Blit(kept.get(), &grey);
        EXPECT_EQ(grey.ReadPixels().At(32 - 8, 18).x, 255) << samples << " samples";
    }
    // This texture has 24 depth bits but did not ask for them to be sampleable.
    RenderTexture plain(64, 36, 24);
    EXPECT_FALSE(plain.DepthTexture()) << "only on request";
}

TEST_F(RenderTextureTest, BlitBindsTheSourceAsMainTexAndPicturesSurviveAPngRoundTrip) {
    auto source = std::make_shared<RenderTexture>(64, 64, 0);
    auto destination = std::make_shared<RenderTexture>(64, 64, 0);
    // The clear acts on the bound target, so the source must be bound first. It fills the whole
    // texture with one colour, which lets any pixel stand for the picture in the checks that
    // follow.
    Graphics::SetRenderTarget(source.get());
    Graphics::ClearRenderTarget(false, true, {1, 0.25f, 0, 1});
    Material invert(Shader::FromSource("Invert", kInvertShader));
    Graphics::Blit(source.get(), destination.get(), &invert);
    EXPECT_TRUE(Near(destination->ReadPixels().At(10, 10), {0, 191, 255, 255}, 2));

    std::filesystem::path file = SORVANTA_BUILD_DIR "/shots/engine/blit-roundtrip.png";
    // Stops the test if writing fails; otherwise the load below could pick up a file left by an
    // earlier run.
    ASSERT_TRUE(destination->WritePng(file));
    auto loaded = Texture2D::Load(file, false);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 64);
    EXPECT_TRUE(Near(loaded->GetPixel(10, 10), {0, 191, 255, 255}, 2));
    // And the loaded texture draws: copied into a third texture by the engine's copy shader.
    auto third = std::make_shared<RenderTexture>(64, 64, 0);
    Graphics::Blit(loaded.get(), third.get());
    EXPECT_TRUE(Near(third->ReadPixels().At(50, 50), {0, 191, 255, 255}, 2));
}

TEST_F(RenderTextureTest, BlitCanLeaveTheBottomRowsOfItsDestinationAsTheyWere) {
    auto source = std::make_shared<RenderTexture>(64, 40, 0);
    auto destination = std::make_shared<RenderTexture>(64, 40, 0);
    Graphics::SetRenderTarget(source.get());
    Graphics::ClearRenderTarget(false, true, {1, 0, 0, 1});
    // The share is a fraction of the 40 rows, counted from the bottom. 0.25 * 40 = 10 leaves rows
    // 0 to 9 alone; 0.26 * 40 = 10.4 falls inside row 10, which is still written; 1.5 * 40 = 60
    // lies past the top, so no row is.
    struct Case {
        float undrawnBelow;
        int firstRowWritten;
    };
    // A share that falls inside a row keeps that row written; one past the whole height writes nothing.
    for (const Case c : {Case{0.0f, 0}, Case{0.25f, 10}, Case{0.26f, 10}, Case{1.5f, 40}}) {
        // Repainted green for each case, or red rows from the case before would pass for freshly
        // written ones.
        Graphics::SetRenderTarget(destination.get());
        Graphics::ClearRenderTarget(false, true, {0, 1, 0, 1});
        Graphics::Blit(source.get(), destination.get(), nullptr, c.undrawnBelow);
        const Bitmap picture = destination->ReadPixels();
        for (int y = 0; y < 40; ++y) {
            const glm::u8vec4 expected =
                y < c.firstRowWritten ? glm::u8vec4(0, 255, 0, 255) : glm::u8vec4(255, 0, 0, 255);
            // The first, a middle and the last column, so that a blit that misses part of a row's
            // width is noticed.
            for (int x : {0, 33, 63}) {
                ASSERT_TRUE(Near(picture.At(x, y), expected)) << c.undrawnBelow << " at row " << y << ", column " << x;
            }
        }
    }
    // Within a scissor the caller left on, the blit writes only where both keep, and the scissor holds after it.
    Graphics::SetRenderTarget(destination.get());
    // Cleared before the scissor goes on, so that green covers the whole texture. The scissor then
    // keeps columns 0 to 7 and rows 0 to 19, and the blit keeps rows from 10 up, which leaves rows
    // 10 to 19 of those columns to turn red.
    Graphics::ClearRenderTarget(false, true, {0, 1, 0, 1});
    gpu::Device& device = gpu::Device::Get();
    device.SetScissor(true, {0, 0, 8, 20});
    Graphics::Blit(source.get(), destination.get(), nullptr, 0.25f);
    EXPECT_TRUE(device.ScissorEnabled());
    EXPECT_EQ(device.ScissorRect(), glm::ivec4(0, 0, 8, 20));
    // The device is not part of the fixture, so a scissor left on would carry over into later
    // drawing.
    device.SetScissor(false);
    const Bitmap picture = destination->ReadPixels();
    EXPECT_TRUE(Near(picture.At(4, 9), {0, 255, 0, 255})) << "below the share";
    EXPECT_TRUE(Near(picture.At(4, 10), {255, 0, 0, 255})) << "inside both";
    EXPECT_TRUE(Near(picture.At(4, 20), {0, 255, 0, 255})) << "above the caller's scissor";
    EXPECT_TRUE(Near(picture.At(8, 10), {0, 255, 0, 255})) << "beside the caller's scissor";
}

TEST_F(RenderTextureTest, ImageStepsChainFromTheLowResolutionTargetToTheScreen) {
    // The set-up of a post-processing component: before the camera draws it points the camera at a smaller
    // texture; after, back at the screen; the image steps then get that texture and the screen.
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0, 1});
    MakeRenderer("Quad", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    GameObject& effect = GameObject::Create("Effect");
    auto lowResolution = std::make_shared<RenderTexture>(160, 90, 24);
    camera.onPreRender.Subscribe(effect, [&](Camera& c) { c.targetTexture = lowResolution; });
    camera.onPostRender.Subscribe(effect, [&](Camera& c) { c.targetTexture.reset(); });
    auto invert = std::make_shared<Material>(Shader::FromSource("Invert", kInvertShader));
    // The first source starts null and the last destination starts non-null, the opposite of what
    // is expected, so a step that never runs fails the checks.
    RenderTexture* firstSource = nullptr;
    RenderTexture* firstDestination = lowResolution.get();
    RenderTexture* lastDestination = lowResolution.get();
    camera.AddImageStep(effect, [&](RenderTexture& source, RenderTexture* destination) {
        firstSource = &source;
        firstDestination = destination;
        Graphics::Blit(&source, destination, invert.get());
    });
    camera.AddImageStep(effect, [&](RenderTexture& source, RenderTexture* destination) {
        lastDestination = destination;
        Graphics::Blit(&source, destination);
    });
    Bitmap picture = Draw();
    EXPECT_EQ(firstSource, lowResolution.get());
    EXPECT_NE(firstDestination, nullptr) << "an intermediate texture between the steps";
    EXPECT_EQ(lastDestination, nullptr) << "the last step writes to the screen";
    // Blue carries 64 texels of the 160-wide source: 0.4.
    EXPECT_TRUE(Near(picture.At(160, 90), {0, 255, 102, 255}, 3)) << "inverted red";
    EXPECT_TRUE(Near(picture.At(5, 5), {255, 255, 102, 255}, 3)) << "inverted black";

    // Steps whose owner is disabled are skipped: the camera then draws straight to the screen.
    camera.RemoveImageSteps(effect);
    // The redirect has to go together with the steps: the camera would otherwise still draw into
    // the small texture, with no step left to copy it to the screen.
    camera.onPreRender.UnsubscribeAll(effect);
    EXPECT_FALSE(camera.HasImageSteps());
    EXPECT_TRUE(Near(Draw().At(160, 90), {255, 0, 0, 255}));
}

/// Halves the colour of what lies below it, and leaves it opaque.
const char* kHalveShader = R"GLSL(
#pragma blend Zero SrcColor One Zero
#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }
#pragma fragment
in vec2 vUV;
void main() { sv_Target = vec4(0.5, 0.5, 0.5, 1.0); }
)GLSL";

TEST_F(RenderTextureTest, StepsDrawnOverThePictureDrawWhereItLiesAtTheirTurn) {
    // Alone, they leave the camera drawing on the screen and draw over it there; among steps that read the picture,
    // one before them draws over the texture they read, one after them over what they wrote.
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 0, 1});
    MakeRenderer("Quad", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    GameObject& effect = GameObject::Create("Effect");
    Material halve(Shader::FromSource("Halve", kHalveShader));
    std::vector<RenderTexture*> targets;
    const Camera::OverPictureStep over = [&](RenderTexture* target) {
        // Records where the picture lay at this step's turn; null means the screen.
        targets.push_back(target);
        // The shader samples no texture, so the source is null. The picture enters through
        // blending: the colour below is multiplied by 0.5, taking red from 255 to 128 and, on a
        // second pass, to 64.
        Graphics::Blit(static_cast<Texture*>(nullptr), target, &halve);
    };
    camera.AddImageStepOverPicture(effect, over);
    EXPECT_TRUE(camera.HasImageSteps());
    EXPECT_FALSE(camera.HasImageStepsReadingPicture());
    EXPECT_TRUE(Near(Draw().At(160, 90), {128, 0, 0, 255}, 1));
    EXPECT_EQ(targets, std::vector<RenderTexture*>{nullptr}) << "over the screen the camera drew on";

    RenderTexture* read = nullptr;
    camera.AddImageStep(effect, [&](RenderTexture& source, RenderTexture* destination) {
        read = &source;
        Graphics::Blit(&source, destination);
    });
    camera.AddImageStepOverPicture(effect, over);
    EXPECT_TRUE(camera.HasImageStepsReadingPicture());
    // The first draw already recorded a target, and the count below is for the second draw alone.
    targets.clear();
    EXPECT_TRUE(Near(Draw().At(160, 90), {64, 0, 0, 255}, 1)) << "halved twice";
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], read) << "over the texture the copy reads";
    // Without this, the comparison above would also hold if the copy had never run and both
    // pointers were null.
    EXPECT_NE(read, nullptr);
    EXPECT_EQ(targets[1], nullptr) << "over the screen the copy wrote";
}

TEST_F(RenderTextureTest, TemporaryTexturesAreReusedAndTrimmed) {
    RenderTextureDescriptor d;
    d.width = 32;
    d.height = 32;
    auto a = RenderTexture::GetTemporary(d);
    RenderTexture::ReleaseTemporary(a);
    auto b = RenderTexture::GetTemporary(d);
    EXPECT_EQ(a, b) << "a released texture of the same description is handed out again";
    auto c = RenderTexture::GetTemporary(d);
    EXPECT_NE(b, c) << "one in use is not";
    // Both textures go back to the pool once; the first handle names the same texture as the
    // second and must not be released again.
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(c);
    // Watches the texture without keeping it alive. The three handles are then dropped, so that
    // trimming the pool can be what finally destroys it.
    std::weak_ptr<RenderTexture> watch = c;
    a.reset();
    b.reset();
    c.reset();
    for (int i = 0; i < 10; ++i) RenderTexture::TrimTemporaryPool(4);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace sv::test

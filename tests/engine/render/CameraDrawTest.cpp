#include <malloc.h>

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/math/Quaternions.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace sv::test {
namespace {

class CameraDrawTest : public RenderTest {
protected:
    /// How many point lights the quality allows, and which lamps' colours must then show.
    struct LampCase {
        int lights;
        bool red;
        bool green;
    };
    /// A point lamp of `color` and `range` at `position`.
    static void PointLamp(const char* name, glm::vec3 position, glm::vec4 color, float range) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        Light& light = go.AddComponent<Light>(LightType::Point);
        light.color = color;
        light.range = range;
    }
    /// A white wall of `size` facing the camera, lit without highlight or reflection.
    void MatteWall(glm::vec2 size) {
        auto lit = std::make_shared<Material>(Shader::Find("Standard"));
        lit->SetFloat("_Specular", 0.0f);
        lit->SetFloat("_Reflectivity", 0.0f);
        MakeRenderer("Wall", Mesh::Quad(size), lit);
    }
    /// A white matte wall in the dark between a red lamp, the nearer to the camera, and a green one.
    void LitWallBetweenRedAndGreenLamps() {
        scene->renderSettings.ambientColor = {0, 0, 0, 1};
        MatteWall({8, 8});
        PointLamp("Red lamp", {-1, 0, -4}, {1, 0, 0, 1}, 12.0f);
        PointLamp("Green lamp", {1, 0, -2}, {0, 1, 0, 1}, 12.0f);
    }
};

constexpr glm::u8vec4 kRed{255, 0, 0, 255};
constexpr glm::u8vec4 kGreen{0, 255, 0, 255};
constexpr glm::u8vec4 kBlue{0, 0, 255, 255};
constexpr glm::u8vec4 kBlack{0, 0, 0, 255};

TEST_F(CameraDrawTest, ClearsToTheBackgroundAndDrawsARedQuadInTheCentre) {
    MakeCamera({0, 0, -5}, {0, 0, 1, 1});
    MakeRenderer("Red", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    Bitmap picture = Draw();
    ASSERT_EQ(picture.width, 320);
    EXPECT_TRUE(Near(picture.At(160, 90), kRed));
    EXPECT_TRUE(Near(picture.At(2, 2), kBlue));
}

TEST_F(CameraDrawTest, EachOffscreenFrameReachesTheDriver) {
    // Frames drawn over one another with no clear and no change of target, as an interface over a disabled camera
    // is: unless each frame is handed over, the software rasteriser keeps gathering their draws in memory.
#ifdef SORVANTA_SANITIZED
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap figures";
#endif
    Camera& camera = MakeCamera();
    camera.clearFlags = CameraClearFlags::Nothing;
    for (int i = 0; i < 40; ++i) {
        MakeRenderer("Quad", Mesh::Quad({20, 20}), Unlit({0.5f, 0.5f, 0.5f, 1}), {0, 0, float(i) * 0.01f});
    }
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) module->Render();
    };
    // Past what the first frames make once, which a test before this one can leave for later.
    frames(300);
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    frames(300);
    const std::size_t after = mallinfo2().uordblks;
    EXPECT_LT(after, before + (4u << 20)) << "the heap grew by " << (after - before) / 1024 << " KB over 300 frames";
}

TEST_F(CameraDrawTest, AMeshKeptOnlyOnTheGpuDrawsFrameAfterFrameWithoutItsArrays) {
    MakeCamera();
    auto mesh = Mesh::Quad({2, 2});
    mesh->KeepOnlyOnGpu();
    MakeRenderer("Red", mesh, Unlit({1, 0, 0, 1}));
    EXPECT_TRUE(Near(Draw().At(160, 90), kRed));
    EXPECT_TRUE(mesh->Vertices().empty());
    EXPECT_TRUE(mesh->GetIndices().empty());
    EXPECT_EQ(mesh->VertexCount(), 4);
    EXPECT_EQ(mesh->IndexCount(0), 6u);
    EXPECT_TRUE(Near(Draw().At(160, 90), kRed)) << "the second frame draws from the buffers alone";

    // New arrays are the whole content, uploaded and dropped in turn.
    const std::vector<glm::vec3> left = {{-4, -1, 0}, {-4, 1, 0}, {-2, 1, 0}, {-2, -1, 0}};
    mesh->SetVertices(left);
    mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    Bitmap moved = Draw();
    EXPECT_TRUE(Near(moved.At(160, 90), kBlack));
    EXPECT_TRUE(Near(moved.At(100, 90), kRed));
    EXPECT_TRUE(mesh->Vertices().empty());
}

TEST_F(CameraDrawTest, AMeshKeptOnlyOnTheGpuAndUploadedAtOnceHoldsNoArraysBeforeItsFirstDraw) {
    MakeCamera();
    auto mesh = Mesh::Quad({2, 2});
    mesh->KeepOnlyOnGpu();
    mesh->UploadNow();
    EXPECT_TRUE(mesh->Vertices().empty());
    EXPECT_EQ(mesh->VertexCount(), 4);
    MakeRenderer("Red", mesh, Unlit({1, 0, 0, 1}));
    EXPECT_TRUE(Near(Draw().At(160, 90), kRed));
}

TEST_F(CameraDrawTest, VertexColoursAndNormalsDrawTheSameWhetherTheyFitInWordsOrNot) {
    scene->renderSettings.ambientColor = {0.4f, 0.4f, 0.4f, 1.0f};
    MakeCamera();
    // Colours in 0..1 and normals within the unit cube go to the GPU packed, the others as floats.
    auto quad = [&](const char* name, float x, glm::vec4 color, glm::vec3 normal, std::shared_ptr<Material> material) {
        auto mesh = Mesh::Quad({2, 2});
        mesh->SetColors(std::vector<glm::vec4>(4, color));
        mesh->SetNormals(std::vector<glm::vec3>(4, normal));
        MakeRenderer(name, mesh, std::move(material), {x, 0, 0});
    };
    auto lit = std::make_shared<Material>(Shader::Find("Standard"));
    lit->SetFloat("_Smoothness", 0.0f);
    quad("Packed", -4.5f, {0.25f, 0.5f, 1.0f, 1.0f}, {0, 1, 0}, Unlit({1, 1, 1, 1}));
    quad("Bright", -1.5f, {2.0f, 0.5f, 0.0f, 1.0f}, {0, 1, 0}, Unlit({0.5f, 1, 1, 1}));
    quad("Lit packed", 1.5f, {1, 1, 1, 1}, {0.6f, 0.8f, 0.0f}, lit);
    quad("Lit long", 4.5f, {1, 1, 1, 1}, {1.2f, 1.6f, 0.0f}, lit);
    Bitmap picture = Draw();
    EXPECT_TRUE(Near(picture.At(90, 90), {64, 128, 255, 255}));
    EXPECT_TRUE(Near(picture.At(137, 90), {255, 128, 0, 255})) << "a channel over 1 is kept, not clamped";
    const glm::u8vec4 packed = picture.At(183, 90);
    EXPECT_TRUE(Near(picture.At(230, 90), packed)) << "one direction, packed or not";
    EXPECT_GT(int(packed.x), 0x60) << "an upward normal takes the most of the ambient light: " << int(packed.x);
}

TEST_F(CameraDrawTest, ASurfaceDrawsTheSamePixelsInEveryVertexLayoutItsMeshCanTake) {
    scene->renderSettings.ambientColor = {0.4f, 0.4f, 0.4f, 1.0f};
    MakeCamera();
    // Texels that differ in colour and cover, so that texture coordinates read from the wrong place show.
    Bitmap texels(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) texels.Set(x, y, glm::u8vec4(x * 80, y * 80, 200, 255 - x * 60));
    }
    const std::shared_ptr<Texture> texture = Texture2D::FromBitmap(texels, false);
    auto draw = [&](const char* shader, std::shared_ptr<Mesh> mesh, std::shared_ptr<Texture> picture) {
        auto material = std::make_shared<Material>(Shader::Find(shader));
        if (picture) material->SetMainTexture(std::move(picture));
        MeshRenderer& renderer = MakeRenderer(shader, std::move(mesh), material);
        Bitmap drawn = Draw();
        renderer.gameObject().SetActive(false);
        return drawn;
    };
    enum class Layout { Packed, Floats, Dynamic, WithoutNormals };
    auto quad = [](Layout layout) {
        std::shared_ptr<Mesh> mesh = Mesh::Quad({6, 4});
        // Corner colours of 0 and 1 alone, which a byte holds exactly.
        mesh->SetColors(std::vector<glm::vec4>{{1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}});
        if (layout == Layout::Floats) mesh->KeepFloatLayout();
        if (layout == Layout::Dynamic || layout == Layout::WithoutNormals) mesh->MarkDynamic();
        // As a particle system's mesh, for the shaders that read no normal.
        if (layout == Layout::WithoutNormals) mesh->SetNormals(std::vector<glm::vec3>{});
        return mesh;
    };
    for (const char* shader : {"UnlitTransparent", "Particle", "Standard"}) {
        SCOPED_TRACE(shader);
        const Bitmap packed = draw(shader, quad(Layout::Packed), texture);
        EXPECT_FALSE(Near(packed.At(160, 90), kBlack)) << "the surface is drawn";
        EXPECT_TRUE(packed.rgba == draw(shader, quad(Layout::Floats), texture).rgba) << "kept as floats";
        EXPECT_TRUE(packed.rgba == draw(shader, quad(Layout::Dynamic), texture).rgba) << "dynamic";
        if (std::string_view(shader) != "Standard") {
            EXPECT_TRUE(packed.rgba == draw(shader, quad(Layout::WithoutNormals), texture).rgba) << "without normals";
        }
    }
    // A primitive's white colours draw as a mesh without colours does, which reads white.
    for (const char* shader : {"UnlitTransparent", "Standard"}) {
        std::shared_ptr<Mesh> colourless = Mesh::Quad({6, 4});
        colourless->SetColors(std::vector<glm::vec4>{});
        EXPECT_TRUE(draw(shader, Mesh::Quad({6, 4}), texture).rgba == draw(shader, colourless, texture).rgba) << shader;
    }
    // The particle shader's plain picture draws as its own default white does.
    const Bitmap plain = draw("Particle", quad(Layout::Dynamic), ParticleSystem::MakePlainTexture());
    EXPECT_FALSE(Near(plain.At(160, 90), kBlack));
    EXPECT_TRUE(plain.rgba == draw("Particle", quad(Layout::Dynamic), nullptr).rgba);
}

TEST_F(CameraDrawTest, ALitSurfaceWithoutAPictureDrawsThePixelsItDrawsOverTheWhiteDefault) {
    // Ambient light, a point lamp, the sky's reflection, a tint and vertex colours: everything the picture would
    // have been multiplied with.
    scene->renderSettings.ambientColor = {0.3f, 0.3f, 0.4f, 1.0f};
    PointLamp("Lamp", {1, 1, -3}, {1.0f, 0.7f, 0.4f, 1.0f}, 12.0f);
    MakeCamera();
    auto mesh = Mesh::Quad({6, 4});
    mesh->SetColors(std::vector<glm::vec4>{{1, 0.5f, 1, 1}, {0.5f, 1, 1, 1}, {1, 1, 0.5f, 1}, {1, 1, 1, 1}});
    auto draw = [&](bool untextured) {
        auto material = std::make_shared<Material>(Shader::Find("Standard"));
        material->SetColor({0.6f, 0.8f, 1.0f, 1.0f});
        material->SetFloat("_Smoothness", 0.7f);
        material->SetFloat("_Reflectivity", 0.3f);
        // A white picture of its own is sampled; none draws without a sample.
        if (!untextured) material->SetMainTexture(Texture2D::Solid({255, 255, 255, 255}));
        EXPECT_EQ(material->DrawsUntextured(), untextured);
        MeshRenderer& renderer = MakeRenderer("Surface", mesh, material);
        Bitmap drawn = Draw();
        renderer.gameObject().SetActive(false);
        return drawn;
    };
    const Bitmap textured = draw(false);
    EXPECT_FALSE(Near(textured.At(160, 90), kBlack)) << "the surface is drawn";
    EXPECT_TRUE(textured.rgba == draw(true).rgba);
}

TEST_F(CameraDrawTest, NearerSurfacesWinWhateverTheOrderOfCreation) {
    MakeCamera();
    MakeRenderer("Near green", Mesh::Quad({2, 2}), Unlit({0, 1, 0, 1}), {0, 0, -1});
    MakeRenderer("Far red", Mesh::Quad({12, 12}), Unlit({1, 0, 0, 1}), {0, 0, 2});
    auto glass = std::make_shared<Material>(Shader::Find("UnlitTransparent"));
    glass->SetColor({0, 0, 1, 0.5f});
    // The see-through quad lies behind the green one and in front of the red one.
    MakeRenderer("Glass", Mesh::Quad({6, 1}), glass, {0, 0, 0});
    Bitmap picture = Draw();
    EXPECT_TRUE(Near(picture.At(160, 90), kGreen)) << "the glass behind the green quad does not show over it";
    EXPECT_TRUE(Near(picture.At(200, 115), kRed)) << "above the glass strip";
    EXPECT_TRUE(Near(picture.At(200, 90), {128, 0, 127, 255}, 4)) << "half blue over red";
}

TEST_F(CameraDrawTest, ThingsBeyondTheAnisotropyDistanceAreFilteredWithoutAnisotropy) {
    if (gpu::Device::Get().MaxAnisotropy() < 4) GTEST_SKIP() << "the rasteriser has no anisotropic filtering";
    constexpr int kHigh = 2;  // The quality level that allows an anisotropy of 4.
    const int level = QualitySettings::Level();
    QualitySettings::SetLevel(kHigh);
    // Thin lines along a floor seen at a grazing angle: anisotropy keeps them apart where plain filtering blurs
    // them into grey.
    Bitmap lines(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) lines.Set(x, y, x % 8 < 2 ? glm::u8vec4(255) : glm::u8vec4(0, 0, 0, 255));
    }
    auto texture = Texture2D::FromBitmap(lines, true);
    texture->SetFilterMode(FilterMode::Trilinear);
    auto material = Unlit({1, 1, 1, 1});
    material->SetMainTexture(texture);
    material->SetTextureScale("_MainTex", {1.0f, 40.0f});
    constexpr float kFloorNear = 20.0f;  // Units from the camera to the floor's near edge.
    constexpr float kFloorLength = 60.0f;
    Camera& camera = MakeCamera({0, 1, 0});
    MakeRenderer("Floor", Mesh::Plane({8, kFloorLength}), material, {0, 0, kFloorNear + kFloorLength * 0.5f});
    auto draw = [&](int anisoLevel, float anisotropyDistance) {
        texture->SetAnisoLevel(anisoLevel);
        camera.anisotropyDistance = anisotropyDistance;
        return Draw();
    };
    const Bitmap plain = draw(1, 0.0f);
    const Bitmap anisotropic = draw(4, 0.0f);
    // The distances are given for 1000 pixels per radian; the test's view has fewer, which brings them nearer.
    const Bitmap nearLimit = draw(4, kFloorNear * 0.5f);
    const Bitmap farLimit = draw(4, kFloorNear * 10.0f);
    QualitySettings::SetLevel(level);
    EXPECT_NE(anisotropic.rgba, plain.rgba) << "the floor shows no anisotropy to test with";
    EXPECT_EQ(nearLimit.rgba, plain.rgba) << "a floor beyond the distance is filtered without anisotropy";
    EXPECT_EQ(farLimit.rgba, anisotropic.rgba) << "a floor within the distance keeps its anisotropy";
}

TEST_F(CameraDrawTest, CullingMaskAndPerLayerCullDistance) {
    struct Case {
        const char* what;
        std::uint32_t mask;
        float cullDistance;
        float objectDistance;
        bool drawn;
    };
    const Case cases[] = {
        {"layer in the mask", ~0u, 0.0f, 10.0f, true},
        {"layer left out of the mask", ~(1u << 5), 0.0f, 10.0f, false},
        {"beyond the layer's distance", ~0u, 5.0f, 10.0f, false},
        {"within the layer's distance", ~0u, 15.0f, 10.0f, true},
    };
    Camera& camera = MakeCamera({0, 0, 0});
    MeshRenderer& quad = MakeRenderer("Quad", Mesh::Quad({4, 4}), Unlit({1, 0, 0, 1}));
    quad.gameObject().SetLayer(5);
    for (const Case& c : cases) {
        camera.cullingMask = c.mask;
        camera.layerCullDistances[5] = c.cullDistance;
        quad.transform().SetPosition({0, 0, c.objectDistance});
        Bitmap picture = Draw();
        EXPECT_TRUE(Near(picture.At(160, 90), c.drawn ? kRed : kBlack)) << c.what;
    }
}

TEST_F(CameraDrawTest, AnOpaqueSurfaceWhollyBeyondALinearFogsEndAndBelowTheHorizonIsCulledAndTheFogColourStays) {
    struct Case {
        const char* what;
        bool fog;
        FogMode mode;
        bool blended;
        float depth;  ///< Units along the box from the camera to its near face.
        float top;    ///< Units of the box's top above the ground; the camera's eye is at kEye.
        bool drawn;
    };
    constexpr float kEye = 2.5f;
    const Case cases[] = {
        {"within the end", true, FogMode::Linear, false, 40.0f, 2.0f, true},
        {"its near face just inside the end", true, FogMode::Linear, false, 49.5f, 2.0f, true},
        {"wholly beyond the end", true, FogMode::Linear, false, 50.5f, 2.0f, false},
        {"beyond, its top up to the eye", true, FogMode::Linear, false, 50.5f, kEye, false},
        {"beyond, rising above the horizon against the sky", true, FogMode::Linear, false, 60.0f, 3.0f, true},
        {"beyond, with the fog off", false, FogMode::Linear, false, 60.0f, 2.0f, true},
        {"beyond, in an exponential fog, which never covers all", true, FogMode::Exponential, false, 60.0f, 2.0f, true},
        {"beyond, blended over what lies behind", true, FogMode::Linear, true, 60.0f, 2.0f, true},
    };
    const glm::vec4 fogColor{0.4f, 0.5f, 0.6f, 1.0f};
    MakeCamera({0, kEye, 0}, fogColor);
    RenderSettings& settings = scene->renderSettings;
    settings.fogColor = fogColor;
    settings.fogStart = 10.0f;
    settings.fogEnd = 50.0f;
    settings.fogDensity = 0.01f;
    std::shared_ptr<Material> opaque = Unlit({1, 0, 0, 1});
    std::shared_ptr<Material> blended = Unlit({1, 0, 0, 1});
    blended->state = RenderState::AlphaBlended();
    constexpr glm::vec3 kSize{8.0f, 4.0f, 4.0f};
    MeshRenderer& box = MakeRenderer("Box", Mesh::Cube(kSize), opaque);
    const glm::u8vec4 fog{102, 128, 153, 255};
    for (const Case& c : cases) {
        settings.fog = c.fog;
        settings.fogMode = c.mode;
        box.sharedMaterials = {c.blended ? blended : opaque};
        box.transform().SetPosition({0, c.top - kSize.y * 0.5f, c.depth + kSize.z * 0.5f});
        Bitmap picture = Draw();
        EXPECT_EQ(Graphics::LastFrame().drawCalls, c.drawn ? 1 : 0) << c.what;
        if (!c.drawn) {
            // Where the box would stand, a few rows below the middle.
            EXPECT_TRUE(Near(picture.At(160, 98), fog)) << c.what;
        }
    }
}

TEST_F(CameraDrawTest, EachFarLevelStandsInOnceTheBoundsLieWhollyBeyondItsDistance) {
    // One white material; the mesh's vertex colours are red, its first far level's green (from 20 units), its
    // second's blue (from 40).
    const glm::u8vec4 levels[] = {kRed, kGreen, kBlue};
    struct Case {
        const char* what;
        float distance;   ///< Of the quad, square to the view, from the camera.
        float cullScale;  ///< The quality level's.
        int level;
    };
    const Case cases[] = {
        {"well within the first distance", 10.0f, 1.0f, 0},
        {"just within the first distance", 19.0f, 1.0f, 0},
        {"just beyond the first distance", 22.0f, 1.0f, 1},
        {"just within the second distance", 38.0f, 1.0f, 1},
        {"just beyond the second distance", 42.0f, 1.0f, 2},
        {"within a level's longer reach", 30.0f, 2.0f, 0},
        {"between the longer reaches", 70.0f, 2.0f, 1},
        {"beyond a level's shorter reach", 15.0f, 0.5f, 1},
        {"beyond the second level's shorter reach", 25.0f, 0.5f, 2},
    };
    Camera& camera = MakeCamera({0, 0, 0});
    camera.farClipPlane = 300.0f;
    auto coloured = [](glm::vec4 colour) {
        auto mesh = Mesh::Quad({4, 4});
        mesh->SetColors(std::vector<glm::vec4>(std::size_t(mesh->VertexCount()), colour));
        return mesh;
    };
    MeshRenderer& quad = MakeRenderer("Quad", coloured({1, 0, 0, 1}), Unlit({1, 1, 1, 1}));
    MeshFilter& filter = *quad.GetComponent<MeshFilter>();
    filter.farLevels = {{coloured({0, 1, 0, 1}), 20.0f}, {coloured({0, 0, 1, 1}), 40.0f}};
    QualityPreset& preset = QualitySettings::Preset(QualitySettings::Level());
    const float scale = preset.cullDistanceScale;
    for (const Case& c : cases) {
        preset.cullDistanceScale = c.cullScale;
        quad.transform().SetPosition({0, 0, c.distance});
        Bitmap picture = Draw();
        EXPECT_TRUE(Near(picture.At(160, 90), levels[c.level])) << c.what;
    }
    preset.cullDistanceScale = scale;

    // A view zoomed in reaches further in step with its zoom (20 and 40 units at 60 degrees are some 65 and 131 at
    // 20 degrees), and a wider one less far, where the quad shows as small as through 60 degrees (some 11.5 and 23
    // at 90).
    const struct {
        float fieldOfView;
        float distance;
        int level;
    } lenses[] = {{20.0f, 50.0f, 0}, {20.0f, 80.0f, 1}, {20.0f, 120.0f, 1}, {20.0f, 140.0f, 2},
                  {90.0f, 10.0f, 0}, {90.0f, 13.0f, 1}, {90.0f, 21.0f, 1},  {90.0f, 25.0f, 2}};
    for (const auto& lens : lenses) {
        camera.fieldOfView = lens.fieldOfView;
        quad.transform().SetPosition({0, 0, lens.distance});
        Bitmap picture = Draw();
        EXPECT_TRUE(Near(picture.At(160, 90), levels[lens.level]))
            << lens.fieldOfView << " degrees at " << lens.distance;
    }
}

TEST_F(CameraDrawTest, BoundsFollowAMoveAtOnceAndCullingSkipsWhatIsOutOfView) {
    MakeCamera();
    MeshRenderer& quad = MakeRenderer("Quad", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    quad.transform().SetPosition({100, 0, 0});
    EXPECT_EQ(quad.WorldBounds().center, glm::vec3(100, 0, 0));
    Draw();
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 0);
    EXPECT_EQ(Graphics::LastFrame().culled, 1);
    EXPECT_FALSE(quad.IsVisible());
    quad.transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(Draw().At(160, 90), kRed));
    EXPECT_TRUE(quad.IsVisible());
}

TEST(MeshFacingPlaneTest, OnlyTrianglesInOnePlaneFacingOneWayHaveOne) {
    const std::vector<glm::vec3> square{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    const std::vector<glm::vec3> lifted{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0.01f}};
    struct Case {
        const char* what;
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        bool flat;
    };
    const Case cases[] = {
        {"a quad, clockwise from -z", square, {0, 1, 2, 0, 2, 3}, true},
        {"one corner a hundredth off", lifted, {0, 1, 2, 0, 2, 3}, false},
        {"one triangle wound the other way", square, {0, 1, 2, 0, 3, 2}, false},
        {"a triangle with no area", square, {0, 1, 2, 0, 0, 3}, false},
        {"an index past the vertices", square, {0, 1, 2, 0, 2, 4}, false},
    };
    for (const Case& c : cases) {
        const std::optional<Mesh::FacingPlane> plane = Mesh::FindFacingPlane(c.vertices, c.indices);
        ASSERT_EQ(plane.has_value(), c.flat) << c.what;
        if (!plane) continue;
        EXPECT_NEAR(glm::distance(plane->normal, glm::vec3(0, 0, -1)), 0.0f, 1e-6f) << c.what;
        EXPECT_NEAR(plane->offset, 0.0f, 1e-6f) << c.what;
        EXPECT_NEAR(plane->thinnest, std::sqrt(2.0f), 1e-5f) << c.what << ": the height over the diagonal";
    }
    EXPECT_FALSE(Mesh::FindFacingPlane(Mesh::Cube()->Vertices(), Mesh::Cube()->Triangles()));
}

TEST_F(CameraDrawTest, AFlatMeshSeenFromTheSideItsStateCullsCostsNoDrawAndDrewNothingThere) {
    // Drawn with culling off, red where the rasteriser takes the front of a triangle and green where its back: the
    // side each view sees, as the rasteriser itself sees it.
    auto facing = std::make_shared<Material>(Shader::FromSource("Facing", R"GLSL(
#pragma cull off
#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }
#pragma fragment
void main() { sv_Target = gl_FrontFacing ? vec4(1.0, 0.0, 0.0, 1.0) : vec4(0.0, 1.0, 0.0, 1.0); }
)GLSL"));
    auto culledBack = Unlit({0, 0, 1, 1});
    auto culledFront = Unlit({0, 0, 1, 1});
    culledFront->state.cull = CullMode::Front;
    enum class Seen { Front, Back, Unsure, Solid };
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        float yaw;  ///< Degrees about +y; the quad faces the camera at 0.
        glm::vec3 scale;
        bool orthographic;
        Seen seen;
        glm::vec3 position{0.0f};
    };
    // A square in the plane x = z, which a stretch along x tilts: its normal then turns the other way from the
    // stretch, and this view sees its front, where one turned with the stretch would put the eye behind it.
    auto tilted = std::make_shared<Mesh>();
    const glm::vec3 across = glm::vec3(1, 0, 1) * (0.5f / std::sqrt(2.0f));
    const glm::vec3 up(0, 0.5f, 0);
    tilted->SetVertices(std::vector<glm::vec3>{-across - up, -across + up, across + up, across - up});
    tilted->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    const Case cases[] = {
        {"stretched across its slant", tilted, 0.0f, {4, 1, 1}, false, Seen::Front, {2, 0, -1}},
        {"from the front", Mesh::Quad({2, 2}), 0.0f, {1, 1, 1}, false, Seen::Front},
        {"from behind", Mesh::Quad({2, 2}), 180.0f, {1, 1, 1}, false, Seen::Back},
        {"from behind at a slant", Mesh::Quad({2, 2}), 120.0f, {1, 1, 1}, false, Seen::Back},
        {"mirrored across its plane", Mesh::Quad({2, 2}), 0.0f, {1, 1, -1}, false, Seen::Back},
        {"mirrored within its plane", Mesh::Quad({2, 2}), 180.0f, {-1, 1, 1}, false, Seen::Back},
        {"from behind through a parallel view", Mesh::Quad({2, 2}), 180.0f, {1, 1, 1}, true, Seen::Back},
        {"from the front through a parallel view", Mesh::Quad({2, 2}), 60.0f, {1, 1, 1}, true, Seen::Front},
        {"nearly edge-on", Mesh::Quad({2, 2}), 90.2f, {1, 1, 1}, false, Seen::Unsure},
        {"a box, which is not flat", Mesh::Cube(), 180.0f, {1, 1, 1}, false, Seen::Solid},
    };
    Camera& camera = MakeCamera({0, 0, -6});
    MeshRenderer& renderer = MakeRenderer("Flat", nullptr, facing);
    auto colours = [](const Bitmap& picture, glm::u8vec4 colour) {
        int count = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) count += picture.At(x, y) == colour ? 1 : 0;
        }
        return count;
    };
    for (const Case& c : cases) {
        camera.orthographic = c.orthographic;
        renderer.GetComponent<MeshFilter>()->sharedMesh = c.mesh;
        renderer.transform().SetPosition(c.position);
        renderer.transform().SetRotation(EulerToQuat({0, c.yaw, 0}));
        renderer.transform().SetLocalScale(c.scale);
        renderer.sharedMaterials = {facing};
        Draw();  // The mesh's arrays reach the GPU at its first draw.
        const Bitmap sides = Draw();
        const int front = colours(sides, kRed);
        const int back = colours(sides, kGreen);
        if (c.seen == Seen::Front) {
            EXPECT_TRUE(front > 0 && back == 0) << c.what << ": " << front << " " << back;
        }
        if (c.seen == Seen::Back) {
            EXPECT_TRUE(back > 0 && front == 0) << c.what << ": " << front << " " << back;
        }
        if (c.seen == Seen::Solid) {
            EXPECT_GT(front, 0) << c.what;
        }
        for (const auto& culled : {culledBack, culledFront}) {
            renderer.sharedMaterials = {culled};
            const Bitmap picture = Draw();
            const bool left = c.seen == (culled == culledBack ? Seen::Back : Seen::Front);
            EXPECT_EQ(Graphics::LastFrame().drawCalls, left ? 0 : 1) << c.what;
            // A flat mesh hides none of itself: culling leaves exactly the pixels of the other side.
            if (!left && c.seen != Seen::Solid) {
                EXPECT_EQ(colours(picture, kBlue), culled == culledBack ? front : back) << c.what;
            }
        }
    }
    // Wound the other way, a quad seen from behind faces the view from its very next draw.
    camera.orthographic = false;
    auto turned = Mesh::Quad({2, 2});
    renderer.GetComponent<MeshFilter>()->sharedMesh = turned;
    renderer.transform().SetPosition({0, 0, 0});
    renderer.transform().SetRotation(EulerToQuat({0, 180, 0}));
    renderer.transform().SetLocalScale({1, 1, 1});
    renderer.sharedMaterials = {culledBack};
    Draw();
    Draw();
    EXPECT_EQ(Graphics::LastFrame().drawCalls, 0);
    turned->SetTriangles(std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    EXPECT_GT(colours(Draw(), kBlue), 0);
}

TEST_F(CameraDrawTest, AWarmUpDrawsWhatCullingSkipsAndAnIdleParticleSystemIntoOnePixelOnly) {
    MakeCamera();
    MakeRenderer("In view", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    MakeRenderer("Behind", Mesh::Quad({2, 2}), Unlit({0, 1, 0, 1}), {0, 0, -20});
    GameObject& sparks = GameObject::Create("Idle sparks", nullptr, false);
    sparks.AddComponent<ParticleSystem>().playOnAwake = false;
    sparks.SetActive(true);
    module->RenderCameras();
    EXPECT_EQ(Graphics::CurrentFrame().drawCalls, 1);
    const std::uint64_t before = gpu::Device::Get().counters.draws;
    module->WarmUp();
    EXPECT_EQ(gpu::Device::Get().counters.draws - before, 3u);
    EXPECT_EQ(Graphics::CurrentFrame().drawCalls, 1) << "a warm-up is no frame of its own";
    // Nothing cleared and nothing drawn but the corner pixel: the frame's picture stands.
    Bitmap picture = module->ReadBackBuffer();
    module->Present();
    EXPECT_TRUE(Near(picture.At(160, 90), kRed));
    EXPECT_TRUE(Near(picture.At(20, 20), kBlack));
}

TEST_F(CameraDrawTest, AWarmUpAlsoDrawsWhatIsNotShownYetAndLeavesItUnshown) {
    // A template under an inactive holder and a renderer switched on later: their first real draw must find its
    // code made, so the warm-up reaches them, and the frames after it still leave them out.
    MakeCamera();
    MakeRenderer("Shown", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    MeshRenderer& later = MakeRenderer("Switched on later", Mesh::Quad({2, 2}), Unlit({0, 1, 0, 1}), {0, 0, -1});
    later.SetEnabled(false);
    GameObject& holder = GameObject::Create("Templates", nullptr, false);
    MeshRenderer& kept = MakeRenderer("Template", Mesh::Quad({2, 2}), Unlit({0, 0, 1, 1}), {0, 0, -2});
    kept.transform().SetParent(&holder.transform());
    // A trail template that never wakes draws with the material it was made with.
    GameObject& streak = GameObject::Create("Streak template", &holder.transform());
    streak.AddComponent<TrailRenderer>();
    const std::uint64_t before = gpu::Device::Get().counters.draws;
    module->WarmUp();
    EXPECT_EQ(gpu::Device::Get().counters.draws - before, 4u);
    module->RenderCameras();
    EXPECT_EQ(Graphics::CurrentFrame().drawCalls, 1) << "only the shown one draws in a frame";
    module->Present();
}

TEST_F(CameraDrawTest, CamerasDrawByDepthIntoTheirViewportRectangles) {
    Camera& left = MakeCamera({0, 0, -5}, {0, 0, 1, 1});
    Camera& right = MakeCamera({0, 0, -5}, {0, 1, 0, 1});
    right.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    // Created second but drawn first: the full-screen camera would cover it otherwise.
    right.depth = 1.0f;
    left.depth = 0.0f;
    Bitmap picture = Draw();
    EXPECT_TRUE(Near(picture.At(40, 90), kBlue));
    EXPECT_TRUE(Near(picture.At(280, 90), kGreen));
    right.depth = -1.0f;
    EXPECT_TRUE(Near(Draw().At(280, 90), kBlue));
}

TEST_F(CameraDrawTest, AScreenNoCameraClearsStartsBlackUnderWhatTheFrameDrawsOnIt) {
    // The old picture the screen would otherwise keep.
    Camera& old = MakeCamera({0, 0, -5}, {0, 1, 0, 1});
    Draw();
    old.SetEnabled(false);
    Camera& offscreen = MakeCamera({0, 0, -5}, {0, 0, 1, 1});
    offscreen.targetTexture = std::make_shared<RenderTexture>(320, 180, 24);
    MakeRenderer("Red", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    struct Case {
        const char* name;
        bool screenCamera;  ///< A camera on the screen that clears depth alone and draws the quad.
        bool overlay;       ///< An overlay that copies the offscreen camera's picture onto the screen.
        glm::u8vec4 centre;
        glm::u8vec4 corner;
    };
    const Case cases[] = {
        {"only a camera into a texture", false, false, kBlack, kBlack},
        {"and a screen camera that clears depth alone", true, false, kRed, kBlack},
        {"and an overlay drawing on the screen", false, true, kRed, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& screen = MakeCamera({0, 0, -5});
        screen.clearFlags = CameraClearFlags::Depth;
        screen.SetEnabled(c.screenCamera);
        const int overlay =
            c.overlay ? module->AddOverlay([&] { Graphics::Blit(offscreen.targetTexture, nullptr); }) : -1;
        const Bitmap picture = Draw();
        EXPECT_TRUE(Near(picture.At(160, 90), c.centre));
        EXPECT_TRUE(Near(picture.At(4, 4), c.corner));
        if (overlay >= 0) module->RemoveOverlay(overlay);
        GameObject::DestroyImmediate(screen.gameObject());
        // The next case starts from an old picture again.
        old.SetEnabled(true);
        Draw();
        old.SetEnabled(false);
    }
}

TEST_F(CameraDrawTest, SkyboxClearDrawsTheSceneGradient) {
    Camera& camera = MakeCamera();
    camera.clearFlags = CameraClearFlags::Skybox;
    scene->renderSettings.skyTopColor = {0, 0, 1, 1};
    scene->renderSettings.skyHorizonColor = {1, 1, 1, 1};
    camera.transform().SetRotation(glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0)));  // Looking up.
    Bitmap picture = Draw();
    glm::u8vec4 top = picture.At(160, 175);
    glm::u8vec4 bottom = picture.At(160, 5);
    EXPECT_GT(int(top.z) - int(top.x), int(bottom.z) - int(bottom.x) + 40) << "bluer higher up";
}

TEST_F(CameraDrawTest, WithFogTheSkyBelowTheHorizonIsLeftToAClearThatLooksTheSameAtEveryTilt) {
    // The same sky shader as a scene's own sky material is always drawn over the whole screen: the gradient sky,
    // cut at the horizon over a fog-coloured clear, must give the same picture.
    Camera& camera = MakeCamera({0, 1, 0});
    camera.clearFlags = CameraClearFlags::Skybox;
    RenderSettings& settings = scene->renderSettings;
    settings.skyTopColor = {0.1f, 0.2f, 0.9f, 1};
    settings.skyHorizonColor = {0.9f, 0.8f, 0.6f, 1};
    settings.skyGroundColor = {0.2f, 0.5f, 0.1f, 1};
    settings.fog = true;
    settings.fogColor = {0.4f, 0.45f, 0.5f, 1};
    MakeRenderer("Box below the horizon", Mesh::Cube({2, 2, 2}), Unlit({1, 0, 0, 1}), {1, -2, 6});
    auto wholeSky = std::make_shared<Material>(Shader::Find("Sky"));
    struct Tilt {
        const char* what;
        glm::vec3 euler;  ///< Degrees; positive pitch looks down.
    };
    const Tilt tilts[] = {{"level", {0, 0, 0}},     {"looking down", {25, 0, 0}},  {"looking up", {-35, 0, 0}},
                          {"rolled", {15, 30, 25}}, {"straight down", {90, 0, 0}}, {"upside down", {10, 0, 180}}};
    for (const Tilt& tilt : tilts) {
        camera.transform().SetRotation(EulerToQuat(tilt.euler));
        settings.skybox.reset();
        const Bitmap cut = Draw();
        settings.skybox = wholeSky;
        const Bitmap whole = Draw();
        int differing = 0;
        for (int y = 0; y < whole.height; ++y) {
            for (int x = 0; x < whole.width; ++x) {
                if (!Near(cut.At(x, y), whole.At(x, y), 1)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << tilt.what;
    }
}

TEST_F(CameraDrawTest, AScissorRectangleDrawsNothingOutsideItAndKeepsTheProjectionInside) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 36;
    constexpr int kCut = kHeight / 2;  ///< The lower half is left undrawn.
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 1, 1});
    camera.targetTexture = std::make_shared<RenderTexture>(kWidth, kHeight, 24);
    MeshRenderer& box = MakeRenderer("Box across the cut", Mesh::Quad({1, 2}), Unlit({1, 0, 0, 1}), {0, 0.2f, 0});
    RenderSettings& settings = scene->renderSettings;
    settings.skyTopColor = settings.skyHorizonColor = settings.skyGroundColor = {1, 1, 1, 1};
    settings.fogColor = {1, 1, 1, 1};
    Draw();
    const Bitmap whole = camera.targetTexture->ReadPixels();
    ASSERT_TRUE(Near(whole.At(kWidth / 2, kCut - 2), kRed) && Near(whole.At(kWidth / 2, kCut + 2), kRed))
        << "the box crosses the cut";
    struct Case {
        const char* what;
        CameraClearFlags clear;
        bool fog;
    };
    // A green clear; the sky alone (no colour clear); the sky over a fog-coloured clear below the horizon.
    const Case cases[] = {{"solid colour", CameraClearFlags::SolidColor, false},
                          {"sky", CameraClearFlags::Skybox, false},
                          {"sky with fog", CameraClearFlags::Skybox, true}};
    for (const Case& c : cases) {
        // A blue picture without the box first.
        camera.scissorRect = {0, 0, 1, 1};
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0, 0, 1, 1};
        box.SetEnabled(false);
        Draw();
        box.SetEnabled(true);
        camera.scissorRect = {0, 0.5f, 1, 0.5f};
        camera.clearFlags = c.clear;
        camera.backgroundColor = {0, 1, 0, 1};
        settings.fog = c.fog;
        Draw();
        const Bitmap cut = camera.targetTexture->ReadPixels();
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool red = bool(Near(cut.At(x, y), kRed));
                // Nothing is drawn below the cut; above it the box stands where it stood, on a new background.
                const bool right =
                    y < kCut ? !red : red == bool(Near(whole.At(x, y), kRed)) && !Near(cut.At(x, y), kBlue, 8);
                if (!right) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

TEST_F(CameraDrawTest, UndrawnRectanglesShadeNothingWithinTheirWholePixelsAndTheRestDrawsAsBefore) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 36;
    Camera& camera = MakeCamera({0, 0, -5}, {0, 0, 1, 1});
    camera.targetTexture = std::make_shared<RenderTexture>(kWidth, kHeight, 24);
    MeshRenderer& box = MakeRenderer("Box", Mesh::Quad({3, 2}), Unlit({1, 0, 0, 1}));
    auto glass = std::make_shared<Material>(Shader::Find("UnlitTransparent"));
    glass->SetColor({0, 1, 0, 0.5f});
    MeshRenderer& pane = MakeRenderer("Pane in front", Mesh::Quad({1, 3}), glass, {0.5f, 0, -1});
    RenderSettings& settings = scene->renderSettings;
    settings.skyTopColor = settings.skyHorizonColor = settings.skyGroundColor = {1, 1, 1, 1};
    // Columns 19.2 to 38.4 and rows 9 to 27: the pixels wholly inside are 20..37 and 9..26. The second rectangle
    // reaches past the viewport's corner and keeps its top right 4 by 4 pixels.
    const std::vector<glm::vec4> holes{{0.3f, 0.25f, 0.3f, 0.5f}, {60.0f / kWidth, 32.0f / kHeight, 0.5f, 0.5f}};
    auto undrawn = [&](int x, int y) { return (x >= 20 && x <= 37 && y >= 9 && y <= 26) || (x >= 60 && y >= 32); };
    struct Case {
        const char* what;
        CameraClearFlags clear;
    };
    // A green clear, which paints the holes too; the sky alone, which leaves them as they were.
    const Case cases[] = {{"solid colour", CameraClearFlags::SolidColor}, {"sky", CameraClearFlags::Skybox}};
    for (const Case& c : cases) {
        camera.clearFlags = c.clear;
        camera.backgroundColor = {0, 1, 0, 1};
        camera.undrawnRects.clear();
        Draw();
        const Bitmap whole = camera.targetTexture->ReadPixels();
        // A blue picture without the box and the pane first.
        box.SetEnabled(false);
        pane.SetEnabled(false);
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = {0, 0, 1, 1};
        Draw();
        box.SetEnabled(true);
        pane.SetEnabled(true);
        camera.clearFlags = c.clear;
        camera.backgroundColor = {0, 1, 0, 1};
        camera.undrawnRects = holes;
        Draw();
        const Bitmap cut = camera.targetTexture->ReadPixels();
        const glm::u8vec4 left = c.clear == CameraClearFlags::Skybox ? kBlue : kGreen;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!(undrawn(x, y) ? Near(cut.At(x, y), left) : Near(cut.At(x, y), whole.At(x, y), 1))) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
        int shownInHoles = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) shownInHoles += undrawn(x, y) && !Near(whole.At(x, y), left);
        }
        EXPECT_GT(shownInHoles, 150) << c.what << ": the box (and the pane over the sky) draw there without the holes";
    }
}

TEST_F(CameraDrawTest, CallbacksRunAroundEachCameraAndOnRequestCamerasDrawWhenAsked) {
    std::vector<std::string> calls;
    Camera& a = MakeCamera();
    Camera& b = MakeCamera();
    b.depth = -1.0f;
    GameObject& listener = GameObject::Create("Listener");
    a.onPreRender.Subscribe(listener, [&](Camera&) { calls.push_back("a.pre"); });
    a.onPostRender.Subscribe(listener, [&](Camera&) { calls.push_back("a.post"); });
    b.onPreRender.Subscribe(listener, [&](Camera&) { calls.push_back("b.pre"); });
    b.onPostRender.Subscribe(listener, [&](Camera&) { calls.push_back("b.post"); });
    Draw();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.pre", "b.post", "a.pre", "a.post"}));

    // A disabled camera draws only when asked to.
    auto target = std::make_shared<RenderTexture>(32, 32, 24);
    Camera& onRequest = MakeCamera({0, 0, -5}, {1, 1, 0, 1});
    onRequest.targetTexture = target;
    onRequest.SetEnabled(false);
    calls.clear();
    Draw();
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_TRUE(Near(target->ReadPixels().At(16, 16), {0, 0, 0, 0}, 0)) << "not drawn while disabled";
    onRequest.Render();
    EXPECT_TRUE(Near(target->ReadPixels().At(16, 16), {255, 255, 0, 255}));
}

TEST_F(CameraDrawTest, WorkWhileTheSceneDrawsRunsOnceAFrameBeforeTheFirstImageStepsOrAfterTheCameras) {
    MakeRenderer("Opaque", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    MakeRenderer("Glass", Mesh::Quad({1, 1}), std::make_shared<Material>(Shader::Find("UnlitTransparent")), {0, 0, -1});
    GameObject& listener = GameObject::Create("Listener");
    std::vector<std::string> calls;
    auto note = [&calls](std::string what) {
        calls.push_back(what + " " + std::to_string(Graphics::CurrentFrame().drawCalls));
    };
    const int work = module->AddWhileSceneDraws([&] { note("work"); });
    const int overlay = module->AddOverlay([&] { note("overlay"); });
    struct Case {
        const char* name;
        bool intoTexture;  ///< A first camera drawing into a texture of its own, with no image step.
        bool screenStep;   ///< The camera on the screen after it has an image step (a copy: one draw).
        bool second;       ///< Another camera on the screen after that one, with an image step.
        std::vector<std::string> calls;
    };
    // Each camera draws the quad and the glass; the work comes after the callbacks and before the steps.
    const Case cases[] = {
        {"a camera into a texture, then one on the screen whose image step reads its picture",
         true,
         true,
         false,
         {"texture.pre 0", "texture.post 2", "screen.pre 2", "screen.post 4", "work 4", "overlay 5"}},
        {"two cameras with image steps",
         false,
         true,
         true,
         {"screen.pre 0", "screen.post 2", "work 2", "second.pre 3", "second.post 5", "overlay 6"}},
        {"cameras without image steps",
         true,
         false,
         false,
         {"texture.pre 0", "texture.post 2", "screen.pre 2", "screen.post 4", "work 4", "overlay 4"}},
        {"no camera", false, false, false, {"work 0", "overlay 0"}},
    };
    const auto copy = [](RenderTexture& source, RenderTexture* destination) { Graphics::Blit(&source, destination); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> made;
        auto camera = [&](const char* name, float depth) -> Camera& {
            Camera& camera = MakeCamera();
            camera.depth = depth;
            camera.onPreRender.Subscribe(listener, [&note, name](Camera&) { note(std::string(name) + ".pre"); });
            camera.onPostRender.Subscribe(listener, [&note, name](Camera&) { note(std::string(name) + ".post"); });
            made.push_back(&camera.gameObject());
            return camera;
        };
        if (c.intoTexture) camera("texture", -1.0f).targetTexture = std::make_shared<RenderTexture>(64, 64, 24);
        if (c.intoTexture || c.screenStep) {
            Camera& screen = camera("screen", 0.0f);
            if (c.screenStep) screen.AddImageStep(listener, copy);
        }
        if (c.second) {
            Camera& second = camera("second", 1.0f);
            second.clearFlags = CameraClearFlags::Depth;
            second.AddImageStep(listener, copy);
        }
        calls.clear();
        Graphics::CurrentFrame() = {};
        Draw();
        EXPECT_EQ(calls, c.calls);
        for (GameObject* go : made) GameObject::DestroyImmediate(*go);
    }

    MakeCamera();
    calls.clear();
    module->WarmUp();
    // A first start's warm-up walks the cameras and overlays twice, once recording its draws.
    EXPECT_FALSE(calls.empty());
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& s) { return s.starts_with("work"); }))
        << "a warm-up is no frame of its own";
    module->RemoveWhileSceneDraws(work);
    calls.clear();
    Graphics::CurrentFrame() = {};
    Draw();
    EXPECT_EQ(calls, std::vector<std::string>{"overlay 2"}) << "removed";
    module->RemoveOverlay(overlay);
}

TEST_F(CameraDrawTest, ManyObjectsOfOneShaderDrawWithoutSwitchingProgramOrState) {
    MakeCamera({0, 0, -30});
    auto red = Unlit({1, 0, 0, 1});
    auto green = Unlit({0, 1, 0, 1});
    for (int i = 0; i < 100; ++i) {
        // Materials alternate and depths are mixed, so sorting front to back interleaves the two.
        glm::vec3 p(float(i % 10) * 2.0f - 9.0f, float(i / 10) * 2.0f - 9.0f, float((i * 7) % 13));
        MakeRenderer("Tile", Mesh::Quad({1.5f, 1.5f}), i % 2 ? red : green, p);
    }
    Draw();
    const Graphics::Statistics& frame = Graphics::LastFrame();
    EXPECT_EQ(frame.drawCalls, 100);
    EXPECT_EQ(frame.triangles, 200);
    EXPECT_LE(frame.programChanges, 1);
    EXPECT_LE(frame.stateChanges, 2) << "the clear and the first draw at most";
    EXPECT_LE(frame.textureBinds, 1) << "both use the default white texture";
}

TEST_F(CameraDrawTest, LitSurfacesShadeThePointLightsTheQualityAllowsAndNoOthers) {
    MakeCamera();
    LitWallBetweenRedAndGreenLamps();
    const LampCase cases[] = {{2, true, true}, {1, true, false}, {0, false, false}, {2, true, true}};
    QualityPreset& preset = QualitySettings::Preset(QualitySettings::Level());
    const int allowed = preset.pixelLightCount;
    for (const LampCase& c : cases) {
        preset.pixelLightCount = c.lights;
        const glm::u8vec4 centre = Draw().At(160, 90);
        EXPECT_EQ(centre.x > 40, c.red) << c.lights << " lights allowed: red " << int(centre.x);
        EXPECT_EQ(centre.y > 40, c.green) << c.lights << " lights allowed: green " << int(centre.y);
    }
    preset.pixelLightCount = allowed;
}

TEST_F(CameraDrawTest, LitSurfacesShadeTheFewerOfTheQualitysPointLightsAndThoseTheSceneCanShine) {
    // A scene built knowing that fewer lights can shine in it than the quality allows draws through the variant of
    // that many, the code of the others left out: the keywords say which variant, the wall which lights it shades.
    MakeCamera();
    LitWallBetweenRedAndGreenLamps();
    struct Case {
        int quality;
        int scene;
        LampCase shaded;
    };
    const Case cases[] = {{2, 2, {2, true, true}},  {2, 1, {1, true, false}},  {2, 0, {0, false, false}},
                          {1, 2, {1, true, false}}, {1, 0, {0, false, false}}, {0, 2, {0, false, false}},
                          {2, 2, {2, true, true}}};
    QualityPreset& preset = QualitySettings::Preset(QualitySettings::Level());
    const int allowed = preset.pixelLightCount;
    for (const Case& c : cases) {
        preset.pixelLightCount = c.quality;
        scene->renderSettings.pointLights = c.scene;
        const glm::u8vec4 centre = Draw().At(160, 90);
        SCOPED_TRACE(fmt::format("{} lights allowed, {} can shine", c.quality, c.scene));
        EXPECT_EQ(Shader::IsKeywordEnabled("SV_ONE_POINT_LIGHT"), c.shaded.lights == 1);
        EXPECT_EQ(Shader::IsKeywordEnabled("SV_NO_POINT_LIGHTS"), c.shaded.lights == 0);
        EXPECT_EQ(centre.x > 40, c.shaded.red) << "red " << int(centre.x);
        EXPECT_EQ(centre.y > 40, c.shaded.green) << "green " << int(centre.y);
    }
    preset.pixelLightCount = allowed;
}

TEST_F(CameraDrawTest, APointLightLightsWhatLiesWithinItsRangeAndNothingBeyond) {
    // A lamp of range 6 a unit in front of a wide black-lit wall: the wall's middle is well within its range, 4 units
    // aside (4.1 away) within it at a faint fade, 7 units aside beyond it.
    scene->renderSettings.ambientColor = {0, 0, 0, 1};
    MatteWall({20, 8});
    PointLamp("Lamp", {0, 0, -1}, {1, 1, 1, 1}, 6.0f);
    MakeCamera();
    // The wall spans 320 / (20 tan 30 deg x 16 / 9) pixels a unit about the centre column.
    auto column = [](float x) {
        return 160 + int(std::lround(x * 160.0f / (10.0f * std::tan(glm::radians(30.0f)) * 16.0f / 9.0f)));
    };
    const Bitmap picture = Draw();
    EXPECT_GT(picture.At(column(0.0f), 90).x, 200);
    EXPECT_GT(picture.At(column(4.0f), 90).x, 6) << "within its range the light fades but still shows";
    EXPECT_LT(picture.At(column(4.0f), 90).x, picture.At(column(2.0f), 90).x);
    EXPECT_EQ(picture.At(column(-7.0f), 90), kBlack);
    EXPECT_EQ(picture.At(column(7.0f), 90), kBlack);
}

TEST_F(CameraDrawTest, TheSunsShadowMapDarkensWhatItsCastersHideFromTheSunAndNothingElse) {
    // A map over x from -4 to 2 of the wall: its left texel empty, its right one holding a caster well in front of
    // the wall, and the wall's right end beyond the map. Only what lies under the caster is shaded, and with the sun
    // behind the wall every part of it is shaded alike.
    scene->renderSettings.ambientColor = {0.2f, 0.2f, 0.2f, 1};
    MatteWall({8, 8});
    GameObject& go = GameObject::Create("Sun");
    Light& sun = go.AddComponent<Light>(LightType::Directional);
    sun.color = {1, 1, 1, 1};
    Bitmap moments(2, 1);
    moments.Set(0, 0, {0, 0, 0, 0});
    moments.Set(1, 0, {51, 10, 0, 255});  // a caster at depth 0.2 of the light's range, the wall at 0.8
    auto map = Texture2D::FromBitmap(moments, false);
    map->SetFilterMode(FilterMode::Point);
    map->SetWrapMode(TextureWrap::Clamp);  // as the game's map: beyond its edge it would read the caster
    glm::mat4 toMap(0.0f);
    toMap[0][0] = 1.0f / 6.0f;
    toMap[3][0] = 4.0f / 6.0f;
    toMap[1][1] = 1.0f / 8.0f;
    toMap[3][1] = 0.5f;
    toMap[3][2] = 0.9f;
    toMap[3][3] = 1.0f;
    Shader::SetGlobalTexture("_ShadowTex", map);
    Shader::SetGlobalMatrix("_ShadowMatrix", toMap);
    Shader::SetGlobalFloat("_ShadowBias", 0.0f);
    Shader::SetGlobalFloat("_ShadowIntensity", 1.0f);
    Shader::SetGlobalFloat("_ShadowVarianceEpsilon", 1e-4f);
    Shader::EnableKeyword("VSM");
    MakeCamera();
    auto column = [](float x) {
        return 160 + int(std::lround(x * 160.0f / (10.0f * std::tan(glm::radians(30.0f)) * 16.0f / 9.0f)));
    };
    struct Case {
        float x;
        const char* where;
    };
    const Case cases[] = {{-3.0f, "on the empty texel"}, {1.0f, "under the caster"}, {3.0f, "beyond the map"}};
    auto at = [&](const Bitmap& picture, const Case& c) { return picture.At(column(c.x), 90); };
    // Turned about, the sun lights none of the wall's face to the camera: the ambient light alone, everywhere.
    go.transform().SetRotation(EulerToQuat({0.0f, 180.0f, 0.0f}));
    const Bitmap away = Draw();
    const glm::u8vec4 ambient = at(away, cases[1]);
    for (const Case& c : cases) EXPECT_EQ(at(away, c), ambient) << c.where << ", the sun behind the wall";
    // Along +z it lights the face but for what lies under the caster.
    go.transform().SetRotation(EulerToQuat({0.0f, 0.0f, 0.0f}));
    const Bitmap facing = Draw();
    EXPECT_GT(at(facing, cases[0]).x, ambient.x + 100) << cases[0].where;
    EXPECT_EQ(at(facing, cases[1]), ambient) << cases[1].where;
    EXPECT_EQ(at(facing, cases[2]), at(facing, cases[0])) << cases[2].where;
    // Under the caster, the wall's depth in the map less the bias is what is compared, and a point beyond the light's
    // far plane reads as lit whatever the bias.
    struct Depth {
        float z;  ///< The wall's depth in the map, 0 .. 1 over the light's range.
        float bias;
        bool shaded;
        const char* what;
    };
    const Depth depths[] = {{0.9f, 0.1f, true, "with a small bias"},
                            {0.7f, 0.3f, false, "with a bias past the caster's depth"},
                            {1.05f, 0.2f, false, "beyond the light's far plane"}};
    for (const Depth& d : depths) {
        toMap[3][2] = d.z;
        Shader::SetGlobalMatrix("_ShadowMatrix", toMap);
        Shader::SetGlobalFloat("_ShadowBias", d.bias);
        const glm::u8vec4 under = at(Draw(), cases[1]);
        EXPECT_EQ(under, d.shaded ? ambient : at(facing, cases[0])) << cases[1].where << ", " << d.what;
    }
    Shader::DisableKeyword("VSM");
    Shader::SetGlobalFloat("_ShadowBias", 0.0f);
    Shader::SetGlobalTexture("_ShadowTex", nullptr);
}

TEST_F(CameraDrawTest, OnACarOnlyTheGlossySurfacesReflectTheSky) {
    // Matte plastic (surface code 0) beside chrome (0.6), under a red sky seen straight on: the chrome takes the
    // sky's colour and the plastic none of it, the same pixels as with no reflection at all.
    scene->renderSettings.ambientColor = {0.5f, 0.5f, 0.5f, 1};
    scene->renderSettings.skyTopColor = {1.0f, 0.1f, 0.1f, 1};
    scene->renderSettings.skyHorizonColor = {1.0f, 0.1f, 0.1f, 1};
    scene->renderSettings.skyGroundColor = {1.0f, 0.1f, 0.1f, 1};
    auto body = std::make_shared<Material>(Shader::Find("CarBody"));
    auto surface = [&](float code, float x) {
        auto mesh = Mesh::Quad({4, 4});
        mesh->SetColors(std::vector<glm::vec4>(4, {0.5f, 0.5f, 0.5f, code}));
        MakeRenderer("Surface", mesh, body, {x, 0, 0});
    };
    surface(0.0f, -3.0f);
    surface(0.6f, 3.0f);
    MakeCamera();
    auto column = [](float x) {
        return 160 + int(std::lround(x * 160.0f / (10.0f * std::tan(glm::radians(30.0f)) * 16.0f / 9.0f)));
    };
    scene->renderSettings.reflectionIntensity = 0.0f;
    const Bitmap plain = Draw();
    scene->renderSettings.reflectionIntensity = 1.0f;
    const Bitmap reflecting = Draw();
    EXPECT_EQ(reflecting.At(column(-3.0f), 90), plain.At(column(-3.0f), 90)) << "matte plastic";
    const glm::u8vec4 chrome = reflecting.At(column(3.0f), 90);
    EXPECT_GT(int(chrome.x) - int(plain.At(column(3.0f), 90).x), 40) << "chrome takes the red sky";
    EXPECT_GT(int(chrome.x) - int(chrome.y), 40);
}

TEST_F(CameraDrawTest, ACameraDrawnOnRequestShadesThePointLightsTheQualityAllowsBeforeTheNextFrame) {
    // As a wheel's picture is taken while its car is set up: the quality changes and a camera is drawn on request
    // before the next frame has applied it.
    auto target = std::make_shared<RenderTexture>(32, 32, 24);
    Camera& onRequest = MakeCamera();
    onRequest.targetTexture = target;
    onRequest.SetEnabled(false);
    LitWallBetweenRedAndGreenLamps();
    QualityPreset& preset = QualitySettings::Preset(QualitySettings::Level());
    const int allowed = preset.pixelLightCount;
    preset.pixelLightCount = 0;
    Draw();
    for (const LampCase& c : {LampCase{2, true, true}, LampCase{1, true, false}, LampCase{0, false, false}}) {
        preset.pixelLightCount = c.lights;
        onRequest.Render();
        const glm::u8vec4 centre = target->ReadPixels().At(16, 16);
        EXPECT_EQ(centre.x > 40, c.red) << c.lights << " lights allowed: red " << int(centre.x);
        EXPECT_EQ(centre.y > 40, c.green) << c.lights << " lights allowed: green " << int(centre.y);
    }
    preset.pixelLightCount = allowed;
}

TEST_F(CameraDrawTest, OpaqueThingsOfTwoShadersAtMixedDepthsInOneBandSwitchProgramOnce) {
    MakeCamera({0, 0, -30});
    auto unlit = Unlit({1, 0, 0, 1});
    auto lit = std::make_shared<Material>(Shader::Find("Standard"));
    for (int i = 0; i < 40; ++i) {
        // 33 to 57 units ahead, all within one doubling of distance; sorted by depth alone the shaders alternate.
        glm::vec3 p(float(i % 8) * 2.0f - 7.0f, float(i / 8) * 2.0f - 4.0f, 3.0f + float((i * 7) % 13) * 2.0f);
        MakeRenderer("Tile", Mesh::Quad({1.5f, 1.5f}), i % 2 ? unlit : lit, p);
    }
    // The first frame also makes the lit shader's sky reflection.
    Draw();
    Draw();
    const Graphics::Statistics& frame = Graphics::LastFrame();
    EXPECT_EQ(frame.drawCalls, 40);
    EXPECT_LE(frame.programChanges, 2);
}

TEST_F(CameraDrawTest, ACameraDrawingForTheNextFrameShowsThePictureOfTheFrameBeforeWhereItDrewAllThatShows) {
    Camera& showroom = MakeCamera({0, 0, -5});
    showroom.drawsForNextFrame = true;
    auto newTarget = [&] { showroom.targetTexture = std::make_shared<RenderTexture>(64, 36, 24); };
    newTarget();
    std::shared_ptr<Material> paint = Unlit({1, 0, 0, 1});
    MakeRenderer("Wall", Mesh::Quad({20, 20}), paint);
    // The frame leaves the picture's left half out when the interface is meant to hide it.
    bool leftHidden = false;
    showroom.onBeginFrame.Subscribe(showroom, [&](Camera& c) {
        c.undrawnRects.clear();
        if (leftHidden) c.undrawnRects.push_back({0.0f, 0.0f, 0.5f, 1.0f});
    });
    // What this frame's interface sees of the camera's picture on either side.
    glm::u8vec4 shownLeft{};
    glm::u8vec4 shownRight{};
    const int overlay = module->AddOverlay([&] {
        const Bitmap picture = showroom.targetTexture->ReadPixels();
        shownLeft = picture.At(16, 18);
        shownRight = picture.At(48, 18);
    });
    constexpr glm::u8vec4 kWhite{255, 255, 255, 255};
    struct Step {
        const char* name;
        glm::u8vec4 paint;  ///< The wall's colour this frame.
        std::function<void()> before;
        glm::u8vec4 right;  ///< What the interface sees.
        glm::u8vec4 left;
    };
    const Step steps[] = {
        {"a first frame draws in place", kRed, {}, kRed, kRed},
        {"the next frames show the picture of the frame before", kGreen, {}, kRed, kRed},
        {"one that shows less than it drew too", kBlue, [&] { leftHidden = true; }, kGreen, kGreen},
        {"where it leaves the same part out", kWhite, {}, kBlue, kBlack},
        {"one that shows what the picture left out draws in place", kRed, [&] { leftHidden = false; }, kRed, kRed},
        {"a new target draws in place", kGreen, newTarget, kGreen, kGreen},
        {"and one that asks for it", kBlue, [&] { showroom.drawsForNextFrame = false; }, kBlue, kBlue},
        {"and the next ahead again", kWhite, [&] { showroom.drawsForNextFrame = true; }, kBlue, kBlue},
        {"a frame with the camera off keeps its picture", kRed, [&] { showroom.SetEnabled(false); }, kWhite, kWhite},
        {"and the frame after draws in place", kGreen, [&] { showroom.SetEnabled(true); }, kGreen, kGreen},
        {"a warm-up's picture is never shown", kBlue, [&] { module->WarmUp(); }, kBlue, kBlue},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        paint->SetColor(glm::vec4(step.paint) / 255.0f);
        if (step.before) step.before();
        engine.Frame(1.0 / 60.0);
        EXPECT_TRUE(Near(shownRight, step.right));
        EXPECT_TRUE(Near(shownLeft, step.left));
        // Whichever way it went, the target ends the frame with the frame's own picture.
        if (showroom.IsActiveAndEnabled()) {
            EXPECT_TRUE(Near(showroom.targetTexture->ReadPixels().At(48, 18), step.paint));
        }
    }
    module->RemoveOverlay(overlay);
}

TEST_F(CameraDrawTest, ACameraHoldingItsTargetOnlyFromTheFramesBeginningToItsDrawDrawsForTheNextFrameToo) {
    // As the race camera does, whose conversions to the screen must not see its texture between frames.
    Camera& race = MakeCamera({0, 0, -5});
    race.drawsForNextFrame = true;
    auto picture = std::make_shared<RenderTexture>(64, 36, 24);
    race.onBeginFrame.Subscribe(race, [&](Camera& c) { c.targetTexture = picture; });
    race.onPostRender.Subscribe(race, [](Camera& c) { c.targetTexture = nullptr; });
    std::shared_ptr<Material> paint = Unlit({1, 0, 0, 1});
    MakeRenderer("Wall", Mesh::Quad({20, 20}), paint);
    glm::u8vec4 shown{};
    const int overlay = module->AddOverlay([&] { shown = picture->ReadPixels().At(32, 18); });
    for (const glm::u8vec4 colour : {kRed, kGreen, kBlue}) {
        paint->SetColor(glm::vec4(colour) / 255.0f);
        engine.Frame(1.0 / 60.0);
    }
    EXPECT_TRUE(Near(shown, kGreen)) << "the frame before's picture";
    EXPECT_TRUE(Near(picture->ReadPixels().At(32, 18), kBlue));
    EXPECT_EQ(race.targetTexture, nullptr);
    module->RemoveOverlay(overlay);
}

TEST_F(CameraDrawTest, AScreenshotIsTakenFromTheBackBufferBeforeThePresent) {
    MakeCamera({0, 0, -5}, {0, 1, 0, 1});
    MakeRenderer("Red", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    std::filesystem::path file = SORVANTA_BUILD_DIR "/shots/engine/screenshot-test.png";
    std::filesystem::remove(file);
    module->RequestScreenshot(file);
    engine.Frame(0.02);
    Bitmap shot = Bitmap::Load(file);
    ASSERT_EQ(shot.width, 320);
    EXPECT_TRUE(Near(shot.At(160, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(shot.At(10, 170), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace sv::test

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "OffscreenDisplay.h"
#include "engine/math/Quaternions.h"
#include "engine/platform/Display.h"
#include "engine/platform/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "track/EffectsGroup.h"
#include "track/Obstacle.h"
#include "track/Pickups.h"
#include "track/RoadChunk.h"
#include "track/RoadColliders.h"
#include "track/RoadSection.h"
#include "track/RoadTrack.h"
#include "track/TrackCatalogue.h"
#include "track/WeatherData.h"
#include "track/tools/RoadGeometry.h"
#include "track/tools/TrackBuilder.h"
#include "track/tools/TrackContent.h"
#include "visuals/MatrixShadowLight.h"
#include "visuals/VSMLight.h"

namespace sv {
namespace {

constexpr int kWeatherFrames = 30;

Display& PictureDisplay() {
    static std::unique_ptr<Display> display = test::MakeOffscreenDisplay("track pictures", {960, 540});
    return *display;
}

std::shared_ptr<const TrackContent> ShippedContent() {
    static std::shared_ptr<const TrackContent> content =
        TrackContent::LoadBundle(SORVANTA_ASSET_DIR "/bundles/tracks.bundle");
    return content;
}

/// A chase view: `back` units behind and `up` units above a road point, looking down the road.
void PlaceChaseCamera(Camera& camera, const RoadChunk& chunk, float share, float back, float up, float lane = 0.5f) {
    glm::vec3 centre = chunk.GetWorldPointAtPercentage(share);
    glm::vec3 at = chunk.GetPerpendicularWorldPositionAtWorldPoint(centre, lane);
    glm::vec3 forward = chunk.GetForwardDirectionAtWorldPoint(centre);
    camera.transform().SetPosition(at - forward * back + glm::vec3(0, up, 0));
    camera.transform().LookAt(at + forward * 30.0f + glm::vec3(0, 1.5f, 0));
}

/// The chunk at a share of the race distance.
RoadChunk* ChunkAtProgress(const RoadTrack& track, float progress) {
    float target = progress * track.TrackDistance();
    for (const Ref<RoadSection>& section : track.Sections()) {
        float start = section->distanceFromStartLine;
        if (target >= start && target < start + section->length()) {
            for (RoadChunk* chunk : section->GetAllChunks()) {
                if (target < start + chunk->Length()) return chunk;
                start += chunk->Length();
            }
        }
    }
    return nullptr;
}

class TrackPictureFixture {
public:
    /// Installs the catalogue of `content` for the picture's track, as the game does, until the fixture's engine has
    /// gone with the track.
    void UseCatalogueOf(const TrackContent& content) { TrackCatalogue::SetCurrent(content.catalogue); }

    void Open() {
        Shader::SetSearchPath(SORVANTA_ASSET_DIR "/shaders");
        scene = &engine.Scenes().CreateScene("Track picture");
        module = &engine.AddModule<RenderModule>(PictureDisplay());
    }

    Bitmap Take(const std::string& name) {
        module->RenderCameras();
        Bitmap picture = module->ReadBackBuffer();
        module->Present();
        std::filesystem::path out = std::filesystem::path(SORVANTA_BUILD_DIR) / "pictures" / "track" / (name + ".png");
        picture.WritePng(out);
        return picture;
    }

    /// Every section of the built track shown at once, with the soft sun shadows (when the weather has them)
    /// following `camera` as they follow the race camera in a race; nullptr when there are none.
    VSMLight* ShowWholeTrack(RoadTrack& track, Camera& camera) {
        engine.Frame(Engine::kDefaultFixedStep);
        track.Initialize();
        track.ShowAllSections();
        VSMLight* shadows = nullptr;
        if (Light* sun = WeatherData::GetSceneLight()) shadows = sun->GetComponent<VSMLight>();
        if (shadows) {
            shadows->eyeCameraOverride = camera;
            shadows->BuildResources();
        }
        engine.Frame(Engine::kDefaultFixedStep);
        return shadows;
    }

    /// Takes the installed catalogue away after the engine, declared below it: left installed, the shipped records
    /// would stand in for those a later test of the program installs, or for none.
    struct CatalogueRemoval {
        ~CatalogueRemoval() { TrackCatalogue::SetCurrent(nullptr); }
    } catalogueRemoval;
    Engine engine;
    Scene* scene = nullptr;
    RenderModule* module = nullptr;
};

class TrackPictureTest : public ::testing::TestWithParam<const char*>, public TrackPictureFixture {
protected:
    void SetUp() override { Open(); }
};

class TrackPropsPictureTest : public ::testing::Test, public TrackPictureFixture {
protected:
    void SetUp() override { Open(); }

    /// Builds the sun coast track in its weather, with a camera that sees it from afar.
    void BuildSunCoast() {
        content = ShippedContent();
        ASSERT_TRUE(content);
        const TrackDescription* description = content->FindTrack("TrackSunCoast");
        ASSERT_NE(description, nullptr);
        UseCatalogueOf(*content);
        builder.emplace(*content, *description);
        sunCoast = &builder->Build();
        builder->ApplyEnvironment(*scene);
        sunCoastCamera = &GameObject::Create("Camera").AddComponent<Camera>();
        sunCoastCamera->farClipPlane = 1800.0f;
        sunCoastCamera->fieldOfView = 55.0f;
    }

    decltype(ShippedContent()) content;
    std::optional<TrackBuilder> builder;
    RoadTrack* sunCoast = nullptr;
    Camera* sunCoastCamera = nullptr;
};

TEST_P(TrackPictureTest, RoadFromTheChaseCameraAtStartMiddleAndEnd) {
    auto content = ShippedContent();
    ASSERT_TRUE(content);
    const TrackDescription* description = content->FindTrack(GetParam());
    ASSERT_NE(description, nullptr);
    UseCatalogueOf(*content);
    auto started = std::chrono::steady_clock::now();
    TrackBuilder builder(*content, *description);
    RoadTrack& track = builder.Build();
    builder.ApplyEnvironment(*scene);
    double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Log::Info("built {} in {:.2f} s", GetParam(), buildSeconds);

    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.tag = "MainCamera";  // the weather and the lamps follow the main camera
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.farClipPlane = 1800.0f;
    camera.fieldOfView = 55.0f;
    VSMLight* shadows = ShowWholeTrack(track, camera);

    struct View {
        const char* name;
        float progress;
    };
    for (View view : {View{"start", 0.0f}, View{"middle", 0.5f}, View{"end", 0.97f}}) {
        RoadChunk* chunk = ChunkAtProgress(track, view.progress);
        ASSERT_NE(chunk, nullptr) << view.name;
        PlaceChaseCamera(camera, *chunk, 0.05f, 12.0f, 4.5f);
        if (shadows) shadows->UpdateTargetBounds();
        // Rain and snow fill the view over a few frames once the camera has moved.
        if (description->weather && !description->weather->effectsWeather.empty()) {
            for (int i = 0; i < kWeatherFrames; ++i) engine.Frame(Engine::kDefaultFixedStep);
        }
        Bitmap picture = Take(std::string(GetParam()) + "_" + view.name);
        // The road lies ahead of the camera, a dark grey between the lane lines; the sky above is brighter.
        bool snowRoad = description->roadSurface == RoadSurfaceData::SurfaceType::Snow;
        // The asphalt's colour, its grain averaged over a few pixels: one pixel's speckle follows the filtering.
        glm::ivec3 sum(0);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx)
                sum += glm::ivec3(picture.At(picture.width * 5 / 8 + dx, picture.height / 4 + dy));
        }
        const glm::u8vec4 road(glm::u8vec3(sum / 25), 255);
        int roadSpread = std::max({road.x, road.y, road.z}) - std::min({road.x, road.y, road.z});
        if (snowRoad) continue;  // packed snow: bright and blue-white like the sky, nothing to compare
        // Grey, if warmed by the light: a canyon's sun tints its asphalt to a spread of about 40.
        EXPECT_LT(roadSpread, 44) << view.name;
        EXPECT_LT(int(road.x) + road.y + road.z, 3 * 140) << view.name;
        if (view.progress > 0.0f) {
            glm::u8vec4 sky = picture.At(picture.width / 2, picture.height - 4);
            EXPECT_GT(int(sky.x) + sky.y + sky.z, int(road.x) + road.y + road.z) << view.name;
        }
    }
    PlaceChaseCamera(camera, *ChunkAtProgress(track, 0.0f), 0.0f, 40.0f, 14.0f);
    Take(std::string(GetParam()) + "_grid");
}

TEST_F(TrackPropsPictureTest, ObstaclesAndPickUpsReadFromAfar) {
    ASSERT_NO_FATAL_FAILURE(BuildSunCoast());
    RoadTrack& track = *sunCoast;
    Camera& camera = *sunCoastCamera;
    ShowWholeTrack(track, camera);
    engine.Frame(Engine::kDefaultFixedStep);
    int shots = 0;
    for (const char* name :
         {"Coins", "ConesRight", "Ramp", "Crates", "Puddle", "Boost", "BarrierLeft", "Gates", "Dirt", "Chicane"}) {
        for (const Ref<RoadSection>& section : track.Sections()) {
            if (section->value.data->name != name) continue;
            RoadSection* before = section->previousSection.Get();
            RoadChunk* chunk = before ? before->GetLastChunk() : section->GetFirstChunk();
            PlaceChaseCamera(camera, *chunk, 0.6f, 12.0f, 4.5f);
            Take(std::string("TrackSunCoast_") + name);
            ++shots;
            break;
        }
    }
    EXPECT_EQ(shots, 10);
}

// Every sandbag pile draws one shared mesh, and from afar one shared build of half its triangles within its bounds.
TEST_F(TrackPropsPictureTest, SandbagPilesShareOneMeshAndALighterFarBuild) {
    ASSERT_NO_FATAL_FAILURE(BuildSunCoast());
    const MeshFilter* first = nullptr;
    int piles = 0;
    for (Sandbag* sandbag : sunCoast->gameObject().GetComponentsInChildren<Sandbag>(true)) {
        const MeshFilter* filter = sandbag->GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh);
        ASSERT_EQ(filter->farLevels.size(), 1u);
        if (!first) first = filter;
        EXPECT_EQ(filter->sharedMesh, first->sharedMesh);
        EXPECT_EQ(filter->farLevels[0].mesh, first->farLevels[0].mesh);
        ++piles;
    }
    ASSERT_GT(piles, 1);
    const Mesh& mesh = *first->sharedMesh;
    const Mesh& far = *first->farLevels[0].mesh;
    EXPECT_EQ(far.IndexCount(0) * 2, mesh.IndexCount(0));
    EXPECT_TRUE(mesh.GetBounds().Contains(far.GetBounds().Min()));
    EXPECT_TRUE(mesh.GetBounds().Contains(far.GetBounds().Max()));
}

// Every coin draws from afar a build of half its triangles within its bounds: the floating ones one shared build,
// the floor coins theirs from the far copy of the batch they draw through.
TEST_F(TrackPropsPictureTest, CoinsDrawALighterFarBuild) {
    ASSERT_NO_FATAL_FAILURE(BuildSunCoast());
    const Mesh* floatingFar = nullptr;
    int floating = 0;
    int floor = 0;
    for (Coin* coin : sunCoast->gameObject().GetComponentsInChildren<Coin>(true)) {
        const MeshFilter* filter = coin->GetComponent<MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh);
        ASSERT_EQ(filter->farLevels.size(), 1u);
        const Mesh& mesh = *filter->sharedMesh;
        const Mesh& far = *filter->farLevels[0].mesh;
        EXPECT_GT(filter->farLevels[0].distance, 0.0f);
        EXPECT_EQ(far.IndexCount(0) * 2, mesh.IndexCount(0));
        EXPECT_TRUE(mesh.GetBounds().Contains(far.GetBounds().Min()));
        EXPECT_TRUE(mesh.GetBounds().Contains(far.GetBounds().Max()));
        if (coin->isFloorCoin) {
            const MeshRenderer* renderer = coin->GetComponent<MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->Batch());
            EXPECT_GT(renderer->Batch()->LevelCount(), 1);
            ++floor;
        } else {
            if (!floatingFar) floatingFar = &far;
            EXPECT_EQ(&far, floatingFar);
            ++floating;
        }
    }
    EXPECT_GT(floating, 1);
    EXPECT_GT(floor, 1);
}

// A car's hit throws splinters off a crate, sparks off a barrel and dust off a sandbag wall; each burst goes by
// itself.
TEST_F(TrackPropsPictureTest, HitPropsThrowOffTheirEffects) {
    ASSERT_NO_FATAL_FAILURE(BuildSunCoast());
    RoadTrack& track = *sunCoast;
    Camera& camera = *sunCoastCamera;
    engine.Frame(Engine::kDefaultFixedStep);
    track.Initialize();
    track.ShowAllSections();

    RoadColliderDestructible* crate = nullptr;
    RoadColliderDynamic* barrel = nullptr;
    Sandbag* sandbag = nullptr;
    for (auto* c : track.gameObject().GetComponentsInChildren<RoadColliderDestructible>(true)) {
        if (!c->isMoneyBox) crate = crate ? crate : c;
    }
    for (auto* b : track.gameObject().GetComponentsInChildren<RoadColliderDynamic>(true)) barrel = barrel ? barrel : b;
    for (auto* b : track.gameObject().GetComponentsInChildren<Sandbag>(true)) sandbag = sandbag ? sandbag : b;
    ASSERT_TRUE(crate && barrel && sandbag);
    ASSERT_TRUE(crate->collisionEffects && barrel->collisionEffects && sandbag->particlesPrefab);

    // The crate and the barrel show their template where the car struck; the sandbag puts its own down.
    auto strike = [](const EffectsGroup& effect, glm::vec3 at) {
        GameObject& copy = GameObject::Instantiate(effect.gameObject());
        copy.transform().SetPosition(at);
        copy.SetActive(true);
        return copy.GetComponent<EffectsGroup>();
    };
    const glm::vec3 lift{0.0f, 1.0f, 0.0f};
    std::vector<Ref<EffectsGroup>> bursts{*strike(*crate->collisionEffects, crate->transform().Position() + lift),
                                          *strike(*barrel->collisionEffects, barrel->transform().Position() + lift)};
    sandbag->CarCollided();
    GameObject* dust = GameObject::Find("SandbagHit");
    ASSERT_NE(dust, nullptr) << "the sandbag's dust is out";
    bursts.emplace_back(*dust->GetComponent<EffectsGroup>());
    for (int i = 0; i < 18; ++i) engine.Frame(Engine::kDefaultFixedStep);
    for (const Ref<EffectsGroup>& burst : bursts) {
        ASSERT_TRUE(burst) << "still playing";
        EXPECT_TRUE(burst->IsPlaying());
        ASSERT_FALSE(burst->Particles().empty());
        EXPECT_GT(burst->Particles().front()->ParticleCount(), 0) << burst->gameObject().name;
    }

    glm::vec3 at = crate->transform().Position();
    camera.transform().SetPosition(at + glm::vec3(-4.0f, 3.0f, -7.0f));
    camera.transform().LookAt(at + lift);
    Take("TrackSunCoast_CrateHit");
    camera.transform().SetPosition(sandbag->transform().Position() + glm::vec3(-4.0f, 3.0f, -7.0f));
    camera.transform().LookAt(sandbag->transform().Position() + lift);
    Take("TrackSunCoast_SandbagHit");

    // A floating coin's shadow lies on the road under it.
    Coin* coin = nullptr;
    for (auto* c : track.gameObject().GetComponentsInChildren<Coin>(true)) {
        if (!c->isFloorCoin && !coin) coin = c;
    }
    ASSERT_NE(coin, nullptr);
    Transform* shadow = coin->transform().Find("FloorShadow");
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->gameObject().GetComponent<FloorShadow>(), nullptr);
    EXPECT_NEAR(shadow->Position().y, 0.0f, 1e-4f);
    // Every pick-up's shadow and every floor coin draw through one batch; a floating coin spins on its own.
    const MeshRenderer* shadowRenderer = shadow->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(shadowRenderer, nullptr);
    ASSERT_TRUE(shadowRenderer->Batch());
    int floorCoins = 0;
    for (auto* other : track.gameObject().GetComponentsInChildren<Coin>(true)) {
        const MeshRenderer* own = other->GetComponent<MeshRenderer>();
        if (other->isFloorCoin) {
            ++floorCoins;
            EXPECT_EQ(own->Batch().get(), shadowRenderer->Batch().get());
        } else {
            EXPECT_FALSE(own->Batch());
            Transform* t = other->transform().Find("FloorShadow");
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->gameObject().GetComponent<MeshRenderer>()->Batch().get(), shadowRenderer->Batch().get());
        }
    }
    EXPECT_GT(floorCoins, 0) << "the track shows floor coins";
    EXPECT_GT(coin->transform().Position().y, 1.0f);
    camera.transform().SetPosition(coin->transform().Position() + glm::vec3(-3.0f, 2.0f, -6.0f));
    camera.transform().LookAt(coin->transform().Position() - glm::vec3(0.0f, 0.7f, 0.0f));
    Take("TrackSunCoast_CoinShadow");

    // Gone once played out.
    for (int i = 0; i < 100; ++i) engine.Frame(Engine::kDefaultFixedStep);
    for (const Ref<EffectsGroup>& burst : bursts) EXPECT_FALSE(burst) << "removed after its play";
}

class RoadLinesPictureTest : public ::testing::Test, public TrackPictureFixture {
protected:
    void SetUp() override { Open(); }
};

TEST_F(RoadLinesPictureTest, TheLinesStandOutFromTheAsphaltAsFarAsTheRoadRuns) {
    // A straight road with a track's own road material, seen from the chase camera's height: far off a pixel spans
    // tens of units along the road and a fraction of one across it, where lines painted into the picture blur into
    // the asphalt at any level of anisotropic filtering the quality presets allow.
    auto content = ShippedContent();
    ASSERT_TRUE(content);
    const TrackDescription* description = content->FindTrack("TrackTutorial");
    ASSERT_NE(description, nullptr);
    UseCatalogueOf(*content);
    TrackBuilder builder(*content, *description);
    RoadTrack& track = builder.Build();
    std::shared_ptr<Material> material;
    for (MeshRenderer* renderer : track.gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        if (renderer->gameObject().name == "Road") material = renderer->SharedMaterial();
    }
    ASSERT_TRUE(material);
    track.gameObject().SetActive(false);

    constexpr float kWidth = 28.0f;    // Units.
    constexpr float kLength = 400.0f;  // Units.
    ChunkGeometry geometry = roadgeometry::BuildChunk(kLength, kWidth, 0, 0.0f, RoadStyle{});
    GameObject& road = GameObject::Create("Straight road");
    road.AddComponent<MeshFilter>(TrackBuilder::ToMesh(geometry.road));
    road.AddComponent<MeshRenderer>(material);
    GameObject::Create("Sun")
        .AddComponent<Light>(LightType::Directional)
        .transform()
        .SetRotation(EulerToQuat({60.0f, 30.0f, 0.0f}));
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.farClipPlane = 1800.0f;
    camera.fieldOfView = 55.0f;
    camera.transform().SetPosition({0.0f, 4.5f, -12.0f});
    camera.transform().LookAt({0.0f, 1.5f, 30.0f});
    // The lowest quality, which allows no anisotropic filtering.
    const int level = QualitySettings::Level();
    QualitySettings::SetLevel(0);
    engine.Frame(Engine::kDefaultFixedStep);
    Bitmap picture = Take("RoadLines");
    QualitySettings::SetLevel(level);

    // Where the material lays its lines, across the road from its left edge and along it in repeats of its picture.
    const glm::vec4 edgeLines = material->GetVector("_EdgeLines");
    const glm::vec4 laneLines = material->GetVector("_LaneLines");
    const float edgeLine = (0.5f - edgeLines.x - 0.5f * edgeLines.y) * kWidth;  // From the middle, both sides.
    const float laneLine = (0.5f - laneLines.x) * kWidth;
    const float dashPeriod = laneLines.z * roadgeometry::kTextureRepeatLength;
    const float dashLength = laneLines.w * roadgeometry::kTextureRepeatLength;
    ASSERT_GT(laneLine, 1.0f) << "the road has lanes";
    auto brightness = [&](glm::vec3 world) {
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        int x = static_cast<int>(std::lround(screen.x));
        int y = static_cast<int>(std::lround(screen.y));
        int brightest = 0;
        // A line narrower than a pixel shares itself between two.
        for (int dx = -1; dx <= 1; ++dx) {
            glm::u8vec4 c = picture.At(std::clamp(x + dx, 0, picture.width - 1), y);
            brightest = std::max(brightest, int(c.x) + c.y + c.z);
        }
        return brightest;
    };
    struct Case {
        const char* what;
        glm::vec3 at;
        bool paint;
    };
    const Case cases[] = {
        {"the left edge line near", {-edgeLine, 0.0f, 10.0f}, true},
        // Farther off the edge lines lie within a pixel or two of the road's edge and the land beyond it.
        {"the right edge line farther off", {edgeLine, 0.0f, 80.0f}, true},
        {"a dash of the lane line", {laneLine, 0.0f, 2.0f * dashPeriod + 0.5f * dashLength}, true},
        {"a gap between dashes", {laneLine, 0.0f, 2.0f * dashPeriod + 0.5f * (dashLength + dashPeriod)}, false},
        {"the lane line far off, its dashes and gaps merged", {-laneLine, 0.0f, 150.0f}, true},
        {"the other lane line farther still", {laneLine, 0.0f, 300.0f}, true},
    };
    for (const Case& c : cases) {
        // Asphalt in the same row, a quarter of the way to the next line in.
        const glm::vec3 asphalt = c.at - glm::vec3(std::copysign(0.25f * laneLines.x * kWidth, c.at.x), 0.0f, 0.0f);
        const int margin = brightness(c.at) - brightness(asphalt);
        if (c.paint) {
            EXPECT_GT(margin, 3 * 12) << c.what;
        } else {
            EXPECT_LT(std::abs(margin), 3 * 6) << c.what;
        }
    }
}

// A picture's catalogue goes with its engine, after the track built from it.
TEST(TrackPictureFixtureTest, APictureLeavesNoCatalogueInstalledOnceItsEngineIsGone) {
    auto content = ShippedContent();
    ASSERT_TRUE(content);
    const TrackDescription* description = content->FindTrack("TrackTutorial");
    ASSERT_NE(description, nullptr);
    {
        TrackPictureFixture picture;
        picture.Open();
        picture.UseCatalogueOf(*content);
        TrackBuilder builder(*content, *description);
        builder.Build();
        ASSERT_FALSE(TrackCatalogue::Current().chunks.empty());
    }
    EXPECT_TRUE(TrackCatalogue::Current().chunks.empty()) << "the shipped catalogue outlived the picture";
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, TrackPictureTest,
                         ::testing::Values("TrackTutorial", "TrackSunCoast", "TrackRedCanyon", "TrackNeonHarbour",
                                           "TrackPalmBay", "TrackPineHollow", "TrackMesaRun", "TrackDowntownNight",
                                           "TrackLighthousePoint", "TrackSnowline", "TrackDustDevil", "TrackRainAvenue",
                                           "TrackStormCoast", "TrackSunsetGorge", "TrackSkylineDusk",
                                           "TrackMidnightPines"));

}  // namespace
}  // namespace sv

// Pictures of the race camera and HUD over a shipped track at the three screen shapes the game supports (4:3,
// 16:9, 20:9), written to build/shots/racehud/ for judging by eye: the grid fly-by with a racer's card, the
// countdown's steps with the start tachometer, the race with its gauges, the nitro tank's effects, and the standings
// after the finish.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "OffscreenDisplay.h"
#include "app/analytics/AnalyticsManager.h"
#include "app/boot/NavigationManager.h"
#include "content/race/CarTemplate.h"
#include "content/race/RaceScene.h"
#include "content/racehud/CarCameraRig.h"
#include "content/racehud/RaceHudLayout.h"
#include "core/EventManager.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/PlayerStats.h"
#include "data/save/SaveGameManager.h"
#include "engine/math/Quaternions.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIModule.h"
#include "race/GameManager.h"
#include "race/GamePrefabsManager.h"
#include "race/RaceConfig.h"
#include "race/TimeManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/drivers/ControlHandlerScreen.h"
#include "racehud/camera/CameraState.h"
#include "racehud/camera/CameraStateRace.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDCrossLine.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/PlayerInfoBillboard.h"
#include "racehud/results/LeaderboardResume.h"
#include "track/Road.h"
#include "track/RoadTrack.h"
#include "track/TrackCatalogue.h"
#include "track/TrackData.h"
#include "track/tools/TrackBuilder.h"
#include "track/tools/TrackContent.h"
#include "ui/UiTestSupport.h"
#include "visuals/CarModel.h"
#include "visuals/CarShadow.h"
#include "visuals/CarWheelMotionBlur.h"
#include "visuals/lights/CarLightSystem.h"

namespace sv {
namespace {

std::shared_ptr<const TrackContent> ShippedTracks() {
    static std::shared_ptr<const TrackContent> content =
        TrackContent::LoadBundle(SORVANTA_ASSET_DIR "/bundles/tracks.bundle");
    return content;
}

/// The one offscreen display of the run, resized to each picture's shape: the camera, its image effects and the
/// HUD draw as on a screen of that size.
Display& PictureDisplay(glm::ivec2 size) {
    static std::unique_ptr<Display> display = test::MakeOffscreenDisplay("race HUD pictures", size);
    if (display->DrawableSize() != size) display->Resize(size.x, size.y);
    return *display;
}

/// A data folder of a test's own, which holds its preferences too, while it lives. Then the preferences follow the
/// data folder again, the data folder is the user's and the folder goes: left pointing at it, the preferences would
/// fail to be stored by every later test of the program that sets only a data folder of its own.
class OwnDataFolder {
public:
    explicit OwnDataFolder(std::filesystem::path folder) : _folder(std::move(folder)) {
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        Paths::SetDataFolder(_folder);
        PlayerPrefs::UseFile(_folder / "prefs.json");
    }
    ~OwnDataFolder() {
        PlayerPrefs::UseFile({});
        Paths::Reset();
        std::filesystem::remove_all(_folder);
    }
    OwnDataFolder(const OwnDataFolder&) = delete;
    OwnDataFolder& operator=(const OwnDataFolder&) = delete;

private:
    std::filesystem::path _folder;
};

class RaceHudPictureTest : public ::testing::TestWithParam<glm::ivec2> {
protected:
    static constexpr double kFrame = 1.0 / 30.0;

    void SetUp() override {
        size = GetParam();
        Paths::SetAssetFolder(SORVANTA_ASSET_DIR);
        Shader::SetSearchPath(SORVANTA_ASSET_DIR "/shaders");
        engine.Scenes().CreateScene("Game");
        render = &engine.AddModule<RenderModule>(PictureDisplay(size));
        engine.AddModule<EventSystem>();
        ui = &engine.AddModule<UIModule>();
        Screen::SetFallbackSize(size.x, size.y);
        engine.AddModule<PhysicsModule>();
        test::LoadShippedLocales();
        Input::Reset();
        // A player's first start, saved to a data folder of this test's own.
        dataFolder.emplace(std::filesystem::temp_directory_path() / ("sorvanta-racehud-" + std::to_string(::getpid())));
        AnalyticsManager::ResetInstance();
        Settings::SetCurrent(
            Settings::Load(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "settings.json", {}));
        GameObject::Create("SaveGameManager").AddComponent<SaveGameManager>();
        PlayerStats::SetInstance(nullptr);
        PlayerStats::instance().OnLoad("");
        GameObject::Create("EventManager").AddComponent<EventManager>();
    }
    void TearDown() override {
        Input::Reset();
        NavigationManager::ResetInstance();
        PlayerStats::SetInstance(nullptr);
        TrackCatalogue::SetCurrent(nullptr);
        Screen::SetFallbackSize(0, 0);
    }

    void Frame(double seconds) { engine.Frame(seconds); }
    void RunFor(double seconds, double step) {
        for (double t = 0.0; t < seconds; t += step) Frame(step);
    }

    /// A bot cup of the catalogue handed over as the menu would, its first track built, the race scene's cars
    /// from the race's car template, and the HUD, the rig, the grid cards and the finishing-position sign.
    void BuildRace(const char* cupIdent) {
        const InventoryData* inventory = InventoryData::instance();
        ASSERT_NE(inventory, nullptr);
        const CupData* cupData = inventory->GetCupByIdent(cupIdent);
        ASSERT_NE(cupData, nullptr);
        NavigationManager::ResetInstance();
        NavigationManager& navigation = NavigationManager::instance();
        navigation.SetCupConfig(std::make_shared<CupConfig>(CupConfig::CreateBotCupConfig(cupData)));
        std::shared_ptr<RaceConfig> raceConfig = navigation.GetCurrentRaceConfig();
        ASSERT_TRUE(raceConfig && raceConfig->track);

        auto content = ShippedTracks();
        ASSERT_TRUE(content);
        const TrackDescription* description = content->FindTrack(raceConfig->track->name);
        ASSERT_NE(description, nullptr) << raceConfig->track->name;
        TrackCatalogue::SetCurrent(content->catalogue);
        TrackBuilder builder(*content, *description);
        RoadTrack& track = builder.Build();
        builder.ApplyEnvironment(*engine.Scenes().GetActiveScene());

        GameObject& templates = GameObject::Create("RaceTemplates", nullptr, false);
        GameObject& prefabsObject = GameObject::Create("GamePrefabsManager", nullptr, false);
        GamePrefabsManager& prefabs = prefabsObject.AddComponent<GamePrefabsManager>();
        prefabs.car = BuildCarTemplate(templates.transform());
        InstallCarLooks(prefabs, templates.transform());
        prefabsObject.SetActive(true);

        GameObject& object = GameObject::Create("GameManager", nullptr, false);
        object.AddComponent<TimeManager>();
        GameManager& g = object.AddComponent<GameManager>();
        g.raceConfig = raceConfig;
        g.race = MakeRaceSetup(*raceConfig);
        g.race.trackSceneName.clear();  // Built here, not loaded as a scene.
        g.roadTrack = track;
        g.road = GameObject::Create("Road").AddComponent<Road>();  // It decides the warning signs.
        object.SetActive(true);
        game = &g;

        hud = &BuildRaceHud();
        hud->gameObject().SetActive(true);
        rig = &BuildCarCameraRig(nullptr);
        hud->carCamera = *rig;
        rig->gameObject().SetActive(true);
        sign = &BuildResultWorldCanvas(nullptr);
        sign->SetActive(true);
        // Each car hangs its billboard under the HUD's container, as the cars of the race scene do.
        GameObject& billboard = BuildPlayerInfoBillboardTemplate(nullptr);
        for (const Ref<Car>& car : g.cars) {
            if (car->IsLocalPlayer()) continue;
            GameObject& copy = GameObject::Instantiate(billboard, hud->hud->playerInfoBillboardContainer.Get(), false);
            copy.SetActive(true);
            copy.GetComponent<PlayerInfoBillboard>()->SetCar(car.Get());
        }
        Frame(kFrame);
        track.Initialize();
        track.ShowAllSections();
    }

    /// Runs the race without drawing it: only the pictures are drawn.
    void Run(double seconds) {
        rig->childCamera->SetEnabled(false);
        RunFor(seconds, kFrame);
    }

    void Shot(const std::string& name) {
        rig->childCamera->SetEnabled(true);
        auto started = std::chrono::steady_clock::now();
        Frame(kFrame);
        auto file = std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / "racehud" /
                    fmt::format("{}_{}x{}.png", name, size.x, size.y);
        std::filesystem::create_directories(file.parent_path());
        render->RequestScreenshot(file);
        Frame(kFrame);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
        Log::Info("{}: drawn in {:.0f} ms", name,
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / 2);
    }

    Car& Local() { return *game->GetLocalPlayerCar(); }
    /// The local car's screen controls, where a finger held on the grid revs the engine and starts the countdown.
    ControlHandlerScreen* Touch() { return dynamic_cast<ControlHandlerScreen*>(Local().controlHandler()); }
    static PointerEventData Finger() {
        PointerEventData finger;
        finger.pointerId = 1;
        finger.position = {10.0f, 10.0f};
        return finger;
    }

    /// The point lights shining now, and those the race's scene says can shine at all.
    static int ShiningPointLights() {
        return int(std::count_if(Light::All().begin(), Light::All().end(), [](const Light* light) {
            return light->type == LightType::Point && light->intensity > 0.0f && light->range > 0.0f;
        }));
    }
    int PointLightsThatCanShine() { return engine.Scenes().GetActiveScene()->renderSettings.pointLights; }

    /// The data folder goes after the engine, whose objects still store preferences as they are destroyed.
    std::optional<OwnDataFolder> dataFolder;
    Engine engine;
    RenderModule* render = nullptr;
    UIModule* ui = nullptr;
    glm::ivec2 size{1280, 720};
    GameManager* game = nullptr;
    HUDManager* hud = nullptr;
    CarCamera* rig = nullptr;
    GameObject* sign = nullptr;
};

TEST_P(RaceHudPictureTest, FromTheGridToTheStandings) {
    BuildRace("CupCoast");
    Run(1.3);
    Shot("1_flyby");
    // A race by day on a track without weather: no light can shine, and the lit shaders draw without their code.
    EXPECT_EQ(PointLightsThatCanShine(), 0);
    EXPECT_EQ(ShiningPointLights(), 0);
    EXPECT_TRUE(Shader::IsKeywordEnabled("SV_NO_POINT_LIGHTS"));
    Run(15.5);  // The fly-by of four cars ends by itself (14.8 s); a cup's race waits for its start button.
    ASSERT_TRUE(hud->startGameButton->ActiveSelf());
    Shot("1b_waiting");
    hud->OnStartGameTap();
    Run(0.5);
    EXPECT_FALSE(hud->leaderboardResume->gameObject().ActiveSelf()) << "the grid standings go when the game starts";
    ASSERT_FALSE(game->IsGameIntro());
    ControlHandlerScreen* touch = Touch();
    ASSERT_NE(touch, nullptr);
    PointerEventData finger = Finger();
    touch->OnPointerDown(finger);  // A finger on the grid revs the engine and starts the countdown.
    // Each step of the countdown bursts behind its text: "get ready!", "3", then "GO".
    Run(1.75);
    Shot("2a_get_ready");
    Run(1.9);
    Shot("2_countdown");
    touch->OnPointerUp(finger);
    Run(2.9);
    Shot("2b_go");
    Run(2.0);
    Shot("3_race");
    // One edge marker per opponent beside the template; only the racer right behind the player may show.
    Transform* markers = hud->hud->transform().Find("EdgeMarkers");
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->ChildCount(), static_cast<int>(game->cars.size()));
    int shown = 0;
    for (Transform* marker : markers->Children()) {
        if (marker->Find("Root") && marker->Find("Root")->gameObject().ActiveInHierarchy()) ++shown;
    }
    EXPECT_LE(shown, 1);
    // The nitro tank: a flash as it comes full and the nitro can be fired, sparks at its end while the nitro burns
    // it, and sparks of another kind while a trick tops it up during the burn.
    CarEngine& engine = *Local().engine;
    auto refill = [&](float share, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.RefillBoost(share * engine.skillBoostCapacityInSeconds() / static_cast<float>(frames));
            Frame(kFrame);
        }
    };
    engine.SetBoostPercentage(0.9f);
    refill(0.1f, 3);
    Shot("3b_nitro_ready");
    engine.EnableBoost(CarEngine::BoostType::Input);
    Run(0.5);
    Shot("3c_nitro_burning");
    refill(0.3f, 8);
    Shot("3d_nitro_topped_up");
    hud->EnablePause(true);
    Run(0.8);  // The panel sweeps in on real time while the race stands still.
    Shot("6_pause");
    EXPECT_TRUE(Shader::IsKeywordEnabled("SV_NO_POINT_LIGHTS")) << "the frozen background draws as the race did";
    hud->EnablePause(false);
    Run(6.0);
    // The finish line's camera beside the track: the sign stands up facing it.
    Transform& car = Local().transform();
    CameraStateFinish::finishCameraState = {
        car.Position() + car.Right() * -9.0f + car.Forward() * 30.0f + glm::vec3(0, 2.5f, 0),
        QuatToEuler(LookRotation(-car.Forward() + car.Right() * 0.3f)), 32.0f};
    Local().CrossFinishLine();
    rig->stateMachine()->SetState(CameraStateType::Finish);
    EventManager::Raise(&EventManager::onRoadColliderFinishEnter, true, Local().GetRacePosition(),
                        rig->childCamera.Get());
    Run(1.2);
    EXPECT_TRUE(hud->crossLine->gameObject().ActiveSelf()) << "the finish banner comes as the car takes the line";
    Shot("5_finish");
    Run(4.5);
    EXPECT_FALSE(hud->crossLine->gameObject().ActiveSelf()) << "and goes before the standings";
    EXPECT_TRUE(hud->leaderboardResume->IsShowingRaceResults());
    Shot("7_standings");
}

class RaceHudNightTest : public RaceHudPictureTest {};

// At night the local car's headlights light the grid from the flying camera, then ride ahead of the car.
TEST_P(RaceHudNightTest, HeadlightsRideWithTheFlyByThenLeadTheCar) {
    BuildRace("CupCity");
    Run(1.3);
    ASSERT_TRUE(game->IsGameIntro());
    auto* lights = dynamic_cast<CarLightSystem*>(Local().model->lightSystem.Get());
    ASSERT_NE(lights, nullptr);
    Light* carLight = lights->CarPointLight();
    ASSERT_NE(carLight, nullptr) << "the night's weather switches the local car's headlights on";
    EXPECT_EQ(PointLightsThatCanShine(), CarLightSystem::kHeadLightPointLights) << "and the race's scene says so";
    EXPECT_EQ(ShiningPointLights(), CarLightSystem::kHeadLightPointLights);
    EXPECT_FLOAT_EQ(carLight->intensity, CarLightSystem::kIntroCarLightIntensity);
    EXPECT_FLOAT_EQ(carLight->range, CarLightSystem::kIntroCarLightRange);
    CameraState* state = rig->stateMachine()->state();
    ASSERT_NE(state, nullptr);
    glm::vec3 expected = state->IsTravellingGrid() ? rig->transform().Position() : glm::vec3(0.0f);
    EXPECT_LT(glm::distance(carLight->transform().Position(), expected), 1e-3f);

    Run(15.5);
    hud->OnStartGameTap();
    Run(0.5);
    ASSERT_FALSE(game->IsGameIntro());
    EXPECT_FLOAT_EQ(carLight->intensity, CarLightSystem::kCarLightIntensity);
    EXPECT_FLOAT_EQ(carLight->range, CarLightSystem::kCarLightRange);
    EXPECT_NEAR(carLight->transform().LocalPosition().z, CarLightSystem::kCarLightAhead, 1e-4f);
    // The lights stand just ahead of the car's nose, about the height of its lamps.
    glm::vec3 local = Local().transform().InverseTransformPoint(carLight->transform().Parent()->Position());
    EXPECT_GT(local.z, Local().GetLocalCarBounds().Max().z);
    EXPECT_GT(local.y, 0.2f);
    EXPECT_LT(local.y, 1.5f);
}

class RaceCarMaterialsTest : public RaceHudPictureTest {};

// The wheels' blurred quads fade in with the car's speed, and the dark patch under the body with its height. While
// such a value stands (on the grid, at full blur, on the flat) its material is left as it is, so that its draws do
// not take it in anew.
TEST_P(RaceCarMaterialsTest, TheBlurFadeFollowsTheSpeedAndEachValueIsSetOnlyWhenItChanges) {
    BuildRace("CupCoast");
    Run(1.3);
    CarWheelMotionBlur* blur = Local().GetComponentInChildren<CarWheelMotionBlur>();
    ASSERT_TRUE(blur && blur->QuadMaterial());
    CarShadow* shadow = Local().GetComponentInChildren<CarShadow>();
    ASSERT_TRUE(shadow && shadow->ShadowUnder());  // by day
    struct Watched {
        const Material& material;
        const char* property;
        int changed = 0;
        int stood = 0;
    };
    std::array<Watched, 2> watched{Watched{*blur->QuadMaterial(), "_Color"},
                                   Watched{*shadow->ShadowUnder()->sharedMaterials[0], "_ShadowOpacity"}};
    auto watch = [&](double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            std::array<std::pair<glm::vec4, std::uint32_t>, 2> before;
            for (std::size_t i = 0; i < watched.size(); ++i) {
                before[i] = {watched[i].material.GetVector(watched[i].property),
                             watched[i].material.Properties().Version()};
            }
            Frame(kFrame);
            const Material& quads = watched[0].material;
            EXPECT_FLOAT_EQ(quads.Color().w,
                            CarWheelMotionBlur::BlurAmount(Local().engine->speedUnits()) * blur->opacity);
            for (std::size_t i = 0; i < watched.size(); ++i) {
                Watched& w = watched[i];
                if (w.material.GetVector(w.property) == before[i].first) {
                    ++w.stood;
                    EXPECT_EQ(w.material.Properties().Version(), before[i].second) << w.property << " set again";
                } else {
                    ++w.changed;
                }
            }
        }
    };
    rig->childCamera->SetEnabled(false);
    watch(1.0);
    RunFor(14.5, kFrame);
    hud->OnStartGameTap();
    Run(0.5);
    ControlHandlerScreen* touch = Touch();
    ASSERT_NE(touch, nullptr);
    PointerEventData finger = Finger();
    touch->OnPointerDown(finger);
    Run(3.65);
    touch->OnPointerUp(finger);
    watch(6.0);  // From the green light on, up to speed.
    EXPECT_GT(watched[0].changed, 0);
    for (const Watched& w : watched) EXPECT_GT(w.stood, 0) << w.property;
}

// A test that sets only a data folder stores its preferences there once a test with a data folder of its own is over.
TEST(OwnDataFolderTest, ThePreferencesFollowTheNextTestsDataFolder) {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::string pid = std::to_string(::getpid());
    { OwnDataFolder own(temp / ("sorvanta-racehud-own-" + pid)); }
    const std::filesystem::path next = temp / ("sorvanta-racehud-next-" + pid);
    std::filesystem::create_directories(next);
    Paths::SetDataFolder(next);
    PlayerPrefs::SetInt("stored", 1);
    EXPECT_TRUE(std::filesystem::exists(next / "prefs.json"));
    Paths::Reset();
    std::filesystem::remove_all(next);
}

INSTANTIATE_TEST_SUITE_P(Night, RaceHudNightTest, ::testing::Values(glm::ivec2(1280, 720)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

INSTANTIATE_TEST_SUITE_P(Looks, RaceCarMaterialsTest, ::testing::Values(glm::ivec2(1280, 720)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

INSTANTIATE_TEST_SUITE_P(Screens, RaceHudPictureTest,
                         ::testing::Values(glm::ivec2(2400, 1080), glm::ivec2(1280, 720), glm::ivec2(1024, 768)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace sv

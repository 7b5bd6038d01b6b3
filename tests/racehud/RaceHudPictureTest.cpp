// Pictures of the race camera and HUD over a shipped track at the three screen shapes the game supports (4:3,
// 16:9, 20:9), written to build/shots/racehud/ for judging by eye: the grid fly-by with a racer's card, the
// countdown with the start tachometer, the race with its gauges, and the standings after the finish.
#include <gtest/gtest.h>

#include <chrono>

#include <fmt/format.h>

#include "content/racehud/CarCameraRig.h"
#include "content/racehud/RaceHudLayout.h"
#include "core/EventManager.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "race/GameManager.h"
#include "race/TimeManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/drivers/ControlHandlerScreen.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/results/LeaderboardResume.h"
#include "track/RoadTrack.h"
#include "track/TrackCatalogue.h"
#include "track/tools/TrackBuilder.h"
#include "track/tools/TrackContent.h"
#include "ui/UiTestSupport.h"

namespace sv {
namespace {

std::shared_ptr<const TrackContent> ShippedTracks() {
    static std::shared_ptr<const TrackContent> content =
        TrackContent::LoadBundle(SORVANTA_ASSET_DIR "/bundles/tracks.bundle");
    return content;
}

class RaceHudPictureTest : public test::UiTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    static constexpr double kFrame = 1.0 / 30.0;

    void SetUp() override {
        SetUpEngine(true);
        engine.AddModule<PhysicsModule>();
        test::LoadShippedLocales();
        Input::Reset();
        size = GetParam();
        ui->SetScreenSizeOverride(size);
        target = std::make_shared<RenderTexture>(size.x, size.y, 24);
        GameObject::Create("EventManager").AddComponent<EventManager>();
    }
    void TearDown() override {
        Input::Reset();
        TrackCatalogue::SetCurrent(nullptr);
        test::UiTest::TearDown();
    }

    void BuildRace(const char* trackName, int opponents) {
        auto content = ShippedTracks();
        ASSERT_TRUE(content);
        const TrackDescription* description = content->FindTrack(trackName);
        ASSERT_NE(description, nullptr);
        TrackCatalogue::SetCurrent(content->catalogue);
        TrackBuilder builder(*content, *description);
        RoadTrack& track = builder.Build();
        builder.ApplyEnvironment(*engine.Scenes().GetActiveScene());

        GameObject& object = GameObject::Create("GameManager", nullptr, false);
        object.AddComponent<TimeManager>();
        GameManager& g = object.AddComponent<GameManager>();
        RacerProfile local;
        local.isLocalPlayer = true;
        g.race.racers.push_back({nullptr, local});
        for (int i = 0; i < opponents; ++i) g.race.racers.push_back({nullptr, RacerProfile{}});
        g.roadTrack = track;
        object.SetActive(true);
        game = &g;

        hud = &BuildRaceHud();
        hud->gameObject().SetActive(true);
        rig = &BuildCarCameraRig(nullptr);
        hud->carCamera = *rig;
        rig->gameObject().SetActive(true);
        rig->childCamera->targetTexture = target;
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
        Graphics::SetRenderTarget(target.get());
        ui->DrawOverlays(target.get());
        Bitmap picture = target->ReadPixels();
        for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
        auto file = std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / "racehud" /
                    fmt::format("{}_{}x{}.png", name, size.x, size.y);
        EXPECT_TRUE(picture.WritePng(file)) << file;
        Log::Info("{}: drawn in {:.0f} ms", name,
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }

    Car& Local() { return *game->GetLocalPlayerCar(); }

    glm::ivec2 size{1280, 720};
    std::shared_ptr<RenderTexture> target;
    GameManager* game = nullptr;
    HUDManager* hud = nullptr;
    CarCamera* rig = nullptr;
};

TEST_P(RaceHudPictureTest, FromTheGridToTheStandings) {
    BuildRace("TrackSunCoast", 3);
    Run(1.3);
    Shot("1_flyby");
    Run(14.5);  // The fly-by of four cars ends by itself (14.8 s) and the game starts.
    ASSERT_FALSE(game->IsGameIntro());
    auto* touch = dynamic_cast<ControlHandlerScreen*>(Local().controlHandler());
    ASSERT_NE(touch, nullptr);
    PointerEventData finger;
    finger.pointerId = 1;
    finger.position = {10.0f, 10.0f};
    touch->OnPointerDown(finger);  // A finger on the grid revs the engine and starts the countdown.
    Run(3.7);
    Shot("2_countdown");
    touch->OnPointerUp(finger);
    Run(5.0);
    Shot("3_race");
    Run(6.0);
    Shot("4_race_later");
    hud->EnablePause(true);
    Run(0.8);  // The panel sweeps in on real time while the race stands still.
    Shot("6_pause");
    hud->EnablePause(false);
    Local().CrossFinishLine();
    Run(5.0);
    EXPECT_TRUE(hud->leaderboardResume->IsShowingRaceResults());
    Shot("5_standings");
}

INSTANTIATE_TEST_SUITE_P(Screens, RaceHudPictureTest,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace sv

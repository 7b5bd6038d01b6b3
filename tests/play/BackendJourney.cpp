// The backend through the game: with the factory's offline client a ghost launch from the menu ends in the
// connection error with touches free; with the live client against a TLS game server on loopback a race the
// player drove is recorded and offered as a ghost, fetched back for a ghost cup, and the ghost drives it again.
#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Journey.h"
#include "RaceDriver.h"
#include "TestGameServer.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "app/services/backend/DBManager.h"
#include "app/services/backend/GhostBackend.h"
#include "app/services/backend/NakamaManager.h"
#include "content/menu/MenuLayout.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuManager.h"
#include "race/GameManager.h"
#include "race/RaceCurrentStatus.h"
#include "race/car/Car.h"
#include "race/ghosts/RaceRecord.h"
#include "racehud/hud/HUDManager.h"
#include "ui/LocalizationUtil.h"

namespace sv {
namespace {

constexpr double kLoadTimeout = 60.0;
constexpr glm::ivec2 kNarrowShape{960, 720};
constexpr glm::ivec2 kWideShape{1280, 720};

/// From a fresh start to the menu, as a player who has done the tutorial and has been shown what it gave.
/// The developer option that makes Play fetch ghost opponents instead of building bots.
struct GhostCups {
    GhostCups() { MenuManager::testPlayEnabled = false; }
    ~GhostCups() { MenuManager::testPlayEnabled = true; }
};

TEST(Backend, AGhostLaunchWithTheOfflineClientEndsInTheConnectionErrorWithTouchesFree) {
    Journey journey("backend-offline");
    ASSERT_TRUE(EnterMenuAsReturningPlayer(journey));
    EXPECT_EQ(DBManager::instance().status(), DBManagerStatus::Authenticating);
    // Home and the garage keep what the player taps above the banner's strip, at the narrowest shape too, and a
    // backdrop of the banner's size stays behind the banner.
    GameObject* backdrop = GameObject::Find("Menu/AdBannerBackground/Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->ActiveInHierarchy());
    EXPECT_NEAR(static_cast<RectTransform&>(backdrop->transform()).Size().y, menulook::kBannerStrip, 1.0f);
    journey.Shot("home");
    journey.Resize(kNarrowShape);
    journey.Seconds(1.0);
    journey.Shot("home_4x3");
    journey.Resize(kWideShape);
    journey.Seconds(1.0);
    ASSERT_TRUE(journey.Tap("GarageTab"));
    journey.Seconds(1.5);
    journey.Shot("garage");
    ASSERT_TRUE(journey.Tap("HomeTab"));
    journey.Seconds(1.5);
    GhostCups ghosts;
    ASSERT_TRUE(journey.Tap("PlayButton"));
    ASSERT_TRUE(journey.WaitForText(LocalizationUtil::Get("ErrorInternet"), 5.0));
    journey.Seconds(0.5);
    journey.Shot("connection_error");
    EXPECT_FALSE(TouchesBlocked()) << "the refused query frees the touches it held";
    EXPECT_FALSE(MenuManager::instance->IsLaunching());
    EXPECT_EQ(SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_GAME), nullptr);
}

/// A recording that drives straight on at a steady speed: it stands in for a cup's races that a journey does not
/// race, since a ghost cup takes only ghosts with a recording of every track.
std::shared_ptr<RaceRecord> StraightRun(float seconds) {
    auto record = std::make_shared<RaceRecord>();
    record->raceTime = seconds;
    for (float t = 0.0f; t <= seconds + 1e-3f; t += 0.1f) {
        RaceRecord::Tick tick;
        tick.timestamp = t;
        tick.pz = 20.0f * t;
        tick.qw = 1.0f;
        tick.speedUnits = 20.0f;
        tick.gear = 3;
        record->ticks.push_back(tick);
    }
    return record;
}

/// Taps the race's start button and holds a finger until the race is on.
void StartTheRace(Journey& journey, RaceDriver& driver) {
    ASSERT_TRUE(journey.WaitFor(
        [] { return HUDManager::Current() && HUDManager::Current()->startGameButton->ActiveInHierarchy(); }, 30.0,
        "the start button"));
    ASSERT_TRUE(journey.Tap(HUDManager::Current()->startGameButton->Path()));
    ASSERT_TRUE(driver.RevAndStart());
}

constexpr double kRaceTimeoutSeconds = 240.0;
constexpr double kNitroEverySeconds = 6.0;
/// How far the ghost may be from where its recording puts it, metres: it is placed in the frame's update, and the
/// race clock moves on in the physics steps after it.
constexpr float kGhostPlaceTolerance = 3.0f;
/// How far from its recorded time the ghost may cross the line, seconds: its finish flag sits on the sample
/// before the line (samples are 0.1 s apart), and a frame passes before it acts.
constexpr float kGhostFinishTolerance = 0.25f;

TEST(Backend, TheLiveClientOffersACupsGhostsFetchesThemAndRacesThem) {
    test::TestGameServer server;
    Journey journey("backend-live");
    nlohmann::json settings = {{"backend",
                                {{"host", "127.0.0.1"},
                                 {"port", server.port()},
                                 {"serverKey", server.serverKey},
                                 {"publicKey", server.PublicKeyHex()}}}};
    std::ofstream(journey.DataFolder() / "settings.json") << settings.dump();
    journey.Restart();
    DBManager::SetInstance(std::make_shared<NakamaManager>());
    ASSERT_TRUE(EnterMenuAsReturningPlayer(journey));
    ASSERT_TRUE(journey.WaitFor([] { return DBManager::instance().status() == DBManagerStatus::FullInitialized; }, 10.0,
                                "the login and registration"));
    EXPECT_EQ(server.Calls("client_new_user"), 1);

    // The player drives the cup's first track alone; the race is recorded and handed over 2 s after the line.
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const CupData* cup = league ? league->GetConveyorBeltCup() : nullptr;
    ASSERT_NE(cup, nullptr);
    NavigationManager& navigation = NavigationManager::instance();
    navigation.ClearRaceRecords();
    navigation.SetCupConfig(std::make_shared<CupConfig>(cup));
    navigation.trackIndex = 0;
    SceneLoader::instance->LoadGameScenes();
    ASSERT_TRUE(journey.WaitFor([] { return GameManager::Current() && !LoadingShows(); }, kLoadTimeout, "the race"));
    RaceDriver driver(journey);
    StartTheRace(journey, driver);
    driver.DrawRace(false);
    driver.DriveToTheEnd(kRaceTimeoutSeconds, kNitroEverySeconds);
    ASSERT_TRUE(RaceDriver::Race() && RaceDriver::Race()->IsGameFinishedWithVictory()) << "the player crossed the line";
    ASSERT_TRUE(journey.WaitFor([&] { return !navigation.raceRecords().empty(); }, 10.0, "the race's recording"));
    std::shared_ptr<RaceRecord> driven = navigation.raceRecords().front();
    ASSERT_NE(driven, nullptr);
    EXPECT_EQ(driven->raceStateResult, RaceRecord::RaceStateResult::CrossedLine);
    ASSERT_GT(driven->raceTime, 0.0f);

    // The end of the cup offers its recordings, one per track, with the player's car.
    int tracks = navigation.cupConfig()->raceConfigCount();
    for (int i = 1; i < tracks && i < 3; ++i) navigation.AddRaceRecord(StraightRun(30.0f));
    GhostBackend::UploadCupGhosts();
    EXPECT_TRUE(navigation.raceRecords().empty());
    ASSERT_TRUE(journey.WaitFor([&] { return !server.Ghosts(cup->ident).empty(); }, 10.0, "the ghost upload"));

    // Home again, Play with ghost opponents fetches the ghost and starts the cup against it.
    SceneLoader::instance->LoadMenuScenes();
    ASSERT_TRUE(journey.WaitFor(MenuReady, kLoadTimeout, "the menu"));
    GhostCups ghosts;
    ASSERT_TRUE(journey.Tap("PlayButton"));
    ASSERT_TRUE(journey.WaitFor([] { return GameManager::Current() && !LoadingShows(); }, kLoadTimeout,
                                "the ghost cup's race"));
    EXPECT_EQ(server.Calls("client_get_ghosts"), 1);
    GameManager* race = GameManager::Current();
    ASSERT_GE(race->cars.size(), 2u) << "the player and the fetched ghost";
    Car* ghost = nullptr;
    for (const auto& car : race->cars) {
        if (car && !car->IsLocalPlayer()) ghost = car.Get();
    }
    ASSERT_NE(ghost, nullptr);
    Ref<Car> ghostRef(ghost);
    journey.Shot("ghost_grid");

    // The ghost drives the recorded race: it is where the recording was at each moment, and crosses the line in the
    // recorded time. The player only keeps to the road.
    StartTheRace(journey, driver);
    driver.DrawRace(false);
    bool pictured = false;
    float worstMiss = 0.0f;
    auto finishTime = [&] {
        const RacePlayerCurrentStatus* status = race->raceCurrentStatus().GetPlayerCurrentStatus(*ghostRef);
        return status ? status->raceFinishTime : 0.0f;
    };
    while (ghostRef && finishTime() <= 0.0f && race->elapsedPlayedTime < driven->raceTime + 5.0f) {
        driver.Steer();
        journey.Frames(1);
        float t = race->elapsedPlayedTime;
        if (t <= 0.5f || t >= driven->raceTime - 0.5f) continue;
        RaceRecord::Tick expected = driven->GetLerpedTickWithTimestamp(t);
        worstMiss = std::max(worstMiss, glm::distance(ghostRef->transform().Position(),
                                                      glm::vec3(expected.px, expected.py, expected.pz)));
        if (!pictured && t > driven->raceTime * 0.5f) {
            driver.Shot("ghost_race");
            pictured = true;
        }
    }
    driver.Hold(0);
    ASSERT_TRUE(ghostRef);
    EXPECT_LT(worstMiss, kGhostPlaceTolerance) << "the ghost follows its recording";
    EXPECT_NEAR(finishTime(), driven->raceTime, kGhostFinishTolerance) << "the ghost crossed the line in its time";
}

}  // namespace
}  // namespace sv

// The backend through the game: with the factory's offline client a ghost launch from the menu ends in the
// connection error with touches free; with the live client against a TLS game server on loopback a cup's own
// recordings are offered as ghosts, fetched back for a ghost cup and raced.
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
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "menu/MenuManager.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/ghosts/RaceRecord.h"
#include "racehud/hud/HUDManager.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/LocalizationUtil.h"
#include "ui/TouchSwallower.h"

namespace sv {
namespace {

constexpr double kLoadTimeout = 60.0;

bool LoadingShows() {
    return SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_LOADING) != nullptr;
}

bool TouchesBlocked() {
    TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker();
    return blocker && blocker->IsBlocking();
}

/// From a fresh start to the menu, as a player who has done the tutorial.
void EnterMenu(Journey& journey) {
    ASSERT_TRUE(journey.WaitFor([] { return PlayerStats::instance().isInitialized(); }, kLoadTimeout, "the progress"));
    ASSERT_TRUE(
        journey.WaitFor([] { return !LoadingShows() && SceneLoader::instance.Get(); }, kLoadTimeout, "the first load"));
    PlayerStats::instance().isGameTutorialComplete = true;
    SceneLoader::instance->LoadMenuScenes();
    ASSERT_TRUE(
        journey.WaitFor([] { return MenuManager::instance.Get() && !LoadingShows(); }, kLoadTimeout, "the menu"));
    ASSERT_TRUE(journey.WaitFor([] { return !TouchesBlocked(); }, 10.0, "the menu to take touches"));
}

/// The developer option that makes Play fetch ghost opponents instead of building bots.
struct GhostCups {
    GhostCups() { MenuManager::testPlayEnabled = false; }
    ~GhostCups() { MenuManager::testPlayEnabled = true; }
};

TEST(Backend, DISABLED_AGhostLaunchWithTheOfflineClientEndsInTheConnectionErrorWithTouchesFree) {
    Journey journey("backend-offline");
    EnterMenu(journey);
    EXPECT_EQ(DBManager::instance().status(), DBManagerStatus::Authenticating);
    GhostCups ghosts;
    ASSERT_TRUE(journey.Tap("PlayButton"));
    ASSERT_TRUE(journey.WaitForText(LocalizationUtil::Get("ErrorInternet"), 5.0));
    journey.Seconds(0.5);
    journey.Shot("connection_error");
    EXPECT_FALSE(TouchesBlocked()) << "the refused query frees the touches it held";
    EXPECT_FALSE(MenuManager::instance->IsLaunching());
    EXPECT_EQ(SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_GAME), nullptr);
}

/// A recording along the straight start of a track: the ghost drives away from the grid at a steady speed.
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

TEST(Backend, DISABLED_TheLiveClientOffersACupsGhostsFetchesThemAndRacesThem) {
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
    EnterMenu(journey);
    ASSERT_TRUE(journey.WaitFor([] { return DBManager::instance().status() == DBManagerStatus::FullInitialized; }, 10.0,
                                "the login and registration"));
    EXPECT_EQ(server.Calls("client_new_user"), 1);

    // The end of a cup offers its recordings: one per track, with the player's car.
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const CupData* cup = league ? league->GetConveyorBeltCup() : nullptr;
    ASSERT_NE(cup, nullptr);
    NavigationManager& navigation = NavigationManager::instance();
    navigation.SetCupConfig(std::make_shared<CupConfig>(cup));
    int tracks = navigation.cupConfig()->raceConfigCount();
    for (int i = 0; i < tracks && i < 3; ++i) navigation.AddRaceRecord(StraightRun(30.0f));
    GhostBackend::UploadCupGhosts();
    EXPECT_TRUE(navigation.raceRecords().empty());
    ASSERT_TRUE(journey.WaitFor([&] { return !server.Ghosts(cup->ident).empty(); }, 10.0, "the ghost upload"));

    // Play with ghost opponents fetches them and starts the cup against them.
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
    journey.Shot("ghost_grid");

    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitFor(
        [] { return HUDManager::Current() && HUDManager::Current()->startGameButton->ActiveInHierarchy(); }, 30.0,
        "the start button"));
    ASSERT_TRUE(journey.Tap(HUDManager::Current()->startGameButton->Path()));
    ASSERT_TRUE(driver.RevAndStart());
    journey.Seconds(3.0);
    EXPECT_TRUE(RaceDriver::Race()->IsGameOnRace()) << "the race against the fetched ghost is on";
    driver.Shot("ghost_race");
}

}  // namespace
}  // namespace sv

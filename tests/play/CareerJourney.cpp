// The career loop from a fresh start: the tutorial race, the menu, Play, a cup against three bots, and home again
// with the next cup; a restart keeps it all.
#include <array>
#include <string>

#include <fmt/format.h>

#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Cups.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "menu/MenuManager.h"
#include "race/GameManager.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/results/TricksResume.h"
#include "ui/ButtonCommon.h"

namespace sv {
namespace {

constexpr double kRaceTimeoutSeconds = 240.0;
constexpr double kNitroEverySeconds = 6.0;
constexpr int kMaxRacesInACup = 3;
constexpr std::array<glm::ivec2, 3> kShapes{glm::ivec2{960, 720}, glm::ivec2{1280, 720}, glm::ivec2{1600, 720}};
constexpr glm::ivec2 kPlayShape{1280, 720};

bool LoadingShows() {
    return SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_LOADING) != nullptr;
}

bool MenuShows() {
    Scene* menu = SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_MENU);
    return menu && menu->isLoaded && !LoadingShows() && MenuManager::instance.Get();
}

HUDManager* Hud() {
    return HUDManager::Current();
}

std::string NextCupIdent() {
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const CupData* cup = league ? league->GetConveyorBeltCup() : nullptr;
    return cup ? cup->ident : std::string();
}

void ShotAtEveryShape(Journey& journey, const std::string& label) {
    for (glm::ivec2 shape : kShapes) {
        journey.Resize(shape);
        journey.Frames(3);
        journey.Shot(fmt::format("{}_{}x{}", label, shape.x, shape.y));
    }
    journey.Resize(kPlayShape);
    journey.Frames(1);
}

/// One race of a cup, from its loading screen to its standings' continue.
void DriveCupRace(Journey& journey, RaceDriver& driver) {
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, 60.0, "the race scene"));
    EXPECT_EQ(RaceDriver::Race()->cars.size(), 4u) << "three bots against the player";
    ASSERT_TRUE(
        journey.WaitFor([] { return Hud() && Hud()->startGameButton->ActiveInHierarchy(); }, 30.0, "the start button"));
    ASSERT_TRUE(journey.Tap(Hud()->startGameButton->Path()));
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race()->stateType() == GameManagerStateType::Start; }, 10.0,
                                "the grid"));
    ASSERT_TRUE(driver.RevAndStart());
    driver.DrawRace(false);
    driver.DriveToTheEnd(kRaceTimeoutSeconds, kNitroEverySeconds);
    driver.DrawRace(true);
    GameManager* race = RaceDriver::Race();
    ASSERT_TRUE(race->IsGameFinishedWithVictory() || race->IsGameOver());
}

/// Taps Continue through the standings, the cup standings and the tricks money until a scene change begins.
void ContinueToNextScene(Journey& journey) {
    ASSERT_TRUE(journey.WaitFor(
        [&] {
            if (LoadingShows()) return true;
            HUDManager* hud = Hud();
            GameObject* next = hud ? hud->continueButton.Get() : nullptr;
            if (next && next->ActiveInHierarchy() && journey.WhyNotTappable(next->Path()).empty()) {
                journey.Tap(next->Path());
            }
            TricksResume* tricks = hud ? hud->tricksResume.Get() : nullptr;
            ButtonCommon* money = tricks ? tricks->_continueButton.Get() : nullptr;
            if (money && money->gameObject().ActiveInHierarchy() &&
                journey.WhyNotTappable(money->gameObject().Path()).empty()) {
                journey.Tap(money->gameObject().Path());
            }
            return LoadingShows();
        },
        60.0, "the results to lead on"));
}

TEST(Career, DISABLED_FromTheTutorialThroughHomeAndACupBackToTheNextCupKeptOverARestart) {
    Journey journey("career", kPlayShape);
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, 30.0, "the tutorial"));
    journey.Seconds(2.0);
    driver.Tap();
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race()->stateType() == GameManagerStateType::TutorialStart; },
                                10.0, "the tutorial's grid"));
    ASSERT_TRUE(driver.RevAndStart());
    driver.DrawRace(false);
    driver.DriveToTheEnd(kRaceTimeoutSeconds, 0.0);
    driver.DrawRace(true);
    ASSERT_TRUE(RaceDriver::Race()->IsGameFinishedWithVictory());

    // The tutorial's end leads to the menu by itself.
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu after the tutorial"));
    journey.Seconds(1.5);
    ShotAtEveryShape(journey, "home-first");

    PlayerStats& stats = PlayerStats::instance();
    const std::string firstCup = NextCupIdent();
    const int games = stats.playerStatistics.gamesPlayed;
    const int belt = stats.cupConveyorBeltIndex;
    ASSERT_TRUE(journey.Tap("PlayButton"));
    EXPECT_EQ(stats.playerStatistics.gamesPlayed, games) << "the launch waits a moment first";
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 5.0, "Play to load the race"));
    EXPECT_EQ(stats.playerStatistics.gamesPlayed, games + 1);
    EXPECT_EQ(stats.cupConveyorBeltIndex, belt + 1);
    ASSERT_TRUE(NavigationManager::instance().cupConfig());
    EXPECT_EQ(NavigationManager::instance().cupConfig()->data()->ident, firstCup);

    for (int race = 0; race < kMaxRacesInACup && !MenuShows(); ++race) {
        SCOPED_TRACE(fmt::format("race {}", race + 1));
        DriveCupRace(journey, driver);
        if (HasFatalFailure()) return;
        ContinueToNextScene(journey);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(journey.WaitFor([] { return MenuShows() || (RaceDriver::Race() && !LoadingShows()); }, 60.0,
                                    "the next race or the menu"));
    }
    ASSERT_TRUE(MenuShows()) << "the cup ends at home";
    journey.Seconds(1.5);
    ShotAtEveryShape(journey, "home-after-cup");
    EXPECT_TRUE(stats.cupIDBeingPlayed.empty()) << "the cup ended";
    const std::string nextCup = NextCupIdent();
    EXPECT_NE(nextCup, firstCup) << "home offers the next cup";
    const int leaguePoints = stats.targetLeaguePoints;

    // A restart keeps the progress: home comes back on the same next cup and league points.
    journey.Restart();
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu after a restart"));
    EXPECT_EQ(NextCupIdent(), nextCup);
    EXPECT_EQ(PlayerStats::instance().targetLeaguePoints, leaguePoints);
    EXPECT_TRUE(PlayerStats::instance().isGameTutorialComplete);
}

}  // namespace
}  // namespace sv

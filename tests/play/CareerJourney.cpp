// The career loop from a fresh start: the tutorial race, the menu, Play, a cup against three bots, and home again
// with the next cup; a restart keeps it all.
#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>

#include "CareerFlow.h"
#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/CupConfig.h"
#include "data/progress/CupResult.h"
#include "data/progress/Cups.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuManager.h"
#include "menu/garage/CarSelector.h"
#include "race/GameManager.h"
#include "racehud/hud/HUDManager.h"

namespace sv {
namespace {

// Two tests play the career through the game's own screens: Journey taps, waits, resizes, restarts
// and takes shots, RaceDriver drives the races, and the outcome is read from PlayerStats,
// LeagueManager and the live scene objects. The first test earns its way from the tutorial through
// a cup; the second writes a promotion straight into PlayerStats and then loads the menu. Each
// stage starts from the state the one before it left, so the order of steps matters, and baselines
// are read before the tap or load that changes them.
constexpr double kRaceTimeoutSeconds = 240.0;
constexpr double kNitroEverySeconds = 6.0;
// Upper bound of the cup loop, which normally ends earlier by reaching the menu. A cup still
// running after this many races fails the menu check behind the loop.
constexpr int kMaxRacesInACup = 3;
// One height with three widths, so only the aspect ratio changes: 4:3, 16:9 and 20:9.
constexpr std::array<glm::ivec2, 3> kShapes{glm::ivec2{960, 720}, glm::ivec2{1280, 720}, glm::ivec2{1600, 720}};
constexpr glm::ivec2 kPlayShape{1280, 720};

// Gives an empty string when there is no current league or the league has no conveyor belt cup, so
// callers can compare idents without null checks.
std::string NextCupIdent() {
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const CupData* cup = league ? league->GetConveyorBeltCup() : nullptr;
    return cup ? cup->ident : std::string();
}

void ShotAtEveryShape(Journey& journey, const std::string& label) {
    for (glm::ivec2 shape : kShapes) {
        journey.Resize(shape);
        journey.Frames(3);
        // The shape becomes part of the name, so the shots of one label don't collide:
        // "home-first" at 960 by 720 gives "home-first_960x720".
        journey.Shot(fmt::format("{}_{}x{}", label, shape.x, shape.y));
    }
    // Back to the play shape, so the taps that follow don't run in the last shape photographed.
    journey.Resize(kPlayShape);
    journey.Frames(1);
}

/// One race of a cup, from its loading screen to its standings' continue.
void DriveCupRace(RaceDriver& driver) {
    ASSERT_TRUE(driver.StartFromTheGrid());
    EXPECT_EQ(RaceDriver::Race()->cars.size(), 4u) << "three bots against the player";
    driver.DrawRace(false);
    driver.DriveToTheEnd(kRaceTimeoutSeconds, kNitroEverySeconds);
    // Set back before the outcome is checked, so a failure of that check doesn't leave it off.
    driver.DrawRace(true);
    GameManager* race = RaceDriver::Race();
    // Either end state will do: the callers need a finished race, not a won one. A race that is
    // still running after the timeout fails here.
    ASSERT_TRUE(race->IsGameFinishedWithVictory() || race->IsGameOver());
}

TEST(Career, FromTheTutorialThroughHomeAndACupBackToTheNextCupKeptOverARestart) {
    Journey journey("career", kPlayShape);
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    // The scene alone is not enough: the race object must exist and the loading screen must be
    // gone before the driver can take over.
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, 30.0, "the tutorial"));
    ASSERT_TRUE(driver.WinTheTutorial(kRaceTimeoutSeconds));

    // The tutorial's end leads to the menu by itself, which presents what the tutorial gave, then home.
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu after the tutorial"));
    ASSERT_TRUE(journey.WaitFor(PrizesShow, 10.0, "the prize cards"));
    TakeThePrizes(journey, "tutorial-prize");
    // A failed ASSERT inside a helper returns from that helper only, so the test has to look for
    // it and stop by itself.
    if (HasFatalFailure()) return;
    journey.Seconds(1.5);
    ShotAtEveryShape(journey, "home-first");
    // The new player's pulsing ring stands centred on Play, not off to one corner of it.
    if (GameObject* home = GameObject::Find("HomePanel")) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (100, 50) and
        // (300, 150) give (200, 100). The cast is unchecked, so it may only be given the transform
        // of a UI element.
        auto centre = [](Transform* t) {
            auto corners = static_cast<RectTransform&>(*t).WorldCorners();
            return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        };
        Transform* ring = home->transform().Find("TutorialMarker");
        GameObject* play = GameObject::Find("PlayButton");
        ASSERT_TRUE(ring && play);
        EXPECT_LT(glm::distance(centre(ring), centre(&play->transform())), 2.0f);
    } else {
        ADD_FAILURE() << "no home panel";
    }

    PlayerStats& stats = PlayerStats::instance();
    // The cup and both counters are read before the tap, because launching the cup counts a game
    // and moves the belt on by one.
    const std::string firstCup = NextCupIdent();
    const int games = stats.playerStatistics.gamesPlayed;
    const int belt = stats.cupConveyorBeltIndex;
    ASSERT_TRUE(journey.Tap("PlayButton"));
    EXPECT_EQ(stats.playerStatistics.gamesPlayed, games) << "the launch waits a moment first";
    journey.Frames(3);
    journey.Shot("home-play-waiting");
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 5.0, "Play to load the race"));
    // Exactly one step each: 1 game played becomes 2 and belt index 0 becomes 1. A tap that
    // launched twice would show up here.
    EXPECT_EQ(stats.playerStatistics.gamesPlayed, games + 1);
    EXPECT_EQ(stats.cupConveyorBeltIndex, belt + 1);
    ASSERT_TRUE(NavigationManager::instance().cupConfig());
    EXPECT_EQ(NavigationManager::instance().cupConfig()->data()->ident, firstCup);

    for (int race = 0; race < kMaxRacesInACup && !MenuShows(); ++race) {
        SCOPED_TRACE(fmt::format("race {}", race + 1));
        DriveCupRace(driver);
        if (HasFatalFailure()) return;
        ContinueToNextScene(journey);
        if (HasFatalFailure()) return;
        // Waiting for one of the two outcomes lets the loop condition read a settled state: either
        // the menu ends the loop or a loaded race starts the next pass.
        ASSERT_TRUE(journey.WaitFor([] { return MenuShows() || (RaceDriver::Race() && !LoadingShows()); }, 60.0,
                                    "the next race or the menu"));
    }
    ASSERT_TRUE(MenuShows()) << "the cup ends at home";
    // The cup's results come as cards first: the league card with its bar, the cups, the money.
    ASSERT_TRUE(journey.WaitFor(PrizesShow, 10.0, "the cup's cards"));
    TakeThePrizes(journey, "cup-prize");
    if (HasFatalFailure()) return;
    journey.Seconds(1.5);
    ShotAtEveryShape(journey, "home-after-cup");
    EXPECT_TRUE(stats.cupIDBeingPlayed.empty()) << "the cup ended";
    const std::string nextCup = NextCupIdent();
    EXPECT_NE(nextCup, firstCup) << "home offers the next cup";
    // Copied as a number, so the checks after the restart compare with the value from before it
    // and not with the live field.
    const int leaguePoints = stats.targetLeaguePoints;

    // A restart keeps the progress: home comes back on the same next cup and league points.
    journey.Restart();
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu after a restart"));
    EXPECT_EQ(NextCupIdent(), nextCup);
    EXPECT_EQ(PlayerStats::instance().targetLeaguePoints, leaguePoints);
    EXPECT_TRUE(PlayerStats::instance().isGameTutorialComplete);

    // Closing the game in the middle of the next cup costs its penalty at the next start, and only then.
    journey.Seconds(1.0);
    ASSERT_TRUE(journey.Tap("PlayButton"));
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, 60.0, "the next cup's race"));
    ASSERT_TRUE(
        journey.WaitFor([] { return Hud() && Hud()->startGameButton->ActiveInHierarchy(); }, 30.0, "the start button"));
    ASSERT_TRUE(journey.Tap(Hud()->startGameButton->Path()));
    // The cup now counts as being played. Restarting in this state is what makes it an unfinished
    // cup, and the field must be empty again once the penalty has been charged.
    EXPECT_EQ(PlayerStats::instance().cupIDBeingPlayed, nextCup);
    journey.Seconds(1.0);
    journey.Restart();
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu after closing the game in mid-cup"));
    // The penalty is added, so a cost is a negative number: 30 points and a penalty of -5 would
    // leave 25.
    const int penalised = leaguePoints + CupResult::GetUnfinishedCupLeaguePoints();
    EXPECT_EQ(PlayerStats::instance().targetLeaguePoints, penalised);
    EXPECT_TRUE(PlayerStats::instance().cupIDBeingPlayed.empty());
    journey.Seconds(1.0);
    // No cup was started since the last restart, so this one has nothing to charge: in the example
    // above the points stay at 25 and don't drop to 20.
    journey.Restart();
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu after one more restart"));
    EXPECT_EQ(PlayerStats::instance().targetLeaguePoints, penalised) << "the penalty is taken once";
    const auto& queue = PlayerStats::instance().pendingPrizes;
    // None or one passes; the restarts must not pile up a card each.
    EXPECT_LE(std::count_if(queue.begin(), queue.end(),
                            [](const PrizeValue& p) { return p.type == PrizeType::LeaguePoints; }),
              1)
        << "one league card at most";
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(Career, APromotionPaysOnceRevealsTheNewCarsAndABoughtCarIsChosenAndRaced) {
    Journey journey("career-promotion", kPlayShape);
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0));
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the tutorial"));

    // The player has just earned the next league's points.
    PlayerStats& stats = PlayerStats::instance();
    stats.isGameTutorialComplete = true;
    // An empty queue means that the cards met later come from the promotion and not from anything
    // queued before.
    stats.pendingPrizes.clear();
    const LeagueData* next = LeagueManager::GetNextLeagueData(LeagueManager::GetCurrentLeague());
    ASSERT_NE(next, nullptr);
    // The last entry of this list is used as the new car further down, which needs at least one
    // entry.
    ASSERT_FALSE(next->carsToUnlock.empty());
    ASSERT_TRUE(LeagueManager::IsLeaguePrizesClaimable(next));
    // One point past the threshold: a league at 100 points gets 101.
    stats.targetLeaguePoints = next->leaguePoints + 1;
    int leagueSoft = 0;
    for (const PrizeValue& prize : next->prizes) {
        // Only soft currency is added up, as that is the balance compared below; prizes of other
        // types are skipped.
        if (prize.type == PrizeType::SoftCurrency) leagueSoft += prize.currencyValue.quantity;
    }
    const int softBefore = stats.currencySoft;
    SceneLoader::instance->LoadMenuScenes();
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu"));
    // The money must be there before any card is taken. More than the sum also passes, so other
    // income doesn't disturb the check.
    EXPECT_GE(stats.currencySoft, softBefore + leagueSoft) << "the league's prizes are paid";
    EXPECT_FALSE(LeagueManager::IsLeaguePrizesClaimable(next));
    TakeThePrizes(journey, "promotion-card");
    if (HasFatalFailure()) return;
    EXPECT_EQ(LeagueManager::GetCurrentLeague(), next);

    // A restart pays nothing again.
    journey.Restart();
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu after a restart"));
    PlayerStats& again = PlayerStats::instance();
    // Read once the menu is up and compared after another second, so a payment arriving late at
    // the menu is noticed.
    const int paid = again.currencySoft;
    journey.Seconds(1.0);
    EXPECT_EQ(again.currencySoft, paid);
    EXPECT_TRUE(again.pendingPrizes.empty()) << "no second league card";

    // The garage reveals the league's new cars in the list, unlocked.
    ASSERT_TRUE(journey.Tap("HomeGarageButton"));
    const std::string newCar = next->carsToUnlock.back();
    ASSERT_TRUE(journey.WaitFor([&] { return again.GetCarStatsByIdent(newCar)->state == CarStats::State::Unlocked; },
                                5.0, "the new car to unlock"));
    // The list scrolls to the cars a new league unlocks, so it gets time to settle before a button
    // in it is tapped.
    journey.Seconds(5.0);
    MenuManager* menu = MenuManager::instance.Get();
    CarSelector* list = menu->carSelector->GetComponent<CarSelector>();
    CarSelectorButton* button = nullptr;
    for (const Ref<CarSelectorButton>& b : list->buttons()) {
        // Entries can be empty references, so each is tested before its ident is read.
        if (b.Get() && b->carIdent() == newCar) button = b.Get();
    }
    ASSERT_NE(button, nullptr) << "the new car is in the list";
    EXPECT_FALSE(button->lockedIcon->gameObject().ActiveSelf()) << "and shows unlocked";
    journey.Shot("garage-new-car");

    // Chosen, bought and raced.
    ASSERT_TRUE(journey.Tap(button->gameObject().Path()));
    journey.Seconds(1.0);
    // Tapping a car makes it the current one before it is paid for; currentPurchasedCarIdent is
    // checked only after Buy.
    EXPECT_EQ(again.currentCarIdent, newCar);
    const CarData* data = again.GetCarStatsByIdent(newCar)->GetCarData();
    // Adding the full price makes the car affordable whatever the balance was: with 50 in hand and
    // a price of 800, 850 covers it.
    CurrencyManager::AddCurrency(data->purchasePrice);
    ASSERT_TRUE(journey.Tap("BuyButton"));
    journey.Seconds(0.5);
    EXPECT_EQ(again.GetCarStatsByIdent(newCar)->state, CarStats::State::Purchased);
    EXPECT_EQ(again.currentPurchasedCarIdent, newCar) << "home keeps the bought car";
    TakeThePrizes(journey, "bought-car-card");
    if (HasFatalFailure()) return;
    // WhyNotTappable returns the reason a tap would not work, so an empty text means the button is
    // ready.
    ASSERT_TRUE(journey.WaitFor([&] { return journey.WhyNotTappable("GaragePlayButton").empty(); }, 5.0, "Play"));
    ASSERT_TRUE(journey.Tap("GaragePlayButton"));
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 5.0, "Play to load the race"));
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, 60.0, "the race"));
    const auto& racers = RaceDriver::Race()->race.racers;
    auto local = std::find_if(racers.begin(), racers.end(), [](const Racer& r) { return r.profile.isLocalPlayer; });
    // The search gives the end iterator when no racer is the local player, which must not be
    // dereferenced.
    ASSERT_NE(local, racers.end());
    EXPECT_EQ(local->profile.carIdent, newCar) << "the player races the car just bought";
    DriveCupRace(driver);
}

}  // namespace
}  // namespace sv

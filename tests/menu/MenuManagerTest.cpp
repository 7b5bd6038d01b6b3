// The menu's controller: the first panel, panel switches behind the fade, the back key, and the league booking on
// entry.
#include "MenuTestSupport.h"

#include <algorithm>

#include "app/boot/SceneLoader.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/CupResult.h"
#include "data/progress/Leagues.h"
#include "engine/ui/Image.h"
#include "menu/MenuHeader.h"
#include "menu/MenuPanel.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/Notification.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"

namespace sv::test {
namespace {

// Opacity of the cover that hides a panel switch: 0 is a clear screen, 1 is full black, and values
// between mean that a fade is running.
float ChangerAlpha(MenuManager& menu) {
    return menu._screenChanger->color.w;
}

// With no current panel this answers Events, a type that no test here expects to be shown, so a
// missing panel fails the comparison instead of being dereferenced.
MenuPanel::Type Shown(MenuManager& menu) {
    return menu.currentPanel.Get() ? menu.currentPanel->type : MenuPanel::Type::Events;
}

// Counts the league cards waiting in the prize queue. Money and chest prizes share that queue, so
// its plain size would not tell whether a card was booked once.
int LeagueCards() {
    const auto& prizes = PlayerStats::instance().pendingPrizes;
    return static_cast<int>(std::count_if(prizes.begin(), prizes.end(),
                                          [](const PrizeValue& p) { return p.type == PrizeType::LeaguePoints; }));
}

// A row of 360 centred on 0 spans -180 to 180. With the left group at -100 it no longer fits
// there, so it moves to the middle of the gap: (-100 + 400) / 2 = 150. The gap of 500 is still
// wide enough for scale 1. Between -80 and 256 the gap is 336, and the row is shrunk to 312, 24
// less than the gap.
TEST(MenuHeaderRowFitter, CentresTheRowWhileItFitsElseFillsTheGapBetweenTheGroups) {
    struct Case {
        float width, left, right, centre, scale;
    };
    const Case cases[] = {
        {360, -400, 400, 0, 1},                // room to spare: on the bar's centre
        {360, -100, 400, 150, 1},              // the left group reaches past the centred row's edge
        {360, -80, 256, 88, 312.0f / 360.0f},  // too narrow: centred in the gap and shrunk
        {360, 100, 80, 90, 1},                 // the groups overlap: nothing to fit, no shrinking to nothing
    };
    for (const Case& c : cases) {
        const auto [centre, scale] = MenuHeaderRowFitter::Fit(c.width, c.left, c.right);
        EXPECT_FLOAT_EQ(centre, c.centre) << c.left << ".." << c.right;
        EXPECT_FLOAT_EQ(scale, c.scale) << c.left << ".." << c.right;
    }
}

using MenuManagerTest = MenuTest;

TEST_F(MenuManagerTest, TheMenuOpensOnHomeAtOnceWithTheCarListHiddenAndAChangerThatCatchesNoTouch) {
    MenuManager& menu = BuildMenu();
    EXPECT_EQ(Shown(menu), MenuPanel::Type::Multiplayer);
    EXPECT_TRUE(menu.currentPanel->gameObject().ActiveSelf());
    EXPECT_EQ(ChangerAlpha(menu), 0.0f) << "the first switch has no fade";
    EXPECT_FALSE(menu._screenChanger->raycastTarget);
    EXPECT_FALSE(menu.header->backButton->gameObject().ActiveSelf()) << "no back on home";
    EXPECT_TRUE(menu.panelsContainer->gameObject().ActiveSelf());
    // Walks the four panels and expects exactly the home panel to be active. The null check is an
    // ASSERT because the next line dereferences the panel.
    for (MenuPanel::Type type :
         {MenuPanel::Type::Multiplayer, MenuPanel::Type::Garage, MenuPanel::Type::Events, MenuPanel::Type::Shop}) {
        ASSERT_NE(menu.GetMenuPanelWithType(type), nullptr) << int(type);
        EXPECT_EQ(menu.GetMenuPanelWithType(type)->gameObject().ActiveSelf(), type == MenuPanel::Type::Multiplayer)
            << int(type);
    }
    EXPECT_FALSE(menu.carSelector->ActiveSelf()) << "the car list belongs to the garage panel";
}

// Follows one switch through its phases: fading out, switched behind the cover, and clear again.
// The run times leave slack around the fades, so a longer fade in the menu needs longer runs here.
TEST_F(MenuManagerTest, APanelSwitchFadesToBlackSwitchesAndFadesBackWithTheBackButton) {
    MenuManager& menu = BuildMenu();
    int changes = 0;
    // Subscribed after the menu is built, so the opening switch to home is not counted and one tap
    // must bring the count to exactly 1.
    EventManager::Subscribe(&EventManager::onMenuPanelChange, *menu.header,
                            std::function<void(MenuPanelType)>([&](MenuPanelType) { ++changes; }));
    // Tap itself runs two frames, one with the finger down and one after it is lifted, so the fade
    // is already under way when the next line reads it.
    ASSERT_TRUE(Tap("GarageTab"));
    EXPECT_GT(ChangerAlpha(menu), 0.0f);
    EXPECT_EQ(Shown(menu), MenuPanel::Type::Multiplayer) << "the switch waits for black";
    EXPECT_TRUE(LoadingAndTouchSwallower::SharedBlocker()->IsBlocking());
    RunFor(0.35);
    EXPECT_EQ(Shown(menu), MenuPanel::Type::Garage);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(menu.header->backButton->gameObject().ActiveSelf());
    RunFor(0.4);
    EXPECT_EQ(ChangerAlpha(menu), 0.0f);
    EXPECT_FALSE(LoadingAndTouchSwallower::SharedBlocker()->IsBlocking());
    EXPECT_FALSE(menu.GetMenuPanelWithType(MenuPanel::Type::Multiplayer)->gameObject().ActiveSelf());

    // The panel already shown: nothing happens.
    ASSERT_TRUE(Tap("GarageTab"));
    // The two frames inside Tap have passed by now, so a fade started by the second tap would show
    // as an alpha above 0, and a repeated switch as a second change.
    EXPECT_EQ(ChangerAlpha(menu), 0.0f);
    EXPECT_EQ(changes, 1);
}

// Starts a second switch while the first is still clearing the screen. The new fade must take over
// the cover, run its callback and leave no touch block behind.
TEST_F(MenuManagerTest, ASwitchDuringTheFadeBackTakesOverAndTheScreenClearsAndTouchesReturn) {
    MenuManager& menu = BuildMenu();
    menu.SetActivePanel(MenuPanel::Type::Garage, nullptr);
    // Into the fade back: the garage is shown and the screen is clearing.
    for (int i = 0; i < 200 && (Shown(menu) != MenuPanel::Type::Garage || ChangerAlpha(menu) >= 1.0f); ++i) Frame();
    // A few frames more bring the cover to a partly clear value. The two asserts below make sure
    // of that: with midway at 0 the later comparison would pass whatever the new fade did.
    Frames(3);
    const float midway = ChangerAlpha(menu);
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 1.0f);
    bool reached = false;
    menu.SetActivePanel(MenuPanel::Type::Multiplayer, [&] { reached = true; });
    Frame();
    EXPECT_GE(ChangerAlpha(menu), midway) << "the new fade goes on from where the old one was";
    RunFor(1.0);
    EXPECT_TRUE(reached);
    EXPECT_EQ(Shown(menu), MenuPanel::Type::Multiplayer);
    EXPECT_EQ(ChangerAlpha(menu), 0.0f) << "the screen is clear again";
    // The blocker counts its blocks, so exactly 0 shows that the interrupted switch and the one
    // that replaced it both gave theirs back.
    EXPECT_EQ(LoadingAndTouchSwallower::SharedBlocker()->Counter(), 0);
}

TEST_F(MenuManagerTest, TheBackKeyGoesHomeOnceAndDoesNothingWhileTouchesAreBlocked) {
    MenuManager& menu = BuildMenu();
    menu.SetActivePanel(MenuPanel::Type::Garage, nullptr);
    RunFor(1.0);
    ASSERT_EQ(Shown(menu), MenuPanel::Type::Garage);

    // The same shared blocker that a panel switch holds during its fade. The test blocks it by
    // hand and must release it again, or the presses that follow would be ignored too.
    TouchSwallower& blocker = *LoadingAndTouchSwallower::SharedBlocker();
    blocker.DisableTouches();
    menu.OnBackButtonPressed();
    RunFor(1.0);
    EXPECT_EQ(Shown(menu), MenuPanel::Type::Garage) << "a blocked moment is not backed out of";
    blocker.EnableTouches();

    // The garage is shown and touches are free again, so this press starts the way home. The frame
    // after it lets the fade begin before the second press arrives.
    menu.OnBackButtonPressed();
    Frame();
    menu.OnBackButtonPressed();  // During the fade: blocked, so it cannot start a second one.
    RunFor(1.0);
    EXPECT_EQ(Shown(menu), MenuPanel::Type::Multiplayer);
    EXPECT_EQ(ChangerAlpha(menu), 0.0f);
    EXPECT_FALSE(blocker.IsBlocking());
    menu.OnBackButtonPressed();
    Frame();
    EXPECT_EQ(ChangerAlpha(menu), 0.0f) << "back on home does nothing";

    // The home's daily missions close with the back key, as a window does.
    ASSERT_TRUE(Tap("DailyMissionsButton"));
    // The pointer is kept so that the overlay's active state can still be read after the back key
    // has closed it.
    GameObject* missions = GameObject::Find("DailyMissionsOverlay");
    ASSERT_NE(missions, nullptr);
    ASSERT_TRUE(missions->ActiveSelf());
    RunFor(0.6);  // The back key answers once per half second.
    // The key is held through one whole frame, so the menu's update sees it down, and is then
    // released so that it does not stay pressed for later frames.
    Input::SetKey(Key::Escape, true);
    Frame();
    Input::SetKey(Key::Escape, false);
    Frame();
    EXPECT_FALSE(missions->ActiveSelf());
}

// Changes the player's cars directly and expects the open list to follow. No frame runs between a
// change and its check, so the list has to react to the change itself and not on its next update.
TEST_F(MenuManagerTest, TheShownCarListFollowsAnUnlockAPurchaseAndAnUpgrade) {
    MenuManager& menu = BuildMenu();
    menu.SetActivePanel(MenuPanel::Type::Garage, nullptr);
    RunFor(1.0);
    CarSelector* list = menu.carSelector->GetComponent<CarSelector>();
    ASSERT_TRUE(list->gameObject().ActiveInHierarchy());
    PlayerStats& player = PlayerStats::instance();
    // Finds the list's button for a car, skipping references whose button is gone. Returns null
    // when no button carries the ident.
    auto buttonOf = [&](const std::string& ident) -> CarSelectorButton* {
        for (const Ref<CarSelectorButton>& b : list->buttons()) {
            if (b.Get() && b->carIdent() == ident) return b.Get();
        }
        return nullptr;
    };
    CarStats* locked = nullptr;
    // Any locked car will do; the loop keeps the last one it meets. The assert below stops the
    // test if the player owns no locked car to unlock.
    for (const auto& car : player.carsStats) {
        if (car->state == CarStats::State::Locked) locked = car.get();
    }
    ASSERT_NE(locked, nullptr);
    CarSelectorButton* button = buttonOf(locked->carIdent);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->lockedIcon->gameObject().ActiveSelf());
    locked->Unlock();
    EXPECT_FALSE(button->lockedIcon->gameObject().ActiveSelf()) << "an unlocked car loses its lock at once";

    CarStats& current = *player.GetCurrentCarStats();
    CarCorePartStats& part = *current.GetCarCorePartStatsOrdered().front();
    part.Upgrade(current, false);
    const std::string rating = buttonOf(current.carIdent)->performanceLabel->GetText();
    // rfind with position 0 can match just at the start of the text, so a result of 0 means that
    // the label begins with the new rating, whatever follows it.
    EXPECT_EQ(rating.rfind(std::to_string(current.GetCurrentPerformance()), 0), 0u) << rating;

    // The garage panel's customise button carries the badge of the chosen car's new paints (the button itself
    // shows only beside the viewer, which this menu has not loaded).
    Notification* badge = buttonOf(current.carIdent)->customizeButtonNotification.Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->level(), Notification::Level::Type);
    EXPECT_EQ(badge->carIdent(), current.carIdent);
}

TEST_F(MenuManagerTest, AnAbandonedCupCostsThePenaltyOnceAndBooksOneLeagueCard) {
    PlayerStats& stats = Stats();
    // Seen and target points start equal, so any league card found later comes from the abandoned
    // cup and not from an older difference.
    stats.currentLeaguePoints = stats.targetLeaguePoints = 30;
    // A cup ident left in the stats marks a cup that was never finished. It has to be set before
    // BuildMenu, because the menu books the penalty as it opens and then clears the ident.
    stats.cupIDBeingPlayed = "CupCoast";
    stats.cupDifficultyFactor = 1.0f;
    const float difficulty = stats.cupDifficultyFactor;
    // The loading screen is still up, so the card stays queued while the menu books.
    engine->Scenes().CreateScene(SceneLoader::SCENE_NAME_LOADING);
    MenuManager& menu = BuildMenu();
    EXPECT_TRUE(stats.cupIDBeingPlayed.empty());
    EXPECT_EQ(stats.targetLeaguePoints, 30 + CupResult::GetUnfinishedCupLeaguePoints());
    EXPECT_FLOAT_EQ(stats.cupDifficultyFactor, difficulty + CupResult::GetUnfinishedDifficultyResultFactor());
    ASSERT_EQ(LeagueCards(), 1);

    // A second booking before the card was shown (the game quit meanwhile) replaces it, from the points last
    // seen to the newest target.
    const int seen = stats.currentLeaguePoints;
    // Stands for points gained after the first booking. The target ends at 35, which is 30 less
    // the penalty of 10 plus these 15.
    stats.targetLeaguePoints += 15;
    menu.AddLeaguePointsProgress();
    // Still one card after two bookings: the queued card was replaced, not joined by another. The
    // assert also guarantees that the search below finds a card to dereference.
    ASSERT_EQ(LeagueCards(), 1);
    auto card = std::find_if(stats.pendingPrizes.begin(), stats.pendingPrizes.end(),
                             [](const PrizeValue& p) { return p.type == PrizeType::LeaguePoints; });
    EXPECT_EQ(card->leaguePoints.currentPoints, seen);
    EXPECT_EQ(card->leaguePoints.targetPoints, 35);
    EXPECT_EQ(stats.targetLeaguePoints, 35) << "no second penalty";
}

// Reaching a league pays its prizes through the same call that books the card. The claimable state
// is what keeps a second call from paying again.
TEST_F(MenuManagerTest, EqualPointsBookNothingAndAReachedLeaguePaysItsPrizesOnce) {
    PlayerStats& stats = Stats();
    MenuManager& menu = BuildMenu();
    EXPECT_EQ(LeagueCards(), 0) << "no change, no card";

    const LeagueData* bronze = LeagueManager::GetLeagueDataForLeaguePoints(60);
    ASSERT_NE(bronze, nullptr);
    ASSERT_TRUE(LeagueManager::IsLeaguePrizesClaimable(bronze));
    // Five points past the league's threshold, while the seen points stay behind, so there is both
    // a difference to book and a league to pay.
    stats.targetLeaguePoints = bronze->leaguePoints + 5;
    const int soft = stats.currencySoft;
    const std::size_t queued = stats.pendingPrizes.size();
    menu.AddLeaguePointsProgress();
    EXPECT_FALSE(LeagueManager::IsLeaguePrizesClaimable(bronze));
    int softPrizes = 0;
    // Adds up just the soft money the league lists itself. The chest may hold more of it, which is
    // why the balance below is checked as a minimum and not as an exact sum.
    for (const PrizeValue& prize : bronze->prizes) {
        if (prize.type == PrizeType::SoftCurrency) softPrizes += prize.currencyValue.quantity;
    }
    EXPECT_GE(stats.currencySoft, soft + softPrizes) << "the league's money, and the chest's";
    EXPECT_GT(stats.pendingPrizes.size(), queued + 1) << "the card, the money and the chest's prizes";

    const int paid = stats.currencySoft;
    menu.AddLeaguePointsProgress();
    EXPECT_EQ(stats.currencySoft, paid) << "a league's prizes are paid once";
}

}  // namespace
}  // namespace sv::test

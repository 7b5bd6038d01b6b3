// The balance counter, the next-cup card, the bars and the league panel's commit.
#include "MenuTestSupport.h"

#include "data/car/CarStats.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/Cups.h"
#include "data/progress/Leagues.h"
#include "menu/CurrentCarInfo.h"
#include "shop/Currency.h"
#include "shop/progression/CupInfo.h"
#include "shop/progression/LeagueInfo.h"
#include "ui/Label.h"
#include "ui/effects/MenuShine.h"

namespace sv::test {
namespace {

// Up to a distance of 500 the speed stays at 500. Above that it follows an exponential ease-out
// towards 1e7: 501 gives about 507 and 5000 about 31,643. Past the end of the curve the speed
// equals the distance, so the count takes one second.
TEST(CurrencySpeed, CountsAtLeastFiveHundredAndFasterAlongTheEaseOut) {
    struct Case {
        int distance;
        float speed;
    };
    const Case cases[] = {
        {0, 500.0f},
        {300, 500.0f},
        {500, 500.0f},
        {501, 500.0f + (1e7f - 500.0f) * (1.0f - std::pow(2.0f, -10.0f * (1.0f / (1e7f - 500.0f))))},
        {5000, 500.0f + (1e7f - 500.0f) * (1.0f - std::pow(2.0f, -10.0f * (4500.0f / (1e7f - 500.0f))))},
        {10000001, 10000001.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Currency::CountingSpeed(c.distance), c.speed, 0.5f) << c.distance;
    EXPECT_GT(Currency::CountingSpeed(5000), Currency::CountingSpeed(600));
}

TEST(BarFill, AnEmptySpanIsEmptyAndTheShareIsClamped) {
    // The span from 3 to 3 has no width, so a plain division would be by zero; the share is
    // defined as 0 instead.
    EXPECT_EQ(MappedPercentage(5.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(MappedPercentage(-5.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(MappedPercentage(15.0f, 0.0f, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ(MappedPercentage(2.5f, 0.0f, 10.0f), 0.25f);
    EXPECT_FLOAT_EQ(LeagueInfo::GetBarAnimationTime(0, 1, 60, 0), 1.0f) << "a small change lasts a second";
    // The time is twice the share of the span, held between 1 and 2 seconds: 45 of 60 is 0.75,
    // which gives 1.5, while 90 of 60 is clamped to a full bar and gives 2.
    EXPECT_FLOAT_EQ(LeagueInfo::GetBarAnimationTime(0, 45, 60, 0), 1.5f);
    EXPECT_FLOAT_EQ(LeagueInfo::GetBarAnimationTime(0, 90, 60, 0), 2.0f);
    EXPECT_FLOAT_EQ(LeagueInfo::GetBarAnimationTime(600, 620, 600, 600), 2.0f) << "the last league's empty span";
}

using MenuWidgetsTest = MenuTest;

TEST_F(MenuWidgetsTest, TheHeaderBalanceCountsToAGainAndASpendAndIgnoresOtherCurrencies) {
    BuildMenu();
    Currency* soft = GameObject::Find("SoftBalance")->GetComponent<Currency>();
    ASSERT_NE(soft, nullptr);
    const int start = soft->currentShown();
    // At 500 a second these 300 take 0.6 seconds. The check after 0.3 seconds therefore falls
    // midway, and the one after 0.8 seconds falls past the end.
    CurrencyManager::AddCurrency(CurrencyType::Soft, 300);
    CurrencyManager::AddCurrency(CurrencyType::Hard, 50);
    // The target moves as soon as the currency is added, before any frame runs. The 50 of hard
    // currency must not appear in it.
    EXPECT_EQ(soft->currentTarget(), start + 300);
    RunFor(0.3);
    EXPECT_GT(soft->currentShown(), start);
    EXPECT_LT(soft->currentShown(), start + 300) << "it counts at 500 a second";
    RunFor(0.5);
    EXPECT_EQ(soft->currentShown(), start + 300);
    soft->SetCurrency(CurrencyValue(CurrencyType::Soft, 7));
    EXPECT_EQ(soft->currentShown(), start + 300) << "a counter ignores fixed amounts";
    // Counting down uses the same speed: 200 takes 0.4 seconds, inside the 0.6 that follow. The
    // balance ends at 300 - 200 = 100 above the start.
    ASSERT_TRUE(CurrencyManager::SpendCurrency(CurrencyType::Soft, 200));
    RunFor(0.6);
    EXPECT_EQ(soft->currentShown(), start + 100);
}

TEST_F(MenuWidgetsTest, TheCupCardHidesUnusedLapsAndShowsTheSurfacesAgainForACupThatHasThem) {
    BuildMenu();
    GameObject* next = GameObject::Find("NextCup");
    ASSERT_NE(next, nullptr) << "home shows the next cup";
    CupInfo* card = next->GetComponentInChildren<CupInfo>();
    ASSERT_NE(card, nullptr);
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const CupData* cup = league->GetConveyorBeltCup();
    ASSERT_EQ(card->lastCup(), cup->ident);
    // The card has a fixed set of lap labels and shows one for each track of the cup. A shown
    // label without a lap time yet holds the dashes.
    for (std::size_t i = 0; i < card->_fastLapLabels.size(); ++i) {
        EXPECT_EQ(card->_fastLapLabels[i]->gameObject().ActiveSelf(), i < cup->tracks.size()) << i;
        if (i < cup->tracks.size()) {
            EXPECT_EQ(card->_fastLapLabels[i]->GetText(), "--:--.---");
        }
    }

    // A cup without surfaces hides the line; the next cup with surfaces brings it back.
    CupData bare = *cup;
    // A new ident makes this a different cup from the one the card last showed, so the card has a
    // change to notice.
    bare.ident = "BareCup";
    bare.surfaces.clear();
    const std::vector<const CupData*> cups = league->cups;
    // The league now points at a local object, so the saved cups must be put back before this test
    // ends. The check in between is an EXPECT, which lets the restore run even when it fails.
    const_cast<LeagueData*>(league)->cups = {&bare};
    Frame();
    EXPECT_FALSE(card->_surfaceLabel->gameObject().ActiveSelf());
    const_cast<LeagueData*>(league)->cups = cups;
    Frame();
    EXPECT_TRUE(card->_surfaceLabel->gameObject().ActiveSelf());
    EXPECT_EQ(card->_surfaceLabel->GetText(), CupInfo::SurfacesText(*cup));
}

TEST_F(MenuWidgetsTest, TheLeagueBadgeShinesAStreakThenAStarAndWaitsForThePair) {
    BuildMenu();
    GameObject* card = GameObject::Find("LeagueInfoButton");
    ASSERT_NE(card, nullptr);
    LeagueInfo* info = card->GetComponentInParent<LeagueInfo>();
    ASSERT_NE(info, nullptr);
    LeagueIcon* icon = info->_iconContainer->gameObject().GetComponentInChildren<LeagueIcon>();
    ASSERT_NE(icon, nullptr) << "home's league card holds a copy of the badge";
    ASSERT_EQ(icon->_menuShines.size(), 2u);
    MenuShine& streak = *icon->_menuShines[0];
    MenuShine& star = *icon->_menuShines[1];
    // The badge on the card is a copy. Its streak must trigger the star of that same copy, which
    // comparing addresses proves.
    EXPECT_EQ(streak.triggerOnFinish.Get(), &star) << "the copy's chain links its own shines";
    EXPECT_TRUE(streak.autoTrigger);
    EXPECT_FALSE(star.autoTrigger) << "the star plays only after the streak";
    Frame();
    auto* pause = streak.gameObject().GetComponent<MenuShineAutoDelayCalculator>();
    ASSERT_NE(pause, nullptr);
    // The streak's delay covers its own animation, the star's, and a further pause, so the next
    // streak cannot begin while the star is still turning.
    EXPECT_FLOAT_EQ(streak.delayBetweenAnimations,
                    streak.animationDuration + star.animationDuration + pause->delayBetweenEndSequenceAndNext);

    // Both glints are hidden until they play, and each shows only during its own pulse.
    Image* flare = streak.scaleImage.Get();
    Image* sparkle = star.rotateImage.Get();
    ASSERT_TRUE(flare && sparkle);
    EXPECT_FALSE(flare->gameObject().ActiveSelf());
    EXPECT_FALSE(sparkle->gameObject().ActiveSelf());
    // The streak's first pulse comes by itself, a random moment after the badge starts (forcing one as well would
    // play the chain twice).
    const double firstPulseBy = streak.delayBeforeFirstAnimation + streak.delayVarianceBeforeFirstAnimation;
    // Stops at the first frame that shows the flare, which makes the timings below count from the
    // start of the pulse. The bound is the longest start delay the random variance allows.
    for (double t = 0.0; t < firstPulseBy && !flare->gameObject().ActiveSelf(); t += kFrame) Frame();
    ASSERT_TRUE(flare->gameObject().ActiveSelf()) << "the streak plays by itself";
    RunFor(streak.animationDuration * 0.5);
    EXPECT_TRUE(flare->gameObject().ActiveSelf());
    EXPECT_GT(flare->color.w, 0.5f);
    // The rest of the streak plus half of the star lands in the middle of the star's turn, where
    // the flare must be gone and the sparkle visible.
    RunFor(streak.animationDuration * 0.5 + star.animationDuration * 0.5);
    EXPECT_FALSE(flare->gameObject().ActiveSelf());
    EXPECT_TRUE(sparkle->gameObject().ActiveSelf());
    RunFor(star.animationDuration);
    EXPECT_FALSE(sparkle->gameObject().ActiveSelf());
}

TEST_F(MenuWidgetsTest, TheRatingCountsToAnotherCarAndStandsOverThatCarsMaximum) {
    BuildMenu();
    GameObject* shown = GameObject::Find("PR");
    ASSERT_NE(shown, nullptr);
    CurrentPRLabel* rating = shown->GetComponent<CurrentPRLabel>();
    ASSERT_NE(rating, nullptr);
    PlayerStats& player = PlayerStats::instance();
    CarStats* first = player.GetCurrentCarStats();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rating->total(), first->GetMaxPerformance());
    CarStats* other = nullptr;
    // Looks for a car with another maximum; with equal maxima the total would read the same
    // whether or not the label had followed the change.
    for (const auto& car : player.carsStats) {
        if (car->GetMaxPerformance() != first->GetMaxPerformance()) other = car.get();
    }
    ASSERT_NE(other, nullptr);
    // Nothing but the ident changes, and no event is sent here. The label has to pick up the new
    // car in the next frame: its total switches at once, while the rating counts there over time.
    player.currentCarIdent = other->carIdent;
    Frame();
    EXPECT_EQ(rating->total(), other->GetMaxPerformance());
    RunFor(1.2);
    EXPECT_EQ(rating->current(), other->GetCurrentPerformance());
    const std::string text = shown->GetComponent<Label>()->GetText();
    // Searching with the slash in front matches the maximum after it and not the rating before it.
    EXPECT_NE(text.find("/" + std::to_string(other->GetMaxPerformance())), std::string::npos) << text;
    EXPECT_EQ(text.find("/" + std::to_string(first->GetMaxPerformance())), std::string::npos) << text;
}

}  // namespace
}  // namespace sv::test

/*
 * Plays the taps between a race's end and a cleared prize panel. Both functions poll the screen
 * and tap only what can take a tap, so they do not depend on how long animations last.
 * ContinueToNextScene ends when loading begins, and TakeThePrizes expects the prizes to be on show
 * already.
 */
#include "CareerFlow.h"

#include <gtest/gtest.h>

#include "Journey.h"
#include "engine/scene/GameObject.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/results/TricksResume.h"
#include "ui/ButtonCommon.h"

namespace sv {

namespace {

/// The prize panel's full-screen tap area (the menu has other objects named "Backdrop").
constexpr const char* kPrizeTapArea = "PendingPrizes/PendingPrizesPanel/Panel/Backdrop";
// Bounds the loop, so a panel that never empties fails the final check instead of hanging.
constexpr int kMostPrizeCards = 16;
constexpr double kRevealSeconds = 0.6;  ///< Past the bought car's last flash.

}  // namespace

void ContinueToNextScene(Journey& journey) {
    // The condition does the tapping itself each time it is polled, so the result screens may come
    // in different numbers. An empty answer from WhyNotTappable means the tap would land.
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

void TakeThePrizes(Journey& journey, const std::string& shotLabel) {
    for (int card = 0; card < kMostPrizeCards && PrizesShow(); ++card) {
        ASSERT_TRUE(journey.WaitFor(
            [&] {
                return !PrizesShow() || journey.WhyNotTappable(kPrizeTapArea).empty() ||
                       journey.WhyNotTappable("PrizeOk").empty();
            },
            10.0, "the card to take a tap"));
        // The panel may have closed during the wait.
        if (!PrizesShow()) break;
        if (card == 0 && !shotLabel.empty()) {
            journey.Seconds(kRevealSeconds);
            journey.Shot(shotLabel);
        }
        // The summary's button goes first when it can be tapped; otherwise the tap goes to the
        // card's backdrop.
        ASSERT_TRUE(journey.Tap(journey.WhyNotTappable("PrizeOk").empty() ? "PrizeOk" : kPrizeTapArea));
        journey.Seconds(1.0);
    }
    EXPECT_FALSE(PrizesShow());
}

}  // namespace sv

/*
 * Shows and hides a busy overlay, pairing its visuals with the shared touch blocker.
 */
#include "app/boot/LoadingScreen.h"

#include "engine/scene/GameObject.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"

namespace sv {

// Hides only the visuals: calling Hide here would lower the blocker's count without a matching
// Show.
void LoadingScreen::Awake() {
    if (GameObject* g = graphics.Get()) g->SetActive(false);
}

void LoadingScreen::Show() {
    // Without a holder or a blocker the visuals still appear.
    if (LoadingAndTouchSwallower* holder = loadingAndTouchSwallower.Get()) {
        if (TouchSwallower* blocker = holder->touchSwallower.Get()) blocker->DisableTouches();
    }
    if (GameObject* g = graphics.Get()) g->SetActive(true);
}

void LoadingScreen::Hide() {
    if (LoadingAndTouchSwallower* holder = loadingAndTouchSwallower.Get()) {
        if (TouchSwallower* blocker = holder->touchSwallower.Get()) blocker->EnableTouches();
    }
    if (GameObject* g = graphics.Get()) g->SetActive(false);
}

}  // namespace sv

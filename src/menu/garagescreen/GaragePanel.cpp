/*
 * Drives the opening, closing and footer swap that the garage's mode panels share. BeginOpen and
 * BeginClose set the state that needs no animation, AnimatePanel moves the panel's mask wrappers,
 * and RunFooterSwap replaces the footer's buttons between an out and an in animation. The swap
 * reads its target from _garageType, so BeginOpen or BeginClose has to run before it. Touch holds
 * are counted, and the end of each animation gives one back.
 */
#include "menu/garagescreen/GaragePanel.h"

#include "engine/scene/GameObject.h"
#include "menu/garagescreen/GarageFooter.h"
#include "menu/garagescreen/MenuGarage.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
#include "ui/mask/GraphicMaskAnimator.h"
#include "ui/mask/MultiGraphicMaskAnimatorManager.h"

namespace sv {

void HoldTouches(bool hold) {
    TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker();
    if (!blocker) return;
    if (hold) {
        blocker->DisableTouches();
    } else {
        blocker->EnableTouches();
    }
}

// The list is emptied first, so a second call does not record a wrapper twice.
void GaragePanel::GarageAwake() {
    _activeWrappersOnAwake.clear();
    for (GraphicMaskAnimatorInOutWrapper* wrapper :
         gameObject().GetComponentsInChildren<GraphicMaskAnimatorInOutWrapper>(false)) {
        _activeWrappersOnAwake.emplace_back(wrapper);
    }
}

bool GaragePanel::IsOpen() const {
    return gameObject().ActiveSelf();
}

void GaragePanel::BeginOpen(GarageType mode) {
    MenuGarage* screen = garage.Get();
    if (screen) screen->SetGarageType(mode);
    _garageType = mode;
    if (Label* caption = _caption.Get()) caption->SetFontSize(kCaptionOpenSize);
    if (screen) screen->DisableUpgradeParts();
    // Switches the recorded wrappers back on before the panel itself, so the panel appears with
    // the set it had at creation even if some were turned off since.
    for (const auto& wrapper : _activeWrappersOnAwake) {
        if (GraphicMaskAnimatorInOutWrapper* w = wrapper.Get()) w->gameObject().SetActive(true);
    }
    gameObject().SetActive(true);
    if (ButtonCommon* button = modeButton.Get()) button->SetMarkAsSelected(true);
}

// Stores the mode being left for, which RunFooterSwap hands to ActivateContext. The garage's own
// mode is not touched here.
void GaragePanel::BeginClose(GarageType nextMode) {
    _garageType = nextMode;
    if (Label* caption = _caption.Get()) caption->SetFontSize(kCaptionClosedSize);
    if (ButtonCommon* button = modeButton.Get()) button->SetMarkAsSelected(false);
}

void GaragePanel::AnimatePanel(bool in, std::function<void()> then) {
    MenuGarage* screen = garage.Get();
    MultiGraphicMaskAnimatorManager* manager = screen ? screen->animatorManager.Get() : nullptr;
    // Taken before the manager is checked, because finish releases one hold on either path.
    HoldTouches(true);
    // Touches are released before the continuation runs, so a continuation that takes its own
    // hold, such as a footer swap, starts from a balanced count. Without a manager all this
    // happens before AnimatePanel returns.
    auto finish = [then = std::move(then)] {
        HoldTouches(false);
        if (then) then();
    };
    if (!manager) {
        finish();
        return;
    }
    manager->AutoAnimateGraphicMaskAnimatorInOutWrappers(transform(), in, false, finish, true);
}

// Expects the caller to hold one touch count already. Each early exit releases it here, otherwise
// ButtonWrapperCallback does at the end of the swap.
void GaragePanel::RunFooterSwap() {
    MenuGarage* screen = garage.Get();
    GarageFooter* footer = screen ? screen->footer.Get() : nullptr;
    if (!footer) {
        HoldTouches(false);
        return;
    }
    footer->AlphaHideNotifications(true);
    GraphicMaskAnimatorInOutWrapper* wrapper = footer->buttonLayoutMaskAnimatorInOutWrapper.Get();
    GraphicMaskAnimator* out = wrapper ? wrapper->outAnimator.Get() : nullptr;
    if (!out) {
        // A footer without its row animation switches at once.
        footer->ActivateContext(_garageType);
        footer->AlphaShowNotifications(true);
        HoldTouches(false);
        return;
    }
    out->callbackOnFinish.Subscribe(this, &GaragePanel::ButtonWrapperCallback);
    out->StartAnimator();
}

// Serves both halves of the swap and tells them apart by the animator that finished. After the out
// animation it changes the buttons, while the row is hidden, and starts the in animation; after
// that one it shows the badges and releases the touches.
void GaragePanel::ButtonWrapperCallback(GraphicMaskAnimator* animator) {
    if (!animator) return;
    // Each subscription lasts for one run; left in place, the next swap would call this twice.
    animator->callbackOnFinish.Unsubscribe(this, &GaragePanel::ButtonWrapperCallback);
    MenuGarage* screen = garage.Get();
    GarageFooter* footer = screen ? screen->footer.Get() : nullptr;
    GraphicMaskAnimatorInOutWrapper* wrapper = footer ? footer->buttonLayoutMaskAnimatorInOutWrapper.Get() : nullptr;
    if (!footer || !wrapper) {
        HoldTouches(false);
        return;
    }
    if (animator == wrapper->outAnimator.Get()) {
        GraphicMaskAnimator* in = wrapper->inAnimator.Get();
        footer->ActivateContext(_garageType);
        if (!in) {
            footer->AlphaShowNotifications(true);
            HoldTouches(false);
            return;
        }
        in->callbackOnFinish.Subscribe(this, &GaragePanel::ButtonWrapperCallback);
        in->StartAnimator();
    } else {
        footer->AlphaShowNotifications(true);
        HoldTouches(false);
    }
}

}  // namespace sv

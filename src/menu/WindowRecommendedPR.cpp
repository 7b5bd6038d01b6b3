/*
 * Shows the two ratings in a localised warning and keeps one action for each button. A press
 * closes the window and hands its action to the close call instead of running it directly.
 */
#include "menu/WindowRecommendedPR.h"

#include "menu/MenuText.h"

#include "ui/Label.h"
#include "ui/window/Window.h"

namespace sv {

void WindowRecommendedPR::Customize(int currentPR, int recommendedPR, std::function<void()> onPlayAction,
                                    std::function<void()> onGarageAction) {
    if (Label* label = _label.Get()) {
        label->SetText(FormatLocalized("WindowRecommendedPRMessage", currentPR, recommendedPR));
    }
    _onPlayAction = std::move(onPlayAction);
    _onGarageAction = std::move(onGarageAction);
}

void WindowRecommendedPR::OnPlayPressed() {
    CloseThen(_onPlayAction);
}

void WindowRecommendedPR::OnGaragePressed() {
    CloseThen(_onGarageAction);
}

void WindowRecommendedPR::CloseThen(const std::function<void()>& action) {
    Window* window = GetWindow();
    // Without a window there is nothing to close, and the action is not run either.
    if (!window) return;
    if (window->IsClosing()) return;  // A second press while it closes would run the action twice.
    window->Close(action, true);
}

}  // namespace sv

#pragma once

#include <functional>

#include "ui/window/WindowConstraint.h"

namespace sv {

class Label;

/// Warns that the current car is below the league's recommended rating: race anyway, or go to the garage.
class WindowRecommendedPR : public WindowConstraint {
public:
    Ref<Label> _label;

    void Customize(int currentPR, int recommendedPR, std::function<void()> onPlayAction,
                   std::function<void()> onGarageAction);
    void OnPlayPressed();
    void OnGaragePressed();

private:
    void CloseThen(const std::function<void()>& action);

    std::function<void()> _onPlayAction;
    std::function<void()> _onGarageAction;
};

}  // namespace sv

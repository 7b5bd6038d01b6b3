#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "menu/garagescreen/GarageType.h"

namespace sv {

class ButtonCommon;
class GraphicMaskAnimator;
class GraphicMaskAnimatorInOutWrapper;
class Label;
class MenuGarage;

/// What the tuning and customise modes share: how they open and close over the garage, swap the footer's button
/// row behind a mask animation, and hold touches while they move.
class GaragePanel : public Component {
public:
    static constexpr float kCaptionOpenSize = 70.0f;
    static constexpr float kCaptionClosedSize = 50.0f;

    Ref<MenuGarage> garage;
    Ref<ButtonCommon> modeButton;  ///< The garage's button of this mode; marked while it is open.
    Ref<Label> _caption;

    /// Records the mask wrappers that are active under the panel when the garage is created.
    void GarageAwake();
    bool IsOpen() const;
    /// The footer's hide-then-reveal to the buttons of `_garageType`; releases one touch count when revealed.
    void RunFooterSwap();
    void ButtonWrapperCallback(GraphicMaskAnimator* animator);

protected:
    /// The common part of opening: mode, caption, deselection, wrappers, panel active, button marked.
    void BeginOpen(GarageType mode);
    /// Plays the in (or out) animation of the panel's wrappers, touches held, then `then`.
    void AnimatePanel(bool in, std::function<void()> then);
    void BeginClose(GarageType nextMode);

    std::vector<Ref<GraphicMaskAnimatorInOutWrapper>> _activeWrappersOnAwake;
    GarageType _garageType = GarageType::Tuning;
};

/// Takes or releases one count of the shared touch blocker.
void HoldTouches(bool hold);

}  // namespace sv

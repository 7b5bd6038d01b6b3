#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/EventSystem.h"

namespace sv {

/// The HUD's full-screen tap catcher: the intro and the tutorial prompts listen to it to let a tap skip ahead.
/// Its object carries a transparent full-screen graphic that is the raycast target.
class HUDTouchSwallow : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Event<> onPointerDown;
    Event<> onPointerUp;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    /// The same as a finger lifted, with no event data (the automatic player).
    void OnPointerUp() { onPointerUp.Raise(); }
};

}  // namespace sv

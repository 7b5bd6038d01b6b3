#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace sv {

class ControlHandlerScreen;

/// The full-screen target of the race's touches: hands every press, drag and release to the touch driver of the
/// local player's car, and keeps the driver's idea of the screen size up to date.
class RaceTouchArea : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    static ControlHandlerScreen* Driver();
};

}  // namespace sv

/*
 * Relays pointer presses and releases to the subscribers of its two events, dropping the event
 * data.
 */
#include "racehud/hud/HUDTouchSwallow.h"

namespace sv {

void HUDTouchSwallow::OnPointerDown(PointerEventData&) {
    onPointerDown.Raise();
}

void HUDTouchSwallow::OnPointerUp(PointerEventData&) {
    onPointerUp.Raise();
}

}  // namespace sv

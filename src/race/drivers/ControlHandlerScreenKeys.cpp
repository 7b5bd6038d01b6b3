// The arrow keys as touch gestures, for a desktop without a touch screen: left and right hold a finger on that half
// of the screen, up and down put a finger down and swipe it, lifting it when the key is released. The gestures go
// through the same pointer handlers as real touches, so the touch driver's rules apply unchanged.
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "race/drivers/ControlHandlerScreen.h"

namespace sv {
namespace {
// Pointer ids far from the platform's, one per emulated finger.
constexpr int kLeftPointer = 9001;
constexpr int kRightPointer = 9002;
constexpr int kSwipeUpPointer = 9003;
constexpr int kSwipeDownPointer = 9004;
constexpr float kSwipeDragFraction = 0.05f;  ///< Of the screen height per swipe drag event; above the threshold.
}  // namespace

void ControlHandlerScreen::FeedArrowKeys() {
    auto pointerAt = [&](int id, glm::vec2 fraction) {
        PointerEventData e;
        e.pointerId = id;
        e.position = fraction * screenSize;
        e.pressPosition = e.position;
        return e;
    };
    auto hold = [&](Key key, int id, glm::vec2 fraction, bool& down) {
        bool held = Input::GetKey(key);
        if (held && !down) {
            PointerEventData e = pointerAt(id, fraction);
            OnPointerDown(e);
        } else if (!held && down) {
            PointerEventData e = pointerAt(id, fraction);
            OnPointerUp(e);
        }
        down = held;
    };
    auto swipe = [&](Key key, int id, float direction, bool& down) {
        bool held = Input::GetKey(key);
        if (Input::GetKeyDown(key) && !down) {
            PointerEventData e = pointerAt(id, {0.5f, 0.5f});
            OnPointerDown(e);
            e.delta = {0.0f, direction * kSwipeDragFraction * screenSize.y};
            e.dragging = true;
            OnDrag(e);
            down = true;
        } else if (!held && down) {
            PointerEventData e = pointerAt(id, {0.5f, 0.5f});
            OnPointerUp(e);
            down = false;
        }
    };
    hold(Key::LeftArrow, kLeftPointer, {0.25f, 0.5f}, _keyLeftDown);
    hold(Key::RightArrow, kRightPointer, {0.75f, 0.5f}, _keyRightDown);
    swipe(Key::UpArrow, kSwipeUpPointer, 1.0f, _keySwipeUpDown);
    swipe(Key::DownArrow, kSwipeDownPointer, -1.0f, _keySwipeDownDown);
}

}  // namespace sv

/*
 * Turns touches into driving requests. The pointer events keep a list of held fingers, each with
 * the place where it went down and the swipe it made; Update reads that list once per frame for
 * steering, gas and the countdown, and consumes swipes as timed nitro and brake pulses. A finger
 * whose swipe was consumed stays in the list until it is lifted, so it still revs but no longer
 * steers.
 */
#include "race/drivers/ControlHandlerScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace sv {

void ControlHandlerScreen::Start() {
    _pointers.clear();
    transform().SetPosition({0, 0, 0});
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (UIModule* ui = UIModule::Current()) screenSize = glm::vec2(ui->ScreenSize());
    if (createTouchBox) {
        GameObject& canvasObject = GameObject::CreateWith<RectTransform>("TouchCanvas", &transform());
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        canvas.sortingOrder = kTouchCanvasOrder;
        GameObject& box = GameObject::CreateWith<RectTransform>("TouchBox", &canvasObject.transform());
        static_cast<RectTransform&>(box.transform()).Stretch();
        box.AddComponent<TouchBox>();
    }
    float pixelHeight = std::max(screenSize.y, 1.0f);
    // With a half height of 5 units and 1080 pixels, one pixel is about 0.0093 units, so the swipe
    // threshold of 0.15 takes about 16 pixels in one event.
    _pixelToUnit = 2.0f * boxOrthographicSize / pixelHeight;
}

void ControlHandlerScreen::OnPointerDown(PointerEventData& e) {
    Pointer p;
    p.id = e.pointerId;
    p.onDownTime = static_cast<float>(Time::TimeSinceStart());
    p.onDownScreenPercPosition = {e.position.x / std::max(screenSize.x, 1.0f),
                                  e.position.y / std::max(screenSize.y, 1.0f)};
    _pointers.push_back(p);
}

void ControlHandlerScreen::OnPointerUp(PointerEventData& e) {
    auto it = std::find_if(_pointers.begin(), _pointers.end(), [&](const Pointer& p) { return p.id == e.pointerId; });
    if (it != _pointers.end()) _pointers.erase(it);
}

void ControlHandlerScreen::OnDrag(PointerEventData& e) {
    Pointer* p = GetPointer(e.pointerId);
    if (!p || p->used) return;
    // Falls back to the same formula for a drag that arrives before Start has set the scale.
    float pixelToUnit = _pixelToUnit > 0.0f ? _pixelToUnit : 2.0f * boxOrthographicSize / std::max(screenSize.y, 1.0f);
    float dx = e.delta.x * pixelToUnit;
    float dy = e.delta.y * pixelToUnit;
    // One drag event's delta decides, so a swipe is a fast movement; a tie is judged vertically.
    if (std::abs(dx) > std::abs(dy)) {
        if (dx <= -kSwipeThresholdUnits)
            p->swipe = SwipeDirection::Left;
        else if (dx >= kSwipeThresholdUnits)
            p->swipe = SwipeDirection::Right;
    } else {
        if (dy <= -kSwipeThresholdUnits)
            p->swipe = SwipeDirection::Down;
        else if (dy >= kSwipeThresholdUnits)
            p->swipe = SwipeDirection::Up;
    }
}

bool ControlHandlerScreen::UseSwipe(SwipeDirection direction) {
    if (!isTouchEnabled) return false;
    // Takes the oldest matching finger and marks it as used, so one swipe answers one request; a
    // second finger with the same swipe is left for the next call.
    for (Pointer& p : _pointers) {
        if (!p.used && p.swipe == direction) {
            p.used = true;
            return true;
        }
    }
    return false;
}

ControlHandlerScreen::Pointer* ControlHandlerScreen::GetPointer(int id) {
    for (Pointer& p : _pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

glm::vec2 ControlHandlerScreen::GetLastTouchPercPosition() const {
    return _pointers.empty() ? glm::vec2(0.0f) : _pointers.back().onDownScreenPercPosition;
}

int ControlHandlerScreen::PlatformTouchCount() const {
    int keys = int(_keyLeftDown) + int(_keyRightDown) + int(_keySwipeUpDown) + int(_keySwipeDownDown);
    // The key gestures are added to the event system's touches; otherwise Update would drop their
    // pointers as lost while a key is held.
    if (EventSystem* events = EventSystem::Current()) return events->TouchCount() + keys;
    // Without an event system only this handler knows of touches.
    return static_cast<int>(_pointers.size());
}

void ControlHandlerScreen::Update() {
    if (UIModule* ui = UIModule::Current()) screenSize = glm::vec2(ui->ScreenSize());
    if (arrowKeyGestures) FeedArrowKeys();

    // A finger still down from revving on the grid steers nothing until every finger has been lifted once.
    if (!IsWheelDirectionBlocked() && _pointers.empty()) _wheelDirectionTouchInitialized = true;
    _fastStartGas = false;
    _canStartCountdown = !_pointers.empty();
    // Pointers whose up event was lost are dropped.
    if (PlatformTouchCount() == 0) _pointers.clear();
    _fastStartGas = !_pointers.empty();

    if (!_wheelDirectionTouchInitialized) {
        _steerLeft = false;
        _steerRight = false;
    } else {
        bool left = false;
        bool right = false;
        for (const Pointer& p : _pointers) {
            if (p.used) continue;
            // Exactly the middle counts as right. The place of touch down decides, so sliding
            // across the middle does not change the side.
            if (p.onDownScreenPercPosition.x < 0.5f)
                left = true;
            else
                right = true;
        }
        SetSteering(left, right);
    }

    // The pulses run on unscaled time, so slow motion does not stretch them.
    float real = Time::UnscaledDeltaTime();
    _elapsedNitro += real;
    _elapsedBrake += real;
    // Old pulses expire before new swipes are consumed, so a fresh request survives at least until
    // the next Update, even if one frame takes longer than the 0.05 s nitro pulse.
    if (_elapsedNitro >= kNitroPulseSeconds) _nitro = false;
    if (_elapsedBrake >= kBrakePulseSeconds) _brake = false;
    if (isTouchEnabled && UseSwipe(SwipeDirection::Up)) {
        _elapsedNitro = 0.0f;
        _nitro = true;
    }
    // Another swipe down during a pulse restarts its 0.5 s instead of adding to it.
    if (isTouchEnabled && UseSwipe(SwipeDirection::Down)) {
        _elapsedBrake = 0.0f;
        _brake = true;
    }
    CalculateSteerSensitivity();
}

}  // namespace sv

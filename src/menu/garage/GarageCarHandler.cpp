/*
 * Turns the pointer events over the car's picture into orbit and zoom calls on the car preview,
 * and into changes of the full-screen state. A press adds the finger to both `_pointers` and
 * `_positions` and its release removes it from both, so a drag can tell one finger from two. The
 * full-screen state comes from the owning screen's two callbacks, which belong together, or else
 * from the flag kept here. The interface's fade follows the full-screen event, not the press
 * itself.
 */
#include "menu/garage/GarageCarHandler.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"

namespace sv {

double GarageCarHandler::Pointer::GetPointerTime() const {
    return (Time::RealTime() - onStartTime) * 1000.0;
}

bool GarageCarHandler::IsFullscreen() const {
    return isFullscreen ? isFullscreen() : _ownFullscreen;
}

void GarageCarHandler::ChangeState() {
    if (changeFullscreen) {
        changeFullscreen();
        return;
    }
    // Flipped before the event goes out, so a listener that asks IsFullscreen already gets the new
    // state.
    _ownFullscreen = !_ownFullscreen;
    EventManager::Raise(&EventManager::onGarageChangedCarPreviewFullscreen, _ownFullscreen);
}

void GarageCarHandler::OnEnable() {
    EventManager::Subscribe(&EventManager::onGarageChangedCarPreviewFullscreen, this,
                            &GarageCarHandler::OnFullscreenChanged);
}

void GarageCarHandler::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onGarageChangedCarPreviewFullscreen, this,
                              &GarageCarHandler::OnFullscreenChanged);
    // A finger lifted while the surface was hidden never reports its release: forget every finger.
    _pointers.clear();
    _positions.clear();
    _fullscreenOnThisTap = false;
}

void GarageCarHandler::OnDestroy() {
    _fade.Kill();
}

glm::vec2 GarageCarHandler::PointerPosition(int pointerId) const {
    for (const auto& [id, position] : _positions) {
        if (id == pointerId) return position;
    }
    return glm::vec2(0.0f);
}

void GarageCarHandler::OnPointerDown(PointerEventData& e) {
    _pointers.push_back({e.pointerId, Time::RealTime()});
    _positions.emplace_back(e.pointerId, e.position);
    if (canChangeCarPreviewState && !IsFullscreen()) {
        // Keeps the release of this same press, however quick, from leaving full screen again.
        _fullscreenOnThisTap = true;
        ChangeState();
    }
    if (GarageCarPreview* preview = carPreview.Get()) preview->StopRotateInertia();
}

void GarageCarHandler::OnDrag(PointerEventData& e) {
    GarageCarPreview* preview = carPreview.Get();
    if (!preview) return;
    if (GarageCamera* camera = preview->mainCamera()) camera->rotateAutoEnabled = false;
    if (_pointers.size() != 2) {
        preview->Rotate(e.delta);
    } else {
        const Pointer& other = _pointers[0].pointerId == e.pointerId ? _pointers[1] : _pointers[0];
        const glm::vec2 otherPosition = PointerPosition(other.pointerId);
        // The finger's distance to the other one before this move: 100 pixels growing to 125 gives
        // 25 * -0.02, half a unit closer. When both fingers move, each event measures against the
        // other's stored position, so their shares add up.
        const float before = glm::length(e.position - e.delta - otherPosition);
        const float after = glm::length(e.position - otherPosition);
        preview->RotateZoom((after - before) * kPinchUnitsPerPixel);
    }
    for (auto& [id, position] : _positions) {
        if (id == e.pointerId) position = e.position;
    }
}

void GarageCarHandler::OnScroll(PointerEventData& e) {
    if (GarageCarPreview* preview = carPreview.Get()) preview->RotateZoom(e.scrollDelta * kWheelUnitsPerStep);
}

void GarageCarHandler::OnPointerUp(PointerEventData& e) {
    GarageCarPreview* preview = carPreview.Get();
    if (preview) preview->RotateElastic(e.delta);
    auto known =
        std::find_if(_pointers.begin(), _pointers.end(), [&](const Pointer& p) { return p.pointerId == e.pointerId; });
    // A finger that OnDisable has forgotten is not found here, so its late release is no tap.
    if (known != _pointers.end() && glm::length(e.delta) < kTapPixels && known->GetPointerTime() < kTapMilliseconds) {
        if (canChangeCarPreviewState && IsFullscreen() && !_fullscreenOnThisTap) ChangeState();
        if (preview) preview->EnableAutoRotate(true);
    }
    _fullscreenOnThisTap = false;
    std::erase_if(_pointers, [&](const Pointer& p) { return p.pointerId == e.pointerId; });
    std::erase_if(_positions, [&](const auto& p) { return p.first == e.pointerId; });
}

void GarageCarHandler::OnFullscreenChanged(bool fullscreen) {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    _fade.Kill();
    Ref<CanvasGroup> target = *group;
    // Starting from the present alpha lets a fade cut short turn back without a jump.
    const float from = group->alpha;
    _fade = Tween::Value(*this, from, fullscreen ? 0.0f : 1.0f, kFadeSeconds, [target](float a) {
        if (CanvasGroup* g = target.Get()) g->alpha = a;
    });
    // Switched at once rather than when the fade ends, so a group still fading out no longer
    // blocks touches.
    group->blocksRaycasts = !fullscreen;
}

}  // namespace sv

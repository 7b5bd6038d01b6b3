/*
 * Turns pointer events into widget state, visuals and change events. Buttons and toggles first ask
 * IsInteractable, which canvas groups above can veto, then act and raise their event; the slider
 * maps the pointer to a value and the value to anchors. The scroll view moves its content's
 * anchored position on drags, wheel turns and snaps, and LateUpdate carries the motion on between
 * events. Overshoot is the shared measure behind its clamping, drag resistance and spring.
 */
#include "engine/ui/Widgets.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace sv {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        // Starts at the widget's own object. A disabled group is passed over, and one that ignores
        // its parents still has its own say before the climb ends.
        if (auto* group = t->gameObject().GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) break;
        }
    }
    return true;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    ApplyState();
}

void Selectable::OnEnable() {
    ApplyState();
}

void Selectable::OnDisable() {
    // Without this, a widget disabled in mid-press would come back looking pressed.
    _pressed = false;
    ApplyState();
}

void Selectable::ApplyState() {
    // The rest scale is captured once, before any pressed scaling is applied, so repeated presses
    // don't compound. Scales set from elsewhere later are overwritten by the next call.
    if (!_restScaleKnown) {
        _restScale = transform().LocalScale();
        _restScaleKnown = true;
    }
    bool usable = IsInteractable();
    if (Graphic* g = targetGraphic.Get()) {
        g->SetColor(!usable ? disabledColor : _pressed ? pressedColor : normalColor);
    }
    glm::vec3 scale = _pressed && usable ? _restScale * pressedScale : _restScale;
    if (transform().LocalScale() != scale) transform().SetLocalScale(scale);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyState();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

void Toggle::SetIsOn(bool on, bool notify) {
    // Setting the present value again raises no event and leaves the checkmark alone.
    if (_isOn == on) return;
    _isOn = on;
    if (Graphic* g = checkmark.Get()) g->gameObject().SetActive(on);
    if (notify) onValueChanged.Raise(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

float Slider::NormalizedValue() const {
    // An empty or reversed range gives 0 rather than a division by zero. With a range of 10 to 30,
    // a value of 15 gives 0.25.
    return maxValue > minValue ? (_value - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValue(float value, bool notify) {
    // The bounds are sorted because std::clamp requires the lower one first.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::nearbyint(value);
    // Compared after clamping and rounding, so a drag with whole numbers raises the event only
    // when the value steps.
    if (value == _value) return;
    _value = value;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(_value);
}

void Slider::Start() {
    // SetValue skips the visuals when nothing changes, so the initial value has to be shown here.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    // The fill spans its anchors with no offsets: placed in one go, it and its children are laid out once a change
    // rather than three times.
    if (RectTransform* fill = fillRect.Get()) fill->SetPlacement({0, 0}, {t, 1}, {0, 0}, {0, 0});
    if (RectTransform* handle = handleRect.Get()) handle->SetAnchors({t, 0}, {t, 1});
}

void Slider::SetFromScreen(glm::vec2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    Rect r = rt->LocalRect();
    glm::vec3 local = rt->InverseTransformPoint(glm::vec3(screen, 0.0f));
    // With a rectangle from -100 to 100, a local x of 50 gives t = 0.75, which is 7.5 on a range
    // of 0 to 10.
    float t = r.width > 0 ? std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromScreen(e.position);
}

RectTransform& ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return *v;
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) throw MissingReferenceError("a scroll view needs a RectTransform");
    return *rt;
}

float ScrollRect::CanvasScale() const {
    // Pointer deltas are pixels; content moves in the canvas units of its parent.
    glm::vec3 a = View().TransformPoint({0, 0, 0});
    // The length of one viewport unit along x after transforming: at a scale of 2, a drag of 10
    // pixels moves the content 5 units. A collapsed view gives 1, so callers can divide by the
    // result.
    glm::vec3 b = View().TransformPoint({1, 0, 0});
    float s = glm::length(b - a);
    return s > 1e-6f ? s : 1.0f;
}

// Returns how far the content would lie out of bounds at `position`, signed so that subtracting it
// brings the content back. With a view from 0 to 100 and wider content starting at 20, x is 20;
// with content ending at 80, it is -20. Zero means in bounds.
glm::vec2 ScrollRect::Overshoot(glm::vec2 position) const {
    RectTransform* c = content.Get();
    if (!c) return {0, 0};
    Rect view = View().LocalRect();
    Rect local = c->LocalRect();
    // The content's rectangle in the viewport's space when placed at `position`.
    glm::vec2 delta = position - c->AnchoredPosition();
    glm::vec3 min3 = View().InverseTransformPoint(c->TransformPoint({local.x, local.y, 0}));
    glm::vec3 max3 =
        View().InverseTransformPoint(c->TransformPoint({local.x + local.width, local.y + local.height, 0}));
    glm::vec2 min = glm::vec2(min3) + delta;
    glm::vec2 max = glm::vec2(max3) + delta;
    glm::vec2 offset(0.0f);
    for (int a = 0; a < 2; ++a) {
        float viewMin = view.Min()[a];
        float viewMax = view.Max()[a];
        if (max[a] - min[a] <= viewMax - viewMin) {
            // Content smaller than the view stays at its start edge (left, or top).
            float start = a == 0 ? min[a] - viewMin : max[a] - viewMax;
            offset[a] = start;
        } else if (min[a] > viewMin) {
            offset[a] = min[a] - viewMin;
        } else if (max[a] < viewMax) {
            offset[a] = max[a] - viewMax;
        }
    }
    return offset;
}

glm::vec2 ScrollRect::ClampedToBounds(glm::vec2 position) const {
    return position - Overshoot(position);
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    _dragging = true;
    // Grabbing the content abandons a running snap, and onSnapped is not raised for it.
    _snapping = false;
    _velocity = {0, 0};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    glm::vec2 delta = e.delta / CanvasScale();
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    glm::vec2 position = c->AnchoredPosition() + delta;
    // Past the edge the content follows the finger at a third of the speed.
    glm::vec2 over = Overshoot(position);
    position -= over * (2.0f / 3.0f);
    c->SetAnchoredPosition(position);
    onValueChanged.Raise(NormalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
    // NearestChild gives -1 when there is no active child, which SnapTo ignores. Without snapping,
    // the velocity gathered during the drag is left for LateUpdate to use as inertia.
    if (snapToChildren) SnapTo(NearestChild());
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    glm::vec2 delta(0.0f);
    if (vertical) {
        delta.y = -e.scrollDelta * scrollSensitivity;
    } else {
        delta.x = e.scrollDelta * scrollSensitivity;
    }
    // Unlike a drag, the wheel can't push the content past its bounds.
    c->SetAnchoredPosition(ClampedToBounds(c->AnchoredPosition() + delta));
    onValueChanged.Raise(NormalizedPosition());
}

int ScrollRect::NearestChild() const {
    RectTransform* c = content.Get();
    if (!c || c->ChildCount() == 0) return -1;
    // Centres are compared after transforming to a common space, so the children's own anchors and
    // pivots don't matter. On a tie the lower index wins.
    glm::vec2 centre = glm::vec2(View().TransformPoint(glm::vec3(View().LocalRect().Center(), 0)));
    int best = -1;
    float bestDistance = 1e30f;
    for (int i = 0; i < c->ChildCount(); ++i) {
        Transform& child = c->GetChild(i);
        if (!child.gameObject().ActiveInHierarchy()) continue;
        auto* rt = dynamic_cast<RectTransform*>(&child);
        glm::vec2 p =
            rt ? glm::vec2(rt->TransformPoint(glm::vec3(rt->LocalRect().Center(), 0))) : glm::vec2(child.Position());
        float d = glm::length(p - centre);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Needs content and a valid index, which SnapTo checks beforehand. The result is clamped, so a
// child near either end may stop short of the view's centre.
glm::vec2 ScrollRect::ChildTarget(int index) const {
    RectTransform* c = content.Get();
    auto* rt = dynamic_cast<RectTransform*>(&c->GetChild(index));
    glm::vec2 centre = glm::vec2(View().TransformPoint(glm::vec3(View().LocalRect().Center(), 0)));
    glm::vec2 child = rt ? glm::vec2(rt->TransformPoint(glm::vec3(rt->LocalRect().Center(), 0)))
                         : glm::vec2(c->GetChild(index).Position());
    glm::vec2 delta = (centre - child) / CanvasScale();
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    return ClampedToBounds(c->AnchoredPosition() + delta);
}

void ScrollRect::SnapTo(int index, bool animate) {
    RectTransform* c = content.Get();
    if (!c || index < 0 || index >= c->ChildCount()) return;
    _velocity = {0, 0};
    _snapIndex = index;
    // Worked out once, so a child that moves during the animation is not followed.
    _snapTarget = ChildTarget(index);
    // A zero duration must finish here, since LateUpdate divides by it.
    if (!animate || snapSeconds <= 0.0f) {
        c->SetAnchoredPosition(_snapTarget);
        _snapping = false;
        onSnapped.Raise(index);
        return;
    }
    _snapFrom = c->AnchoredPosition();
    _snapElapsed = 0.0f;
    _snapping = true;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    RectTransform* c = content.Get();
    if (!c) return {0, 0};
    glm::vec2 viewSize = View().Size();
    glm::vec2 contentSize = c->Size();
    glm::vec2 range = glm::max(contentSize - viewSize, glm::vec2(0.0f));
    glm::vec2 over = Overshoot(c->AnchoredPosition());
    glm::vec2 out(0.0f);
    // Measured from the left and bottom ends.
    for (int a = 0; a < 2; ++a) {
        // An axis with nothing to scroll reports 0.
        if (range[a] <= 0.0f) continue;
        Rect view = View().LocalRect();
        Rect local = c->LocalRect();
        glm::vec3 min3 = View().InverseTransformPoint(c->TransformPoint({local.x, local.y, 0}));
        // With a view starting at 0, a range of 200 and the content's edge at -50, this gives
        // 0.25.
        out[a] = std::clamp((view.Min()[a] - min3[a]) / range[a], 0.0f, 1.0f);
    }
    (void)over;
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    glm::vec2 now = NormalizedPosition();
    glm::vec2 range = glm::max(c->Size() - View().Size(), glm::vec2(0.0f));
    // The content moves against the scroll direction: going from 0.25 to 0.75 over a range of 200
    // shifts it by -100. No change event is raised.
    glm::vec2 delta = -(p - now) * range;
    c->SetAnchoredPosition(ClampedToBounds(c->AnchoredPosition() + delta));
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Unscaled, so scrolling keeps moving while game time is slowed or paused.
    float dt = Time::UnscaledDeltaTime();
    glm::vec2 position = c->AnchoredPosition();
    if (_snapping) {
        _snapElapsed += dt;
        float t = std::clamp(_snapElapsed / snapSeconds, 0.0f, 1.0f);
        // Eases out: halfway through the time, three quarters of the way is covered.
        float eased = 1.0f - (1.0f - t) * (1.0f - t);
        c->SetAnchoredPosition(_snapFrom + (_snapTarget - _snapFrom) * eased);
        if (t >= 1.0f) {
            // Cleared before the event, so a listener may start another snap.
            _snapping = false;
            onSnapped.Raise(_snapIndex);
        }
        _previousPosition = c->AnchoredPosition();
        return;
    }
    if (_dragging) {
        // Blends towards the latest speed, with a weight of 0.2 for a 0.02 s frame, so that one
        // uneven frame doesn't decide the throw.
        if (dt > 0.0f) _velocity = glm::mix(_velocity, (position - _previousPosition) / dt, std::min(1.0f, dt * 10.0f));
        _previousPosition = position;
        return;
    }
    glm::vec2 over = Overshoot(position);
    bool moved = false;
    for (int a = 0; a < 2; ++a) {
        if (over[a] != 0.0f) {
            // Spring back over `elasticity` seconds.
            float k = elasticity > 0.0f ? std::min(1.0f, dt / elasticity) : 1.0f;
            position[a] -= over[a] * k;
            _velocity[a] = 0.0f;
            // Within half a unit the rest of the distance is added too, so the spring ends exactly
            // on the bound instead of creeping towards it.
            if (std::abs(over[a]) < 0.5f) position[a] -= over[a] * (1.0f - k);
            moved = true;
        } else if (inertia && std::abs(_velocity[a]) > 1.0f) {
            // The power makes the rate the share of speed kept per second, whatever the frame
            // length: at 0.25, half remains after 0.5 s.
            _velocity[a] *= std::pow(decelerationRate, dt);
            position[a] += _velocity[a] * dt;
            moved = true;
        } else {
            _velocity[a] = 0.0f;
        }
    }
    if (moved) {
        c->SetAnchoredPosition(position);
        onValueChanged.Raise(NormalizedPosition());
    }
    _previousPosition = c->AnchoredPosition();
}

}  // namespace sv

/*
 * Turns anchors, pivot, size delta and anchored position into a local position, then hands the
 * resulting rectangle down to child rectangles. Setters store their values and end in Apply, which
 * recurses through ApplyWithin. The local position may also be moved directly between passes;
 * Absorb folds that movement into the anchored position, so code that reads or overwrites the
 * anchored position calls it first.
 */
#include "engine/ui/RectTransform.h"

namespace sv {

void RectTransform::Absorb() const {
    // Before the first Apply there is no written position to compare with.
    if (!_applied) return;
    glm::vec2 local(LocalPosition());
    if (local != _appliedLocal) {
        // Applied at (10, 0) and since moved to (15, 0), the anchored position gains (5, 0).
        // Updating _appliedLocal keeps a second call from adding it again.
        _anchoredPosition += local - _appliedLocal;
        _appliedLocal = local;
    }
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    _anchorMin = v;
    Apply();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    _anchorMax = v;
    Apply();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}
void RectTransform::SetPivot(glm::vec2 v) {
    _pivot = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    // Otherwise the Absorb inside Apply would add a pending move on top of the new value.
    Absorb();
    _anchoredPosition = v;
    Apply();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    _sizeDelta = v;
    Apply();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    Absorb();
    glm::vec2 offsetMax = OffsetMax();
    _sizeDelta = offsetMax - v;
    // The opposite corner stays put: with pivot 0.5 and offsets -50 and 50, v = -30 gives size 80
    // and position 10, so the upper offset is still 10 + 40 = 50.
    _anchoredPosition = v + _sizeDelta * _pivot;
    Apply();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    Absorb();
    glm::vec2 offsetMin = OffsetMin();
    _sizeDelta = v - offsetMin;
    _anchoredPosition = offsetMin + _sizeDelta * _pivot;
    Apply();
}

void RectTransform::Stretch(glm::vec4 insets) {
    Absorb();
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    glm::vec2 offsetMin{insets.x, insets.y};
    glm::vec2 offsetMax{-insets.z, -insets.w};
    _sizeDelta = offsetMax - offsetMin;
    _anchoredPosition = offsetMin + _sizeDelta * _pivot;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parent = ParentRect();
    float parentSize = axis == 0 ? parent.width : parent.height;
    float anchored = (_anchorMax[axis] - _anchorMin[axis]) * parentSize;
    // Anchors 0.25 to 0.75 in a parent 400 wide already span 200, so a size of 300 stores a delta
    // of 100.
    _sizeDelta[axis] = size - anchored;
    Apply();
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* parent = Cast(Parent())) return parent->LocalRect();
    // With an empty parent rectangle the anchors add nothing, and the size is the size delta
    // alone.
    return {};
}

Rect RectTransform::LocalRect() const {
    return RectWithin(ParentRect());
}

Rect RectTransform::RectWithin(const Rect& parent) const {
    glm::vec2 size = (_anchorMax - _anchorMin) * parent.Size() + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetLocalPositionAnchored(glm::vec3 position) {
    SetLocalPosition(position);
    Apply();
}

void RectTransform::SetParentKeepingPlace(Transform* parent) {
    Absorb();
    SetParent(parent, true);
    _applied = false;  // The local position now belongs to the new parent.
    Rect p = ParentRect();
    glm::vec2 anchorRef = p.Min() + p.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
    // The inverse of the sum in ApplyWithin, so the Apply below arrives at the same local
    // position.
    _anchoredPosition = glm::vec2(LocalPosition()) - anchorRef;
    Apply();
}

void RectTransform::SetPlacement(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 sizeDelta,
                                 glm::vec2 anchoredPosition) {
    Absorb();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _sizeDelta = sizeDelta;
    _anchoredPosition = anchoredPosition;
    Apply();
}

void RectTransform::Apply() {
    ApplyWithin(ParentRect());
}

void RectTransform::ApplyWithin(const Rect& parent) {
    Absorb();
    // The pivot sits at the anchored position measured from the anchor reference point (anchors lerped by pivot).
    glm::vec2 anchorRef = parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
    glm::vec3 p = LocalPosition();
    glm::vec2 xy = anchorRef + _anchoredPosition;
    if (p.x != xy.x || p.y != xy.y) SetLocalPosition({xy.x, xy.y, p.z});
    _appliedLocal = xy;
    _applied = true;
    // Each child's rectangle is measured in this one: computed once here rather than again up the whole chain.
    const Rect own = RectWithin(parent);
    for (Transform* child : Children()) {
        // A plain transform ends the recursion: rectangles beneath it are not reached from here.
        if (RectTransform* rt = Cast(child)) rt->ApplyWithin(own);
    }
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    Rect r = LocalRect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

}  // namespace sv

#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Transform.h"

namespace sv {

/// An axis-aligned rectangle in a parent's space, y up.
struct Rect {
    float x = 0.0f;  ///< Left edge.
    float y = 0.0f;  ///< Bottom edge.
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Rect Intersect(const Rect& o) const {
        glm::vec2 mn = glm::max(Min(), o.Min());
        glm::vec2 mx = glm::max(glm::min(Max(), o.Max()), mn);
        return MinMax(mn, mx);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// The transform of a UI element: anchors in the parent rectangle (0..1), a pivot in its own (0..1), and the offset
/// and size difference from the anchored area, in canvas units.
class RectTransform : public Transform {
public:
    RectTransform() { _isRect = true; }
    /// `t` as a rectangle, or nullptr when it is a plain transform (or none).
    static RectTransform* Cast(Transform* t) { return t && t->IsRect() ? static_cast<RectTransform*>(t) : nullptr; }
    static const RectTransform* Cast(const Transform* t) {
        return t && t->IsRect() ? static_cast<const RectTransform*>(t) : nullptr;
    }

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const {
        Absorb();
        return _anchoredPosition;
    }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    /// Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }
    glm::vec2 OffsetMax() const { return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    /// Stretches over the parent with the given insets (left, bottom, right, top).
    void Stretch(glm::vec4 insets = glm::vec4(0.0f));
    /// Sets the size along one axis (0 x, 1 y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rectangle in this object's local space (the pivot is the origin).
    Rect LocalRect() const;
    glm::vec2 Size() const { return LocalRect().Size(); }
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;

    /// Sets the local position by moving the anchored position, so that later layout passes keep it (a direct
    /// SetLocalPosition is undone whenever the parent's rectangle is applied again).
    void SetLocalPositionAnchored(glm::vec3 position);

    /// Moves under another parent keeping its place on screen: the anchored position is recomputed for the new
    /// parent's rectangle (the size delta is kept).
    void SetParentKeepingPlace(Transform* parent);

    /// Sets anchors, size delta and anchored position at once, with one layout pass over the children rather than
    /// one per setter.
    void SetPlacement(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 sizeDelta, glm::vec2 anchoredPosition);

    /// Places the local position from the anchors; called by the layout pass, and after every change.
    void Apply();

private:
    friend class LayoutRebuilder;

    Rect ParentRect() const;
    /// This object's local rectangle inside a parent rectangle (in the parent's local space).
    Rect RectWithin(const Rect& parent) const;
    void ApplyWithin(const Rect& parent);
    /// A local position written directly (a tween, SetPosition) since the last Apply moves the anchored position
    /// with it, so that the next layout pass keeps it.
    void Absorb() const;

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    mutable glm::vec2 _appliedLocal{0.0f};  ///< The local x, y that Apply last wrote.
    mutable bool _applied = false;
    glm::vec2 _sizeDelta{100.0f};
    std::uint64_t _layoutPass = 0;  ///< The last layout pass that found a group or fitter at or below this one.
};

}  // namespace sv

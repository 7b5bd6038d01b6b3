/*
 * Supplies a clip rectangle whose corners can be moved apart from the object's own rectangle.
 * Corner reads and clip queries go through FollowRect first, so a resize is picked up before stale
 * corners are used.
 */
#include "ui/mask/GraphicMaskRect.h"

#include "engine/scene/GameObject.h"

namespace sv {

void GraphicMaskRect::Awake() {
    GetCanvas();
    if (autoAdjustToRectTransform) AdjustToRectTransform();
}

void GraphicMaskRect::LateUpdate() {
    FollowRect();
}

void GraphicMaskRect::FollowRect() const {
    auto* rt = dynamic_cast<const RectTransform*>(&transform());
    if (!rt || !autoAdjustToRectTransform) return;
    const glm::vec2 size = rt->Size();
    // Corners moved by a sweep survive while the size is unchanged; resetting them on each call
    // would cancel the sweep.
    if (size == _followedSize) return;
    const sv::Rect r = rt->LocalRect();
    _localBottomLeft = r.Min();
    _localTopRight = r.Max();
    _followedSize = size;
}

void GraphicMaskRect::AdjustToRectTransform() {
    auto* rt = dynamic_cast<const RectTransform*>(&transform());
    if (!rt) return;
    const sv::Rect r = rt->LocalRect();
    _localBottomLeft = r.Min();
    _localTopRight = r.Max();
    _followedSize = r.Size();
}

glm::vec2 GraphicMaskRect::LocalBottomLeft() const {
    FollowRect();
    return _localBottomLeft;
}

glm::vec2 GraphicMaskRect::LocalTopRight() const {
    FollowRect();
    return _localTopRight;
}

Canvas* GraphicMaskRect::GetCanvas() const {
    if (!_canvas.Get()) _canvas = Ref<Canvas>(GetComponentInParent<Canvas>(true));
    return _canvas.Get();
}

Rect GraphicMaskRect::LocalClipRect() const {
    FollowRect();
    if (cullEverything) return {};
    // An inverted rectangle becomes an empty one: corners (0, 50) and (200, 25) give a height of
    // 0, not -25.
    return Rect::MinMax(_localBottomLeft, glm::max(_localTopRight, _localBottomLeft));
}

Rect GraphicMaskRect::ClipRectIn(const Transform* space) const {
    // Without a canvas above, there is nothing to clip for.
    if (!GetCanvas()) return {-1e9f, -1e9f, 2e9f, 2e9f};
    return RectMask2D::ClipRectIn(space);
}

}  // namespace sv

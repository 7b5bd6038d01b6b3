#pragma once

#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"

namespace sv {

/// A rectangular clip with its own corners in the object's local space (relative to its pivot), moved by the mask
/// animator's sweeps. While `cullEverything` is set, or while the corners make an empty or inverted rectangle,
/// nothing below it shows.
class GraphicMaskRect : public RectMask2D {
public:
    bool autoAdjustToRectTransform = true;  ///< The corners snap to the object's rectangle when its size changes.
    bool cullEverything = false;

    glm::vec2 LocalBottomLeft() const;
    glm::vec2 LocalTopRight() const;
    void SetLocalBottomLeft(glm::vec2 v) { _localBottomLeft = v; }
    void SetLocalTopRight(glm::vec2 v) { _localTopRight = v; }

    /// Corners to the minimum and maximum corner of the object's own rectangle.
    void AdjustToRectTransform();
    /// The nearest canvas on the object or above, cached; nullptr when there is none.
    Canvas* GetCanvas() const;

    Rect ClipRectIn(const Transform* space) const override;

    void Awake() override;
    void LateUpdate() override;

protected:
    Rect LocalClipRect() const override;

private:
    /// Follows a change of the rectangle's size (when auto-adjusting), whoever reads the corners first.
    void FollowRect() const;

    mutable glm::vec2 _localBottomLeft{-100.0f, -100.0f};
    mutable glm::vec2 _localTopRight{100.0f, 100.0f};
    mutable glm::vec2 _followedSize{-1.0f};
    mutable Ref<Canvas> _canvas;
};

}  // namespace sv

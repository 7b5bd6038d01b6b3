/*
 * Turns a screen point into the parent rectangle's local space, then stores its distance from the
 * anchor reference point as the anchored position.
 */
#include "racehud/ScreenPlacement.h"

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace sv {

void SetScreenPosition(RectTransform& element, glm::vec2 screenPixels) {
    auto* parent = dynamic_cast<RectTransform*>(element.Parent());
    if (!parent) {
        element.SetPosition({screenPixels, element.Position().z});
        return;
    }
    glm::vec3 local = parent->InverseTransformPoint({screenPixels, 0.0f});
    Rect rect = parent->LocalRect();
    // With stretched anchors the pivot picks the point between them: anchors at 0.2 and 0.6 with
    // pivot 0.5 give 0.4.
    glm::vec2 anchor = element.AnchorMin() + (element.AnchorMax() - element.AnchorMin()) * element.Pivot();
    glm::vec2 anchorRef = rect.Min() + rect.Size() * anchor;
    element.SetAnchoredPosition(glm::vec2(local) - anchorRef);
}

}  // namespace sv

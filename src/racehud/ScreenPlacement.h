#pragma once

#include <glm/glm.hpp>

namespace sv {

class RectTransform;

/// Puts a UI element's pivot on a screen point (pixels, origin bottom left) through its anchored position, so
/// that the layout pass keeps it there. An element without a rectangle parent is moved directly.
void SetScreenPosition(RectTransform& element, glm::vec2 screenPixels);

}  // namespace sv

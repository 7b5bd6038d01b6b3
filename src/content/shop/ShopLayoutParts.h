#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "content/ui/WidgetKit.h"

namespace sv {

class Image;
class Label;

namespace shoplayout {

// The small pieces that the shop's cards, home pieces and windows are all drawn with.

/// A flat sliced panel of one colour behind `node`'s content; `pixelsPerUnit` sets how round its corners are.
Image& Flat(kit::Node node, glm::vec4 color, float pixelsPerUnit = 1.6f);
/// A label that the screen's component fills in at run time, filling `parent` inside `insets` (left, bottom, right,
/// top; canvas units).
Label& ValueLabel(kit::Node parent, std::string_view name, const kit::TextLook& look,
                  glm::vec4 insets = glm::vec4(0.0f));

}  // namespace shoplayout
}  // namespace sv

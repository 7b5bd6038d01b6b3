#pragma once

// Small builders shared by the garage's layouts.

#include <string_view>

#include <glm/glm.hpp>

#include "content/ui/WidgetKit.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {

class Image;
class Label;
class Notification;

namespace garagelayout {

/// A child placed on an anchor with a size and an offset.
kit::Node At(const kit::Node& parent, std::string_view name, kit::Anchor anchor, glm::vec2 size,
             glm::vec2 offset = {0.0f, 0.0f});
/// A plain or sprite image filling a node.
Image& Fill(const kit::Node& node, std::string_view sprite, glm::vec4 color, bool sliced = true);
/// A label filling a node (text as it stands).
Label& Text(const kit::Node& node, std::string_view name, const kit::TextLook& look);
kit::TextLook Look(kit::TextLook::Face face, float size, glm::vec4 color = glm::vec4(1.0f),
                   HorizontalAlignment align = HorizontalAlignment::Center);
/// The in and out mask sweeps of an element: a clip rectangle on its object and two animators.
GraphicMaskAnimatorInOutWrapper& AddMaskWrapper(GameObject& object, GraphicMaskAnimator::Direction in,
                                                GraphicMaskAnimator::Direction out, float seconds = 0.3f);
/// A badge: a pink dot with an exclamation mark at a corner of `parent`, faded through a canvas group.
Notification& AddBadge(const kit::Node& parent, glm::vec2 offset);

}  // namespace garagelayout
}  // namespace sv

#pragma once

#include <glm/glm.hpp>

#include "content/ui/WidgetKit.h"

namespace sv {

class CarSelector;
class GarageCarPreview;

/// The car list: a clipped scroll row of car buttons (picture, rating, lock, badge), `size` canvas units, centred
/// `bottom` units above the bottom of `parent`. `preview` may be null when the viewer loads later.
CarSelector& BuildCarSelector(kit::Node parent, GarageCarPreview* preview, glm::vec2 size, float bottom);

}  // namespace sv

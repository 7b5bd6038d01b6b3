#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "race/car/Car.h"

namespace sv {

class RoadSurfaceData;

/// The road test's query: every collider on the layer "RoadSurface" under `position`, from 1000 units above it
/// down over 2000 units, as the car reads them.
std::vector<RoadProbeHit> ProbeRoad(glm::vec3 position);

}  // namespace sv

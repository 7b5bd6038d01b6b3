#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "visuals/model/CarMeshBuilder.h"

namespace sv {

struct CarShape;
struct Livery;

/// Where one exhaust blows: the tip of its pipe and the direction of the gas.
struct ExhaustPoint {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

/// The bolted-on parts of a car model, in vertex colours: mirrors, the wing or lip spoiler, exhaust pipes, the
/// splitter, the diffuser and the extras (scoops, lamp pods, roll bars, mud flaps).
struct CarParts {
    CarMeshBuilder mesh;
    std::vector<ExhaustPoint> exhausts;

    /// Every part but a deploying wing, which moves on its own (see BuildDeployingWing). `light` builds the same
    /// parts with fewer segments, for views from afar (see CarMeshBuilder::light).
    static CarParts Build(const CarShape& shape, const Livery& livery, bool light = false);
    /// A deploying wing with its stands at its raised pose; empty when the shape's wing does not deploy.
    static CarMeshBuilder BuildDeployingWing(const CarShape& shape, const Livery& livery, bool light = false);
};

}  // namespace sv

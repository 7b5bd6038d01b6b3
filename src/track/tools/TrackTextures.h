#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace sv {

/// The pictures of a track, painted in code at load: they are our own art and cost no files.
namespace tracktextures {

/// Painted marks of the road: lanes and their lines, in units of the road's width.
struct RoadMarkings {
    float roadWidth = 28.0f;  ///< Units.
    int lanes = 3;
    float edgeLineInset = 0.7f;  ///< Units from the road edge to the edge line.
    float lineWidth = 0.4f;      ///< Units.
    float dashLength = 6.0f;     ///< Units of paint per dash...
    float dashPeriod = 12.0f;    ///< ...in every this many units.
    glm::vec4 asphalt{0.28f, 0.29f, 0.31f, 1.0f};
    glm::vec4 lines{0.95f, 0.95f, 0.92f, 1.0f};
    glm::vec4 laneLines{0.95f, 0.95f, 0.92f, 1.0f};
};

/// Asphalt with grain, worn wheel tracks, solid edge lines and dashed lane lines. u runs across the road (0 left
/// edge), v along it; one picture covers `repeatLength` units of road and tiles along it.
Bitmap Road(const RoadMarkings& markings, float repeatLength, int width = 256, int height = 256,
            std::uint32_t seed = 1);

/// A soft round shadow: `color` in the centre, its alpha falling smoothly to nothing at the picture's rim.
Bitmap SoftDisc(int pixels, glm::vec4 color);

/// A chequered pattern of `cellsX` by `cellsY` squares.
Bitmap Checker(int cellsX, int cellsY, int cellPixels, glm::vec4 a, glm::vec4 b);

}  // namespace tracktextures
}  // namespace sv

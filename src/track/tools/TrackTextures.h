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

/// The road's bare asphalt: grain and worn wheel tracks, and in its alpha how worn the paint over each texel is (the
/// share of the lines' colour that shows). u runs across the road (0 left edge), v along it, and the picture tiles
/// along it. The lines themselves are the road shader's, placed by `Lines`.
Bitmap Road(const RoadMarkings& markings, int width = 256, int height = 256, std::uint32_t seed = 1);

/// Where the road's lines lie in its texture coordinates, as its shader's "_EdgeLines" and "_LaneLines" take them.
struct RoadLines {
    glm::vec4 edgeLines{0.0f};  ///< u where the left edge line starts and its width in u; the right one mirrors it.
    glm::vec4 laneLines{0.0f};  ///< A lane's width and a line's width in u; the dashes' period and length in v.
};

/// The lines of `markings` on a road whose picture repeats every `repeatLength` units along it.
RoadLines Lines(const RoadMarkings& markings, float repeatLength);

/// A soft round shadow: `color` in the centre, its alpha falling smoothly to nothing at the picture's rim.
Bitmap SoftDisc(int pixels, glm::vec4 color);

/// A chequered pattern of `cellsX` by `cellsY` squares.
Bitmap Checker(int cellsX, int cellsY, int cellPixels, glm::vec4 a, glm::vec4 b);

}  // namespace tracktextures
}  // namespace sv

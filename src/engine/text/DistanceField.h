#pragma once

#include <cstdint>
#include <vector>

namespace sv {

/// Turns anti-aliased coverage (0..1, `width` x `height`, rows top down) into a signed distance field with `spread`
/// texels of margin on every side: 0.5 on the outline, 1 at `spread` texels inside, 0 at `spread` outside.
/// Exact Euclidean distances to the edge, with the coverage of edge texels placing the edge within them.
std::vector<uint8_t> DistanceField(const std::vector<float>& coverage, int width, int height, int spread);

}  // namespace sv

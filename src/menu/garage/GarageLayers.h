#pragma once

#include <cstdint>

namespace sv::garage {

// The named layers of the garage set. Cameras select by these numbers.
constexpr int kSetLayer = 0;       ///< "Default": the showroom itself.
constexpr int kPreviewLayer = 16;  ///< "GaragePreview": the car on show.

constexpr std::uint32_t Mask(int layer) {
    return 1u << layer;
}

}  // namespace sv::garage

#pragma once

#include <cstdint>

namespace sv::layers {

// The named layers of the race's objects. Physics and cameras select by these numbers.
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kRoadSurface = 8;  ///< Road and verge colliders that the cars' ground ray reads.
constexpr int kCar = 9;
constexpr int kCarGhost2 = 10;
constexpr int kCarGhost3 = 11;
constexpr int kCarGhost4 = 12;
constexpr int kVSMCaster = 13;   ///< Drawn into the shadow map.
constexpr int kVSMDefault = 14;  ///< Receives the shadow map.

constexpr std::uint32_t Mask(int layer) {
    return 1u << layer;
}

}  // namespace sv::layers

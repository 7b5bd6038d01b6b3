#pragma once

#include <cstdint>

namespace sv {

/// The race's seeded random source. One seed and one input give one race: every random draw of the race code
/// (grid revs, AI lanes and strengths, nitro timers, backfire intervals) comes from here.
class RaceRandom {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5EED5EEDu;

    static void Seed(std::uint64_t seed);
    /// Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform in [min, max); `min` when `max` is not above it.
    static int Range(int min, int max);
    /// Uniform in [0, 1].
    static float Value();

private:
    static std::uint64_t Next();
};

}  // namespace sv

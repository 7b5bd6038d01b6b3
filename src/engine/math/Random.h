#pragma once

#include <cstdint>

namespace sv {

/// The one random source of the game: a seeded generator, so that one seed and one input give one result.
class Random {
public:
    static void Seed(std::uint64_t seed);
    /// Uniform in [0, 1], both ends included.
    static float Value();
    /// Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform in [min, max); `min` when `max` is not above it.
    static int Range(int min, int max);
    /// The next raw 64-bit draw.
    static std::uint64_t Next();
};

}  // namespace sv

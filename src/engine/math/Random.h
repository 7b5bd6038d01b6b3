#pragma once

#include <cstdint>

namespace sv {

/// A seeded generator (xorshift128+) of its own: one seed gives one sequence, whatever else draws elsewhere.
class RandomStream {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5EED5EED12345678ull;

    explicit RandomStream(std::uint64_t seed = kDefaultSeed) { Seed(seed); }
    void Seed(std::uint64_t seed);
    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform in [min, max); `min` when `max` is not above it.
    int Range(int min, int max);
    /// The next raw 64-bit draw.
    std::uint64_t Next();

private:
    std::uint64_t _state[2] = {};
};

/// The shared random source of the game: one seeded stream that menus, effects and sounds draw from. A
/// simulation that must replay from its seed keeps a `RandomStream` of its own instead.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static float Value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static std::uint64_t Next();
    static RandomStream& Shared();
};

}  // namespace sv

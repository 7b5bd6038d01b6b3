#pragma once

#include <cstdint>

namespace sv {

/// A seeded, deterministic random source with its own mapping to ints and floats, so that one seed gives one
/// sequence on every machine. `Shared()` is the game's common source; code that needs its own stream makes one.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();

    /// A float in [0, 1], both ends included.
    float Value();
    /// A float in [min, max], both ends included.
    float Range(float min, float max);
    /// An int in [min, max): `min` when `max` is not above it.
    int Range(int min, int max);

    /// The game's shared source.
    static Random& Shared();
    /// Re-seeds the shared source (the same seed gives the same game).
    static void InitState(std::uint64_t seed) { Shared().Seed(seed); }

private:
    std::uint64_t _state[2] = {};
};

}  // namespace sv

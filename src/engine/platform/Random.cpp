/*
 * Turns a seed into a repeatable stream: Seed fills two state words, NextUInt steps them, and the
 * other draws scale its result, so the order of calls decides which number a caller gets.
 */
#include "engine/platform/Random.h"

namespace sv {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Values of Value() are multiples of 1 / kFloatSteps, so that 0 and 1 are both reachable.
constexpr std::uint32_t kFloatSteps = (1u << 24) - 1;
}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    _state[0] = SplitMix(x);
    _state[1] = SplitMix(x);
    // From an all-zero state NextUInt would return zero forever.
    if (_state[0] == 0 && _state[1] == 0) _state[1] = 1;
}

// xorshift128+, high 32 bits.
std::uint32_t Random::NextUInt() {
    std::uint64_t s1 = _state[0];
    const std::uint64_t s0 = _state[1];
    _state[0] = s0;
    s1 ^= s1 << 23;
    _state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<std::uint32_t>((_state[1] + s0) >> 32);
}

float Random::Value() {
    // The high half of the product lies in 0..kFloatSteps; the largest input gives 16777215, so
    // the division yields exactly 1.
    std::uint32_t step = static_cast<std::uint32_t>((static_cast<std::uint64_t>(NextUInt()) * (kFloatSteps + 1ull)) >> 32);
    return static_cast<float>(step) / static_cast<float>(kFloatSteps);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    // An empty range draws nothing and leaves the sequence where it was.
    if (max <= min) return min;
    // Widened before subtracting, since INT_MIN to INT_MAX does not fit an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

Random& Random::Shared() {
    static Random shared(0x5EED);
    return shared;
}

}  // namespace sv

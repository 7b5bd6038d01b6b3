#include "race/RaceRandom.h"

namespace sv {
namespace {
std::uint64_t gState = RaceRandom::kDefaultSeed;
}

void RaceRandom::Seed(std::uint64_t seed) {
    gState = seed;
}

// SplitMix64: small, fast and the same on every platform and standard library.
std::uint64_t RaceRandom::Next() {
    std::uint64_t z = (gState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float RaceRandom::Value() {
    // 24 random bits over 2^24 - 1, so that both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float RaceRandom::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RaceRandom::Range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

}  // namespace sv

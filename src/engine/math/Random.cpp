#include "engine/math/Random.h"

namespace sv {
namespace {

// splitmix64 spreads a seed over the generator's state.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
    _state[0] = SplitMix(seed);
    _state[1] = SplitMix(seed);
}

std::uint64_t RandomStream::Next() {
    // xorshift128+
    std::uint64_t s1 = _state[0];
    const std::uint64_t s0 = _state[1];
    _state[0] = s0;
    s1 ^= s1 << 23;
    _state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return _state[1] + s0;
}

float RandomStream::Value() {
    // 24 bits, divided by the largest 24-bit value so that 1 can come up.
    constexpr float kScale = 1.0f / 16777215.0f;
    return static_cast<float>(Next() >> 40) * kScale;
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game use without a division per call.
    auto offset = static_cast<std::uint64_t>((static_cast<unsigned __int128>(Next()) * span) >> 64);
    return static_cast<int>(min + static_cast<std::int64_t>(offset));
}

RandomStream& Random::Shared() {
    static RandomStream shared;
    return shared;
}
void Random::Seed(std::uint64_t seed) {
    Shared().Seed(seed);
}
float Random::Value() {
    return Shared().Value();
}
float Random::Range(float min, float max) {
    return Shared().Range(min, max);
}
int Random::Range(int min, int max) {
    return Shared().Range(min, max);
}
std::uint64_t Random::Next() {
    return Shared().Next();
}

}  // namespace sv

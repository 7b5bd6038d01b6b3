#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Dsp.h"

namespace sv {

namespace {
// Above the knee the signal is bent toward the ceiling with a tanh curve whose slope at the knee is 1, so the
// transfer curve has no corner.
constexpr float kKnee = MasterLimiter::kThreshold;
constexpr float kKneeRange = MasterLimiter::kCeiling - kKnee;

float Bend(float x) {
    float a = std::fabs(x);
    if (a <= kKnee) return x;
    float bent = kKnee + kKneeRange * std::tanh((a - kKnee) / kKneeRange);
    return std::copysign(std::min(bent, MasterLimiter::kCeiling * 0.9999f), x);
}
}  // namespace

MasterLimiter::MasterLimiter(float sampleRate)
    : _attack(dsp::TimeCoefficient(kAttackSeconds, sampleRate)),
      _release(dsp::TimeCoefficient(kReleaseSeconds, sampleRate)) {}

void MasterLimiter::Process(std::span<float> stereo) {
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        float peak = std::max(std::fabs(stereo[i]), std::fabs(stereo[i + 1]));
        // Peak envelope: jumps up at once, falls back with the release.
        _envelope = peak > _envelope ? peak : _envelope + (peak - _envelope) * _release;
        float target = _envelope > kThreshold ? kThreshold / _envelope : 1.0f;
        _gain += (target - _gain) * (target < _gain ? _attack : _release);
        stereo[i] = Bend(stereo[i] * _gain);
        stereo[i + 1] = Bend(stereo[i + 1] * _gain);
    }
}

}  // namespace sv

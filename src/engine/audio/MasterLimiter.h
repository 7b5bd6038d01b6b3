#pragma once

#include <span>

namespace sv {

/// The last stage of the mix: a stereo-linked soft limiter that keeps every sample below full scale. Loud passages
/// are turned down smoothly (fast attack, slow release); what still overshoots bends into a soft knee below the
/// ceiling. It adds no delay, so the audio clock stays sample exact.
class MasterLimiter {
public:
    static constexpr float kThreshold = 0.84f;  ///< Peak level (about -1.5 dBFS) above which the gain comes down.
    static constexpr float kCeiling = 0.985f;   ///< No output sample reaches this.
    static constexpr float kAttackSeconds = 0.0008f;
    static constexpr float kReleaseSeconds = 0.18f;

    explicit MasterLimiter(float sampleRate = 48000.0f);
    /// Limits interleaved stereo in place.
    void Process(std::span<float> stereo);
    /// Current gain reduction, 1 when idle (for meters and tests).
    float Gain() const { return _gain; }

private:
    float _attack;
    float _release;
    float _envelope = 0.0f;
    float _gain = 1.0f;
};

}  // namespace sv

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

/// Small signal-processing parts shared by the synthesisers. All run per sample, allocate nothing and keep their
/// state in plain fields, so a voice can hold them by value.
namespace sv::dsp {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kSilenceDb = -80.0f;  ///< Levels at or below this are silence.

inline float DbToGain(float db) {
    return db <= kSilenceDb ? 0.0f : std::pow(10.0f, db / 20.0f);
}
inline float GainToDb(float gain) {
    return gain <= 1e-4f ? kSilenceDb : 20.0f * std::log10(gain);
}
inline float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Coefficient of a one-pole filter that covers 63% of a step in `seconds`.
inline float TimeCoefficient(float seconds, float sampleRate) {
    if (seconds <= 0.0f) return 1.0f;
    return 1.0f - std::exp(-1.0f / (seconds * sampleRate));
}

/// Moves toward a target exponentially, one sample at a time: parameter changes become glides, not clicks.
class Smoother {
public:
    void SetTime(float seconds, float sampleRate) { _coef = TimeCoefficient(seconds, sampleRate); }
    void Reset(float value) { _value = value; }
    float Next(float target) {
        _value += (target - _value) * _coef;
        return _value;
    }
    float Value() const { return _value; }

private:
    float _value = 0.0f;
    float _coef = 1.0f;
};

/// Fast deterministic white noise in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9E3779B9u) : _state(seed ? seed : 1u) {}
    void Seed(std::uint32_t seed) { _state = seed ? seed : 1u; }
    std::uint32_t NextBits() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    float Next() { return static_cast<float>(NextBits() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    /// Uniform in [0, 1).
    float Unit() { return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f); }

private:
    std::uint32_t _state;
};

/// One-pole low-pass; `High` gives the complementary high-pass.
class OnePole {
public:
    void SetCutoff(float hz, float sampleRate) {
        _coef = 1.0f - std::exp(-kTwoPi * std::clamp(hz, 1.0f, sampleRate * 0.49f) / sampleRate);
    }
    float Low(float x) {
        _z += (x - _z) * _coef;
        return _z;
    }
    float High(float x) { return x - Low(x); }
    void Reset(float value = 0.0f) { _z = value; }

private:
    float _z = 0.0f;
    float _coef = 1.0f;
};

/// Topology-preserving state-variable filter: stays stable and quiet when its cutoff moves every sample.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    /// `resonance` 0 is flat (Q 0.5), 1 rings (Q about 20).
    void Set(float cutoffHz, float resonance, float sampleRate) {
        float fc = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
        _g = std::tan(kPi * fc / sampleRate);
        float q = 0.5f + std::clamp(resonance, 0.0f, 1.0f) * 19.5f;
        _k = 1.0f / q;
        _a1 = 1.0f / (1.0f + _g * (_g + _k));
    }
    /// Sets the damping from a quality factor directly (band-pass resonators).
    void SetQ(float cutoffHz, float q, float sampleRate) {
        float fc = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
        _g = std::tan(kPi * fc / sampleRate);
        _k = 1.0f / std::max(q, 0.05f);
        _a1 = 1.0f / (1.0f + _g * (_g + _k));
    }
    Out Process(float x) {
        float v3 = x - _ic2;
        float v1 = _a1 * (_ic1 + _g * v3);
        float v2 = _ic2 + _g * v1;
        _ic1 = 2.0f * v1 - _ic1;
        _ic2 = 2.0f * v2 - _ic2;
        return {v2, v1, x - _k * v1 - v2};
    }
    float Low(float x) { return Process(x).low; }
    float High(float x) { return Process(x).high; }
    /// Band-pass normalised to unity gain at the centre.
    float Band(float x) { return Process(x).band * _k; }
    void Reset() { _ic1 = _ic2 = 0.0f; }

private:
    float _g = 0.1f, _k = 1.4f, _a1 = 1.0f;
    float _ic1 = 0.0f, _ic2 = 0.0f;
};

/// Removes the DC offset that asymmetric pulses and saturation leave (high-pass near 20 Hz).
class DcBlocker {
public:
    void SetCutoff(float hz, float sampleRate) { _r = std::exp(-kTwoPi * hz / sampleRate); }
    float Process(float x) {
        float y = x - _x1 + _r * _y1;
        _x1 = x;
        _y1 = y;
        return y;
    }

private:
    float _r = 0.9974f;
    float _x1 = 0.0f, _y1 = 0.0f;
};

/// Correction that takes the step out of a naive saw or square edge (band-limited edges at small cost).
/// `t` is the phase in [0, 1), `dt` the phase step per sample.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

enum class Wave { Sine, Triangle, Saw, Square, Noise };

/// A band-limited oscillator. The phase is continuous, so frequency changes never click.
class Oscillator {
public:
    void SetPhase(float phase) { _phase = phase - std::floor(phase); }
    float Phase() const { return _phase; }
    /// `dt` = frequency / sample rate; `pulseWidth` shapes the square.
    float Next(Wave wave, float dt, float pulseWidth = 0.5f) {
        dt = std::clamp(dt, 0.0f, 0.49f);
        float t = _phase;
        float y = 0.0f;
        switch (wave) {
            case Wave::Sine: y = std::sin(kTwoPi * t); break;
            case Wave::Saw: y = 2.0f * t - 1.0f - PolyBlep(t, dt); break;
            case Wave::Square: {
                float pw = std::clamp(pulseWidth, 0.05f, 0.95f);
                y = (t < pw ? 1.0f : -1.0f) + PolyBlep(t, dt);
                float t2 = t + 1.0f - pw;
                y -= PolyBlep(t2 - std::floor(t2), dt);
                y -= 2.0f * pw - 1.0f;  // A narrow pulse carries this much DC.
                break;
            }
            // Its harmonics fall 12 dB an octave, so the direct form aliases too little to hear.
            case Wave::Triangle: y = 1.0f - 4.0f * std::fabs(t - 0.5f); break;
            case Wave::Noise: y = _noise.Next(); break;
        }
        _phase += dt;
        if (_phase >= 1.0f) _phase -= 1.0f;
        return y;
    }

private:
    float _phase = 0.0f;
    Noise _noise;
};

/// Attack-decay-sustain-release envelope: linear attack, exponential decay and release. Times in seconds; the
/// coefficients are worked out once, at NoteOn.
class Adsr {
public:
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 0.7f;  ///< Level 0..1.
    float release = 0.15f;

    void NoteOn(float sampleRate) {
        _attackStep = 1.0f / std::max(attack * sampleRate, 1.0f);
        // Decay and release cover 99% of their way (-40 dB) in their time.
        _decayKeep = 1.0f - TimeCoefficient(decay / 4.6f, sampleRate);
        _releaseKeep = 1.0f - TimeCoefficient(release / 4.6f, sampleRate);
        _stage = Stage::Attack;
    }
    void NoteOff() {
        if (_stage != Stage::Idle) _stage = Stage::Release;
    }
    bool IsIdle() const { return _stage == Stage::Idle; }
    float Next() {
        switch (_stage) {
            case Stage::Idle: _level = 0.0f; break;
            case Stage::Attack:
                _level += _attackStep;
                if (_level >= 1.0f) {
                    _level = 1.0f;
                    _stage = Stage::Decay;
                }
                break;
            case Stage::Decay: _level = sustain + (_level - sustain) * _decayKeep; break;
            case Stage::Release:
                _level *= _releaseKeep;
                if (_level < 1e-4f) {
                    _level = 0.0f;
                    _stage = Stage::Idle;
                }
                break;
        }
        return _level;
    }

private:
    enum class Stage { Idle, Attack, Decay, Release };
    Stage _stage = Stage::Idle;
    float _level = 0.0f;
    float _attackStep = 1.0f, _decayKeep = 0.0f, _releaseKeep = 0.0f;
};

/// Smooth saturation that leaves small signals alone and approaches +-1.
inline float SoftClip(float x) {
    // Rational tanh approximation, exact enough below |x| 3 and monotonic beyond.
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

}  // namespace sv::dsp

#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioRenderer.h"
#include "engine/audio/Dsp.h"

namespace sv {

/// The character of one engine. Different cars differ in these; every field has its unit and a sensible default.
struct EngineSoundSettings {
    int cylinders = 4;  ///< 1..16; a four-stroke fires cylinders/2 times per revolution.
    float idleRpm = 850.0f;
    float maxRpm = 7000.0f;
    std::uint32_t seed = 1;       ///< Picks the per-cylinder irregularities.
    float firingSpread = 0.12f;   ///< Timing differences between cylinders, fraction of a firing interval.
    float pulseSpread = 0.35f;    ///< Strength differences between cylinders, 0..1.
    float roughness = 0.3f;       ///< Cycle-to-cycle unsteadiness, strongest at idle, 0..1.
    float exhaustLowHz = 120.0f;  ///< The exhaust's resonances (Hz); they rise a little with rpm.
    float exhaustMidHz = 420.0f;
    float exhaustHighHz = 1300.0f;
    float resonance = 0.5f;         ///< How strongly the exhaust rings, 0..1.
    float brightness = 0.5f;        ///< 0 muffled, 1 raspy.
    float growl = 0.5f;             ///< Saturation under load, 0..1.
    float intakeNoise = 0.3f;       ///< Breath of the intake, 0..1.
    float mechanicalNoise = 0.15f;  ///< Valve-train tick, 0..1.
    float offLoadLevel = 0.6f;      ///< Level with the throttle shut, relative to full load.
    float limiterCutHz = 14.0f;     ///< How often the rev limiter cuts the fuel, per second.
    float volume = 0.8f;            ///< Linear.

    /// Reads the fields present in `json` (same names), keeping defaults for the rest.
    static EngineSoundSettings FromJson(const nlohmann::json& json);
};

/// Turbocharger layer: a whistle that follows boost, and a blow-off valve when the throttle snaps shut.
struct TurboSoundSettings {
    float volume = 0.4f;
    float whistleLowHz = 2400.0f;   ///< Pitch at the start of boost.
    float whistleHighHz = 6500.0f;  ///< Pitch at full boost.
    float spoolUpSeconds = 0.9f;
    float spoolDownSeconds = 0.5f;
    float blowOffVolume = 0.5f;
    float blowOffSeconds = 0.45f;  ///< Seconds for the blow-off hiss to fall 20 dB, at full boost.
    float flutter = 0.0f;          ///< 0 a clean hiss, 1 a fluttering one.

    static TurboSoundSettings FromJson(const nlohmann::json& json);
};

/// Supercharger layer: a whine geared to the crank.
struct SuperchargerSoundSettings {
    float volume = 0.35f;
    float ratio = 13.7f;  ///< Whine cycles per crank revolution (not a whole multiple of the firing order).

    static SuperchargerSoundSettings FromJson(const nlohmann::json& json);
};

/// Gear-shift layer: a clunk as the shift begins, and sometimes a pop from the exhaust on a hard upshift.
struct ShiftSoundSettings {
    float volume = 0.5f;
    float popChance = 0.5f;  ///< Chance of a pop when shifting from more than 70% throttle.

    static ShiftSoundSettings FromJson(const nlohmann::json& json);
};

/// What the game feeds the synthesiser each frame.
struct EngineSoundInputs {
    float rpm = 0.0f;
    float gas = 0.0f;  ///< Throttle 0..1.
    bool shifting = false;
    bool useLimiter = false;  ///< The rev limiter bounces the engine at `rpmLimit`.
    float rpmLimit = 7000.0f;
    float volume = 1.0f;  ///< Linear, on top of the settings' volume.
    float pitch = 1.0f;   ///< Multiplies the engine speed (pitch multiplier and Doppler).
    std::optional<TurboSoundSettings> turbo;
    std::optional<SuperchargerSoundSettings> supercharger;
    std::optional<ShiftSoundSettings> shift;
};

/// Synthesises an engine from its settings and inputs: firing pulses with per-cylinder variation shaped by a
/// body filter and exhaust resonances, load-dependent saturation and brightness, pulse-synchronous intake noise,
/// and the optional turbo, supercharger and shift layers. Every input glides, so nothing clicks when it changes.
/// Thread-safe: the game sets inputs, the mixing thread generates.
class EngineSoundSynth : public AudioStream {
public:
    explicit EngineSoundSynth(const EngineSoundSettings& settings = {}, float sampleRate = 48000.0f);

    void SetSettings(const EngineSoundSettings& settings);
    void SetInputs(const EngineSoundInputs& inputs);
    std::size_t Generate(std::span<float> out) override;

private:
    static constexpr int kMaxCylinders = 16;
    static constexpr int kSubBlock = 32;  ///< Samples between filter coefficient updates.

    void Rebuild();
    void Render(std::span<float> out, const EngineSoundInputs& in);
    void UpdateFilters(float rpm, float load, float rpmNorm, const EngineSoundInputs& in);
    float NextFiringAmplitude(float load, float idleness, bool cut);

    std::mutex _mutex;
    EngineSoundSettings _pendingSettings;
    EngineSoundInputs _pendingInputs;
    bool _settingsChanged = true;

    // Mixing thread only from here on.
    EngineSoundSettings _settings;
    float _rate;
    dsp::Noise _noise;
    std::array<float, kMaxCylinders> _offsets{};     ///< Timing offset of each cylinder, in cycle fractions.
    std::array<float, kMaxCylinders> _amplitudes{};  ///< Strength of each cylinder.
    int _cylinder = 0;
    float _untilFiring = 0.0f;  ///< Cycle fraction until the next firing.
    float _impulseNow = 0.0f;   ///< Excitation for this sample and the next (impulses at fractional positions).
    float _impulseNext = 0.0f;
    float _limiterPhase = 0.0f;
    float _pulseEnvelope = 0.0f;
    float _tickEnvelope = 0.0f;
    dsp::Smoother _rpm, _gas, _volume, _limiterDip;
    dsp::Svf _body1, _body2, _res1, _res2, _res3, _raspHigh, _raspLow, _intake, _tick, _outLow1, _outLow2;
    dsp::DcBlocker _dc, _preDc;
    dsp::OnePole _pulseLow;
    // Filter settings of the current sub-block.
    float _bodyNorm = 1.0f, _pulseNorm = 1.0f, _raspNorm = 1.0f;
    float _envelopeDecay = 0.99f, _tickDecay = 0.9f;
    // Turbo.
    float _spool = 0.0f;
    float _lastGasTarget = 0.0f;
    float _gasPeakRecent = 0.0f;  ///< Highest throttle of the last fraction of a second, for the blow-off.
    float _blowOff = 0.0f;        ///< Envelope of a running blow-off.
    float _blowOffDecay = 0.0f;
    float _blowOffAttack = 0.0f;
    float _flutterPhase = 0.0f;
    dsp::Smoother _turboLevel;
    dsp::Oscillator _whistle;
    dsp::Svf _whistleNoise, _blowBand, _blowHigh;
    // Supercharger.
    float _whinePhase = 0.0f;
    dsp::Smoother _whineLevel;
    // Shift.
    bool _wasShifting = false;
    float _clunk = 0.0f;
    float _thumpPhase = 0.0f;
    int _popCountdown = -1;  ///< Samples until a pending exhaust pop.
    dsp::Svf _clunkLow;
};

}  // namespace sv

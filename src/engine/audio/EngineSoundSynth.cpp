#include "engine/audio/EngineSoundSynth.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace sv {

namespace {

constexpr float kRpmGlideSeconds = 0.03f;
constexpr float kGasGlideSeconds = 0.06f;
constexpr float kVolumeGlideSeconds = 0.05f;
constexpr float kLayerGlideSeconds = 0.04f;
constexpr float kLimiterGlideSeconds = 0.02f;
constexpr float kMinRpm = 60.0f;
constexpr float kShiftThrottle = 0.1f;    ///< Throttle left while a gear change is under way.
constexpr float kLimiterDip = 0.03f;      ///< How far (fraction of the limit) the revs fall while the fuel is cut.
constexpr float kLimiterEngage = 0.985f;  ///< Fraction of the limit at which the limiter starts bouncing.
constexpr float kCutPulseLevel = 0.06f;   ///< What is left of a firing while the fuel is cut.
constexpr float kPreDriveGain = 0.15f;    ///< Scales the unit-level excitation into the saturator's range.
constexpr float kPulseMix = 0.5f;         ///< Broadband pulse against the body (both unit level).
constexpr float kResonanceBoost = 3.0f;   ///< Peak gain of an exhaust resonance at resonance 0.8.
constexpr float kOutputGain = 0.14f;      ///< A full-load note at high rpm is about -16 dBFS RMS at volume 1.
constexpr float kDcCutoffHz = 25.0f;
constexpr float kPreDcCutoffHz = 8.0f;      ///< Below the slowest firing rate (a single cylinder at idle).
constexpr float kBlowOffThreshold = 0.3f;   ///< Throttle below which a lift counts as snapping shut,
constexpr float kBlowOffFrom = 0.6f;        ///< from at least this much throttle,
constexpr float kBlowOffMinSpool = 0.3f;    ///< with at least this much boost built.
constexpr float kGasMemorySeconds = 0.25f;  ///< How long a high throttle is remembered for the blow-off.
constexpr float kFlutterHz = 22.0f;
constexpr float kClunkSeconds = 0.05f;
constexpr float kThumpHz = 65.0f;
constexpr float kPopDelaySeconds = 0.03f;
constexpr float kPopStrength = 3.0f;  ///< Exhaust pop, in mean firings.
constexpr float kPopThrottle = 0.7f;

float Decay(float seconds, float rate) {
    return std::exp(-1.0f / std::max(seconds * rate, 1.0f));
}

template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    if (auto it = json.find(key); it != json.end() && it->is_number()) field = it->get<T>();
}

}  // namespace

EngineSoundSettings EngineSoundSettings::FromJson(const nlohmann::json& json) {
    EngineSoundSettings s;
    Read(json, "cylinders", s.cylinders);
    Read(json, "idleRpm", s.idleRpm);
    Read(json, "maxRpm", s.maxRpm);
    Read(json, "seed", s.seed);
    Read(json, "firingSpread", s.firingSpread);
    Read(json, "pulseSpread", s.pulseSpread);
    Read(json, "roughness", s.roughness);
    Read(json, "exhaustLowHz", s.exhaustLowHz);
    Read(json, "exhaustMidHz", s.exhaustMidHz);
    Read(json, "exhaustHighHz", s.exhaustHighHz);
    Read(json, "resonance", s.resonance);
    Read(json, "brightness", s.brightness);
    Read(json, "growl", s.growl);
    Read(json, "intakeNoise", s.intakeNoise);
    Read(json, "mechanicalNoise", s.mechanicalNoise);
    Read(json, "offLoadLevel", s.offLoadLevel);
    Read(json, "limiterCutHz", s.limiterCutHz);
    Read(json, "volume", s.volume);
    return s;
}

TurboSoundSettings TurboSoundSettings::FromJson(const nlohmann::json& json) {
    TurboSoundSettings s;
    Read(json, "volume", s.volume);
    Read(json, "whistleLowHz", s.whistleLowHz);
    Read(json, "whistleHighHz", s.whistleHighHz);
    Read(json, "spoolUpSeconds", s.spoolUpSeconds);
    Read(json, "spoolDownSeconds", s.spoolDownSeconds);
    Read(json, "blowOffVolume", s.blowOffVolume);
    Read(json, "blowOffSeconds", s.blowOffSeconds);
    Read(json, "flutter", s.flutter);
    return s;
}

SuperchargerSoundSettings SuperchargerSoundSettings::FromJson(const nlohmann::json& json) {
    SuperchargerSoundSettings s;
    Read(json, "volume", s.volume);
    Read(json, "ratio", s.ratio);
    return s;
}

ShiftSoundSettings ShiftSoundSettings::FromJson(const nlohmann::json& json) {
    ShiftSoundSettings s;
    Read(json, "volume", s.volume);
    Read(json, "popChance", s.popChance);
    return s;
}

EngineSoundSynth::EngineSoundSynth(const EngineSoundSettings& settings, float sampleRate)
    : _pendingSettings(settings), _rate(sampleRate) {
    _rpm.SetTime(kRpmGlideSeconds, _rate);
    _gas.SetTime(kGasGlideSeconds, _rate);
    _volume.SetTime(kVolumeGlideSeconds, _rate);
    _limiterDip.SetTime(kLimiterGlideSeconds, _rate);
    _turboLevel.SetTime(kLayerGlideSeconds, _rate);
    _whineLevel.SetTime(kLayerGlideSeconds, _rate);
    _rpm.Reset(settings.idleRpm);
    _dc.SetCutoff(kDcCutoffHz, _rate);
    _preDc.SetCutoff(kPreDcCutoffHz, _rate);
    _clunkLow.Set(700.0f, 0.1f, _rate);
    _blowBand.SetQ(2600.0f, 0.9f, _rate);
    _blowHigh.Set(1000.0f, 0.0f, _rate);
    Rebuild();
    _settingsChanged = false;
}

void EngineSoundSynth::SetSettings(const EngineSoundSettings& settings) {
    std::lock_guard lock(_mutex);
    _pendingSettings = settings;
    _settingsChanged = true;
}

void EngineSoundSynth::SetInputs(const EngineSoundInputs& inputs) {
    std::lock_guard lock(_mutex);
    _pendingInputs = inputs;
}

void EngineSoundSynth::Rebuild() {
    _settings = _pendingSettings;
    _settings.cylinders = std::clamp(_settings.cylinders, 1, kMaxCylinders);
    const int cylinders = _settings.cylinders;
    // The irregularities come from the seed alone, so a car always sounds like itself.
    dsp::Noise pattern(_settings.seed * 2654435761u + 17u);
    float mean = 0.0f;
    for (int k = 0; k < cylinders; ++k) {
        _offsets[k] = (pattern.Unit() - 0.5f) * _settings.firingSpread / static_cast<float>(cylinders);
        _amplitudes[k] = 1.0f + std::clamp(_settings.pulseSpread, 0.0f, 1.0f) * (2.0f * pattern.Unit() - 1.0f);
        mean += _amplitudes[k];
    }
    mean /= static_cast<float>(cylinders);
    for (int k = 0; k < cylinders; ++k) _amplitudes[k] /= mean;
    _noise.Seed(_settings.seed ^ 0x5bd1e995u);
    _cylinder %= cylinders;
}

std::size_t EngineSoundSynth::Generate(std::span<float> out) {
    EngineSoundInputs inputs;
    {
        std::lock_guard lock(_mutex);
        if (_settingsChanged) {
            Rebuild();
            _settingsChanged = false;
        }
        inputs = _pendingInputs;
    }
    Render(out, inputs);
    return out.size();
}

float EngineSoundSynth::NextFiringAmplitude(float load, float idleness, bool cut) {
    const int cylinders = _settings.cylinders;
    const int k = _cylinder;
    _cylinder = (k + 1) % cylinders;
    const float rough = std::clamp(_settings.roughness, 0.0f, 1.0f);

    // The gap to the next firing: even spacing, the cylinders' own offsets, and a little unsteadiness.
    const float base = 1.0f / static_cast<float>(cylinders);
    float interval = base + _offsets[_cylinder] - _offsets[k];
    interval += rough * (0.015f + 0.05f * idleness) * _noise.Next() * base;
    _untilFiring += std::max(interval, 0.4f * base);

    float amplitude = _amplitudes[k] * (1.0f + rough * (0.08f + 0.35f * idleness) * _noise.Next());
    amplitude *= dsp::Lerp(_settings.offLoadLevel, 1.0f, load);
    if (cut) return amplitude * kCutPulseLevel;
    // Off the throttle at speed some firings come weak: the burble of a lifting engine.
    const float weakChance = (1.0f - load) * rough * 0.12f * (1.0f - idleness);
    if (_noise.Unit() < weakChance) amplitude *= 0.25f;
    return amplitude;
}

void EngineSoundSynth::UpdateFilters(float rpm, float load, float rpmNorm, const EngineSoundInputs& in) {
    const EngineSoundSettings& s = _settings;
    const float firingHz = std::max(rpm * in.pitch, kMinRpm) / 120.0f * static_cast<float>(s.cylinders);
    const float bright = std::clamp(s.brightness, 0.0f, 1.0f);
    const float res = std::clamp(s.resonance, 0.0f, 1.0f);

    // The body: a smooth hump per firing, its filter tracking the firing rate so the note follows rpm.
    const float bodyHz = std::clamp(firingHz * (1.6f + 1.2f * bright), 35.0f, 2500.0f);
    _body1.Set(bodyHz, 0.0f, _rate);
    _body2.Set(bodyHz, 0.0f, _rate);
    _bodyNorm = _rate / (2.0f * firingHz);

    // The exhaust's resonances colour the summed pulse as peaking boosts (a band-pass is in phase with its input
    // at its centre, so adding it can only lift that region, never cancel the note).
    const float rise = 1.0f + 0.25f * rpmNorm;
    const float q = 1.5f + 4.0f * res;
    _res1.SetQ(std::min(s.exhaustLowHz * rise, _rate * 0.4f), q, _rate);
    _res2.SetQ(std::min(s.exhaustMidHz * rise, _rate * 0.4f), q, _rate);
    _res3.SetQ(std::min(s.exhaustHighHz * rise, _rate * 0.4f), q, _rate);

    // A broadband copy of each firing: the harmonics the exhaust resonances have to work on.
    const float pulseHz = 2500.0f * (0.6f + 0.8f * bright);
    _pulseLow.SetCutoff(pulseHz, _rate);
    _pulseNorm = _rate / std::sqrt(2.0f * pulseHz * firingHz);

    constexpr float kRaspLowHz = 2000.0f;
    constexpr float kRaspHighHz = 7000.0f;
    _raspHigh.Set(kRaspLowHz, 0.0f, _rate);
    _raspLow.Set(kRaspHighHz, 0.0f, _rate);
    _raspNorm = _rate / std::sqrt(dsp::kPi * (kRaspHighHz - kRaspLowHz) * firingHz);

    _envelopeDecay = Decay(0.35f / firingHz, _rate);
    _tickDecay = Decay(std::max(0.08f / firingHz, 0.0003f), _rate);
    _intake.SetQ(dsp::Lerp(1200.0f, 3200.0f, rpmNorm), 1.5f, _rate);
    _tick.Set(4500.0f, 0.0f, _rate);
    const float openness = std::clamp(0.4f * bright + 0.45f * load + 0.15f * rpmNorm, 0.0f, 1.0f);
    const float outHz = 1800.0f * std::pow(12000.0f / 1800.0f, openness);
    _outLow1.Set(outHz, 0.01f, _rate);
    _outLow2.Set(outHz, 0.01f, _rate);
}

void EngineSoundSynth::Render(std::span<float> out, const EngineSoundInputs& in) {
    const EngineSoundSettings& s = _settings;
    const float idle = std::max(s.idleRpm, 100.0f);
    const float top = std::max(s.maxRpm, idle + 500.0f);
    const float limit = in.rpmLimit > 0.0f ? in.rpmLimit : top;
    const float rpmTarget = std::clamp(in.rpm, 0.0f, limit * 1.02f);
    const bool limiting = in.useLimiter && in.rpm >= limit * kLimiterEngage;
    float gasTarget = std::clamp(in.gas, 0.0f, 1.0f);
    if (in.shifting) gasTarget *= kShiftThrottle;
    const float bright = std::clamp(s.brightness, 0.0f, 1.0f);
    const float res = std::clamp(s.resonance, 0.0f, 1.0f);
    const float growl = std::clamp(s.growl, 0.0f, 1.0f);
    const float frames = static_cast<float>(out.size());

    // Turbo: remember recent throttle, and dump the boost through the blow-off valve on a snap lift.
    _gasPeakRecent = std::max(gasTarget, _gasPeakRecent * std::pow(Decay(kGasMemorySeconds, _rate), frames));
    if (in.turbo && gasTarget < kBlowOffThreshold && _gasPeakRecent > kBlowOffFrom && _spool > kBlowOffMinSpool &&
        _blowOff < 0.05f) {
        _blowOff = 1.0f;
        _blowOffAttack = 0.0f;
        _blowOffDecay = Decay(in.turbo->blowOffSeconds * (0.5f + 0.5f * _spool) / 2.3f, _rate);  // -20 dB at the end.
        _blowOff *= _spool;
        _spool *= 0.3f;
        _gasPeakRecent = 0.0f;
    }
    // Shift: a clunk as the change begins, and sometimes a pop on a hard upshift.
    if (in.shift && in.shifting && !_wasShifting) {
        _clunk = 1.0f;
        _thumpPhase = 0.0f;
        if (_lastGasTarget > kPopThrottle && _noise.Unit() < in.shift->popChance) {
            _popCountdown = static_cast<int>(kPopDelaySeconds * _rate);
        }
    }
    _wasShifting = in.shifting;
    _lastGasTarget = std::clamp(in.gas, 0.0f, 1.0f);

    const float upCoef = in.turbo ? dsp::TimeCoefficient(in.turbo->spoolUpSeconds, _rate) : 0.0f;
    const float downCoef = in.turbo ? dsp::TimeCoefficient(in.turbo->spoolDownSeconds, _rate) : 0.0f;
    const float clunkDecay = Decay(kClunkSeconds, _rate);

    for (std::size_t start = 0; start < out.size(); start += kSubBlock) {
        const std::size_t end = std::min(out.size(), start + kSubBlock);
        const float rpmNow = std::max(_rpm.Value(), kMinRpm);
        const float rpmNorm = std::clamp((rpmNow - idle) / (top - idle), 0.0f, 1.0f);
        const float loadNow = _gas.Value();
        UpdateFilters(rpmNow, loadNow, rpmNorm, in);
        const float idleness = std::clamp(1.0f - (rpmNow - idle) / (0.6f * (top - idle)), 0.0f, 1.0f);
        const float drive = 1.0f + 3.0f * growl * loadNow;
        const float driveNorm = 1.0f / (kPreDriveGain * std::pow(drive, 0.3f));  // More drive is a little louder.
        const float loudness = 0.55f + 0.45f * rpmNorm;
        const float boost = kResonanceBoost * (0.2f + res);
        const float g1 = boost;
        const float g2 = 0.8f * boost;
        const float g3 = 0.6f * boost * (0.3f + 0.7f * loadNow);
        const float raspWeight = 0.6f * bright * (0.25f + 0.75f * loadNow);
        const float intakeLevel =
            0.5f * std::clamp(s.intakeNoise, 0.0f, 1.0f) * (0.15f + 0.85f * loadNow) * (0.3f + 0.7f * rpmNorm);
        const float tickLevel = 0.3f * std::clamp(s.mechanicalNoise, 0.0f, 1.0f) * (0.3f + 0.7f * rpmNorm);
        // Below idle the engine is stalling or off: it fades out rather than ticking at a few hertz.
        const float running = std::clamp((rpmTarget - 0.2f * idle) / (0.3f * idle), 0.0f, 1.0f);

        float whistleHz = 0.0f, turboTarget = 0.0f, spoolTarget = 0.0f;
        if (in.turbo) {
            spoolTarget =
                loadNow > 0.35f ? std::clamp((rpmNow - idle) / (top - idle) * 1.4f, 0.0f, 1.0f) * loadNow : 0.0f;
            whistleHz = dsp::Lerp(in.turbo->whistleLowHz, in.turbo->whistleHighHz, _spool);
            _whistleNoise.SetQ(whistleHz, 10.0f, _rate);
            turboTarget = 1.6f * in.turbo->volume * _spool * _spool * (0.35f + 0.65f * loadNow);
        }
        float whineHz = 0.0f, whineTarget = 0.0f;
        if (in.supercharger) {
            whineHz = rpmNow * in.pitch / 60.0f * in.supercharger->ratio;
            whineTarget = 1.2f * in.supercharger->volume * std::pow(std::clamp(rpmNow / top, 0.0f, 1.2f), 1.5f) *
                          (0.4f + 0.6f * loadNow);
        }

        for (std::size_t i = start; i < end; ++i) {
            // Rev limiter: the fuel is cut in bursts and the revs sag while it is.
            bool cut = false;
            if (limiting) {
                _limiterPhase += s.limiterCutHz / _rate;
                _limiterPhase -= std::floor(_limiterPhase);
                cut = _limiterPhase < 0.45f;
            }
            const float dip = _limiterDip.Next(cut ? 1.0f : 0.0f) * kLimiterDip * limit;
            const float rpm = std::max(_rpm.Next(rpmTarget) - dip, kMinRpm);
            const float load = _gas.Next(gasTarget);
            const float volume = _volume.Next(std::max(0.0f, in.volume * s.volume) * running);
            const float step = rpm * std::max(in.pitch, 0.01f) / 120.0f / _rate;  // Cycles per sample.

            // Firings land between samples: each is split over two, a sample late, so its timing stays exact.
            float x = _impulseNext;
            _impulseNext = 0.0f;
            _untilFiring -= step;
            while (_untilFiring <= 0.0f) {
                const float late = std::min(1.0f, -_untilFiring / step);
                const float a = NextFiringAmplitude(load, idleness, cut);
                x += a * late;
                _impulseNext += a * (1.0f - late);
            }
            if (_popCountdown >= 0 && --_popCountdown < 0) x += kPopStrength;

            _pulseEnvelope = _pulseEnvelope * _envelopeDecay + x;
            _tickEnvelope = _tickEnvelope * _tickDecay + x;
            const float body = _body2.Low(_body1.Low(x)) * _bodyNorm;
            const float pulse = _pulseLow.Low(x) * _pulseNorm * kPulseMix;
            const float rasp = _raspLow.Low(_raspHigh.High(x)) * _raspNorm * raspWeight;
            float sum = body + pulse + rasp;
            sum += g1 * _res1.Band(sum) + g2 * _res2.Band(sum) + g3 * _res3.Band(sum);
            // The pulses are one-sided; centred first, they saturate into odd harmonics rather than a doubled note.
            const float centred = _preDc.Process(sum);
            float v = dsp::SoftClip(centred * loudness * kPreDriveGain * drive) * driveNorm;

            const float n = _noise.Next();
            v += _intake.Band(n) * intakeLevel * (0.35f + 0.325f * std::min(_pulseEnvelope, 2.0f));
            v += _tick.High(n) * tickLevel * std::min(_tickEnvelope, 2.0f);
            v = _outLow2.Low(_outLow1.Low(v));

            if (in.turbo) {
                _spool += (spoolTarget - _spool) * (spoolTarget > _spool ? upCoef : downCoef);
                const float whistle =
                    _whistle.Next(dsp::Wave::Sine, whistleHz / _rate) + 0.6f * _whistleNoise.Band(_noise.Next());
                v += whistle * _turboLevel.Next(turboTarget);
                if (_blowOff > 1e-4f) {
                    _blowOffAttack = std::min(1.0f, _blowOffAttack + 1.0f / (0.006f * _rate));
                    _blowOff *= _blowOffDecay;
                    _flutterPhase += kFlutterHz / _rate;
                    _flutterPhase -= std::floor(_flutterPhase);
                    const float flutter = 1.0f - std::clamp(in.turbo->flutter, 0.0f, 1.0f) * 0.75f *
                                                     (0.5f + 0.5f * std::sin(dsp::kTwoPi * _flutterPhase));
                    const float hiss = _blowHigh.High(_blowBand.Band(_noise.Next()));
                    v += hiss * _blowOff * _blowOffAttack * flutter * in.turbo->blowOffVolume * 12.0f;
                }
            }
            if (in.supercharger) {
                _whinePhase += whineHz / _rate;
                _whinePhase -= std::floor(_whinePhase);
                const float p = dsp::kTwoPi * _whinePhase;
                float whine = std::sin(p) + 0.3f * std::sin(2.0f * p);
                if (3.0f * whineHz < 0.45f * _rate) whine += 0.12f * std::sin(3.0f * p);
                v += whine * _whineLevel.Next(whineTarget);
            }
            if (in.shift && _clunk > 1e-4f) {
                _clunk *= clunkDecay;
                _thumpPhase += kThumpHz / _rate;
                const float thump = std::sin(dsp::kTwoPi * _thumpPhase);
                v += (_clunkLow.Low(_noise.Next()) * 1.5f + thump * 0.8f) * _clunk * in.shift->volume;
            }
            out[i] = _dc.Process(v) * volume * kOutputGain;
        }
    }
}

}  // namespace sv

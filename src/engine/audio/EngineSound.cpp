/*
 * Drives a synthesised engine note from game state once per update. Enabling the component creates
 * the synthesiser if there is none, fills its inputs, then hands it to the renderer as a voice's
 * stream. Each later update turns elapsed time, throttle, rpm, shake and enabled child layers into
 * one input block for the synthesiser, while distance gain and pan go straight to the voice.
 * Disabling drops the voice but keeps the synthesiser.
 */
#include "engine/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {

namespace {
constexpr float kDefaultMinDistance = 4.0f;  ///< Units: about a car length and a half.
constexpr float kDefaultMaxDistance = 200.0f;
constexpr float kMinShakeFraction = 0.3f;  ///< Shortest random waver, as a fraction of shakeLength.
}  // namespace

EngineSound::EngineSound() {
    spatialBlend = 1.0f;
    minDistance = kDefaultMinDistance;
    maxDistance = kDefaultMaxDistance;
}

EngineSound::~EngineSound() {
    if (AudioModule* module = AudioModule::Instance(); module && _run.voice) module->Renderer().Stop(_run.voice);
}

// With no audio module the distance is measured from the world origin.
bool EngineSound::IsCameraNear() const {
    glm::vec3 ears = AudioModule::Instance() ? AudioModule::Instance()->Listener().position : glm::vec3(0.0f);
    return glm::length(transform().Position() - ears) <= cameraNearDistance;
}

void EngineSound::ApplySettings() {
    // Before the first enable there is nothing to update: OnEnable builds the synthesiser from the
    // current `settings`.
    if (_run.synth) _run.synth->SetSettings(settings);
}

void EngineSound::OnEnable() {
    AudioEmitter::OnEnable();
    AudioModule* module = AudioModule::Instance();
    if (!module) return;
    if (!_run.synth)
        _run.synth = std::make_shared<EngineSoundSynth>(settings, static_cast<float>(module->SampleRate()));
    _run.voice = std::make_shared<AudioVoice>();
    // Negative makes the next update use a dt of 0, so time spent disabled moves neither the pedal
    // nor a waver.
    _run.lastUpdate = -1.0;
    // Runs before Play so that the voice starts with real inputs, gain and pan.
    UpdateVoices(module->Listener());
    VoiceStart start;
    start.stream = _run.synth;
    module->Renderer().Play(_run.voice, std::move(start));
}

void EngineSound::OnDisable() {
    if (AudioModule* module = AudioModule::Instance(); module && _run.voice) module->Renderer().Stop(_run.voice);
    _run.voice.reset();
    AudioEmitter::OnDisable();
}

// Gives the level factor for this update; at depth 0.25 it sinks to 0.75 halfway through a waver.
float EngineSound::ShakeGain(float dt) {
    if (!randomShake || shakeLength <= 0.0f) {
        _run.shakeTime = -1.0f;
        return 1.0f;
    }
    if (_run.shakeTime < 0.0f) {
        // Scaled by dt to keep the rate independent of frame rate: 0.25 per second at 60 updates a
        // second is about 0.004 each.
        if (_run.shakeRandom.Unit() >= shakeChance * dt) return 1.0f;
        _run.shakeTime = 0.0f;
        _run.shakeDuration =
            shakeLength * (randomShakeLength ? dsp::Lerp(kMinShakeFraction, 1.0f, _run.shakeRandom.Unit()) : 1.0f);
    }
    _run.shakeTime += dt;
    if (_run.shakeTime >= _run.shakeDuration) {
        _run.shakeTime = -1.0f;
        return 1.0f;
    }
    // A smooth dip and recovery; the synthesiser's own glide keeps it from clicking.
    return 1.0f - std::clamp(shakeVolumeChange, 0.0f, 1.0f) * std::sin(dsp::kPi * _run.shakeTime / _run.shakeDuration);
}

void EngineSound::UpdateVoices(const AudioListenerState& listener) {
    if (!_run.synth || !_run.voice) return;
    const double now = sv::Time::TimeSinceStart();
    const float dt = _run.lastUpdate < 0.0 ? 0.0f : static_cast<float>(now - _run.lastUpdate);
    _run.lastUpdate = now;
    // A zero dt must not reach the division below.
    if (simulateGasPedal && dt > 0.0f) {
        const float seconds = gasPedalPressing ? gasRiseSeconds : gasFallSeconds;
        // Passing 1/dt as the rate makes one update one filter step: pressing from 0 with 0.15 s
        // and dt 1/60 gives about 0.105.
        _run.simulatedGas +=
            ((gasPedalPressing ? 1.0f : 0.0f) - _run.simulatedGas) * dsp::TimeCoefficient(seconds, 1.0f / dt);
    }

    const AudioSpatialMix mix = Spatialise(listener);
    EngineSoundInputs in;
    in.rpm = currentRpm;
    in.gas = GasValue();
    in.shifting = isShifting;
    in.useLimiter = useRpmLimit;
    in.rpmLimit = rpmLimit;
    in.volume = std::max(0.0f, masterVolume) * ShakeGain(dt);
    // Doppler scales the engine speed heard, as the synthesiser makes its note at the pitch asked
    // for.
    in.pitch = std::max(0.01f, pitchMultiplier) * mix.doppler;
    if (auto* turbo = GetComponentInChildren<EngineSoundTurbo>(); turbo && turbo->IsEnabled())
        in.turbo = turbo->settings;
    if (auto* blower = GetComponentInChildren<EngineSoundSupercharger>(); blower && blower->IsEnabled()) {
        in.supercharger = blower->settings;
    }
    if (auto* shift = GetComponentInChildren<EngineSoundShifting>(); shift && shift->IsEnabled())
        in.shift = shift->settings;
    _run.synth->SetInputs(in);

    _run.voice->gain.store(GroupGain() * mix.gain * mix.centreBoost, std::memory_order_relaxed);
    _run.voice->SetPan(mix.pan);
}

}  // namespace sv

#include "engine/audio/AudioEmitter.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/Dsp.h"
#include "engine/scene/Transform.h"

namespace sv {

namespace {
/// Per-channel gain that OpenAL Soft's stereo panning gives a mono sound straight ahead; a 2D mono sound is
/// lifted by its inverse so that it plays at its sample level on both sides.
constexpr float kCentrePanGain = 0.595662f;
constexpr float kSpeedOfSound = 343.0f;   ///< Units (metres) per second.
constexpr float kMaxDopplerShift = 2.0f;  ///< Pitch factor bound either way, against teleports.
constexpr glm::vec3 kAhead{0.0f, 0.0f, 1.0f};
}  // namespace

float AudioEmitter::GroupGain() const {
    if (AudioMixerGroup* group = outputAudioMixerGroup.Get()) return group->EffectiveGain();
    if (AudioModule* module = AudioModule::Instance()) return module->Mixer().Master().EffectiveGain();
    return 1.0f;
}

AudioSpatialMix AudioEmitter::Spatialise(const AudioListenerState& listener) const {
    AudioSpatialMix mix;
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    mix.centreBoost = dsp::Lerp(1.0f / kCentrePanGain, 1.0f, blend);
    if (blend <= 0.0f) return mix;

    const glm::vec3 offset = transform().Position() - listener.position;
    const glm::vec3 local = glm::inverse(listener.rotation) * offset;
    const float distance = glm::length(local);
    const float nearest = std::max(minDistance, 0.001f);
    const float farthest = std::max(maxDistance, nearest);
    const float clamped = std::clamp(distance, nearest, farthest);
    float attenuation = 1.0f;
    switch (rolloffMode) {
        case AudioRolloffMode::Logarithmic: attenuation = nearest / clamped; break;
        case AudioRolloffMode::Linear:
            attenuation = farthest > nearest ? 1.0f - (clamped - nearest) / (farthest - nearest)
                                             : (distance <= nearest ? 1.0f : 0.0f);
            break;
    }
    mix.gain = dsp::Lerp(1.0f, attenuation, blend);

    // Direction fades to the centre as the sound comes inside half its minimum distance, so a sound that passes
    // through the listener's head does not flip from side to side.
    const glm::vec3 direction = distance > 1e-4f ? local / distance : kAhead;
    const float steer = blend * std::clamp(distance / (0.5f * nearest), 0.0f, 1.0f);
    const glm::vec3 pan = glm::mix(kAhead, direction, steer);
    const float panLength = glm::length(pan);
    mix.pan = panLength > 1e-3f ? pan / panLength : kAhead;

    if (dopplerLevel > 0.0f && distance > 1e-4f) {
        const glm::vec3 toSource = offset / distance;
        const float listenerToward = glm::dot(listener.velocity, toSource);
        const float sourceAway = glm::dot(_velocity, toSource);
        float factor = (kSpeedOfSound + listenerToward) / std::max(kSpeedOfSound + sourceAway, 1.0f);
        factor = std::clamp(factor, 1.0f / kMaxDopplerShift, kMaxDopplerShift);
        mix.doppler = 1.0f + (factor - 1.0f) * dopplerLevel * blend;
    }
    return mix;
}

void AudioEmitter::SyncAudio(const AudioListenerState& listener, float realDeltaSeconds) {
    const glm::vec3 position = transform().Position();
    _velocity =
        _hasLastPosition && realDeltaSeconds > 0.0f ? (position - _lastPosition) / realDeltaSeconds : glm::vec3(0.0f);
    _lastPosition = position;
    _hasLastPosition = true;
    UpdateVoices(listener);
}

void AudioEmitter::OnEnable() {
    _hasLastPosition = false;
    if (AudioModule* module = AudioModule::Instance()) module->Register(*this);
}

void AudioEmitter::OnDisable() {
    if (AudioModule* module = AudioModule::Instance()) module->Unregister(*this);
}

void AudioListener::OnEnable() {
    if (AudioModule* module = AudioModule::Instance()) module->Register(*this);
}

void AudioListener::OnDisable() {
    if (AudioModule* module = AudioModule::Instance()) module->Unregister(*this);
}

}  // namespace sv

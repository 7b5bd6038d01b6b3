/*
 * Runs a bundle of particle systems, timed object copies and one sound as a single effect. The
 * particle copies are made once on waking and reused by every Play and Stop, while the timed
 * copies are made afresh by one routine per effect. A shared playing flag turns away repeated
 * calls; it stays set after the last timed copy, until Stop clears it.
 */
#include "track/EffectsGroup.h"

#include "app/audio/AudioManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace sv {

void EffectsGroup::Awake() {
    for (const Ref<ParticleSystem>& original : particlesPrefabs) {
        ParticleSystem* source = original.Get();
        if (!source) continue;
        GameObject& copy = GameObject::Instantiate(source->gameObject(), &transform());
        copy.transform().SetLocalPosition(glm::vec3(0.0f));
        copy.SetActive(true);
        if (auto* particles = copy.GetComponent<ParticleSystem>()) {
            // Stopped at once, so that a system that starts by itself on activation waits for
            // Play.
            particles->Stop(true);
            _particles.emplace_back(*particles);
        }
    }
}

void EffectsGroup::Start() {
    // Must come before the two timers: Play stops all routines of this component and would cancel
    // them.
    if (autoPlay) Play(false);
    if (stopAfterDelay > 0.0f) StartRoutine(StopAfter(stopAfterDelay));
    if (destroyAfterDelay > 0.0f) StartRoutine(DestroyAfter(destroyAfterDelay));
}

void EffectsGroup::Play(bool force) {
    if (_playing && !force) return;
    StopAllRoutines();
    _effectRoutines.clear();
    for (const Ref<ParticleSystem>& p : _particles) {
        if (ParticleSystem* particles = p.Get()) particles->Play();
    }
    for (const EffectLoop& effect : effects) _effectRoutines.push_back(StartRoutine(EffectRoutine(effect)));
    PlaySound();
    _playing = true;
}

void EffectsGroup::PlaySound() const {
    if (!enableAudio) return;
    if (audioEffect == AudioEffect::AudioGroup && !audioGroup.audioClips.empty()) {
        audioGroup.PlayRandomAudioClipInGameSource();
    } else if (audioEffect == AudioEffect::CustomSingle && audioEffectClipSingle) {
        // No source named: the game's own effects source.
        AudioManager::PlayOneShot(audioEffectClipSingle, nullptr, AudioManager::AudioGroup::None);
    }
}

void EffectsGroup::Stop() {
    if (!_playing) return;
    for (const Ref<ParticleSystem>& p : _particles) {
        if (ParticleSystem* particles = p.Get()) particles->Stop();
    }
    // Only the effect routines are stopped, so a pending destroy timer keeps running. Timed copies
    // already made are not tracked and stay under the group.
    for (RoutineHandle handle : _effectRoutines) StopRoutine(handle);
    _effectRoutines.clear();
    _playing = false;
}

void EffectsGroup::SpawnCopy(const EffectLoop& effect) {
    Transform* original = effect.prefab.Get();
    if (!original) return;
    GameObject& copy = GameObject::Instantiate(original->gameObject(), &transform());
    copy.transform().SetLocalPosition(glm::vec3(0.0f));
    copy.SetActive(true);
}

// Takes the effect by value, since the routine outlives the call that starts it. A first delay of
// 0.5, 2 loops and a loop delay of 1 give three copies, at 0.5, 1.5 and 2.5 seconds.
Routine EffectsGroup::EffectRoutine(EffectLoop effect) {
    if (effect.firstDelay > 0.0f) co_await WaitSeconds{effect.firstDelay};
    SpawnCopy(effect);
    if (effect.loops <= 0) {
        while (true) {
            co_await WaitSeconds{effect.loopsDelay};
            SpawnCopy(effect);
        }
    }
    for (int i = 0; i < effect.loops; ++i) {
        co_await WaitSeconds{effect.loopsDelay};
        SpawnCopy(effect);
    }
    co_await NextFrame{};
}

Routine EffectsGroup::StopAfter(float seconds) {
    co_await WaitSeconds{seconds};
    Stop();
}

Routine EffectsGroup::DestroyAfter(float seconds) {
    co_await WaitSeconds{seconds};
    GameObject::Destroy(gameObject());
}

}  // namespace sv

/*
 * Plays one car's sounds through a set of audio sources and drives a synthesised engine note from
 * the car's engine. Start finds or makes the note, and Update then copies rpm, gas and shift state
 * into it each frame. The fade routine changes only engineVolume, which reaches the note through
 * Update. The boost loop, the skid fade and the engine fade run as routines whose handles are
 * kept, so that a later request can cancel one still under way. An empty handle means that nothing
 * is pending.
 */
#include "race/car/CarAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSound.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/RaceMath.h"
#include "race/car/Car.h"

namespace sv {

// An empty reference counts as disabled, so callers may use the source directly once this returns
// true.
bool CarAudio::Enabled(const Ref<AudioSource>& source) {
    AudioSource* s = source.Get();
    return s && s->IsEnabled();
}

// Clips are compared by pointer, so repeated calls with the same clip leave the sound undisturbed.
// The playing state is read before the swap, so a restart depends on what the source was doing
// beforehand; a silent source stays silent.
void CarAudio::Follow(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool restart) {
    if (source.clip == clip) return;
    bool playing = source.IsPlaying();
    source.clip = clip;
    if (restart && playing) source.Play();
}

void CarAudio::PlayOneShot(const std::shared_ptr<AudioClip>& clip) {
    if (clip && Enabled(audioSourceEffects)) audioSourceEffects->PlayOneShot(clip);
}

void CarAudio::PlayOneShotRandom(const std::vector<std::shared_ptr<AudioClip>>& clips) {
    if (clips.empty() || !Enabled(audioSourceEffects)) return;
    // Relies on Range excluding its upper bound: with 3 clips the index must be 0, 1 or 2.
    PlayOneShot(clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))]);
}

void CarAudio::PlayAudioClipStartEngine() {
    if (audioClipStartEngine && Enabled(audioSourceEffects)) {
        audioSourceEffects->PlayOneShot(audioClipStartEngine, engineVolume);
    }
}

float CarAudio::GetEngineStartLength() const {
    return audioClipStartEngine ? audioClipStartEngine->Length() : 0.0f;
}

void CarAudio::EnableEngineSound(bool enable) {
    if (GameObject* engine = engineSound.Get()) engine->SetActive(enable);
}

void CarAudio::PlayAudioClipFire() {
    if (Enabled(audioSourceFire)) audioSourceFire->Play();
}

void CarAudio::StopAudioClipFire() {
    if (Enabled(audioSourceFire)) audioSourceFire->Stop();
}

void CarAudio::StartBoostLoop() {
    if (!Enabled(audioSourceBoost)) return;
    if (audioClipBoostStart) audioSourceBoost->PlayOneShot(audioClipBoostStart);
    // A second boost within the delay replaces the waiting routine, so the wait starts again and
    // only one loop is pending.
    if (_boostLoop) StopRoutine(_boostLoop);
    _boostLoop = StartRoutine(BoostLoop());
}

Routine CarAudio::BoostLoop() {
    co_await WaitSeconds{kBoostLoopDelay};
    // The wait is over, so there is nothing left to cancel. The source is looked up again below
    // because it may have gone or been disabled in the meantime.
    _boostLoop = {};
    if (AudioSource* source = audioSourceBoost.Get(); source && source->IsEnabled() && audioClipBoostLoop) {
        source->clip = audioClipBoostLoop;
        source->loop = true;
        source->Play();
    }
}

void CarAudio::StopBoostLoop() {
    // Cancelled before the source is checked: after a boost of 0.3 seconds the loop would
    // otherwise still start at 0.5 seconds, with nothing left to end it.
    if (_boostLoop) {
        StopRoutine(_boostLoop);
        _boostLoop = {};
    }
    if (!Enabled(audioSourceBoost)) return;
    audioSourceBoost->Stop();
    // Comes after Stop, so that Stop acts on the loop and not on the end clip.
    if (audioClipBoostEnd) audioSourceBoost->PlayOneShot(audioClipBoostEnd);
}

void CarAudio::UpdateAudioClipBraking() {
    // Braking shares the skid clip of the surface. Without a restart, a new surface does not set
    // off the brake sound again.
    if (Enabled(audioSourceBraking)) Follow(*audioSourceBraking, surfaceSkidClip, false);
}

void CarAudio::PlayAudioClipBraking() {
    // The brake sound never starts over a playing skid sound.
    if (Enabled(audioSourceSkidding) && !audioSourceSkidding->IsPlaying() && audioSourceBraking) {
        audioSourceBraking->Play();
    }
}

void CarAudio::StopAudioClipBraking() {
    if (Enabled(audioSourceBraking)) audioSourceBraking->Stop();
}

void CarAudio::SetAudioClipBrakingVolume(float volume) {
    if (AudioSource* s = audioSourceBraking.Get()) s->volume = volume;
}

void CarAudio::PlayAudioClipMoving() {
    if (Enabled(audioSourceMoving) && !audioSourceMoving->IsPlaying()) audioSourceMoving->Play();
}

void CarAudio::StopAudioClipMoving() {
    if (Enabled(audioSourceMoving)) audioSourceMoving->Stop();
}

void CarAudio::UpdateAudioClipMoving() {
    if (Enabled(audioSourceMoving)) Follow(*audioSourceMoving, surfaceMoveClip, true);
}

void CarAudio::SetAudioClipMovingVolume(float volume) {
    if (Enabled(audioSourceMoving)) audioSourceMoving->volume = volume;
}

void CarAudio::UpdateAudioClipSkid() {
    if (Enabled(audioSourceSkidding)) Follow(*audioSourceSkidding, surfaceSkidClip, true);
}

void CarAudio::SetSkidVolume(float volume) {
    if (AudioSource* s = audioSourceSkidding.Get()) s->volume = volume;
}

void CarAudio::PlayAudioClipSkidding() {
    // A fade left running would stop the source shortly after the new skid began.
    if (_skidFade) {
        StopRoutine(_skidFade);
        _skidFade = {};
    }
    if (Enabled(audioSourceSkidding) && !audioSourceSkidding->IsPlaying()) audioSourceSkidding->Play();
}

void CarAudio::StopAudioClipSkidding() {
    if (Enabled(audioSourceSkidding)) audioSourceSkidding->Stop();
    if (_skidFade) {
        StopRoutine(_skidFade);
        _skidFade = {};
    }
}

void CarAudio::FadeOutAndStopSkidVolume() {
    if (!Enabled(audioSourceSkidding) || !audioSourceSkidding->IsPlaying()) return;
    if (_skidFade) StopRoutine(_skidFade);
    _skidFade = StartRoutine(SkidFadeOut());
}

// Volume falls linearly from full, whatever it was before: with 0.2 of the 0.5 seconds left it is
// 0.4.
Routine CarAudio::SkidFadeOut() {
    float remaining = kSkidFadeOutSeconds;
    while (remaining > 0.0f) {
        co_await NextFrame{};
        remaining -= Time::DeltaTime();
        SetSkidVolume(std::max(remaining, 0.0f) / kSkidFadeOutSeconds);
    }
    if (AudioSource* s = audioSourceSkidding.Get()) {
        s->Stop();
        // Full volume is restored once the source is silent, so the next skid does not start
        // muted.
        s->volume = 1.0f;
    }
    _skidFade = {};
}

void CarAudio::PlayAudioClipPuddle(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* s = audioSourcePuddle.Get();
    if (!s || !s->IsEnabled() || !clip) return;
    // Repeated requests for the same puddle clip let it play on instead of restarting it.
    if (s->IsPlaying() && s->clip == clip) return;
    s->clip = clip;
    s->Play();
}

void CarAudio::StopAudioClipPuddle() {
    if (Enabled(audioSourcePuddle)) audioSourcePuddle->Stop();
}

void CarAudio::PlayAudioClipMuffler() {
    EngineSound* note = engine.Get();
    // Pops are heard only near the camera, from the engine-sound objects while they are on.
    if (audioClipsMufflers.empty() || !note || !note->gameObject().ActiveInHierarchy() || !note->IsCameraNear()) return;
    AudioSource* source = _mufflerSource.Get();
    if (!source) {
        source = &note->gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
        _mufflerSource = *source;
    }
    // Copied from the engine note at every pop, so that pops carry the same distance range and
    // mixer group even if the note's values have changed.
    source->spatialBlend = note->spatialBlend;
    source->minDistance = note->minDistance;
    source->maxDistance = note->maxDistance;
    source->outputAudioMixerGroup = note->outputAudioMixerGroup;
    source->pitch = Random::Range(kMufflerMinPitch, kMufflerMaxPitch);
    source->loop = false;
    source->clip =
        audioClipsMufflers[static_cast<std::size_t>(Random::Range(0, static_cast<int>(audioClipsMufflers.size())))];
    source->Play();
}

void CarAudio::Start() {
    Car* car = GetComponent<Car>();
    // A note already supplied keeps its own settings and spatial blend; only one made here takes
    // them from this component.
    if (!engine) {
        GameObject* holder = engineSound.Get();
        if (!holder) {
            holder = &GameObject::Create("EngineSound", &transform());
            engineSound = *holder;
        }
        EngineSound& note = holder->AddComponent<EngineSound>();
        note.settings = engineSettings;
        note.spatialBlend = 1.0f;
        engine = note;
    }
    EngineSound& note = *engine;
    note.pitchMultiplier = enginePitch;
    note.masterVolume = engineVolume;
    note.rpmLimit = car && car->engine ? car->engine->skillMaxRPM() : note.rpmLimit;
    note.simulateGasPedal = false;
    note.randomShake = true;
    note.shakeVolumeChange = 0.25f;
    note.shakeChance = 0.25f;
    note.randomShakeLength = true;
    // Comes last, once the settings and the values above are in place.
    note.ApplySettings();
}

void CarAudio::Update() {
    EngineSound* note = engine.Get();
    Car* car = GetComponent<Car>();
    CarEngine* motor = car ? car->engine.Get() : nullptr;
    if (!note || !motor || !note->gameObject().ActiveInHierarchy()) return;
    // In neutral the limit keeps its last value, and useRpmLimit below is on only then. In gear
    // the limit includes the boost's extra rpm.
    if (!motor->neutral()) note->rpmLimit = motor->skillMaxRPM() + motor->boostIncRPM();
    note->masterVolume = engineVolume;
    note->gasPedalPressing = motor->gas;
    // The pedal value has two levels: 1 with gas on and a multiplier above 0.5, otherwise 0.5,
    // even with the gas off.
    note->gasPedalValue = motor->gas && motor->gasMultiplier > 0.5f ? 1.0f : 0.5f;
    note->isShifting = motor->shiftingUp();
    // The heard rpm glides instead of jumping: in a frame of 0.02 seconds it moves by at most 200.
    note->currentRpm = race::MoveTowards(note->currentRpm, motor->rpm(), kEngineRpmFollowPerSecond * Time::DeltaTime());
    note->useRpmLimit = motor->neutral();
}

void CarAudio::FadeEngineVolume(float target, float seconds) {
    if (_engineFade) StopRoutine(_engineFade);
    _engineFade = StartRoutine(EngineVolumeFade(target, seconds));
}

// Starts from the current volume, so a fade that replaces another continues without a jump. The
// ease is fast at first: going from 0 to 1, half the time gives 0.5 * 1.5 = 0.75. With zero
// seconds the loop is skipped, which also avoids the division, and the target is set directly.
Routine CarAudio::EngineVolumeFade(float target, float seconds) {
    float from = engineVolume;
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
        float t = std::min(elapsed / seconds, 1.0f);
        engineVolume = from + (target - from) * (t * (2.0f - t));
    }
    engineVolume = target;
    _engineFade = {};
}

// Enabled returns false for the sources switched off here, which is how later requests that check
// it come to nothing.
void CarAudio::DisableAllSources() {
    for (AudioSource* source : gameObject().GetComponentsInChildren<AudioSource>(true)) source->SetEnabled(false);
}

}  // namespace sv

#pragma once

#include <memory>
#include <vector>

#include "engine/audio/EngineSoundSynth.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class AudioClip;
class AudioSource;
class Car;
class EngineSound;
class GameObject;

/// The sounds of one car: one-shots (crash, spin, jump, landing, explosion), the boost, moving, skidding, braking,
/// fire and puddle sources, and the engine sound's volume. Every play request first checks that its source is
/// enabled, so a car whose sources are switched off (an opponent) stays silent.
class CarAudio : public Component {
public:
    static constexpr float kBoostLoopDelay = 0.5f;  ///< Seconds of game time before the boost loop starts.
    static constexpr float kSkidFadeOutSeconds = 0.5f;

    float engineVolume = 1.0f;  ///< 0..1; the grid fades it in and out.
    std::shared_ptr<AudioClip> audioClipCrash;
    std::shared_ptr<AudioClip> audioClipSpin;
    std::shared_ptr<AudioClip> audioClipJump;
    std::shared_ptr<AudioClip> audioClipLand;
    std::shared_ptr<AudioClip> audioClipExplosion;
    std::shared_ptr<AudioClip> audioClipBoostStart;
    std::shared_ptr<AudioClip> audioClipBoostLoop;
    std::shared_ptr<AudioClip> audioClipBoostEnd;
    std::shared_ptr<AudioClip> audioClipCrashTireBounce;
    std::vector<std::shared_ptr<AudioClip>> audioClipsCrashRoll;
    std::shared_ptr<AudioClip> audioClipStartEngine;  ///< The engine's start clip.
    std::vector<std::shared_ptr<AudioClip>> audioClipsMufflers;

    Ref<AudioSource> audioSourceEffects;
    Ref<AudioSource> audioSourceBoost;
    Ref<AudioSource> audioSourceMoving;
    Ref<AudioSource> audioSourceSkidding;
    Ref<AudioSource> audioSourceBraking;
    Ref<AudioSource> audioSourceFire;
    Ref<AudioSource> audioSourcePuddle;
    Ref<GameObject> engineSound;  ///< The engine-sound objects, switched on and off together.
    /// The synthesised engine note; made at start under `engineSound` when the template has none.
    Ref<EngineSound> engine;
    EngineSoundSettings engineSettings;  ///< The car's engine note, from its sound asset.
    float enginePitch = 1.0f;
    static constexpr float kEngineRpmFollowPerSecond = 10000.0f;  ///< How fast the heard rpm follows the engine's.
    static constexpr float kMufflerMinPitch = 0.8f;
    static constexpr float kMufflerMaxPitch = 1.2f;

    /// The surface clips the moving, skidding and braking sources follow; the car refreshes them from its road.
    std::shared_ptr<AudioClip> surfaceMoveClip;
    std::shared_ptr<AudioClip> surfaceSkidClip;

    void PlayOneShot(const std::shared_ptr<AudioClip>& clip);
    void PlayOneShotRandom(const std::vector<std::shared_ptr<AudioClip>>& clips);
    void PlayAudioClipStartEngine();
    float GetEngineStartLength() const;
    void EnableEngineSound(bool enable);
    void PlayAudioClipJump() { PlayOneShot(audioClipJump); }
    void PlayAudioClipLand() { PlayOneShot(audioClipLand); }
    void PlayAudioClipFire();
    void StopAudioClipFire();
    void StartBoostLoop();
    void StopBoostLoop();
    void UpdateAudioClipBraking();
    void PlayAudioClipBraking();
    void StopAudioClipBraking();
    void SetAudioClipBrakingVolume(float volume);
    void PlayAudioClipMoving();
    void StopAudioClipMoving();
    void UpdateAudioClipMoving();
    void SetAudioClipMovingVolume(float volume);
    void UpdateAudioClipSkid();
    void SetSkidVolume(float volume);
    void PlayAudioClipSkidding();
    void StopAudioClipSkidding();
    void FadeOutAndStopSkidVolume();
    void PlayAudioClipPuddle(const std::shared_ptr<AudioClip>& clip);
    void StopAudioClipPuddle();
    void PlayAudioClipMuffler();
    /// Fades `engineVolume` to `target` over `seconds` with the out-quadratic ease.
    void FadeEngineVolume(float target, float seconds);
    /// Switches off every audio source below the car (opponents are silent).
    void DisableAllSources();

    void Start() override;
    void Update() override;

private:
    static bool Enabled(const Ref<AudioSource>& source);
    /// Sets the source's clip to `clip` when it differs; restarts it when it was playing.
    static void Follow(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool restart);
    Routine BoostLoop();
    Routine SkidFadeOut();
    Routine EngineVolumeFade(float target, float seconds);

    Ref<AudioSource> _mufflerSource;  ///< Muffler pops, made on first use.
    RoutineHandle _boostLoop;
    RoutineHandle _skidFade;
    RoutineHandle _engineFade;
};

}  // namespace sv

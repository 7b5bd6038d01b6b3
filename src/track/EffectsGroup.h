#pragma once

#include <memory>
#include <vector>

#include "app/audio/AudioGroupData.h"
#include "engine/scene/Component.h"

namespace sv {

class AudioClip;
class ParticleSystem;

/// One timed effect of a group: a template copied after a delay and again every `loopsDelay` seconds.
struct EffectLoop {
    Ref<Transform> prefab;
    float firstDelay = 0.0f;  ///< Seconds.
    int loops = 1;            ///< Copies after the first; 0 or less repeats until the group stops.
    float loopsDelay = 1.0f;  ///< Seconds between copies.
};

/// Plays surface, wheel, impact and pick-up effects: particle systems started and stopped together, timed copies
/// of effect objects, and one sound.
class EffectsGroup : public Component {
public:
    enum class AudioEffect { None = 0, CustomSingle = 10, AudioGroup = 20 };

    std::vector<Ref<ParticleSystem>> particlesPrefabs;  ///< Templates, copied under the group when it is created.
    std::vector<EffectLoop> effects;
    AudioEffect audioEffect = AudioEffect::None;
    std::shared_ptr<AudioClip> audioEffectClipSingle;
    AudioGroupData audioGroup;  ///< One of its clips, at random, for `AudioEffect::AudioGroup`.
    bool autoPlay = false;
    float stopAfterDelay = 0.0f;     ///< Seconds after start; 0 never.
    float destroyAfterDelay = 0.0f;  ///< Seconds after start; 0 never.
    bool enableAudio = true;

    /// Nothing when already playing, unless forced: then every effect starts over.
    void Play(bool force);
    void Stop();
    bool IsPlaying() const { return _playing; }
    const std::vector<Ref<ParticleSystem>>& Particles() const { return _particles; }

    void Awake() override;
    void Start() override;

private:
    Routine EffectRoutine(EffectLoop effect);
    Routine StopAfter(float seconds);
    Routine DestroyAfter(float seconds);
    void SpawnCopy(const EffectLoop& effect);
    void PlaySound() const;

    std::vector<Ref<ParticleSystem>> _particles;
    std::vector<RoutineHandle> _effectRoutines;
    bool _playing = false;
};

}  // namespace sv

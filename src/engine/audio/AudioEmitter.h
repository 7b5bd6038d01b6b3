#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class AudioMixerGroup;

/// How a 3D sound fades with distance between `minDistance` and `maxDistance`.
enum class AudioRolloffMode {
    Logarithmic,  ///< minDistance / distance: natural, loud up close.
    Linear,       ///< Straight down to silence at maxDistance.
};

/// Where the ears are this frame, in world space.
struct AudioListenerState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};  ///< Units per second.
};

/// How one emitter sits in the mix this frame.
struct AudioSpatialMix {
    float gain = 1.0f;         ///< Distance attenuation blended by spatialBlend.
    float centreBoost = 1.0f;  ///< Extra gain a mono sound needs so that a 2D one plays at full level on both sides.
    float doppler = 1.0f;      ///< Pitch factor.
    glm::vec3 pan{0.0f, 0.0f, 1.0f};  ///< Direction in the listener's space; ahead when 2D.
};

/// What every sound-making component shares: its output group and its 3D settings. The audio module updates the
/// enabled ones once a frame, after the cameras have moved.
class AudioEmitter : public Component {
public:
    Ref<AudioMixerGroup> outputAudioMixerGroup;  ///< Empty routes to the master.
    float spatialBlend = 0.0f;                   ///< 0 plays flat (2D), 1 fully placed in the world (3D).
    float minDistance = 1.0f;                    ///< Units within which a 3D sound is at full level.
    float maxDistance = 500.0f;                  ///< Units beyond which it fades no further (silent there when linear).
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.0f;  ///< 0 turns the pitch shift of moving sounds off.

    /// Gain of the output group chain (1 with no group).
    float GroupGain() const;
    /// Distance, panning and Doppler of this emitter for a listener.
    AudioSpatialMix Spatialise(const AudioListenerState& listener) const;
    glm::vec3 Velocity() const { return _velocity; }

    /// Called by the audio module once a frame with the listener and the real seconds since the last call.
    void SyncAudio(const AudioListenerState& listener, float realDeltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Pushes this frame's settings to the mix.
    virtual void UpdateVoices(const AudioListenerState& listener) = 0;

private:
    glm::vec3 _lastPosition{0.0f};
    glm::vec3 _velocity{0.0f};
    bool _hasLastPosition = false;
};

/// The game's ears: the module listens from the most recently enabled active listener. Follows its transform.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sv

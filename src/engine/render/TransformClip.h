#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace sv {

class Transform;

enum class ClipWrap : std::uint8_t {
    Once,  ///< Plays to the end, then holds the last pose and stops.
    Loop,
    PingPong,  ///< Forward, then backward.
    Hold,      ///< Plays to the end and keeps playing there.
};

/// Keyed local poses of a transform tree over time (a lamp swinging, a flag, a spectator cheering). Keys are
/// joined linearly (rotations spherically). An asset shared through std::shared_ptr.
struct TransformClip {
    template <class T>
    struct Key {
        float time = 0.0f;  ///< Seconds.
        T value{};
    };
    struct Track {
        std::string path;  ///< Below the animated object, e.g. "Arm/Hand"; empty is the object itself.
        std::vector<Key<glm::vec3>> position;
        std::vector<Key<glm::quat>> rotation;
        std::vector<Key<glm::vec3>> scale;
    };

    std::string name;
    float length = 1.0f;  ///< Seconds.
    ClipWrap wrap = ClipWrap::Loop;
    std::vector<Track> tracks;

    /// The clip's own time for a playing time (wrapped by the clip's mode).
    float WrapTime(float time) const;
    /// Poses the tree below `root` at clip time `time` (already wrapped). Missing paths are skipped.
    void Sample(Transform& root, float time) const;
};

/// Plays transform clips on its object.
class TransformAnimation : public Component {
public:
    TransformAnimation() = default;
    /// A copy has the clips and settings; it starts playing afresh when enabled.
    TransformAnimation(const TransformAnimation& other)
        : Component(other),
          clips(other.clips),
          playAutomatically(other.playAutomatically),
          speed(other.speed),
          useUnscaledTime(other.useUnscaledTime) {}

    std::vector<std::shared_ptr<TransformClip>> clips;
    bool playAutomatically = true;  ///< Plays the first clip when enabled.
    float speed = 1.0f;
    bool useUnscaledTime = false;

    /// Plays a clip by name from its start; false when there is none.
    bool Play(const std::string& clipName);
    bool Play();
    /// Plays a clip by name from its start, blended in over `seconds` from the pose the tree holds now (whatever
    /// played before); 0 seconds or less is Play. False when there is no such clip.
    bool CrossFade(const std::string& clipName, float seconds);
    void Stop();
    bool IsPlaying() const { return _playing != nullptr; }
    bool IsPlaying(const std::string& clipName) const;
    /// Seconds since the clip started (scaled by `speed`).
    float Time() const { return _time; }
    void SetTime(float seconds);

    void Update() override;

protected:
    void OnEnable() override;

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    /// Samples the playing clip at the current time, blended with the pose a cross-fade started from.
    void ApplyPose();

    std::shared_ptr<TransformClip> _playing;
    float _time = 0.0f;
    std::vector<Pose> _fadeFrom;  ///< One per track of the playing clip, while a cross-fade runs.
    float _fadeSeconds = 0.0f;
    float _fadeElapsed = 0.0f;  ///< Seconds of the cross-fade so far, whatever the clip's own time does.
};

}  // namespace sv

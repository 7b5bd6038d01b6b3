#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace sv {

/// Owns the engine's time scale during a race: slow-motion requests (the smallest scale wins) and pause. The
/// fixed physics step follows the scale, so physics runs the same number of steps per second of game time.
class TimeManager : public Component {
public:
    /// A phase's curve; empty (unset) for a phase of zero length.
    using Curve = std::optional<Ease>;

    /// An envelope that eases the time scale from 1 down to `timeScale`, holds it, and eases back to 1. Ages in
    /// real time. The same object may be reset and added again by its owner.
    class SlowMotionConfig {
    public:
        SlowMotionConfig(float timeScale, float inDuration, Curve inEase, float duration, float outDuration,
                         Curve outEase);
        SlowMotionConfig(float timeScale, float duration, float outDuration, Curve outEase);
        SlowMotionConfig(float timeScale, float duration);

        float elapsed = 0.0f;  ///< Real seconds since the request began.
        float timeScale = 1.0f;
        float inDuration = 0.0f;
        Curve inEase;
        float duration = 0.0f;
        float outDuration = 0.0f;
        Curve outEase;

        void Reset() { elapsed = 0.0f; }
        void Update(float seconds) { elapsed += seconds; }
        float GetTimeScale() const;
        bool HasFinished() const { return elapsed > inDuration + duration + outDuration; }
        float GetElapsedPercentage() const;
    };

    /// The physics step at time scale 1, seconds. Fixed: a race never adopts a changed step as its normal one.
    static constexpr float kNormalFixedDeltaTime = 0.02f;

    void AddSlowMotion(std::shared_ptr<SlowMotionConfig> config);
    /// Removes its first entry; nothing when absent.
    void RemoveSlowMotion(const std::shared_ptr<SlowMotionConfig>& config);
    void ClearConfigs() { _configs.clear(); }
    void EnablePause(bool enable);
    bool paused() const { return _paused; }
    std::size_t configCount() const { return _configs.size(); }
    /// The smallest scale of the active requests (1 without any); drops the finished ones.
    float CombinedTimeScale();

    void Update() override;
    void OnDestroy() override;

private:
    void Apply(float scale);

    bool _paused = false;
    std::vector<std::shared_ptr<SlowMotionConfig>> _configs;  ///< In order of addition.
};

}  // namespace sv

#pragma once

// The machinery behind the Tween handles; users reach it through engine/tween/Tween.h.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace sv {

enum class LoopType {
    Restart,      ///< Each loop starts again from the start value.
    Yoyo,         ///< Every other loop runs backwards.
    Incremental,  ///< Each loop continues from where the last one ended.
};

/// How a rotation tween reaches its Euler angles.
enum class RotateMode {
    Fast,           ///< The shortest way to the end orientation.
    FastBeyond360,  ///< The Euler angles themselves: 0 to 720 on y turns twice.
};

namespace tweening {

class SequenceCore;

/// One running tween or sequence. Its position runs from 0 to its full duration (loops included) after its
/// delay; positions are applied through GotoPosition.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    std::uint64_t id = 0;
    /// The objects it lives with: when any is gone the tween stops without touching anything.
    std::vector<ObjectId> lifetimes;
    float duration = 0.0f;  ///< One loop, in seconds.
    float delay = 0.0f;     ///< Seconds before it starts.
    int loops = 1;          ///< -1 repeats for ever (not inside a sequence).
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve;  ///< Replaces the ease when set.
    bool realTime = false;
    bool relative = false;
    bool paused = false;
    bool started = false;  ///< Start values have been read.
    bool active = true;    ///< False once completed or killed.
    SequenceCore* parent = nullptr;
    float delayLeft = 0.0f;
    double position = 0.0;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    bool IsInfinite() const { return loops < 0; }
    /// Seconds from start to end with every loop; infinite for endless loops.
    double FullDuration() const {
        return IsInfinite() ? std::numeric_limits<double>::infinity() : double(duration) * std::max(1, loops);
    }
    bool LifetimesAlive() const;
    float EasedProgress(float t) const;

    /// Moves to `pos` (seconds after the delay). `atLoopEnd` forces the end of the current loop.
    virtual void GotoPosition(double pos, bool atLoopEnd = false);
    /// Back to the start, as if never played (start values are kept).
    virtual void Rewind();

protected:
    /// Reads the start values.
    virtual void Capture() {}
    /// Writes the value for an eased progress in the given loop.
    virtual void Apply(float eased, int loopIndex) = 0;
    void EnsureStarted();
};

template <class V>
V Interpolate(const V& a, const V& b, float t) {
    if constexpr (std::is_same_v<V, glm::quat>) {
        glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
        return glm::normalize(glm::slerp(a, target, t));
    } else {
        // Unclamped, so that Back and Elastic eases overshoot.
        return a + (b - a) * t;
    }
}

/// A tween of one value read and written through a getter and a setter.
template <class V>
class ValueTween : public TweenCore {
public:
    std::function<V()> getter;
    std::function<void(const V&)> setter;
    V start{};
    V end{};
    bool hasFrom = false;  ///< `start` was given, not read.

protected:
    void Capture() override {
        if (!hasFrom) start = getter();
        if (relative) {
            if constexpr (std::is_same_v<V, glm::quat>) {
                end = start * end;
            } else {
                end = start + end;
            }
        }
    }
    void Apply(float eased, int loopIndex) override {
        if constexpr (!std::is_same_v<V, glm::quat>) {
            if (loopType == LoopType::Incremental && loopIndex > 0) {
                V offset = (end - start) * float(loopIndex);
                setter(Interpolate(start + offset, end + offset, eased));
                return;
            }
        }
        setter(Interpolate(start, end, eased));
    }
};

/// A shake that adds a decaying jitter to a value and takes it away again, so that other changes to the same
/// value during the shake are kept.
class ShakeTween : public TweenCore {
public:
    /// Moves the value from carrying the offset `previous` to carrying `current`.
    std::function<void(glm::vec3 previous, glm::vec3 current)> applyOffset;
    glm::vec3 strength{1.0f};
    int vibrato = 10;          ///< Direction changes per second.
    float randomness = 90.0f;  ///< Degrees by which a new direction may stray from the reverse of the last.
    bool fadeOut = true;

protected:
    void Capture() override;
    void Apply(float eased, int loopIndex) override;

private:
    std::vector<glm::vec3> _points;  ///< Offsets at evenly spaced times; the first and last are zero.
    glm::vec3 _applied{0.0f};
};

/// A timeline of tweens and callbacks with its own loops and ease.
class SequenceCore : public TweenCore {
public:
    struct Entry {
        double start = 0.0;                ///< Seconds into the sequence (delay of the tween included).
        std::unique_ptr<TweenCore> tween;  ///< Empty for a callback.
        std::function<void()> callback;
        bool completed = false;
    };

    SequenceCore() { ease = Ease::Linear; }
    std::vector<Entry> entries;
    double lastStart = 0.0;  ///< Where the last appended or inserted tween starts, for Join.

    void Add(double start, std::unique_ptr<TweenCore> tween);
    void AddCallback(double at, std::function<void()> callback);
    void ShiftAll(double seconds);
    void GotoPosition(double pos, bool atLoopEnd = false) override;
    void Rewind() override;

protected:
    void Apply(float, int) override {}

private:
    void Distribute(double time);
    double _previous = -1.0;
    int _loop = 0;
};

}  // namespace tweening
}  // namespace sv

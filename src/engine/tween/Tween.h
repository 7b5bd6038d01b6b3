#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace sv {

class Transform;

/// A handle to a running tween: a value animated from where it is to an end value over some seconds.
///
///     Tween::Position(car, target, 0.4f).SetEase(Ease::OutCubic).OnComplete([this] { Arrive(); });
///     co_await Tween::Alpha(glow, 1.0f, fadeSeconds);   // from a routine: resumes once it ends
///
/// Every tween lives with an owner (the target, unless told otherwise): once any of its owners is destroyed it
/// stops without touching its target and without calling back. A tween starts in the frame's animation step,
/// reads its start value then, and ends by itself at its end (completed) or when killed. A duration of 0
/// completes in the first step. The default ease is out-quadratic; time is scaled game time unless
/// SetRealTime is set. A handle to an ended tween does nothing and reads as inactive.
///
/// Other modules add animated properties through the generic To (a getter and a setter on an owner), or by
/// declaring, next to their type T, the functions that Alpha, Color and Size use:
///     float TweenGetAlpha(const T&);      void TweenSetAlpha(T&, float);
///     glm::vec4 TweenGetColor(const T&);  void TweenSetColor(T&, glm::vec4);
///     glm::vec2 TweenGetSize(const T&);   void TweenSetSize(T&, glm::vec2);
class Tween {
public:
    Tween() = default;
    explicit Tween(std::uint64_t id) : _id(id) {}

    // Generic tweens.

    /// Animates a value through a getter and a setter; ends with `owner`.
    template <class V>
    static Tween To(const Object& owner, std::type_identity_t<std::function<V()>> getter,
                    std::type_identity_t<std::function<void(V)>> setter, V end, float seconds);
    /// Animates a plain number from `from` to `to`, handing each value to `onValue`; ends with `owner`.
    static Tween Value(const Object& owner, float from, float to, float seconds, std::function<void(float)> onValue);

    // Transforms. Rotations are Euler degrees (applied z, x, y).

    static Tween Position(Ref<Transform> target, glm::vec3 end, float seconds);
    static Tween LocalPosition(Ref<Transform> target, glm::vec3 end, float seconds);
    static Tween Scale(Ref<Transform> target, glm::vec3 end, float seconds);
    static Tween Scale(Ref<Transform> target, float end, float seconds) {
        return Scale(target, glm::vec3(end), seconds);
    }
    static Tween Rotation(Ref<Transform> target, glm::vec3 endDegrees, float seconds,
                          RotateMode mode = RotateMode::Fast);
    static Tween LocalRotation(Ref<Transform> target, glm::vec3 endDegrees, float seconds,
                               RotateMode mode = RotateMode::Fast);
    /// Shakes the local position about where it is, by up to `strength` units on each axis, and back.
    static Tween ShakePosition(Ref<Transform> target, float seconds, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    /// Shakes the local rotation by up to `strength` degrees about each axis, and back.
    static Tween ShakeRotation(Ref<Transform> target, float seconds, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Ref<Transform> target, float seconds, glm::vec3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);

    // Properties that other modules provide (see above).

    template <class T>
    static Tween Alpha(Ref<T> target, float end, float seconds);
    template <class T>
    static Tween Color(Ref<T> target, glm::vec4 end, float seconds);
    template <class T>
    static Tween Size(Ref<T> target, glm::vec2 end, float seconds);

    /// Animates any property of a target through functions of the target; ends with the target.
    template <class V, class T, class Get, class Set>
    static Tween ToTarget(Ref<T> target, Get get, Set set, V end, float seconds);

    /// Ends every tween that lives with `object`, completing them first when `complete`; returns how many.
    static int KillAll(const Object& object, bool complete = false);

    // Settings, for a tween that has not started yet (ease and loops may change later).

    Tween& SetEase(Ease ease);
    /// Eases by a curve read from its first key to its last.
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(float seconds);
    /// `count` -1 repeats for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Unscaled time, for what must move while the game is paused or slowed.
    Tween& SetRealTime(bool realTime = true);
    /// The end value counts from the start value.
    Tween& SetRelative(bool relative = true);
    /// A further owner: the tween also ends when `owner` is destroyed.
    Tween& SetOwner(const Object& owner);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    /// Called whenever it ends, completed or killed, while its owners live.
    Tween& OnKill(std::function<void()> callback);

    // Control. Tweens inside a sequence follow the sequence and ignore these.

    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    /// Back to the start value and playing again from the beginning, delay included.
    void Restart();

    bool IsActive() const;
    bool IsPlaying() const;
    /// Seconds played after the delay, loops included.
    float Elapsed() const;
    /// One loop, or all of them (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    std::uint64_t Id() const { return _id; }

    // Awaiting a tween in a routine resumes once it has ended, completed or killed.
    bool await_ready() const { return !IsActive(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

protected:
    static Tween Register(std::unique_ptr<tweening::TweenCore> core);
    tweening::TweenCore* Core() const;
    std::uint64_t _id = 0;
};

/// A timeline of tweens, intervals and callbacks that plays as one tween, with its own loops and an ease over the
/// whole timeline (linear by default). It is filled before it starts; tweens placed in it are driven by it.
class Sequence : public Tween {
public:
    static Sequence Create(const Object& owner);

    /// After everything placed so far.
    Sequence& Append(Tween tween);
    /// At the start of the last appended or inserted tween.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    /// Moves everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    using Tween::SetEase;
    Sequence& SetEase(Ease ease);
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& SetRealTime(bool realTime = true);
    Sequence& SetDelay(float seconds);
    Sequence& OnComplete(std::function<void()> callback);

private:
    explicit Sequence(std::uint64_t id) : Tween(id) {}
    tweening::SequenceCore* SequenceOpen() const;
    void Place(double at, Tween tween);
};

template <class V>
Tween Tween::To(const Object& owner, std::type_identity_t<std::function<V()>> getter,
                std::type_identity_t<std::function<void(V)>> setter, V end, float seconds) {
    auto core = std::make_unique<tweening::ValueTween<V>>();
    core->lifetimes.push_back(owner.Id());
    core->duration = std::max(0.0f, seconds);
    core->getter = std::move(getter);
    core->setter = [set = std::move(setter)](const V& v) { set(v); };
    core->end = end;
    return Register(std::move(core));
}

template <class V, class T, class Get, class Set>
Tween Tween::ToTarget(Ref<T> target, Get get, Set set, V end, float seconds) {
    T* object = target.Get();
    if (!object) return Tween();
    // The lifetimes are checked before every write, so the target is alive whenever these run.
    return To<V>(
        *object, [target, get] { return static_cast<V>(get(*target.Get())); },
        [target, set](V v) { set(*target.Get(), v); }, end, seconds);
}

template <class T>
Tween Tween::Alpha(Ref<T> target, float end, float seconds) {
    return ToTarget<float>(
        target, [](const T& t) { return TweenGetAlpha(t); }, [](T& t, float v) { TweenSetAlpha(t, v); }, end, seconds);
}

template <class T>
Tween Tween::Color(Ref<T> target, glm::vec4 end, float seconds) {
    return ToTarget<glm::vec4>(
        target, [](const T& t) { return TweenGetColor(t); }, [](T& t, glm::vec4 v) { TweenSetColor(t, v); }, end,
        seconds);
}

template <class T>
Tween Tween::Size(Ref<T> target, glm::vec2 end, float seconds) {
    return ToTarget<glm::vec2>(
        target, [](const T& t) { return TweenGetSize(t); }, [](T& t, glm::vec2 v) { TweenSetSize(t, v); }, end,
        seconds);
}

}  // namespace sv

/*
 * Samples keyed poses onto a transform tree and plays them over time. `Update` advances the
 * playing time, and `ApplyPose` wraps it into the clip's range, has the clip write its pose, then
 * blends that with the pose saved when a cross-fade began. Saved poses match the playing clip's
 * tracks by index, so `_playing` and `_fadeFrom` have to change together. A clip holds no playback
 * state, so several animations can share one.
 */
#include "engine/render/TransformClip.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {
namespace {

// Keys must be in ascending time order. Times outside their range take the nearest end value; with
// no keys it returns false and leaves `out` unset, so callers must check before using it.
template <class T, class Mix>
bool SampleKeys(const std::vector<TransformClip::Key<T>>& keys, float t, T& out, Mix mix) {
    if (keys.empty()) return false;
    if (t <= keys.front().time) {
        out = keys.front().value;
        return true;
    }
    if (t >= keys.back().time) {
        out = keys.back().value;
        return true;
    }
    // `t` now lies strictly between the first and last key, so the result has a key before it and
    // is never the end. For keys at 0, 1 and 3 and a time of 2, `a` is the key at 1, `b` the one
    // at 3, and the mix factor 0.5. Where two keys share a time, the later one counts from that
    // moment on, which gives a clean jump.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const TransformClip::Key<T>& k) { return x < k.time; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    float span = b.time - a.time;
    out = mix(a.value, b.value, span > 0.0f ? (t - a.time) / span : 1.0f);
    return true;
}

}  // namespace

float TransformClip::WrapTime(float time) const {
    // Also keeps a zero length out of the `fmod` calls below.
    if (length <= 0.0f) return 0.0f;
    switch (wrap) {
        case ClipWrap::Loop: {
            float t = std::fmod(time, length);
            // `fmod` keeps the sign of the time, so playing backwards needs the shift: with a
            // length of 2, -0.5 becomes 1.5.
            return t < 0.0f ? t + length : t;
        }
        case ClipWrap::PingPong: {
            // One round trip is twice the length: with a length of 2, a time of 3 folds back to 1.
            float t = std::fmod(std::abs(time), 2.0f * length);
            return t > length ? 2.0f * length - t : t;
        }
        case ClipWrap::Once:
        case ClipWrap::Hold: return std::clamp(time, 0.0f, length);
    }
    return 0.0f;
}

void TransformClip::Sample(Transform& root, float time) const {
    for (const Track& track : tracks) {
        Transform* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;
        glm::vec3 v;
        glm::quat q;
        if (SampleKeys(track.position, time, v, [](glm::vec3 a, glm::vec3 b, float f) { return glm::mix(a, b, f); })) {
            target->SetLocalPosition(v);
        }
        if (SampleKeys(track.rotation, time, q,
                       [](glm::quat a, glm::quat b, float f) { return glm::slerp(a, b, f); })) {
            target->SetLocalRotation(q);
        }
        if (SampleKeys(track.scale, time, v, [](glm::vec3 a, glm::vec3 b, float f) { return glm::mix(a, b, f); })) {
            target->SetLocalScale(v);
        }
    }
}

void TransformAnimation::OnEnable() {
    // Enabling again while a clip is still set carries on with it instead of restarting.
    if (playAutomatically && !_playing) Play();
}

bool TransformAnimation::Play() {
    return !clips.empty() && clips.front() && Play(clips.front()->name);
}

bool TransformAnimation::Play(const std::string& clipName) {
    for (auto& clip : clips) {
        if (clip && clip->name == clipName) {
            _playing = clip;
            _time = 0.0f;
            _fadeFrom.clear();
            // Poses the tree at once, so the start pose does not wait for the next `Update`.
            clip->Sample(transform(), 0.0f);
            return true;
        }
    }
    return false;
}

bool TransformAnimation::CrossFade(const std::string& clipName, float seconds) {
    if (seconds <= 0.0f) return Play(clipName);
    auto it = std::find_if(clips.begin(), clips.end(), [&](const auto& c) { return c && c->name == clipName; });
    if (it == clips.end()) return false;
    std::vector<Pose> from;
    from.reserve((*it)->tracks.size());
    for (const TransformClip::Track& track : (*it)->tracks) {
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        // A track without a target still gets an entry, because `ApplyPose` pairs poses and tracks
        // by index.
        from.push_back(target ? Pose{target->LocalPosition(), target->LocalRotation(), target->LocalScale()} : Pose{});
    }
    _playing = *it;
    _time = 0.0f;
    _fadeFrom = std::move(from);
    _fadeSeconds = seconds;
    _fadeElapsed = 0.0f;
    // The weight is 0 here, so the tree keeps the pose it just had. The old pose must be read
    // before this call, which overwrites it.
    ApplyPose();
    return true;
}

void TransformAnimation::ApplyPose() {
    // The clip's pose is written to the tree first and read back below as the blend's goal. A fade
    // of 0.5 seconds that has run for 0.125 takes a quarter of it.
    _playing->Sample(transform(), _playing->WrapTime(_time));
    if (_fadeFrom.empty()) return;
    float weight = std::clamp(_fadeElapsed / _fadeSeconds, 0.0f, 1.0f);
    const std::vector<TransformClip::Track>& tracks = _playing->tracks;
    for (std::size_t i = 0; i < tracks.size() && i < _fadeFrom.size(); ++i) {
        Transform* target = tracks[i].path.empty() ? &transform() : transform().Find(tracks[i].path);
        if (!target) continue;
        const Pose& from = _fadeFrom[i];
        target->SetLocalPosition(glm::mix(from.position, target->LocalPosition(), weight));
        target->SetLocalRotation(glm::slerp(from.rotation, target->LocalRotation(), weight));
        target->SetLocalScale(glm::mix(from.scale, target->LocalScale(), weight));
    }
    if (weight >= 1.0f) _fadeFrom.clear();
}

void TransformAnimation::Stop() {
    _playing.reset();
    _fadeFrom.clear();
}

bool TransformAnimation::IsPlaying(const std::string& clipName) const {
    return _playing && _playing->name == clipName;
}

void TransformAnimation::SetTime(float seconds) {
    _time = seconds;
    if (_playing) ApplyPose();
}

void TransformAnimation::Update() {
    if (!_playing) return;
    // `Time::` names the engine's clock, not this class's `Time()`, as lookup before `::` ignores
    // functions.
    float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    _time += dt * speed;
    // Not multiplied by `speed`, so a fade also finishes on a clip that is slowed or stopped.
    _fadeElapsed += dt;
    ApplyPose();
    // Comes after `ApplyPose`, so the end pose is written before the clip is let go.
    if (_playing->wrap == ClipWrap::Once && _time >= _playing->length) _playing.reset();
}

}  // namespace sv

#pragma once

#include <vector>

namespace sv {

/// One key of an animation curve: a value at a time, with the slopes (value per second) on either side. An
/// infinite slope holds the previous value until the key (a step).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// A curve through keyframes, cubic Hermite between neighbours; before the first key and after the last it holds
/// their values. An empty curve reads 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat at both ends: eases in and out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;
    /// Inserts a key in time order and returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }
    /// Time of the last key minus that of the first; 0 with fewer than two keys.
    float Duration() const;

private:
    std::vector<Keyframe> _keys;  ///< Sorted by time.
};

}  // namespace sv

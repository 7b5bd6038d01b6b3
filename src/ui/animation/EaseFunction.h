#pragma once

#include "engine/tween/AnimationCurve.h"

namespace sv {

/// The easing formulas of canvas animations (the standard Penner equations), by type.
class EaseFunction {
public:
    enum class tipoEase : int {
        linear = 0,
        easeInBack = 1,
        easeOutBack = 2,
        spring = 3,
        easeInCubic = 4,
        easeOutCubic = 5,
        easeInBounce = 6,
        easeOutBounce = 7,
        easeOutElastic = 8,
        easeOutSine = 9,
        easeInOutBack = 10,
        custom = 11,
        customValues = 12,
        easeExponentialIn = 13,
        easeExponentialOut = 14,
    };

    /// The eased value at progress t (not clamped, except by spring); the curve modes read `curve` when given.
    static float EaseValue(tipoEase type, float t, const AnimationCurve* curve);
    static float EaseValue(tipoEase type, float t) { return EaseValue(type, t, nullptr); }

    // From start to end at `value` through the formula of the same name.
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    static float spring(float start, float end, float value);
    static float easeInCubic(float start, float end, float value);
    static float easeOutCubic(float start, float end, float value);
    static float easeOutSine(float start, float end, float value);
    static float easeInBounce(float start, float end, float value);
    static float easeOutBounce(float start, float end, float value);
    static float easeOutElastic(float start, float end, float value);
    static float easeInOutBack(float start, float end, float value);
    static float easeExponentialIn(float start, float end, float value);
    static float easeExponentialOut(float start, float end, float value);
};

}  // namespace sv

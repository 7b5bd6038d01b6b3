/*
 * Turns a progress value into an eased one and keeps no state between calls. Formula holds the
 * curve shapes for a run from 0 to 1. EaseValue puts the two curve-driven modes in front of it,
 * and the functions with a start and an end stretch the same shapes over that range through
 * Between, so a change to a case in Formula reaches both ways of calling.
 */
#include "ui/animation/EaseFunction.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Ease.h"

namespace sv {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f;  ///< kBack × 1.525.
constexpr float kElasticPeriod = 0.3f;

// Four parabolas of equal steepness, each moved to its own centre and lifted so that neighbours
// meet at 1. 7.5625 is 2.75 squared, so the first arc reaches 1 at t = 1 / 2.75; the next ones dip
// to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float Formula(EaseFunction::tipoEase type, float t) {
    using T = EaseFunction::tipoEase;
    switch (type) {
        case T::linear: return t;
        // Dips below 0 before it rises: t = 0.5 gives 0.25 × (1.35079 - 1.70158), about -0.088.
        case T::easeInBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case T::easeOutBack: {
            float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case T::spring: {
            // The clamp keeps 1 - c from going negative, where pow with the exponent 2.2 would
            // yield NaN.
            float c = std::clamp(t, 0.0f, 1.0f);
            return (c + std::sin(kPi * c * (0.2f + 2.5f * c * c * c)) * std::pow(1.0f - c, 2.2f)) *
                   (1.0f + 1.2f * (1.0f - c));
        }
        case T::easeInCubic: return t * t * t;
        case T::easeOutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case T::easeInBounce: return 1.0f - OutBounce(1.0f - t);
        case T::easeOutBounce: return OutBounce(t);
        case T::easeOutElastic:
            if (t == 0.0f) return 0.0f;
            // The formula itself gives about 1.0005 at t = 1, so the end is returned directly to
            // land on the target.
            if (t == 1.0f) return 1.0f;
            return 1.0f +
                   std::pow(2.0f, -10.0f * t) * std::sin((t - kElasticPeriod / 4.0f) * 2.0f * kPi / kElasticPeriod);
        case T::easeOutSine: return std::sin(t * kPi / 2.0f);
        case T::easeInOutBack: {
            // w runs from 0 to 2, one unit for each half; both halves give 0.5 where they meet, at
            // t = 0.5.
            float w = 2.0f * t;
            if (w < 1.0f) return 0.5f * w * w * ((kBackInOut + 1.0f) * w - kBackInOut);
            float u = w - 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        case T::easeExponentialIn: return t == 0.0f ? 0.0f : sv::EaseValue(Ease::InExpo, t);
        case T::easeExponentialOut: return t == 1.0f ? 1.0f : sv::EaseValue(Ease::OutExpo, t);
        case T::custom:
        case T::customValues: return t;
    }
    return t;
}

float Between(float start, float end, float e) {
    return start + (end - start) * e;
}

}  // namespace

float EaseFunction::EaseValue(tipoEase type, float t, const AnimationCurve* curve) {
    // Without a curve both modes fall back to linear progress.
    if (type == tipoEase::custom || type == tipoEase::customValues) return curve ? curve->Evaluate(t) : t;
    return Formula(type, t);
}

float EaseFunction::easeInBack(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeInBack, v));
}
float EaseFunction::easeOutBack(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeOutBack, v));
}
float EaseFunction::spring(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::spring, v));
}
float EaseFunction::easeInCubic(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeInCubic, v));
}
float EaseFunction::easeOutCubic(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeOutCubic, v));
}
float EaseFunction::easeOutSine(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeOutSine, v));
}
float EaseFunction::easeInBounce(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeInBounce, v));
}
float EaseFunction::easeOutBounce(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeOutBounce, v));
}
float EaseFunction::easeOutElastic(float s, float e, float v) {
    // Returning the ends directly avoids the rounding of s + (e - s), which need not equal e in
    // floating point.
    if (v == 0.0f) return s;
    if (v == 1.0f) return e;
    return Between(s, e, Formula(tipoEase::easeOutElastic, v));
}
float EaseFunction::easeInOutBack(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeInOutBack, v));
}
float EaseFunction::easeExponentialIn(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeExponentialIn, v));
}
float EaseFunction::easeExponentialOut(float s, float e, float v) {
    return Between(s, e, Formula(tipoEase::easeExponentialOut, v));
}

}  // namespace sv

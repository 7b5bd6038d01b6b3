#pragma once

namespace sv {

/// Easing functions: how a tween's progress (0 to 1) maps onto its value's progress. Back and Elastic overshoot.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The default of every tween.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased progress at t in [0, 1]; every ease gives 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

}  // namespace sv

/*
 * Draws from a stored range or interpolates across it, the integer range returning whole numbers
 * as floats.
 */
#include "core/RangeFloatMinMax.h"

#include "engine/math/Maths.h"
#include "engine/math/Random.h"

namespace sv {

float RangeFloatMinMax::Random() const {
    return sv::Random::Range(min, max);
}

float RangeFloatMinMax::Lerp(float t) const {
    return sv::Lerp(min, max, t);
}

float RangeMinMaxInt::Random() const {
    return static_cast<float>(sv::Random::Range(min, max));
}

float RangeMinMaxInt::Lerp(float t) const {
    // From 0 to 5, t = 0.5 gives 2.5, which rounds to 2.
    return RoundHalfEven(sv::Lerp(static_cast<float>(min), static_cast<float>(max), t));
}

}  // namespace sv

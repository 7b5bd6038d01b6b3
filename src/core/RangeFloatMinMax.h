#pragma once

namespace sv {

/// A range of floats, both ends included.
struct RangeFloatMinMax {
    float min = 0.0f;
    float max = 0.0f;

    RangeFloatMinMax() = default;
    RangeFloatMinMax(float minimum, float maximum) : min(minimum), max(maximum) {}

    /// A draw of the game's random source in [min, max].
    float Random() const;
    /// min + (max - min) * t, t clamped to 0..1.
    float Lerp(float t) const;
    bool IsBetween(float x) const { return min <= x && x <= max; }
};

/// A range of integers.
struct RangeMinMaxInt {
    int min = 0;
    int max = 0;

    RangeMinMaxInt() = default;
    RangeMinMaxInt(int minimum, int maximum) : min(minimum), max(maximum) {}

    /// A draw in [min, max), as a float; min when max is not above it.
    float Random() const;
    /// The interpolation rounded to the nearest integer, halves to even.
    float Lerp(float t) const;
    bool IsBetween(int n) const { return min <= n && n <= max; }
};

}  // namespace sv

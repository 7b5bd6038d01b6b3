#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

namespace sv {

/// The nearest integer, exact halves to the even neighbour (2.5 gives 2, 3.5 gives 4); saturates at the int range
/// and gives 0 for NaN.
inline int RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

/// a + b without overflow: the result stops at the int range.
inline int SaturatingAdd(int a, int b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

inline int SaturatingMultiply(int a, int b) {
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    if (product > INT_MAX) return INT_MAX;
    if (product < INT_MIN) return INT_MIN;
    return static_cast<int>(product);
}

inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace sv

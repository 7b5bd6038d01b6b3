/*
 * Evaluates keyframed curves and colour gradients through one shared piecewise-linear lookup that
 * relies on keys sorted by time; gradients run it separately for colour and alpha, so the two key
 * lists need not match.
 */
#include "engine/render/Curve.h"

#include <algorithm>

namespace sv {
namespace {

template <class K, class V, class Get>
V Interpolate(const std::vector<K>& keys, float t, V fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // The two end checks leave t strictly between the first and last times, so both neighbours
    // exist. Keys (0, 2) and (0.5, 4) at t = 0.125 give f = 0.25 and the result 2.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const K& k) { return x < k.time; });
    const K& b = *it;
    const K& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return get(a) + (get(b) - get(a)) * f;
}

}  // namespace

void Curve::AddKey(float time, float value) {
    // A key whose time is already present goes after its equals, so between the end keys the curve
    // steps there to the value added last.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float x, const Key& k) { return x < k.time; });
    keys.insert(it, {time, value});
}

float Curve::Evaluate(float t) const {
    return Interpolate(keys, t, 1.0f, [](const Key& k) { return k.value; });
}

Gradient Gradient::Constant(glm::vec4 color) {
    return Gradient{{{0.0f, glm::vec3(color)}}, {{0.0f, color.w}}};
}

Gradient Gradient::TwoColors(glm::vec4 from, glm::vec4 to) {
    return Gradient{{{0.0f, glm::vec3(from)}, {1.0f, glm::vec3(to)}}, {{0.0f, from.w}, {1.0f, to.w}}};
}

glm::vec4 Gradient::Evaluate(float t) const {
    glm::vec3 c = Interpolate(colorKeys, t, glm::vec3(1.0f), [](const ColorKey& k) { return k.color; });
    float a = Interpolate(alphaKeys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {c, a};
}

}  // namespace sv

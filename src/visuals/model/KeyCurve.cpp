/*
 * Turns a list of keys into a smooth curve. The constructor sorts the keys and works out one
 * tangent for each, and evaluation blends the two keys around x with cubic Hermite weights.
 */
#include "visuals/model/KeyCurve.h"

#include <algorithm>
#include <cmath>

namespace sv {

KeyCurve::KeyCurve(std::vector<glm::vec2> keys) : _keys(std::move(keys)) {
    // The sort is stable, so keys sharing an x keep their given order and form a step there.
    std::stable_sort(_keys.begin(), _keys.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
    std::size_t n = _keys.size();
    _tangents.assign(n, 0.0f);
    if (n < 2) return;
    std::vector<float> slopes(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        float dx = _keys[i + 1].x - _keys[i].x;
        slopes[i] = dx > 0.0f ? (_keys[i + 1].y - _keys[i].y) / dx : 0.0f;
    }
    _tangents[0] = slopes[0];
    _tangents[n - 1] = slopes[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // Fritsch-Carlson: flat where the slope changes sign, else a harmonic mean that keeps it monotone.
        float a = slopes[i - 1];
        float b = slopes[i];
        // Slopes 1 and 3 give 2 * 3 / 4 = 1.5. The sign test also keeps a + b from being zero.
        _tangents[i] = (a * b <= 0.0f) ? 0.0f : 2.0f * a * b / (a + b);
    }
}

float KeyCurve::Evaluate(float x) const {
    if (_keys.empty()) return 0.0f;
    if (x <= _keys.front().x) return _keys.front().y;
    if (x >= _keys.back().x) return _keys.back().y;
    // The end checks above leave x strictly inside the range, so both i and i + 1 are valid.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), x, [](float v, glm::vec2 k) { return v < k.x; });
    std::size_t i = std::size_t(it - _keys.begin()) - 1;
    glm::vec2 p0 = _keys[i];
    glm::vec2 p1 = _keys[i + 1];
    float h = p1.x - p0.x;
    if (h <= 0.0f) return p1.y;
    float t = (x - p0.x) / h;
    float t2 = t * t;
    float t3 = t2 * t;
    float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float h10 = t3 - 2.0f * t2 + t;
    float h01 = -2.0f * t3 + 3.0f * t2;
    float h11 = t3 - t2;
    return h00 * p0.y + h10 * h * _tangents[i] + h01 * p1.y + h11 * h * _tangents[i + 1];
}

}  // namespace sv

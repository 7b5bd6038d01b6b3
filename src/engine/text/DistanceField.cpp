#include "engine/text/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sv {

namespace {

constexpr float kFar = 1e20f;

/// One dimension of the squared distance transform: out[q] = min over p of (q - p)^2 + f[p], by the lower envelope
/// of the parabolas rooted at each p (linear time).
class SquaredDistance1D {
public:
    explicit SquaredDistance1D(int length) : _f(length), _v(length), _z(length + 1) {}

    void Transform(float* data, int count, int stride) {
        for (int q = 0; q < count; ++q) _f[q] = data[q * stride];
        int k = 0;
        _v[0] = 0;
        _z[0] = -std::numeric_limits<float>::infinity();
        _z[1] = std::numeric_limits<float>::infinity();
        for (int q = 1; q < count; ++q) {
            float s = Intersection(q, _v[k]);
            while (s <= _z[k]) {
                --k;
                s = Intersection(q, _v[k]);
            }
            ++k;
            _v[k] = q;
            _z[k] = s;
            _z[k + 1] = std::numeric_limits<float>::infinity();
        }
        k = 0;
        for (int q = 0; q < count; ++q) {
            while (_z[k + 1] < static_cast<float>(q)) ++k;
            const float d = static_cast<float>(q - _v[k]);
            data[q * stride] = d * d + _f[_v[k]];
        }
    }

private:
    float Intersection(int q, int p) const {
        const float fq = _f[q] + static_cast<float>(q) * q;
        const float fp = _f[p] + static_cast<float>(p) * p;
        return (fq - fp) / (2.0f * static_cast<float>(q - p));
    }

    std::vector<float> _f;
    std::vector<int> _v;
    std::vector<float> _z;
};

void SquaredDistance2D(std::vector<float>& grid, int width, int height) {
    SquaredDistance1D columns(height);
    for (int x = 0; x < width; ++x) columns.Transform(grid.data() + x, height, width);
    SquaredDistance1D rows(width);
    for (int y = 0; y < height; ++y) rows.Transform(grid.data() + static_cast<size_t>(y) * width, width, 1);
}

}  // namespace

std::vector<uint8_t> DistanceField(const std::vector<float>& coverage, int width, int height, int spread) {
    const int fieldWidth = width + 2 * spread;
    const int fieldHeight = height + 2 * spread;
    const size_t count = static_cast<size_t>(fieldWidth) * fieldHeight;
    // Squared distances to the nearest texel inside (outer) and outside (inner); a partly covered texel holds the
    // edge half a texel from its centre at 50 % coverage, nearer or farther as the coverage says.
    std::vector<float> outer(count, kFar);
    std::vector<float> inner(count, 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float a = coverage[static_cast<size_t>(y) * width + x];
            const size_t i = static_cast<size_t>(y + spread) * fieldWidth + (x + spread);
            if (a >= 1.0f) {
                outer[i] = 0.0f;
                inner[i] = kFar;
            } else if (a > 0.0f) {
                const float outside = std::max(0.0f, 0.5f - a);
                const float inside = std::max(0.0f, a - 0.5f);
                outer[i] = outside * outside;
                inner[i] = inside * inside;
            }
        }
    }
    SquaredDistance2D(outer, fieldWidth, fieldHeight);
    SquaredDistance2D(inner, fieldWidth, fieldHeight);
    std::vector<uint8_t> field(count);
    const float scale = 0.5f / static_cast<float>(spread);
    for (size_t i = 0; i < count; ++i) {
        const float distance = std::sqrt(outer[i]) - std::sqrt(inner[i]);  // Texels, positive outside.
        const float value = std::clamp(0.5f - distance * scale, 0.0f, 1.0f);
        field[i] = static_cast<uint8_t>(std::lround(value * 255.0f));
    }
    return field;
}

}  // namespace sv

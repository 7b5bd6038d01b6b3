#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace sv {

/// A smooth function of one variable through keys (x ascending): monotone cubic between keys, so that it never
/// overshoots a flat run of keys (a roof, a sill). Before the first key and after the last it holds the end value.
class KeyCurve {
public:
    KeyCurve() = default;
    explicit KeyCurve(std::vector<glm::vec2> keys);

    float Evaluate(float x) const;
    bool IsEmpty() const { return _keys.empty(); }
    const std::vector<glm::vec2>& Keys() const { return _keys; }
    float FirstX() const { return _keys.empty() ? 0.0f : _keys.front().x; }
    float LastX() const { return _keys.empty() ? 0.0f : _keys.back().x; }

private:
    std::vector<glm::vec2> _keys;
    std::vector<float> _tangents;  ///< dy/dx at each key.
};

}  // namespace sv

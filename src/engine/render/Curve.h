#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace sv {

/// A value over 0..1 (a lifetime, a line's length) through keys joined by straight lines; before the first
/// key and after the last the end values hold. No keys reads as 1.
struct Curve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    std::vector<Key> keys;  ///< Sorted by time.

    static Curve Constant(float value) { return Curve{{{0.0f, value}}}; }
    static Curve Linear(float from, float to) { return Curve{{{0.0f, from}, {1.0f, to}}}; }

    /// Inserts keeping the keys sorted.
    void AddKey(float time, float value);
    float Evaluate(float t) const;
};

/// A colour over 0..1: colour keys and alpha keys, each joined by straight lines.
struct Gradient {
    struct ColorKey {
        float time = 0.0f;
        glm::vec3 color{1.0f};
    };
    struct AlphaKey {
        float time = 0.0f;
        float alpha = 1.0f;
    };
    std::vector<ColorKey> colorKeys;  ///< Sorted by time; none reads as white.
    std::vector<AlphaKey> alphaKeys;  ///< Sorted by time; none reads as opaque.

    static Gradient Constant(glm::vec4 color);
    static Gradient TwoColors(glm::vec4 from, glm::vec4 to);
    glm::vec4 Evaluate(float t) const;
};

}  // namespace sv

#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace sv {

/// How the car shaders read a surface: colour in RGB, and in alpha one code that runs from matte through gloss and
/// mirror to glowing, so that filtering between two neighbours gives a sensible mix.
///   0.0 .. 0.5   matte plastic to glossy paint (reflection and highlight grow)
///   0.5 .. 0.62  gloss to mirror (glass, chrome: the sky reflection takes over)
///   0.66 .. 1.0  lamps: the colour glows, dim to full
struct CarSurface {
    static constexpr float kMatte = 0.08f;
    static constexpr float kSatin = 0.28f;
    static constexpr float kMattePaint = 0.34f;
    static constexpr float kGloss = 0.5f;
    static constexpr float kMirror = 0.62f;
    static constexpr float kLampDim = 0.66f;

    static float Lamp(float glow) { return kLampDim + (1.0f - kLampDim) * std::clamp(glow, 0.0f, 1.0f); }
    static glm::vec4 Make(glm::vec3 color, float code) { return {color, code}; }
};

}  // namespace sv

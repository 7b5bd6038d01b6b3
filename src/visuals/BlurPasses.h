#pragma once

#include <glm/vec4.hpp>

namespace sv {

/// "_BlurDirection" of the up-and-down pass of a "PostProBlur" blur; the pass across keeps the shader's (1, 0).
inline constexpr glm::vec4 kBlurUpAndDown{0.0f, 1.0f, 0.0f, 0.0f};

}  // namespace sv

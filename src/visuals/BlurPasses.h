#pragma once

#include <glm/vec4.hpp>

namespace sv {

class Material;

/// "_BlurDirection" of the up-and-down pass of a "PostProBlur" blur; the pass across keeps the shader's (1, 0).
inline constexpr glm::vec4 kBlurUpAndDown{0.0f, 1.0f, 0.0f, 0.0f};

/// Taps each side of a "PostProBlur" blur of nine taps; more take its wide blur.
inline constexpr float kBlurNineTapPairs = 4.0f;

/// The wide blur's weights over `pairs` taps each side ("_TapWeights"): the first side tap's weight, the ratio by
/// which each tap's factor on the one before falls, and one over the weights' sum.
glm::vec4 BlurTapWeights(float pairs);
/// Sets the taps each side ("_TapPairs") of a "PostProBlur" pass and names the blur that count takes, nine taps up to
/// `kBlurNineTapPairs` and the wide blur above, so that the rasteriser, which runs both sides of a branch for every
/// pixel, leaves the other out.
void SetBlurTapPairs(Material& pass, float pairs);
/// Has the warm-up compile both blurs of a pass whose count of taps may change, so that a change compiles nothing.
void WarmBothBlurs(Material& pass);

}  // namespace sv

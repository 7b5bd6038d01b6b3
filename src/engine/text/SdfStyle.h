#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sv {

/// The look of distance-field text, as the uniforms of assets/shaders/text_sdf.frag take it (u_ + the field name).
/// Widths are fractions of the field's spread (Font::kFieldSpread texels, an eighth of an em): 1 reaches as far as
/// the field does. Face and outline are drawn over the glow.
struct SdfStyle {
    glm::vec4 faceColor{1.0f};  ///< Multiplies the vertex colour.
    float faceDilate = 0.0f;    ///< -1..1: moves the edge inward (thinner) or outward (bolder).
    float faceSoftness = 0.0f;  ///< 0..1: blurs the edge beyond its one screen pixel of smoothing.
    float outlineWidth = 0.0f;  ///< 0..1: an outline grown outward from the face's edge.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 glowColor{0.0f};   ///< Alpha 0 turns the glow off.
    glm::vec2 glowOffset{0.0f};  ///< Em, y up: shifts the glow like a drop shadow.
    float glowOuter = 1.0f;      ///< 0..1: how far the glow reaches beyond the edge.
    float glowSoftness = 0.5f;   ///< 0..1: 0 keeps the glow tight around the letters, 1 fades it evenly.

    /// The glow offset as a shift of atlas coordinates (the shader's u_glowOffset), for an atlas of that many texels.
    /// Atlas rows run down, so up in the box is minus in v.
    glm::vec2 GlowOffsetInAtlas(glm::ivec2 atlasSize, int texelsPerEm) const {
        return {glowOffset.x * static_cast<float>(texelsPerEm) / static_cast<float>(atlasSize.x),
                -glowOffset.y * static_cast<float>(texelsPerEm) / static_cast<float>(atlasSize.y)};
    }
};

}  // namespace sv

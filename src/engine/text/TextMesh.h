#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sv {

/// An axis-aligned rectangle in box units, y up.
struct TextRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
};

/// One glyph to draw with the distance-field shader. The quad's top edge (max.y) takes uvMin.y: atlas rows run down.
struct GlyphQuad {
    glm::vec2 min{0.0f};  ///< Box units, y up.
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  ///< Normalised atlas coordinates; (0, 0) is the first texel of the atlas pixels.
    glm::vec2 uvMax{0.0f};
    glm::vec4 topColor{1.0f};  ///< Straight (not premultiplied) colour at the two top corners.
    glm::vec4 bottomColor{1.0f};
};

/// An inline image slot; the UI looks the sprite up by index or name and draws it over the rectangle.
struct SpriteQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    int index = -1;  ///< -1 when named.
    std::string name;
    glm::vec4 color{1.0f};  ///< The text colour when tinted, else white at the text's alpha.
};

/// What a laid-out text hands to the UI for batching.
struct TextMesh {
    std::vector<GlyphQuad> glyphs;
    std::vector<SpriteQuad> sprites;
    TextRect bounds;        ///< The lines' boxes (pen extent by ascender to descender), united.
    float fontSize = 0.0f;  ///< The size used: the set one, or what auto-size chose.
    int lineCount = 0;
};

}  // namespace sv

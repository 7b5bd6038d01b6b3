#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sv {

class Font;

/// A line of text laid out once so that it can be sampled point by point with smooth edges: the painter stamps
/// plates, numbers and lettering onto the car's texture with it.
class TextStamp {
public:
    enum class Face { Bold, BoldItalic };

    /// Lays `text` out centred in a box of `size` units (width, height) around the origin; empty when the font
    /// cannot be found.
    TextStamp(const std::string& text, glm::vec2 size, Face face = Face::Bold);

    /// Coverage 0..1 at `p` (units, origin at the box centre, y up), with edges blurred over `pixel` units.
    float Coverage(glm::vec2 p, float pixel) const;
    bool IsEmpty() const { return _glyphs.empty(); }

private:
    struct Glyph {
        glm::vec2 min{0.0f}, max{0.0f};      ///< Box of the field, units.
        int ax = 0, ay = 0, aw = 0, ah = 0;  ///< Atlas rectangle.
    };
    std::shared_ptr<Font> _font;
    std::vector<Glyph> _glyphs;
    float _unitsPerEm = 1.0f;
};

}  // namespace sv

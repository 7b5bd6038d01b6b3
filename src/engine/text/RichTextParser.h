#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

/// The formatting in effect at a point of a rich text. Lengths are in box units at the text's nominal size.
struct RichTextStyle {
    std::optional<glm::vec4> color;  ///< Empty: the text's own colour.
    float size = 0.0f;               ///< Font size: box units per em.
    float voffset = 0.0f;            ///< Raise above the baseline (negative lowers).
    float cspace = 0.0f;             ///< Extra advance after each character.
    float mspace = 0.0f;             ///< When above 0, every character advances by exactly this much.
    bool nobr = false;               ///< No line break inside.

    bool operator==(const RichTextStyle&) const = default;
};

/// An inline image slot; the UI fills it from its sprite sheet.
struct RichTextSprite {
    int index = -1;     ///< Position in the sheet, or -1 when named.
    std::string name;   ///< Name in the sheet, or empty when indexed.
    bool tint = false;  ///< Drawn in the text's colour rather than its own.

    bool operator==(const RichTextSprite&) const = default;
};

struct RichTextItem {
    enum class Kind { Text, Sprite, LineBreak, LineHeight };

    Kind kind = Kind::Text;
    std::u32string text;              ///< Text: the characters, tags removed.
    RichTextStyle style;              ///< Text, Sprite, LineBreak (the size of an empty line).
    RichTextSprite sprite;            ///< Sprite.
    std::optional<float> lineHeight;  ///< LineHeight: baseline distance from here on, box units; empty resets it.
};

/// Splits a text into runs of one style, reading the nesting tags `color`, `size`, `voffset`, `line-height`,
/// `mspace`, `cspace`, `nobr`, `br` and `sprite`. A tag that is unknown or malformed stays in the text as it stands;
/// a closing tag with nothing open is dropped. Names are case-blind; values are plain decimal numbers with units
/// px (the default), em, or %.
class RichTextParser {
public:
    /// `baseSize` is the font size of untagged text and `baseLineHeight` the natural baseline distance at that size
    /// (what "line-height=100%" means), both in box units. With `tags` off the text is taken literally.
    static std::vector<RichTextItem> Parse(std::u32string_view text, float baseSize, float baseLineHeight,
                                           bool tags = true);

    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...).
    static std::optional<glm::vec4> ParseColor(std::u32string_view value);
};

}  // namespace sv

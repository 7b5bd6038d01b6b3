#pragma once

#include "engine/text/Font.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/TextMesh.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

/// How a text is set. Lengths are box units (the UI's pixels at design size) unless said otherwise.
struct TextSettings {
    float fontSize = 36.0f;  ///< Box units per em; with autoSize, maxFontSize rules instead.
    bool autoSize = false;   ///< Picks the largest size between min and max at which the text fits the box.
    float minFontSize = 18.0f;
    float maxFontSize = 72.0f;
    bool wrapping = true;  ///< Breaks lines at the box width (between words; inside a word only if it alone is wider).
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    float lineSpacing = 0.0f;        ///< Extra distance between lines, hundredths of an em.
    float characterSpacing = 0.0f;   ///< Extra advance after each character, hundredths of an em.
    bool upperCase = false;          ///< Shows the text in capitals; tags and sprite names keep their case.
    bool richText = true;            ///< Reads tags; off shows them as text.
    glm::vec4 color{1.0f};           ///< Colour of untagged text; a colour tag takes its alpha times this alpha.
    glm::vec4 gradientTop{1.0f};     ///< Multiplies the colour at the top of every glyph.
    glm::vec4 gradientBottom{1.0f};  ///< ... and at its bottom.

    /// The size the text is parsed and shaped at: what the tags' sizes are relative to.
    float NominalSize() const { return autoSize ? maxFontSize : fontSize; }
    bool operator==(const TextSettings&) const = default;
};

/// How a sprite sits in a line, in em of the text around it.
struct SpriteShape {
    float aspect = 1.0f;    ///< Width over height.
    float height = 1.0f;    ///< Em.
    float bottom = -0.15f;  ///< Em from the baseline to the sprite's lower edge (negative is below).
};

/// Looks a sprite up for its shape; empty keeps the default square.
using SpriteShapeSource = std::function<std::optional<SpriteShape>(const RichTextSprite&)>;

/// A text set in a box: shaped, wrapped, aligned and turned into quads. Work is done on demand and kept: the text is
/// parsed and shaped again only when the text, the font or a setting that changes the glyphs changes, and laid out
/// again only when something changes at all. Box coordinates run from (0, 0) at the lower left to the box size.
class TextLayout {
public:
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

    TextLayout() = default;
    explicit TextLayout(std::shared_ptr<Font> font) : _font(std::move(font)) {}

    void SetFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& GetFont() const { return _font; }

    /// UTF-8, with tags when rich text is on; "\n" breaks the line like <br>.
    void SetText(std::string_view text);
    const std::string& Text() const { return _text; }

    void SetSettings(const TextSettings& settings);
    const TextSettings& Settings() const { return _settings; }

    void SetBoxSize(glm::vec2 size);
    glm::vec2 BoxSize() const { return _boxSize; }

    void SetSpriteShapes(SpriteShapeSource source);

    /// The quads, laid out now if anything changed since the last call.
    const TextMesh& Mesh();
    /// The laid-out lines' extent in box coordinates.
    TextRect Bounds() { return Mesh().bounds; }
    /// The size used, after auto-size.
    float FontSizeUsed() { return Mesh().fontSize; }

    /// The size the text takes when wrapped at `maxWidth` (unbounded: only explicit breaks) at its nominal size:
    /// the width of its widest line and the height of its lines. For layout groups and size fitters.
    glm::vec2 PreferredSize(float maxWidth = kUnbounded);

    /// How often the text was shaped and laid out; for profiling and tests of the caches.
    uint64_t ShapeCount() const { return _shapeCount; }
    uint64_t LayoutCount() const { return _layoutCount; }

private:
    /// One glyph, sprite or control of the shaped text; lengths in box units at the nominal size.
    struct Element {
        enum class Kind : uint8_t { Glyph, Sprite, Break, LineHeight };
        Kind kind = Kind::Glyph;
        uint32_t glyph = 0;
        int sprite = -1;  // Index into _sprites.
        GlyphField field;
        SpriteShape spriteShape;
        float advance = 0.0f;
        float xOffset = 0.0f;
        float yOffset = 0.0f;
        float size = 0.0f;
        float voffset = 0.0f;
        std::optional<glm::vec4> color;
        std::optional<float> lineHeight;  // LineHeight: the new baseline distance; empty resets.
        bool whitespace = false;
        bool breakAfter = false;  // A line may end after this element.
        bool nobr = false;
        bool clusterStart = true;  // First glyph of its character: a line may start here.
    };

    struct Line {
        size_t begin = 0;
        size_t end = 0;      // Elements drawn: [begin, end).
        size_t spanEnd = 0;  // Where the next line begins (past this line's break and controls).
        float width = 0.0f;  // Trailing spaces left out.
        float ascent = 0.0f;
        float descent = 0.0f;
        float advance = 0.0f;  // Baseline to the next line's baseline.
    };

    struct Breaking {
        std::vector<Line> lines;
        float width = 0.0f;   // Of the widest line.
        float height = 0.0f;  // From the first line's ascender to the last one's descender.
        bool brokeWord = false;
    };

    void Shape();
    Breaking BreakLines(float wrapWidth) const;
    void Build();
    void RefreshAtlasCoordinates();

    std::shared_ptr<Font> _font;
    std::string _text;
    TextSettings _settings;
    glm::vec2 _boxSize{0.0f};
    SpriteShapeSource _spriteShapes;

    bool _shapeDirty = true;
    bool _layoutDirty = true;
    std::vector<Element> _elements;
    std::vector<RichTextSprite> _sprites;
    TextMesh _mesh;
    uint64_t _meshAtlasSizeVersion = 0;
    glm::vec2 _meshAtlasSize{1.0f};
    std::optional<std::pair<float, glm::vec2>> _preferred;  // Last PreferredSize: width asked, answer.

    uint64_t _shapeCount = 0;
    uint64_t _layoutCount = 0;
};

}  // namespace sv

#pragma once

#include "engine/text/GlyphAtlas.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sv {

/// Vertical metrics of a face, in em (multiply by the font size); the descender is negative.
struct FontMetrics {
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0.0f;

    /// Baseline to baseline distance of single-spaced text, in em.
    float LineHeight() const { return ascender - descender + lineGap; }
};

/// Where a glyph's distance field sits in the atlas and where it goes relative to the pen.
struct GlyphField {
    AtlasRect rect;      ///< Texels in the font's atlas; empty for blank glyphs such as the space.
    float left = 0.0f;   ///< Em from the pen to the field's left edge.
    float top = 0.0f;    ///< Em from the baseline up to the field's top edge.
    float width = 0.0f;  ///< Em covered by the field (spread included).
    float height = 0.0f;
};

/// One glyph out of the shaper, with positions in em.
struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;  ///< Index of the first code point of the source text that made this glyph.
    float advance = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};

/// One face of one font file. A style (bold condensed italic, say) is just another file and another `Font`.
/// Glyphs become signed distance fields on first use, packed into the font's atlas: its own, or one it shares with
/// other faces so that texts in all of them can draw together.
class Font {
public:
    static constexpr int kFieldPixelsPerEm = 64;  ///< Texels per em of the distance fields.
    static constexpr int kFieldSpread = 8;        ///< Texels from the outline at which the field reaches 0 or 1.

    /// Reads a TrueType or OpenType file; logs an error and returns nullptr when it cannot.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// "Family Style", as the file names itself.
    const std::string& Name() const { return _name; }
    const FontMetrics& Metrics() const { return _metrics; }

    /// The glyph index of a code point, 0 (the missing-glyph box) when the face lacks it.
    uint32_t GlyphIndex(char32_t codePoint) const;
    bool HasCharacter(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }
    /// The glyph index of a named glyph (for icon fonts), 0 when there is none.
    uint32_t GlyphIndexByName(std::string_view glyphName) const;

    /// Shapes one run of text (one direction, one script) into glyphs, appending to `out`.
    void Shape(std::u32string_view text, std::vector<ShapedGlyph>& out) const;

    /// The field of a glyph, rendered into the atlas the first time it is asked for.
    GlyphField Field(uint32_t glyph);

    const GlyphAtlas& Atlas() const { return *_atlas; }
    /// For the drawing layer, which marks the atlas uploaded.
    GlyphAtlas& Atlas() { return *_atlas; }
    const std::shared_ptr<GlyphAtlas>& SharedAtlas() const { return _atlas; }
    /// Packs the glyphs into this atlas, which other faces may share. Meant for before the first glyph is asked
    /// for: layouts keep the places of the glyphs they were given.
    void UseAtlas(std::shared_ptr<GlyphAtlas> atlas);

private:
    struct Native;
    Font(std::unique_ptr<Native> native, std::vector<uint8_t> data);

    GlyphField Render(uint32_t glyph);

    std::vector<uint8_t> _data;  // The file's bytes; both libraries read the face from here.
    std::unique_ptr<Native> _native;
    std::string _name;
    FontMetrics _metrics;
    std::shared_ptr<GlyphAtlas> _atlas = std::make_shared<GlyphAtlas>();
    std::unordered_map<uint32_t, GlyphField> _fields;
};

}  // namespace sv

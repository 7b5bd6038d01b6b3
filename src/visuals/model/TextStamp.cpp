/*
 * Lays a line of text out once as glyph boxes in stamp units, then answers point by point how much
 * of a pixel the letters cover. The constructor picks a single scale that fits the text to the
 * box, and Coverage needs that same scale to turn the font's distance field back into units. When
 * the text, box or font is unusable no glyphs are recorded and coverage is 0 throughout.
 */
#include "visuals/model/TextStamp.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"

namespace sv {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/roboto/unhinted";
constexpr float kCapHeightEm = 0.71f;  ///< Height of a capital in the condensed faces, em.

// The library is built on the first call and shared by all stamps; the lock lets stamps be made on
// several threads.
std::shared_ptr<Font> LoadFace(TextStamp::Face face) {
    static std::mutex mutex;
    static FontLibrary library({kFontFolder});
    std::lock_guard lock(mutex);
    return library.Get(face == TextStamp::Face::Bold ? "RobotoCondensed-Bold" : "RobotoCondensed-BoldItalic");
}

}  // namespace

TextStamp::TextStamp(const std::string& text, glm::vec2 size, Face face) {
    if (text.empty() || size.x <= 0.0f || size.y <= 0.0f) return;
    _font = LoadFace(face);
    if (!_font) return;
    std::u32string wide(text.begin(), text.end());
    std::vector<ShapedGlyph> shaped;
    _font->Shape(wide, shaped);
    float advance = 0.0f;
    for (const ShapedGlyph& g : shaped) advance += g.advance;
    if (advance <= 0.0f) return;
    // The tighter side wins: for a 4 by 1 box and an advance of 2 em, min(1 / 0.71, 4 / 2) gives
    // 1.41, so the height decides.
    _unitsPerEm = std::min(size.y / kCapHeightEm, size.x / advance);
    float pen = -0.5f * advance * _unitsPerEm;
    // Puts the middle of a capital at y = 0; descenders hang below that band.
    float baseline = -0.5f * kCapHeightEm * _unitsPerEm;
    for (const ShapedGlyph& g : shaped) {
        GlyphField f = _font->Field(g.glyph);
        // A blank such as a space gets no box, yet the pen still moves past it.
        if (!f.rect.Empty()) {
            Glyph out;
            float x0 = pen + (g.xOffset + f.left) * _unitsPerEm;
            float yTop = baseline + (g.yOffset + f.top) * _unitsPerEm;
            out.min = {x0, yTop - f.height * _unitsPerEm};
            out.max = {x0 + f.width * _unitsPerEm, yTop};
            out.ax = f.rect.x;
            out.ay = f.rect.y;
            out.aw = f.rect.width;
            out.ah = f.rect.height;
            _glyphs.push_back(out);
        }
        pen += g.advance * _unitsPerEm;
    }
}

float TextStamp::Coverage(glm::vec2 p, float pixel) const {
    if (!_font) return 0.0f;
    const GlyphAtlas& atlas = _font->Atlas();
    float best = 0.0f;
    for (const Glyph& g : _glyphs) {
        if (p.x < g.min.x || p.x > g.max.x || p.y < g.min.y || p.y > g.max.y) continue;
        // Bilinear sample of the field; texel centres sit at half steps.
        float fx = (p.x - g.min.x) / (g.max.x - g.min.x) * float(g.aw) - 0.5f;
        // Measured from the top, as atlas rows run downwards while y runs up.
        float fy = (g.max.y - p.y) / (g.max.y - g.min.y) * float(g.ah) - 0.5f;
        int x0 = std::clamp(int(std::floor(fx)), 0, g.aw - 1);
        int y0 = std::clamp(int(std::floor(fy)), 0, g.ah - 1);
        int x1 = std::min(x0 + 1, g.aw - 1);
        int y1 = std::min(y0 + 1, g.ah - 1);
        float tx = std::clamp(fx - float(x0), 0.0f, 1.0f);
        float ty = std::clamp(fy - float(y0), 0.0f, 1.0f);
        auto t = [&](int x, int y) { return float(atlas.Texel(g.ax + x, g.ay + y)) / 255.0f; };
        float v = (t(x0, y0) * (1 - tx) + t(x1, y0) * tx) * (1 - ty) + (t(x0, y1) * (1 - tx) + t(x1, y1) * tx) * ty;
        // The field falls from 1 to 0 over twice the spread around the outline.
        float texelsPerUnit = float(Font::kFieldPixelsPerEm) / _unitsPerEm;
        // A value of 0.5 is the outline itself; 0.75 lies half a spread inside it.
        float distance = (v - 0.5f) * 2.0f * float(Font::kFieldSpread) / texelsPerUnit;
        // The floor on `pixel` prevents a division by zero, and taking the maximum keeps
        // overlapping boxes from adding up.
        best = std::max(best, std::clamp(0.5f + distance / std::max(pixel, 1e-5f), 0.0f, 1.0f));
    }
    return best;
}

}  // namespace sv

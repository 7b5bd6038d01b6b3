/*
 * Lays text out in three stages: Shape turns it into elements measured at the nominal size,
 * BreakLines cuts these into lines, and Build scales and places the lines in the box as quads. The
 * setters only mark what is stale, and Mesh does the work when asked. Because elements stay at
 * nominal size, auto-size can try many sizes by changing the wrap width and scale without shaping
 * again. PreferredSize uses the first two stages and leaves the mesh alone. In the box y runs up
 * from the bottom edge.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/UpperCase.h"
#include "engine/text/Utf8.h"

#include <glm/common.hpp>

#include <algorithm>

namespace sv {

namespace {

// Character and line spacing are given in hundredths of an em.
constexpr float kHundredth = 0.01f;
/// Box units of slack when testing whether text fits, so rounding does not wrap a line that exactly fits.
constexpr float kFitTolerance = 0.01f;
/// Auto-size stops refining once the bracket around the fitting size is this narrow (box units).
constexpr float kAutoSizePrecision = 0.05f;
// Each step halves the bracket, so a range of 100 box units needs 11 steps; the cap bounds the
// work for extreme ranges.
constexpr int kAutoSizeMaxSteps = 24;

// Spaces that allow a line break after them. The no-break space U+00A0 and the figure space U+2007
// are left out on purpose, as they hold words together; the zero-width space U+200B is included.
bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200B && c != 0x2007) || c == 0x205F ||
           c == 0x3000;
}

// Hyphen-minus, hyphen, en dash and em dash. The non-breaking hyphen U+2011 is not among them.
bool IsBreakAfterPunctuation(char32_t c) {
    return c == U'-' || c == 0x2010 || c == 0x2013 || c == 0x2014;
}

/// Scripts written without spaces, which may break between any two characters.
bool IsIdeographic(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

// A colour tag replaces the colour but multiplies the alpha, so fading the whole text fades tagged
// parts as well: 0.5 in the tag and 0.5 in the base give 0.25.
glm::vec4 TextColor(const std::optional<glm::vec4>& tagged, const glm::vec4& base) {
    if (!tagged) return base;
    return {tagged->x, tagged->y, tagged->z, tagged->w * base.w};
}

}  // namespace

void TextLayout::SetFont(std::shared_ptr<Font> font) {
    if (font == _font) return;
    _font = std::move(font);
    _shapeDirty = true;
    _layoutDirty = true;
    _preferred.reset();
}

void TextLayout::SetText(std::string_view text) {
    if (text == _text) return;
    _text = std::string(text);
    _shapeDirty = true;
    _layoutDirty = true;
    _preferred.reset();
}

void TextLayout::SetSettings(const TextSettings& settings) {
    if (settings == _settings) return;
    // These are the settings that Shape bakes into the elements; the others are read while
    // breaking or building. A setting newly used in Shape must be added here, or its change would
    // leave old elements in use.
    const bool reshape = settings.NominalSize() != _settings.NominalSize() ||
                         settings.upperCase != _settings.upperCase || settings.richText != _settings.richText ||
                         settings.characterSpacing != _settings.characterSpacing;
    _settings = settings;
    _shapeDirty = _shapeDirty || reshape;
    _layoutDirty = true;
    // The preferred size also depends on settings that need no reshaping, such as the line
    // spacing.
    _preferred.reset();
}

void TextLayout::SetBoxSize(glm::vec2 size) {
    if (size == _boxSize) return;
    // The preferred size survives, because it is measured against the width passed in and not
    // against the box.
    _boxSize = size;
    _layoutDirty = true;
}

void TextLayout::SetSpriteShapes(SpriteShapeSource source) {
    // Function objects cannot be compared, so setting a source reshapes even when it is the same
    // one.
    _spriteShapes = std::move(source);
    _shapeDirty = true;
    _layoutDirty = true;
    _preferred.reset();
}

void TextLayout::Shape() {
    // Cleared before the font test: without a font the lists stay empty, and nothing is retried
    // until a setter marks the text again.
    _shapeDirty = false;
    _elements.clear();
    _sprites.clear();
    if (!_font) return;
    ++_shapeCount;
    const float nominal = _settings.NominalSize();
    const FontMetrics& metrics = _font->Metrics();
    const std::vector<RichTextItem> items =
        RichTextParser::Parse(DecodeUtf8(_text), nominal, metrics.LineHeight() * nominal, _settings.richText);
    const float spacingEm = _settings.characterSpacing * kHundredth;
    std::vector<ShapedGlyph> shaped;
    for (const RichTextItem& item : items) {
        const RichTextStyle& style = item.style;
        Element base;
        base.size = style.size;
        base.voffset = style.voffset;
        base.color = style.color;
        base.nobr = style.nobr;
        switch (item.kind) {
            case RichTextItem::Kind::Text: {
                // Clusters index the string that was shaped, so characters are looked up in this
                // one and not in item.text.
                const std::u32string text = _settings.upperCase ? ToUpper(item.text) : item.text;
                shaped.clear();
                _font->Shape(text, shaped);
                for (size_t j = 0; j < shaped.size(); ++j) {
                    const ShapedGlyph& glyph = shaped[j];
                    const char32_t c = glyph.cluster < text.size() ? text[glyph.cluster] : U' ';
                    Element e = base;
                    e.glyph = glyph.glyph;
                    // Several glyphs can share one cluster, as a letter and its mark may. Only the
                    // first carries the spacing and may start a line, which keeps the cluster
                    // together.
                    e.clusterStart = j == 0 || shaped[j - 1].cluster != glyph.cluster;
                    e.whitespace = IsBreakingSpace(c);
                    e.xOffset = glyph.xOffset * style.size;
                    e.yOffset = glyph.yOffset * style.size;
                    // Whitespace keeps an empty field, so Build moves the pen over it and draws
                    // nothing.
                    if (!e.whitespace) e.field = _font->Field(glyph.glyph);
                    float advance = glyph.advance * style.size;
                    if (style.mspace > 0.0f) {
                        // Every character takes the same cell, its ink centred in it, so digits do not jitter.
                        const float cell = e.clusterStart ? style.mspace : 0.0f;
                        // Build adds field.left again, so it is subtracted here. With a cell of
                        // 30, ink 20 wide and a left bearing of 2, the offset is 3 and the ink
                        // runs from 5 to 25.
                        e.xOffset = e.field.rect.Empty()
                                        ? (cell - advance) * 0.5f
                                        : (cell - e.field.width * style.size) * 0.5f - e.field.left * style.size;
                        advance = cell;
                    }
                    // Added once per cluster. A character spacing of 5 at size 40 adds 2 units.
                    if (e.clusterStart) advance += style.cspace + spacingEm * style.size;
                    e.advance = advance;
                    e.breakAfter = !style.nobr && (e.whitespace || IsBreakAfterPunctuation(c) || IsIdeographic(c));
                    // Breaks are recorded after an element, so a break before an ideograph is set
                    // on its predecessor, which may come from an earlier item. A nobr predecessor
                    // keeps its hold.
                    if (IsIdeographic(c) && e.clusterStart && !style.nobr && !_elements.empty() &&
                        !_elements.back().nobr) {
                        _elements.back().breakAfter = true;
                    }
                    _elements.push_back(e);
                }
                break;
            }
            case RichTextItem::Kind::Sprite: {
                Element e = base;
                e.kind = Element::Kind::Sprite;
                // Without a source, or when it has no answer for this sprite, the default shape
                // reserves the space.
                if (_spriteShapes) e.spriteShape = _spriteShapes(item.sprite).value_or(SpriteShape{});
                // The shape is relative to the font size: aspect 1.5 and height 0.8 at size 40
                // give a width of 48.
                e.advance =
                    e.spriteShape.aspect * e.spriteShape.height * style.size + style.cspace + spacingEm * style.size;
                e.sprite = static_cast<int>(_sprites.size());
                _sprites.push_back(item.sprite);
                _elements.push_back(e);
                break;
            }
            case RichTextItem::Kind::LineBreak: {
                Element e = base;
                e.kind = Element::Kind::Break;
                _elements.push_back(e);
                break;
            }
            case RichTextItem::Kind::LineHeight: {
                Element e = base;
                e.kind = Element::Kind::LineHeight;
                e.lineHeight = item.lineHeight;
                _elements.push_back(e);
                break;
            }
        }
    }
}

// Cuts the elements into lines no wider than wrapWidth where the text allows it, then measures
// them. All lengths are at the nominal size, so the caller divides the box width by its scale. It
// changes no member, which lets Build call it again and again while searching for a size.
TextLayout::Breaking TextLayout::BreakLines(float wrapWidth) const {
    Breaking result;
    const size_t count = _elements.size();
    if (count == 0 || !_font) return result;
    using Kind = Element::Kind;
    auto drawn = [](const Element& e) { return e.kind == Kind::Glyph || e.kind == Kind::Sprite; };

    // Greedy filling: end a line at the last opportunity before the element that overflows.
    size_t lineStart = 0;
    float x = 0.0f;
    std::optional<size_t> lastBreak;
    bool lineHasContent = false;
    // A line's own elements end at `end`; the third value is where the next line starts. They
    // differ only at a Break element, which is not part of the line but still lends it its size.
    auto endLine = [&](size_t end, size_t next) {
        result.lines.push_back(Line{lineStart, end, next});
        lineStart = next;
        lastBreak.reset();
        lineHasContent = false;
        x = 0.0f;
    };
    size_t i = 0;
    while (i < count) {
        const Element& e = _elements[i];
        if (e.kind == Kind::Break) {
            endLine(i, i + 1);
            ++i;
            continue;
        }
        if (e.kind == Kind::LineHeight) {
            ++i;
            continue;
        }
        // Whitespace may hang over the edge and does not wrap. The content test keeps the first
        // drawn element on its line even when it is too wide; otherwise the loop would go on
        // making empty lines.
        if (!e.whitespace && lineHasContent && x + e.advance > wrapWidth + kFitTolerance) {
            if (lastBreak && *lastBreak >= lineStart) {
                // With advances of 10 and a width of 35, "ab cd" overflows at 'c': the line ends
                // behind the space and 'c' is tried again on the next line.
                const size_t next = *lastBreak + 1;
                endLine(next, next);
                // Elements between the break and the overflow move to the new line, so their
                // widths have to be counted again.
                for (size_t k = next; k < i; ++k) {
                    x += _elements[k].advance;
                    lineHasContent = lineHasContent || drawn(_elements[k]);
                    if (_elements[k].breakAfter) lastBreak = k;
                }
                continue;  // The same element again, on the new line.
            }
            // Without an earlier break the word itself is cut, though not inside nobr or a
            // cluster; there the line simply runs over. The flag makes auto-size reject such a
            // size.
            if (!e.nobr && e.clusterStart) {
                endLine(i, i);
                result.brokeWord = true;
                continue;
            }
        }
        x += e.advance;
        lineHasContent = lineHasContent || drawn(e);
        if (e.breakAfter) lastBreak = i;
        ++i;
    }
    // Added even when empty, so text ending in a line break has a last blank line.
    result.lines.push_back(Line{lineStart, count, count});

    // Metrics, and the baseline distances with any line-height override in force at each line's end.
    const FontMetrics& metrics = _font->Metrics();
    const float extraSpacing = _settings.lineSpacing * kHundredth * _settings.NominalSize();
    // Carries over from line to line: an override holds until another LineHeight element changes
    // or resets it.
    std::optional<float> lineHeight;
    float lastSize = _settings.NominalSize();
    std::vector<float> gaps(result.lines.size(), 0.0f);
    for (size_t l = 0; l < result.lines.size(); ++l) {
        Line& line = result.lines[l];
        float maxSize = 0.0f;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Element& e = _elements[k];
            if (drawn(e)) maxSize = std::max(maxSize, e.size);
        }
        float width = 0.0f;
        float pen = 0.0f;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Element& e = _elements[k];
            pen += e.advance;
            // The width ends at the last visible element, so trailing spaces do not shift centred
            // or right-aligned lines.
            if (drawn(e) && !e.whitespace) width = pen;
        }
        // Runs up to spanEnd to include the Break element, whose size sets the height of a line
        // with nothing drawn.
        for (size_t k = line.begin; k < line.spanEnd; ++k) {
            const Element& e = _elements[k];
            if (e.kind == Kind::LineHeight) lineHeight = e.lineHeight;
            lastSize = e.size;
        }
        if (maxSize <= 0.0f) maxSize = lastSize;
        line.width = width;
        line.ascent = metrics.ascender * maxSize;
        line.descent = -metrics.descender * maxSize;
        gaps[l] = metrics.lineGap * maxSize;
        // A negative value marks a natural distance. It cannot clash with an override, since the
        // parser refuses negative heights, while 0 is a valid one.
        line.advance = lineHeight ? *lineHeight : -1.0f;  // Natural distances are set below, once both lines are known.
    }
    for (size_t l = 0; l < result.lines.size(); ++l) {
        Line& line = result.lines[l];
        if (l + 1 < result.lines.size()) {
            // With a descent of 10, a next ascent of 40 and a gap of 4, the baselines lie 54
            // apart. The extra spacing below is added to overrides too.
            if (line.advance < 0.0f) line.advance = line.descent + result.lines[l + 1].ascent + gaps[l];
            line.advance += extraSpacing;
        } else {
            line.advance = 0.0f;
        }
        result.width = std::max(result.width, line.width);
        result.height += line.advance;
    }
    // The baseline distances leave out what lies above the first baseline and below the last one,
    // so both are added here.
    result.height += result.lines.front().ascent + result.lines.back().descent;
    return result;
}

void TextLayout::Build() {
    // Must come first: shaping fetches the glyph fields, and the atlas size read further down has
    // to be the one after that.
    if (_shapeDirty) Shape();
    _layoutDirty = false;
    ++_layoutCount;
    _mesh = TextMesh{};
    const float boxWidth = _boxSize.x;
    const float boxHeight = _boxSize.y;
    const float nominal = _settings.NominalSize();
    // Lines are broken at nominal size, so the box is scaled the other way: a width of 200 at
    // scale 0.5 allows 400. A box without width does not wrap.
    auto wrapWidth = [&](float scale) { return _settings.wrapping && boxWidth > 0.0f ? boxWidth / scale : kUnbounded; };
    // A box side of zero or less sets no limit. A word cut in two counts as not fitting, even when
    // the sizes do.
    auto fits = [&](const Breaking& b, float scale) {
        return (boxWidth <= 0.0f || b.width * scale <= boxWidth + kFitTolerance) &&
               (boxHeight <= 0.0f || b.height * scale <= boxHeight + kFitTolerance) && !b.brokeWord;
    };

    float size = _settings.fontSize;
    if (_settings.autoSize && nominal > 0.0f) {
        float high = _settings.maxFontSize;
        float low = std::min(_settings.minFontSize, high);
        size = high;
        if (!fits(BreakLines(wrapWidth(high / nominal)), high / nominal)) {
            // Bisection: `high` is known not to fit, and `low` is either a size that fits or the
            // untested minimum. From 10 to 50 it tries 30; if that fits, the range becomes 30 to
            // 50.
            for (int step = 0; step < kAutoSizeMaxSteps && high - low > kAutoSizePrecision; ++step) {
                const float middle = (low + high) * 0.5f;
                const float scale = middle / nominal;
                if (fits(BreakLines(wrapWidth(scale)), scale)) {
                    low = middle;
                } else {
                    high = middle;
                }
            }
            // Taking the lower end gives a size that was found to fit, or the minimum, at which
            // the text may still overflow.
            size = low;
        }
    }
    _mesh.fontSize = size;
    const float scale = nominal > 0.0f ? size / nominal : 1.0f;
    const Breaking breaking = BreakLines(wrapWidth(scale));
    _mesh.lineCount = static_cast<int>(breaking.lines.size());

    const float anchorX = _settings.horizontalAlignment == HorizontalAlignment::Left     ? 0.0f
                          : _settings.horizontalAlignment == HorizontalAlignment::Center ? boxWidth * 0.5f
                                                                                         : boxWidth;
    float top = boxHeight;
    // A block 60 high in a box of 100 starts at 80, leaving 20 above and below. A block taller
    // than the box sticks out equally at both ends.
    if (_settings.verticalAlignment == VerticalAlignment::Middle) top = (boxHeight + breaking.height * scale) * 0.5f;
    if (_settings.verticalAlignment == VerticalAlignment::Bottom) top = breaking.height * scale;
    if (breaking.lines.empty() || !_font) {
        const float anchorY = _settings.verticalAlignment == VerticalAlignment::Top      ? boxHeight
                              : _settings.verticalAlignment == VerticalAlignment::Middle ? boxHeight * 0.5f
                                                                                         : 0.0f;
        // Empty text still has a place: a rectangle without size at the point the alignment refers
        // to.
        _mesh.bounds = TextRect{{anchorX, anchorY}, {anchorX, anchorY}};
        return;
    }

    const GlyphAtlas& atlas = _font->Atlas();
    const glm::vec2 atlasSize(atlas.Size());
    _meshAtlasSize = atlasSize;
    _meshAtlasSizeVersion = atlas.SizeVersion();
    glm::vec2 boundsMin(std::numeric_limits<float>::max());
    glm::vec2 boundsMax(std::numeric_limits<float>::lowest());
    float baseline = top - breaking.lines.front().ascent * scale;
    for (const Line& line : breaking.lines) {
        const float lineWidth = line.width * scale;
        const float lineX = _settings.horizontalAlignment == HorizontalAlignment::Left ? 0.0f
                            : _settings.horizontalAlignment == HorizontalAlignment::Center
                                ? (boxWidth - lineWidth) * 0.5f
                                : boxWidth - lineWidth;
        float pen = 0.0f;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Element& e = _elements[k];
            const glm::vec4 color = TextColor(e.color, _settings.color);
            if (e.kind == Element::Kind::Glyph && !e.field.rect.Empty()) {
                GlyphQuad quad;
                // The pen, offsets and bearings are in nominal units and are scaled once, when the
                // corners are set.
                const float left = pen + e.xOffset + e.field.left * e.size;
                const float upper = e.yOffset + e.voffset + e.field.top * e.size;
                quad.min = {lineX + left * scale, baseline + (upper - e.field.height * e.size) * scale};
                quad.max = {lineX + (left + e.field.width * e.size) * scale, baseline + upper * scale};
                const AtlasRect& r = e.field.rect;
                // Atlas rows run down while box y runs up, so uvMin.y belongs to the upper edge of
                // the quad, at max.y.
                quad.uvMin = glm::vec2(r.x, r.y) / atlasSize;
                quad.uvMax = glm::vec2(r.x + r.width, r.y + r.height) / atlasSize;
                // The gradient is applied per glyph, so it runs over each quad and not over the
                // whole block.
                quad.topColor = color * _settings.gradientTop;
                quad.bottomColor = color * _settings.gradientBottom;
                _mesh.glyphs.push_back(quad);
            } else if (e.kind == Element::Kind::Sprite) {
                const RichTextSprite& sprite = _sprites[static_cast<size_t>(e.sprite)];
                const float width = e.spriteShape.aspect * e.spriteShape.height * e.size;
                const float bottom = e.voffset + e.spriteShape.bottom * e.size;
                SpriteQuad quad;
                quad.min = {lineX + pen * scale, baseline + bottom * scale};
                quad.max = {lineX + (pen + width) * scale, baseline + (bottom + e.spriteShape.height * e.size) * scale};
                quad.index = sprite.index;
                quad.name = sprite.name;
                // An untinted sprite keeps its own colours but follows the text's alpha, so it
                // fades along.
                quad.color = sprite.tint ? color : glm::vec4(1.0f, 1.0f, 1.0f, color.w);
                _mesh.sprites.push_back(quad);
            }
            pen += e.advance;
        }
        // Bounds follow the line's ascent, descent and width, not the ink, so raised or lowered
        // glyphs may reach outside.
        boundsMin = glm::min(boundsMin, glm::vec2(lineX, baseline - line.descent * scale));
        boundsMax = glm::max(boundsMax, glm::vec2(lineX + lineWidth, baseline + line.ascent * scale));
        baseline -= line.advance * scale;
    }
    _mesh.bounds = TextRect{boundsMin, boundsMax};
}

void TextLayout::RefreshAtlasCoordinates() {
    if (!_font || _font->Atlas().SizeVersion() == _meshAtlasSizeVersion) return;
    // Texels keep their place when the atlas grows, so the old coordinates only need rescaling.
    const glm::vec2 atlasSize(_font->Atlas().Size());
    // If the height grew from 512 to 1024, the factor for v is 0.5: texel row 256 moves from 0.5
    // to 0.25.
    const glm::vec2 factor = _meshAtlasSize / atlasSize;
    for (GlyphQuad& quad : _mesh.glyphs) {
        quad.uvMin *= factor;
        quad.uvMax *= factor;
    }
    _meshAtlasSize = atlasSize;
    _meshAtlasSizeVersion = _font->Atlas().SizeVersion();
}

// Brings the mesh up to date and returns it. Even an unchanged text needs the coordinate check,
// because another text using the same atlas may have made it grow. The reference is to the member,
// so a later call can change what it shows.
const TextMesh& TextLayout::Mesh() {
    if (_shapeDirty || _layoutDirty) {
        Build();
    } else {
        RefreshAtlasCoordinates();
    }
    return _mesh;
}

// Measures at the nominal size, wrapping at maxWidth whatever the wrapping setting says. Shaping
// here clears only the shape flag; the layout flag stays set, so Mesh still rebuilds. One result
// is kept, for the width asked last.
glm::vec2 TextLayout::PreferredSize(float maxWidth) {
    if (_shapeDirty) Shape();
    if (_preferred && _preferred->first == maxWidth) return _preferred->second;
    const Breaking breaking = BreakLines(maxWidth);
    const glm::vec2 size(breaking.width, breaking.height);
    _preferred = std::make_pair(maxWidth, size);
    return size;
}

}  // namespace sv

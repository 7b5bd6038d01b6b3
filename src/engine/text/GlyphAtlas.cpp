/*
 * Packs byte rectangles into shelves, which are rows stacked downwards and filled from left to
 * right. Add asks Place for a spot and lets Grow enlarge the buffer until Place succeeds or both
 * sides are at the maximum. Both copying and growing go through MarkDirty, which moves the version
 * and widens the region waiting for upload, until MarkUploaded clears it.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace sv {

namespace {

/// A shelf is reused for a glyph up to this much shorter than itself, to keep the waste of tall shelves small.
constexpr float kShelfFitRatio = 0.7f;

}  // namespace

GlyphAtlas::GlyphAtlas(int initialWidth, int initialHeight)
    : _width(std::clamp(initialWidth, 1, kMaximumSize)),
      _height(std::clamp(initialHeight, 1, kMaximumSize)),
      _pixels(static_cast<size_t>(_width) * _height, 0),
      _dirtyRegion{0, 0, _width, _height} {}

std::optional<AtlasRect> GlyphAtlas::Add(int width, int height, const uint8_t* rows) {
    // Nothing to store is a success with an empty rectangle; the pixels and the version stay as
    // they are.
    if (width <= 0 || height <= 0) return AtlasRect{};
    std::optional<AtlasRect> rect = Place(width, height);
    while (!rect && Grow()) rect = Place(width, height);
    if (!rect) return std::nullopt;
    for (int row = 0; row < height; ++row) {
        std::memcpy(&_pixels[static_cast<size_t>(rect->y + row) * _width + rect->x],
                    rows + static_cast<size_t>(row) * width, static_cast<size_t>(width));
    }
    MarkDirty(*rect);
    return rect;
}

std::optional<AtlasRect> GlyphAtlas::Place(int width, int height) {
    // The padding goes to the right and below, and shelf heights include it.
    const int paddedWidth = width + kPadding;
    const int paddedHeight = height + kPadding;
    if (paddedWidth > _width) return std::nullopt;
    // Best shelf: the lowest one that is tall enough without wasting too much.
    Shelf* best = nullptr;
    for (Shelf& shelf : _shelves) {
        // The ratio keeps low glyphs off tall shelves: a shelf 32 high takes padded heights from
        // 22 to 32.
        const bool fits = shelf.height >= paddedHeight && shelf.usedWidth + paddedWidth <= _width &&
                          paddedHeight >= static_cast<int>(shelf.height * kShelfFitRatio);
        if (fits && (!best || shelf.height < best->height)) best = &shelf;
    }
    if (!best) {
        const int top = _shelves.empty() ? 0 : _shelves.back().y + _shelves.back().height;
        if (top + paddedHeight > _height) return std::nullopt;
        _shelves.push_back(Shelf{top, paddedHeight, 0});
        best = &_shelves.back();
    }
    AtlasRect rect{best->usedWidth, best->y, width, height};
    best->usedWidth += paddedWidth;
    return rect;
}

bool GlyphAtlas::Grow() {
    if (_width >= kMaximumSize && _height >= kMaximumSize) return false;
    // The shorter side doubles, height on a tie: 512x512 becomes 512x1024, then 1024x1024.
    // Existing shelves stay valid, as they gain room at their right end or below the last one.
    const int newWidth = _height > _width ? std::min(_width * 2, kMaximumSize) : _width;
    const int newHeight = _height > _width ? _height : std::min(_height * 2, kMaximumSize);
    std::vector<uint8_t> pixels(static_cast<size_t>(newWidth) * newHeight, 0);
    for (int row = 0; row < _height; ++row) {
        std::memcpy(&pixels[static_cast<size_t>(row) * newWidth], &_pixels[static_cast<size_t>(row) * _width],
                    static_cast<size_t>(_width));
    }
    _pixels = std::move(pixels);
    _width = newWidth;
    _height = newHeight;
    ++_sizeVersion;
    MarkDirty(AtlasRect{0, 0, _width, _height});
    return true;
}

void GlyphAtlas::MarkDirty(const AtlasRect& rect) {
    ++_version;
    if (!_dirty) {
        _dirtyRegion = rect;
    } else {
        // The far edges are taken before x and y move, since they depend on the old origin.
        // Joining {10, 10, 20, 20} and {50, 5, 10, 10} gives {10, 5, 50, 25}.
        const int right = std::max(_dirtyRegion.x + _dirtyRegion.width, rect.x + rect.width);
        const int bottom = std::max(_dirtyRegion.y + _dirtyRegion.height, rect.y + rect.height);
        _dirtyRegion.x = std::min(_dirtyRegion.x, rect.x);
        _dirtyRegion.y = std::min(_dirtyRegion.y, rect.y);
        _dirtyRegion.width = right - _dirtyRegion.x;
        _dirtyRegion.height = bottom - _dirtyRegion.y;
    }
    _dirty = true;
}

void GlyphAtlas::MarkUploaded() {
    _dirty = false;
    _dirtyRegion = AtlasRect{};
}

}  // namespace sv

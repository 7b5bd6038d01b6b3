#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace sv {

/// A rectangle of texels in an atlas; x to the right, y down from the first row of the pixel buffer.
struct AtlasRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
};

/// A single-channel (R8) texture kept on the CPU, into which glyph fields are packed in shelves. It grows (doubling,
/// height first) when a new glyph does not fit; texels keep their place, so only normalised coordinates change.
/// The drawing layer uploads the pixels when `Version()` moved since its last upload.
class GlyphAtlas {
public:
    static constexpr int kInitialSize = 512;   ///< Texels on a side of a new atlas.
    static constexpr int kMaximumSize = 4096;  ///< Texels; the atlas stops growing here.
    static constexpr int kPadding = 1;         ///< Empty texels between packed rectangles.

    explicit GlyphAtlas(int initialWidth = kInitialSize, int initialHeight = kInitialSize);

    /// Finds room for a rectangle of the given size and copies the rows into it (tightly packed, `width` bytes each).
    /// Empty when the atlas is at its maximum size and full.
    std::optional<AtlasRect> Add(int width, int height, const uint8_t* rows);

    const std::vector<uint8_t>& AtlasPixels() const { return _pixels; }
    glm::ivec2 Size() const { return {_width, _height}; }
    uint8_t Texel(int x, int y) const { return _pixels[static_cast<size_t>(y) * _width + x]; }

    /// Moves on every change of the pixels.
    uint64_t Version() const { return _version; }
    /// Moves only when the atlas grows: normalised coordinates taken before are stale afterwards.
    uint64_t SizeVersion() const { return _sizeVersion; }

    /// True when pixels changed since the last `MarkUploaded()`; `DirtyRegion()` bounds those changes.
    bool IsDirty() const { return _dirty; }
    AtlasRect DirtyRegion() const { return _dirtyRegion; }
    void MarkUploaded();

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int usedWidth = 0;
    };

    std::optional<AtlasRect> Place(int width, int height);
    bool Grow();
    void MarkDirty(const AtlasRect& rect);

    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
    std::vector<Shelf> _shelves;
    uint64_t _version = 1;
    uint64_t _sizeVersion = 1;
    bool _dirty = true;
    AtlasRect _dirtyRegion;
};

}  // namespace sv

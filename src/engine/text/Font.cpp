/*
 * Loads a font file into FreeType, which draws glyphs, and HarfBuzz, which shapes text, both
 * reading the same bytes in memory. Shape turns text into glyph indices and positions; Field takes
 * such an index and returns the glyph's place in the atlas, calling Render on the first request
 * and a cache afterwards. Positions and sizes leave here in em, so callers scale them by the font
 * size.
 */
#include "engine/text/Font.h"

#include "engine/platform/Log.h"
#include "engine/text/DistanceField.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <fstream>

namespace sv {

namespace {

/// The process's FreeType library, made on first use (fonts are loaded on the main thread only).
FT_Library Library() {
    // Initialised once, so a failed start is remembered and every later Load returns nullptr.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            Log::Error("FreeType could not start");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return library;
}

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

}  // namespace

// Owns the handles of both libraries. They point into the file's bytes, so those must outlive this
// object; in Font, _data is declared before _native and is therefore destroyed after it.
struct Font::Native {
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    float unitsPerEm = 1000.0f;

    ~Native() {
        // Released in reverse order of creation: font, face, then blob.
        if (hbFont) hb_font_destroy(hbFont);
        if (hbFace) hb_face_destroy(hbFace);
        if (blob) hb_blob_destroy(blob);
        if (face) FT_Done_Face(face);
    }
};

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
    FT_Library library = Library();
    if (!library) return nullptr;
    std::optional<std::vector<uint8_t>> data = ReadFile(file);
    if (!data || data->empty()) {
        Log::Error("Font file {} could not be read", file.string());
        return nullptr;
    }
    auto native = std::make_unique<Native>();
    if (FT_New_Memory_Face(library, data->data(), static_cast<FT_Long>(data->size()), 0, &native->face) != 0) {
        // Keeps the destructor from releasing a face that was never opened.
        native->face = nullptr;
        Log::Error("Font file {} is not a font FreeType can read", file.string());
        return nullptr;
    }
    // Comes before units_per_EM is used as a scale, since FreeType defines that value only for
    // scalable faces.
    if (!FT_IS_SCALABLE(native->face)) {
        Log::Error("Font file {} has no outlines", file.string());
        return nullptr;
    }
    FT_Set_Pixel_Sizes(native->face, 0, kFieldPixelsPerEm);
    // READONLY mode makes HarfBuzz use the bytes in place instead of copying them.
    native->blob = hb_blob_create(reinterpret_cast<const char*>(data->data()), static_cast<unsigned>(data->size()),
                                  HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    native->hbFace = hb_face_create(native->blob, 0);
    native->hbFont = hb_font_create(native->hbFace);
    native->unitsPerEm = static_cast<float>(native->face->units_per_EM);
    // Shaping in font units keeps results independent of the size at which they are drawn.
    hb_font_set_scale(native->hbFont, native->face->units_per_EM, native->face->units_per_EM);
    hb_ot_font_set_funcs(native->hbFont);
    // Moving the vector hands over its heap buffer without relocating it, so the pointers both
    // libraries hold stay valid. A copy would break them.
    return std::shared_ptr<Font>(new Font(std::move(native), std::move(*data)));
}

Font::Font(std::unique_ptr<Native> native, std::vector<uint8_t> data)
    : _data(std::move(data)), _native(std::move(native)) {
    FT_Face face = _native->face;
    _name = std::string(face->family_name ? face->family_name : "") + " " + (face->style_name ? face->style_name : "");
    const float upem = _native->unitsPerEm;
    _metrics.ascender = static_cast<float>(face->ascender) / upem;
    _metrics.descender = static_cast<float>(face->descender) / upem;
    // The face's height is baseline to baseline, so the gap is what remains after the ascender and
    // the negative descender: with 1000 units per em, 1200 - 800 + (-200) = 200, or 0.2 em. A
    // height smaller than the two gives 0.
    _metrics.lineGap = std::max(0.0f, static_cast<float>(face->height - face->ascender + face->descender) / upem);
}

Font::~Font() = default;

uint32_t Font::GlyphIndex(char32_t codePoint) const {
    return FT_Get_Char_Index(_native->face, codePoint);
}

uint32_t Font::GlyphIndexByName(std::string_view glyphName) const {
    // FreeType wants a terminated string, which a string_view does not promise.
    const std::string name(glyphName);
    return FT_Get_Name_Index(_native->face, name.c_str());
}

void Font::Shape(std::u32string_view text, std::vector<ShapedGlyph>& out) const {
    if (text.empty()) return;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    // Sets direction, script and language from the text itself, which is why a run should not mix
    // them.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(_native->hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float toEm = 1.0f / _native->unitsPerEm;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index, not a character. Clusters count code
        // points because the text went in as UTF-32.
        out.push_back(ShapedGlyph{infos[i].codepoint, infos[i].cluster, positions[i].x_advance * toEm,
                                  positions[i].x_offset * toEm, positions[i].y_offset * toEm});
    }
    hb_buffer_destroy(buffer);
}

void Font::UseAtlas(std::shared_ptr<GlyphAtlas> atlas) {
    _atlas = std::move(atlas);
    // Cached fields hold places in the old atlas, so they are dropped and rendered again on
    // demand.
    _fields.clear();
}

GlyphField Font::Field(uint32_t glyph) {
    auto it = _fields.find(glyph);
    if (it != _fields.end()) return it->second;
    GlyphField field = Render(glyph);
    // Empty results are cached too, so a blank glyph, or one that failed or found the atlas full,
    // is not tried again until UseAtlas.
    _fields.emplace(glyph, field);
    return field;
}

GlyphField Font::Render(uint32_t glyph) {
    FT_Face face = _native->face;
    // Unhinted outlines keep their designed shape, in line with the unhinted advances from Shape,
    // and embedded bitmaps are passed over because the field needs an outline.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return {};
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return {};
    const FT_Bitmap& bitmap = slot->bitmap;
    const int inkWidth = static_cast<int>(bitmap.width);
    const int inkHeight = static_cast<int>(bitmap.rows);
    if (inkWidth == 0 || inkHeight == 0) return {};
    std::vector<float> coverage(static_cast<size_t>(inkWidth) * inkHeight);
    for (int row = 0; row < inkHeight; ++row) {
        const int pitch = bitmap.pitch;
        // A negative pitch means the bottom row comes first in memory: with 3 rows and a pitch of
        // -4, the top row starts at byte 8. Coverage is filled top down either way.
        const uint8_t* source = pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(row) * pitch
                                           : bitmap.buffer + static_cast<ptrdiff_t>(inkHeight - 1 - row) * -pitch;
        for (int x = 0; x < inkWidth; ++x) coverage[static_cast<size_t>(row) * inkWidth + x] = source[x] / 255.0f;
    }
    const int width = inkWidth + 2 * kFieldSpread;
    const int height = inkHeight + 2 * kFieldSpread;
    const std::vector<uint8_t> field = DistanceField(coverage, inkWidth, inkHeight, kFieldSpread);
    std::optional<AtlasRect> rect = _atlas->Add(width, height, field.data());
    if (!rect) {
        Log::Error("Glyph atlas of {} is full", _name);
        return {};
    }
    constexpr float toEm = 1.0f / kFieldPixelsPerEm;
    // The margin moves the field's corner out from the ink's: a bitmap_left of 2 gives (2 - 8) /
    // 64 = -0.09375 em, and ink 20 texels wide gives a field of 36, or 0.5625 em. The slot still
    // describes this glyph because nothing has been loaded since.
    return GlyphField{*rect, (slot->bitmap_left - kFieldSpread) * toEm, (slot->bitmap_top + kFieldSpread) * toEm,
                      width * toEm, height * toEm};
}

}  // namespace sv

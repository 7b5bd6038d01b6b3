/*
 * Checks glyph distance fields, the atlas that stores them and the library that finds faces by
 * name. The tests turn a character into a glyph index, pass that to Field, and read the atlas
 * texels inside the rectangle they get back. A request for a field can add a glyph to the atlas,
 * so the order of calls matters: sizes, versions and rectangles are noted before the requests
 * meant to change them.
 */
#include "TestSupport.h"
#include "TextTestFonts.h"

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

float FieldAt(const GlyphAtlas& atlas, int x, int y) {
    return atlas.Texel(x, y) / 255.0f;
}

TEST(Font, GlyphFieldIsAboveHalfInsideAndBelowOutside) {
    auto font = test::SharedRegularFont();
    ASSERT_TRUE(font);
    const GlyphField field = font->Field(font->GlyphIndex(U'O'));
    ASSERT_FALSE(field.rect.Empty());
    const GlyphAtlas& atlas = font->Atlas();
    const AtlasRect& r = field.rect;
    const int midY = r.y + r.height / 2;
    // Along the middle row of an "O": outside, the left stroke, the counter, the right stroke, outside.
    int x = r.x;
    EXPECT_LT(FieldAt(atlas, x, midY), 0.1f);
    while (x < r.x + r.width && FieldAt(atlas, x, midY) <= 0.5f) ++x;
    // Both scans also stop at the rectangle's right edge, so a missing stroke ends with a width of
    // 0 and fails the check below instead of running on into a neighbouring glyph.
    const int strokeStart = x;
    while (x < r.x + r.width && FieldAt(atlas, x, midY) > 0.5f) ++x;
    const int strokeWidth = x - strokeStart;
    // Roboto's stem is about 0.13 em: 8 texels at 64 per em.
    EXPECT_GE(strokeWidth, 5);
    EXPECT_LE(strokeWidth, 11);
    EXPECT_GT(FieldAt(atlas, strokeStart + strokeWidth / 2, midY), 0.6f);
    EXPECT_LT(FieldAt(atlas, r.x + r.width / 2, midY), 0.4f) << "the counter of the O is outside";
    // The field extends the spread beyond the ink on each side.
    EXPECT_NEAR(strokeStart - r.x, Font::kFieldSpread + 0.06f * Font::kFieldPixelsPerEm, 4.0f);
    // The field's width is in em and its rectangle in texels, hence the division.
    EXPECT_EQ(field.width, r.width / static_cast<float>(Font::kFieldPixelsPerEm));

    // A space has no ink, so it gets a glyph index but no place in the atlas.
    EXPECT_TRUE(font->Field(font->GlyphIndex(U' ')).rect.Empty());
    EXPECT_GT(font->Metrics().ascender, 0.5f);
    EXPECT_LT(font->Metrics().descender, 0.0f);
}

TEST(Font, AtlasGrowsKeepingTexelsAndLayoutsFollow) {
    auto font = Font::Load(test::kRegularFace);  // Its own atlas, so the growth is seen from the start.
    ASSERT_TRUE(font);
    TextLayout first(font);
    first.SetText("A");
    // Copied, because the mesh is read again after the growth and its coordinates are then
    // different.
    const GlyphQuad before = first.Mesh().glyphs.at(0);
    const glm::ivec2 sizeBefore = font->Atlas().Size();
    const AtlasRect rectBefore = font->Field(font->GlyphIndex(U'A')).rect;
    std::vector<uint8_t> texelsBefore;
    for (int y = 0; y < rectBefore.height; ++y) {
        for (int x = 0; x < rectBefore.width; ++x)
            texelsBefore.push_back(font->Atlas().Texel(rectBefore.x + x, rectBefore.y + y));
    }
    EXPECT_EQ(before.uvMin * glm::vec2(sizeBefore), glm::vec2(rectBefore.x, rectBefore.y));

    // Enough letters of three scripts to outgrow the first page.
    std::u32string many;
    for (char32_t c = 0x21; c < 0x7F; ++c) many.push_back(c);
    for (char32_t c = 0xC0; c < 0x250; ++c) many.push_back(c);
    for (char32_t c = 0x391; c < 0x3CA; ++c) many.push_back(c);
    for (char32_t c = 0x410; c < 0x450; ++c) many.push_back(c);
    // The ranges hold 94, 400, 57 and 64 characters, 615 in all. The letter A is among them, and
    // this second request must not move it.
    for (char32_t c : many) font->Field(font->GlyphIndex(c));
    const glm::ivec2 sizeAfter = font->Atlas().Size();
    ASSERT_GT(sizeAfter.x * sizeAfter.y, sizeBefore.x * sizeBefore.y);
    EXPECT_TRUE(font->Atlas().IsDirty());

    for (int y = 0; y < rectBefore.height; ++y) {
        for (int x = 0; x < rectBefore.width; ++x) {
            ASSERT_EQ(font->Atlas().Texel(rectBefore.x + x, rectBefore.y + y),
                      texelsBefore[static_cast<size_t>(y * rectBefore.width + x)]);
        }
    }
    // The cached layout was not redone, but its coordinates now address the same texels in the larger atlas.
    const GlyphQuad after = first.Mesh().glyphs.at(0);
    EXPECT_EQ(first.LayoutCount(), 1u);
    EXPECT_EQ(after.uvMin * glm::vec2(sizeAfter), glm::vec2(rectBefore.x, rectBefore.y));
    EXPECT_EQ(after.uvMax * glm::vec2(sizeAfter),
              glm::vec2(rectBefore.x + rectBefore.width, rectBefore.y + rectBefore.height));

    font->Atlas().MarkUploaded();
    EXPECT_FALSE(font->Atlas().IsDirty());
    const uint64_t version = font->Atlas().Version();
    font->Field(font->GlyphIndex(U'\u20AC'));
    EXPECT_GT(font->Atlas().Version(), version);
    // The atlas was marked as uploaded and then given one glyph, so the dirty region should span
    // just that glyph's columns. The euro sign lies outside the ranges above, which makes its
    // first request add texels; the next one returns the same place.
    const AtlasRect dirty = font->Atlas().DirtyRegion();
    const AtlasRect euro = font->Field(font->GlyphIndex(U'\u20AC')).rect;
    EXPECT_EQ(dirty.x, euro.x);
    EXPECT_EQ(dirty.width, euro.width);
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(FontLibrary, FindsFacesByNameInFoldersAndLoadsEachOnce) {
    FontLibrary library({test::kRobotoFolder});
    auto condensed = library.Get("RobotoCondensed-BoldItalic");
    auto regular = library.Get("Roboto-Regular");  // One folder down.
    ASSERT_TRUE(condensed && regular);
    // The name comes with spaces and differs from the file-like name used for the lookup.
    EXPECT_EQ(condensed->Name(), "Roboto Condensed Bold Italic");
    EXPECT_EQ(library.Get("RobotoCondensed-BoldItalic"), condensed);

    test::ExpectLoggedErrors errors;
    EXPECT_EQ(library.Get("NoSuchFace"), nullptr);
    // A name that carries a path finds nothing, even though it leads to a folder beside the
    // others. Each of the two misses accounts for one logged line.
    EXPECT_EQ(library.Get("../unhinted/RobotoCondensed-Bold"), nullptr);
    EXPECT_EQ(errors.lines.size(), 2u);
}

TEST(FontLibrary, FacesOfALibraryThatSharesAnAtlasPackTheirGlyphsSideBySide) {
    FontLibrary apart({test::kRobotoFolder});
    EXPECT_NE(apart.Get("Roboto-Regular")->SharedAtlas(), apart.Get("RobotoCondensed-BoldItalic")->SharedAtlas());

    FontLibrary shared({test::kRobotoFolder}, AtlasSharing::AllFaces);
    auto regular = shared.Get("Roboto-Regular");
    auto condensed = shared.Get("RobotoCondensed-BoldItalic");
    ASSERT_EQ(regular->SharedAtlas(), condensed->SharedAtlas());
    const AtlasRect a = regular->Field(regular->GlyphIndex(U'A')).rect;
    const AtlasRect b = condensed->Field(condensed->GlyphIndex(U'A')).rect;
    ASSERT_FALSE(a.Empty() || b.Empty());
    // Two rectangles are apart if one ends before the other begins, across or down. Touching is
    // allowed: a rectangle at x 0 with width 10 and one at x 10 pass.
    EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y)
        << "the two faces' A take places of their own";
    EXPECT_EQ(regular->Field(regular->GlyphIndex(U'A')).rect.x, a.x) << "and keep them";
}

}  // namespace
}  // namespace sv

/*
 * Tests how text is set into a box: wrapping, line distances, automatic size, alignment, upper
 * case, colours, sprites and the reuse of earlier work. The fixture holds a shared font and a
 * settings object; a test changes the settings, then calls Make, which hands them to a new layout
 * with the box and the text. Results are read from the mesh, the bounds or the preferred size, in
 * box units with y pointing up. Two counters, one for shaping and one for layout, show how much
 * work a change caused.
 */
#include "TextTestFonts.h"

#include "engine/text/TextLayout.h"
#include "engine/text/UpperCase.h"
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

constexpr float kSize = 40.0f;

class TextLayoutTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so changed settings do not reach the next
    // test. A failed assertion here keeps the test body from running.
    void SetUp() override {
        font = test::SharedRegularFont();
        ASSERT_TRUE(font);
        settings.fontSize = kSize;
    }

    // Uses the settings as they stand at the call, so tests change them first. A box width of 0
    // sets no limit, which keeps text on one line unless it holds a break.
    TextLayout Make(std::string_view text, glm::vec2 box) {
        TextLayout layout(font);
        layout.SetSettings(settings);
        layout.SetBoxSize(box);
        layout.SetText(text);
        return layout;
    }

    /// The glyph count of each line of left-aligned text: a line starts where the pen jumps back left.
    static std::vector<int> GlyphsPerLine(const TextMesh& mesh) {
        std::vector<int> lines;
        float lastX = std::numeric_limits<float>::lowest();
        for (const GlyphQuad& quad : mesh.glyphs) {
            // Left edges at 0, 20, 40, 0, 20 give lines of 3 and 2 glyphs. The jump must go
            // strictly left, so a line needs at least two glyphs for the next one to be noticed.
            // Spaces have no quads and are not counted.
            if (lines.empty() || quad.min.x < lastX) lines.push_back(0);
            ++lines.back();
            lastX = quad.min.x;
        }
        return lines;
    }

    /// Width of a text on one line, at the test's settings.
    float WidthOf(std::string_view text) { return Make(text, {0.0f, 0.0f}).PreferredSize().x; }

    std::shared_ptr<Font> font;
    TextSettings settings;
};

TEST_F(TextLayoutTest, WrapsBetweenWordsAndKeepsNobrTogether) {
    // The extra unit keeps rounding from pushing the second word down.
    const float width = WidthOf("aaa bbb") + 1.0f;
    ASSERT_LT(width, WidthOf("aaa bbb ccc"));
    TextLayout plain = Make("aaa bbb ccc", {width, 0.0f});
    EXPECT_EQ(GlyphsPerLine(plain.Mesh()), (std::vector<int>{6, 3}));
    for (const GlyphQuad& quad : plain.Mesh().glyphs) {
        // A quad is larger than its ink by the field's spread. That margin is in texels, so it is
        // scaled to box units by 40 over the texels per em.
        EXPECT_LE(quad.max.x, width + Font::kFieldSpread * kSize / Font::kFieldPixelsPerEm);
    }
    EXPECT_LE(plain.Bounds().Width(), width);

    TextLayout kept = Make("aaa <nobr>bbb ccc</nobr>", {width, 0.0f});
    // The first pair of words would fit, as the plain text shows, but the no-break group has to
    // move down as a whole.
    EXPECT_EQ(GlyphsPerLine(kept.Mesh()), (std::vector<int>{3, 6}));

    // A word wider than the box breaks inside; a no-break one stays whole and overflows.
    const float narrow = WidthOf("aaaa") + 1.0f;
    // Four letters fit on a line, so ten split into 4, 4 and 2.
    EXPECT_EQ(GlyphsPerLine(Make("aaaaaaaaaa", {narrow, 0.0f}).Mesh()), (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(GlyphsPerLine(Make("<nobr>aaaaaaaaaa</nobr>", {narrow, 0.0f}).Mesh()), (std::vector<int>{10}));

    // Without wrapping only explicit breaks end lines.
    settings.wrapping = false;
    TextLayout unwrapped = Make("aaa bbb ccc<br>dd\nee", {width, 0.0f});
    EXPECT_EQ(GlyphsPerLine(unwrapped.Mesh()), (std::vector<int>{9, 2, 2}));
    EXPECT_EQ(unwrapped.Mesh().lineCount, 3);
}

TEST_F(TextLayoutTest, LinesStackByLineHeightSpacingAndTags) {
    const float natural = font->Metrics().LineHeight() * kSize;
    // Captures by reference, so each call sees the settings of that moment. Because both ends of
    // the text are the same glyph, their quads sit equally on their baselines and the difference
    // is the baseline distance. The first line is higher, which makes it positive.
    auto lineDistance = [&](std::string_view text) {
        TextLayout layout = Make(text, {0.0f, 0.0f});
        const TextMesh& mesh = layout.Mesh();
        return mesh.glyphs.front().min.y - mesh.glyphs.back().min.y;  // Same glyph on both lines.
    };
    EXPECT_NEAR(lineDistance("x\nx"), natural, 0.01f);
    // The tag stands before the break, and the line that follows is the one that moves closer.
    EXPECT_NEAR(lineDistance("x<line-height=50%>\nx"), natural * 0.5f, 0.01f);
    settings.lineSpacing = 25.0f;
    // Line spacing counts hundredths of an em: 25 at size 40 adds 10 units.
    EXPECT_NEAR(lineDistance("x\nx"), natural + 0.25f * kSize, 0.01f);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
    settings.autoSize = true;
    settings.minFontSize = 10.0f;
    settings.maxFontSize = 120.0f;
    const glm::vec2 box(300.0f, 140.0f);
    TextLayout layout = Make("Win the cup to unlock the next league of drivers", box);
    const float chosen = layout.FontSizeUsed();
    // A result strictly between the limits shows that a size was searched for and not merely
    // clamped.
    EXPECT_GT(chosen, settings.minFontSize);
    EXPECT_LT(chosen, settings.maxFontSize);
    EXPECT_LE(layout.Bounds().Height(), box.y + 0.01f);
    EXPECT_LE(layout.Bounds().Width(), box.x + 0.01f);

    // One size step up no longer fits.
    TextSettings fixed = settings;
    fixed.autoSize = false;
    // Fixed at half a unit above the chosen size, in the same box. Wrapping holds the width down,
    // so the text that is now too large shows in the height.
    fixed.fontSize = chosen + 0.5f;
    TextLayout larger(font);
    larger.SetSettings(fixed);
    larger.SetBoxSize(box);
    larger.SetText(layout.Text());
    EXPECT_GT(larger.Bounds().Height(), box.y);

    // Short text stays at the maximum; a hopeless one stops at the minimum. Tag sizes follow the chosen size.
    EXPECT_FLOAT_EQ(Make("Go", {1000.0f, 1000.0f}).FontSizeUsed(), 120.0f);
    EXPECT_FLOAT_EQ(Make("Far too long a text for so small a box", {20.0f, 10.0f}).FontSizeUsed(), 10.0f);
    TextLayout mixed = Make("1<size=50%>st</size>", {60.0f, 1000.0f});
    const TextMesh& mesh = mixed.Mesh();
    const float oneHeight = mesh.glyphs[0].max.y - mesh.glyphs[0].min.y;
    const float sHeight = mesh.glyphs[1].max.y - mesh.glyphs[1].min.y;
    EXPECT_LT(mixed.FontSizeUsed(), 120.0f);
    EXPECT_LE(mixed.Bounds().Width(), 60.0f + 0.01f);
    // Both quads scale with their own font size, margin included, so the half-size letter should
    // be about half as tall. The limit of 0.7 leaves room for the different shapes of the two
    // glyphs.
    EXPECT_LT(sHeight, oneHeight * 0.7f);
}

TEST_F(TextLayoutTest, AlignsLinesAndBlockInTheBox) {
    const glm::vec2 box(400.0f, 200.0f);
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
    };
    const Case cases[] = {{HorizontalAlignment::Left, VerticalAlignment::Top},
                          {HorizontalAlignment::Center, VerticalAlignment::Middle},
                          {HorizontalAlignment::Right, VerticalAlignment::Bottom}};
    for (const Case& c : cases) {
        settings.horizontalAlignment = c.h;
        settings.verticalAlignment = c.v;
        const TextRect bounds = Make("Garage\nShop", box).Bounds();
        // The expected position is worked out from the measured bounds. A block 100 wide in the
        // box of 400 would start at 0, 150 or 300.
        const float expectedX = c.h == HorizontalAlignment::Left     ? 0.0f
                                : c.h == HorizontalAlignment::Center ? (box.x - bounds.Width()) * 0.5f
                                                                     : box.x - bounds.Width();
        // This is the top edge, with y up: a block 100 high in the box of 200 has its top at 200,
        // 150 or 100.
        const float expectedTop = c.v == VerticalAlignment::Top      ? box.y
                                  : c.v == VerticalAlignment::Middle ? (box.y + bounds.Height()) * 0.5f
                                                                     : bounds.Height();
        EXPECT_NEAR(bounds.min.x, expectedX, 0.01f);
        EXPECT_NEAR(bounds.max.y, expectedTop, 0.01f);
        EXPECT_NEAR(bounds.Height(), 2.0f * font->Metrics().LineHeight() * kSize, 0.01f);
    }
}

TEST_F(TextLayoutTest, UpperCaseCoversAccentsAndLeavesTags) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    // The sharp s stays as it is, since its usual capital form is two letters, and the final sigma
    // shares its capital with the ordinary one.
    const Case cases[] = {
        {"élan", "ÉLAN"},   {"straße", "STRAßE"},   {"çà ñ ø ÿ", "ÇÀ Ñ Ø Ÿ"},   {"łódź ş ț", "ŁÓDŹ Ş Ț"},
        {"ένα ς", "ΈΝΑ Σ"}, {"гонка ё", "ГОНКА Ё"}, {"12:30 ok!", "12:30 OK!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeUtf8(ToUpper(DecodeUtf8(c.lower))), c.upper) << c.lower;
    }
    settings.upperCase = true;
    TextLayout tagged = Make("<color=red>é</color><sprite name=\"coin\">", {0.0f, 0.0f});
    settings.upperCase = false;
    TextLayout capital = Make("É", {0.0f, 0.0f});
    ASSERT_EQ(tagged.Mesh().glyphs.size(), 1u);
    // Equal atlas coordinates mean the same glyph, so the tagged small letter was drawn as the
    // capital. The colour and the sprite name below show that the tags were read in their original
    // case.
    EXPECT_EQ(tagged.Mesh().glyphs[0].uvMin, capital.Mesh().glyphs[0].uvMin);
    EXPECT_EQ(tagged.Mesh().glyphs[0].topColor, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_EQ(tagged.Mesh().sprites.size(), 1u);
    EXPECT_EQ(tagged.Mesh().sprites[0].name, "coin");
}

TEST_F(TextLayoutTest, ColoursGradientsSpritesAndSpacing) {
    settings.color = {1.0f, 1.0f, 1.0f, 0.5f};
    settings.gradientTop = {1.0f, 1.0f, 0.0f, 1.0f};
    settings.gradientBottom = {1.0f, 0.5f, 0.0f, 1.0f};
    TextLayout layout = Make("<color=#00FF00>a</color>b<sprite index=1 tint=1><sprite index=0>", {0.0f, 0.0f});
    const TextMesh& mesh = layout.Mesh();
    ASSERT_EQ(mesh.glyphs.size(), 2u);
    // Colours multiply: green from the tag, times the yellow gradient top, times the 0.5 alpha of
    // the settings. At the bottom the gradient's green of 0.5 halves the green as well.
    EXPECT_EQ(mesh.glyphs[0].topColor, glm::vec4(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(mesh.glyphs[0].bottomColor, glm::vec4(0.0f, 0.5f, 0.0f, 0.5f));
    EXPECT_EQ(mesh.glyphs[1].topColor, glm::vec4(1.0f, 1.0f, 0.0f, 0.5f));
    ASSERT_EQ(mesh.sprites.size(), 2u);
    EXPECT_EQ(mesh.sprites[0].index, 1);
    // Sprites take no gradient. The tinted one has the text colour, and the other is white with
    // just the alpha of the text.
    EXPECT_EQ(mesh.sprites[0].color, settings.color);
    EXPECT_EQ(mesh.sprites[1].color, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_NEAR(mesh.sprites[0].max.y - mesh.sprites[0].min.y, kSize, 0.01f);
    EXPECT_NEAR(mesh.sprites[1].min.x, mesh.sprites[0].max.x, 0.01f);
    EXPECT_GE(mesh.sprites[0].min.x, mesh.glyphs[1].min.x);

    // Monospace cells: glyph centres 40 apart whatever the glyph; cspace adds to every advance.
    TextLayout clock = Make("<mspace=40px>11:38</mspace>", {0.0f, 0.0f});
    const auto& glyphs = clock.Mesh().glyphs;
    ASSERT_EQ(glyphs.size(), 5u);
    for (size_t i = 1; i < glyphs.size(); ++i) {
        // Half the sum of a quad's edges is its centre, so this is the distance between two
        // neighbouring centres. Left edges would not do, as the colon is narrower than the digits.
        const float step = (glyphs[i].min.x + glyphs[i].max.x - glyphs[i - 1].min.x - glyphs[i - 1].max.x) * 0.5f;
        EXPECT_NEAR(step, 40.0f, 0.01f);
    }
    // Spacing is added after the last letter too: two letters at 10 each make 20.
    EXPECT_NEAR(WidthOf("<cspace=10>ab</cspace>"), WidthOf("ab") + 20.0f, 0.01f);
    settings.characterSpacing = 50.0f;
    // Character spacing of 50 is half an em, 20 units per letter. It applies to both texts, and
    // the tag adds another 20 per letter on the right, so taking off 40 makes them equal.
    EXPECT_NEAR(WidthOf("ab"), WidthOf("<cspace=0.5em>ab</cspace>") - 2.0f * 0.5f * kSize, 0.01f);
}

TEST_F(TextLayoutTest, UnchangedTextIsNotLaidOutAgain) {
    TextLayout layout = Make("Ready to race", {300.0f, 100.0f});
    layout.Mesh();
    layout.Mesh();
    // Setting equal values must not discard the finished work, so both counters stay at 1.
    layout.SetText("Ready to race");
    layout.SetSettings(settings);
    layout.SetBoxSize({300.0f, 100.0f});
    layout.Mesh();
    EXPECT_EQ(layout.ShapeCount(), 1u);
    EXPECT_EQ(layout.LayoutCount(), 1u);

    layout.SetBoxSize({200.0f, 100.0f});  // New lines, same glyphs.
    layout.Mesh();
    EXPECT_EQ(layout.ShapeCount(), 1u);
    EXPECT_EQ(layout.LayoutCount(), 2u);
    TextSettings recoloured = settings;
    recoloured.color = {1.0f, 0.0f, 0.0f, 1.0f};
    // A colour is stored in the quads, so the layout is redone, but the glyphs themselves stay the
    // same.
    layout.SetSettings(recoloured);
    layout.Mesh();
    EXPECT_EQ(layout.ShapeCount(), 1u);
    EXPECT_EQ(layout.LayoutCount(), 3u);
    layout.SetText("Ready!");
    layout.Mesh();
    EXPECT_EQ(layout.ShapeCount(), 2u);

    // Preferred sizes are measured without a layout, and asked twice cost one measurement.
    const glm::vec2 line = layout.PreferredSize();
    EXPECT_EQ(layout.PreferredSize(), line);
    // The new text caused the fourth layout; measuring must not add a fifth.
    EXPECT_EQ(layout.LayoutCount(), 4u);
    EXPECT_NEAR(line.x, layout.Bounds().Width(), 0.01f);
    // Here the argument is the width to wrap at. It has room for the longest word only, so the
    // three words take three lines.
    const glm::vec2 wrapped = Make("Ready to race", {0.0f, 0.0f}).PreferredSize(WidthOf("Ready") + 1.0f);
    EXPECT_NEAR(wrapped.y, 3.0f * font->Metrics().LineHeight() * kSize, 0.01f);
}

}  // namespace
}  // namespace sv

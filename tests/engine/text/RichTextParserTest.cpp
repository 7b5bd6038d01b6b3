/*
 * Feeds tagged strings to the parser and checks the flat list of items that comes back: text runs
 * with their resolved style, line breaks, sprites and line-height changes. Sizes given in percent
 * or em are expected in box units, worked out from a base size of 40. Flatten shows which
 * characters survive as text, and TextItem picks out one run so that its style can be checked. Bad
 * tags must come back as plain text, while stray closing tags vanish.
 */
#include "engine/text/RichTextParser.h"
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

constexpr float kBase = 40.0f;        // Font size of untagged text, box units.
constexpr float kLineHeight = 48.0f;  // Natural baseline distance at that size.

std::vector<RichTextItem> Parse(std::string_view text) {
    return RichTextParser::Parse(DecodeUtf8(text), kBase, kLineHeight);
}

/// All text of the items in order, with line breaks as "|".
std::string Flatten(const std::vector<RichTextItem>& items) {
    std::string out;
    for (const RichTextItem& item : items) {
        // Sprite and line-height items add nothing to the string, so a tag that was understood
        // leaves no trace in it.
        if (item.kind == RichTextItem::Kind::Text) out += EncodeUtf8(item.text);
        if (item.kind == RichTextItem::Kind::LineBreak) out += "|";
    }
    return out;
}

// Matches a whole run, not a part of one, so a test can only name text that has tags or breaks on
// both sides. The result refers into the list, which must outlive it.
const RichTextItem& TextItem(const std::vector<RichTextItem>& items, std::string_view text) {
    for (const RichTextItem& item : items) {
        if (item.kind == RichTextItem::Kind::Text && EncodeUtf8(item.text) == text) return item;
    }
    ADD_FAILURE() << "no run \"" << text << "\"";
    // Static, so that the returned reference stays valid and the test can go on to its other
    // checks after the failure is recorded.
    static const RichTextItem none;
    return none;
}

TEST(RichTextParser, TagsNestAndRestoreOnClose) {
    // Each closing tag brings back the value from before its opening tag. Run c is blue at size
    // 20, d is red again but still 20, e is red at 40, and f has no colour of its own. The alpha
    // 80 in hex is 128 of 255.
    const auto items = Parse("<color=#FF000080>a<size=50%>b<color=blue>c</color>d</size>e</color>f");
    ASSERT_EQ(Flatten(items), "abcdef");
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 128.0f / 255.0f);
    EXPECT_EQ(TextItem(items, "a").style.color, red);
    EXPECT_FLOAT_EQ(TextItem(items, "a").style.size, kBase);
    EXPECT_EQ(TextItem(items, "b").style.color, red);
    EXPECT_FLOAT_EQ(TextItem(items, "b").style.size, kBase * 0.5f);
    EXPECT_EQ(TextItem(items, "c").style.color, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(TextItem(items, "c").style.size, kBase * 0.5f);
    EXPECT_EQ(TextItem(items, "d").style.color, red);
    EXPECT_FLOAT_EQ(TextItem(items, "e").style.size, kBase);
    EXPECT_FALSE(TextItem(items, "f").style.color.has_value());
}

TEST(RichTextParser, ReadsEveryTagAndUnit) {
    // What the game's builders write, plus the other forms of the same tags.
    const auto items = Parse(
        "<nobr><size=135%>5</size></nobr>"
        "<voffset=-0.5em>v</voffset><voffset=1.25em>w</voffset>"
        "<mspace=40px>12:30</mspace><mspace=0.5em>m</mspace>"
        "<cspace=0.1em>c</cspace><cspace=-3>d</cspace>"
        "<size=20>s</size><size=+10>t</size><SIZE=2em>u</SIZE>"
        "x<br>y<BR/>z"
        "<sprite index=0 tint=1><sprite=2><sprite name=\"coin stack\">"
        "<line-height=80%></line-height>");
    EXPECT_EQ(Flatten(items), "5vw12:30mcdstux|y|z");
    EXPECT_TRUE(TextItem(items, "5").style.nobr);
    // With a base of 40, 135% is 54. In the same way -0.5em becomes -20, a bare -3 stays in box
    // units, a size of +10 adds to the base and gives 50, and 2em gives 80.
    EXPECT_FLOAT_EQ(TextItem(items, "5").style.size, 54.0f);
    EXPECT_FLOAT_EQ(TextItem(items, "v").style.voffset, -20.0f);
    EXPECT_FLOAT_EQ(TextItem(items, "w").style.voffset, 50.0f);
    EXPECT_FLOAT_EQ(TextItem(items, "12:30").style.mspace, 40.0f);
    EXPECT_FLOAT_EQ(TextItem(items, "m").style.mspace, 20.0f);
    EXPECT_FLOAT_EQ(TextItem(items, "c").style.cspace, 4.0f);
    EXPECT_FLOAT_EQ(TextItem(items, "d").style.cspace, -3.0f);
    EXPECT_FLOAT_EQ(TextItem(items, "s").style.size, 20.0f);
    EXPECT_FLOAT_EQ(TextItem(items, "t").style.size, 50.0f);
    EXPECT_FLOAT_EQ(TextItem(items, "u").style.size, 80.0f);
    EXPECT_FALSE(TextItem(items, "x").style.nobr);

    std::vector<RichTextSprite> sprites;
    // The values stay optional because the closing tag is an item too, one without a value, which
    // means a return to the natural line height.
    std::vector<std::optional<float>> lineHeights;
    for (const RichTextItem& item : items) {
        if (item.kind == RichTextItem::Kind::Sprite) sprites.push_back(item.sprite);
        if (item.kind == RichTextItem::Kind::LineHeight) lineHeights.push_back(item.lineHeight);
    }
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0], (RichTextSprite{0, "", true}));
    EXPECT_EQ(sprites[1], (RichTextSprite{2, "", false}));
    // A sprite asked for by name has index -1, so the index tells the two forms apart.
    EXPECT_EQ(sprites[2], (RichTextSprite{-1, "coin stack", false}));
    ASSERT_EQ(lineHeights.size(), 2u);
    // 80% of 48 is 38.4. The fallback of -1 makes an absent value fail the comparison.
    EXPECT_FLOAT_EQ(lineHeights[0].value_or(-1.0f), kLineHeight * 0.8f);
    EXPECT_FALSE(lineHeights[1].has_value());
}

TEST(RichTextParser, MalformedOrUnknownTagsPrintAsTheyStand) {
    const char* cases[] = {
        "a < b and c > d",
        "<foo>x</foo>",
        "<size=abc>x",
        "<size=0>x",
        "<size=-50%>x",
        "<color=#GG0000>x",
        "<color=#12345>x",
        "<color=mauve>x",
        "<sprite>",
        "<sprite index=x>",
        "<sprite index=1 bogus=2>",
        "<sprite index=1 tint=maybe>",
        "<size=10",
        "<>",
        "<br=1>",
        "</br>",
        "<nobr x=1>a</nobr x>",
        "<voffset=1zz>v",
        "<size=\"10>x",
        "<<b>>",
    };
    for (const char* text : cases) {
        const auto items = Parse(text);
        // The input is its own expected output: not a character may be lost. Sizes of zero or
        // below are refused here, although negative spacing is accepted elsewhere.
        EXPECT_EQ(Flatten(items), text) << text;
        for (const RichTextItem& item : items) {
            EXPECT_EQ(item.kind, RichTextItem::Kind::Text) << text;
            // A refused tag must also leave the style alone, or the text after it would change
            // size or colour.
            EXPECT_FLOAT_EQ(item.style.size, kBase) << text;
            EXPECT_FALSE(item.style.color.has_value()) << text;
        }
    }
}

TEST(RichTextParser, StrayClosingTagsAreDroppedAndTagsCanBeOff) {
    EXPECT_EQ(Flatten(Parse("a</size>b</color></nobr>c")), "abc");
    // With tags off, the angle brackets are ordinary text, but a newline still ends the line.
    const auto literal = RichTextParser::Parse(U"<b>x</b>\n<size=5>", kBase, kLineHeight, false);
    EXPECT_EQ(Flatten(literal), "<b>x</b>|<size=5>");
}

TEST(RichTextParser, ReadsColourForms) {
    struct Case {
        const char* text;
        glm::vec4 color;
    };
    const Case cases[] = {
        {"#FFFFFF", {1, 1, 1, 1}}, {"#00ff0080", {0, 1, 0, 128.0f / 255.0f}},
        {"#F00", {1, 0, 0, 1}},    {"#0F08", {0, 1, 0, 8.0f / 15.0f}},
        {"Yellow", {1, 1, 0, 1}},  {"black", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Short forms repeat each digit, so the alpha 8 stands for 88 in hex: 136/255, which
        // equals 8/15. Colour names match in upper or lower case.
        EXPECT_EQ(RichTextParser::ParseColor(DecodeUtf8(c.text)), c.color) << c.text;
    }
}

}  // namespace
}  // namespace sv

// Sets a sample of the game's texts and draws the quads in software, the way the distance-field shader does, into
// build/shots/engine/text.png: a picture to judge crispness, tags, glow and sprite slots by eye.
#include "TextTestFonts.h"

#include "engine/text/SdfStyle.h"
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <filesystem>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace sv {
namespace {

/// Straight-alpha RGB picture, y up like the box coordinates.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<glm::vec3> pixels;

    // Rows are stored top first, as PNG wants them, so y is turned over: in a picture 720 high, y
    // 0 is row 719. There is no range check here; callers other than Blend must stay inside.
    glm::vec3& At(int x, int y) { return pixels[static_cast<size_t>(height - 1 - y) * width + x]; }

    void Blend(int x, int y, glm::vec4 color) {
        // Glyph quads and their glow may reach over the border, so pixels outside are dropped.
        if (x < 0 || y < 0 || x >= width || y >= height || color.w <= 0.0f) return;
        glm::vec3& p = At(x, y);
        p = glm::mix(p, glm::vec3(color), std::min(color.w, 1.0f));
    }

    // Returns false if the PNG could not be written. The picture itself keeps its float values,
    // which the checks at the end of the test read directly.
    bool Save(const std::filesystem::path& file) const {
        std::vector<uint8_t> bytes;
        bytes.reserve(pixels.size() * 3);
        for (const glm::vec3& p : pixels) {
            for (int c = 0; c < 3; ++c)
                bytes.push_back(static_cast<uint8_t>(std::lround(std::clamp(p[c], 0.0f, 1.0f) * 255.0f)));
        }
        return stbi_write_png(file.string().c_str(), width, height, 3, bytes.data(), width * 3) != 0;
    }
};

float SampleField(const GlyphAtlas& atlas, const AtlasRect& rect, glm::vec2 texel) {
    // Bilinear, clamped to the glyph's own rectangle.
    const glm::vec2 p = glm::clamp(texel - 0.5f, glm::vec2(rect.x, rect.y),
                                   glm::vec2(rect.x + rect.width - 1, rect.y + rect.height - 1));
    // Texel centres lie at half positions, so 10.5 reads texel 10 alone. In a rectangle from 10
    // with width 4, position 14 is clamped to 13 and its right neighbour is 13 as well, so no
    // other glyph bleeds in. The clamped value is not negative, which lets the cast act as a
    // floor.
    const int x0 = static_cast<int>(p.x);
    const int y0 = static_cast<int>(p.y);
    const int x1 = std::min(x0 + 1, rect.x + rect.width - 1);
    const int y1 = std::min(y0 + 1, rect.y + rect.height - 1);
    const float fx = p.x - x0;
    const float fy = p.y - y0;
    const float top = glm::mix(atlas.Texel(x0, y0) / 255.0f, atlas.Texel(x1, y0) / 255.0f, fx);
    const float bottom = glm::mix(atlas.Texel(x0, y1) / 255.0f, atlas.Texel(x1, y1) / 255.0f, fx);
    return glm::mix(top, bottom, fy);
}

// The lower colour and the result carry their alpha multiplied in, while the upper one does not.
// Two layers of alpha 0.5 give 0.5 + 0.5 * 0.5 = 0.75.
glm::vec4 Over(glm::vec4 premultipliedBelow, glm::vec4 above) {
    return glm::vec4(glm::vec3(above) * above.w, above.w) + premultipliedBelow * (1.0f - above.w);
}

/// The fragment shader's sums, per pixel of the quad.
void DrawQuad(Picture& picture, glm::vec2 origin, const GlyphAtlas& atlas, const GlyphQuad& quad, AtlasRect rect,
              const SdfStyle& style) {
    const glm::vec2 atlasSize(atlas.Size());
    const glm::vec2 size = quad.max - quad.min;
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // How many texels one pixel steps over: 2 when a glyph is drawn at half the size of its field.
    const float texelsPerPixel = (quad.uvMax.x - quad.uvMin.x) * atlasSize.x / size.x;
    // This is half the width of the soft edge, in field units. It grows as the text gets smaller,
    // which keeps the edge about one pixel wide at any size. The lower limit keeps the two ends of
    // the smoothstep apart.
    const float smoothing = std::max(0.25f * texelsPerPixel / Font::kFieldSpread, 1e-4f) + 0.5f * style.faceSoftness;
    // Dilating lowers the threshold and so thickens the letters: 0.1 moves it from 0.5 to 0.45.
    const float edge = 0.5f - 0.5f * style.faceDilate;
    const glm::vec2 glowShift = style.GlowOffsetInAtlas(atlas.Size(), Font::kFieldPixelsPerEm) * atlasSize;
    // Rounding outwards visits each pixel the quad touches; the test on the pixel's centre then
    // leaves out those that lie outside.
    const glm::ivec2 from = glm::ivec2(glm::floor(origin + quad.min));
    const glm::ivec2 to = glm::ivec2(glm::ceil(origin + quad.max));
    for (int y = from.y; y < to.y; ++y) {
        for (int x = from.x; x < to.x; ++x) {
            const glm::vec2 local = glm::vec2(x + 0.5f, y + 0.5f) - origin - quad.min;
            if (local.x < 0.0f || local.y < 0.0f || local.x > size.x || local.y > size.y) continue;
            // Box coordinates run up and atlas rows run down, so the vertical part is turned over.
            // The quad's top edge reads uvMin.
            const glm::vec2 t(local.x / size.x, 1.0f - local.y / size.y);
            const glm::vec2 texel = glm::mix(quad.uvMin, quad.uvMax, t) * atlasSize;
            const glm::vec4 vertex = glm::mix(quad.bottomColor, quad.topColor, local.y / size.y);
            const float field = SampleField(atlas, rect, texel);

            glm::vec4 face = vertex * style.faceColor;
            face.w *= glm::smoothstep(edge - smoothing, edge + smoothing, field);
            // A wider outline starts at a lower field value, further from the letter. With a width
            // of 0.5 and the edge at 0.45 it begins at 0.2.
            const float outlineEdge = edge - 0.5f * style.outlineWidth;
            float outline = glm::smoothstep(outlineEdge - smoothing, outlineEdge + smoothing, field);
            // Without this factor an outline of zero width would still cover the same area as the
            // face and tint its soft edge.
            outline *= std::clamp(0.5f * style.outlineWidth / smoothing, 0.0f, 1.0f);
            // Sampling against the shift moves the glow along with it.
            const float glowField = SampleField(atlas, rect, texel - glowShift);
            // Full strength at the edge and inside it, falling evenly to 0 at half of glowOuter
            // below the edge. With the edge at 0.5 and glowOuter at 1, a field of 0.25 gives 0.5.
            float glow = std::clamp(1.0f + (glowField - edge) / std::max(0.5f * style.glowOuter, 1e-4f), 0.0f, 1.0f);
            // Softness 1 keeps the even fall. At 0.6 the exponent is 2.6, which takes 0.5 down to
            // about 0.16 and draws the glow in towards the letter.
            glow = std::pow(glow, 1.0f + 4.0f * (1.0f - style.glowSoftness));

            // Layers go from back to front: glow, outline, face. The vertex alpha fades all three,
            // but its colour reaches the face alone.
            glm::vec4 result = Over(glm::vec4(0.0f), {glm::vec3(style.glowColor), style.glowColor.w * glow * vertex.w});
            result = Over(result, {glm::vec3(style.outlineColor), style.outlineColor.w * outline * vertex.w});
            result = Over(result, face);
            // Blend expects colour without alpha multiplied in, so it is divided out again, and
            // the check avoids a division by zero.
            if (result.w > 0.0f) picture.Blend(x, y, {glm::vec3(result) / result.w, result.w});
        }
    }
}

/// Finds the quad's texel rectangle again from its coordinates (the picture needs it to clamp sampling).
AtlasRect RectOf(const GlyphAtlas& atlas, const GlyphQuad& quad) {
    const glm::vec2 size(atlas.Size());
    // Rounding undoes the small errors of the division by the atlas size. The size must be the one
    // the coordinates were made for.
    const glm::ivec2 min = glm::ivec2(glm::round(quad.uvMin * size));
    const glm::ivec2 max = glm::ivec2(glm::round(quad.uvMax * size));
    return AtlasRect{min.x, min.y, max.x - min.x, max.y - min.y};
}

void DrawText(Picture& picture, glm::vec2 origin, TextLayout& layout, const SdfStyle& style) {
    // The mesh is asked for first: setting the text may add glyphs and enlarge the atlas, and the
    // size read afterwards must match the coordinates.
    const TextMesh& mesh = layout.Mesh();
    const GlyphAtlas& atlas = layout.GetFont()->Atlas();
    for (const GlyphQuad& quad : mesh.glyphs) DrawQuad(picture, origin, atlas, quad, RectOf(atlas, quad), style);
}

/// Fills sprite slots with icons of the icon face, as the UI's sprite sheet would.
void DrawSprites(Picture& picture, glm::vec2 origin, const TextMesh& mesh, Font& icons) {
    const char* names[] = {"diamond", "cash", "wrench"};
    const glm::vec4 own[] = {{1.0f, 0.77f, 0.0f, 1.0f}, {0.55f, 0.9f, 0.45f, 1.0f}, {0.75f, 0.78f, 0.85f, 1.0f}};
    for (const SpriteQuad& sprite : mesh.sprites) {
        // Keeps the index within the two arrays. A sprite given by name has index -1 and would get
        // the first icon.
        const int index = std::clamp(sprite.index, 0, 2);
        // Fetched before the atlas size is read, since a new icon can make the atlas grow.
        const GlyphField field = icons.Field(icons.GlyphIndexByName(names[index]));
        const glm::vec2 atlasSize(icons.Atlas().Size());
        // The field carries the spread around the icon's em square: let the em square fill the slot.
        const float em = (sprite.max.y - sprite.min.y);
        GlyphQuad quad;
        // The field's measures are in em, and top minus height is its lower edge. The icon is then
        // raised by 0.15 em, 6 units in a slot 40 high.
        quad.min = {sprite.min.x + field.left * em, sprite.min.y + (field.top - field.height + 0.15f) * em};
        quad.max = quad.min + glm::vec2(field.width, field.height) * em;
        quad.uvMin = glm::vec2(field.rect.x, field.rect.y) / atlasSize;
        quad.uvMax = glm::vec2(field.rect.x + field.rect.width, field.rect.y + field.rect.height) / atlasSize;
        // The same colour at top and bottom means no gradient. A tinted slot multiplies the icon's
        // own colour.
        quad.topColor = quad.bottomColor = sprite.color * own[index];
        DrawQuad(picture, origin, icons.Atlas(), quad, field.rect, SdfStyle{});
    }
}

TEST(TextPicture, SampleParagraphWithTagsGlowAndSprites) {
    auto regular = test::SharedRegularFont();
    auto heading = Font::Load(test::kHeadingFace);
    auto icons = Font::Load(test::kIconFace);
    ASSERT_TRUE(regular && heading && icons);

    Picture picture{1200, 720, {}};
    // The pixels need their full size before At is used, as it indexes them directly.
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const glm::vec3 navy = glm::mix(glm::vec3(0.03f, 0.05f, 0.13f), glm::vec3(0.07f, 0.11f, 0.25f),
                                        static_cast<float>(y) / picture.height);
        for (int x = 0; x < picture.width; ++x) picture.At(x, y) = navy;
    }
    const glm::vec4 teal(0.1f, 0.75f, 0.64f, 1.0f);

    TextLayout title(heading);
    TextSettings titleSettings;
    titleSettings.fontSize = 96.0f;
    titleSettings.upperCase = true;
    titleSettings.horizontalAlignment = HorizontalAlignment::Center;
    titleSettings.gradientBottom = {0.75f, 0.95f, 0.92f, 1.0f};
    title.SetSettings(titleSettings);
    title.SetBoxSize({1100.0f, 130.0f});
    title.SetText("garage & tuning");
    SdfStyle glow;
    glow.glowColor = {teal.x, teal.y, teal.z, 0.85f};
    glow.glowOuter = 1.0f;
    glow.glowSoftness = 0.6f;
    glow.glowOffset = {0.0f, -0.02f};
    // The title's box covers rows 570 to 700, which the glow count at the end relies on.
    DrawText(picture, {50.0f, 570.0f}, title, glow);

    TextLayout body(regular);
    TextSettings bodySettings;
    bodySettings.fontSize = 34.0f;
    bodySettings.lineSpacing = 10.0f;
    body.SetSettings(bodySettings);
    body.SetBoxSize({1100.0f, 420.0f});
    // The broken tag inside the red words has to appear as text, and the lone angle bracket at the
    // end must not swallow what follows.
    body.SetText(
        "Win the <color=#FFC400>Sunset Cup</color> to unlock the <color=#1ABFA3>Coastal League</color>: "
        "<nobr><size=135%>5</size> tracks</nobr>, night racing and a prize of "
        "<nobr>250 <sprite index=0></nobr> plus <nobr>1,200 <sprite index=1 tint=1></nobr>.\n"
        "You finished <size=150%>3</size><voffset=0.55em><size=60%>rd</size></voffset> with a best lap of "
        "<mspace=0.62em>01:23.45</mspace> and <color=#FF4D8DCC>2 near misses</color>.<br>"
        "<cspace=0.25em><size=80%>WHEELS, SPOILERS & PAINT</size></cspace>  <size=80%>"
        "<color=grey>Scrap</color> <sprite index=2> <color=red><<malformed tag>></color> a < b</size>");
    DrawText(picture, {50.0f, 90.0f}, body, SdfStyle{});
    // Uses the same origin as the text, because the slots are placed in the same box coordinates.
    DrawSprites(picture, {50.0f, 90.0f}, body.Mesh(), *icons);

    TextLayout small(regular);
    TextSettings smallSettings;
    smallSettings.fontSize = 15.0f;
    smallSettings.color = {0.8f, 0.85f, 0.95f, 1.0f};
    small.SetSettings(smallSettings);
    small.SetBoxSize({1100.0f, 40.0f});
    small.SetText("Small print at 15 px: Ünïcödé çàpitals — ÉTÉ, STRAßE, ГОНКА, ΑΓΏΝΑΣ. 0123456789 %&@ ()[]{}");
    DrawText(picture, {50.0f, 20.0f}, small, SdfStyle{});

    // The dilated face begins at a field value of 0.45 and the outline at 0.2, which leaves a
    // broad dark rim.
    SdfStyle outlined;
    outlined.outlineWidth = 0.5f;
    outlined.outlineColor = {0.02f, 0.03f, 0.08f, 1.0f};
    outlined.faceDilate = 0.1f;
    TextLayout badge(heading);
    TextSettings badgeSettings;
    badgeSettings.fontSize = 64.0f;
    badgeSettings.horizontalAlignment = HorizontalAlignment::Right;
    badgeSettings.gradientTop = {1.0f, 0.9f, 0.3f, 1.0f};
    badgeSettings.gradientBottom = {1.0f, 0.55f, 0.0f, 1.0f};
    badge.SetSettings(badgeSettings);
    badge.SetBoxSize({1100.0f, 80.0f});
    badge.SetText("1<size=50%>st</size>");
    DrawText(picture, {50.0f, 80.0f}, badge, outlined);

    const std::filesystem::path folder = std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / "engine";
    // The image writer does not create folders, so they have to exist before saving.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(picture.Save(folder / "text.png"));

    // The tags reached the pixels: gold words, the teal glow around the title, and the malformed tag in red.
    auto anyPixelNear = [&](glm::vec3 color, int yFrom, int yTo) {
        for (int y = yFrom; y < yTo; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Each channel may differ by up to 0.04, about 10 steps of 255. Only letter
                // interiors come this close, as soft edges mix with the background.
                if (glm::all(glm::lessThan(glm::abs(picture.At(x, y) - color), glm::vec3(0.04f)))) return true;
            }
        }
        return false;
    };
    // Rows 90 to 510 are the body's box. The green value 196 is C4 in hex, from the tag's colour.
    EXPECT_TRUE(anyPixelNear({1.0f, 196.0f / 255.0f, 0.0f}, 90, 510));
    EXPECT_TRUE(anyPixelNear({1.0f, 0.0f, 0.0f}, 90, 510));
    int glowPixels = 0;
    for (int y = 560; y < 710; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const glm::vec3 p = picture.At(x, y);
            // The background's green stays at or below 0.25 even counting its blue, so 0.3
            // excludes it, and the pale letters have too much red to pass. Teal, with red 0.1 and
            // green 0.75, passes both tests.
            if (p.y > 0.3f && p.x < 0.5f * p.y) ++glowPixels;
        }
    }
    EXPECT_GT(glowPixels, 1000);
}

}  // namespace
}  // namespace sv

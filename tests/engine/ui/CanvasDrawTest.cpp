// The UI module's batching and drawing: clips, groups, masks, nested sorting and text, checked on the draw lists
// and on pixels drawn offscreen.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "../render/RenderTestSupport.h"
#include "../text/TextTestFonts.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"

namespace sv {
namespace {

class CanvasDrawTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ui = &engine.AddModule<UIModule>();
        ui->SetScreenSizeOverride(glm::ivec2(320, 180));
        GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = &root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();  // 1920 x 1080 by height: one canvas unit is 1/6 pixel.
    }
    RectTransform& Rect(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }
    Image& Box(const char* name, Transform& parent, glm::vec2 pos, glm::vec2 size, glm::vec4 color) {
        GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent);
        Rect(go).SetAnchoredPosition(pos);
        Rect(go).SetSizeDelta(size);
        Image& img = go.AddComponent<Image>();
        img.color = color;
        return img;
    }
    Bitmap Draw() {
        engine.Frame(1.0 / 60.0);
        auto target = std::make_shared<RenderTexture>(320, 180, 24);
        Graphics::SetRenderTarget(target.get());
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        ui->DrawOverlays(target.get());
        return target->ReadPixels();
    }
    const UIDrawList& List() { return *ui->DrawListOf(*canvas); }
    /// A green picture flagged opaque over the whole screen, in a canvas of its own above the first; returns the
    /// picture.
    RawImage& OpaqueCover() {
        GameObject& coverRoot = GameObject::CreateWith<RectTransform>("Cover");
        coverRoot.AddComponent<Canvas>().sortingOrder = 1;
        coverRoot.AddComponent<CanvasScaler>();
        GameObject& pictureObject = GameObject::CreateWith<RectTransform>("Picture", &coverRoot.transform());
        Rect(pictureObject).Stretch();
        RawImage& picture = pictureObject.AddComponent<RawImage>();
        picture.texture = Texture2D::Solid({0, 255, 0, 255});
        picture.opaque = true;
        return picture;
    }
    const UIDrawList& CoverList(RawImage& picture) {
        return *ui->DrawListOf(*picture.transform().Parent()->gameObject().GetComponent<Canvas>());
    }
    /// A text in the regular face, centred in its rectangle.
    Text& Label(glm::vec2 pos, glm::vec2 size, float fontSize, std::string_view content) {
        GameObject& go = GameObject::CreateWith<RectTransform>("Label", &canvas->transform());
        Rect(go).SetAnchoredPosition(pos);
        Rect(go).SetSizeDelta(size);
        Text& text = go.AddComponent<Text>();
        text.SetFont(test::SharedRegularFont());
        text.SetFontSize(fontSize);
        text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        text.SetText(content);
        return text;
    }

    UIModule* ui = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(CanvasDrawTest, ClipsNestAndCullWhatTheyHide) {
    Transform& c = canvas->transform();
    Image& outer = Box("Outer", c, {0, 0}, {1200, 600}, {0, 0, 1, 1});
    outer.gameObject().AddComponent<RectMask2D>();
    Image& inner = Box("Inner", outer.transform(), {600, 0}, {600, 600}, {1, 0, 0, 1});
    inner.gameObject().AddComponent<RectMask2D>();
    Box("Green", inner.transform(), {-300, 0}, {300, 300}, {0, 1, 0, 1});  // Half inside both clips.
    Box("Hidden", inner.transform(), {700, 0}, {100, 100}, {1, 1, 1, 1});  // Outside the inner clip.
    Bitmap b = Draw();
    EXPECT_EQ(List().graphicsDrawn, 3);
    EXPECT_EQ(List().graphicsCulled, 1) << "a graphic wholly outside its clip is not drawn";
    EXPECT_EQ(List().batches.size(), 1u) << "plain images with one material draw in one batch, clips and all";
    // The canvas is 1920 x 1080 units on 320 x 180 pixels: the outer clip spans x 60..260, the inner one 210..310
    // and the green box 185..235.
    EXPECT_GT(b.At(222, 90).y, 200) << "green shows where both clips overlap it";
    EXPECT_GT(b.At(195, 90).z, 200) << "left of the inner clip the blue outer box shows, not the green child";
    EXPECT_EQ(b.At(195, 90).y, 0);
    EXPECT_EQ(b.At(280, 90).x, 0) << "nothing outside the outer clip";
}

TEST_F(CanvasDrawTest, GroupsFadeAndUnchangedCanvasesAreNotRebuilt) {
    GameObject& group = GameObject::CreateWith<RectTransform>("Group", &canvas->transform());
    Rect(group).Stretch();
    auto& cg = group.AddComponent<CanvasGroup>();
    cg.alpha = 0.5f;
    Box("White", group.transform(), {0, 0}, {600, 600}, {1, 1, 1, 1});
    Bitmap first = Draw();
    EXPECT_NEAR(first.At(160, 90).x, 128, 3);
    std::uint64_t rebuilds = ui->RebuildCount();
    Draw();
    EXPECT_EQ(ui->RebuildCount(), rebuilds) << "nothing changed, so the vertex stream is reused";
    cg.alpha = 0.0f;
    Bitmap faded = Draw();
    EXPECT_EQ(faded.At(160, 90).x, 0);
}

TEST_F(CanvasDrawTest, AnObjectsGroupsMasksAndCanvasCountWhateverOrderTheyWereAddedIn) {
    // Each case builds one object under the canvas with a white box below it, then checks the list.
    auto expectAlpha = [&](float alpha) {
        ASSERT_FALSE(List().colors.empty());
        for (const glm::vec4& color : List().colors) EXPECT_NEAR(color.w, alpha, 1e-5f);
    };
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build;
        std::function<void(const Image& own)> check;
    };
    const Case cases[] = {
        {"a later group that ignores its parents' sets the alpha",
         [](GameObject& go) {
             go.AddComponent<CanvasGroup>().alpha = 0.5f;
             auto& later = go.AddComponent<CanvasGroup>();
             later.alpha = 0.8f;
             later.ignoreParentGroups = true;
         },
         [&](const Image&) { expectAlpha(0.8f); }},
        {"a group after one that ignores its parents' multiplies",
         [](GameObject& go) {
             auto& first = go.AddComponent<CanvasGroup>();
             first.alpha = 0.8f;
             first.ignoreParentGroups = true;
             go.AddComponent<CanvasGroup>().alpha = 0.5f;
             go.AddComponent<CanvasGroup>().SetEnabled(false);
         },
         [&](const Image&) { expectAlpha(0.4f); }},
        {"a stencil mask added after its graphic takes that graphic's shape",
         [](GameObject& go) { go.AddComponent<Mask>(); },
         [&](const Image&) {
             ASSERT_EQ(List().batches.size(), 3u);
             EXPECT_EQ(List().batches[0].stencil, UIStencil::Push);
             EXPECT_EQ(List().batches[1].stencil, UIStencil::Test);
             EXPECT_EQ(List().batches[2].stencil, UIStencil::Pop);
         }},
        {"a rectangular mask added after its graphic clips the object and those below",
         [](GameObject& go) { go.AddComponent<RectMask2D>(); },
         [&](const Image&) {
             ASSERT_FALSE(List().clips.empty());
             for (const glm::vec4& clip : List().clips) EXPECT_LT(clip.z, CanvasBatcher::kNoClip);
         }},
        {"a canvas of its own sorting added after its graphic takes the object out of this list",
         [](GameObject& go) {
             auto& nested = go.AddComponent<Canvas>();
             nested.overrideSorting = true;
             nested.sortingOrder = 3;
         },
         [&](const Image& own) {
             EXPECT_EQ(List().graphicsDrawn, 0);
             const UIDrawList* nested = ui->DrawListOf(*own.gameObject().GetComponent<Canvas>());
             ASSERT_NE(nested, nullptr);
             EXPECT_EQ(nested->graphicsDrawn, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image& own = Box("Own", canvas->transform(), {0, 0}, {600, 600}, {1, 1, 1, 1});
        Box("Below", own.transform(), {0, 0}, {300, 300}, {1, 1, 1, 1});
        c.build(own.gameObject());
        Draw();
        c.check(own);
        GameObject::DestroyImmediate(own.gameObject());
    }
}

TEST_F(CanvasDrawTest, StencilMaskTakesTheShapeOfItsGraphic) {
    Image& mask = Box("Mask", canvas->transform(), {0, 0}, {600, 600}, {1, 1, 1, 1});
    mask.type = ImageType::Filled;
    mask.fillMethod = FillMethod::Radial360;
    mask.fillAmount = 0.5f;
    mask.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    Box("Red", mask.transform(), {0, 0}, {1200, 1200}, {1, 0, 0, 1});
    Bitmap b = Draw();
    // A half radial fill from the bottom, clockwise, covers the left half of the mask's square (x 110..160).
    EXPECT_GT(b.At(135, 90).x, 200) << "inside the mask's shape";
    EXPECT_EQ(b.At(185, 90).x, 0) << "outside the shape, inside the square";
    EXPECT_EQ(b.At(60, 90).x, 0) << "outside the square";
    EXPECT_EQ(b.At(135, 90).y, 0) << "the mask graphic itself is not shown";
}

TEST_F(CanvasDrawTest, NestedCanvasWithItsOwnSortingDrawsOverLaterSiblings) {
    GameObject& top = GameObject::CreateWith<RectTransform>("Top", &canvas->transform());
    Rect(top).Stretch();
    auto& nested = top.AddComponent<Canvas>();
    nested.overrideSorting = true;
    nested.sortingOrder = 5;
    Box("Blue", top.transform(), {0, 0}, {600, 600}, {0, 0, 1, 1});
    Box("Red", canvas->transform(), {0, 0}, {600, 600}, {1, 0, 0, 1});  // Later in the tree.
    Bitmap b = Draw();
    EXPECT_GT(b.At(160, 90).z, 200);
    EXPECT_EQ(b.At(160, 90).x, 0);
}

TEST_F(CanvasDrawTest, TextDrawsCrispGlyphsAndCostsNothingWhenUnchanged) {
    Text& text = Label({0, 0}, {1800, 400}, 300, "HI <color=#FF0000>RED</color>");
    Bitmap b = Draw();
    int white = 0;
    int red = 0;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            glm::u8vec4 p = b.At(x, y);
            if (p.x > 200 && p.y > 200) ++white;
            if (p.x > 200 && p.y < 60) ++red;
        }
    }
    EXPECT_GT(white, 50) << "the untagged letters";
    EXPECT_GT(red, 50) << "the tagged letters";
    EXPECT_TRUE(Text::AtlasTexture(test::SharedRegularFont())->Pixels().empty())
        << "once uploaded, the glyphs live in the font's field alone";
    std::uint64_t layouts = text.Layout().LayoutCount();
    std::uint64_t rebuilds = ui->RebuildCount();
    Draw();
    Draw();
    EXPECT_EQ(text.Layout().LayoutCount(), layouts);
    EXPECT_EQ(ui->RebuildCount(), rebuilds);
    // A label hands over its whole look again each frame, and a fitter asks for the bounds: nothing changed.
    text.SetFontSize(300);
    text.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text.SetText("HI <color=#FF0000>RED</color>");
    text.TextBounds();
    Draw();
    EXPECT_EQ(ui->RebuildCount(), rebuilds) << "the same settings again leave the canvas's batches as they were";
    text.SetFontSize(200);
    Draw();
    EXPECT_EQ(ui->RebuildCount(), rebuilds + 1) << "a setting that changed lays the text out again";
    glm::vec2 preferred = text.PreferredSize();
    EXPECT_GT(preferred.x, 600.0f);
    EXPECT_LT(preferred.x, 1800.0f);
}

TEST_F(CanvasDrawTest, TextsInDifferentLooksShareADrawAndEachKeepsItsOwn) {
    auto label = [&](glm::vec2 pos, std::shared_ptr<Material> look) {
        Label(pos, {900, 400}, 300, "HI").material = look;
    };
    SdfStyle red;
    red.faceColor = {1, 0, 0, 1};
    SdfStyle outlined;
    outlined.faceColor = {0, 0, 1, 1};
    outlined.outlineWidth = 0.6f;
    outlined.outlineColor = {0, 1, 0, 1};
    auto redLook = Text::CreateMaterial(red);
    label({-480, 0}, redLook);
    label({480, 0}, Text::CreateMaterial(outlined));
    auto added = Text::CreateMaterial(SdfStyle{});
    added->state.blend = false;  // Another blend state: a draw of its own.
    label({0, -400}, added);

    // Counts the pixels of each colour on one half of the picture.
    auto count = [](const Bitmap& b, bool right, glm::bvec3 channels) {
        int n = 0;
        for (int y = 60; y < b.height; ++y) {
            for (int x = right ? b.width / 2 : 0; x < (right ? b.width : b.width / 2); ++x) {
                const glm::u8vec4 p = b.At(x, y);
                n += glm::bvec3(p.x > 160, p.y > 160, p.z > 160) == channels;
            }
        }
        return n;
    };
    Bitmap b = Draw();
    ASSERT_EQ(List().batches.size(), 2u) << "the two looks of one blend state share a draw";
    EXPECT_EQ(List().batches[0].looks.size(), 2u);
    EXPECT_GT(count(b, false, {true, false, false}), 50) << "red letters on the left";
    EXPECT_EQ(count(b, false, {false, true, false}), 0) << "with no outline";
    EXPECT_GT(count(b, true, {false, false, true}), 50) << "blue letters on the right";
    EXPECT_GT(count(b, true, {false, true, false}), 50) << "outlined in green";

    // A look's values are read as it draws, as a material's own are, without batching the canvas again.
    const std::uint64_t rebuilds = ui->RebuildCount();
    redLook->SetColor("_FaceColor", {1, 1, 0, 1});
    b = Draw();
    EXPECT_EQ(ui->RebuildCount(), rebuilds);
    EXPECT_GT(count(b, false, {true, true, false}), 50) << "the red letters turned yellow";
}

TEST_F(CanvasDrawTest, LooksBeyondOneTableTakeAnotherDraw) {
    for (int i = 0; i <= Text::kLooksPerDraw; ++i) {
        Text& text = Label({-900.0f + 100.0f * float(i), 0.0f}, {90, 200}, 100, "I");
        SdfStyle look;
        look.faceColor = {1.0f, float(i) / float(Text::kLooksPerDraw), 0.0f, 1.0f};
        text.material = Text::CreateMaterial(look);
    }
    Draw();
    ASSERT_EQ(List().batches.size(), 2u);
    EXPECT_EQ(List().batches[0].looks.size(), std::size_t(Text::kLooksPerDraw));
    EXPECT_EQ(List().batches[1].looks.size(), 1u);
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST_F(CanvasDrawTest, AnOpaquePictureOverTheWholeScreenLeavesTheCanvasesUnderItUndrawn) {
    // Red below, a flagged green picture over the whole screen in a canvas above, a blue box on top of both.
    Box("Red", canvas->transform(), {0, 0}, {2400, 1200}, {1, 0, 0, 1});
    RawImage& picture = OpaqueCover();
    GameObject& pictureObject = picture.gameObject();
    GameObject& topRoot = GameObject::CreateWith<RectTransform>("Top");
    topRoot.AddComponent<Canvas>().sortingOrder = 2;
    topRoot.AddComponent<CanvasScaler>();
    Box("Blue", topRoot.transform(), {0, 0}, {300, 300}, {0, 0, 1, 1});

    Bitmap covered = Draw();
    EXPECT_EQ(ui->HiddenCanvasCount(), 1) << "the red canvas under the picture is skipped";
    const UIDrawList& cover = CoverList(picture);
    ASSERT_EQ(cover.batches.size(), 1u);
    EXPECT_TRUE(cover.batches[0].opaque) << "the covering picture draws without blending";
    EXPECT_EQ(covered.At(10, 10), glm::u8vec4(0, 255, 0, 255));
    EXPECT_GT(covered.At(160, 90).z, 200) << "what lies above the picture still draws";

    // Each of these lets something under the picture show, so the canvas below must draw.
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"half transparent", [&] { picture.SetAlpha(0.5f); }, [&] { picture.SetAlpha(1.0f); }},
        {"not flagged opaque", [&] { picture.opaque = false; }, [&] { picture.opaque = true; }},
        {"short of an edge",
         [&] {
             Rect(pictureObject).Stretch({0, 0, 60, 0});
         },
         [&] { Rect(pictureObject).Stretch(); }},
        {"clipped by a mask",
         [&] {
             pictureObject.AddComponent<RectMask2D>().padding = {0, 0, 60, 0};
         },
         [&] { GameObject::DestroyImmediate(*pictureObject.GetComponent<RectMask2D>()); }},
        {"turned",
         [&] {
             pictureObject.transform().SetLocalEulerAngles({0, 0, 10});
         },
         [&] {
             pictureObject.transform().SetLocalEulerAngles({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        c.apply();
        Bitmap b = Draw();
        EXPECT_EQ(ui->HiddenCanvasCount(), 0) << c.what;
        EXPECT_FALSE(CoverList(picture).batches[0].opaque) << c.what;
        if (std::string_view(c.what) == "half transparent") {
            EXPECT_NEAR(b.At(10, 10).x, 128, 3) << "the red below shows through, blended";
        }
        c.undo();
    }
    Draw();
    EXPECT_EQ(ui->HiddenCanvasCount(), 1) << "back to covering";
    // A material of its own (a camera picture's post-processing) is part of the promise: it still covers.
    picture.SetMaterial(std::make_shared<Material>(Shader::Find("UI")));
    covered = Draw();
    EXPECT_EQ(ui->HiddenCanvasCount(), 1) << "with a material of its own";
    EXPECT_GT(covered.At(10, 10).y, 200);
}

TEST_F(CanvasDrawTest, APictureLeavesOutTheRowsBelowThatItIsToldAreHiddenAndStillCoversItsCanvas) {
    // Red below; over it, a picture whose rows each take their own shade, so that a row sampled from elsewhere in
    // the texture shows.
    Box("Red", canvas->transform(), {0, 0}, {2400, 1200}, {1, 0, 0, 1});
    RawImage& picture = OpaqueCover();
    Bitmap rows(4, 180);
    for (int y = 0; y < rows.height; ++y) {
        for (int x = 0; x < rows.width; ++x) rows.Set(x, y, glm::u8vec4(0, 40 + y, 255 - y, 255));
    }
    auto texture = Texture2D::FromBitmap(rows, false);
    texture->SetFilterMode(FilterMode::Point);
    picture.texture = texture;
    const Bitmap whole = Draw();

    picture.SetUndrawnBelow(0.25f);
    const Bitmap trimmed = Draw();
    EXPECT_EQ(ui->HiddenCanvasCount(), 1) << "the rows left out still count as covered";
    ASSERT_EQ(CoverList(picture).batches.size(), 1u);
    EXPECT_TRUE(CoverList(picture).batches[0].opaque);
    // The canvas' y runs up from its bottom: the quad starts a quarter of the way up.
    float lowest = 1e9f;
    for (const glm::vec3& p : CoverList(picture).positions) lowest = std::min(lowest, p.y);
    const glm::vec2 size = picture.GetCanvas()->GetComponent<RectTransform>()->Size();
    EXPECT_NEAR(lowest, -0.25f * size.y, size.y * 1e-3f);
    // Each row is either the picture's own, sampling its own row of the texture, or left as it was.
    int drawnRows = 0;
    int strayRows = 0;
    for (int y = 0; y < trimmed.height; ++y) {
        const bool same = trimmed.At(2, y) == whole.At(2, y);
        const bool left = trimmed.At(2, y) == glm::u8vec4(0, 0, 0, 255);
        drawnRows += same && !left;
        strayRows += !same && !left;
    }
    EXPECT_EQ(strayRows, 0);
    EXPECT_EQ(drawnRows, 135) << "three quarters of the rows draw";

    picture.SetUndrawnBelow(0.0f);
    EXPECT_EQ(Draw().rgba, whole.rgba) << "told to draw whole, it draws as before";
}

TEST_F(CanvasDrawTest, ATexturesUnshownTexelsAreWhatOpaqueGraphicsHideOfItsOneCoveringPicture) {
    // A covering picture and, in its canvas, an opaque box over part of it and a half transparent one.
    RawImage& picture = OpaqueCover();
    auto texture = Texture2D::Solid({10, 200, 10, 255});
    picture.texture = texture;
    Transform& coverCanvas = *picture.transform().Parent();
    constexpr glm::u8vec4 kBoxColor{51, 77, 230, 255};
    Image& box = Box("Box", coverCanvas, {300, -100}, {600, 450}, glm::vec4(kBoxColor) / 255.0f);
    Box("Glass", coverCanvas, {-500, 200}, {400, 300}, {1, 0, 0, 0.5f});
    engine.Frame(1.0 / 60.0);
    const std::vector<sv::Rect> unshown = ui->UnshownTexels(*texture);
    ASSERT_EQ(unshown.size(), 1u) << "the opaque box alone hides the picture";
    // The picture fills the screen with the whole texture: each pixel within the rectangle shows the box, and the
    // box shows nowhere else but along the rectangle's edges.
    const sv::Rect& hidden = unshown.front();
    const Bitmap drawn = Draw();
    int inside = 0;
    int boxOutside = 0;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            const glm::vec2 uv((float(x) + 0.5f) / float(drawn.width), (float(y) + 0.5f) / float(drawn.height));
            const bool isBox = test::Near(drawn.At(x, y), kBoxColor, 1);
            if (hidden.Contains(uv)) {
                ++inside;
                EXPECT_TRUE(isBox) << x << ", " << y;
            } else {
                boxOutside += isBox;
            }
        }
    }
    EXPECT_EQ(inside, 100 * 75) << "600 by 450 canvas units are 100 by 75 pixels";
    EXPECT_EQ(boxOutside, 0);

    // Anything else that shows the texture, or a box that lets it through, leaves it all shown.
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    GameObject* thumbnail = nullptr;
    const Case cases[] = {
        {"the box half transparent", [&] { box.SetAlpha(0.5f); }, [&] { box.SetAlpha(1.0f); }},
        {"a thumbnail of the texture in a canvas below",
         [&] {
             Image& below = Box("Below", canvas->transform(), {0, 0}, {100, 100}, {1, 1, 1, 1});
             thumbnail = &GameObject::CreateWith<RectTransform>("Thumbnail", &below.transform());
             thumbnail->AddComponent<RawImage>().texture = texture;
         },
         [&] { GameObject::DestroyImmediate(*thumbnail); }},
    };
    for (const Case& c : cases) {
        c.apply();
        engine.Frame(1.0 / 60.0);
        EXPECT_TRUE(ui->UnshownTexels(*texture).empty()) << c.what;
        c.undo();
    }
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(ui->UnshownTexels(*texture).size(), 1u) << "as before";
    EXPECT_TRUE(ui->UnshownTexels(*Texture2D::Solid({0, 0, 0, 255})).empty()) << "a texture nothing draws";
}

/// A square picture of `size` texels in one colour, see-through (alpha `rimAlpha`) in its outer `rim` texels and,
/// when `cut`, in a slanted top-left corner of `cut` texels.
Bitmap PanelPicture(int size, int rim, int cut, std::uint8_t alpha = 255, std::uint8_t rimAlpha = 0) {
    Bitmap b(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool inRim = x < rim || y < rim || x >= size - rim || y >= size - rim;
            const bool inCut = cut > 0 && x + (size - 1 - y) < cut;
            b.Set(x, y, {200, 120, 40, inRim || inCut ? rimAlpha : alpha});
        }
    }
    return b;
}

TEST(SpriteOpaqueInset, GrowsFromTheMiddleSliceAndKeepsAFilterMarginInside) {
    constexpr int kSize = 64;
    constexpr float kBorder = 16.0f;
    constexpr int kMargin = 8;
    const Rect whole{0, 0, float(kSize), float(kSize)};
    // A rim of 4 transparent texels: opaque from 4 to 60 on each side, less the margin.
    EXPECT_EQ(Sprite::OpaqueInsetOf(PanelPicture(kSize, 4, 0), whole, glm::vec4(kBorder)), glm::vec4(4 + kMargin));
    // With a slanted corner the rectangle stops short of it, and every texel within its margin is opaque.
    const Bitmap cut = PanelPicture(kSize, 4, 30);
    const glm::vec4 inset = Sprite::OpaqueInsetOf(cut, whole, glm::vec4(kBorder));
    ASSERT_GE(inset.x, 0.0f);
    for (int y = int(inset.y) - kMargin; y < kSize - int(inset.w) + kMargin; ++y) {
        for (int x = int(inset.x) - kMargin; x < kSize - int(inset.z) + kMargin; ++x) {
            ASSERT_EQ(cut.At(x, y).w, 255) << x << ", " << y;
        }
    }
    EXPECT_LT(inset.x - kMargin, kBorder) << "it grew past the middle slice where the corner allows";
    // None where the middle is not wholly opaque, or the picture is see-through everywhere.
    Bitmap holed = PanelPicture(kSize, 4, 0);
    holed.Set(32, 32, {0, 0, 0, 254});
    EXPECT_LT(Sprite::OpaqueInsetOf(holed, whole, glm::vec4(kBorder)).x, 0.0f);
    EXPECT_LT(Sprite::OpaqueInsetOf(PanelPicture(kSize, 4, 0, 128, 128), whole, glm::vec4(kBorder)).x, 0.0f);
}

TEST_F(CanvasDrawTest, OpaqueGraphicsLeaveWhatTheyHideOutOfTheListAndTheSamePixelsShow) {
    // A covering picture shaded texel by texel, then in its canvas a panel's soft shadow, a nine-sliced panel with a
    // see-through rim and an opaque middle, and a plain box: drawn as one canvas, the picture has holes under the
    // panel's middle and the box and the shadow loses its middle; drawn with the three in a canvas above, neither.
    RawImage& picture = OpaqueCover();
    Bitmap shades(64, 36);  // No pixel's centre falls on a texel's edge.
    for (int y = 0; y < shades.height; ++y) {
        for (int x = 0; x < shades.width; ++x) shades.Set(x, y, glm::u8vec4(40 + 3 * x, 40 + 5 * y, 90, 255));
    }
    auto shadeTexture = Texture2D::FromBitmap(shades, false);
    shadeTexture->SetFilterMode(FilterMode::Point);
    picture.texture = shadeTexture;
    Transform& coverCanvas = *picture.transform().Parent();

    auto sprite = [](const Bitmap& pixels, float pixelsPerUnit) {
        auto texture = Texture2D::FromBitmap(pixels, false);
        texture->SetFilterMode(FilterMode::Bilinear);
        auto s = Sprite::Region(texture, {0, 0, 64, 64}, glm::vec4(16.0f));
        s->opaqueInset = Sprite::OpaqueInsetOf(pixels, s->pixels, s->border);
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    };
    GameObject& group = GameObject::CreateWith<RectTransform>("Group", &coverCanvas);
    Rect(group).Stretch();
    // The shadow's borders are 80 units, its middle 72 within the panel's edges; the panel's are 64, four units a
    // texel, so its rim is 16 units (2.7 pixels) wide and a hole misplaced into it shows; its opaque middle lies
    // 48 units within its edges, 64 at the top under the slanted corner.
    Image& shadow = Box("Shadow", group.transform(), {-300, 0}, {856, 676}, {1, 1, 1, 1});
    shadow.SetSprite(sprite(PanelPicture(64, 0, 0, 128, 128), 0.2f));
    shadow.type = ImageType::Sliced;
    Image& panel = Box("Panel", group.transform(), {-300, 0}, {840, 660}, {1, 1, 1, 1});
    panel.SetSprite(sprite(PanelPicture(64, 4, 12), 0.25f));
    panel.type = ImageType::Sliced;
    Box("Box", group.transform(), {600, 200}, {300, 300}, {0.2f, 0.3f, 0.9f, 1.0f});

    auto coverTriangles = [&] { return CoverList(picture).batches.front().indexCount / 3; };
    auto triangles = [&](const Texture* texture) {
        for (const UIBatch& b : CoverList(picture).batches) {
            if (b.texture.get() == texture) return b.indexCount / 3;
        }
        return 0u;
    };
    GameObject& aboveRoot = GameObject::CreateWith<RectTransform>("Above");
    aboveRoot.AddComponent<Canvas>().sortingOrder = 2;
    aboveRoot.AddComponent<CanvasScaler>();
    auto reference = [&] {
        group.transform().SetParent(&aboveRoot.transform(), false);
        Bitmap b = Draw();
        EXPECT_EQ(coverTriangles(), 2u) << "alone in its canvas, the picture is one quad";
        group.transform().SetParent(&coverCanvas, false);
        return b;
    };

    Bitmap holed = Draw();
    EXPECT_GT(coverTriangles(), 2u) << "the picture leaves holes";
    EXPECT_EQ(triangles(shadow.sprite->texture.get()), 16u) << "the shadow's middle slice is hidden by the panel";
    EXPECT_EQ(triangles(panel.sprite->texture.get()), 18u);
    EXPECT_EQ(holed.rgba, reference().rgba);

    // Each of these lets the picture show through the panel, or some of it around the panel: the holes follow.
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    GameObject& panelObject = panel.gameObject();
    const Case cases[] = {
        {"half transparent", [&] { panel.SetAlpha(0.5f); }, [&] { panel.SetAlpha(1.0f); }},
        {"fading with its group", [&] { panelObject.AddComponent<CanvasGroup>().alpha = 0.9f; },
         [&] { GameObject::DestroyImmediate(*panelObject.GetComponent<CanvasGroup>()); }},
        {"with a material of its own", [&] { panel.SetMaterial(std::make_shared<Material>(Shader::Find("UI"))); },
         [&] { panel.SetMaterial(nullptr); }},
        {"turned",
         [&] {
             panelObject.transform().SetLocalEulerAngles({0, 0, 10});
         },
         [&] {
             panelObject.transform().SetLocalEulerAngles({0, 0, 0});
         }},
        {"clipped to its right half",
         [&] {
             panelObject.AddComponent<RectMask2D>().padding = {420, 0, 0, 0};
         },
         [&] { GameObject::DestroyImmediate(*panelObject.GetComponent<RectMask2D>()); }},
        {"slid partly off the screen",
         [&] {
             Rect(panelObject).SetAnchoredPosition({-800, 300});
         },
         [&] {
             Rect(panelObject).SetAnchoredPosition({-300, 0});
         }},
    };
    for (const Case& c : cases) {
        c.apply();
        const Bitmap shown = Draw();
        EXPECT_GT(coverTriangles(), 2u) << c.what << ": the box still leaves its hole";
        EXPECT_EQ(shown.rgba, reference().rgba) << c.what;
        c.undo();
    }
    EXPECT_EQ(Draw().rgba, holed.rgba) << "back as built";

    // Its borders drawn at twelve texels a pixel, the panel samples levels whose texels reach past the inset's
    // margin into its see-through rim: it leaves no hole, and the box alone does.
    const unsigned withPanelHole = coverTriangles();
    panel.pixelsPerUnitMultiplier = 8.0f;
    panel.SetVerticesDirty();
    const Bitmap dense = Draw();
    EXPECT_LT(coverTriangles(), withPanelHole) << "the panel's hole is gone";
    EXPECT_GT(coverTriangles(), 2u) << "the box still leaves its hole";
    EXPECT_EQ(dense.rgba, reference().rgba);
}

TEST_F(CanvasDrawTest, AGraphicWithoutAPictureDrawsAsOverAWhiteOneWithAProgramTheWarmUpMade) {
    // A half-transparent plain box over a picture, hidden until the warm-up has passed.
    Image& below = Box("Below", canvas->transform(), {0, 0}, {1200, 600}, {1, 1, 1, 1});
    below.sprite = Sprite::Whole(Texture2D::Solid({40, 200, 90, 255}));
    Image& plain = Box("Plain", canvas->transform(), {0, 0}, {600, 600}, {0.9f, 0.3f, 0.6f, 0.55f});
    plain.gameObject().SetActive(false);
    Draw();
    module->WarmUp();
    const std::uint64_t warmed = Shader::ProgramsCompiled();
    plain.gameObject().SetActive(true);
    const glm::u8vec4 drawn = Draw().At(160, 90);
    EXPECT_EQ(Shader::ProgramsCompiled(), warmed) << "the plain graphic's program was made by the warm-up";
    EXPECT_EQ(List().batches.size(), 2u);

    plain.sprite = Sprite::Whole(Texture2D::Solid({255, 255, 255, 255}));
    EXPECT_EQ(Draw().At(160, 90), drawn) << "the same pixels as the colours over a white picture";
}

TEST_F(CanvasDrawTest, TheOpaqueMaterialIsMadeForAnOpaquePictureAndLinkedByTheWarmUp) {
    // Read afresh, so that what earlier tests linked does not count.
    Shader::ReleaseLibrary();
    Box("Red", canvas->transform(), {0, 0}, {2400, 1200}, {1, 0, 0, 1});
    Draw();
    module->WarmUp();
    EXPECT_EQ(Shader::Find("UIOpaque")->CompiledVariantCount(), 0) << "no opaque picture: no opaque material";

    // A picture flagged opaque over the whole screen, in a canvas above, hidden until the warm-up has passed.
    RawImage& picture = OpaqueCover();
    GameObject& pictureObject = picture.gameObject();
    pictureObject.SetActive(false);
    module->WarmUp();
    const std::uint64_t warmed = Shader::ProgramsCompiled();
    pictureObject.SetActive(true);
    const Bitmap covered = Draw();
    EXPECT_EQ(Shader::ProgramsCompiled(), warmed) << "the opaque material was made and linked by the warm-up";
    const UIDrawList& cover = CoverList(picture);
    ASSERT_EQ(cover.batches.size(), 1u);
    EXPECT_TRUE(cover.batches[0].opaque);
    EXPECT_EQ(covered.At(10, 10), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(CanvasDrawTest, CanvasesOfOneSortingOrderDrawInTreeOrderHoweverTheyWereEnabled) {
    canvas->gameObject().SetActive(false);
    auto fullScreen = [&](const char* name, glm::vec4 color) -> Canvas& {
        GameObject& root = GameObject::CreateWith<RectTransform>(name);
        Canvas& c = root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();
        Box("Fill", root.transform(), {0, 0}, {2400, 1200}, color);
        return c;
    };
    Canvas& red = fullScreen("Red", {1, 0, 0, 1});
    Canvas& green = fullScreen("Green", {0, 1, 0, 1});
    EXPECT_GT(Draw().At(160, 90).y, 200) << "the later root draws on top";
    red.SetEnabled(false);
    red.SetEnabled(true);
    EXPECT_GT(Draw().At(160, 90).y, 200) << "enabled again, the first root still draws first";
    green.gameObject().SetActive(false);
    EXPECT_GT(Draw().At(160, 90).x, 200);
    GameObject::DestroyImmediate(red.gameObject());
    green.gameObject().SetActive(true);
    EXPECT_GT(Draw().At(160, 90).y, 200) << "a destroyed canvas leaves the others drawing";
}

TEST_F(CanvasDrawTest, OverlayListsBuiltWhileTheSceneDrawsShowWhatChangesBeforeTheOverlaysDraw) {
    module->presentEnabled = false;
    Image& box = Box("Box", canvas->transform(), {0, 0}, {600, 600}, {1, 0, 0, 1});
    engine.Frame(1.0 / 60.0);
    // What runs between the scene's draws and the interface's (here an overlay drawn before it; a camera's
    // callback or image step alike) changes the canvas.
    struct Case {
        const char* name;
        bool camera;  ///< A camera draws on the screen in the frame, through an image step.
        bool hide;    ///< The box is switched off, else turned green.
        glm::u8vec4 centre;
    };
    const Case cases[] = {
        {"a graphic recoloured in a frame a camera draws", true, false, {0, 255, 0, 255}},
        {"a graphic recoloured in a frame no camera draws", false, false, {0, 255, 0, 255}},
        {"a graphic switched off in a frame a camera draws", true, true, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = c.camera ? &MakeCamera() : nullptr;
        if (camera) {
            camera->AddImageStep(*camera, [](RenderTexture& source, RenderTexture* destination) {
                Graphics::Blit(&source, destination);
            });
        }
        box.SetEnabled(true);
        box.color = {0, 0, 1, 1};  // Changed since the last frame: the list is rebuilt in this one.
        const std::uint64_t rebuilds = ui->RebuildCount();
        std::uint64_t builtBefore = 0;
        const int overlay = module->AddOverlay([&] {
            builtBefore = ui->RebuildCount() - rebuilds;
            if (c.hide) {
                box.SetEnabled(false);
            } else {
                box.color = {0, 1, 0, 1};
            }
        });
        engine.Frame(1.0 / 60.0);
        const Bitmap picture = module->ReadBackBuffer();
        EXPECT_EQ(builtBefore, 1u) << "the list was built before the overlays";
        EXPECT_TRUE(test::Near(picture.At(160, 90), c.centre)) << "and drawn as the canvas then stood";
        EXPECT_TRUE(test::Near(picture.At(10, 10), {0, 0, 0, 255}));
        module->RemoveOverlay(overlay);
        if (camera) GameObject::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(CanvasDrawTest, WorldCanvasIsDrawnByTheCameraThatSeesIt) {
    Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0, 1});
    camera.targetTexture = std::make_shared<RenderTexture>(320, 180, 24);
    GameObject& world = GameObject::CreateWith<RectTransform>("Sign");
    Canvas& sign = world.AddComponent<Canvas>();
    sign.renderMode = CanvasRenderMode::WorldSpace;
    auto& rt = static_cast<RectTransform&>(world.transform());
    rt.SetSizeDelta({400, 400});
    rt.SetLocalScale(glm::vec3(0.01f));  // Four units across, in front of the camera.
    Box("Green", rt, {0, 0}, {400, 400}, {0, 1, 0, 1});
    engine.Frame(1.0 / 60.0);
    module->RenderCameras();
    Bitmap b = camera.targetTexture->ReadPixels();
    EXPECT_GT(b.At(160, 90).y, 200) << "the sign faces the camera at its centre";
    EXPECT_EQ(b.At(10, 10).y, 0);
    camera.cullingMask = 0;
    module->RenderCameras();
    EXPECT_EQ(camera.targetTexture->ReadPixels().At(160, 90).y, 0) << "a camera that does not see its layer skips it";
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST_F(CanvasDrawTest, ItemsThatDoNotOverlapShareBatchesAcrossOtherTexturesAndOverlapsKeepTheirOrder) {
    auto red = Texture2D::Solid({255, 0, 0, 255});
    auto blue = Texture2D::Solid({0, 0, 255, 255});
    auto box = [&](const char* name, glm::vec2 pos, float size, const std::shared_ptr<Texture2D>& texture) -> Image& {
        Image& image = Box(name, canvas->transform(), pos, {size, size}, {1, 1, 1, 1});
        image.sprite = Sprite::Whole(texture);
        return image;
    };
    // A row of pictures alternating between two textures, apart; below it a stack, each over the one before.
    box("RowRed", {-800, 300}, 300, red);
    Image& rowBlue = box("RowBlue", {-400, 300}, 300, blue);
    box("RowRed", {0, 300}, 300, red);
    box("RowBlue", {400, 300}, 300, blue);
    box("StackRed", {0, -300}, 600, red);
    box("StackBlue", {0, -300}, 360, blue);
    box("StackRedTop", {0, -300}, 120, red);

    Bitmap b = Draw();
    EXPECT_EQ(List().batches.size(), 3u) << "the reds, the blues, then the red on top of the stack";
    // The stack's middle is at pixel (160, 40); a canvas unit is a sixth of a pixel.
    EXPECT_EQ(b.At(160, 40), glm::u8vec4(255, 0, 0, 255)) << "the top red over the blue";
    EXPECT_EQ(b.At(180, 40), glm::u8vec4(0, 0, 255, 255)) << "the blue over the big red";
    EXPECT_EQ(b.At(200, 40), glm::u8vec4(255, 0, 0, 255)) << "the big red";
    EXPECT_EQ(b.At(93, 140), glm::u8vec4(0, 0, 255, 255));

    // Moved onto the first red, the blue after it in the tree must now draw over it.
    static_cast<RectTransform&>(rowBlue.transform()).SetAnchoredPosition({-750, 300});
    b = Draw();
    EXPECT_EQ(b.At(33, 140), glm::u8vec4(0, 0, 255, 255)) << "where the two overlap";
    EXPECT_EQ(b.At(5, 140), glm::u8vec4(255, 0, 0, 255)) << "the red's own left edge";
}

void ExpectSameList(const UIDrawList& got, const UIDrawList& want, const std::string& what) {
    EXPECT_TRUE(got.positions == want.positions) << what << ": positions";
    EXPECT_TRUE(got.colors == want.colors) << what << ": colors";
    EXPECT_TRUE(got.uv0 == want.uv0) << what << ": uv0";
    EXPECT_TRUE(got.uv1 == want.uv1) << what << ": uv1";
    EXPECT_TRUE(got.clips == want.clips) << what << ": clips";
    EXPECT_TRUE(got.indices == want.indices) << what << ": indices";
    EXPECT_EQ(got.graphicsDrawn, want.graphicsDrawn) << what;
    EXPECT_EQ(got.graphicsCulled, want.graphicsCulled) << what;
    ASSERT_EQ(got.batches.size(), want.batches.size()) << what;
    for (std::size_t i = 0; i < got.batches.size(); ++i) {
        const UIBatch& a = got.batches[i];
        const UIBatch& b = want.batches[i];
        EXPECT_TRUE(a.material == b.material && a.texture == b.texture && a.firstIndex == b.firstIndex &&
                    a.indexCount == b.indexCount && a.stencil == b.stencil && a.looks == b.looks)
            << what << ": batch " << i;
        EXPECT_EQ(a.texelsPerUnit, b.texelsPerUnit) << what << ": batch " << i;
    }
}

TEST_F(CanvasDrawTest, GraphicsThatOnlyMoveOrFadeHaveTheirVerticesRewrittenIntoTheListAFullBuildMakes) {
    auto red = Texture2D::Solid({255, 0, 0, 255});
    auto blue = Texture2D::Solid({0, 0, 255, 255});
    auto box = [&](const char* name, Transform& parent, glm::vec2 pos, float size,
                   const std::shared_ptr<Texture2D>& texture) -> Image& {
        Image& image = Box(name, parent, pos, {size, size}, {1, 1, 1, 1});
        image.sprite = Sprite::Whole(texture);
        return image;
    };
    // Pictures in a fading group, a text between them in the tree, and a plain opaque panel that hides what lies
    // wholly under it.
    GameObject& groupObject = GameObject::CreateWith<RectTransform>("Group", &canvas->transform());
    Rect(groupObject).Stretch();
    CanvasGroup& group = groupObject.AddComponent<CanvasGroup>();
    Image& mover = box("Mover", groupObject.transform(), {-700, 300}, 200, red);
    Text& text = Label({0, 300}, {600, 120}, 60, "TEXT");
    Image& other = box("Other", canvas->transform(), {700, 300}, 200, blue);
    Image& panel = Box("Panel", canvas->transform(), {0, -250}, {800, 400}, {0.2f, 0.3f, 0.9f, 1.0f});
    Image& viewport = Box("Viewport", canvas->transform(), {-700, -300}, {300, 300}, {1, 1, 1, 0.5f});
    viewport.gameObject().AddComponent<RectMask2D>();
    Image& scrolled = box("Scrolled", viewport.transform(), {0, 0}, 200, blue);
    Draw();

    // The change that places `g` at `at`.
    auto moveTo = [](Graphic& g, glm::vec2 at) -> std::function<void()> {
        return [&g, at] { static_cast<RectTransform&>(g.transform()).SetAnchoredPosition(at); };
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool inPlace;
    };
    const Case cases[] = {
        {"a picture moved in the clear", moveTo(mover, {-650, 250}), true},
        {"a picture's colour faded",
         [&] {
             mover.color = {1, 1, 1, 0.4f};
         },
         true},
        {"a group faded", [&] { group.alpha = 0.5f; }, true},
        {"a picture grown",
         [&] {
             static_cast<RectTransform&>(mover.transform()).SetSizeDelta({320, 320});
         },
         true},
        {"a text's same count of glyphs", [&] { text.SetText("WORD"); }, true},
        {"a text's longer", [&] { text.SetText("LONGER"); }, false},
        {"a picture moved wholly under the opaque panel", moveTo(other, {100, -250}), false},
        {"the same picture moved out again", moveTo(other, {700, 300}), false},
        {"then moved in the clear", moveTo(other, {650, 300}), true},
        {"a picture moved onto a text drawn after it", moveTo(mover, {0, 300}), false},
        {"the opaque panel faded", [&] { panel.color.w = 0.5f; }, false},
        {"the faded panel moved", moveTo(panel, {0, -200}), true},
        {"a picture scrolled within its clip", moveTo(scrolled, {80, 0}), true},
        {"the clip moved", moveTo(viewport, {-650, -300}), true},
        {"the picture scrolled out of its clip", moveTo(scrolled, {400, 0}), false},
    };
    for (const Case& c : cases) {
        c.change();
        const std::uint64_t rewrites = List().rewrites;
        Draw();
        EXPECT_EQ(List().rewrites, rewrites + (c.inPlace ? 1 : 0)) << c.what;
        UIDrawList fresh;
        CanvasBatcher::Build(*canvas, fresh);
        ExpectSameList(List(), fresh, c.what);
    }
}

TEST_F(CanvasDrawTest, APictureDrawnAtAboutItsOwnSizeSamplesItsLargestLevelAloneAndASmallOneItsMipmaps) {
    // Columns one texel wide, alternately black and white: the smaller levels of its mipmaps are an even grey.
    constexpr int kSide = 64;
    Bitmap stripes(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) stripes.Set(x, y, x % 2 ? glm::u8vec4(255) : glm::u8vec4(0, 0, 0, 255));
    }
    auto texture = Texture2D::FromBitmap(std::move(stripes), true);
    texture->SetFilterMode(FilterMode::Trilinear);
    texture->SetWrapMode(TextureWrap::Clamp);
    Image& image = Box("Stripes", canvas->transform(), {0, 0}, {0, 0}, {1, 1, 1, 1});
    image.sprite = Sprite::Whole(texture);
    // The brightest and darkest pixel along the picture's middle row.
    auto spread = [&](float pixels) {
        Rect(image.gameObject()).SetSizeDelta(glm::vec2(pixels * 6.0f));  // six canvas units a pixel
        const Bitmap b = Draw();
        int lo = 255;
        int hi = 0;
        for (int x = 160 - int(pixels / 2) + 2; x < 160 + int(pixels / 2) - 2; ++x) {
            lo = std::min(lo, int(b.At(x, 90).x));
            hi = std::max(hi, int(b.At(x, 90).x));
        }
        return hi - lo;
    };
    struct Case {
        float texelsPerPixel;
        int minSpread;
        int maxSpread;
        const char* why;
    };
    const Case cases[] = {
        {1.0f, 250, 255, "at its own size every pixel is one texel"},
        // Sampled through the mipmaps it would be mixed more than half with the grey level below.
        {1.5f, 120, 255, "at two thirds of its size it still reads its largest level alone"},
        {4.0f, 0, 16,
         "at a quarter of its size it reads the grey of its smaller levels, not a pattern of stray texels"},
    };
    for (const Case& c : cases) {
        const int measured = spread(float(kSide) / c.texelsPerPixel);
        EXPECT_GE(measured, c.minSpread) << c.why;
        EXPECT_LE(measured, c.maxSpread) << c.why;
        ASSERT_EQ(List().batches.size(), 1u);
        EXPECT_NEAR(List().batches[0].texelsPerUnit * 6.0f, c.texelsPerPixel, 0.01f) << c.why;
    }
}

TEST_F(CanvasDrawTest, ADestroyedCanvasLetsGoOfTheTexturesItDrewAtTheNextFrame) {
    // What a scene's unload frees must not wait for the undrawn lists' timeout, some frames into the next load.
    auto texture = Texture2D::Solid({255, 0, 0, 255});
    const std::weak_ptr<Texture2D> drawn = texture;
    GameObject& goneRoot = GameObject::CreateWith<RectTransform>("Gone");
    Canvas& gone = goneRoot.AddComponent<Canvas>();
    goneRoot.AddComponent<CanvasScaler>();
    Box("Picture", goneRoot.transform(), {0, 0}, {600, 600}, {1, 1, 1, 1}).sprite = Sprite::Whole(texture);
    Box("Kept", canvas->transform(), {0, 0}, {300, 300}, {0, 0, 1, 1});
    texture.reset();
    EXPECT_EQ(Draw().At(160, 90), glm::u8vec4(255, 0, 0, 255));
    ASSERT_NE(ui->DrawListOf(gone), nullptr);
    ASSERT_EQ(ui->DrawListOf(gone)->batches.size(), 1u);
    EXPECT_EQ(ui->DrawListOf(gone)->batches[0].texture, drawn.lock()) << "the list holds what it drew";

    GameObject::Destroy(goneRoot);
    engine.Frame(1.0 / 60.0);  // destroyed at the frame's end
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(drawn.expired()) << "the destroyed canvas's list still holds its texture";
    // A canvas that lives keeps its list between draws.
    ASSERT_NE(ui->DrawListOf(*canvas), nullptr);
    EXPECT_EQ(Draw().At(160, 90), glm::u8vec4(0, 0, 255, 255));
}

}  // namespace
}  // namespace sv

/*
 * Builds small rectangle trees under a canvas and checks the sizes and places that layout gives
 * them. The fixture supplies an engine, a scene and a 1920 by 1080 canvas at scale 1, so expected
 * numbers are plain pixels. Groups and fitters do not act as their fields are set: a forced
 * rebuild, a UIModule pass or a canvas fit has to run before sizes and corners are read. Of the
 * world corners, 0 is bottom left, 1 top left and 2 top right.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIModule.h"

namespace sv {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
        root.AddComponent<Canvas>().FitToScreen({1920, 1080}, 1.0f);
        canvas = &static_cast<RectTransform&>(root.transform());
    }
    // The preferred size takes effect when a parent group that controls child sizes is laid out. A
    // grid goes by its cell size instead, so {0, 0} will do there.
    RectTransform& Child(Transform& parent, glm::vec2 preferred) {
        GameObject& go = GameObject::CreateWith<RectTransform>("Item", &parent);
        auto& le = go.AddComponent<LayoutElement>();
        le.preferredWidth = preferred.x;
        le.preferredHeight = preferred.y;
        return static_cast<RectTransform&>(go.transform());
    }
    Engine engine;
    RectTransform* canvas = nullptr;
};

TEST_F(LayoutTest, RowPlacesChildrenWithSpacingAndPaddingAndFitsItsContent) {
    GameObject& rowObject = GameObject::CreateWith<RectTransform>("Row", canvas);
    auto& row = rowObject.AddComponent<HorizontalLayoutGroup>();
    row.spacing = 10;
    row.padding = {20, 20, 5, 5};
    row.controlChildWidth = row.controlChildHeight = true;
    auto& fitter = rowObject.AddComponent<ContentSizeFitter>();
    // This resizes the row itself: the width becomes the children plus gap and padding, the height
    // the tallest child plus padding, 350 by 90 here.
    fitter.horizontalFit = fitter.verticalFit = ContentSizeFitter::Fit::PreferredSize;
    RectTransform& a = Child(rowObject.transform(), {100, 50});
    RectTransform& b = Child(rowObject.transform(), {200, 80});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas);
    auto& rt = static_cast<RectTransform&>(rowObject.transform());
    EXPECT_FLOAT_EQ(rt.Size().x, 20 + 100 + 10 + 200 + 20);
    EXPECT_FLOAT_EQ(rt.Size().y, 5 + 80 + 5);
    float aLeft = a.WorldCorners()[0].x - rt.WorldCorners()[0].x;
    // Measuring from the row's own left edge keeps the row's place out of the result. b follows
    // the left padding, a's width and one gap: 20 + 100 + 10 = 130.
    float bLeft = b.WorldCorners()[0].x - rt.WorldCorners()[0].x;
    EXPECT_FLOAT_EQ(aLeft, 20);
    EXPECT_FLOAT_EQ(bLeft, 130);
    EXPECT_FLOAT_EQ(a.Size().y, 50) << "the cross axis keeps the preferred size unless forced to expand";
}

TEST_F(LayoutTest, FlexibleChildrenShareTheSpareSpace) {
    GameObject& colObject = GameObject::CreateWith<RectTransform>("Column", canvas);
    static_cast<RectTransform&>(colObject.transform()).SetSizeDelta({300, 600});
    auto& col = colObject.AddComponent<VerticalLayoutGroup>();
    col.controlChildWidth = col.controlChildHeight = true;
    // Both children prefer a width of 0, so the 300 checked on grow can come only from this forced
    // expansion.
    col.childForceExpandWidth = true;
    RectTransform& fixed = Child(colObject.transform(), {0, 100});
    RectTransform& grow = Child(colObject.transform(), {0, 100});
    // Only this child is given a flexible weight, so it takes the whole spare height: 600 - 100 -
    // 100 leaves 400, and 100 + 400 makes 500.
    grow.gameObject().GetComponent<LayoutElement>()->flexibleHeight = 1;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas);
    EXPECT_FLOAT_EQ(fixed.Size().y, 100);
    EXPECT_FLOAT_EQ(grow.Size().y, 500);
    EXPECT_FLOAT_EQ(grow.Size().x, 300);
    float columnTop = static_cast<RectTransform&>(colObject.transform()).WorldCorners()[1].y;
    EXPECT_FLOAT_EQ(fixed.WorldCorners()[1].y, columnTop) << "the first child starts at the top";
}

TEST_F(LayoutTest, GridWrapsIntoRows) {
    GameObject& gridObject = GameObject::CreateWith<RectTransform>("Grid", canvas);
    // Three cells and two gaps need 3 * 100 + 2 * 10 = 320 and fit; a fourth would need 430, so
    // item 3 opens the second row.
    static_cast<RectTransform&>(gridObject.transform()).SetSizeDelta({350, 400});
    auto& grid = gridObject.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i) items.push_back(&Child(gridObject.transform(), {0, 0}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas);
    auto top = static_cast<RectTransform&>(gridObject.transform()).WorldCorners()[1];
    EXPECT_FLOAT_EQ(items[3]->WorldCorners()[1].x - top.x, 0) << "three columns fit in 350";
    EXPECT_FLOAT_EQ(top.y - items[3]->WorldCorners()[1].y, 60);
    EXPECT_FLOAT_EQ(grid.PreferredSize().y, 110);
}

// One tree is changed step by step, and each check relies on the state left by the steps before
// it, so they cannot be reordered without new numbers. The row has no spacing or padding set, so
// its width is the sum of its active children.
TEST_F(LayoutTest, TheFramePassLaysOutEveryGroupAndFitterWhereverItComesToBe) {
    UIModule& ui = engine.AddModule<UIModule>();
    ui.SetScreenSizeOverride(glm::ivec2(1920, 1080));
    auto plain = [](const char* name, Transform& parent) -> RectTransform& {
        return static_cast<RectTransform&>(GameObject::CreateWith<RectTransform>(name, &parent).transform());
    };
    // A fitted row deep below rectangles that have no layout of their own.
    RectTransform& outer = plain("Outer", *canvas);
    RectTransform& inner = plain("Inner", outer);
    RectTransform& row = plain("Row", inner);
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.controlChildWidth = group.controlChildHeight = true;
    auto& fitter = row.gameObject().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::Fit::PreferredSize;
    RectTransform& item = Child(row, {100, 50});
    Child(row, {200, 50});
    ui.LayoutCanvases();
    EXPECT_FLOAT_EQ(row.Size().x, 300);

    // Each change below must still reach the row at the next pass.
    item.gameObject().GetComponent<LayoutElement>()->preferredWidth = 150;
    // preferredWidth was written directly, with no rebuild asked for, so the pass has to pick it
    // up by itself: 150 + 200 = 350.
    ui.LayoutCanvases();
    EXPECT_FLOAT_EQ(row.Size().x, 350) << "a child's size changed";
    RectTransform& late = Child(row, {50, 50});
    ui.LayoutCanvases();
    EXPECT_FLOAT_EQ(row.Size().x, 400) << "a child was added";
    late.gameObject().SetActive(false);
    ui.LayoutCanvases();
    EXPECT_FLOAT_EQ(row.Size().x, 350) << "a child was hidden";
    RectTransform& other = plain("Other", *canvas);
    row.SetParent(&other, false);
    item.gameObject().GetComponent<LayoutElement>()->preferredWidth = 100;
    ui.LayoutCanvases();
    EXPECT_FLOAT_EQ(row.Size().x, 300) << "the row took a new parent";

    // Hidden, a fitter waits; shown again or added later, it acts; switched off, it leaves the size alone.
    other.gameObject().SetActive(false);
    // Changed while the row is hidden through its parent: the width stays 300 in the next pass and
    // becomes 150 + 200 = 350 once the parent is active again.
    item.gameObject().GetComponent<LayoutElement>()->preferredWidth = 150;
    ui.LayoutCanvases();
    EXPECT_FLOAT_EQ(row.Size().x, 300) << "hidden rows are not laid out";
    other.gameObject().SetActive(true);
    ui.LayoutCanvases();
    EXPECT_FLOAT_EQ(row.Size().x, 350);
    auto& square = outer.gameObject().AddComponent<AspectRatioFitter>();
    square.aspectMode = AspectRatioFitter::Mode::WidthControlsHeight;
    outer.SetSizeDelta({400, 100});
    ui.LayoutCanvases();
    EXPECT_FLOAT_EQ(outer.Size().y, 400) << "a fitter added to a rectangle that had none";
    fitter.SetEnabled(false);
    // Axis 0 is the width. The children still ask for 350, so 80 survives only if the disabled
    // fitter writes nothing.
    row.SetSizeWithCurrentAnchors(0, 80);
    ui.LayoutCanvases();
    EXPECT_FLOAT_EQ(row.Size().x, 80) << "a fitter switched off";
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST_F(LayoutTest, DirectPositionWritesSurviveTheParentBeingAppliedAgain) {
    GameObject& go = GameObject::CreateWith<RectTransform>("Moved", canvas);
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetAnchoredPosition({-100, -50});
    // The write has to be folded back into the anchored position, -100 + 30 = -70, or the next fit
    // would put the rectangle back at -100.
    rt.SetLocalPosition(rt.LocalPosition() + glm::vec3(30, 0, 0));  // A tween or an animation writing directly.
    canvas->gameObject().GetComponent<Canvas>()->FitToScreen({2400, 1080}, 1.0f);
    EXPECT_NEAR(rt.AnchoredPosition().x, -70.0f, 1e-4f) << "the write moved the anchored position";
    // The canvas ends at 2400, the pivot lies 70 to the left of that, and half the untouched
    // default width of 100 brings the right edge to 2380.
    EXPECT_NEAR(rt.WorldCorners()[2].x, 2400.0f - 70.0f + 50.0f, 1e-3f) << "still measured from its anchor";
    go.transform().SetPosition({500, 400, 0});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas);
    canvas->Apply();
    EXPECT_NEAR(go.transform().Position().x, 500.0f, 1e-3f);
}

TEST_F(LayoutTest, EveryChangeToACanvasTreeIsPlacedAtTheNextFit) {
    Canvas& fit = *canvas->gameObject().GetComponent<Canvas>();
    auto rect = [&](const char* name, Transform& parent, glm::vec2 size) -> RectTransform& {
        auto& rt = static_cast<RectTransform&>(GameObject::CreateWith<RectTransform>(name, &parent).transform());
        rt.SetSizeDelta(size);
        return rt;
    };
    RectTransform& wide = rect("Wide", *canvas, {1000, 100});
    RectTransform& narrow = rect("Narrow", *canvas, {200, 100});
    RectTransform& corner = rect("Corner", wide, {10, 10});
    // Anchored to the parent's top right corner, the right edge lies at the canvas centre plus
    // half the parent's width plus half its own, 960 + 500 + 5 = 1465, so the number tells which
    // parent was used.
    corner.SetAnchors({1, 1}, {1, 1});
    auto right = [&] { return corner.WorldCorners()[2].x; };
    fit.FitToScreen({1920, 1080}, 1.0f);
    EXPECT_NEAR(right(), 960.0f + 500.0f + 5.0f, 1e-3f);

    // A plain new parent keeps the local position; the next placement measures it from the new rectangle.
    corner.SetParent(&narrow, false);
    fit.FitToScreen({1920, 1080}, 1.0f);
    EXPECT_NEAR(right(), 960.0f + 100.0f + 5.0f, 1e-3f) << "placed in its new parent";

    // A wider screen, and a root someone moved, are each placed again.
    fit.FitToScreen({2400, 1080}, 1.0f);
    EXPECT_NEAR(right(), 1200.0f + 100.0f + 5.0f, 1e-3f);
    // The next fit gets the same screen size as the last one, so a fit that skipped its work for
    // an unchanged size would leave the root here and fail.
    canvas->SetLocalPosition({0, 0, 0});
    fit.FitToScreen({2400, 1080}, 1.0f);
    EXPECT_NEAR(right(), 1200.0f + 100.0f + 5.0f, 1e-3f) << "the root put back where the screen wants it";

    // A copy made under another parent is placed in it.
    GameObject& copy = GameObject::Instantiate(corner.gameObject(), &wide);
    fit.FitToScreen({2400, 1080}, 1.0f);
    EXPECT_NEAR(static_cast<RectTransform&>(copy.transform()).WorldCorners()[2].x, 1200.0f + 500.0f + 5.0f, 1e-3f);
}

}  // namespace
}  // namespace sv

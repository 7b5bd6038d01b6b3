// The layout helpers' arithmetic on the cases that show their rules.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "ui/animation/CanvasAnimation.h"
#include "ui/animation/EaseFunction.h"
#include "ui/layout/LayoutHelpers.h"

namespace sv {
namespace {

class LayoutHelpersTest : public test::UiTest {
protected:
    void SetUp() override {
        SetUpEngine(false);
        canvas = &GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        Frame();
    }
    // Makes a rectangle of the given size, under the canvas unless a parent is given.
    RectTransform& Rect(std::string_view name, glm::vec2 size, Transform* parent = nullptr) {
        GameObject& go = GameObject::CreateWith<RectTransform>(name, parent ? parent : &canvas->transform());
        auto& rt = static_cast<RectTransform&>(go.transform());
        rt.SetSizeDelta(size);
        return rt;
    }
    GameObject* canvas = nullptr;
};

TEST_F(LayoutHelpersTest, SafeAreaReachesIntoTheMarginsButNeverPastTheScreen) {
    // A phone's shape while no display exists; once a drawing test has made the program's display, the screen is
    // that display's whatever the fallback says, so the case is laid out in the screen's own size.
    Screen::SetFallbackSize(1080, 2340);
    const float w = float(Screen::Width());
    const float h = float(Screen::Height());
    ScreenSafeArea::Set({0, 90, w, h - 180});  // Insets of 90 at the bottom and at the top.
    auto& area = Rect("Safe", {0, 0}).gameObject().AddComponent<UISafeArea>();
    // An excluded margin lets the area grow back into the inset. At the top, 30 of the 90 is given
    // back, so the upper anchor is (h - 60) / h, or 2280 / 2340 on the fallback screen. At the
    // bottom, 90 - 200 = -110 is held at 0.
    area.excludeMarginTop = 30;
    area.excludeMarginBottom = 200;  // Would reach below the screen.
    area.ApplySafeArea();
    auto& rt = static_cast<RectTransform&>(area.transform());
    EXPECT_NEAR(rt.AnchorMin().y, 0.0f, 1e-6f);
    EXPECT_NEAR(rt.AnchorMax().y, (h - 60) / h, 1e-6f);
    area.excludeMarginBottom = 0;
    // With the vertical axis off, the insets no longer count and the anchors span the full parent.
    area.vertical = false;
    area.ApplySafeArea();
    EXPECT_EQ(rt.AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rt.AnchorMax(), glm::vec2(1, 1));
    // The safe area is shared state, so it is cleared for the tests that follow.
    ScreenSafeArea::Clear();
}

TEST_F(LayoutHelpersTest, GridCellsFillTheContainerKeepingTheSourceAspect) {
    RectTransform& box = Rect("Box", {1000, 900});
    RectTransform& gridRect = Rect("Grid", {1000, 900}, &box);
    GameObject& go = gridRect.gameObject();
    // Kept inactive until the grid's settings and the resizer's container are in place.
    go.SetActive(false);
    auto& grid = go.AddComponent<GridLayoutGroup>();
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.padding = {20, 20, 10, 10};
    grid.spacing = {10, 10};
    grid.cellSize = {300, 400};
    auto& resizer = go.AddComponent<GridLayoutCellResizer>();
    resizer.container = Ref<RectTransform>(&box);
    go.SetActive(true);
    resizer.Resize();
    // Width left for cells is 1000 - 40 of padding - 20 for two gaps = 940, so each of three
    // columns gets 313.3. The height follows the 300 to 400 shape, giving about 417.8.
    EXPECT_NEAR(grid.cellSize.x, 940.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(grid.cellSize.y, 400.0f * (940.0f / 3.0f) / 300.0f, 1e-3f);
    // Seven cells in three columns need three rows, the last one partly filled. Full expansion
    // then gives up the aspect: (900 - 20 of padding - 20 of gaps) / 3 = 286.7.
    for (int i = 0; i < 7; ++i) Rect("Cell", {10, 10}, &gridRect);
    resizer.fullExpandToContainer = true;
    resizer.Resize();
    EXPECT_NEAR(grid.cellSize.y, (900.0f - (20.0f + 2.0f * 10.0f)) / 3.0f, 1e-3f) << "3 rows fill the height";
}

TEST_F(LayoutHelpersTest, AnchorsToCornersKeepsThePlaceAndSkipsAnEmptyParent) {
    RectTransform& parent = Rect("Parent", {400, 200});
    RectTransform& child = Rect("Child", {100, 50}, &parent);
    child.SetAnchoredPosition({50, 25});
    const auto before = child.WorldCorners();
    UITools::AnchorsToCorners(&child, &parent);
    // The anchors have moved onto the child's own corners, so no offset remains, while the world
    // corners stay where they were.
    EXPECT_EQ(child.OffsetMin(), glm::vec2(0, 0));
    EXPECT_NEAR(child.WorldCorners()[0].x, before[0].x, 1e-3f);
    EXPECT_NEAR(child.WorldCorners()[2].y, before[2].y, 1e-3f);
    // A parent of zero width cannot express corners as fractions of itself, so the child must keep
    // its centred anchors.
    RectTransform& flat = Rect("Flat", {0, 200});
    RectTransform& other = Rect("Other", {100, 50}, &flat);
    UITools::AnchorsToCorners(&other, &flat);
    EXPECT_EQ(other.AnchorMin(), glm::vec2(0.5f, 0.5f));
}

TEST_F(LayoutHelpersTest, SpaceChildrenCentresARowOfBounds) {
    GameObject& row = GameObject::Create("Row");
    auto& spacer = row.AddComponent<SpaceChildren>();
    for (float size : {2.0f, 4.0f}) {
        GameObject& child = GameObject::Create("Child", &row.transform());
        child.AddComponent<MeshFilter>(Mesh::Cube(glm::vec3(size)));
        child.AddComponent<MeshRenderer>();
    }
    spacer.DoSpace();
    // Sizes 2 and 4 with a gap of 1 make a row of 7, running from -3.5 to 3.5. The first cube's
    // centre is -3.5 + 1 = -2.5 and the second's is 3.5 - 2 = 1.5.
    EXPECT_NEAR(row.transform().Children()[0]->LocalPosition().x, -2.5f, 1e-5f);
    EXPECT_NEAR(row.transform().Children()[1]->LocalPosition().x, 1.5f, 1e-5f);
}

TEST_F(LayoutHelpersTest, ForcedRebuildsComeOneFrameLateThenEveryInterval) {
    GameObject& go = Rect("Layout", {100, 100}).gameObject();
    go.SetActive(false);
    auto& rebuild = go.AddComponent<ForceRebuildLayout>();
    rebuild.layout = Ref<RectTransform>(static_cast<RectTransform*>(&go.transform()));
    rebuild.times = 3;
    rebuild.interval = 0.5f;
    go.SetActive(true);
    // Activation alone rebuilds nothing; the first rebuild waits for a frame.
    EXPECT_EQ(rebuild.RebuildsDone(), 0);
    Frame(0.1);
    EXPECT_EQ(rebuild.RebuildsDone(), 1);
    // Only 0.35 s after the first rebuild, so the 0.5 s interval has not passed.
    RunFor(0.35, 0.05);
    EXPECT_EQ(rebuild.RebuildsDone(), 1);
    // By now 1.55 s have passed since the first rebuild, time enough for three more, yet the count
    // stops at the 3 set in times.
    RunFor(1.2, 0.05);
    EXPECT_EQ(rebuild.RebuildsDone(), 3);
}

TEST(EaseFunctionTest, FormulasMeetTheirEndsAndKnownPoints) {
    using E = EaseFunction::tipoEase;
    // Custom and spring are left out of this list and checked separately below.
    for (E e :
         {E::linear, E::easeInBack, E::easeOutBack, E::easeInCubic, E::easeOutCubic, E::easeInBounce, E::easeOutBounce,
          E::easeOutElastic, E::easeOutSine, E::easeInOutBack, E::easeExponentialIn, E::easeExponentialOut}) {
        EXPECT_NEAR(EaseFunction::EaseValue(e, 0.0f), 0.0f, 1e-3f) << int(e);
        EXPECT_NEAR(EaseFunction::EaseValue(e, 1.0f), 1.0f, 1e-3f) << int(e);
    }
    // Cubic ease-out at the midpoint is 1 - 0.5 cubed = 0.875.
    EXPECT_NEAR(EaseFunction::EaseValue(E::easeOutCubic, 0.5f), 0.875f, 1e-6f);
    EXPECT_NEAR(EaseFunction::EaseValue(E::easeOutBounce, 0.5f), 0.765625f, 1e-6f);
    EXPECT_LT(EaseFunction::EaseValue(E::easeInBack, 0.3f), 0.0f) << "back eases overshoot";
    EXPECT_NEAR(EaseFunction::EaseValue(E::spring, 2.0f), 1.0f, 1e-6f) << "spring clamps its progress";
    AnimationCurve half = AnimationCurve::Linear(0, 0, 1, 0.5f);
    // A custom curve's value is returned as it is, so this one ends at 0.5 and not at 1.
    EXPECT_NEAR(EaseFunction::EaseValue(E::custom, 1.0f, &half), 0.5f, 1e-6f);
    // Compared exactly: at full progress the end value must come back with no rounding error. This
    // form takes the start, the end and the progress.
    EXPECT_EQ(EaseFunction::easeOutElastic(3.0f, 7.0f, 1.0f), 7.0f);
}

TEST_F(LayoutHelpersTest, CanvasAnimationFinishesWhenNoTrackRunsAndHoldsThroughItsDelay) {
    GameObject& go = Rect("Animated", {100, 100}).gameObject();
    go.SetActive(false);
    auto& anim = go.AddComponent<CanvasAnimation>();
    // Keeps the animation from running on activation, so that the explicit Starting call is what
    // begins it.
    anim.isActive = false;
    int finished = 0;
    anim.eventOnFinish.Subscribe(anim, [&] { ++finished; });
    go.SetActive(true);
    Frame();
    anim.Starting();
    EXPECT_TRUE(anim.isActive);
    Frame();
    EXPECT_EQ(finished, 1) << "with every duration 0, the next update finishes";
    EXPECT_FALSE(anim.isActive);

    anim.TimeAniScale = 1.0f;
    anim.DelayTimeAniScale = 0.5f;
    anim.initial_scale = glm::vec3(0.0f);
    anim.target_scale = glm::vec3(2.0f);
    anim.Starting();
    // After 0.4 s the 0.5 s delay is still running, so the scale must be exactly its start value.
    RunFor(0.4, 0.1);
    EXPECT_EQ(go.transform().LocalScale().x, 0.0f) << "the start value holds through the delay";
    RunFor(0.6, 0.1);
    // One second in, the track has run 0.5 of its 1 s, half way from 0 to 2. The tolerance is wide
    // because a single 0.1 s step can move a linear scale by 0.2.
    EXPECT_NEAR(go.transform().LocalScale().x, 1.0f, 0.25f);
    // Finishing early jumps to the target and raises the finish event, the second one after the
    // zero-length run.
    anim.Finish();
    EXPECT_EQ(go.transform().LocalScale().x, 2.0f);
    EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace sv

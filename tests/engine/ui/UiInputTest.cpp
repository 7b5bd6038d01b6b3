/*
 * Feeds pointer events and screen points to the event system and checks which elements they reach,
 * then covers the order of root canvases and the meshes of images. The fixture's screen is 1280 by
 * 720 at scale 720 / 1080, so its canvas measures 1920 by 1080 units: rectangles are set in units,
 * pointers in pixels. Pointer calls hand events in, a Frame follows, and the ClickCounter on the
 * element then shows what arrived.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace sv {
namespace {

struct ClickCounter : Component, IPointerClickHandler, IPointerDownHandler, IDragHandler {
    int clicks = 0;
    int downs = 0;
    int drags = 0;
    glm::vec2 dragged{0.0f};
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        dragged += e.delta;
    }
};

class UiInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        events = &engine.AddModule<EventSystem>();
        GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = &root.AddComponent<Canvas>();
        canvas->FitToScreen({1280, 720}, 720.0f / 1080.0f);
    }
    GameObject& Button(const std::string& name, glm::vec2 position, glm::vec2 size, Transform* parent = nullptr) {
        GameObject& go = GameObject::CreateWith<RectTransform>(name, parent ? parent : &canvas->transform());
        auto& rt = static_cast<RectTransform&>(go.transform());
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        go.AddComponent<Image>();
        go.AddComponent<ClickCounter>();
        return go;
    }
    // Press and release both arrive before the one Frame, so a tap shorter than a frame still has
    // to count as a click.
    void Tap(glm::vec2 p) {
        events->PointerDown(0, p);
        events->PointerUp(0, p);
        engine.Frame(0.016);
    }
    Engine engine;
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiInputTest, CanvasScalesByHeightAndAnchorsPlaceChildren) {
    EXPECT_NEAR(canvas->Rect().Size().y, 1080.0f, 1e-3f);
    EXPECT_NEAR(canvas->Rect().Size().x, 1920.0f, 1e-3f);
    GameObject& corner = GameObject::CreateWith<RectTransform>("Corner", &canvas->transform());
    auto& rt = static_cast<RectTransform&>(corner.transform());
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({200, 100});
    auto corners = rt.WorldCorners();
    EXPECT_NEAR(corners[2].x, 1280.0f, 1e-2f) << "top-right corner sits on the screen's corner, in pixels";
    EXPECT_NEAR(corners[2].y, 720.0f, 1e-2f);
    // 200 units are about 133.3 pixels at this scale, which puts the left edge near 1146.7.
    EXPECT_NEAR(corners[0].x, 1280.0f - 200.0f * 720.0f / 1080.0f, 1e-2f);
}

TEST_F(UiInputTest, TopmostTargetGetsTheClickAndCoveredOnesDoNot) {
    GameObject& below = Button("Below", {0, 0}, {400, 200});
    // In pixels Below covers x from about 507 to 773 and Above from 573 to 840, so the centre at
    // 640 lies in both and the later sibling wins.
    GameObject& above = Button("Above", {100, 0}, {400, 200});
    glm::vec2 centre(640, 360);
    EXPECT_EQ(events->RaycastTop(centre), &above);
    Tap(centre);
    EXPECT_EQ(above.GetComponent<ClickCounter>()->clicks, 1);
    EXPECT_EQ(below.GetComponent<ClickCounter>()->clicks, 0);

    above.GetComponent<Image>()->raycastTarget = false;
    Tap(centre);
    EXPECT_EQ(below.GetComponent<ClickCounter>()->clicks, 1) << "a graphic that is no target lets the touch through";

    auto& group = below.AddComponent<CanvasGroup>();
    // Above is still no target, so once Below's group lets rays through there is nothing left to
    // hit.
    group.blocksRaycasts = false;
    EXPECT_EQ(events->RaycastTop(centre), nullptr);
}

TEST_F(UiInputTest, ClipMaskHidesTargetsOutsideIt) {
    GameObject& viewport = GameObject::CreateWith<RectTransform>("Viewport", &canvas->transform());
    static_cast<RectTransform&>(viewport.transform()).SetSizeDelta({300, 300});
    viewport.AddComponent<RectMask2D>();
    GameObject& inside = Button("Item", {400, 0}, {200, 200}, &viewport.transform());
    // The offset is scaled to pixels: 400 units are about 267, so the item's centre is near x 907,
    // while the viewport's 300 units end at 740.
    glm::vec2 itemCentre = glm::vec2(640, 360) + glm::vec2(400, 0) * (720.0f / 1080.0f);
    EXPECT_EQ(events->RaycastTop(itemCentre), nullptr) << "clipped away";
    static_cast<RectTransform&>(inside.transform()).SetAnchoredPosition({0, 0});
    EXPECT_EQ(events->RaycastTop({640, 360}), &inside);
}

TEST_F(UiInputTest, DragsMergeIntoOneEventAFrameAndCancelTheClick) {
    GameObject& pad = Button("Pad", {0, 0}, {800, 800});
    auto* counter = pad.GetComponent<ClickCounter>();
    events->PointerDown(3, {640, 360});
    engine.Frame(0.016);
    // Five moves of 10 pixels fall between two frames and must arrive as one OnDrag with their
    // sum, 50, in pixels and not in canvas units.
    for (int i = 1; i <= 5; ++i) events->PointerMove(3, {640.0f + 10.0f * i, 360});
    engine.Frame(0.016);
    EXPECT_EQ(counter->drags, 1);
    EXPECT_NEAR(counter->dragged.x, 50.0f, 1e-3f);
    EXPECT_EQ(events->TouchCount(), 1);
    // 690 is still inside the pad, whose 800 units reach from about 373 to 907, so the click is
    // lost to the drag and not to leaving the target.
    events->PointerUp(3, {690, 360});
    engine.Frame(0.016);
    EXPECT_EQ(counter->clicks, 0) << "a drag is no click";
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(events->TouchCount(), 0);
}

TEST_F(UiInputTest, RootCanvasesComeInHierarchyOrderWhateverOrderTheyWereEnabledIn) {
    auto canvasAt = [](const char* name, Transform* parent = nullptr, bool active = true) -> Canvas& {
        return GameObject::CreateWith<RectTransform>(name, parent, active).AddComponent<Canvas>();
    };
    Canvas& kept = canvasAt("Kept");
    GameObject::DontDestroyOnLoad(kept.gameObject());
    GameObject& holder = GameObject::Create("Holder");
    Canvas& second = canvasAt("Second", &holder.transform());
    Canvas& first = canvasAt("First", &holder.transform());
    first.transform().SetSiblingIndex(0);
    Canvas& front = canvasAt("Front");
    front.transform().SetSiblingIndex(0);
    canvasAt("Nested", &canvas->transform());
    canvasAt("Inactive", nullptr, false);
    canvasAt("Disabled").SetEnabled(false);
    // Switching Second off and on makes it the last one enabled, so a list kept in order of
    // enabling would put it at the end.
    second.SetEnabled(false);
    second.SetEnabled(true);

    std::vector<std::string> names;
    for (Canvas* c : Canvas::RootCanvases()) names.push_back(c->gameObject().name);
    // Sibling order gives Front, Canvas, then Holder's First and Second. Kept was created before
    // Holder yet comes last, because DontDestroyOnLoad took it out of the scene's own roots.
    // Nested, inactive and disabled canvases are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Canvas", "First", "Second", "Kept"}));
}

TEST(UiGeometryTest, SlicedAndRadialImagesBuildTheirMeshes) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
    root.AddComponent<Canvas>().FitToScreen({1920, 1080}, 1.0f);
    GameObject& go = GameObject::CreateWith<RectTransform>("Panel", &root.transform());
    static_cast<RectTransform&>(go.transform()).SetSizeDelta({300, 100});
    auto& image = go.AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->pixels = {0, 0, 64, 64};
    sprite->textureSize = {64, 64};
    sprite->border = {16, 16, 16, 16};
    image.sprite = sprite;
    image.type = ImageType::Sliced;
    // The borders cut the sprite three by three, and nine quads of four vertices make 36.
    EXPECT_EQ(image.Mesh().vertices.size(), 36u) << "nine quads";
    float minX = 1e9f;
    for (auto& v : image.Mesh().vertices) minX = std::min(minX, v.position.x);
    EXPECT_NEAR(minX, -150.0f, 1e-3f);

    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.SetFillAmount(0.25f);
    // type and fillMethod are assigned directly, so the mesh is marked stale by hand. The later
    // SetFillAmount(0.0f) has no such call after it and must refresh the mesh on its own.
    image.SetVerticesDirty();
    const UIMesh& quarter = image.Mesh();
    ASSERT_FALSE(quarter.indices.empty());
    EXPECT_EQ(quarter.indices.size() % 3, 0u);
    image.SetFillAmount(0.0f);
    EXPECT_TRUE(image.Mesh().indices.empty()) << "an empty fill draws nothing";
}

}  // namespace
}  // namespace sv

/*
 * Drives buttons, toggles, sliders, scroll views, input fields and dropdowns with simulated
 * pointers, keys and typed text, and checks their state and the callbacks they fire. The canvas is
 * 1920 by 1080 at scale 1, so units equal pixels and an element that is not moved is centred on
 * (960, 540). Input is handed over first and a Frame lets the widgets act on it, so tests step
 * frames before they read the outcome.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"

namespace sv {
namespace {

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        events = &engine.AddModule<EventSystem>();
        GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
        root.AddComponent<Canvas>().FitToScreen({1920, 1080}, 1.0f);
        canvas = &root.transform();
    }
    GameObject& Element(const std::string& name, glm::vec2 size, Transform* parent = nullptr) {
        GameObject& go = GameObject::CreateWith<RectTransform>(name, parent ? parent : canvas);
        static_cast<RectTransform&>(go.transform()).SetSizeDelta(size);
        go.AddComponent<Image>();
        return go;
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    // The Frame between press and release gives a widget the two events in separate frames, as a
    // real finger would.
    void Tap(glm::vec2 p) {
        events->PointerDown(0, p);
        Frame();
        events->PointerUp(0, p);
        Frame();
    }
    Engine engine;
    EventSystem* events = nullptr;
    Transform* canvas = nullptr;
};

TEST_F(WidgetsTest, ButtonClicksOnlyWhileInteractable) {
    GameObject& go = Element("Play", {300, 120});
    auto& button = go.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Subscribe(button, [&] { ++clicks; });
    events->PointerDown(0, {960, 540});
    Frame();
    EXPECT_LT(go.transform().LocalScale().x, 1.0f) << "pressed buttons shrink a little";
    events->PointerUp(0, {960, 540});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(go.transform().LocalScale().x, 1.0f);

    auto& group = go.AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
    // The group is set back before the button's own flag is cleared, so each of the two is shown
    // to stop the click alone.
    group.interactable = true;
    button.SetInteractable(false);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ToggleAndSliderReportChanges) {
    GameObject& t = Element("Toggle", {100, 100});
    auto& toggle = t.AddComponent<Toggle>();
    bool last = false;
    toggle.onValueChanged.Subscribe(toggle, [&](bool on) { last = on; });
    Tap({960, 540});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(last);

    GameObject& s = Element("Slider", {1000, 50}, canvas);
    static_cast<RectTransform&>(s.transform()).SetAnchoredPosition({0, -300});
    auto& slider = s.AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // The slider spans x 460 to 1460 at y 240. 1210 is three quarters along, which is 7.5 on the
    // scale of 0 to 10; the later move to 460 is its left end.
    events->PointerDown(1, {960 + 250, 240});
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 8) << "7.5 rounds to even";
    events->PointerMove(1, {960 - 500, 240});
    Frame();
    events->PointerUp(1, {960 - 500, 240});
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), 0);
}

TEST_F(WidgetsTest, ASliderLeftAtItsStartingValueShowsThatValue) {
    // A loading bar at 0 from its first frame: its fill, as built, must not show until the value first changes.
    GameObject& s = Element("Bar", {1000, 20});
    auto& slider = s.AddComponent<Slider>();
    GameObject& fill = Element("Fill", {100, 100}, &s.transform());
    slider.fillRect = static_cast<RectTransform&>(fill.transform());
    slider.SetValue(0.0f, false);
    Frame();
    const auto& rect = static_cast<RectTransform&>(fill.transform());
    EXPECT_FLOAT_EQ(rect.AnchorMax().x, 0.0f);
    // Anchors at 0 are not enough for this: the fill would keep its built width of 100, so that
    // has to be cleared as well.
    EXPECT_FLOAT_EQ(rect.Size().x, 0.0f) << "an empty bar shows no fill";
    slider.SetValue(0.5f, false);
    EXPECT_FLOAT_EQ(rect.AnchorMax().x, 0.5f);
}

TEST_F(WidgetsTest, ScrollViewDragsWithinBoundsAndSnapsToAChild) {
    GameObject& view = Element("Scroll", {400, 200});
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.vertical = false;
    GameObject& contentObject = GameObject::CreateWith<RectTransform>("Content", &view.transform());
    auto& content = static_cast<RectTransform&>(contentObject.transform());
    // With anchor and pivot on the left, the anchored x is the content's left edge measured from
    // the view's. Scrolling towards later items lowers it, by at most 2000 - 400 = 1600.
    content.SetAnchors({0, 0.5f}, {0, 0.5f});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({2000, 200});
    for (int i = 0; i < 10; ++i) {
        GameObject& item = Element("Item" + std::to_string(i), {200, 200}, &content);
        auto& rt = static_cast<RectTransform&>(item.transform());
        rt.SetAnchors({0, 0.5f}, {0, 0.5f});
        rt.SetAnchoredPosition({100.0f + 200.0f * i, 0});
    }
    scroll.content = content;
    Frame();
    float start = content.AnchoredPosition().x;

    events->PointerDown(0, {960, 540});
    Frame();
    for (int i = 1; i <= 6; ++i) {
        // From the fourth move on the pointer is at x 720 or less, left of the view's edge at 760,
        // so the drag must stay with the scroll view after leaving it.
        events->PointerMove(0, {960.0f - 60.0f * i, 540});
        Frame();
    }
    EXPECT_NEAR(content.AnchoredPosition().x, start - 360.0f, 1.0f) << "the content follows the finger";
    events->PointerUp(0, {600, 540});
    for (int i = 0; i < 120; ++i) Frame();
    float settled = content.AnchoredPosition().x;
    EXPECT_LT(settled, start - 400.0f) << "inertia carries it on";
    EXPECT_GE(settled, start - 1600.0f - 0.5f) << "and it stays inside the content";

    scroll.snapToChildren = true;
    int snapped = -1;
    scroll.onSnapped.Subscribe(scroll, [&](int i) { snapped = i; });
    scroll.SnapTo(3);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(snapped, 3);
    // Item 3 is centred at 100 + 3 * 200 = 700 in the content and the view's middle is 200 from
    // its left edge, so the content shifts by 500.
    EXPECT_NEAR(content.AnchoredPosition().x, start - (700.0f - 200.0f), 0.5f) << "item 3 centred in the view";
}

}  // namespace
}  // namespace sv

#include "engine/platform/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace sv {
namespace {

TEST_F(WidgetsTest, InputFieldTakesTypedTextWithinItsRulesAndEndsOnReturn) {
    GameObject& go = Element("Name", {600, 100});
    auto& field = go.AddComponent<InputField>();
    GameObject& label = GameObject::CreateWith<RectTransform>("Text", &go.transform());
    field.textComponent = Ref<Text>(&label.AddComponent<Text>());
    field.characterLimit = 5;
    int starts = 0;
    // This shared hook holds starts by reference and would outlive it, so it is cleared at the end
    // of the test. Keep the checks in between as EXPECTs: a failing ASSERT returns early and would
    // leave the hook set.
    TextInput::platformStart = [&] { ++starts; };
    std::string ended;
    field.onEndEdit.Subscribe(field, [&](const std::string& s) { ended = s; });
    // With no focus this must be dropped, not kept for later: the field's text is checked in full
    // after it gains the focus.
    TextInput::Type("ignored while nothing has the focus");
    Tap({960, 540});
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(starts, 1) << "the platform's text entry starts with the focus";
    // Seven characters go in and five stay. The ë takes two bytes in UTF-8, so a limit counted in
    // bytes would have lost the <.
    TextInput::Type("Zoë <b>");
    Frame();
    EXPECT_EQ(field.GetText(), "Zoë <") << "five characters, accents counted as one";
    Input::SetKey(Key::Backspace, true);
    Frame();
    // The key is let go before the next Frame, so it is down for one frame and removes one
    // character.
    Input::SetKey(Key::Backspace, false);
    EXPECT_EQ(field.GetText(), "Zoë ");
    Input::SetKey(Key::Return, true);
    Frame();
    Input::SetKey(Key::Return, false);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, "Zoë ");
    EXPECT_FALSE(TextInput::IsActive());
    field.contentType = InputField::ContentType::IntegerNumber;
    // Characters that do not fit the content type are dropped one by one; the text as a whole is
    // not refused.
    field.SetText("4x2");
    EXPECT_EQ(field.GetText(), "42");
    TextInput::platformStart = nullptr;
}

TEST_F(WidgetsTest, DropdownOpensItsRowsChoosesOneAndClosesOnATapOutside) {
    GameObject& go = Element("Language", {400, 100});
    auto& dropdown = go.AddComponent<Dropdown>();
    dropdown.options = {"English", "Français", "Deutsch"};
    GameObject& list = GameObject::CreateWith<RectTransform>("List", &go.transform());
    static_cast<RectTransform&>(list.transform()).SetSizeDelta({400, 300});
    GameObject& row = Element("Row", {400, 100}, &list.transform());
    GameObject::CreateWith<RectTransform>("Label", &row.transform()).AddComponent<Text>();
    dropdown.listTemplate = Ref<RectTransform>(static_cast<RectTransform*>(&list.transform()));
    int chosen = -1;
    dropdown.onValueChanged.Subscribe(dropdown, [&](int v) { chosen = v; });
    // The list was created active, so the dropdown has to hide its template by itself in this
    // first frame.
    Frame();
    EXPECT_FALSE(list.ActiveSelf());
    Tap({960, 540});
    ASSERT_TRUE(dropdown.IsExpanded());
    // The single template row yields one row for each option. This is an ASSERT because Rows()[2]
    // is used next.
    ASSERT_EQ(dropdown.Rows().size(), 3u);
    dropdown.Rows()[2]->Press();
    Frame();
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(dropdown.IsExpanded());
    Tap({960, 540});
    ASSERT_TRUE(dropdown.IsExpanded());
    // This point is well clear of the dropdown and its list, which lie between x 760 and 1160.
    // Closing this way must leave the earlier choice, 2, as it is.
    Tap({100, 100});
    EXPECT_FALSE(dropdown.IsExpanded()) << "a tap outside closes the list";
    EXPECT_EQ(dropdown.Value(), 2);
}

}  // namespace
}  // namespace sv

// The window stack and the touch blocker: which calls the background gets, when touches are blocked, and that no
// sequence of taps, back presses, closes or scene changes leaves them blocked.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "content/ui/WidgetKit.h"
#include "content/ui/WindowShell.h"
#include "core/EventManager.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/ButtonCommon.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
#include "ui/mask/GraphicMaskAnimator.h"
#include "ui/window/GenericTestWindows.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

// Stands in for the real background. The two vectors grow together, so entry i of stackSizeAtCall
// tells how many windows were on the stack during call i, which is how the tests check the order
// of blur and push.
struct BackgroundRecorder : Component, IWindowBackground {
    std::vector<std::pair<bool, bool>> calls;
    std::vector<std::size_t> stackSizeAtCall;
    // Set only after the window system is built, because the system needs this background first.
    // Until then a call records a stack size of 0.
    Ref<WindowManager> manager;
    void EnableForegroundCameraAndBlur(bool foreground, bool blur) override {
        calls.emplace_back(foreground, blur);
        stackSizeAtCall.push_back(manager ? manager->GetWindows().size() : 0);
    }
};

struct EventCounter : Component {
    int willOpen = 0, opened = 0, willClose = 0, closed = 0;
    float lastOpenDuration = -1.0f;
    // Subscribing in Start means events raised before this component has started are not counted.
    // The component passes itself as the owner of each subscription.
    void Start() override {
        EventManager::Subscribe(&EventManager::onWindowWillOpen, *this, [this](Window*, float d) {
            ++willOpen;
            lastOpenDuration = d;
        });
        EventManager::Subscribe(&EventManager::onWindowOpened, *this, [this](Window*) { ++opened; });
        EventManager::Subscribe(&EventManager::onWindowWillClose, *this, [this](Window*) { ++willClose; });
        EventManager::Subscribe(&EventManager::onWindowClosed, *this, [this](Window*) { ++closed; });
    }
};

class WindowSystemTest : public test::UiTest {
protected:
    void SetUp() override {
        SetUpEngine(false);
        test::LoadShippedLocales();
        BuildScene();
    }

    // Kept apart from SetUp because the scene change test calls it a second time. It replaces all
    // the pointers below, whose old targets went with the previous scene, but leaves tapsBelow as
    // it was.
    void BuildScene() {
        GameObject::Create("EventManager").AddComponent<EventManager>();
        counter = &GameObject::Create("Counter").AddComponent<EventCounter>();
        kit::Node screen = kit::Node::Screen("Menu");
        // The background has to exist before BuildWindowSystem, which takes it as an argument; its
        // reference back to the manager is filled in afterwards.
        background = &screen.Object().AddComponent<BackgroundRecorder>();
        // A button under the windows that counts the taps reaching it.
        kit::Node underneath = screen.Child("Underneath");
        underneath.Size({400, 200});
        auto button = underneath.PrimaryButton("showcase.race");
        button.Fill();
        button.OnClick(*counter, [this] { ++tapsBelow; });
        kit::Node windows = kit::Node::Screen("Windows", 10);
        manager = &BuildWindowSystem(windows, GenericTestWindowPanels(), background);
        background->manager = Ref<WindowManager>(manager);
        BuildTouchBlocker(100);
        // One frame lets the new components start, so the counter is subscribed before a test
        // opens its first window.
        Frame();
    }

    // Dereferences the shared blocker without a check, so it may be called only while a scene with
    // a blocker is loaded. After a scene change, test the pointer first.
    TouchSwallower& Blocker() { return *LoadingAndTouchSwallower::SharedBlocker(); }
    const glm::vec2 kCentre{960, 540};
    /// The opening takes the in-sweep's length: a second covers it with room for the close button's fade.
    void Settle() { RunFor(1.0); }
    // Holds the key for one frame and releases it for another. The release matters because key
    // state outlives the call, and a key left down could not be pressed again.
    void PressBack() {
        Input::SetKey(Key::Escape, true);
        Frame();
        Input::SetKey(Key::Escape, false);
        Frame();
    }

    EventCounter* counter = nullptr;
    BackgroundRecorder* background = nullptr;
    WindowManager* manager = nullptr;
    int tapsBelow = 0;
};

TEST_F(WindowSystemTest, StackFreezesTheBackgroundOnceAndBlocksTouchesOnlyWhileAnimating) {
    // Establishes that a tap at the centre does reach the button, without which the later counts
    // of swallowed taps would prove nothing.
    Tap(kCentre);
    ASSERT_EQ(tapsBelow, 1) << "the test button answers while no window is open";

    WindowGenericBigTest* big = manager->NewWindow<WindowGenericBigTest>();
    ASSERT_NE(big, nullptr);
    Window* shell = big->GetWindow();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(background->calls, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(background->stackSizeAtCall, std::vector<std::size_t>{0}) << "blur turns on before the push";
    EXPECT_EQ(manager->GetWindows().size(), 1u);
    EXPECT_TRUE(Blocker().IsBlocking()) << "NewWindow returns while the window still sweeps in";
    EXPECT_NEAR(counter->lastOpenDuration, shell->OpenDuration(), 1e-6f);
    // The will-open event has already fired with its duration, but opened waits for the sweep to
    // end.
    EXPECT_EQ(counter->opened, 0);

    Settle();
    EXPECT_EQ(counter->opened, 1);
    EXPECT_FALSE(Blocker().IsBlocking());

    manager->NewWindow<WindowGenericMediumTest>();
    EXPECT_EQ(background->calls.size(), 1u) << "a second window does not call the background again";
    Settle();
    ASSERT_EQ(manager->GetWindows().size(), 2u);

    bool blockedInCallback = false;
    // The callback samples the blocker at the moment it runs, since by the time Settle returns the
    // block is already gone and its order relative to the callback could not be told.
    manager->GetWindows().back()->Close([&] { blockedInCallback = Blocker().IsBlocking(); }, true);
    EXPECT_TRUE(Blocker().IsBlocking());
    Settle();
    EXPECT_TRUE(blockedInCallback) << "touches free up only after the closed callback";
    EXPECT_EQ(manager->GetWindows().size(), 1u);
    EXPECT_FALSE(Blocker().IsBlocking());
    EXPECT_EQ(background->calls.size(), 1u);

    shell->Close();
    Settle();
    EXPECT_TRUE(manager->GetWindows().empty());
    // Only the last window's closing reaches the background. While one of two windows remained,
    // the count above stayed at 1.
    EXPECT_EQ(background->calls.back(), std::make_pair(false, false));
    EXPECT_EQ(background->stackSizeAtCall.back(), 0u) << "the blur goes after the shell has left the stack";
    Tap(kCentre);
    // One tap from before the windows and one from now: 2 shows that the button answers again once
    // the stack is empty.
    EXPECT_EQ(tapsBelow, 2);
}

TEST_F(WindowSystemTest, TapsDuringTheSweepAreSwallowedAndTheDarkPanelHoldsThemAfterwards) {
    manager->NewWindow<WindowGenericSmallTest>();
    Frame();
    Tap(kCentre);
    EXPECT_EQ(tapsBelow, 0) << "swallowed while the window opens";
    Settle();
    Tap({100, 100});
    EXPECT_EQ(tapsBelow, 0) << "an open window's dark panel keeps taps off the screen below";
    EXPECT_FALSE(Blocker().IsBlocking());
}

// Covers input that arrives while a window is busy: a press during opening must not be lost, and
// further closes of a closing window must not raise the events twice.
TEST_F(WindowSystemTest, BackKeyClosesOnceEvenWhenPressedDuringTheSweeps) {
    manager->NewWindow<WindowGenericBigTest>();
    Settle();
    manager->NewWindow<WindowGenericSmallTest>();
    Frame();
    PressBack();  // While the top window still opens: it finishes opening and closes.
    // Two frames after opening began the sweep cannot have run its length, so the second opened
    // event comes from the back press completing it early, ahead of will-close.
    EXPECT_EQ(counter->opened, 2);
    EXPECT_EQ(counter->willClose, 1);
    Window* top = manager->GetWindows().back();
    top->Close();  // A tap on the close button of a closing window does nothing.
    // Even a close without animation is ignored at this point; it neither cuts the running close
    // short nor raises will-close again.
    top->Close({}, false);
    EXPECT_EQ(counter->willClose, 1);
    Settle();
    EXPECT_EQ(counter->closed, 1);
    ASSERT_EQ(manager->GetWindows().size(), 1u);
    EXPECT_FALSE(Blocker().IsBlocking());

    RunFor(0.6);  // Back presses closer than half a second are one press.
    PressBack();
    Settle();
    EXPECT_TRUE(manager->GetWindows().empty());
    EXPECT_FALSE(Blocker().IsBlocking());
    EXPECT_EQ(counter->closed, 2);
}

TEST_F(WindowSystemTest, WindowsGoneMidAnimationAndSceneChangesLeaveNoBlock) {
    // A non-animated close in the middle of the opening: the opening's request dies with the shell.
    Window* opening = manager->NewWindow(WindowType::GenericMediumTest);
    Frame();
    ASSERT_TRUE(Blocker().IsBlocking());
    opening->Close({}, false);
    EXPECT_EQ(counter->willClose, 1);
    EXPECT_EQ(counter->closed, 1) << "will-close and closed come in the same call";
    Frames(2);
    EXPECT_FALSE(Blocker().IsBlocking());
    EXPECT_TRUE(manager->GetWindows().empty());

    // The scene goes while a window sweeps in and an anonymous request is outstanding; the next scene's blocker
    // starts free.
    manager->NewWindow<WindowGenericBigTest>();
    // A request without an owner has no object whose destruction would withdraw it, so only the
    // blocker going away with its scene can clear it.
    Blocker().DisableTouches();
    Frame();
    engine.Scenes().Register("Next", [](Scene&) {});
    engine.Scenes().LoadSceneAsync("Next");
    // The load is asynchronous, so frames must run before the old scene and its blocker are gone
    // and the shared pointer becomes null.
    Frames(2);
    EXPECT_EQ(LoadingAndTouchSwallower::SharedBlocker(), nullptr);
    BuildScene();
    ASSERT_NE(LoadingAndTouchSwallower::SharedBlocker(), nullptr);
    EXPECT_FALSE(Blocker().IsBlocking());
    Tap(kCentre);
    // No tap came earlier in this test, so 1 means the rebuilt button received this one and
    // nothing carried over from the old scene.
    EXPECT_EQ(tapsBelow, 1);
}

TEST_F(WindowSystemTest, FrameShrinksToTheMarginsKeepingItsAspect) {
    Window* shell = manager->NewWindow(WindowType::GenericBigTest);
    SubWindow* panel = shell->CurrentSubWindow();
    ASSERT_NE(panel, nullptr);
    RectTransform& frame = *shell->windowContainer;
    struct Case {
        glm::vec2 design;
        glm::vec2 expected;
    };
    // A 1920 x 1080 shell less the default margins leaves 1820 x 890.
    for (const Case& c :
         {Case{{1000, 1000}, {890, 890}}, Case{{2000, 500}, {1820, 455}}, Case{{800, 600}, {800, 600}}}) {
        panel->size = c.design;
        // The scale is the smaller of the two ratios and never above 1. For 1000 x 1000 they are
        // 1.82 and 0.89, giving 890 x 890; for 2000 x 500 they are 0.91 and 1.78, giving 1820 x
        // 455; 800 x 600 fits and is not enlarged.
        shell->ChangeSizeBasedOnCurrentSubWindow(50, 50, 50, 140);
        EXPECT_NEAR(frame.Size().x, c.expected.x, 0.01f);
        EXPECT_NEAR(frame.Size().y, c.expected.y, 0.01f);
        // The vertical margins differ, 140 against 50, so the centre of the remaining space moves
        // up by (140 - 50) / 2 = 45. The shift applies even to a frame that did not need
        // shrinking.
        EXPECT_NEAR(frame.AnchoredPosition().y, 45.0f, 1e-4f) << "the frame sits 45 units above the centre";
    }
    panel->size = {3000, 3000};
    // With all margins at zero the fitting is skipped altogether, so 3000 units stay 3000 although
    // the shell is only 1080 high.
    shell->ChangeSizeBasedOnCurrentSubWindow(0, 0, 0, 0);
    EXPECT_NEAR(frame.Size().x, 3000.0f, 0.01f) << "no margins: the design size as it is";
}

TEST_F(WindowSystemTest, TouchCounterFollowsRaisesAndLowersAndOwnersTakeTheirRequestsAlong) {
    TouchSwallower& b = Blocker();
    b.DisableTouches();
    b.DisableTouches();
    b.EnableTouches();
    EXPECT_TRUE(b.IsBlocking());
    b.EnableTouches();
    EXPECT_FALSE(b.IsBlocking());
    b.EnableTouches();
    // The anonymous counter is not clamped at zero: a surplus EnableTouches takes it to -1, and
    // the next DisableTouches merely returns it to 0 without blocking. Callers therefore have to
    // keep their raises and lowers paired.
    EXPECT_EQ(b.Counter(), -1);
    b.DisableTouches();
    EXPECT_EQ(b.Counter(), 0);
    EXPECT_FALSE(b.IsBlocking());

    GameObject& owner = GameObject::Create("Card");
    b.DisableTouches(owner);
    b.DisableTouches(owner);
    b.EnableTouches(owner);
    // Two requests less one leaves one outstanding for this owner, so there is still a block for
    // the destruction below to release.
    EXPECT_TRUE(b.IsBlocking());
    GameObject::Destroy(owner);
    // Gives the destruction a frame to take effect before the blocker is asked again.
    Frame();
    EXPECT_FALSE(b.IsBlocking()) << "a destroyed owner's requests go with it";
    Tap(kCentre);
    EXPECT_EQ(tapsBelow, 1);
}

}  // namespace
}  // namespace sv

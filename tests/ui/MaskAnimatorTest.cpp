// The mask animator's timing and notifications, what its sweeps leave on the clip rectangle, and the batch
// manager's single callback.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
#include "ui/mask/GraphicMaskAnimator.h"
#include "ui/mask/GraphicMaskRect.h"
#include "ui/mask/MultiGraphicMaskAnimatorManager.h"

namespace sv {
namespace {

using Action = GraphicMaskAnimator::Action;
using Direction = GraphicMaskAnimator::Direction;

// Every test builds its animators through Element, under a canvas whose object the fixture owns
// only as a raw pointer; no render module is added, so the tests read the clip rectangle's numbers
// and never pixels.
class MaskAnimatorTest : public test::UiTest {
protected:
    void SetUp() override {
        SetUpEngine(false);
        canvas = &GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        // The blocker object is made inactive and switched on only after its TouchSwallower
        // reference is set, so the singleton never becomes active with that reference empty.
        GameObject& blocker = GameObject::CreateWith<RectTransform>("Blocker", nullptr, false);
        auto& singleton = blocker.AddComponent<LoadingAndTouchSwallower>();
        singleton.touchSwallower = Ref<TouchSwallower>(&blocker.AddComponent<TouchSwallower>());
        blocker.SetActive(true);
    }

    /// An element of 400 x 200 with its clip and one animator, built inactive so that nothing starts by itself.
    GraphicMaskAnimator& Element(Action action, Direction direction, float delay, float fill, float fade) {
        GameObject& go = GameObject::CreateWith<RectTransform>("Element", &canvas->transform(), false);
        static_cast<RectTransform&>(go.transform()).SetSizeDelta({400, 200});
        go.AddComponent<GraphicMaskRect>();
        auto& a = go.AddComponent<GraphicMaskAnimator>();
        // Must be off before SetActive(true) below. Otherwise activation would start the run
        // before a test has subscribed its callbacks or chosen how to start.
        a.animateOnEnable = false;
        a.action = action;
        a.direction = direction;
        a.delay = delay;
        a.fillDuration = fill;
        a.fadeDuration = fade;
        // A linear ease makes half the time equal half the distance, which is what lets the sweep
        // test write its expected rectangles down as plain halves.
        a.fillEase = Ease::Linear;
        go.SetActive(true);
        return a;
    }
    // Appends one word for each notification, so a test can compare order as well as count. The
    // lambdas and _logs share ownership of the list, so it stays readable after the animator is
    // destroyed.
    void Record(GraphicMaskAnimator& a) {
        auto log = std::make_shared<std::vector<std::string>>();
        a.callbackOnStart.Subscribe(a, [log](GraphicMaskAnimator*) { log->push_back("start"); });
        a.callbackOnFinish.Subscribe(a, [log](GraphicMaskAnimator*) { log->push_back("finish"); });
        a.callbackOnChangeState.Subscribe(a, [log](GraphicMaskAnimator*, GraphicMaskAnimatorStateType t) {
            log->push_back(t == GraphicMaskAnimatorStateType::Delay ? "delay" : "animation");
        });
        _logs.push_back(log);
    }
    // The index follows the order of the Record calls; asking for a log that was never recorded
    // reads past the end of _logs.
    const std::vector<std::string>& Log(std::size_t i = 0) { return *_logs[i]; }

    GameObject* canvas = nullptr;
    std::vector<std::shared_ptr<std::vector<std::string>>> _logs;
};

TEST_F(MaskAnimatorTest, RunLastsTheDelayAndTheLongerDurationOnRealTime) {
    GraphicMaskAnimator& a = Element(Action::Show, Direction::UP, 0.2f, 0.3f, 0.5f);
    Record(a);
    Frame();
    Time::SetTimeScale(0.0f);  // A paused game still animates.
    a.StartAnimator();
    // Both notifications arrive inside StartAnimator, before any frame runs, with the change to
    // the delay state ahead of the start.
    EXPECT_EQ(Log(), (std::vector<std::string>{"delay", "start"}));
    GraphicMaskRect& mask = *a.graphicMask;
    EXPECT_TRUE(mask.cullEverything) << "a Show waits fully clipped";
    int frames = 0;
    // The limit of 200 frames turns an animator that never ends into a failed expectation instead
    // of a hung test.
    while (a.animatorEnabled() && frames < 200) {
        Frame(0.01);
        ++frames;
    }
    // 0.2 s of delay plus 0.5 s, at 10 ms a frame, plus the frames that notice each end.
    EXPECT_GE(frames, 70);
    // The fill (0.3 s) and the fade (0.5 s) run side by side, so only the longer one counts: 0.2 +
    // 0.5 = 0.7 s, or 70 frames. One after the other they would need 100 and break this bound.
    EXPECT_LE(frames, 73);
    EXPECT_EQ(Log(), (std::vector<std::string>{"delay", "start", "animation", "finish"}));
    EXPECT_EQ(mask.LocalBottomLeft(), glm::vec2(-200, -100)) << "a finished Show leaves the source rectangle";
    EXPECT_EQ(mask.LocalTopRight(), glm::vec2(200, 100));
    EXPECT_FALSE(mask.IsEnabled()) << "maskEnabledOnFinish is off";
    // The time scale is global, so it is put back for whatever test runs next in this process.
    Time::SetTimeScale(1.0f);
}

TEST_F(MaskAnimatorTest, SweepsGrowFromTheirEdgeAndHidesCloseOntoIt) {
    struct Case {
        Direction direction;
        Action action;
        glm::vec2 halfwayMin;
        glm::vec2 halfwayMax;
    };
    // Halfway through a linear sweep of a 400 x 200 rectangle centred on its pivot.
    const Case cases[] = {
        {Direction::UP, Action::Show, {-200, -100}, {200, 0}},
        {Direction::LEFT, Action::Show, {0, -100}, {200, 100}},
        {Direction::CENTER_LR, Action::Show, {-100, -100}, {100, 100}},
        {Direction::CORNER_TR, Action::Show, {0, 0}, {200, 100}},
        {Direction::RIGHT, Action::Hide, {0, -100}, {200, 100}},
        {Direction::CENTER_UD, Action::Hide, {-200, -50}, {200, 50}},
    };
    // Two cases traced: a Show going UP keeps its bottom at -100 while the top travels from -100
    // to 100, so it is at 0 halfway. A Hide going RIGHT keeps its right edge at 200 while the left
    // travels from -200 to 200, also 0 halfway.
    for (const Case& c : cases) {
        GraphicMaskAnimator& a = Element(c.action, c.direction, 0.0f, 1.0f, 1.0f);
        a.StartAnimatorIgnoringDelay();
        // Five frames of 0.1 s are 0.5 s of the 1 s fill. The frames have to add up to exactly
        // half, since the tolerance below is only 0.01 units.
        Frames(5, 0.1);
        GraphicMaskRect& m = *a.graphicMask;
        EXPECT_NEAR(m.LocalBottomLeft().x, c.halfwayMin.x, 0.01f) << int(c.direction) << " " << int(c.action);
        EXPECT_NEAR(m.LocalBottomLeft().y, c.halfwayMin.y, 0.01f) << int(c.direction) << " " << int(c.action);
        EXPECT_NEAR(m.LocalTopRight().x, c.halfwayMax.x, 0.01f) << int(c.direction) << " " << int(c.action);
        EXPECT_NEAR(m.LocalTopRight().y, c.halfwayMax.y, 0.01f) << int(c.direction) << " " << int(c.action);
        GameObject::Destroy(a.gameObject());
    }
}

// A Hide going DOWN closes onto the bottom edge, so its finished state has the top at -100, level
// with the bottom.
TEST_F(MaskAnimatorTest, ZeroDurationsCompleteAndStopsRaiseFinishEveryTime) {
    GraphicMaskAnimator& a = Element(Action::Hide, Direction::DOWN, 0.0f, 0.0f, 0.0f);
    Record(a);
    a.StartAnimatorIgnoringDelay();
    Frame();
    EXPECT_EQ(a.graphicMask->LocalTopRight().y, -100.0f) << "a zero fill is complete at once";
    Frame();
    EXPECT_FALSE(a.animatorEnabled());
    a.StopAnimator();
    // One finish comes from the run ending by itself and the second from StopAnimator, which
    // raises it even though the animator was already disabled.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "finish"), 2);
}

TEST_F(MaskAnimatorTest, BatchCallsBackOnceAfterTheLastAndLetsItsCallbackStartTheNext) {
    auto& manager = GameObject::Create("Manager").AddComponent<MultiGraphicMaskAnimatorManager>();
    TouchSwallower& blocker = *LoadingAndTouchSwallower::SharedBlocker();
    GraphicMaskAnimator& quick = Element(Action::Show, Direction::UP, 0.0f, 0.1f, 0.1f);
    GraphicMaskAnimator& slow = Element(Action::Show, Direction::UP, 0.3f, 0.2f, 0.2f);
    int first = 0;
    int second = 0;
    // The slow animator is added first, so the last one to finish is not the last one in the list;
    // a manager that watched only the final entry would call back too early.
    manager.AddAnimator(slow);
    manager.AddAnimator(quick);
    manager.StartAnimatorsWithCallback(
        [&] {
            ++first;
            EXPECT_FALSE(blocker.IsBlocking());
            // Starting a batch from within the callback works only if the finished animators have
            // already left the manager. Were they still listed, this call would not complete at
            // once.
            manager.StartAnimatorsWithCallback([&] { ++second; }, true);  // No animators: at once.
        },
        true);
    EXPECT_TRUE(blocker.IsBlocking());
    // By 0.3 s the quick animator (0.1 s) is done, while the slow one needs 0.3 + 0.2 = 0.5 s. The
    // next 0.5 s brings the total to 0.8 s, well past that.
    RunFor(0.3);
    EXPECT_EQ(first, 0) << "the slow one still runs";
    RunFor(0.5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(blocker.IsBlocking());

    // An animator destroyed in the middle of a batch leaves it; the block goes with the batch.
    GraphicMaskAnimator& doomed = Element(Action::Show, Direction::UP, 1.0f, 1.0f, 1.0f);
    manager.AddAnimator(doomed);
    int third = 0;
    manager.StartAnimatorsWithCallback([&] { ++third; }, true);
    Frame();
    GameObject::Destroy(doomed.gameObject());
    // Three frames are about 0.05 s, far short of the 2 s this animator would need, so the
    // callback counted below can only come from its destruction.
    Frames(3);
    EXPECT_EQ(third, 1);
    EXPECT_FALSE(blocker.IsBlocking());
}

}  // namespace
}  // namespace sv

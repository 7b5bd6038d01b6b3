/*
 * Drives tweens, sequences, easing functions and animation curves with known time steps and
 * compares the results with values worked out by hand. The fixture owns an engine with one target
 * object, and each test builds tweens on it, steps frames of 0.1 seconds and reads the transform
 * or a captured variable. Callbacks append to a shared log, so both their order and their absence
 * can be checked. The easing and curve tests at the end call the maths directly and need no
 * engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenModule.h"

namespace sv {
namespace {

/// Stands for a UI graphic: a module adds Alpha to its own type by declaring the two functions.
struct Fader : Component {
    float alpha = 0.0f;
};
// Tween.h is included above this pair, so a template there can find them only by
// argument-dependent lookup. They therefore have to stay in the same namespace as Fader.
float TweenGetAlpha(const Fader& f) {
    return f.alpha;
}
void TweenSetAlpha(Fader& f, float a) {
    f.alpha = a;
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        go = &GameObject::Create("Target");
        t = Ref<Transform>(go->transform());
    }
    // Runs whole engine frames, so tweens, routines and the frame count advance together. Five
    // calls at the default step are half a second.
    void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) engine.Frame(seconds);
    }
    // Reads the world position. The target has no parent, so this equals the local position that
    // some tests tween.
    float X() const { return go->transform().Position().x; }

    Engine engine;
    GameObject* go = nullptr;
    Ref<Transform> t;
    std::vector<std::string> calls;
};

// Five frames are half of the one-second tween, and out-quadratic gives 1 - 0.5 * 0.5 = 0.75,
// hence 7.5 of 10.
TEST_F(TweenTest, MovesWithTheDefaultEaseAndCompletesOnce) {
    Tween tween = Tween::Position(t, {10, 0, 0}, 1.0f).OnComplete([&] { calls.push_back("complete"); }).OnKill([&] {
        calls.push_back("kill");
    });
    Frames(5);
    EXPECT_NEAR(X(), 7.5f, 1e-3f) << "out-quadratic by default";
    EXPECT_TRUE(tween.IsActive());
    // Brings the total to 1.1 seconds, past the end, so the exact comparison also shows that the
    // tween lands on its end value and does not overshoot.
    Frames(6);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
    tween.Kill();
    tween.SetEase(Ease::Linear);
    EXPECT_EQ(calls.size(), 2u) << "a handle to an ended tween does nothing";
}

TEST_F(TweenTest, ZeroDurationCompletesAndRealTimeRunsWhilePaused) {
    Tween::LocalPosition(t, {3, 0, 0}, 0.0f).OnComplete([&] { calls.push_back("zero"); });
    // From here the scale tween gets no time, while the value tween, set to real time, still does:
    // five frames take it to 0.5. Once the scale is 1 again, five more frames take the scale tween
    // halfway from 1 to 2.
    Time::SetTimeScale(0.0f);
    Tween scaled = Tween::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear);
    float a = 0.0f;
    Tween::Value(*go, 0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear).SetRealTime();
    Frames(1);
    EXPECT_EQ(X(), 3.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"zero"}) << "complete even at time scale 0";
    Frames(4);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(go->transform().LocalScale().x, 1.0f) << "scaled time stands still";
    Time::SetTimeScale(1.0f);
    Frames(5);
    EXPECT_NEAR(go->transform().LocalScale().x, 1.5f, 1e-5f);
    EXPECT_TRUE(scaled.IsActive());
}

TEST_F(TweenTest, NothingOutlivesItsOwner) {
    struct Driver : Component {};
    Driver& driver = GameObject::Create("Driver").AddComponent<Driver>();
    Tween owned = Tween::Position(t, {10, 0, 0}, 1.0f).SetOwner(driver).OnKill([&] { calls.push_back("kill"); });
    Frames(2);
    // Sampled after two frames, with the tween still in flight, so any later write to the target
    // would show as a difference.
    float before = X();
    GameObject::Destroy(driver);
    Frames(3);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_EQ(X(), before) << "stops without touching the target";
    EXPECT_TRUE(calls.empty()) << "and without calling back";

    // A tween whose target goes away mid-flight simply stops.
    GameObject& doomed = GameObject::Create("Doomed");
    Tween gone = Tween::Rotation(Ref<Transform>(doomed.transform()), {0, 90, 0}, 1.0f).OnUpdate([&] {
        calls.push_back("update");
    });
    Frames(1);
    GameObject::DestroyImmediate(doomed);
    // The frame before the destruction may log updates rightly; clearing them leaves only calls
    // made after the target is gone.
    calls.clear();
    Frames(2);
    EXPECT_FALSE(gone.IsActive());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Tween::Position(Ref<Transform>(), {1, 1, 1}, 1.0f).IsActive()) << "an empty target makes nothing";
}

// Three linear frames reach 3, three paused ones add nothing and two more reach 5. Restart and
// Complete write the position at once, without waiting for a frame.
TEST_F(TweenTest, KillCompletePauseRestart) {
    Tween a = Tween::Position(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(3);
    a.Pause();
    Frames(3);
    EXPECT_NEAR(X(), 3.0f, 1e-4f);
    EXPECT_FALSE(a.IsPlaying());
    a.Play();
    Frames(2);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    a.Restart();
    EXPECT_EQ(X(), 0.0f) << "back to the start value at once";
    Frames(1);
    EXPECT_NEAR(X(), 1.0f, 1e-4f);
    a.Complete();
    EXPECT_EQ(X(), 10.0f);
    EXPECT_FALSE(a.IsActive());

    // Starts from 10, where the completed tween left the target, and heads back to 0.
    Tween b = Tween::Position(t, {0, 0, 0}, 1.0f).OnComplete([&] { calls.push_back("complete"); });
    Frames(1);
    float mid = X();
    b.Kill();
    Frames(1);
    EXPECT_EQ(X(), mid);
    EXPECT_TRUE(calls.empty()) << "a kill is not a completion";
    // The count is 0 because the first tween has completed and the second was killed: ended tweens
    // are no longer counted.
    EXPECT_EQ(Tween::KillAll(go->transform()), 0);
}

// At 1.5 seconds the yoyo is half a second into its return, at 0.5. The other tween has then run
// 1.0 second past its delay, which is two loops of 0.5 adding 2 each. At 2.0 seconds both have
// ended, at 0 and 6.
TEST_F(TweenTest, LoopsAndDelay) {
    float yoyo = 0.0f, incremental = 0.0f;
    Tween::Value(*go, 0.0f, 1.0f, 1.0f, [&](float v) { yoyo = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tween::To<float>(
        *go, [&] { return incremental; }, [&](float v) { incremental = v; }, 2.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental)
        .SetDelay(0.5f);
    Frames(5);
    EXPECT_NEAR(yoyo, 0.5f, 1e-4f);
    EXPECT_EQ(incremental, 0.0f) << "still in its delay";
    Frames(10);
    EXPECT_NEAR(yoyo, 0.5f, 1e-4f) << "on the way back";
    EXPECT_NEAR(incremental, 4.0f, 1e-4f) << "two loops done, each adding the span";
    Frames(5);
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_EQ(incremental, 6.0f);
    Tween endless = Tween::Value(*go, 0.0f, 1.0f, 0.3f, [](float) {}).SetLoops(-1);
    Frames(20);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_TRUE(std::isinf(endless.Duration()));
}

// Frame 5 reaches 360 degrees, where the axis points forward again, and frame 7 reaches 504, the
// same as 144, where z is negative. In the default mode 270 is taken as -90, so halfway is -45,
// read back as 315.
TEST_F(TweenTest, RotationBeyond360KeepsWholeTurns) {
    Tween::Rotation(t, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    std::vector<float> forwardZ;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        forwardZ.push_back(go->transform().Forward().z);
    }
    // 72 degrees a frame: the forward axis swings round twice instead of standing still.
    EXPECT_NEAR(forwardZ[0], std::cos(72.0f * kDegToRad), 1e-4f);
    EXPECT_NEAR(forwardZ[4], 1.0f, 1e-4f);
    EXPECT_LT(forwardZ[6], 0.0f);

    GameObject& other = GameObject::Create("Other");
    Tween::Rotation(Ref<Transform>(other.transform()), {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(other.transform().EulerAngles().y, 315.0f, 1e-2f) << "the short way: through -45";
}

// The offset may reach 0.5 on each axis, so its length is bounded by that of (0.5, 0.5, 0.5).
// Moving the object by 10 mid-shake must survive: y ends at 2 + 10 = 12, which would fail if the
// shake restored a saved position.
TEST_F(TweenTest, ShakeIsAdditiveAndReturns) {
    go->transform().SetLocalPosition({1, 2, 3});
    Tween shake = Tween::ShakePosition(t, 1.0f, {0.5f, 0.5f, 0.5f});
    Frames(3);
    glm::vec3 during = go->transform().LocalPosition();
    EXPECT_NE(during, glm::vec3(1, 2, 3));
    EXPECT_LE(glm::length(during - glm::vec3(1, 2, 3)), glm::length(glm::vec3(0.5f)) + 1e-4f);
    go->transform().Translate({0, 10, 0});
    Frames(10);
    glm::vec3 end = go->transform().LocalPosition();
    EXPECT_NEAR(end.x, 1.0f, 1e-4f);
    EXPECT_NEAR(end.y, 12.0f, 1e-4f) << "the move made during the shake is kept";
    EXPECT_NEAR(end.z, 3.0f, 1e-4f);
    EXPECT_FALSE(shake.IsActive());

    Tween::ShakeRotation(t, 0.5f, {0, 20, 0});
    Frames(2);
    EXPECT_GT(Angle(go->transform().LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    Frames(4);
    EXPECT_LT(Angle(go->transform().LocalRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
}

// The timeline is: move and scale from 0, interval from 1.0 to 1.5, callback at 1.5, second move
// from 1.5 to 2.5. The second move must read its start when it begins: halfway from 1 to 3 is 2,
// whereas a start of 0 taken at creation would give 1.5.
TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacks) {
    Sequence seq = Sequence::Create(*go);
    seq.Append(Tween::Position(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(Tween::Scale(t, 3.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back("cb@" + std::to_string(Time::FrameCount())); })
        .Append(Tween::Position(t, {3, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .OnComplete([&] { calls.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Frames(5);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    EXPECT_NEAR(go->transform().LocalScale().x, 3.0f, 1e-4f) << "joined: ran alongside";
    Frames(10);
    EXPECT_NEAR(X(), 1.0f, 1e-4f) << "interval, then the second move from where the first ended";
    EXPECT_EQ(calls, std::vector<std::string>{"cb@15"});
    Frames(5);
    EXPECT_NEAR(X(), 2.0f, 1e-4f);
    Frames(6);
    EXPECT_EQ(X(), 3.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"cb@15", "done"}));
    EXPECT_FALSE(seq.IsActive());
}

// After 1.0 of 2 seconds, in-quadratic progress is 0.25, which is 0.5 seconds along the timeline.
// The callback sits at timeline second 1, so easing delays it to about 1.41 seconds of running
// time. At 2.1 seconds the second loop has barely begun.
TEST_F(TweenTest, SequenceLoopsEaseAndLargeSteps) {
    int callbacks = 0;
    Sequence seq = Sequence::Create(*go);
    seq.Append(Tween::Position(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Append(Tween::Position(t, {2, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(1.0f, [&] { ++callbacks; })
        .SetLoops(2)
        .SetEase(Ease::InQuad);
    Frames(10);
    EXPECT_NEAR(X(), 0.5f, 1e-4f) << "the whole timeline is eased: half the time is a quarter of the way";
    Frames(11);
    EXPECT_EQ(callbacks, 1);
    EXPECT_LT(X(), 0.1f) << "the second loop starts again from the top";
    // One huge step plays everything out, in order.
    TweenModule::Get().Advance(100.0f, 100.0f);
    EXPECT_EQ(X(), 2.0f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(seq.IsActive());

    Sequence started = Sequence::Create(*go);
    started.Append(Tween::Value(*go, 0, 1, 1, [](float) {}));
    Frames(1);
    Tween late = Tween::Value(*go, 0, 1, 1, [](float) {});
    started.Append(late);
    EXPECT_TRUE(late.IsActive()) << "a started sequence takes nothing more; the tween runs on its own";
    EXPECT_FLOAT_EQ(started.Duration(), 1.0f);
}

// The tween's first step is in frame 2, a third of the way, where out-cubic gives about 0.704. It
// ends in frame 4, and the routine goes on in frame 5, the last one run here.
TEST_F(TweenTest, RoutinesAwaitTweensAndExtensionsPlugIn) {
    struct Waiter : Component {
        Ref<Fader> fader;
        std::uint64_t resumedAt = 0;
        Routine Run() {
            co_await Tween::Alpha(fader, 1.0f, 0.3f).SetEase(Ease::OutCubic);
            resumedAt = Time::FrameCount();
        }
    };
    Fader& fader = go->AddComponent<Fader>();
    Waiter& waiter = go->AddComponent<Waiter>();
    // Set before the routine starts, since Run reads it to make the tween.
    waiter.fader = Ref<Fader>(fader);
    Frames(1);
    waiter.StartRoutine(waiter.Run());
    Frames(1);
    EXPECT_NEAR(fader.alpha, 1.0f - std::pow(1.0f - 1.0f / 3.0f, 3.0f), 1e-4f);
    Frames(3);
    EXPECT_EQ(fader.alpha, 1.0f);
    EXPECT_EQ(waiter.resumedAt, 5u) << "completed in frame 4's animation step, resumed in the next frame";
}

TEST(Ease, EndsAndShapes) {
    // Relies on InOutBounce being the last enumerator; one added after it would go unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << e;
        // Catches a formula that reaches 1 only through a special case at the end and jumps there.
        EXPECT_NEAR(EaseValue(ease, 0.999f), 1.0f, 0.05f) << e << " is continuous at the end";
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f) << "overshoots backwards first";
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
    // The first arc is 7.5625 * t * t, and 2.75 squared is 7.5625, so it reaches 1 exactly at t =
    // 1 / 2.75.
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f) << "first bounce touches the ground";
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(AnimationCurve, HermiteSegmentsHoldOutsideAndStep) {
    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(line.Evaluate(3.0f), 4.0f);
    AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
    // With flat tangents the segment is 3t² - 2t³: 0.1875 - 0.03125 = 0.15625 at a quarter.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
    AnimationCurve bump;
    // Added out of order on purpose. The key at 0.5 then falls between the other two, and AddKey
    // returns its index, 1.
    bump.AddKey(1.0f, 0.0f);
    bump.AddKey(0.0f, 0.0f);
    EXPECT_EQ(bump.AddKey(0.5f, 2.0f), 1) << "keys stay in time order";
    EXPECT_NEAR(bump.Evaluate(0.5f), 2.0f, 1e-6f);
    // Infinite tangents make a step: the left key's value holds right up to the next key's time,
    // then jumps.
    AnimationCurve step({{0.0f, 1.0f, 0.0f, INFINITY}, {1.0f, 5.0f, INFINITY, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

// Progress 0.5 reads the curve at second 1, its peak, giving 10. Progress 1 reads second 2, where
// the curve is back at 0, so the tween finishes at its start value and not at 10.
TEST_F(TweenTest, CurveAsEase) {
    float v = 0.0f;
    // A curve over 0..2 seconds, read across the tween's progress.
    AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    Tween::Value(*go, 0.0f, 10.0f, 1.0f, [&](float x) { v = x; }).SetEase(curve);
    Frames(5);
    EXPECT_NEAR(v, 10.0f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(v, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace sv

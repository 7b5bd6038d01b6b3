// The decorative effects: bars spawned and gone, the shine's repeat, the clock's timeline, the spinner's cycle and
// the shine chain's delay.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/effects/MenuShine.h"
#include "ui/effects/UIEffects.h"

namespace sv {
namespace {

class EffectsTest : public test::UiTest {
protected:
    void SetUp() override {
        SetUpEngine(false);
        GameObject& canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas.AddComponent<Canvas>();
        box = &GameObject::CreateWith<RectTransform>("Box", &canvas.transform());
        static_cast<RectTransform&>(box->transform()).SetSizeDelta({400, 120});
        Frame();
    }
    // Effects add their bars as children of the box, so the child count is the bar count as long
    // as a test puts nothing else there.
    int Bars() const { return box->transform().ChildCount(); }
    GameObject* box = nullptr;
};

TEST_F(EffectsTest, EffectsSpawnTheirBarsAndTidyThemAway) {
    auto& fx = box->AddComponent<UIEffects>();
    fx.effectType = UIEffects::EffectType::Lines;
    fx.numLines = 1;
    fx.Animate();
    Frame();
    EXPECT_EQ(Bars(), 2) << "one line is two bars on the centre line";
    RunFor(0.5);
    EXPECT_EQ(Bars(), 0);

    fx.effectType = UIEffects::EffectType::Interference;
    fx.numInterferences = 4;
    fx.duration = 0.5f;  // Bars start within 0.18 s and each lives exactly half a second.
    fx.interferenceDurationVariance = 0.0f;
    fx.Animate();
    // At 0.3 s each bar has started, the latest by 0.18 s, and none has reached its end at 0.5 s.
    // The last is due to go by 0.18 + 0.5 = 0.68 s, well before the second check at 0.9 s.
    RunFor(0.3);
    EXPECT_EQ(Bars(), 4);
    RunFor(0.6);
    EXPECT_EQ(Bars(), 0);

    fx.effectType = UIEffects::EffectType::Rect;
    fx.Animate();
    Frame();
    EXPECT_EQ(Bars(), 1);
    RunFor(0.7);
    EXPECT_EQ(Bars(), 0);
}

TEST_F(EffectsTest, ShineRepeatsUntilStoppedAndARestartReplacesTheRunningBar) {
    auto& fx = box->AddComponent<UIEffects>();
    fx.effectType = UIEffects::EffectType::Shine;
    fx.shineRepeatDelayVariance = 0.0f;
    fx.Animate();
    Frame();
    EXPECT_NE(box->GetComponent<RectMask2D>(), nullptr) << "the shine is clipped to the rectangle";
    EXPECT_EQ(Bars(), 1);
    // Starting again while a bar is still running must not leave two on screen.
    fx.Animate();
    Frame();
    EXPECT_EQ(Bars(), 1) << "the running shine completes before the new one starts";
    // Counts frames that show a bar, not passes. Even if a bar were visible for only 0.2 s of each
    // 0.6 s cycle, about 40 of the 120 frames would count, so the bound of 20 leaves room for
    // timing.
    int shines = 0;
    for (int i = 0; i < 120; ++i) {  // Two seconds: a pass every 0.2 + 0.4 s.
        Frame();
        if (Bars() > 0) ++shines;
    }
    EXPECT_GT(shines, 20);
    // The stop also clears a bar in mid-pass: the next frame has none.
    fx.StopShineRepeat();
    Frame();
    EXPECT_EQ(Bars(), 0);
    RunFor(1.0);
    EXPECT_EQ(Bars(), 0) << "no repeat follows a stop";
}

TEST_F(EffectsTest, ClockStaysItsSecondsAndVanishesInASecond) {
    GameObject& go = GameObject::CreateWith<RectTransform>("Clock", &box->transform());
    auto& clock = go.AddComponent<Clock>();
    clock._canvasGroup = Ref<CanvasGroup>(&go.AddComponent<CanvasGroup>());
    // The vanish takes the last second, so it begins at 2 - 1 = 1 s. The checks fall at 0.6 s,
    // fully shown, at 1.5 s, half way through the vanish, and at 2.1 s, gone.
    clock.ClockDuringSeconds(2.0f);
    RunFor(0.6);
    EXPECT_NEAR(clock._canvasGroup->alpha, 1.0f, 1e-4f);
    RunFor(0.9);
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_LT(clock._canvasGroup->alpha, 1.0f) << "the last second vanishes";
    RunFor(0.6);
    EXPECT_FALSE(go.ActiveSelf()) << "shown 2 s in all: the fade-in runs during the stay";

    // A stay shorter than the vanish starts it at once: the fade-in is cut short.
    clock.ClockDuringSeconds(0.5f);
    // The vanish began at 0 and lasts its full second, so the clock outlives its requested 0.5 s
    // and is checked as gone at 1.1 s.
    RunFor(0.3);
    EXPECT_LT(clock._canvasGroup->alpha, 0.2f);
    RunFor(0.8);
    EXPECT_FALSE(go.ActiveSelf());
}

TEST_F(EffectsTest, SpinnerChunksCycleFromTheirPhases) {
    auto& spinner = box->AddComponent<Spinner>();
    for (float phase : {0.0f, 0.5f}) {
        GameObject& chunk = GameObject::CreateWith<RectTransform>("Chunk", &box->transform());
        Image& img = chunk.AddComponent<Image>();
        // The starting alpha is the chunk's phase, so chunks given different alphas stay apart as
        // they cycle.
        img.color.w = phase;
        spinner.chunks.emplace_back(&img);
    }
    // Update is called directly and no frame runs, so only these steps advance the cycle. The
    // second chunk goes 0.5, 0.75, then 1.25, which wraps to 0.25.
    spinner.Update(0.25f);
    EXPECT_NEAR(spinner.chunks[0]->color.w, 0.25f, 1e-6f);
    spinner.Update(0.5f);
    EXPECT_NEAR(spinner.chunks[1]->color.w, 0.25f, 1e-6f) << "wraps past 1";
}

TEST_F(EffectsTest, ShineChainSetsTheFirstPauseAndReportsALoop) {
    auto shine = [&](const char* name) -> MenuShine& {
        // Created inactive so that autoTrigger is already off when the component first becomes
        // active.
        GameObject& go = GameObject::CreateWith<RectTransform>(name, &box->transform(), false);
        auto& s = go.AddComponent<MenuShine>();
        s.autoTrigger = false;
        go.SetActive(true);
        return s;
    };
    MenuShine& a = shine("A");
    MenuShine& b = shine("B");
    a.animationDuration = 0.5f;
    b.animationDuration = 0.75f;
    a.triggerOnFinish = Ref<MenuShine>(&b);
    auto& calc = a.gameObject().AddComponent<MenuShineAutoDelayCalculator>();
    calc.delayBetweenEndSequenceAndNext = 1.0f;
    Frame();
    // The first shine waits for the whole chain and the gap: 0.5 + 0.75 + 1.0 = 2.25 s.
    EXPECT_FLOAT_EQ(a.delayBetweenAnimations, 2.25f);
    // Closes the chain into A, B, A. The delay is worked out again on the next frame, which is
    // where the loop is reported, against the component whose link leads back.
    b.triggerOnFinish = Ref<MenuShine>(&a);
    // Must exist before the frame that logs, or the error would not be collected.
    test::ExpectLoggedErrors errors;
    Frame();
    // An ASSERT, because the next check reads the first line and must not run on an empty list.
    ASSERT_FALSE(errors.lines.empty());
    EXPECT_NE(errors.lines[0].find("This component doesn't support loops => 'B' has triggerOnFinish 'A'"),
              std::string::npos);
}

}  // namespace
}  // namespace sv

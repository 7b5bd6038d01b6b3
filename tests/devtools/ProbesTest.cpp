// The frame-rate label and the performance measure over real frames, and the measuring panel's stepping of its
// cycles.
#include <gtest/gtest.h>

#include "ToolSceneRunner.h"
#include "devtools/FPSLabel.h"
#include "devtools/TestGamePerfomance.h"
#include "devtools/ToolSceneStarter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "ui/Label.h"

namespace sv {
namespace {

struct Probes {
    FPSLabel* fps = nullptr;
    CalcPerformance* measure = nullptr;
    Label* label = nullptr;
};

Probes AddProbes() {
    GameObject& object = GameObject::Create("Probes");
    Probes p;
    p.label = &GameObject::Create("Label", &object.transform()).AddComponent<Label>();
    p.fps = &object.AddComponent<FPSLabel>();
    p.fps->label = *p.label;
    p.measure = &object.AddComponent<CalcPerformance>();
    return p;
}

TEST(Probes, AtSixtyFramesASecondTheLabelReadsSixtyAndTheMeasureSettlesOnHigh) {
    test::ToolSceneRunner runner("TestLeague");
    ASSERT_TRUE(runner.RunUntil([] { return ToolSceneStarter::IsProgressReady(); }, 10.0));
    Probes p = AddProbes();
    runner.Seconds(1.0);
    EXPECT_EQ(p.label->GetText(), "FPS 60");
    ASSERT_TRUE(runner.RunUntil([&] { return p.measure->isDone(); }, 4.0));
    EXPECT_EQ(p.measure->result(), GameQualitySettings::QualityLevel::High);
    EXPECT_EQ(Time::TargetFrameRate(), CalcPerformance::kTargetFrameRate);

    // Paused: no frame time, so no rate; the label keeps its text.
    Time::SetTimeScale(0.0f);
    runner.Seconds(0.5);
    EXPECT_EQ(p.label->GetText(), "FPS 60");
    Time::SetTimeScale(1.0f);
}

// The smoothed frame time starts from 0, so the first samples read up to ten times the real rate: 40 frames a
// second still averages above 50; 20 does not.
TEST(Probes, AtTwentyFramesASecondTheMeasureSettlesOnLow) {
    test::ToolSceneRunner runner("TestLeague", "", 1.0 / 20.0);
    ASSERT_TRUE(runner.RunUntil([] { return ToolSceneStarter::IsProgressReady(); }, 10.0));
    Probes p = AddProbes();
    ASSERT_TRUE(runner.RunUntil([&] { return p.measure->isDone(); }, 5.0));
    EXPECT_EQ(p.measure->result(), GameQualitySettings::QualityLevel::Low);
    EXPECT_EQ(p.label->GetText(), "FPS 20");
}

TEST(Probes, ACycleStepsFromTheNearestEntryAndWraps) {
    struct Case {
        float current;
        float next;
    };
    const Case scales[] = {{1.0f, 0.9f}, {0.9f, 0.8f}, {0.7f, 1.0f}, {0.5f, 1.0f}, {0.85f, 0.8f}, {3.0f, 0.9f}};
    for (const Case& c : scales) {
        EXPECT_FLOAT_EQ(TestGamePerfomance::StepCycle(TestGamePerfomance::kRTScales, c.current), c.next) << c.current;
    }
    EXPECT_FLOAT_EQ(TestGamePerfomance::StepCycle(TestGamePerfomance::kAntialiasing, 8.0f), 1.0f);
    EXPECT_FLOAT_EQ(TestGamePerfomance::StepCycle(TestGamePerfomance::kAntialiasing, 3.0f), 4.0f)
        << "a tie goes to the first of the two";
}

}  // namespace
}  // namespace sv

/*
 * Drives a TimeManager through whole engine frames and checks how its slow-motion requests and its
 * pause act on the global time scale and physics step. Each test gets a fresh engine and scene,
 * queues shared requests, advances a fixed number of frames and then reads the static Time values.
 * Because those values are static, a scale left behind would outlive the scene that set it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/TimeManager.h"

namespace sv {
namespace {

using Config = TimeManager::SlowMotionConfig;

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        time = &GameObject::Create("Time").AddComponent<TimeManager>();
    }
    // The seconds are real time, not scaled by slow motion, so 50 default frames use up a 0.5 s
    // hold at any scale.
    void Frames(int count, double seconds = 0.01) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }
    Engine engine;
    // Not owned: the last test destroys the object behind it and afterwards reads only Time.
    TimeManager* time = nullptr;
};

TEST_F(TimeManagerTest, OverlappingRequestsFollowTheLowerScaleAndTheStepFollowsTheScale) {
    auto boost = std::make_shared<Config>(0.15f, 0.05f, 0.1f, Ease::InExpo);
    auto crash = std::make_shared<Config>(0.05f, 0.15f, 0.6f, Ease::InExpo);
    time->AddSlowMotion(boost);
    time->AddSlowMotion(crash);
    // 0.03 s in, both requests are still in their holds (0.05 s and 0.15 s), so 0.15 competes with
    // 0.05.
    Frames(3);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.05f) << "the crash hold is the lower";
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.05f * TimeManager::kNormalFixedDeltaTime);
    // One more second outlasts the longer request, 0.15 s of hold plus 0.6 s of ease.
    Frames(100);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(time->configCount(), 0u) << "finished requests are dropped";
}

TEST_F(TimeManagerTest, AHoldWithoutEasesLastsItsRealTimeAndIsThenRemoved) {
    auto hold = std::make_shared<Config>(0.1f, 0.5f);
    time->AddSlowMotion(hold);
    // 0.49 s leaves the 0.5 s hold just active; two more frames pass its end.
    Frames(49);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    EXPECT_EQ(time->configCount(), 1u);
    Frames(2);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(time->configCount(), 0u);
    EXPECT_FLOAT_EQ(Config(0.5f, 0.0f).GetElapsedPercentage(), 1.0f) << "all lengths 0";
}

TEST_F(TimeManagerTest, PauseStopsTheEnvelopeWhichResumesWhereItStood) {
    auto hold = std::make_shared<Config>(0.2f, 0.3f);
    time->AddSlowMotion(hold);
    Frames(10);
    float before = hold->elapsed;
    time->EnablePause(true);
    time->EnablePause(true);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Half a second would finish the remaining 0.2 s of the hold if it aged during the pause.
    Frames(50);
    EXPECT_FLOAT_EQ(hold->elapsed, before) << "requests do not age while paused";
    time->EnablePause(false);
    EXPECT_FALSE(time->paused()) << "two pauses are undone by one resume";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
}

TEST_F(TimeManagerTest, TheEaseInStartsAtNormalSpeedAndRemovalOfAnAbsentRequestDoesNothing) {
    Config eased(0.1f, 1.0f, Ease::Linear, 1.0f, 1.0f, Ease::Linear);
    EXPECT_FLOAT_EQ(eased.GetTimeScale(), 1.0f);
    eased.Update(0.5f);
    // Halfway through the linear ease from 1 to 0.1: 1 - 0.5 * 0.9 = 0.55.
    EXPECT_NEAR(eased.GetTimeScale(), 0.55f, 1e-5f);
    eased.Update(2.0f);
    // At 2.5 s the ease-in and the hold, 1 s each, are over and the ease-out is half done.
    EXPECT_NEAR(eased.GetTimeScale(), 0.55f, 1e-5f) << "halfway back out";
    EXPECT_FALSE(eased.HasFinished());
    time->RemoveSlowMotion(std::make_shared<Config>(0.5f, 1.0f));
    EXPECT_EQ(time->configCount(), 0u);
}

TEST_F(TimeManagerTest, TheRaceSceneEndingRestoresTheNormalStep) {
    time->AddSlowMotion(std::make_shared<Config>(0.05f, 10.0f));
    Frames(2);
    // Pausing on top of an unfinished 10 s request means the object goes while the scale is zero.
    time->EnablePause(true);
    GameObject::Destroy(time->gameObject());
    Frames(1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f) << "the next race must not adopt a slowed step as its normal one";
}

}  // namespace
}  // namespace sv

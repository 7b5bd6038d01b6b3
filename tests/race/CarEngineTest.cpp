/*
 * Exercises the car's engine model on its own, without a track or a race: gears, boosts, start
 * quality, acceleration and grip. Most tests configure one component, engage the gearbox and call
 * Step by hand with a fixed time step, so that durations can be counted in steps. The two tests of
 * the speed formula call it directly as a static function and keep no state between calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/car/CarEngine.h"

namespace sv {
namespace {

using Boost = CarEngine::BoostType;
using Refill = CarEngine::RefillMode;
// Fifty steps make one second, so a boost of 4 s takes 200 of them.
constexpr float kStep = 0.02f;

// The component is owned by its game object in the engine's scene, so the car pointer is only
// valid while the engine member lives. A top speed of 100 makes gear speeds read as percentages,
// and a tank of 4 makes each quarter of it one second.
class CarEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        car = &GameObject::Create("Engine").AddComponent<CarEngine>();
        skills.maxSpeed = 100.0f;
        skills.gears = 7;
        skills.maxRPM = 7000.0f;
        skills.boostCapacity = 4.0f;
        skills.gearsNeutralTime = 0.1f;
        car->Setup(skills, false);
    }
    /// Engages the gearbox as the race start does.
    void Launch() {
        // Started but still in neutral, gas only revs the engine, which the start tests rely on.
        // Taking it out of neutral is what lets the gears and the speed respond.
        car->SetStarted(true);
        car->EnableNeutral(false, false, false);
        car->gas = true;
    }
    Engine engine;
    CarEngine* car = nullptr;
    CarEngineSkills skills;
};

TEST_F(CarEngineTest, GearTopSpeedsFollowTheRatios) {
    // The last gear must reach the configured top speed exactly, here 100.
    std::vector<float> expected{23.2f, 36.55f, 50.58f, 64.93f, 78.38f, 90.63f, 100.0f};
    ASSERT_EQ(car->gearMaxSpeeds().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(car->gearMaxSpeeds()[i], expected[i], 0.01f) << i;
}

TEST_F(CarEngineTest, TooManyGearsAreKeptToTheSevenRatios) {
    // Setup runs a second time on the same component and must replace the earlier gear table, not
    // add to it. The last of the seven gears still ends at the top speed.
    skills.gears = 9;
    car->Setup(skills, false);
    EXPECT_EQ(car->numGears(), 7);
    EXPECT_FLOAT_EQ(car->gearMaxSpeeds().back(), 100.0f);
}

TEST_F(CarEngineTest, BoostAcceptanceFollowsKindOrderAndAFullTank) {
    // The tank is full and no step runs in this first part, so the refusals below come from the
    // order of the boosts and not from a drained tank.
    car->SetBoostPercentage(1.0f);
    car->EnableBoost(Boost::Coin);
    EXPECT_EQ(car->GetEnabledBoost(), Boost::Coin);
    EXPECT_TRUE(car->CanEnableBoost(Boost::Input)) << "Input 4 outranks Coin 2";
    car->EnableBoost(Boost::Floor);
    EXPECT_FALSE(car->CanEnableBoost(Boost::Input)) << "Floor 5 outranks Input";
    EXPECT_FALSE(car->CanEnableBoost(Boost::Floor)) << "the same kind is not accepted again";

    car->EnableBoost(Boost::None);
    // With no boost running, order plays no part. Even a thousandth short of full is enough to
    // refuse Input.
    car->SetBoostPercentage(0.999f);
    EXPECT_FALSE(car->CanEnableBoost(Boost::Input));
    car->SetBoostPercentage(1.0f);
    EXPECT_TRUE(car->CanEnableBoost(Boost::Input));
}

TEST_F(CarEngineTest, InputDrainsTheTankWhileTemporaryBoostsLetItRefill) {
    Launch();
    car->SetBoostPercentage(1.0f);
    car->EnableBoost(Boost::Input);
    car->Step(kStep, Refill::Jump, 0.0f);
    // A full tank holds 4 s and one step takes 0.02 s, leaving 3.98.
    EXPECT_NEAR(car->boostRemainingInSeconds(), 4.0f - kStep, 1e-5f) << "no refill in the air while Input runs";

    car->EnableBoost(Boost::None);
    car->SetBoostPercentage(0.5f);
    car->EnableBoost(Boost::Floor);
    car->Step(kStep, Refill::Jump, 0.0f);
    // Half the tank is 2 s. A floor boost does not draw on it, so the normal refill and the extra
    // for being in the air both add up over the step.
    EXPECT_NEAR(car->boostRemainingInSeconds(), 2.0f + (skills.boostRefill + CarEngine::BOOST_AIR_REFILL) * kStep,
                1e-5f);
    // Sixty steps are 1.2 s, a little past the floor boost's duration.
    for (int i = 0; i < 60; ++i) car->Step(kStep, Refill::Move, 0.0f);
    EXPECT_EQ(car->GetEnabledBoost(), Boost::None) << "a floor boost runs out after 1 s";
}

TEST_F(CarEngineTest, AnInputBoostEndsWhenTheTankIsEmpty) {
    Launch();
    car->SetBoostPercentage(1.0f);
    car->EnableBoost(Boost::Input);
    int steps = 0;
    while (car->GetEnabledBoost() == Boost::Input && steps < 1000) {
        car->Step(kStep, Refill::Move, 0.0f);
        ++steps;
    }
    EXPECT_EQ(car->GetEnabledBoost(), Boost::None);
    // 4 s at 0.02 s a step is about 200 steps; two steps of slack absorb rounding in the repeated
    // subtraction.
    EXPECT_NEAR(steps * kStep, skills.boostCapacity, 2 * kStep);
}

TEST_F(CarEngineTest, StartQualityBands) {
    // With MaxSpeed 100 the band is Lerp(0.2, 0.05, 70/90) of max rpm.
    float band = (0.2f + (0.05f - 0.2f) * (70.0f / 90.0f)) * 7000.0f;
    EXPECT_NEAR(car->rpmBestStart(), 0.75f * 7000.0f - band / 2, 0.5f);
    EXPECT_NEAR(car->rpmNiceLowStart(), car->rpmBestStart() - band, 0.5f);
    EXPECT_NEAR(car->rpmSkidStart(), car->rpmBestStart() + 2 * band, 0.5f);

    struct Case {
        float rpm;
        CarEngine::StartType expected;
    };
    // Apart from the first, the cases sit exactly on a threshold and expect the class that begins
    // there, so the lower bounds are inclusive. One rpm below the first threshold is still Normal.
    const Case cases[] = {
        {car->rpmNiceLowStart() - 1, CarEngine::StartType::Normal},
        {car->rpmNiceLowStart(), CarEngine::StartType::Nice},
        {car->rpmBestStart(), CarEngine::StartType::Best},
        {car->rpmNiceHighStart(), CarEngine::StartType::Nice},
        {car->rpmSkidStart(), CarEngine::StartType::Skid},
    };
    for (const Case& c : cases) EXPECT_EQ(car->ClassifyStart(c.rpm), c.expected) << c.rpm;

    // Revving in neutral reaches the rpm that the start reads.
    car->SetStarted(true);
    car->gas = true;
    // A single long step: the time needed to gain the whole best rpm from zero, plus a millisecond
    // so that rounding cannot leave it just short.
    car->Step(car->rpmBestStart() / car->GetRPMIncreaseOnNeutral() + 0.001f, Refill::None, 0.0f);
    EXPECT_EQ(car->CheckStart(), CarEngine::StartType::Best);
}

TEST_F(CarEngineTest, TheTutorialCannotStartWithAWheelSpin) {
    car->Setup(skills, true);
    // The skid threshold is moved beyond the rpm the engine can reach, so even ten seconds of gas
    // end at the limit and count as Nice.
    EXPECT_GT(car->rpmSkidStart(), skills.maxRPM);
    car->SetStarted(true);
    car->gas = true;
    for (int i = 0; i < 500; ++i) car->Step(kStep, Refill::None, 0.0f);
    EXPECT_FLOAT_EQ(car->rpm(), skills.maxRPM);
    EXPECT_EQ(car->CheckStart(), CarEngine::StartType::Nice);
}

TEST_F(CarEngineTest, AboveTopSpeedTheExcessGoesAtOnceWithoutGasAndGraduallyWithIt) {
    std::vector<float> ratios{1.0f};
    // Speed 120 over a limit of 100, no gas. The single ratio of 1 makes the gear's own limit
    // equal to the top speed, so only the top speed rule acts.
    float noGas = CarEngine::CalcSpeedUnits(0.0f, 1, ratios, 10, 10, 120, 100, 7000, 800, 7000, 1, 1, kStep);
    EXPECT_FLOAT_EQ(noGas, 100.0f);
    float withGas = CarEngine::CalcSpeedUnits(1.0f, 1, ratios, 10, 10, 120, 100, 7000, 800, 7000, 1, 1, kStep);
    EXPECT_GT(withGas, 100.0f);
    EXPECT_LT(withGas, 120.0f);
}

TEST_F(CarEngineTest, ADriftSlowsTheCarUnlessABoostRuns) {
    std::vector<float> ratios{1.0f};
    float drift = CarEngine::CalcSpeedUnits(1.0f, 1, ratios, 10, 10, 50, 100, 6000, 800, 7000, 1, -1, kStep);
    EXPECT_LT(drift, 50.0f);
    // Differs from the call above only in the fifth argument, 30 instead of 10, the acceleration
    // with the boost included. That is enough to turn a loss of speed into a gain.
    float boosted = CarEngine::CalcSpeedUnits(1.0f, 1, ratios, 10, 30, 50, 100, 6000, 800, 7000, 1, -1, kStep);
    EXPECT_GT(boosted, 50.0f) << "with a boost the drift adds a tenth of the plain acceleration";
}

TEST_F(CarEngineTest, FullThrottleClimbsThroughTheGearsTowardsTopSpeed) {
    Launch();
    int shifts = 0;
    int lastGear = car->gear();
    bool sawNeutralDuringShift = false;
    // One minute of driving.
    for (int i = 0; i < 60 * 50; ++i) {
        car->Step(kStep, Refill::Move, 0.0f);
        if (car->gear() != lastGear) {
            ++shifts;
            lastGear = car->gear();
            // The gear number changes at the start of the shift, while the gearbox is still in
            // neutral, so both flags are read on that same step.
            sawNeutralDuringShift |= car->neutral() && car->shiftingUp();
        }
        EXPECT_LE(car->speedUnits(), 100.0f + 1e-3f);
    }
    EXPECT_EQ(car->gear(), 7);
    // Any drop to a lower gear and back would add two to the count, so exactly six also proves
    // that the gearbox does not hunt between gears.
    EXPECT_EQ(shifts, 6) << "one shift per gear, never back down under full throttle";
    EXPECT_TRUE(sawNeutralDuringShift);
    EXPECT_GT(car->speedUnits(), 95.0f);
    EXPECT_GT(car->distanceDrivenInUnits(), 1000.0f);
}

TEST_F(CarEngineTest, AWheelSpinStartLosesGripThatWearsOff) {
    Launch();
    car->SetPerfectStartAcceleration(CarEngine::StartType::Skid);
    EXPECT_FLOAT_EQ(car->wheelSpinGripLoss(), 1.0f);
    EXPECT_FLOAT_EQ(car->GetCurrentAccelerationUnits(), 0.0f);
    // 125 * 0.02 = 2.5 s.
    for (int i = 0; i < 125; ++i) car->Step(kStep, Refill::Move, 0.0f);
    EXPECT_NEAR(car->wheelSpinGripLoss(), 0.0f, 1e-4f) << "2.5 s for a full loss";
}

}  // namespace
}  // namespace sv

/*
 * Checks what a race records and shows: time texts, trick labels, timed supressors, the running
 * order and the final result. The standings tests run no frames. They place cars on the road by
 * hand, register them in one status object and ask for each sort themselves, so every change of
 * position comes from a call in the test. The result is then filled from the list of racers
 * together with that status.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/RaceCurrentStatus.h"
#include "race/RaceResult.h"
#include "race/RaceTime.h"
#include "race/Trick.h"
#include "race/car/Car.h"

namespace sv {
namespace {

TEST(RaceTimeTest, TextsRoundAndCarry) {
    struct Case {
        float seconds;
        const char* text;
    };
    // The time is rounded to whole milliseconds before it is split: 59.9996 s becomes 60000 ms and
    // carries into the minute, while 59.9994 s becomes 59999 ms and does not. A negative time
    // means none and is shown as dashes.
    const Case cases[] = {{74.25f, "01:14.250"}, {59.9994f, "00:59.999"}, {0.0f, "00:00.000"},
                          {-1.0f, "--:--.---"},  {59.9996f, "01:00.000"}, {600.0f, "10:00.000"}};
    for (const Case& c : cases) EXPECT_EQ(RaceTime(c.seconds).ToString(), c.text) << c.seconds;
    EXPECT_EQ(RaceTime(-1.0f).milliseconds(), -1);
}

TEST(TrickTest, KeysAndColoursByType) {
    EXPECT_EQ(Trick::GetLocalizationKeyWithType(Trick::TrickType::MoneyBox), "TrickMoneyBox");
    // 99 reaches the fallback: an unknown type gives an empty key and, below, opaque black instead
    // of failing.
    EXPECT_EQ(Trick::GetLocalizationKeyWithType(static_cast<Trick::TrickType>(99)), "");
    EXPECT_EQ(Trick(Trick::TrickType::PerfectStart, 0, 50, true).GetBackgroundColor(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Trick(Trick::TrickType::GoodStart, 0, 30, true).GetBackgroundColor(), glm::vec4(1, 0.45f, 0, 1));
    EXPECT_EQ(Trick(static_cast<Trick::TrickType>(99), 0, 0, true).GetBackgroundColor(), glm::vec4(0, 0, 0, 1));
}

TEST(SupressorTest, AWindowCountsGameTimeAndReRegisteringRestartsIt) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    // Ten seconds pass first, so a window measured from the start of the game instead of from its
    // registration would already be over.
    for (int i = 0; i < 100; ++i) engine.Frame(0.1);
    EXPECT_FALSE(Supressor::IsSupressed("NeverStored"));
    Supressor::AddSupressor(Supressor("Hit", 0.5f));
    for (int i = 0; i < 4; ++i) engine.Frame(0.1);
    EXPECT_TRUE(Supressor::IsSupressed("Hit")) << "0.4 s in";
    // The fifth frame brings the window to its full 0.5 s, and at that point it no longer holds.
    // Registering the same name again opens a new one from the current time.
    engine.Frame(0.1);
    EXPECT_FALSE(Supressor::IsSupressed("Hit")) << "0.5 s in";
    Supressor::AddSupressor(Supressor("Hit", 0.5f));
    EXPECT_TRUE(Supressor::IsSupressed("Hit"));
}

/// Cars with a racer each, placed on the road by hand.
class StandingsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Scenes().CreateScene("Test"); }
    // Puts the racer into `racers` and its car into `status`, the two sources a result is filled
    // from. The player number ties them together, so it must differ for each car.
    Car& AddCar(int number, bool local = false, RaceLocation at = {}) {
        Car& car = GameObject::Create("Car").AddComponent<Car>();
        Racer racer;
        racer.profile.playerNumber = number;
        racer.profile.isLocalPlayer = local;
        racers.push_back(racer);
        car.Initialize(racer);
        car.SetRaceLocation(at);
        status.PlayerStartedRace(car);
        return car;
    }
    int PositionOf(const Car& car) { return status.GetPlayerCurrentStatus(car)->racePosition; }

    Engine engine;
    RaceCurrentStatus status;
    std::vector<Racer> racers;
};

TEST_F(StandingsTest, FinishTimesComeFirstThenRoadOrder) {
    Car& a = AddCar(1, true, {3, 0, 0.5f});
    Car& b = AddCar(2, false, {1, 0, 0.1f});
    Car& c = AddCar(3, false, {0, 2, 0.9f});
    Car& d = AddCar(4, false, {0, 2, 0.95f});
    // The finished cars are on sections 0 and 1, behind the player on section 3, so a sort by road
    // alone would put them last.
    status.PlayerCrossedFinishLine(c, 40.0f);
    status.PlayerCrossedFinishLine(b, 42.0f);
    status.UpdateRacePositions();
    EXPECT_EQ(PositionOf(c), 1) << "finished cars by time, wherever they are";
    EXPECT_EQ(PositionOf(b), 2);
    EXPECT_EQ(PositionOf(a), 3) << "a finished opponent stays ahead of the unfinished player further along";
    EXPECT_EQ(PositionOf(d), 4);
    for (const RacePlayerCurrentStatus& s : status.playerStatus) EXPECT_TRUE(s.overtaked) << "the first sort";
    // From here on the flag marks the cars that have lost a place. Moving `d` from section 0 to 4
    // takes it past `a` on section 3: `a` is flagged and `d` is not.
    status.StartOvertakingSystem();
    d.SetRaceLocation({4, 0, 0.0f});
    status.UpdateRacePositions();
    EXPECT_EQ(PositionOf(d), 3);
    EXPECT_TRUE(status.GetPlayerCurrentStatus(a)->overtaked);
    EXPECT_FALSE(status.GetPlayerCurrentStatus(d)->overtaked);
    EXPECT_EQ(status.GetPlayerCurrentResult(7), nullptr);
}

TEST_F(StandingsTest, CarsLevelOnTheRoadKeepThePreviousOrder) {
    Car& a = AddCar(1, false, {0, 1, 0.5f});
    Car& b = AddCar(2, false, {0, 1, 0.6f});
    status.UpdateRacePositions();
    EXPECT_EQ(PositionOf(b), 1);
    a.SetRaceLocation({0, 1, 0.6f});
    // Sorted three times because a tie that swapped the cars on each pass could look right after a
    // single one.
    for (int i = 0; i < 3; ++i) status.UpdateRacePositions();
    EXPECT_EQ(PositionOf(b), 1) << "a tie compares equal and the sort is stable";
    EXPECT_EQ(PositionOf(a), 2);
}

TEST_F(StandingsTest, ResultsAtVictoryAndGameOver) {
    Car& local = AddCar(1, true, {2, 0, 0.2f});
    Car& finished = AddCar(2, false, {5, 0, 0.0f});
    AddCar(3, false, {1, 0, 0.0f});
    // A ghost's outcome comes from its recording: here it was destroyed on section 4.
    racers.push_back({});
    RacerProfile& ghost = racers.back().profile;
    ghost.playerNumber = 4;
    ghost.hasValidGhost = true;
    ghost.ghostLastLocation = {4, 1, 0.5f};
    ghost.ghostDamaged = true;
    status.PlayerCrossedFinishLine(local, 61.0f);
    status.PlayerCrossedFinishLine(finished, 60.0f);

    RaceResult result;
    float bestLap = 0.0f;
    // The flag says the player finished. The callback is given the player's time, here 61 s, and
    // its answer decides whether the result is marked as a record.
    result.Populate({&racers, &status, true, [&](float t) {
                         bestLap = t;
                         return true;
                     }});
    ASSERT_EQ(result.playerResults.size(), 4u);
    // Four racers: the winner gets 3 points and the last gets none. The order is 60 s, 61 s, the
    // car without a time, then the destroyed ghost.
    EXPECT_EQ(result.playerResults[0].racePoints, 3);
    EXPECT_FLOAT_EQ(result.playerResults[0].raceFinishTime, 60.0f);
    EXPECT_EQ(result.playerResults[1].racePlayerInfo, racers[0].info);
    EXPECT_TRUE(result.playerResults[1].isLocalRecord);
    EXPECT_FLOAT_EQ(bestLap, 61.0f);
    EXPECT_FLOAT_EQ(result.playerResults[2].raceFinishTime, 0.0f) << "without a time after every finished racer";
    EXPECT_TRUE(result.playerResults[3].isCarDamaged) << "the destroyed ghost comes last";
    EXPECT_EQ(result.playerResults[3].racePoints, 0);
    EXPECT_EQ(result.GetLocalRacePlayerResult()->racePosition, 2);

    // The same race read as a game over: the player's 61 s in the status no longer count, and he
    // is ranked among the destroyed cars. Those are ordered by the distance they reached, so the
    // ghost on section 4 is third and the player on section 2 fourth. No callback is needed, as
    // there is no time to compare.
    result.Populate({&racers, &status, false, {}});
    RacePlayerResult* mine = result.GetLocalRacePlayerResult();
    EXPECT_TRUE(mine->isCarDamaged) << "game over";
    EXPECT_FLOAT_EQ(mine->raceFinishTime, 0.0f);
    EXPECT_EQ(mine->racePosition, 4) << "behind every undamaged racer, even one with no time";
    EXPECT_TRUE(result.playerResults[2].isCarDamaged)
        << "the destroyed ghost got to section 4, further than the player's section 2";
}

}  // namespace
}  // namespace sv

/*
 * Runs whole races and checks the game manager's course from the intro through the countdown, the
 * race and a pause to the finish. Each test starts a race on the fixture's default track, advances
 * it frame by frame and calls the manager or a car directly to force the next step. State changes
 * are checked mostly after a further frame, because the cars' state machines catch up there. The
 * last test looks only at the surfaces prepared when the race is set up.
 */
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "app/boot/NavigationManager.h"
#include "engine/platform/Display.h"
#include "engine/render/Material.h"
#include "race/drivers/ControlHandlerScreen.h"
#include "track/RoadSurfaceData.h"

namespace sv {
namespace {

using test::RaceFixture;

class RaceFlowTest : public ::testing::Test, public RaceFixture {
protected:
    // Only the track is built here. The race itself is started by each test, which can still
    // change the fixture first, as the surfaces test does.
    RaceFlowTest() { BuildDefaultTrack(); }
    test::RaceCatalogue catalogue;
};

TEST_F(RaceFlowTest, FromTheGridThroughTheCountdownToTheRace) {
    int countdowns = 0;
    EventManager::Subscribe(&EventManager::onGameRaceCountdownStarted, *EventManager::Current(), [&] { ++countdowns; });
    GameManager& g = StartRace(3);
    ASSERT_EQ(g.cars.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.cars[static_cast<std::size_t>(i)]->GetPlayerNumber(), i + 1);
    // The manager and the cars write their current state into their object names, so the name
    // shows which state was entered.
    EXPECT_EQ(g.gameObject().name, "GameManager - Intro");
    Frame();
    EXPECT_TRUE(In(Local(), CarStateType::StartingLine));
    EXPECT_EQ(Local().gameObject().name, "Car 1 - StartingLine");
    EXPECT_FLOAT_EQ(CarOf(2).transform().Position().x, Local().startingLineOffset().x - 5.0f) << "the intro grid";

    // Leaves the intro grid, where car 2 stood 5 units aside in x, and puts every car on its own
    // starting offset.
    g.StartGame();
    Frame();
    EXPECT_TRUE(In(Local(), CarStateType::RevStart));
    EXPECT_EQ(Local().transform().Position(), Local().startingLineOffset()) << "every racer starts from one point";
    auto* touch = dynamic_cast<ControlHandlerScreen*>(Local().controlHandler());
    ASSERT_NE(touch, nullptr);
    PointerEventData finger;
    finger.pointerId = 1;
    finger.position = {100.0f, 100.0f};
    // The finger goes down here and is not lifted again: it sets off the countdown, and holding it
    // until the green gives the "normal" start checked below.
    touch->OnPointerDown(finger);
    Frame(3);
    EXPECT_EQ(countdowns, 1) << "once, however long the finger stays";

    // Any value but zero would do: it shows that the start really resets the counter.
    NavigationManager::instance().boostsLastRace = 7;  // left over from an earlier race
    g.StartRace();
    Frame();
    EXPECT_TRUE(In(Local(), CarStateType::Move));
    EXPECT_TRUE(g.IsGameOnRace());
    EXPECT_TRUE(Screen::KeepAwake()) << "the display stays lit while racing";
    EXPECT_EQ(NavigationManager::instance().boostsLastRace, 0) << "the start counts the race's boosts afresh";
    EXPECT_EQ(NavigationManager::instance().lastStartResult, "normal") << "the finger held through the countdown";
    Frame(50);
    // One frame ran right after the start and 50 more here: 51 * 0.02 = 1.02 s on the race clock.
    EXPECT_NEAR(g.elapsedPlayedTime, 51 * 0.02f, 1e-3f);
    for (const Ref<Car>& car : g.cars) {
        EXPECT_GT(car->transform().Position().z, car->startingLineOffset().z + 2.0f) << car->gameObject().name;
    }

    g.PauseRace();
    EXPECT_EQ(g.gameObject().name, "GameManager - Pause");
    EXPECT_FALSE(Screen::KeepAwake()) << "paused, the system may dim the display again";
    float clock = g.elapsedPlayedTime;
    Frame(10);
    EXPECT_FLOAT_EQ(g.elapsedPlayedTime, clock) << "pausing stops the race clock";
    g.ResumeRace();
    Frame(5);
    EXPECT_GT(g.elapsedPlayedTime, clock);
    EXPECT_TRUE(g.IsGameOnRace());
}

TEST_F(RaceFlowTest, TheLocalFinishIsAVictoryAndOpponentsFinishOnTheRunningClock) {
    GameManager& g = StartRace(1);
    RunToGreen();
    int crossings = 0;
    EventManager::Subscribe(&EventManager::onCarCrossedFinishLine, *EventManager::Current(),
                            [&](Car*) { ++crossings; });
    // Lets the clock run for 200 frames, so the finish time is clearly above zero. The cars need
    // not reach the line, as the crossing is called directly.
    Frame(200);
    Local().CrossFinishLine();
    EXPECT_TRUE(g.IsGameFinishedWithVictory());
    float finish = g.raceCurrentStatus().GetPlayerCurrentStatus(Local())->raceFinishTime;
    // Compared before another frame runs: the clock goes on after the victory, and the two values
    // would drift apart.
    EXPECT_FLOAT_EQ(finish, g.elapsedPlayedTime);
    Local().CrossFinishLine();
    EXPECT_EQ(crossings, 1) << "a second crossing raises nothing";
    Frame(2);
    EXPECT_TRUE(In(Local(), CarStateType::Finish));
    Frame(100);
    // Crosses 102 frames after the player, about 2 s on the same clock, so its time must be the
    // later one.
    CarOf(2).CrossFinishLine();
    float later = g.raceCurrentStatus().GetPlayerCurrentStatus(CarOf(2))->raceFinishTime;
    EXPECT_GT(later, finish) << "the clock kept running after the victory";
    RaceResult& result = g.raceResult();
    ASSERT_EQ(result.playerResults.size(), 2u);
    EXPECT_EQ(result.GetLocalRacePlayerResult()->racePosition, 1);
    bool collisionClear = false;
    // Looks through all the tricks, since their order and number depend on how the race went.
    for (const auto& trick : g.performedTricks) collisionClear |= trick->type == Trick::TrickType::CollisionClear;
    EXPECT_TRUE(collisionClear) << "a race without collisions";
}

TEST_F(RaceFlowTest, SurfacesThatNameAMarksColourGetTheirMarksMaterialAtSetUp) {
    auto asphalt = std::make_shared<RoadSurfaceData>();
    auto sand = std::make_shared<RoadSurfaceData>();
    sand->type = RoadSurfaceData::SurfaceType::Sand;
    sand->skidMarksColor = glm::vec4(0.5f, 0.41f, 0.27f, 0.6f);
    // The list is indexed by surface type, so it needs a slot for every type; those without a
    // record stay null.
    surfaces.assign(RoadSurfaceData::kSurfaceTypeCount, nullptr);
    surfaces[0] = asphalt;
    surfaces[static_cast<std::size_t>(RoadSurfaceData::SurfaceType::Sand)] = sand;
    GameManager& g = StartRace(1);
    // The manager hands out a record of its own, not the catalogue's: the material is set on this
    // one, while the shared `sand` must stay untouched for later races.
    auto marked = g.SurfaceRecord(static_cast<int>(RoadSurfaceData::SurfaceType::Sand));
    ASSERT_NE(marked->skidMarksMaterial, nullptr) << "without a material the wheels leave no marks";
    EXPECT_EQ(marked->skidMarksMaterial->GetColor("_Color"), *sand->skidMarksColor);
    EXPECT_EQ(sand->skidMarksMaterial, nullptr) << "the catalogue's record stays as it was";
    EXPECT_EQ(g.SurfaceRecord(0)->skidMarksMaterial, nullptr) << "no colour, no marks";
}

}  // namespace
}  // namespace sv

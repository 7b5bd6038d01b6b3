/*
 * Plays the race camera through its states, from the grid fly-by over the countdown to the chase,
 * by stepping a whole test race frame by frame. A test starts a race with a given number of
 * opponents, runs one frame so that the first state is in place, and then moves on with time,
 * taps, events or game calls. It reads the results from the state, the lens, the car's controls
 * and the race screen. The steps build on one another, so the waits between them cannot be
 * reordered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RaceHudTestSupport.h"
#include "core/EventManager.h"
#include "race/car/CarEngine.h"
#include "race/drivers/ControlHandler.h"
#include "racehud/camera/CameraStateIntro.h"
#include "racehud/camera/CameraStateRevStart.h"
#include "racehud/camera/CameraTravelPath.h"
#include "racehud/results/LeaderboardResume.h"
#include "visuals/CameraPostProcess.h"

namespace sv {
namespace {

using test::CameraFixture;

class CameraFlowTest : public ::testing::Test, public CameraFixture {
protected:
    CameraFlowTest() { BuildDefaultTrack(); }

    // Runs the nearest whole number of frames. Cutting instead would lose a frame whenever the
    // float quotient falls just short of a whole number.
    void Seconds(float seconds) { Frame(static_cast<int>(std::lround(seconds / kFrame))); }
    ControlHandler& Driver() { return *Local().controlHandler(); }
};

TEST_F(CameraFlowTest, TheFlyByPresentsEachRacerAndATapHandsOverToTheStart) {
    std::vector<int> cards;
    int gridInfoEnds = 0;
    EventManager& hub = *EventManager::Current();
    EventManager::Subscribe(&EventManager::onShowingPlayerGridInfo, hub, [&](int n) { cards.push_back(n); });
    EventManager::Subscribe(&EventManager::onFinishPlayerGridInfo, hub, [&] { ++gridInfoEnds; });
    CarCamera& r = StartRaceWithCamera(3);
    Frame();
    ASSERT_EQ(StateType(), CameraStateType::Intro);
    EXPECT_EQ(r.gameObject().name, "CarCamera - Intro");
    auto& intro = dynamic_cast<CameraStateIntro&>(*r.stateMachine()->state());
    // Four seconds plus 3.6 for each opponent: 14.8 s for three. The cards come at 1 s and 4 s and
    // then every 3.6 s.
    EXPECT_NEAR(intro.introSideTravelPath()->GetTotalTime(), 4.0f + 3.6f * 3, 1e-4f);
    EXPECT_EQ(intro.nextPlayerInfoTimes(), (std::vector<float>{1.0f, 4.0f, 7.6f, 11.2f}));
    EXPECT_TRUE(intro.IsTravellingGrid());
    EXPECT_TRUE(hud->touchSwallow->gameObject().ActiveSelf());

    Seconds(0.9f);
    EXPECT_TRUE(cards.empty());
    Seconds(0.2f);
    EXPECT_EQ(cards, std::vector<int>{1});
    Seconds(3.0f);
    EXPECT_EQ(cards, (std::vector<int>{1, 2}));

    // The tap comes before the third card at 7.6 s, so the count stays at two to the end. The
    // hand-over follows between 0.2 and 0.4 s after it.
    hud->touchSwallow->OnPointerUp();
    EXPECT_FALSE(hud->touchSwallow->gameObject().ActiveSelf()) << "the catcher goes with the fly-by";
    EXPECT_FALSE(intro.introSideTravelPath()->isRunning());
    hud->touchSwallow->OnPointerUp();  // A second tap finds nothing to skip.
    Seconds(0.2f);
    EXPECT_EQ(gridInfoEnds, 0) << "the black flash holds first";
    EXPECT_EQ(StateType(), CameraStateType::Intro);
    Seconds(0.2f);
    EXPECT_EQ(gridInfoEnds, 1);
    EXPECT_EQ(StateType(), CameraStateType::RevStart) << "no cup: the game starts at once";
    EXPECT_FALSE(game->IsGameIntro());
    EXPECT_EQ(cards.size(), 2u);
}

TEST_F(CameraFlowTest, TheRaceIsBlurredBehindTheStandingsWhileTheyShow) {
    CarCamera& r = StartRaceWithCamera(1);
    Frame();
    LeaderboardResume& board =
        GameObject::Create("Standings", &hud->transform(), false).AddComponent<LeaderboardResume>();
    board.ShowRaceResults(-1);
    EXPECT_TRUE(r.postProcess->enableBackgroundBlur);
    board.gameObject().SetActive(false);
    EXPECT_FALSE(r.postProcess->enableBackgroundBlur);
}

TEST_F(CameraFlowTest, TheOpponentsFadeInOverTheFlyBysFirstSecond) {
    StartRaceWithCamera(2);
    Frame();
    Seconds(0.5f);
    // Half a second in, a one-second fade stands at 0.5; the tolerance covers the extra frame run
    // before.
    EXPECT_NEAR(CarOf(2).ghostOpacity, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(Local().ghostOpacity, 1.0f) << "the player's car is not faded";
    Seconds(0.6f);
    for (int n : {2, 3}) EXPECT_FLOAT_EQ(CarOf(n).ghostOpacity, 1.0f);
}

TEST_F(CameraFlowTest, TheCountdownNarrowsTheViewAndTheRaceBlendsIntoTheChase) {
    CarCamera& r = StartRaceWithCamera(1);
    Frame();
    game->StartGame();
    Frame();
    ASSERT_EQ(StateType(), CameraStateType::RevStart);
    EXPECT_TRUE(Driver().isControlEnabled) << "the player may rev on the grid";
    EXPECT_TRUE(r.IsRevShaking());
    // The cast throws if another state is current. The reference serves until the change to Race,
    // which brings in a new state object.
    auto& countdown = dynamic_cast<CameraStateRevStart&>(*r.stateMachine()->state());
    const float lastFov = r.GetTravelPathWithId("RevStart")->chunks.back().fov;
    EXPECT_FLOAT_EQ(countdown.fovAnimationTarget(), lastFov);

    Seconds(3.5f);  // The countdown's first tick comes 3.5 s after it starts: the path has ended by then.
    EXPECT_FALSE(r.GetTravelPathWithId("RevStart")->isRunning());
    // Each tick lowers the target by 2 from the previous target, not from the lens's present
    // angle: the third gives lastFov - 6 even with the lens still on its way to lastFov - 4.
    for (int tick = 1; tick <= 4; ++tick) {
        EventManager::Raise(&EventManager::onGameRaceCountdownChanged);
        EXPECT_FLOAT_EQ(countdown.fovAnimationTarget(), lastFov - 2.0f * static_cast<float>(tick));
        Seconds(tick == 2 ? 0.3f : 1.0f);  // The third tick comes while the second's spring still runs.
    }
    EXPECT_NEAR(ChildCamera().fieldOfView, lastFov - 8.0f, 1e-3f) << "settled on the last tick's target";

    game->StartRace();
    EXPECT_FALSE(Driver().isControlEnabled) << "no control through the hand-over";
    EventManager::Raise(&EventManager::onGameRaceCountdownChanged);
    EXPECT_FLOAT_EQ(countdown.fovAnimationTarget(), lastFov - 8.0f) << "ticks after the start are ignored";
    // The checks at 1.6 s and 2.6 s after the start enclose the moment of the hand-over.
    Seconds(1.6f);
    EXPECT_EQ(StateType(), CameraStateType::RevStart);
    EXPECT_FALSE(r.IsRevShaking());
    Seconds(1.0f);
    EXPECT_EQ(StateType(), CameraStateType::Race);
    EXPECT_TRUE(Driver().isControlEnabled);
    EXPECT_TRUE(r.IsCameraOnRace());
}

TEST_F(CameraFlowTest, TheTutorialFlyByIgnoresTapsInItsFirstSecond) {
    CarCamera& r = StartRaceWithCamera(1, true);
    Frame();
    ASSERT_EQ(StateType(), CameraStateType::TutorialIntro);
    EXPECT_EQ(r.gameObject().name, "CarCamera - TutorialIntro");
    Seconds(0.5f);
    hud->touchSwallow->OnPointerUp();
    EXPECT_TRUE(r.GetTravelPathWithId("IntroSide")->isRunning());
    Seconds(0.6f);
    hud->touchSwallow->OnPointerUp();
    EXPECT_FALSE(r.GetTravelPathWithId("IntroSide")->isRunning());
    Seconds(0.5f);
    EXPECT_EQ(StateType(), CameraStateType::RevStart);
}

/// The chase camera's motion frame to frame at a steady speed on a straight: the largest change of the distance it
/// moves from one frame to the next, as a share of that distance. A camera that follows a car seen only at its
/// physics steps stands still in some frames and jumps double in others (a change of 100 %); a change of the car's
/// own pace (a gear) shows as a single change of some 20 %.
float ChaseJudder(CameraFlowTest& t, double frameSeconds) {
    CarCamera& r = *t.rig;
    t.Frame();
    t.game->StartGame();
    t.Frame();
    t.game->StartRace();
    // Entering the chase directly skips the hand-over, which would otherwise take up part of the
    // measured time.
    r.stateMachine()->SetState(CameraStateType::Race);
    CarEngine& engine = *t.Local().engine;
    float worst = 0.0f;
    glm::vec3 last = r.transform().Position();
    float lastStep = -1.0f;
    int frames = static_cast<int>(std::lround(3.0 / frameSeconds));
    for (int i = 0; i < frames; ++i) {
        // Set again every frame so that the car's own acceleration does not count as judder.
        engine.SetSpeedUnits(40.0f);
        t.engine.Frame(frameSeconds);
        glm::vec3 p = r.transform().Position();
        float step = glm::length(p - last);
        last = p;
        // The first half lets the camera settle: at 60 frames a second, comparing starts at index
        // 91 of 180 frames. Steps of 0.5 and then 0.6 give 0.2. The wait also keeps the -1 in
        // lastStep from being used as a divisor.
        if (i > frames / 2) worst = std::max(worst, std::abs(step - lastStep) / lastStep);
        lastStep = step;
    }
    return worst;
}

TEST_F(CameraFlowTest, TheChaseIsSmoothAtSixtyFramesASecond) {
    StartRaceWithCamera(0);
    // The limit lies between a gear change's 20 % and the 100 % of a camera tied to the physics
    // steps.
    EXPECT_LT(ChaseJudder(*this, 1.0 / 60.0), 0.3f);
}

TEST_F(CameraFlowTest, TheChaseIsSmoothAtThirtyFramesASecond) {
    StartRaceWithCamera(0);
    EXPECT_LT(ChaseJudder(*this, 1.0 / 30.0), 0.3f);
}

}  // namespace
}  // namespace sv

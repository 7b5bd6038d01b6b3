// A new player's first race: from a fresh start through the loading screen into the tutorial race, driven by
// touches alone to the finish, both of the tutorial's prompts answered on the way; and its start on the keyboard.
#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDTutorial.h"

namespace sv {
namespace {

constexpr double kRaceTimeoutSeconds = 240.0;
constexpr double kMidRaceSeconds = 20.0;
constexpr double kNitroShotSeconds = 0.5;  ///< Into the nitro's burn.

constexpr double kSteerPromptGuardSeconds = HUDTutorial::kSteerTapGuardSeconds + 0.3;

bool SteerPromptShows() {
    HUDManager* hud = HUDManager::Current();
    Transform* root = hud ? hud->hudTutorialRoot.Get() : nullptr;
    HUDTutorial* tutorial = root ? root->gameObject().GetComponentInChildren<HUDTutorial>(true) : nullptr;
    Transform* steer = tutorial ? tutorial->tutorialSteerRoot.Get() : nullptr;
    return steer && steer->gameObject().ActiveInHierarchy();
}

TEST(TutorialRace, AFreshStartPlaysTheTutorialRaceToVictoryByTouch) {
    Journey journey("tutorial-race", {960, 540});
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    GameManager* race = RaceDriver::Race();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(race->isTutorial());
    EXPECT_EQ(race->cars.size(), race->race.racers.size());
    ASSERT_NE(race->GetLocalPlayerCar(), nullptr);

    // The fly-by presents the racers; a tap after its first second skips the rest of it.
    journey.Seconds(3.0);
    journey.Shot("flyby");
    driver.Tap();
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race()->stateType() == GameManagerStateType::TutorialStart; },
                                10.0, "the grid"));
    journey.Seconds(1.0);
    journey.Shot("start");

    // Rev on the grid: a finger held lets the countdown run; it is lifted when the lights go green.
    ASSERT_TRUE(driver.RevAndStart());
    journey.Shot("go");  // The race starts just after "GO", while its burst plays.
    Car& car = *RaceDriver::LocalCar();
    glm::vec3 gridPosition = car.transform().Position();
    driver.DrawRace(false);
    bool midShot = false;
    double burningSince = -1.0;
    bool burningShot = false;
    double elapsed = driver.DriveToTheEnd(kRaceTimeoutSeconds, 0.0, [&](double seconds) {
        if (!midShot && seconds > kMidRaceSeconds) {
            midShot = true;
            driver.Shot("mid-race");
        }
        // The nitro that answered its prompt burns the tank, with sparks at the bar's end.
        bool burning = car.engine && car.engine->GetEnabledBoost() == CarEngine::BoostType::Input;
        if (burning && burningSince < 0.0) burningSince = seconds;
        if (!burningShot && burning && seconds > burningSince + kNitroShotSeconds) {
            burningShot = true;
            driver.Shot("nitro-burning");
        }
    });
    driver.DrawRace(true);
    EXPECT_GT(glm::length(car.transform().Position() - gridPosition), 100.0f) << "the car drove";
    EXPECT_EQ(driver.steerPromptsAnswered(), 1) << "the steer prompt came and a tap let it go";
    EXPECT_EQ(driver.nitroPromptsAnswered(), 1) << "the nitro prompt came and a swipe up answered it";
    EXPECT_GE(NavigationManager::instance().boostsLastRace, 1) << "the swipe up fired the nitro";
    ASSERT_TRUE(RaceDriver::Race()->IsGameFinishedWithVictory()) << "after " << elapsed << " s of race";
    journey.Seconds(1.0);
    journey.Shot("finish");
}

TEST(TutorialRace, AnArrowKeyRevsOnTheGridAndLettingItGoAnswersTheSteerPrompt) {
    Journey journey("tutorial-keys", {960, 540});
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0));
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    journey.Seconds(3.0);
    driver.Tap();
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race()->stateType() == GameManagerStateType::TutorialStart; },
                                10.0, "the grid"));

    Input::SetKey(Key::RightArrow, true);
    const bool started = journey.WaitFor([] { return RaceDriver::Race()->IsGameOnRace(); }, 20.0, "the race");
    Input::SetKey(Key::RightArrow, false);
    ASSERT_TRUE(started) << "an arrow key held on the grid revs and lets the countdown run";
    driver.DrawRace(false);
    ASSERT_TRUE(journey.WaitFor(SteerPromptShows, 60.0, "the steer prompt"));
    journey.Seconds(kSteerPromptGuardSeconds);
    EXPECT_TRUE(SteerPromptShows()) << "the prompt waits for the player";
    journey.HoldKey(Key::LeftArrow, 0.2);
    journey.Frames(2);
    EXPECT_FALSE(SteerPromptShows()) << "letting go of a steering key answers the prompt as a lifted finger does";
}

}  // namespace
}  // namespace sv

// A new player's first race: from a fresh start through the loading screen into the tutorial race, driven by
// touches alone to the finish.
#include <cmath>

#include "Journey.h"
#include "app/boot/SceneLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "track/RoadChunk.h"

namespace sv {
namespace {

constexpr int kRevFinger = 1;
constexpr int kLeftFinger = 2;
constexpr int kRightFinger = 3;
constexpr float kSteerDeadband = 0.12f;  ///< How far off the line the driver lets the car be before steering.
constexpr float kHeadingWeight = 1.5f;   ///< Per radian of heading away from the road.
constexpr double kRaceTimeoutSeconds = 240.0;
constexpr double kNitroRetrySeconds = 4.0;

GameManager* Race() {
    return GameManager::Current();
}

bool LoadingShows() {
    Scene* loading = SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_LOADING);
    return loading != nullptr;
}

/// Plays like a player watching the screen: keeps a finger on the half of the screen towards the road's middle
/// and the road's heading.
class Driver {
public:
    explicit Driver(Journey& journey) : _journey(journey) {}

    void Steer() {
        Car* car = Race() ? Race()->GetLocalPlayerCar() : nullptr;
        RoadChunk* chunk = car ? car->lastRoadChunkVisited() : nullptr;
        int want = 0;
        if (chunk) {
            glm::vec3 position = car->transform().Position();
            float across = chunk->GetPerpendicularPercentageAtWorldPoint(position) * 2.0f - 1.0f;  // -1 left, 1 right
            glm::vec3 road = chunk->GetForwardDirectionAtWorldPoint(position);
            Transform* body = car->yaw ? car->yaw.Get() : &car->transform();
            glm::vec3 heading = body->Forward();
            float turnedRight = std::atan2(glm::cross(road, heading).y, glm::dot(road, heading));
            float error = across + turnedRight * kHeadingWeight;
            if (error > kSteerDeadband) want = -1;
            if (error < -kSteerDeadband) want = 1;
        }
        Hold(want);
    }
    void Hold(int side) {
        EventSystem* events = EventSystem::Current();
        glm::vec2 size = _journey.ScreenSize();
        glm::vec2 left{size.x * 0.2f, size.y * 0.3f};
        glm::vec2 right{size.x * 0.8f, size.y * 0.3f};
        if (side != -1 && _side == -1) events->PointerUp(kLeftFinger, left);
        if (side != 1 && _side == 1) events->PointerUp(kRightFinger, right);
        if (side == -1 && _side != -1) events->PointerDown(kLeftFinger, left);
        if (side == 1 && _side != 1) events->PointerDown(kRightFinger, right);
        _side = side;
    }
    int side() const { return _side; }

private:
    Journey& _journey;
    int _side = 0;
};

TEST(TutorialRace, AFreshStartPlaysTheTutorialRaceToVictoryByTouch) {
    Journey journey("tutorial-race", {960, 540});
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    ASSERT_NE(Race(), nullptr);
    EXPECT_TRUE(Race()->isTutorial());
    EXPECT_EQ(Race()->cars.size(), Race()->race.racers.size());
    ASSERT_NE(Race()->GetLocalPlayerCar(), nullptr);

    // The fly-by presents the racers; a tap after its first second skips the rest of it.
    journey.Seconds(3.0);
    journey.Shot("flyby");
    EventSystem* tapper = EventSystem::Current();
    glm::vec2 middle = glm::vec2(journey.ScreenSize()) * 0.5f;
    tapper->PointerDown(kRevFinger, middle);
    journey.Frames(2);
    tapper->PointerUp(kRevFinger, middle);
    ASSERT_TRUE(
        journey.WaitFor([] { return Race()->stateType() == GameManagerStateType::TutorialStart; }, 10.0, "the grid"));
    journey.Shot("start");

    // Rev on the grid: a finger held lets the countdown run; it is lifted when the lights go green.
    EventSystem* events = EventSystem::Current();
    glm::vec2 centre = glm::vec2(journey.ScreenSize()) * 0.5f;
    events->PointerDown(kRevFinger, centre);
    ASSERT_TRUE(journey.WaitFor([] { return Race()->IsGameOnRace(); }, 15.0, "the race to start"));
    events->PointerUp(kRevFinger, centre);
    Car& car = *Race()->GetLocalPlayerCar();
    glm::vec3 gridPosition = car.transform().Position();

    Driver driver(journey);
    bool midShot = false;
    double nextNitroAt = kNitroRetrySeconds;
    double elapsed = 0.0;
    double frame = journey.game().options().frameSeconds;
    while (!Race()->IsGameFinishedWithVictory() && !Race()->IsGameOver() && elapsed < kRaceTimeoutSeconds) {
        driver.Steer();
        journey.Frames(1);
        elapsed += frame;
        if (Race()->localBoosts == 0 && elapsed > nextNitroAt) {
            // A quick swipe up fires the nitro once the tank has filled enough.
            driver.Hold(0);
            journey.Swipe({centre.x, journey.ScreenSize().y * 0.2f}, {centre.x, journey.ScreenSize().y * 0.7f}, 0.1);
            nextNitroAt = elapsed + kNitroRetrySeconds;
        }
        if (!midShot && elapsed > 20.0) {
            journey.Shot("mid-race");
            midShot = true;
        }
    }
    driver.Hold(0);
    EXPECT_GT(glm::length(car.transform().Position() - gridPosition), 100.0f) << "the car drove";
    EXPECT_GE(Race()->localBoosts, 1) << "the swipe up fired the nitro";
    ASSERT_TRUE(Race()->IsGameFinishedWithVictory()) << "after " << elapsed << " s of race";
    journey.Seconds(1.0);
    journey.Shot("finish");
}

}  // namespace
}  // namespace sv

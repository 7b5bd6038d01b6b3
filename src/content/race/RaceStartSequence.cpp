#include "content/race/RaceStartSequence.h"

#include "content/race/CarTemplate.h"
#include "core/EventManager.h"
#include "engine/scene/Routine.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/drivers/ControlHandler.h"
#include "track/RoadSemaphore.h"

namespace sv {

namespace {
/// Seconds from the countdown's start to green: the start lights' own sequence.
constexpr float kCountdownSeconds = RoadSemaphore::kRedDelay + RoadSemaphore::kYellowDelay + RoadSemaphore::kGreenDelay;
}  // namespace

void RaceStartSequence::Start() {
    StartRoutine(ShowGrid());
}

void RaceStartSequence::OnEnable() {
    EventManager::Subscribe(&EventManager::onGameRaceCountdownStarted, this, &RaceStartSequence::OnCountdownStarted);
}

void RaceStartSequence::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onGameRaceCountdownStarted, this, &RaceStartSequence::OnCountdownStarted);
}

Routine RaceStartSequence::ShowGrid() {
    co_await WaitSeconds{gridSeconds};
    // The player's driver exists once the cars have started.
    co_await WaitUntil{[] {
        GameManager* game = GameManager::Current();
        Car* car = game ? game->GetLocalPlayerCar() : nullptr;
        return car && car->controlHandler();
    }};
    GameManager* game = GameManager::Current();
    if (!game) co_return;
    // Every car has started by now: paint them by grid order.
    for (std::size_t i = 0; i < game->cars.size(); ++i) {
        if (Car* car = game->cars[i].Get()) PaintCar(*car, RacerColour(static_cast<int>(i) + 1));
    }
    game->StartGame();
    // The player may rev on the grid from now on: a finger held lets the countdown begin.
    if (Car* car = game->GetLocalPlayerCar()) car->controlHandler()->isControlEnabled = true;
}

void RaceStartSequence::OnCountdownStarted() {
    StartRoutine(Countdown());
}

Routine RaceStartSequence::Countdown() {
    co_await WaitSeconds{kCountdownSeconds};
    if (GameManager* game = GameManager::Current()) game->StartRace();
}

}  // namespace sv

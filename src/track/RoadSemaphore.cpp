/*
 * Switches the start lights in step with the race countdown. While enabled, the gantry listens for
 * the countdown event, which starts a coroutine that waits and then turns its boxes red, yellow
 * and green in turn.
 */
#include "track/RoadSemaphore.h"

#include "core/EventManager.h"
#include "engine/scene/GameObject.h"

namespace sv {

void RoadSemaphoreBox::Start() {
    Clear();
}
void RoadSemaphoreBox::Clear() {
    Show(false, false, false);
}
void RoadSemaphoreBox::Red() {
    Show(true, false, false);
}
void RoadSemaphoreBox::Yellow() {
    Show(false, true, false);
}
void RoadSemaphoreBox::Green() {
    Show(false, false, true);
}

// Sets the three lamps together, so changing colour also puts out the previous one; an unassigned
// lamp is passed over.
void RoadSemaphoreBox::Show(bool red, bool yellow, bool green) {
    if (Transform* t = lightRed.Get()) t->gameObject().SetActive(red);
    if (Transform* t = lightYellow.Get()) t->gameObject().SetActive(yellow);
    if (Transform* t = lightGreen.Get()) t->gameObject().SetActive(green);
}

void RoadSemaphore::OnEnable() {
    EventManager::Subscribe(&EventManager::onGameRaceCountdownStarted, this, &RoadSemaphore::OnGameRaceCountdown);
}

void RoadSemaphore::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onGameRaceCountdownStarted, this, &RoadSemaphore::OnGameRaceCountdown);
}

void RoadSemaphore::OnGameRaceCountdown() {
    StartRoutine(CountdownCoroutine());
}

Routine RoadSemaphore::CountdownCoroutine() {
    co_await WaitSeconds{kRedDelay};
    for (const Ref<RoadSemaphoreBox>& box : boxes) {
        // The reference is resolved again after each wait, because a box may be gone by then.
        if (RoadSemaphoreBox* b = box.Get()) b->Red();
    }
    co_await WaitSeconds{kYellowDelay};
    for (const Ref<RoadSemaphoreBox>& box : boxes) {
        if (RoadSemaphoreBox* b = box.Get()) b->Yellow();
    }
    co_await WaitSeconds{kGreenDelay};
    for (const Ref<RoadSemaphoreBox>& box : boxes) {
        if (RoadSemaphoreBox* b = box.Get()) b->Green();
    }
}

}  // namespace sv

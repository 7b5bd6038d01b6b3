/*
 * Turns the state of the running race into touches, which go to the event system or through the
 * journey. DriveToTheEnd is the main loop: each turn answers tutorial prompts, steers, runs one
 * frame and perhaps fires the nitro. Hold remembers which steering finger is down, and Steer and
 * Nitro both go through it so that presses and lifts stay paired. Race and car are looked up
 * afresh through static accessors, since either may be missing. The race camera follows `_draw`,
 * except while a picture is taken.
 */
#include "RaceDriver.h"

#include <cmath>

#include "Journey.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDTutorial.h"
#include "track/RoadChunk.h"

namespace sv {

namespace {

// Each finger has its own id, so that lifting one ends its own press and leaves the others down.
constexpr int kRevFinger = 1;
constexpr int kLeftFinger = 2;
constexpr int kRightFinger = 3;
constexpr int kTapFinger = 4;
constexpr float kSteerDeadband = 0.12f;  ///< How far off the line the driver lets the car be before steering.
constexpr float kHeadingWeight = 1.5f;   ///< Per radian of heading away from the road.
constexpr double kPromptTapGuard = 2.3;  ///< Seconds: the steer prompt lets a tap through after 2 s.
constexpr double kSwipeSeconds = 0.1;
constexpr int kWarmUpFrames = 12;  ///< Frames drawn before a picture of a race run undrawn.

HUDTutorial* Tutorial() {
    HUDManager* hud = HUDManager::Current();
    Transform* root = hud ? hud->hudTutorialRoot.Get() : nullptr;
    return root ? root->gameObject().GetComponentInChildren<HUDTutorial>(true) : nullptr;
}

// Does nothing while there is no camera rig, so it may be called before the race has one.
void EnableRaceCamera(bool enable) {
    CarCamera* rig = CarCamera::GetCarCamera();
    if (Camera* camera = rig ? rig->childCamera.Get() : nullptr) camera->SetEnabled(enable);
}

bool Shown(const Ref<Transform>& t) {
    return t && t->gameObject().ActiveInHierarchy();
}

}  // namespace

GameManager* RaceDriver::Race() {
    return GameManager::Current();
}

Car* RaceDriver::LocalCar() {
    GameManager* game = Race();
    return game ? game->GetLocalPlayerCar() : nullptr;
}

// Sends events only when the side changes, so calling it every frame with the same side is
// harmless. Going from 1 to -1 lifts the right finger before the left one goes down. On an 854 by
// 480 screen the left finger rests at about (171, 144).
void RaceDriver::Hold(int side) {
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

void RaceDriver::Steer() {
    Car* car = LocalCar();
    RoadChunk* chunk = car ? car->lastRoadChunkVisited() : nullptr;
    // Stays 0 without a car or road chunk, which lifts both fingers.
    int want = 0;
    if (chunk) {
        glm::vec3 position = car->transform().Position();
        float across = chunk->GetPerpendicularPercentageAtWorldPoint(position) * 2.0f - 1.0f;  // -1 left, 1 right
        glm::vec3 road = chunk->GetForwardDirectionAtWorldPoint(position);
        Transform* body = car->yaw ? car->yaw.Get() : &car->transform();
        glm::vec3 heading = body->Forward();
        // The signed angle from road to heading: the cross product's y gives the sine part and the
        // dot product the cosine part, positive when the car points right.
        float turnedRight = std::atan2(glm::cross(road, heading).y, glm::dot(road, heading));
        // Heading counts against offset, so the car straightens before it reaches the middle. At
        // 0.2 right and parallel to the road, the error 0.2 exceeds 0.12 and it steers left; once
        // turned 0.1 radians left, the error is 0.2 - 0.15 = 0.05 and the finger lifts.
        float error = across + turnedRight * kHeadingWeight;
        if (error > kSteerDeadband) want = -1;
        if (error < -kSteerDeadband) want = 1;
    }
    Hold(want);
}

void RaceDriver::Nitro() {
    // The steering finger is lifted for the swipe and the same side pressed again afterwards.
    int held = _side;
    Hold(0);
    glm::vec2 size = _journey.ScreenSize();
    _journey.Swipe({size.x * 0.5f, size.y * 0.2f}, {size.x * 0.5f, size.y * 0.7f}, kSwipeSeconds);
    Hold(held);
}

void RaceDriver::Tap() {
    EventSystem* events = EventSystem::Current();
    glm::vec2 middle = glm::vec2(_journey.ScreenSize()) * 0.5f;
    events->PointerDown(kTapFinger, middle);
    // Frames run between press and release, so the game sees the finger down before it goes up.
    _journey.Frames(2);
    events->PointerUp(kTapFinger, middle);
}

bool RaceDriver::StartFromTheGrid() {
    if (!_journey.WaitFor([] { return Race() && !LoadingShows(); }, 60.0, "the race scene")) return false;
    if (!_journey.WaitFor([] { return Hud() && Hud()->startGameButton->ActiveInHierarchy(); }, 30.0,
                          "the start button")) {
        return false;
    }
    if (!_journey.Tap(Hud()->startGameButton->Path())) return false;
    // Race() is dereferenced unchecked here, relying on the first wait having found a race.
    return _journey.WaitFor([] { return Race()->stateType() == GameManagerStateType::Start; }, 10.0, "the grid") &&
           RevAndStart();
}

bool RaceDriver::SkipToTheTutorialGrid() {
    _journey.Seconds(2.0);
    Tap();
    return _journey.WaitFor([] { return Race()->stateType() == GameManagerStateType::TutorialStart; }, 10.0,
                            "the tutorial's grid");
}

bool RaceDriver::WinTheTutorial(double timeoutSeconds) {
    if (!SkipToTheTutorialGrid() || !RevAndStart()) return false;
    DrawRace(false);
    DriveToTheEnd(timeoutSeconds, 0.0);
    // Drawing comes back on after a timeout too; the race is then fetched again, as it may have
    // gone.
    DrawRace(true);
    GameManager* race = Race();
    return race && race->IsGameFinishedWithVictory();
}

bool RaceDriver::RevAndStart(double timeoutSeconds) {
    EventSystem* events = EventSystem::Current();
    glm::vec2 centre = glm::vec2(_journey.ScreenSize()) * 0.5f;
    events->PointerDown(kRevFinger, centre);
    bool started = _journey.WaitFor([] { return Race() && Race()->IsGameOnRace(); }, timeoutSeconds, "the race");
    // The finger is lifted whether or not the race began, so a timeout leaves no touch behind.
    events->PointerUp(kRevFinger, centre);
    return started;
}

void RaceDriver::AnswerPrompts() {
    HUDTutorial* tutorial = Tutorial();
    if (!tutorial) return;
    if (!_steerPromptSeen && Shown(tutorial->tutorialSteerRoot)) {
        // Set before the answer and not cleared here, so each prompt is answered once per driver.
        _steerPromptSeen = true;
        Hold(0);
        Shot("tutorial-steer-prompt");
        _journey.Seconds(kPromptTapGuard);
        Tap();
        ++_steerPrompts;
    }
    if (!_nitroPromptSeen && Shown(tutorial->tutorialNitroRoot)) {
        _nitroPromptSeen = true;
        Shot("tutorial-nitro-prompt");
        Nitro();
        ++_nitroPrompts;
    }
}

double RaceDriver::DriveToTheEnd(double timeoutSeconds, double nitroEverySeconds,
                                 const std::function<void(double)>& eachFrame) {
    // Counts this loop's own frames only; those run while answering prompts or taking pictures are
    // not added.
    double elapsed = 0.0;
    double frame = _journey.game().options().frameSeconds;
    double nextNitro = nitroEverySeconds;
    // A race that has disappeared counts as ended, which also keeps the later calls off a null
    // pointer.
    auto ended = [] { return !Race() || Race()->IsGameFinishedWithVictory() || Race()->IsGameOver(); };
    while (!ended() && elapsed < timeoutSeconds) {
        // Applied every turn, so a camera that appears after DrawRace was called still gets the
        // chosen state.
        EnableRaceCamera(_draw);
        AnswerPrompts();
        Steer();
        _journey.Frames(1);
        elapsed += frame;
        if (nitroEverySeconds > 0.0 && elapsed > nextNitro) {
            Car* car = LocalCar();
            if (car && car->canNitro) Nitro();
            // The interval restarts even if the car could not fire. With 6 seconds, a refused
            // attempt just after 6 is followed by the next just after 12.
            nextNitro = elapsed + nitroEverySeconds;
        }
        if (eachFrame) eachFrame(elapsed);
    }
    // Lifts any steering finger, so the touch does not carry over into what follows the race.
    Hold(0);
    return elapsed;
}

void RaceDriver::DrawRace(bool draw) {
    _draw = draw;
    EnableRaceCamera(draw);
}

void RaceDriver::Shot(const std::string& label) {
    if (!_draw) {
        // The motion blur builds up over the frames drawn: a few frames first, so that no stale one shows.
        EnableRaceCamera(true);
        _journey.Frames(kWarmUpFrames);
    }
    _journey.Shot(label);
    // Returns to the state set by DrawRace, so an undrawn race goes on undrawn after the picture.
    EnableRaceCamera(_draw);
}

}  // namespace sv

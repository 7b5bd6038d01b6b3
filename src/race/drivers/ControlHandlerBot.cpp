/*
 * Drives a car from the road chunk under it, without separate behaviour objects. Start draws the
 * random targets that make one bot differ from another. Each physics step clears the requests,
 * then either revs towards the start target or hands over to the straight or the curve rules.
 * Those two share state: the straight draws the offset that the next curve aims with, and the
 * curve resets the straight's preparation for a curve and notes a skid for the exit. Update adds
 * the sensitivity ramp and, in the tutorial, direct control of the engine.
 */
#include "race/drivers/ControlHandlerBot.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/RaceMath.h"
#include "race/car/Car.h"
#include "race/car/CarState.h"
#include "race/drivers/AIBehaviour.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"

namespace sv {

namespace {
constexpr float kSkidAngleToCounter = 15.0f;  ///< Degrees between car and road at which a drift is steered out.
constexpr float kCoastFactorPerFrame = 0.997f;
bool IsTutorial() {
    GameManager* game = GameManager::Current();
    return game && game->isTutorial();
}
}  // namespace

void ControlHandlerBot::Start() {
    Car* c = car.Get();
    CarEngine* engine = c ? c->engine.Get() : nullptr;
    if (engine) {
        // One draw picks the quality of the start: 15% rev far too low, 45% between the low and
        // best marks, 25% between the best and high marks, and 15% to the skill maximum. A draw of
        // 0.7 lands in the third group. The tutorial takes the lowest target whatever the draw.
        float u = RaceRandom().Value();
        if (IsTutorial() || u < 0.15f) {
            _startTargetRPM = engine->rpmNiceLowStart() * 0.5f;
        } else if (u < 0.6f) {
            _startTargetRPM = (engine->rpmNiceLowStart() + engine->rpmBestStart()) * 0.5f;
        } else if (u < 0.85f) {
            _startTargetRPM = (engine->rpmBestStart() + engine->rpmNiceHighStart()) * 0.5f;
        } else {
            _startTargetRPM = engine->skillMaxRPM();
        }
    }
    _waitForNitro = RaceRandom().Range(1.0f, 5.0f);
    _canStartCountdown = true;
    _firstStraightWidthTarget = RaceRandom().Range(0.35f, 0.65f);
    _firstStraightNonMovingTarget = RaceRandom().Range(2.0f, 10.0f);
    if (c && c->IsLocalPlayer()) StartRoutine(PressThroughRaceScreen());
}

Routine ControlHandlerBot::PressThroughRaceScreen() {
    for (;;) {
        co_await WaitSeconds{AIBehaviourLocalPlayerDefault::kActionSeconds};
        PressRaceScreenOnce();
    }
}

void ControlHandlerBot::Update() {
    CalculateSteerSensitivity();
    // Outside the tutorial the bot leaves the engine's gas and speed alone.
    if (!IsTutorial()) return;
    Car* c = car.Get();
    if (!c || !c->engine || !(c->HasState(CarStateType::Move) || c->HasState(CarStateType::Skid))) return;
    GameManager* game = GameManager::Current();
    Car* local = game ? game->GetLocalPlayerCar() : nullptr;
    bool gas = false;
    if (local) {
        const RacePlayerCurrentStatus* mine = game->raceCurrentStatus().GetPlayerCurrentStatus(*c);
        const RacePlayerCurrentStatus* theirs = game->raceCurrentStatus().GetPlayerCurrentStatus(*local);
        // The bot accelerates only while the local car is ahead of it, which means a smaller race
        // position, and has no boost running. Without a local car or a status it coasts.
        gas = mine && theirs && theirs->racePosition < mine->racePosition && local->engine &&
              local->engine->GetEnabledBoost() == CarEngine::BoostType::None;
    }
    c->engine->gas = gas;
    // The factor applies per frame, not per second: 60 frames of coasting leave about 84% of the
    // speed.
    if (!gas) c->engine->SetSpeedUnits(c->engine->speedUnits() * kCoastFactorPerFrame);
}

void ControlHandlerBot::FixedUpdate() {
    // Requests last one physics step, so a nitro request ends by itself and each early return
    // below leaves the car unsteered.
    _nitro = false;
    _steerLeft = false;
    _steerRight = false;
    Car* c = car.Get();
    if (!c || !c->engine) return;
    if (!(c->HasState(CarStateType::Move) || c->HasState(CarStateType::Skid))) {
        // Gas goes off at the target and on again when the revs drop below it, which holds them
        // near the target until the car moves.
        _fastStartGas = c->engine->started() && c->engine->rpm() < _startTargetRPM;
        return;
    }
    RoadChunk* chunk = c->lastRoadChunkVisited();
    if (!chunk) return;
    if (chunk->IsStraight()) {
        Straight(*chunk, Time::DeltaTime());
    } else {
        Curve(*chunk);
    }
}

void ControlHandlerBot::Straight(RoadChunk& chunk, float dt) {
    Car& c = *car;
    Transform& root = c.transform();
    glm::vec3 position = root.Position();
    float fraction = _isFirstStraight ? _firstStraightWidthTarget : 0.5f;
    // The aim point in the car's own space: a negative x means that it lies to the left and the
    // car has to steer left.
    float o = root.InverseTransformPoint(chunk.GetPerpendicularWorldPositionAtWorldPoint(position, fraction)).x;
    float width = chunk.Width();
    if (c.HasState(CarStateType::Move)) {
        _exitedFromSkiddingAtCurve = false;
        AIObstacleAhead ahead = FindObstacleAhead(c, true);
        if (ahead.bothSides) {
            // With obstacles on both sides the bot keeps to its usual aim point and accepts at
            // least 40% of the half width as on target, so a threshold of 0.3 becomes 0.4.
            _chunkMovePercThreshold = std::max(_chunkMovePercThreshold, 0.4f);
        } else if (Transform* obstacle = ahead.obstacle.Get()) {
            float p = chunk.GetPerpendicularPercentageAtWorldPoint(position);
            float q = chunk.GetPerpendicularPercentageAtWorldPoint(obstacle->Position());
            // Fractions run from left to right. With the obstacle at 0.3 a car at 0.5 steers right
            // until it reaches 0.6; lane keeping and nitro are skipped meanwhile.
            if (p < 0.6f && q < 0.5f)
                _steerRight = true;
            else if (p > 0.4f && q > 0.5f)
                _steerLeft = true;
            return;
        }
        // Half the width of the band without steering: a threshold of 0.5 on a road 10 wide allows
        // 2.5 to either side.
        float b = _chunkMovePercThreshold * width * 0.5f;
        RoadSection* section = chunk.section.Get();
        if (!_isFirstStraight && section) {
            RoadSection* next = section->nextSection.Get();
            // Armed at most once per straight, since a value of 0 or more blocks this test until
            // Curve sets it back to -1.
            if (_chunkPercForSteeringBeforeNextCurve < 0.0f && next && next->value.data &&
                !next->value.data->IsStraight()) {
                RoadChunk* first = next->GetFirstChunk();
                bool towards = first && first->data &&
                               ((o < 0.0f && first->data->IsLeftCurve()) || (o > 0.0f && first->data->IsRightCurve()));
                // The faster the car, the earlier in the chunk it prepares: at speed 75 the point
                // is 0.5, at 150 it is 0.
                if (towards)
                    _chunkPercForSteeringBeforeNextCurve = race::InverseLerp(150.0f, 0.0f, c.engine->speedUnits());
            }
            if (_chunkPercForSteeringBeforeNextCurve >= 0.0f &&
                chunk.GetPercentageAtWorldPoint(position) > _chunkPercForSteeringBeforeNextCurve) {
                // Half the band makes the car move towards the middle sooner, which is also the
                // way the coming curve turns.
                b *= 0.5f;
            }
        }
        if (_isFirstStraight && !IsTutorial()) {
            _firstStraightNonMovingElapsed += dt;
            // The first straight starts with a loose band; after the drawn delay it shrinks from
            // 0.25 to 0.075 of the width at a threshold of 0.5, which pulls the car to its own
            // lane.
            if (_firstStraightNonMovingElapsed >= _firstStraightNonMovingTarget)
                b = _chunkMovePercThreshold * width * 0.15f;
        }
        if (o < -b) {
            _steerLeft = true;
        } else if (o > b) {
            _steerRight = true;
        } else if (c.engine->CanEnableBoost(CarEngine::BoostType::Input)) {
            // Time counts only while the car is on target and a boost is possible. Leaving the
            // band pauses the count without resetting it.
            _elapsedForNitro += dt;
            if (_elapsedForNitro >= _waitForNitro) {
                _nitro = true;
                _waitForNitro = RaceRandom().Range(1.0f, 5.0f);
                _elapsedForNitro = 0.0f;
            }
        }
        // Drawn anew each step, so the curve uses the last value drawn before it.
        _chunkSkidPercThreshold = RaceRandom().Range(0.1f, 0.2f);
    } else {
        float a = race::SignedAngle(chunk.transform().Forward(), root.Forward(), {0.0f, 1.0f, 0.0f});
        // A large drift angle is steered out only if that also leads towards the aim point, or if
        // the car skidded in the curve before.
        if (a > kSkidAngleToCounter && (o < 0.0f || _exitedFromSkiddingAtCurve)) {
            _steerLeft = true;
        } else if (a < -kSkidAngleToCounter && (o > 0.0f || _exitedFromSkiddingAtCurve)) {
            _steerRight = true;
        } else {
            float band = width * 0.35f;
            if (o < -band)
                _steerLeft = true;
            else if (o > band)
                _steerRight = true;
        }
        _chunkMovePercThreshold = RaceRandom().Range(0.25f, 0.5f);
    }
}

void ControlHandlerBot::Curve(RoadChunk& chunk) {
    Car& c = *car;
    _chunkPercForSteeringBeforeNextCurve = -1.0f;
    _isFirstStraight = false;
    float d = 0.0f;
    if (chunk.data && chunk.data->IsMidCurve())
        d = 0.075f;
    else if (chunk.data && chunk.data->IsShortCurve())
        d = 0.15f;
    bool left = chunk.data && chunk.data->IsLeftCurve();
    // The aim moves off the middle, to the right for a left curve. An offset of 0.15 in a mid
    // curve gives 0.575 for left and 0.425 for right; in a short curve an offset of 0.1 crosses
    // over to 0.45 for left.
    float fraction = left ? 0.5f + (_chunkSkidPercThreshold - d) : 0.5f - (_chunkSkidPercThreshold - d);
    Transform& root = c.transform();
    float o = root.InverseTransformPoint(chunk.GetPerpendicularWorldPositionAtWorldPoint(root.Position(), fraction)).x;
    float band = _chunkMovePercThreshold * chunk.Width() * 0.5f;
    // The bot steers only into the curve, never against it, and lets go once the aim point lies a
    // full band away on the outer side.
    if (left)
        _steerLeft = o < band;
    else
        _steerRight = o > -band;
    if (c.IsSkidding()) _exitedFromSkiddingAtCurve = true;
}

}  // namespace sv

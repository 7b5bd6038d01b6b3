/*
 * Start finds the recording that belongs to this car and writes its outcome into the racer's
 * profile; Update then replays it frame by frame. Each update turns race time into recording time,
 * takes a blended sample, acts on the toggles passed since the last update, and poses the car from
 * the sample. Toggles are kept in fields between updates, so later frames still know that the
 * ghost is spinning or steering. Without a usable recording _race stays null and Update does
 * nothing.
 */
#include "race/ghosts/ControlHandlerGhost.h"

#include <limits>

#include "core/EventManager.h"
#include "engine/math/Maths.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/car/CarState.h"
#include "race/car/CarWheelSystem.h"
#include "race/ghosts/RaceRecord.h"
#include "race/ghosts/RaceRecordLoader.h"
#include "track/RoadTrack.h"
#include "visuals/CarModel.h"

namespace sv {

using Flag = RaceRecord::Flag;

ControlHandlerGhost::ControlHandlerGhost() {
    // An inherited field, so it is set in the body and not in an initialiser list.
    _isFileGhostHandler = true;
}

void ControlHandlerGhost::Start() {
    Car* ghostCar = car.Get();
    GameManager* game = GameManager::Current();
    if (!ghostCar || !game) return;
    RacerProfile* entry = nullptr;
    for (Racer& racer : game->race.racers) {
        // The player number ties the car to its entry, and the first match wins.
        if (racer.profile.playerNumber == ghostCar->GetPlayerNumber()) {
            entry = &racer.profile;
            break;
        }
    }
    if (!entry) return;
    // A recording already held by the profile goes before the file, which is loaded only when
    // there is none.
    _race = entry->ghostRecord;
    if (!_race && !entry->ghostFileName.empty()) _race = RaceRecordLoader::LoadFromFile(entry->ghostFileName);
    if (!_race || _race->ticks.empty()) {
        // Dropping an empty recording lets Update get by with one null test.
        _race.reset();
        return;
    }
    // The results show the ghost's recorded outcome from the start of the race.
    RaceRecord::Tick last = _race->GetLerpedTickWithTimestamp(std::numeric_limits<float>::max());
    entry->ghostRaceTime = _race->raceTime;
    entry->ghostLastLocation = last.raceLocation;
    entry->ghostDamaged = _race->raceStateResult == RaceRecord::RaceStateResult::Damaged;
}

float ControlHandlerGhost::TutorialReplayTime(const GameManager& game, const Car& ghostCar) {
    float played = game.elapsedPlayedTime;
    // The step comes from played time, so this clock stands still whenever played time does.
    float dt = played - _tutorialLastElapsedPlayedTime;
    const Car* local = game.GetLocalPlayerCar();
    const RoadTrack* track = game.roadTrack.Get();
    float pp = local && track ? track->GetTrackPercentage(local->raceLocation()) : 0.0f;
    float pg = track ? track->GetTrackPercentage(ghostCar.raceLocation()) : 0.0f;
    const CarEngine* localEngine = local ? local->engine.Get() : nullptr;
    // A boosting player brings the rate down twice as fast: from 1.0 to 0.75 takes 0.5 s here,
    // against 1 s in the last branch.
    if (localEngine && localEngine->GetEnabledBoost() != CarEngine::BoostType::None) {
        _tutorialSpeedMult = MoveTowards(_tutorialSpeedMult, kTutorialSlowRate, dt * kTutorialBoostChange);
    } else if (_tutorialPing) {
        _tutorialSpeedMult = MoveTowards(_tutorialSpeedMult, 1.0f, dt * kTutorialChange);
        // Between the two limits the mode stays as it is, which keeps it from flipping every
        // frame. With the player at 0.50 and the ghost at 0.53 the gap is -0.03, so the ghost is
        // held back until the player leads by more than 0.02.
        if (pp - pg < -kTutorialLead) _tutorialPing = false;
    } else {
        _tutorialSpeedMult = MoveTowards(_tutorialSpeedMult, kTutorialSlowRate, dt * kTutorialChange);
        if (pp - pg > kTutorialLead) _tutorialPing = true;
    }
    _tutorialAccumPlayedTime += dt * _tutorialSpeedMult;
    _tutorialLastElapsedPlayedTime = played;
    return _tutorialAccumPlayedTime;
}

void ControlHandlerGhost::ApplyFlagsOfSample(int index, Car& ghostCar) {
    const RaceRecord::Tick& tick = _race->ticks[static_cast<std::size_t>(index)];
    if (!tick.flags) return;
    for (const Flag& flag : *tick.flags) {
        switch (flag.id) {
            case Flag::Id::Spin: _isSpinning = flag.enabled; break;
            // Crossing the line and being wrecked are one-time events, so their enabled value is
            // not looked at; the toggles around them store it until a later flag changes it.
            case Flag::Id::CrossLine: EventManager::Raise(&EventManager::onCarCrossedFinishLine, &ghostCar); break;
            case Flag::Id::Boost: _nitro = flag.enabled; break;
            case Flag::Id::Brake: _brake = flag.enabled; break;
            case Flag::Id::SteerLeft: _steerLeft = flag.enabled; break;
            case Flag::Id::SteerRight: _steerRight = flag.enabled; break;
            case Flag::Id::Damaged: ghostCar.PlayCarDestroyedEffects(); break;
            case Flag::Id::Spawn: break;
        }
    }
}

void ControlHandlerGhost::Update() {
    if (!_race || _stopUpdating) return;
    Car* ghostCar = car.Get();
    GameManager* game = GameManager::Current();
    if (!ghostCar || !game || !ghostCar->HasState(CarStateType::GhostRace)) return;

    float t = game->isTutorial() ? TutorialReplayTime(*game, *ghostCar) : game->elapsedPlayedTime;
    RaceRecord::Tick s = _race->GetLerpedTickWithTimestamp(t);
    // Every sample up to the one the blend takes its flags from has now been reached; a long frame may have
    // passed several. Their toggles act once each, in recording order, so a finish or a wreck is never repeated
    // nor skipped.
    for (; _nextFlagSample <= _race->lastFlagSourceIndex(); ++_nextFlagSample) {
        // If the next sample is 5 and the blend's source is 7, samples 5, 6 and 7 act now and the
        // next update begins at 8.
        ApplyFlagsOfSample(_nextFlagSample, *ghostCar);
    }

    ghostCar->transform().SetPosition({s.px, s.py, s.pz});
    // glm's quaternion constructor takes w first, unlike the recording's x, y, z, w order.
    glm::quat q(s.qw, s.qx, s.qy, s.qz);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    Transform* yaw = ghostCar->yaw.Get();
    Transform* spin = ghostCar->spin.Get();
    // The spin transform hangs under the yaw transform: clear the one before setting the other.
    if (_isSpinning) {
        if (yaw) yaw->SetLocalRotation(none);
        if (spin) spin->SetRotation(q);
    } else {
        if (spin) spin->SetLocalRotation(none);
        if (yaw) yaw->SetRotation(q);
    }

    if (CarEngine* engine = ghostCar->engine.Get()) engine->SetSpeedUnits(s.speedUnits);
    if (s.gear > _lastGear) {
        if (CarModel* look = ghostCar->model.Get()) look->PlayExhaustSpitFlameParticles();
    }
    // Stored on downshifts too, so going from 3 to 2 and back to 3 shows the flames again.
    _lastGear = s.gear;
    if (CarWheelSystem* wheels = ghostCar->wheelSystem.Get()) wheels->SetSteer(_steerLeft ? -1 : _steerRight ? 1 : 0);
    ghostCar->SetRaceLocation(s.raceLocation);
}

}  // namespace sv

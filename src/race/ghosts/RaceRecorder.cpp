/*
 * Samples the local player's car into a record, driven by game events and a timed routine. Prepare
 * moves the state from Disabled to Waiting when recording is enabled, the race event moves it to
 * Recording, and Sample ends in Finished and hands the record over. RaceEnd does not stop the
 * sampling itself: it stores time and result and sets a flag that Sample checks after each new
 * tick.
 */
#include "race/ghosts/RaceRecorder.h"

#include "core/EventManager.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/car/CarState.h"
#include "race/drivers/ControlHandler.h"

namespace sv {

using Flag = RaceRecord::Flag;

namespace {
float PlayedTime() {
    GameManager* game = GameManager::Current();
    return game ? game->elapsedPlayedTime : 0.0f;
}
}  // namespace

void RaceRecorder::Start() {
    Prepare();
}

void RaceRecorder::Prepare() {
    // Start and the race event both call this, in either order. The record doubles as the "already
    // prepared" mark, so the second call cannot replace it or set the state back.
    if (_race) return;
    GameManager* game = GameManager::Current();
    if (Car* local = game ? game->GetLocalPlayerCar() : nullptr) _car = *local;
    _race = std::make_shared<RaceRecord>();
    _state = enableRecording ? RecorderState::Waiting : RecorderState::Disabled;
}

void RaceRecorder::OnEnable() {
    EventManager::Subscribe(&EventManager::onCarRespawn, this, &RaceRecorder::OnCarRespawn);
    EventManager::Subscribe(&EventManager::onGameRace, this, &RaceRecorder::OnRaceStart);
    EventManager::Subscribe(&EventManager::onGameOver, this, &RaceRecorder::OnGameOver);
    EventManager::Subscribe(&EventManager::onGameVictory, this, &RaceRecorder::OnGameVictory);
}

void RaceRecorder::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onCarRespawn, this, &RaceRecorder::OnCarRespawn);
    EventManager::Unsubscribe(&EventManager::onGameRace, this, &RaceRecorder::OnRaceStart);
    EventManager::Unsubscribe(&EventManager::onGameOver, this, &RaceRecorder::OnGameOver);
    EventManager::Unsubscribe(&EventManager::onGameVictory, this, &RaceRecorder::OnGameVictory);
}

void RaceRecorder::OnCarRespawn(Car* car) {
    // A respawn may fall between two samples, so it is kept here until the next one takes it.
    if (car && car == _car.Get()) _carDidSpawn = true;
}

void RaceRecorder::OnRaceStart() {
    // The race event may come before this object's start in the same frame.
    Prepare();
    // Besides a disabled recorder, this stops a repeated race event from starting a second
    // sampling routine.
    if (_state != RecorderState::Waiting) return;
    _state = RecorderState::Recording;
    StartRoutine(Sampling());
}

Routine RaceRecorder::Sampling() {
    // Waits on game time: slow motion samples less often per real second, and a pause not at all.
    for (;;) {
        Sample();
        co_await WaitSeconds{kSamplePeriod};
    }
}

// Only changes are stored. From a remembered false, the samples true, true, false give a true
// flag, nothing, then a false flag.
std::optional<Flag> RaceRecorder::CalcToggleFlag(Flag::Id flagId, bool& toggleValue, bool currentValue) {
    std::optional<Flag> flag;
    if (toggleValue && !currentValue) flag = Flag(flagId, false);
    if (!toggleValue && currentValue) flag = Flag(flagId, true);
    toggleValue = currentValue;
    return flag;
}

void RaceRecorder::Sample() {
    if (_state != RecorderState::Recording) return;
    Car* car = _car.Get();
    if (!car) return;
    float played = PlayedTime();
    RaceRecord::Tick tick;
    tick.Populate(*car, played);
    const CarEngine* engine = car->engine.Get();
    const ControlHandler* driver = car->controlHandler();
    tick.AddFlag(CalcToggleFlag(Flag::Id::Spin, _spinFlag, car->HasState(CarStateType::Spin)));
    // A missing engine counts as "off", so a boost or brake still on is closed by a false flag.
    tick.AddFlag(
        CalcToggleFlag(Flag::Id::Boost, _boostFlag, engine && engine->GetEnabledBoost() != CarEngine::BoostType::None));
    tick.AddFlag(CalcToggleFlag(Flag::Id::Brake, _brakeFlag, engine && engine->IsBrakeEnabled()));
    tick.AddFlag(CalcToggleFlag(Flag::Id::SteerLeft, _steerLeftFlag, driver && driver->IsSteerLeft()));
    tick.AddFlag(CalcToggleFlag(Flag::Id::SteerRight, _steerRightFlag, driver && driver->IsSteerRight()));
    tick.AddFlag(CalcToggleFlag(Flag::Id::Damaged, _damagedFlag, car->HasState(CarStateType::Damaged)));
    tick.AddFlag(CalcToggleFlag(Flag::Id::Spawn, _spawnFlag, _carDidSpawn));
    _race->ticks.push_back(std::move(tick));
    // Cleared once used, so a single respawn gives a true Spawn flag on this tick and a false one
    // on the next.
    _carDidSpawn = false;

    if (!_stopRecordingOnCarStop) return;
    // A finished car drives on at its finish speed for good: it is followed for a while, not until it stops.
    bool stopped = engine && engine->speedUnits() <= kStoppedSpeed;
    // The tick is already stored, so the last one is included. With a race end at 60 s, sampling
    // ends at the first sample at or after 62 s, or earlier if the car stops; without an engine
    // only the time counts.
    if (stopped || played >= _raceEndTime + kSecondsAfterRaceEnd) {
        // Set before the hand-over: from here on Sample and RaceEnd return early and leave the
        // record as it is.
        _state = RecorderState::Finished;
        Save();
    }
}

void RaceRecorder::RaceEnd(RaceRecord::RaceStateResult result) {
    if (_state != RecorderState::Recording) return;
    // A second race end while sampling still goes on replaces time and result, and the closing
    // seconds count anew from it.
    _raceEndTime = PlayedTime();
    _race->raceTime = _raceEndTime;
    _race->raceStateResult = result;
    // The mark goes on the latest stored tick, not on a new one, so there must be one: back() on
    // an empty list is undefined.
    if (result == RaceRecord::RaceStateResult::CrossedLine && !_race->ticks.empty()) {
        _race->ticks.back().AddFlag(Flag(Flag::Id::CrossLine));
    }
    _stopRecordingOnCarStop = true;
}

void RaceRecorder::Save() {
    if (_handOver) _handOver(_race);
}

}  // namespace sv

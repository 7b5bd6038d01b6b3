// The engine's ties to its car: skills read at start, the state-dependent refill, boosts started through the car,
// and the sounds of starting, revving and wheel spin.
#include "core/EventManager.h"
#include "core/UnitSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/RaceMath.h"
#include "race/RacerEntry.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "race/car/CarEngine.h"
#include "race/car/CarState.h"
#include "race/car/CarWheelSystem.h"
#include "visuals/CarModel.h"

namespace sv {

namespace {
// The delay runs from the call of `StartEngine`; the clip's share of waiting comes on top of it.
constexpr float kEngineStartDelay = 0.5f;         ///< Seconds before the start clip plays.
constexpr float kEngineStartClipFraction = 0.8f;  ///< Of the start clip's length until the engine runs.
constexpr float kStartSkidEffectSeconds = 1.0f;
}  // namespace

void CarEngine::Start() {
    Car* car = GetComponent<Car>();
    if (car) _car = *car;
    GameManager* game = GameManager::Current();
    // Without a car the skills already held in `_skills` are passed back in, so values filled in
    // by a test or the struct's defaults stay in force.
    Setup(car ? car->profile().skills.engine : _skills, game && game->isTutorial());
}

void CarEngine::FixedUpdate() {
    Car* car = _car.Get();
    RefillMode refill = RefillMode::None;
    float yawPercentage = 0.0f;
    // A car in another state, such as StartingLine or Crash, keeps `RefillMode::None`, but its yaw
    // percentage is still handed on.
    if (car) {
        if (car->HasState(CarStateType::Jump))
            refill = RefillMode::Jump;
        else if (car->HasState(CarStateType::Skid))
            refill = RefillMode::Skid;
        else if (car->HasState(CarStateType::Move))
            refill = RefillMode::Move;
        yawPercentage = car->yawPercentage;
    }
    float dt = Time::DeltaTime();
    Step(dt, refill, yawPercentage);
    // Only the player's own driving counts for the player's speed mission.
    if (_started && car && car->IsLocalPlayer()) {
        float kmh = UnitSystem::GetSpeedConversion(_speedUnits, UnitSystem::Speed::Units, UnitSystem::Speed::Kmh);
        NotifyDailyMission(DailyMissionType::SpeedMeters, race::RoundToInt(kmh * dt), "", race::RoundToInt(kmh));
    }
}

// None only clears the type: no event is raised and the timer is left as it was. A refused boost
// leaves the running one untouched, while an accepted one overwrites the timer, so leftover time
// never adds up.
void CarEngine::EnableBoost(BoostType type) {
    if (type == BoostType::None) {
        _boostType = BoostType::None;
        return;
    }
    if (!CanEnableBoost(type)) return;
    _boostType = type;
    _temporaryBoostRemainingInSeconds = GetTimeForTemporaryBoost(type);
    // Raised after type and timer are set, so a listener asking `GetEnabledBoost` sees the new
    // boost.
    EventManager::Raise(&EventManager::onBoostEnable, _car.Get());
}

void CarEngine::SetPerfectStartAcceleration(StartType start) {
    switch (start) {
        case StartType::Normal: _perfectStartAcceleration = 0.0f; break;
        case StartType::Nice: _perfectStartAcceleration = 0.5f; break;
        case StartType::Best: _perfectStartAcceleration = 1.0f; break;
        case StartType::Skid:
            _perfectStartAcceleration = 0.0f;
            // Only this case writes the grip loss; the others leave an earlier value standing.
            _wheelSpinGripLoss = 1.0f;
            break;
    }
    Car* car = _car.Get();
    if (_perfectStartAcceleration > 0.0f) {
        if (car) car->TryEnableBoostCoroutine(BoostType::Start);
        StartRoutine(SkidEffectsRoutine(kStartSkidEffectSeconds));
    } else if (_wheelSpinGripLoss > 0.0f) {
        // The effects last as long as the remaining grip loss: a fresh skid start has 1.0 * 2.5 =
        // 2.5 seconds.
        StartRoutine(SkidEffectsRoutine(_wheelSpinGripLoss * GRIP_LOSS_DURATION));
    }
}

void CarEngine::StartEngine() {
    StartRoutine(EngineStartRoutine());
}

Routine CarEngine::EngineStartRoutine() {
    co_await WaitSeconds{kEngineStartDelay};
    Car* car = _car.Get();
    CarAudio* audio = car ? car->carAudio.Get() : nullptr;
    if (audio) audio->PlayAudioClipStartEngine();
    // With a start clip of 2 seconds the engine runs 0.5 + 0.8 * 2 = 2.1 seconds after the call.
    // Without audio this wait is zero seconds long.
    co_await WaitSeconds{kEngineStartClipFraction * (audio ? audio->GetEngineStartLength() : 0.0f)};
    // Listeners run before `_started` is set here, so they must not rely on `started()` being true
    // yet.
    EventManager::Raise(&EventManager::onCarEngineStarted);
    _started = true;
    car = _car.Get();
    if (CarModel* look = car ? car->model.Get() : nullptr) {
        look->PlayExhaustEngineStartParticles();
        look->EnableBodyworkJolting(true);
    }
}

Routine CarEngine::SkidEffectsRoutine(float duration) {
    Car* car = _car.Get();
    if (!car) co_return;
    // The raw pointer is not kept across the waits: each frame asks this reference again, since
    // the car may be gone by then.
    Ref<Car> owner = *car;
    if (CarAudio* audio = car->carAudio.Get()) {
        audio->UpdateAudioClipSkid();
        audio->PlayAudioClipSkidding();
    }
    if (CarWheelSystem* wheels = car->wheelSystem.Get()) wheels->PlaySkidStartEffects();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += Time::DeltaTime();
        if (Car* c = owner.Get()) {
            if (CarAudio* audio = c->carAudio.Get()) {
                // Full volume for the first two thirds, then a linear fade. With a duration of
                // 2.5, second 1.5 gives 3 * 0.4, clamped to 1, and second 2.0 gives 3 * 0.2 = 0.6.
                audio->SetSkidVolume(race::Clamp01(3.0f * race::InverseLerp(duration, 0.0f, elapsed)));
            }
        }
        co_await NextFrame{};
    }
    if (Car* c = owner.Get()) {
        if (CarAudio* audio = c->carAudio.Get()) {
            audio->StopAudioClipSkidding();
            // The fade leaves the volume near zero, so it is restored for the next skid, after the
            // stop so that the ending clip does not swell up again.
            audio->SetSkidVolume(1.0f);
        }
        if (CarWheelSystem* wheels = c->wheelSystem.Get()) wheels->StopSkidStartEffects();
    }
}

void CarEngine::Backfire() {
    Car* car = _car.Get();
    if (CarModel* look = car ? car->model.Get() : nullptr) look->PlayExhaustSpitFlameParticles();
    if (CarAudio* audio = car ? car->carAudio.Get() : nullptr) audio->PlayAudioClipMuffler();
}

}  // namespace sv

/*
 * Turns contacts between cars and things on the road into lost speed, damage, sounds, spins and
 * near-miss rewards. The cone and the sandbag pass their collisions to a shared check, which
 * reaches their numbers and reactions through virtual methods, while the puddle works by trigger
 * and keeps a list of the cars on it for Update to slow. They report hits to the linked
 * Racebreaker. That zone keeps two flags per obstacle and pays the trick when a car leaves it with
 * no hit recorded.
 */
#include "track/Obstacle.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/math/Maths.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/Trick.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/car/CarState.h"
#include "race/car/CarWheelSystem.h"
#include "track/RoadLayers.h"

namespace sv {

namespace roadcar {

Car* CarAbove(const Collider* collider) {
    return collider ? collider->GetComponentInParent<Car>(true) : nullptr;
}

// The rigidbody's object comes before the collider's, and the Car must sit on that very object:
// unlike CarAbove, no ancestor is searched.
Car* CarOfBody(const Collision& collision) {
    GameObject* body = nullptr;
    if (Rigidbody* rb = collision.rigidbody.Get()) {
        body = &rb->gameObject();
    } else if (Collider* c = collision.collider.Get()) {
        body = &c->gameObject();
    }
    if (!body || body->Layer() != layers::kCar) return nullptr;
    return body->GetComponent<Car>();
}

}  // namespace roadcar

void Obstacle::CheckCarCollision(const Collision& collision) {
    Car* car = roadcar::CarAbove(collision.collider.Get());
    if (!car) return;
    if (Racebreaker* zone = racebreaker.Get()) zone->OnObstacleEnter(this);
    float resistance = std::clamp(car->profile().skills.obstacleResistance, 0.0f, 1.0f);
    float loss = MinSpeedUnitsLoss() + (MaxSpeedUnitsLoss() - MinSpeedUnitsLoss()) * resistance;
    if (CarEngine* engine = car->engine.Get()) {
        float speed = engine->speedUnits();
        // The test keeps the limit from speeding up a slow car. With the sandbag's limit of 25 and
        // a loss of 10, 40 becomes 30 and 30 becomes 25, while 20 stays 20.
        if (speed > MinSpeedUnitsLimit()) engine->SetSpeedUnits(std::max(speed - loss, MinSpeedUnitsLimit()));
    }
    if (CarDamage* damage = car->carDamage.Get()) damage->DoDamage(GetCarDamage());
    CarCollided();
}

void Obstacle::EndCarCollision(const Collision& collision) {
    if (!roadcar::CarAbove(collision.collider.Get())) return;
    if (Racebreaker* zone = racebreaker.Get()) zone->OnObstacleExit(this);
}

// The sound is outside the car test, so whatever hits the cone plays it unless it is already
// playing.
void Cone::OnCollisionEnter(const Collision& collision) {
    CheckCarCollision(collision);
    if (AudioSource* source = audioHit.Get(); source && !source->IsPlaying()) source->Play();
}

void Cone::OnCollisionExit(const Collision& collision) {
    EndCarCollision(collision);
}

void Sandbag::CarCollided() {
    if (GameObject* dust = particlesPrefab.Get()) {
        GameObject& copy = GameObject::Instantiate(*dust);
        copy.transform().SetPosition(transform().Position());
        copy.SetActive(true);
    }
    if (AudioSource* source = sfx.Get(); source && !source->IsPlaying()) source->Play();
}

void Sandbag::OnCollisionEnter(const Collision& collision) {
    CheckCarCollision(collision);
}
void Sandbag::OnCollisionExit(const Collision& collision) {
    EndCarCollision(collision);
}

// --- Puddle ---

namespace {
bool IsMovingOrSkidding(const Car& car) {
    return car.HasState(CarStateType::Move) || car.HasState(CarStateType::Skid);
}
}  // namespace

void Puddle::OnTriggerEnter(Collider& other) {
    Car* car = roadcar::CarAbove(&other);
    if (!car) return;
    // A car with several colliders can enter more than once; only the first entry may add it, or
    // the spin and its speed cut would repeat.
    bool onIt =
        std::any_of(_carsOnPuddle.begin(), _carsOnPuddle.end(), [&](const Ref<Car>& c) { return c.Get() == car; });
    if (onIt) return;
    _carsOnPuddle.emplace_back(*car);
    if (spin && IsMovingOrSkidding(*car)) {
        // The threshold rises with grip: at grip 0.5 the default fields give 90, so a car entering
        // at 95 spins and drops to 95 * 0.6 = 57.
        float threshold = Lerp(minSpinSpeedUnits, maxSpinSpeedUnits, car->GetSpecialGrip());
        CarEngine* engine = car->engine.Get();
        if (engine && engine->speedUnits() >= threshold) {
            if (CarStateMachine* machine = car->stateMachine()) machine->SetState(CarStateType::Spin);
            engine->SetSpeedUnits(engine->speedUnits() * kSpinSpeedFactor);
        }
    }
    if (CarWheelSystem* wheels = car->wheelSystem.Get()) wheels->PlayPuddleEffects(effectsPrefab.Get(), audioClip);
    if (Racebreaker* zone = racebreaker.Get()) zone->OnObstacleEnter(this);
}

// Slows moving or skidding cars down to the floor, not below it. At grip 0 and a step of 0.02 s
// the loss is 80 * 0.02 = 1.6, so 60 becomes 58.4 and 51 stops at 50. An entry whose car is gone
// is skipped.
void Puddle::Update() {
    for (const Ref<Car>& ref : _carsOnPuddle) {
        Car* car = ref.Get();
        CarEngine* engine = car ? car->engine.Get() : nullptr;
        if (!engine || !IsMovingOrSkidding(*car)) continue;
        float grip = car->GetSpecialGrip();
        float floor = Lerp(minSpeedUnits, maxSpeedUnits, grip);
        if (engine->speedUnits() <= floor) continue;
        // The rate is scaled by the physics step, though this runs once a frame.
        float loss = Lerp(maxSpeedUnitsLoss, minSpeedUnitsLoss, grip) * Time::FixedDeltaTime();
        engine->SetSpeedUnits(std::max(engine->speedUnits() - loss, floor));
    }
}

void Puddle::OnTriggerExit(Collider& other) {
    Car* car = roadcar::CarAbove(&other);
    if (!car) return;
    // Later exits by the same car's other colliders find nothing to erase and return here.
    if (std::erase_if(_carsOnPuddle, [&](const Ref<Car>& c) { return c.Get() == car; }) == 0) return;
    if (CarWheelSystem* wheels = car->wheelSystem.Get()) wheels->StopPuddleEffects();
}

// --- Racebreaker ---

void Racebreaker::Awake() {
    _obstacle = GetComponentInParent<Obstacle>(true);
}

// Returns a copy, so a change counts only once UpdateRacebreakerInfo stores it. An obstacle
// without an entry gets one with both flags false; a null obstacle uses key 0.
Racebreaker::RacebreakerInfo Racebreaker::GetOrCreateRacebreakerInfo(const Obstacle* obstacle) {
    std::uint64_t key = obstacle ? obstacle->Id().Key() : 0;
    return _infoByObstacle[key];
}

void Racebreaker::UpdateRacebreakerInfo(const Obstacle* obstacle, RacebreakerInfo info) {
    _infoByObstacle[obstacle ? obstacle->Id().Key() : 0] = info;
}

void Racebreaker::RemoveRacebreakerInfo(const Obstacle* obstacle) {
    _infoByObstacle.erase(obstacle ? obstacle->Id().Key() : 0);
}

void Racebreaker::OnObstacleEnter(const Obstacle* obstacle) {
    RacebreakerInfo info = GetOrCreateRacebreakerInfo(obstacle);
    info.enteredHitCollider = true;
    UpdateRacebreakerInfo(obstacle, info);
}

void Racebreaker::OnRacebreakerEnter(const Obstacle* obstacle) {
    RacebreakerInfo info = GetOrCreateRacebreakerInfo(obstacle);
    info.enteredRacebreaker = true;
    UpdateRacebreakerInfo(obstacle, info);
}

// Pays only for the local player's car, with the zone flag set and the hit flag clear: entering
// and leaving gives a trick; entering, hitting and leaving gives none.
void Racebreaker::OnRacebreakerExit(Car& car, const Obstacle* obstacle) {
    RacebreakerInfo info = GetOrCreateRacebreakerInfo(obstacle);
    if (!info.enteredRacebreaker || info.enteredHitCollider || !car.IsLocalPlayer()) return;
    if (GameManager* game = GameManager::Current()) {
        game->AddTrick(std::make_shared<Trick>(Trick::TrickType::NearMiss, 0, Trick::moneyNearMiss, true));
    }
}

void Racebreaker::OnTriggerEnter(Collider& other) {
    if (roadcar::CarAbove(&other)) OnRacebreakerEnter(_obstacle.Get());
}

void Racebreaker::OnTriggerExit(Collider& other) {
    if (Car* car = roadcar::CarAbove(&other)) OnRacebreakerExit(*car, _obstacle.Get());
}

}  // namespace sv

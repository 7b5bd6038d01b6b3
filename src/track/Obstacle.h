#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "race/car/CarDamage.h"

namespace sv {

class AudioClip;
class AudioSource;
class Car;
class Collider;
class Racebreaker;
struct Collision;

namespace roadcar {
/// The car above a collider: the Car on the collider's object or its nearest ancestor; nullptr when none.
Car* CarAbove(const Collider* collider);
/// The car of a colliding body: the body's object must be on the layer "Car" and carry the Car.
Car* CarOfBody(const Collision& collision);
}  // namespace roadcar

/// A solid obstacle on the road that costs a car speed and damage when hit.
class Obstacle : public Component {
public:
    Ref<Racebreaker> racebreaker;  ///< The near-miss zone around this obstacle.

    virtual float MinSpeedUnitsLimit() const { return 0.0f; }  ///< Speed units below which a hit costs no speed.
    virtual float MinSpeedUnitsLoss() const { return 0.0f; }   ///< Speed units lost by the most resistant car.
    virtual float MaxSpeedUnitsLoss() const { return 0.0f; }   ///< Speed units lost by the least resistant car.
    virtual CarDamage::DamageType GetCarDamage() const { return CarDamage::DamageType::None; }
    virtual void CarCollided() {}

    void CheckCarCollision(const Collision& collision);
    void EndCarCollision(const Collision& collision);
};

class Cone : public Obstacle {
public:
    Ref<AudioSource> audioHit;

    float MaxSpeedUnitsLoss() const override { return 0.25f; }
    CarDamage::DamageType GetCarDamage() const override { return CarDamage::DamageType::VeryLow; }

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
};

class Sandbag : public Obstacle {
public:
    Ref<GameObject> particlesPrefab;  ///< Dust thrown up by a hit.
    Ref<AudioSource> sfx;

    float MinSpeedUnitsLimit() const override { return 25.0f; }
    float MinSpeedUnitsLoss() const override { return 10.0f; }
    float MaxSpeedUnitsLoss() const override { return 25.0f; }
    CarDamage::DamageType GetCarDamage() const override { return CarDamage::DamageType::Mid; }
    void CarCollided() override;

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
};

/// A puddle on the road: it slows every car on it toward a floor speed and can spin a fast one on entry.
class Puddle : public Obstacle {
public:
    bool spin = false;
    float minSpinSpeedUnits = 80.0f;   ///< Spin threshold at special grip 0.
    float maxSpinSpeedUnits = 100.0f;  ///< Spin threshold at special grip 1.
    float minSpeedUnitsLoss = 50.0f;   ///< Units per second of slowing at special grip 1.
    float maxSpeedUnitsLoss = 80.0f;   ///< Units per second of slowing at special grip 0.
    float minSpeedUnits = 50.0f;       ///< Speed floor at special grip 0.
    float maxSpeedUnits = 80.0f;       ///< Speed floor at special grip 1.
    Ref<GameObject> effectsPrefab;     ///< Shown by the wheels of a car on the puddle.
    std::shared_ptr<AudioClip> audioClip;

    static constexpr float kSpinSpeedFactor = 0.6f;

    const std::vector<Ref<Car>>& CarsOnPuddle() const { return _carsOnPuddle; }

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    std::vector<Ref<Car>> _carsOnPuddle;  ///< In order of entry.
};

/// The zone around an obstacle: the local player's car that passes through it without any car having hit the
/// obstacle earns a near miss.
class Racebreaker : public Component {
public:
    struct RacebreakerInfo {
        bool enteredRacebreaker = false;
        bool enteredHitCollider = false;
    };

    RacebreakerInfo GetOrCreateRacebreakerInfo(const Obstacle* obstacle);
    void UpdateRacebreakerInfo(const Obstacle* obstacle, RacebreakerInfo info);
    void RemoveRacebreakerInfo(const Obstacle* obstacle);
    void OnObstacleEnter(const Obstacle* obstacle);
    void OnObstacleExit(const Obstacle* /*obstacle*/) {}
    void OnRacebreakerEnter(const Obstacle* obstacle);
    void OnRacebreakerExit(Car& car, const Obstacle* obstacle);

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    std::map<std::uint64_t, RacebreakerInfo> _infoByObstacle;  ///< By the obstacle's id.
    Ref<Obstacle> _obstacle;
};

}  // namespace sv

#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class GameObject;

/// A car's health, from 1 (intact) down to 0 (destroyed). Damage is scaled by the car's Endurance skill.
class CarDamage : public Component {
public:
    enum class DamageType { None = 0, VeryLow = 1, Low = 2, Mid = 3, High = 4, VeryHigh = 5 };

    Ref<Car> car;
    Ref<GameObject> damagedFireBaseParticlesPrefab;  ///< Templates of the destroyed car's fire and smoke.
    Ref<GameObject> damagedFireAdditiveParticlesPrefab;
    Ref<GameObject> damagedSmokeParticlesPrefab;
    /// The Endurance skill as its value type converts it: the factor applied to every damage and repair.
    float enduranceFactor = 1.0f;

    static float GetDamageQuantity(DamageType type);
    /// Applies a hit; destroys the car at or below 0. Nothing happens in a final state. Returns the amount.
    float DoDamage(DamageType type);
    /// Restores health in any state, clamped to 1. Returns the amount.
    float Repair(DamageType type);
    float damage() const { return _damage; }

    void Start() override;

private:
    float _damage = 1.0f;
};

}  // namespace sv

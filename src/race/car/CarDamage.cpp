#include "race/car/CarDamage.h"
#include "engine/scene/GameObject.h"

#include "race/RaceMath.h"
#include "race/car/Car.h"
#include "race/car/CarState.h"

namespace sv {

float CarDamage::GetDamageQuantity(DamageType type) {
    switch (type) {
        case DamageType::None: return 0.0f;
        case DamageType::VeryLow: return 0.001f;
        case DamageType::Low: return 0.1f;
        case DamageType::Mid: return 0.25f;
        case DamageType::High: return 0.45f;
        case DamageType::VeryHigh: return 0.6f;
    }
    return 0.0f;
}

float CarDamage::DoDamage(DamageType type) {
    Car* c = car.Get();
    if (c) {
        CarStateMachine* machine = c->stateMachine();
        if (machine && machine->state() && machine->state()->IsFinal()) return 0.0f;
        // A car past the line is out of reach of damage, whatever state it is in (a jump or spin over the line
        // would otherwise turn a victory into a game over).
        if (c->IsFinishLineCrossed()) return 0.0f;
    }
    float amount = GetDamageQuantity(type) * enduranceFactor;
    _damage -= amount;
    if (_damage <= 0.0f && c) c->FatalDamage();
    return amount;
}

float CarDamage::Repair(DamageType type) {
    float amount = GetDamageQuantity(type) * enduranceFactor;
    _damage = race::Clamp01(_damage + amount);
    return amount;
}

}  // namespace sv

namespace sv {

void CarDamage::Start() {
    if (!car) {
        if (Car* c = GetComponent<Car>()) car = *c;
    }
    if (Car* c = car.Get()) enduranceFactor = c->profile().skills.endurance;
}

}  // namespace sv

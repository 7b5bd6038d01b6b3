// The engine's ties to its car: skills read at start, the state-dependent refill, boosts started through the car,
// and the sound and exhaust effects of starting, revving and wheel spin.
#include "race/car/CarEngine.h"

#include "race/RaceMath.h"

namespace sv {

void CarEngine::Start() {}

void CarEngine::FixedUpdate() {}

bool CarEngine::IsLocalCar() const {
    return false;
}

void CarEngine::EnableBoost(BoostType type) {
    if (type == BoostType::None) {
        _boostType = BoostType::None;
        return;
    }
    if (!CanEnableBoost(type)) return;
    _boostType = type;
    _temporaryBoostRemainingInSeconds = GetTimeForTemporaryBoost(type);
}

void CarEngine::SetPerfectStartAcceleration(StartType start) {
    switch (start) {
        case StartType::Normal: _perfectStartAcceleration = 0.0f; break;
        case StartType::Nice: _perfectStartAcceleration = 0.5f; break;
        case StartType::Best: _perfectStartAcceleration = 1.0f; break;
        case StartType::Skid:
            _perfectStartAcceleration = 0.0f;
            _wheelSpinGripLoss = 1.0f;
            break;
    }
}

void CarEngine::StartEngine() {}

void CarEngine::Backfire() {}

}  // namespace sv

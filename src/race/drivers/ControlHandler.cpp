/*
 * Ramps the steer sensitivity over time and settles the steering flags that the drivers set and
 * the request getters expose.
 */
#include "race/drivers/ControlHandler.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "race/car/Car.h"
#include "race/car/CarWheelSystem.h"

namespace sv {

void ControlHandler::CalculateSteerSensitivity() {
    bool steering = isControlEnabled && (_steerLeft || _steerRight);
    // The value gains 5 per second while steering and loses 20 otherwise, so a 0.02 s frame adds
    // 0.1 or takes away 0.4.
    float rate = steering ? 1.0f / kSteerSensitivityRiseSeconds : -1.0f / kSteerSensitivityFallSeconds;
    _steerSensitivity = std::clamp(_steerSensitivity + Time::DeltaTime() * rate, 0.0f, 1.0f);
}

bool ControlHandler::IsWheelDirectionBlocked() const {
    Car* c = car.Get();
    if (!c) return false;
    CarWheelSystem* wheels = c->wheelSystem.Get();
    return wheels && wheels->blockWheelsDirection;
}

void ControlHandler::SetSteering(bool left, bool right) {
    if (left && right && _steerRight) return;
    _steerLeft = left;
    _steerRight = !left && right;
}

}  // namespace sv

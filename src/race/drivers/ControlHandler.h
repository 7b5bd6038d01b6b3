#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;

/// The driver of one car: turns a source of decisions (touches, keys, the AI, a recording) into the few requests
/// that the car, its states and its wheels read. While `isControlEnabled` is off every request reads as none.
class ControlHandler : public Component {
public:
    /// Steer sensitivity climbs to 1 in this many seconds of steering...
    static constexpr float kSteerSensitivityRiseSeconds = 0.2f;
    /// ...and falls to 0 within this many once steering stops.
    static constexpr float kSteerSensitivityFallSeconds = 0.05f;

    bool isControlEnabled = true;
    Ref<Car> car;  ///< The car driven; set by the car.

    bool IsSteerLeft() const { return isControlEnabled && _steerLeft; }
    bool IsSteerRight() const { return isControlEnabled && _steerRight; }
    bool IsSteerNeutral() const { return !isControlEnabled || (!_steerLeft && !_steerRight); }
    bool IsNitro() const { return isControlEnabled && _nitro; }
    bool IsBrake() const { return isControlEnabled && _brake; }
    bool IsFastStartGas() const { return isControlEnabled && _fastStartGas; }
    /// Not gated by `isControlEnabled`: the driver is ready for the countdown.
    bool CanStartCountdown() const { return _canStartCountdown; }
    float GetSteerSensitivity() const { return _steerSensitivity; }
    bool IsFileGhostHandler() const { return _isFileGhostHandler; }
    /// Moves the sensitivity by one frame of scaled time; the drivers call it at the end of their update.
    void CalculateSteerSensitivity();

protected:
    /// Whether the car's wheel system holds the front wheels straight (from the grid until the race event, and
    /// after the finish); false without a car.
    bool IsWheelDirectionBlocked() const;
    /// Combines two held steering inputs: with both held, a car already steering right keeps it; otherwise left
    /// wins.
    void SetSteering(bool left, bool right);

    bool _steerLeft = false;
    bool _steerRight = false;
    float _steerSensitivity = 0.0f;
    bool _nitro = false;
    bool _brake = false;
    bool _fastStartGas = false;
    bool _canStartCountdown = false;
    bool _isFileGhostHandler = false;
};

}  // namespace sv

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/StateMachine.h"

namespace sv {

class Car;

enum class CarStateType {
    Init = 0,
    StartingLine = 1,
    RevStart = 2,
    Move = 3,
    Skid = 4,
    Jump = 5,
    Spin = 6,
    Crash = 7,
    Damaged = 8,
    Finish = 9,
    GhostInit = 10,
    GhostStartingLine = 11,
    GhostEntryRace = 12,
    GhostRace = 13,
    SoundTest = 14,
};

std::string_view CarStateTypeName(CarStateType type);

/// One behaviour of a car: how it moves each physics step, which requests it honours (boost, jump) and how it
/// looks to others. States subscribe to game events in OnEnable and unsubscribe in OnDisable.
class CarState : public StateBase<CarStateType> {
public:
    CarState(Car& car, CarStateType type) : _car(car), _stateType(type) {}
    CarState(const CarState&) = delete;
    CarState& operator=(const CarState&) = delete;

    Car& car() const { return _car; }
    CarStateType type() const { return _stateType; }
    bool canBoost() const { return _canBoost; }
    bool canBrake() const { return _canBrake; }
    bool canJump() const { return _canJump; }
    bool canGhostByProximity() const { return _canGhostByProximity; }
    bool canHideByCameraOcclusion() const { return _canHideByCameraOcclusion; }

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}

    /// A jump ramp throws the car into a jump when the state allows it.
    bool Jump();

    // The machine's hooks: the car is renamed after the state, and the enable pair follows the car component.
    void Enter() final;
    void Exit() final;

protected:
    Car& _car;
    CarStateType _stateType;
    bool _canBoost = false;
    bool _canBrake = false;
    bool _canJump = false;
    bool _canGhostByProximity = true;
    bool _canHideByCameraOcclusion = true;
};

/// Holds a car's current state. Only the final states (Damaged, Finish) refuse further changes. A replaced state
/// stays alive until the frame ends, since states replace themselves from inside their own calls.
class CarStateMachine {
public:
    explicit CarStateMachine(Car& car);

    void SetState(CarStateType type) { _machine.ChangeState(type); }
    CarState* state() const { return _machine.Current(); }
    void OnEnable();
    void OnDisable();
    void Update();
    void FixedUpdate();

    static std::unique_ptr<CarState> CreateStateFromType(Car& car, CarStateType type);

private:
    Car& _car;
    StateMachine<CarState, CarStateType> _machine;
};

}  // namespace sv

#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/StateMachine.h"

namespace sv {

class CarCamera;

/// The race camera's states. TutorialRevStart and TutorialRace have no state: nothing asks for them.
enum class CameraStateType {
    Intro = 0,
    RevStart = 1,
    Race = 2,
    Finish = 3,
    TutorialIntro = 4,
    TutorialRevStart = 5,
    TutorialRace = 6,
};

std::string_view CameraStateTypeName(CameraStateType type);

/// One way of placing the race camera. The enable pair follows the rig component's own enabled state; states
/// subscribe to game events there.
class CameraState : public StateBase<CameraStateType> {
public:
    CameraState(CarCamera& carCamera, CameraStateType type) : _carCamera(carCamera), _stateType(type) {}
    CameraState(const CameraState&) = delete;
    CameraState& operator=(const CameraState&) = delete;

    CameraStateType type() const { return _stateType; }
    CarCamera& carCamera() const { return _carCamera; }

    virtual void OnEnter() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnExit() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual bool CanSkip() const { return true; }
    /// True while the grid fly-by runs (read by the car lights).
    virtual bool IsTravellingGrid() const { return false; }

    // The machine's hooks: exit, then disable; rename the rig, enable, then enter.
    void Enter() final;
    void Exit() final;

protected:
    CarCamera& _carCamera;
    CameraStateType _stateType;
};

/// Holds the rig's current state. It has no final state: any request replaces the current one, a request for
/// the current type included. A replaced state lives on until the frame ends.
class CameraStateMachine {
public:
    explicit CameraStateMachine(CarCamera& carCamera);

    /// Makes a fresh state of `type` the current one; a type without a state changes nothing.
    void SetState(CameraStateType type);
    CameraState* state() const { return _machine.Current(); }
    void OnEnable();
    void OnDisable();
    void Update();
    void LateUpdate();

    std::unique_ptr<CameraState> CreateStateFromType(CameraStateType type);

private:
    CarCamera& _carCamera;
    StateMachine<CameraState, CameraStateType> _machine;
};

}  // namespace sv

/*
 * Creates the rig's camera states by type and passes the enable and frame calls on to the current
 * one. Enter and Exit wrap the states' own hooks, so that subscriptions made in OnEnable are in
 * place before OnEnter runs and last until OnExit is done.
 */
#include <fmt/format.h>

#include "core/Assertion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "racehud/camera/CameraState.h"
#include "racehud/camera/CameraStateIntro.h"
#include "racehud/camera/CameraStateRace.h"
#include "racehud/camera/CameraStateRevStart.h"
#include "racehud/camera/CarCamera.h"
#include "visuals/CameraPostProcess.h"

namespace sv {

std::string_view CameraStateTypeName(CameraStateType type) {
    switch (type) {
        case CameraStateType::Intro: return "Intro";
        case CameraStateType::RevStart: return "RevStart";
        case CameraStateType::Race: return "Race";
        case CameraStateType::Finish: return "Finish";
        case CameraStateType::TutorialIntro: return "TutorialIntro";
        case CameraStateType::TutorialRevStart: return "TutorialRevStart";
        case CameraStateType::TutorialRace: return "TutorialRace";
    }
    // Reached by a value outside the enum, which gets an empty name.
    return {};
}

void CameraState::Enter() {
    _carCamera.gameObject().name = fmt::format("CarCamera - {}", CameraStateTypeName(_stateType));
    // A new way of following the car is a cut, though the camera may not have jumped far.
    if (CameraPostProcess* post = _carCamera.postProcess.Get()) post->ShowNextFrameAtOnce();
    // On an inactive rig this is left out; the subscriptions then wait until OnEnable is passed on
    // through the machine.
    if (_carCamera.IsActiveAndEnabled()) OnEnable();
    OnEnter();
}

void CameraState::Exit() {
    OnExit();
    // An inactive rig has no enabled state to undo, so the pair stays balanced.
    if (_carCamera.IsActiveAndEnabled()) OnDisable();
}

// The factory captures this object's address, so the object must not be moved or copied elsewhere
// while its machine is in use.
CameraStateMachine::CameraStateMachine(CarCamera& carCamera)
    : _carCamera(carCamera), _machine([this](CameraStateType type) { return CreateStateFromType(type); }) {}

void CameraStateMachine::SetState(CameraStateType type) {
    _machine.ChangeState(type);
}

std::unique_ptr<CameraState> CameraStateMachine::CreateStateFromType(CameraStateType type) {
    switch (type) {
        case CameraStateType::Intro: return std::make_unique<CameraStateIntro>(_carCamera);
        case CameraStateType::RevStart: return std::make_unique<CameraStateRevStart>(_carCamera);
        case CameraStateType::Race: return std::make_unique<CameraStateRace>(_carCamera);
        case CameraStateType::Finish: return std::make_unique<CameraStateFinish>(_carCamera);
        case CameraStateType::TutorialIntro: return std::make_unique<CameraStateTutorialIntro>(_carCamera);
        // TutorialRevStart and TutorialRace end up here, and the null result leaves the current
        // state in place.
        default: Assertion::EnumFail(type); return nullptr;
    }
}

void CameraStateMachine::OnEnable() {
    // There is no current state before the first successful SetState.
    if (CameraState* s = _machine.Current()) s->OnEnable();
}

void CameraStateMachine::OnDisable() {
    if (CameraState* s = _machine.Current()) s->OnDisable();
}

void CameraStateMachine::Update() {
    if (CameraState* s = _machine.Current()) s->Update();
}

void CameraStateMachine::LateUpdate() {
    if (CameraState* s = _machine.Current()) s->LateUpdate();
}

}  // namespace sv

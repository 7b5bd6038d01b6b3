/*
 * Creates car states from their type and passes the car's calls on to the current one.
 * `CarStateMachine` gives its inner machine a factory, so a type handed to `SetState` is turned
 * into an object by `CreateStateFromType`. `Enter` and `Exit` wrap each state's own hooks, and
 * together with the machine's `OnEnable` and `OnDisable` they tie a state's subscriptions to the
 * car being active.
 */
#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "race/car/Car.h"
#include "race/car/CarState.h"
#include "race/car/CarStates.h"

namespace sv {

std::string_view CarStateTypeName(CarStateType type) {
    switch (type) {
        case CarStateType::Init: return "Init";
        case CarStateType::StartingLine: return "StartingLine";
        case CarStateType::RevStart: return "RevStart";
        case CarStateType::Move: return "Move";
        case CarStateType::Skid: return "Skid";
        case CarStateType::Jump: return "Jump";
        case CarStateType::Spin: return "Spin";
        case CarStateType::Crash: return "Crash";
        case CarStateType::Damaged: return "Damaged";
        case CarStateType::Finish: return "Finish";
        case CarStateType::GhostInit: return "GhostInit";
        case CarStateType::GhostStartingLine: return "GhostStartingLine";
        case CarStateType::GhostEntryRace: return "GhostEntryRace";
        case CarStateType::GhostRace: return "GhostRace";
        case CarStateType::SoundTest: return "SoundTest";
    }
    // Reached only by a value outside the enum, which then yields an empty name.
    return {};
}

bool CarState::Jump() {
    if (!_canJump) return false;
    if (CarStateMachine* machine = _car.stateMachine()) machine->SetState(CarStateType::Jump);
    // True means that the state permits jumping; it is also the answer when the car has no state
    // machine to switch.
    return true;
}

std::unique_ptr<CarState> CarStateMachine::CreateStateFromType(Car& car, CarStateType type) {
    switch (type) {
        case CarStateType::Init: return std::make_unique<CarStateInit>(car);
        case CarStateType::StartingLine: return std::make_unique<CarStateStartingLine>(car);
        case CarStateType::RevStart: return std::make_unique<CarStateRevStart>(car);
        case CarStateType::Move: return std::make_unique<CarStateMove>(car);
        case CarStateType::Skid: return std::make_unique<CarStateSkid>(car);
        case CarStateType::Jump: return std::make_unique<CarStateJump>(car);
        case CarStateType::Spin: return std::make_unique<CarStateSpin>(car);
        case CarStateType::Crash: return std::make_unique<CarStateCrash>(car);
        case CarStateType::Damaged: return std::make_unique<CarStateDamaged>(car);
        case CarStateType::Finish: return std::make_unique<CarStateFinish>(car);
        case CarStateType::GhostInit: return std::make_unique<CarStateGhostInit>(car);
        case CarStateType::GhostStartingLine: return std::make_unique<CarStateGhostStartingLine>(car);
        // The one type whose class goes by a different name.
        case CarStateType::GhostEntryRace: return std::make_unique<CarStateGhostRevStart>(car);
        case CarStateType::GhostRace: return std::make_unique<CarStateGhostRace>(car);
        case CarStateType::SoundTest: return std::make_unique<CarStateSoundTest>(car);
    }
    return nullptr;
}

// The factory captures the car by reference, so the car must outlive this machine.
CarStateMachine::CarStateMachine(Car& car)
    : _car(car), _machine([&car](CarStateType type) { return CreateStateFromType(car, type); }) {}

void CarState::Enter() {
    _car.gameObject().name = fmt::format("Car {} - {}", _car.GetPlayerNumber(), CarStateTypeName(_stateType));
    // On an inactive car `OnEnable` is skipped here and comes later through
    // `CarStateMachine::OnEnable`, so a state is not subscribed twice.
    if (_car.IsActiveAndEnabled()) OnEnable();
    OnEnter();
}

void CarState::Exit() {
    // Mirrors `Enter`: `OnExit` still runs with the subscriptions in place.
    OnExit();
    if (_car.IsActiveAndEnabled()) OnDisable();
}

void CarStateMachine::OnEnable() {
    if (CarState* s = _machine.Current()) s->OnEnable();
}

void CarStateMachine::OnDisable() {
    if (CarState* s = _machine.Current()) s->OnDisable();
}

void CarStateMachine::Update() {
    if (CarState* s = _machine.Current()) s->Update();
}

void CarStateMachine::FixedUpdate() {
    // The state may replace itself inside this call; `s` stays valid because replaced states live
    // until the frame ends.
    if (CarState* s = _machine.Current()) s->FixedUpdate();
}

}  // namespace sv

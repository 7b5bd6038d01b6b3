/*
 * Polls the keys once per frame and writes them into the shared request flags. Steering waits
 * behind a latch that nothing here clears again, while nitro, brake and gas follow their keys from
 * the first frame.
 */
#include "race/drivers/ControlHandlerKeyboard.h"
#include "engine/scene/GameObject.h"

#include "engine/platform/Input.h"

namespace sv {

bool ControlHandlerKeyboard::IsLeftInputKey() const {
    return _wheelDirectionKeysInitialized && Input::GetKey(Key::LeftArrow);
}
bool ControlHandlerKeyboard::IsRightInputKey() const {
    return _wheelDirectionKeysInitialized && Input::GetKey(Key::RightArrow);
}
bool ControlHandlerKeyboard::IsNitroInputKey() const {
    return Input::GetKey(Key::UpArrow);
}
bool ControlHandlerKeyboard::IsBrakeInputKey() const {
    return Input::GetKey(Key::DownArrow);
}
bool ControlHandlerKeyboard::IsNeutralGasInputKey() const {
    return Input::AnyKey();
}

void ControlHandlerKeyboard::Update() {
    // A key still held from revving on the grid steers nothing until every key has been released once.
    if (!IsWheelDirectionBlocked() && !Input::AnyKey()) _wheelDirectionKeysInitialized = true;
    _canStartCountdown = Input::AnyKeyDown();
    if (!_wheelDirectionKeysInitialized) {
        _steerLeft = false;
        _steerRight = false;
    } else {
        // Both arrows go through the shared rule, so pressing left while already steering right
        // changes nothing until right is released.
        SetSteering(Input::GetKey(Key::LeftArrow), Input::GetKey(Key::RightArrow));
    }
    _nitro = Input::GetKey(Key::UpArrow);
    _brake = Input::GetKey(Key::DownArrow);
    _fastStartGas = Input::AnyKey();
    // This runs last because the ramp reads the steering flags set above.
    CalculateSteerSensitivity();
}

}  // namespace sv

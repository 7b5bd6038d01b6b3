#pragma once

#include "race/drivers/ControlHandler.h"

namespace sv {

/// A keyboard driver: arrows steer, up asks for nitro, down for a brake, any key revs and starts the countdown.
/// The catalogue keeps a template of it; the race set-up gives the local car the touch driver instead.
class ControlHandlerKeyboard : public ControlHandler {
public:
    bool IsLeftInputKey() const;
    bool IsRightInputKey() const;
    bool IsNitroInputKey() const;
    bool IsBrakeInputKey() const;
    bool IsNeutralGasInputKey() const;

    void Update() override;

private:
    bool _wheelDirectionKeysInitialized = false;
};

}  // namespace sv

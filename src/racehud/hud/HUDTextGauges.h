#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class HUDBar;
class Label;

/// The rpm bar: the engine's rpm over its maximum.
class HUDBarTachometer : public Component {
public:
    Ref<HUDBar> bar;

    void Start() override;
    void Update() override;

private:
    Ref<Car> _car;
};

/// The speed in the player's unit, optionally with the unit after it at half size.
class HUDTextSpeed : public Component {
public:
    Ref<Label> label;
    bool showUnitsSufix = false;
    Ref<Label> unitLabel;  ///< Optional.

    void Start() override;
    void Update() override;

private:
    Ref<Car> _car;
};

/// The rpm as text.
class HUDTextTachometer : public Component {
public:
    Ref<Label> label;

    void Start() override;
    void Update() override;

private:
    Ref<Car> _car;
};

/// The gear: "N" in neutral, else the gear number.
class HUDGears : public Component {
public:
    Ref<Label> label;
    bool electricEngine = false;  ///< Shows "D" in gear; taken from the car's design record when it starts.

    void Start() override;
    void Update() override;

private:
    Ref<Car> _car;
};

}  // namespace sv

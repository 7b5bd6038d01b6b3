#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Label;

/// The local car's race position with its ordinal suffix, and the number of racers.
class HUDPosition : public Component {
public:
    Ref<Label> position;
    Ref<Label> suffix;
    Ref<Label> totalPlayers;

    /// "st", "nd", "rd" for 1 to 3, "th" for every other value.
    static std::string GetSuffixWithPosition(int position);
    int GetPlayerPosition() const;
    void UpdateLabel();
    int lastUpdatedPosition() const { return _lastUpdatedPosition; }

    void Start() override;
    /// A changed position is shown; the in-out animation that carries the change joins with the canvas animations.
    void Update() override;

private:
    int _lastUpdatedPosition = 0;
};

}  // namespace sv

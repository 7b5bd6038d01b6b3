#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class CanvasAnimationInOutWrapper;
class Label;

/// The local car's race position with its ordinal suffix, and the number of racers.
class HUDPosition : public Component {
public:
    Ref<Label> position;
    Ref<Label> suffix;
    Ref<Label> totalPlayers;
    /// Plays on a change of position; its animation calls UpdateLabel. Without one the label changes at once.
    Ref<CanvasAnimationInOutWrapper> animationWrapper;

    /// "st", "nd", "rd" for 1 to 3, "th" for every other value.
    static std::string GetSuffixWithPosition(int position);
    int GetPlayerPosition() const;
    void UpdateLabel();
    int lastUpdatedPosition() const { return _lastUpdatedPosition; }

    void Start() override;
    void Update() override;

private:
    int _lastUpdatedPosition = 0;
};

}  // namespace sv

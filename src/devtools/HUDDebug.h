#pragma once

#include "engine/scene/Component.h"

namespace sv {

class Slider;

/// Two bars of the race HUD that show the local player's drift: the yaw between the surface's two drift limits
/// (0.5 straight ahead) and the yaw acceleration as a share of its maximum. Out of a drift they rest at 0.5 and 0.
class HUDDebug : public Component {
public:
    static constexpr float kRestingYaw = 0.5f;

    Ref<Slider> sliderYaw;
    Ref<Slider> sliderYawAcceleration;

    void Update() override;
};

}  // namespace sv

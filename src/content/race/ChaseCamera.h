#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

/// Follows the local player's car from behind and above, easing towards its pose so that turns and bumps read
/// as motion rather than as a shaking picture.
class ChaseCamera : public Component {
public:
    float distance = 11.0f;          ///< Units behind the car.
    float height = 4.2f;             ///< Units above the car's origin.
    float lookHeight = 1.4f;         ///< Units above the car's origin that the camera aims at.
    float lookAhead = 6.0f;          ///< Units ahead of the car that the camera aims at.
    float positionSharpness = 6.0f;  ///< 1/s: how fast the camera closes the gap to its place.
    float headingSharpness = 4.0f;   ///< 1/s: how fast the camera turns with the car's heading.

    void LateUpdate() override;

private:
    glm::vec3 _heading{0.0f, 0.0f, 1.0f};
    bool _placed = false;
};

}  // namespace sv

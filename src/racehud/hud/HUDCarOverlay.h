#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;

/// Follows the local car on screen, just above its roof.
class HUDCarOverlay : public Component {
public:
    glm::vec3 offset{0.0f};  ///< Units in the car's space, added to the point above its collider.

    void Start() override;
    void LateUpdate() override;

private:
    Ref<Car> _car;
};

}  // namespace sv

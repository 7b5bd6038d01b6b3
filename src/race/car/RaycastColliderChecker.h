#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"

namespace sv {

class Collider;
class Rigidbody;

/// A guard against a fast body passing through thin colliders between physics steps: when the body moved further
/// than its smallest extent in one step, a ray along the movement reports what it crossed.
class RaycastColliderChecker : public Component {
public:
    bool sendTriggerMessage = false;
    bool sendCollisionMessage = false;
    std::uint32_t layerMask = Physics::kAllLayers;
    /// Raised with the crossed collider's hit; no part of the game listens.
    Event<const RaycastHit&> onRaycastColliderCheckerCollision;

    float minimumExtent() const { return _minimumExtent; }

    void Start() override;
    void FixedUpdate() override;

private:
    float _minimumExtent = 0.0f;
    float _sqrMinimumExtent = 0.0f;
    glm::vec3 _previousPosition{0.0f};
    Ref<Rigidbody> _rigidbody;
    Ref<Collider> _collider;
};

}  // namespace sv

/*
 * Keeps the body's position from one physics step to the next and, when the gap is longer than the
 * collider's smallest extent, casts a ray across it and raises the hit; without both body and
 * collider at Start, it does nothing.
 */
#include "race/car/RaycastColliderChecker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace sv {

void RaycastColliderChecker::Start() {
    Rigidbody* body = GetComponent<Rigidbody>();
    Collider* collider = GetComponent<Collider>();
    if (!body || !collider) return;
    _rigidbody = *body;
    _collider = *collider;
    _previousPosition = body->Position();
    glm::vec3 extents = collider->bounds().extents;
    _minimumExtent = std::min({extents.x, extents.y, extents.z});
    _sqrMinimumExtent = _minimumExtent * _minimumExtent;
}

void RaycastColliderChecker::FixedUpdate() {
    Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    glm::vec3 position = body->Position();
    glm::vec3 movement = position - _previousPosition;
    float sqrMoved = glm::dot(movement, movement);
    // The squared extent is never negative, so past this test `moved` is above 0 and the division
    // below holds.
    if (sqrMoved > _sqrMinimumExtent) {
        float moved = std::sqrt(sqrMoved);
        RaycastHit hit;
        if (Physics::Raycast(_previousPosition, movement / moved, moved, layerMask, hit,
                             QueryTriggerInteraction::Collide)) {
            Collider* other = hit.collider.Get();
            // A hit on this object itself is dropped, and no second ray looks behind it.
            if (other && &other->gameObject() != &gameObject()) {
                bool send = other->IsTrigger() ? sendTriggerMessage : sendCollisionMessage;
                if (send) onRaycastColliderCheckerCollision.Raise(hit);
            }
        }
    }
    _previousPosition = body->Position();
}

}  // namespace sv

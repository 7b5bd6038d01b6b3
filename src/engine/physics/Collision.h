#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Object.h"

namespace sv {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// One point where two colliders touch, as seen from the object that receives the callback.
///
/// Normal convention: `normal` points from the other collider into this one, i.e. it is the direction in which
/// this object would have to move to separate. A car that drives into an obstacle hands the obstacle normals that
/// point from the car into the obstacle; the car receives the same normals negated (from the obstacle into the car).
struct ContactPoint {
    glm::vec3 point{0.0f};    ///< World position, midway between the two surfaces.
    glm::vec3 normal{0.0f};   ///< Unit length; see the convention above.
    float separation = 0.0f;  ///< Units; negative while the shapes overlap.
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// What OnCollisionEnter/Stay/Exit receive: the other side of the contact.
struct Collision {
    Ref<Collider> collider;      ///< The other collider.
    Ref<Rigidbody> rigidbody;    ///< The body the other collider moves with; empty for a static collider.
    Ref<GameObject> gameObject;  ///< The other collider's object.
    /// Velocity of the other body minus that of this one, units per second: how fast the other comes at this.
    glm::vec3 relativeVelocity{0.0f};
    /// Empty in OnCollisionExit.
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    /// The other body's transform when it has a body, else the other collider's transform; nullptr once gone.
    Transform* transform() const;
};

}  // namespace sv

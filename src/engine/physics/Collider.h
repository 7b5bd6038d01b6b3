#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "engine/scene/Component.h"

namespace sv {

class CollisionMesh;
class Rigidbody;

enum class ColliderShapeKind { Box, Sphere, Capsule, Mesh };

/// The shape a collider asks for, in its object's local space (before the object's scale).
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  ///< Box edge lengths.
    float radius = 0.5f;   ///< Sphere and capsule.
    float height = 2.0f;   ///< Capsule, end to end, caps included.
    int direction = 1;     ///< Capsule axis: 0 x, 1 y, 2 z.
    const CollisionMesh* mesh = nullptr;

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

/// Base of the shapes that take part in contacts, triggers and queries. A collider moves with the nearest
/// Rigidbody on its object or an ancestor; without one it is static. It joins the physics world when it is enabled
/// on an active object and leaves it when disabled, deactivated or destroyed. Contacts and triggers are reported
/// for pairs where at least one side moves with a Rigidbody. Changes to the shape, the trigger flag and the
/// object's layer take effect at the next physics step (at once for queries on a collider added since the last
/// step); moves of its transform are seen at once.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    /// A trigger reports OnTriggerEnter/Exit instead of collisions and never pushes anything.
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger) { Assign(_isTrigger, trigger); }

    virtual ColliderShape Shape() const = 0;

    /// World-aligned box around the collider at its transform's current pose.
    Bounds bounds() const;
    /// The body this collider moves with while it is in the physics world; nullptr when static or not in it.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Sets a field that the physics world builds from, and tells the world when it changes.
    template <class T>
    void Assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }

private:
    void Changed();

    bool _isTrigger = false;
};

class BoxCollider : public Collider {
public:
    glm::vec3 Center() const { return _center; }  ///< Local units.
    void SetCenter(glm::vec3 center) { Assign(_center, center); }
    glm::vec3 Size() const { return _size; }  ///< Local units, edge lengths.
    void SetSize(glm::vec3 size) { Assign(_size, size); }

    ColliderShape Shape() const override;

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

class SphereCollider : public Collider {
public:
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) { Assign(_center, center); }
    float Radius() const { return _radius; }  ///< Scaled by the largest axis of the object's scale.
    void SetRadius(float radius) { Assign(_radius, radius); }

    ColliderShape Shape() const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) { Assign(_center, center); }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { Assign(_radius, radius); }
    float Height() const { return _height; }  ///< End to end, both caps included.
    void SetHeight(float height) { Assign(_height, height); }
    int Direction() const { return _direction; }  ///< Axis: 0 x, 1 y, 2 z.
    void SetDirection(int direction) { Assign(_direction, direction); }

    ColliderShape Shape() const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace sv

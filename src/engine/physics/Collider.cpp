/*
 * Ties colliders to the active physics world and turns their settings into shapes and world boxes.
 * Enabling adds a collider, while disabling, destroying and destruction remove it; without an
 * active physics module these steps do nothing. Each Shape() describes the collider in local
 * space, and bounds() places that shape with the current transform without asking the world. The
 * rest builds checked collision meshes and finds the body or transform behind a contact or ray
 * hit.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <array>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

float MaxComponent(glm::vec3 v) {
    return std::max({v.x, v.y, v.z});
}

// Carries the box through the full matrix and boxes the result again, so a unit cube turned 45
// degrees about y becomes about 1.41 wide in x and z.
Bounds BoundsOfLocalBox(const Transform& t, glm::vec3 min, glm::vec3 max) {
    return Bounds::FromMinMax(min, max).Transformed(t.LocalToWorld());
}

}  // namespace

Collider::Collider(const Collider& other) = default;

// Removal may already have happened in OnDisable or OnDestroy, so RemoveCollider has to accept a
// collider it no longer holds. The derived part is gone by now, so it must not call Shape() on
// this one.
Collider::~Collider() {
    if (auto* m = PhysicsModule::Active()) m->World().RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (auto* m = PhysicsModule::Active()) m->World().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* m = PhysicsModule::Active()) m->World().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (auto* m = PhysicsModule::Active()) m->World().RemoveCollider(*this);
}

// Assign calls this after storing the new value, so a world that reads Shape() here sees the new
// setting.
void Collider::Changed() {
    if (auto* m = PhysicsModule::Active()) m->World().OnColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    auto* m = PhysicsModule::Active();
    return m ? m->World().AttachedBody(*this) : nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    ColliderShape s = Shape();
    // Mirrored objects have negative scale, which would turn the radii negative and swap the box's
    // corners.
    glm::vec3 scale = glm::abs(t.LossyScale());
    switch (s.kind) {
        case ColliderShapeKind::Box: return BoundsOfLocalBox(t, s.center - s.size * 0.5f, s.center + s.size * 0.5f);
        case ColliderShapeKind::Sphere: {
            // A sphere stays a sphere under uneven scale: radius 0.5 with scale (1, 3, 2) becomes
            // 1.5.
            float r = std::abs(s.radius) * MaxComponent(scale);
            glm::vec3 c = t.TransformPoint(s.center);
            return Bounds::FromMinMax(c - r, c + r);
        }
        case ColliderShapeKind::Capsule: {
            // Keeps the axis a valid vector index whatever direction was set.
            int axis = std::clamp(s.direction, 0, 2);
            float radial = 0.0f;
            for (int i = 0; i < 3; ++i) {
                // Only the two axes across the capsule widen it. With scale (2, 3, 1), axis y,
                // radius 0.5 and height 2, r is 1 and half is 3 - 1 = 2, so an upright box reaches
                // 3 up and down.
                if (i != axis) radial = std::max(radial, scale[i]);
            }
            float r = std::abs(s.radius) * radial;
            // The cap centres lie half the height minus a radius from the centre, in world units along the axis.
            float half = std::max(0.0f, std::abs(s.height) * scale[axis] * 0.5f - r);
            glm::vec3 dir(0.0f);
            dir[axis] = 1.0f;
            glm::vec3 c = t.TransformPoint(s.center);
            // Rotation only, since half already includes the scale. When the height is below two
            // radii, half is 0 and the capsule shrinks to a sphere.
            glm::vec3 d = t.Rotation() * dir * half;
            // d can point along negative axes, so the lower and upper ends are picked per
            // component before growing by the radius.
            return Bounds::FromMinMax(glm::min(c - d, c + d) - r, glm::max(c - d, c + d) + r);
        }
        case ColliderShapeKind::Mesh:
            // A mesh without triangles has no extent, so its box is a point at the object's
            // position.
            if (!s.mesh || s.mesh->TriangleCount() == 0) return Bounds::FromMinMax(t.Position(), t.Position());
            return BoundsOfLocalBox(t, s.mesh->LocalMin(), s.mesh->LocalMax());
    }
    return {};
}

// Fields a shape does not use keep their defaults, so comparing two box shapes depends only on
// centre and size. The other kinds work alike.
ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = _center;
    s.size = _size;
    return s;
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.center = _center;
    s.radius = _radius;
    return s;
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.center = _center;
    s.radius = _radius;
    s.height = _height;
    s.direction = _direction;
    return s;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Mesh;
    // A borrowed pointer: _mesh keeps the mesh alive, so the shape must not be used after SetMesh
    // has replaced it.
    s.mesh = _mesh.get();
    return s;
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    _mesh = std::move(mesh);
    // There is no equality check as in Assign, so setting the same mesh again still refreshes the
    // collider.
    if (auto* m = PhysicsModule::Active()) m->World().RefreshCollider(*this);
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::vector<glm::vec3> positions,
                                                           std::vector<std::uint32_t> indices) {
    auto mesh = std::shared_ptr<CollisionMesh>(new CollisionMesh());
    // Leftover indices that form no full triangle are ignored and not counted as dropped: 8
    // indices give 6.
    std::size_t whole = indices.size() / 3 * 3;
    std::size_t dropped = 0;
    mesh->_indices.reserve(whole);
    for (std::size_t i = 0; i < whole; i += 3) {
        // Must run before the box is computed below, which uses the kept indices without checking
        // them.
        if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() ||
            indices[i + 2] >= positions.size()) {
            ++dropped;
            continue;
        }
        mesh->_indices.insert(mesh->_indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped > 0) {
        Log::Error("[Physics] Collision mesh: dropped {} triangle(s) with indices beyond its {} positions", dropped,
                   positions.size());
    }
    // Moved only now, because the checks and the log message still need the size.
    mesh->_positions = std::move(positions);
    if (!mesh->_indices.empty()) {
        mesh->_min = mesh->_max = mesh->_positions[mesh->_indices[0]];
        // Walks the indices rather than the positions, so vertices that no kept triangle uses do
        // not enlarge the box.
        for (std::uint32_t index : mesh->_indices) {
            mesh->_min = glm::min(mesh->_min, mesh->_positions[index]);
            mesh->_max = glm::max(mesh->_max, mesh->_positions[index]);
        }
    }
    return mesh;
}

Transform* Collision::transform() const {
    // The body comes first, so a hit on a child collider reports the object that moves.
    if (Rigidbody* body = rigidbody.Get()) return &body->transform();
    if (Collider* c = collider.Get()) return &c->transform();
    return nullptr;
}

// Looked up at the time of the call, not stored with the hit, so the answer can change once the
// collider leaves the world.
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody()) return &body->transform();
    if (Collider* c = collider.Get()) return &c->transform();
    return nullptr;
}

}  // namespace sv

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace sv {

/// Triangles for a MeshCollider, built at run time from positions and indices (three per triangle, front faces
/// clockwise). Immutable once made, so colliders and their copies share one.
class CollisionMesh {
public:
    /// Drops triangles whose indices lie outside `positions` (logged as an error) and a trailing partial triangle.
    static std::shared_ptr<const CollisionMesh> Create(std::vector<glm::vec3> positions,
                                                       std::vector<std::uint32_t> indices);

    const std::vector<glm::vec3>& Positions() const { return _positions; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    /// Local-space box around the positions; empty (zero) without triangles.
    glm::vec3 LocalMin() const { return _min; }
    glm::vec3 LocalMax() const { return _max; }

private:
    CollisionMesh() = default;

    std::vector<glm::vec3> _positions;
    std::vector<std::uint32_t> _indices;
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
};

/// A static or kinematic triangle mesh (road surfaces, terrain pieces, guardrails). On a simulated body it still
/// follows the body and reports contacts and hits, but does not take part in the body's own motion.
class MeshCollider : public Collider {
public:
    /// Takes effect at once, also for queries before the next step.
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return _mesh; }
    ColliderShape Shape() const override;

private:
    std::shared_ptr<const CollisionMesh> _mesh;
};

}  // namespace sv

#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class MeshFilter;

/// Dents a mesh where something hits it: vertices near the contact move toward the nearest vertex of a deformed
/// copy of the mesh, more the nearer they are.
class DeformationMeshBlender : public Component {
public:
    float maxDistance = 0.5f;  ///< Units from the contact within which vertices move.
    std::vector<Ref<MeshFilter>> meshFilters;
    std::vector<Ref<MeshFilter>> deformedMeshFilters;  ///< Entry i is the deformed copy of meshFilters[i].

    /// `force` 0..1 scales how far the vertices move. Pairs beyond the shorter list are left alone.
    void ApplyDeformation(glm::vec3 collisionPoint, float force);
    /// Dents at the first contact point; a touch that reports none leaves the mesh as it is.
    void OnCollisionEnter(const Collision& collision) override;

protected:
    void Start() override;
};

}  // namespace sv

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "engine/scene/Object.h"

namespace sv {

class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Transform;

/// Meshes combined once into one buffer per material, in the space of a root that may still move. The renderers
/// stay (they are culled and switched on and off one by one) but neighbours that are visible together draw in one
/// call. Nothing below the root may move relative to it afterwards, and the members' property blocks and later
/// material changes are not seen (the batch keeps the materials it was built with). Members' far meshes make a far
/// batch beside it (see FarMesh), from which each member draws once it lies beyond its own far distance.
class StaticBatch {
public:
    /// Combines the enabled mesh renderers on active objects below `root` (itself included). Renderers already
    /// batched are left alone. Returns the batch, or nullptr when there was nothing to combine.
    static std::shared_ptr<StaticBatch> Combine(GameObject& root);
    /// Combines, in world space, every registered mesh renderer marked `isStatic`.
    static std::shared_ptr<StaticBatch> CombineMarked();
    /// Combines `renderers` in world space, whether or not they are registered yet (a builder's objects may still be
    /// inactive), leaving out those already batched or without a mesh. Their meshes must still hold their arrays.
    static std::shared_ptr<StaticBatch> Combine(const std::vector<MeshRenderer*>& renderers);

    struct Entry {
        int submesh = 0;          ///< Submesh of the combined mesh (one per material).
        std::uint32_t start = 0;  ///< First index within that submesh.
        std::uint32_t count = 0;
        std::uint64_t visibleFrame = 0;  ///< The camera pass that last found its renderer visible.
        std::uint32_t farStart = 0;      ///< The same range in the far mesh's submesh, when there is one.
        std::uint32_t farCount = 0;
        float farDistance = 0.0f;   ///< The member's own (MeshFilter::farDistance); 0 when it has no far mesh.
        std::uint64_t farPass = 0;  ///< The camera pass that last found its renderer beyond that distance.
    };

    Mesh& CombinedMesh() const { return *_mesh; }
    /// The members' far meshes combined the same way (the own mesh of a member without one), or null when no
    /// member has a far mesh. A member with a far mesh draws its range of it, with the same materials, once a
    /// camera sees the member's bounds beyond its far distance (scaled as MeshFilter::FarReach scales it); one
    /// without draws from it once the camera sees the whole batch beyond FarDistance, so that a batch wholly far
    /// off draws in one run.
    Mesh* FarMesh() const { return _farMesh.get(); }
    /// The largest far distance of the members with a far mesh; 0 without a far mesh.
    float FarDistance() const { return _farDistance; }
    const std::vector<std::shared_ptr<Material>>& Materials() const { return _materials; }
    std::vector<Entry>& Entries() { return _entries; }
    /// Root-to-world matrix (identity for a world-space batch).
    glm::mat4 Matrix() const;
    int RendererCount() const { return _rendererCount; }

    /// Marks the pass in which this batch was last gathered, so that it is emitted once per camera.
    std::uint64_t touchedPass = 0;

private:
    static std::shared_ptr<StaticBatch> Build(const std::vector<MeshRenderer*>& renderers, Transform* root);

    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Mesh> _farMesh;
    float _farDistance = 0.0f;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<Entry> _entries;
    Ref<Transform> _root;
    int _rendererCount = 0;
};

}  // namespace sv

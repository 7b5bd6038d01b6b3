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
struct CameraView;

/// Meshes combined once into one buffer per material, in the space of a root that may still move. The renderers
/// stay (they are culled and switched on and off one by one) but neighbours that are visible together draw in one
/// call. Nothing below the root may move relative to it afterwards, and the members' property blocks and later
/// material changes are not seen (the batch keeps the materials it was built with). Members' far levels make far
/// batches beside it (see LevelMesh), from which each member draws once it lies beyond its own distance.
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
        int submesh = 0;                 ///< Submesh of the combined mesh (one per material).
        std::uint64_t visibleFrame = 0;  ///< The camera pass that last found its renderer visible.
        int level = 0;       ///< The level its renderer's distance chose in that pass; -1 for one without far levels.
        float depth = 0.0f;  ///< Units along that pass's view to the centre of its renderer's bounds.
    };
    /// An entry's indices within its submesh of one level's mesh.
    struct Range {
        std::uint32_t start = 0;
        std::uint32_t count = 0;
    };

    Mesh& CombinedMesh() const { return *_levels.front().mesh; }
    /// Level 0 is the combined mesh; level k combines the members' k-th far levels (MeshFilter::farLevels), a
    /// member with fewer taking its lightest, one without any its own mesh. A member with far levels draws its
    /// range of the level its distance picks (as MeshFilter::LevelAt picks it), with the same materials; one
    /// without draws from the level the whole batch's distance picks (see LevelAt), so that a batch wholly far off
    /// draws in one run.
    int LevelCount() const { return int(_levels.size()); }
    Mesh* LevelMesh(int level) const { return _levels[std::size_t(level)].mesh.get(); }
    /// The level of the members without far levels for a view `sqrDistance` (squared units) from the batch: the
    /// furthest whose largest member distance that view is beyond.
    int LevelAt(float sqrDistance, const CameraView& view) const;
    /// The level an entry draws for a view that finds its renderer `sqrDistance` away, by the member's own
    /// distances; -1 for a member without far levels, which follows the whole batch.
    int EntryLevelAt(int entry, float sqrDistance, const CameraView& view) const;
    /// An entry's member's own distance for a far level (1 on), 0 where the member has none.
    float EntryFarDistance(int entry, int level) const {
        return _entryDistances[std::size_t(entry) * (_levels.size() - 1) + std::size_t(level - 1)];
    }
    /// The levels from which an entry draws the triangles of `level` (EntryLevelAt's, -1 included) as
    /// {lowest, highest}: each level from the member's lightest own build on holds that build again, as every level
    /// holds the mesh of a member without far levels, so that neighbours at different levels can share a draw.
    glm::ivec2 EntryLevelsLike(int entry, int level) const;
    /// The largest of the members' own distances for a far level (units, for MeshFilter::kFarFieldOfView).
    float LevelDistance(int level) const { return _levels[std::size_t(level)].distance; }
    const Range& EntryRange(int entry, int level) const {
        return _ranges[std::size_t(entry) * _levels.size() + std::size_t(level)];
    }
    const std::vector<std::shared_ptr<Material>>& Materials() const { return _materials; }
    std::vector<Entry>& Entries() { return _entries; }
    /// Root-to-world matrix (identity for a world-space batch).
    glm::mat4 Matrix() const;
    int RendererCount() const { return _rendererCount; }

    /// Marks the pass in which this batch was last gathered, so that it is emitted once per camera.
    std::uint64_t touchedPass = 0;

private:
    static std::shared_ptr<StaticBatch> Build(const std::vector<MeshRenderer*>& renderers, Transform* root);

    struct Level {
        std::shared_ptr<Mesh> mesh;
        float distance = 0.0f;  ///< The largest of the members' own for this level; 0 for level 0.
    };
    std::vector<Level> _levels;
    std::vector<Range> _ranges;          ///< Per entry, per level.
    std::vector<float> _entryDistances;  ///< Per entry, per far level: the member's own, 0 where it has none.
    std::vector<int> _entryLightest;     ///< Per entry: the level of the member's lightest own build, 0 for none.
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<Entry> _entries;
    Ref<Transform> _root;
    int _rendererCount = 0;
};

}  // namespace sv

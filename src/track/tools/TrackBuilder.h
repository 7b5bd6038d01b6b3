#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "race/RaceEffectTemplates.h"
#include "track/tools/MeshBuilder.h"
#include "track/tools/RoadGeometry.h"
#include "track/tools/TrackContent.h"

namespace sv {

class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class RoadChunk;
class RoadSection;
class RoadTrack;
class Transform;
struct RenderSettings;
struct Scene;

/// Builds a track's scene from its description: the sections and pieces with their road coordinates, the road
/// and its edges, the colliders the cars read and hit, the start lights, the finish line, the obstacles and
/// pick-ups, and the world around it. Everything a track scene holds is made here, at load.
class TrackBuilder {
public:
    TrackBuilder(const TrackContent& content, const TrackDescription& track);
    ~TrackBuilder();
    TrackBuilder(const TrackBuilder&) = delete;
    TrackBuilder& operator=(const TrackBuilder&) = delete;

    /// Creates the track's objects in the scene being built; sections and their linked scenery start inactive.
    RoadTrack& Build();
    /// Sky, fog, ambient light and the sun of the track's environment.
    void ApplyEnvironment(Scene& scene);

    /// Turns CPU geometry into a shared mesh (normals as given), uploaded at once and kept only on the GPU unless
    /// `keepArrays` (for a mesh that a static batch combines).
    static std::shared_ptr<Mesh> ToMesh(const MeshData& data, bool keepArrays = false);

    const EnvironmentStyle& Environment() const { return _environment; }

private:
    struct Materials;

    void BuildSectionGeometry(RoadSection& section, float& distance);
    void BuildChunkColliders(RoadChunk& chunk, const ChunkGeometry& geometry, RoadSurfaceData::SurfaceType surface,
                             bool secondary);
    void BuildProps(RoadSection& section, const SectionDressing& dressing);
    void BuildProp(RoadSection& section, RoadChunk& chunk, const PropPlacement& prop, float along, int index);
    void BuildStartGantry(RoadChunk& chunk);
    void BuildFinishLine(RoadChunk& chunk);
    void BuildEndWall(RoadChunk& chunk);
    void BuildSigns();
    Ref<GameObject> CoinModel();
    /// A floor shadow `size` units across on the road under a floating pick-up, combined with the others once the
    /// track is built (CombineStillPickupParts).
    void AddFloorShadow(GameObject& pickup, float size);
    /// The pick-ups' parts that never move in one static batch: the floor coins, and the shadows of the floating
    /// pick-ups, which spin but never leave their place. Those in view draw in one call a material rather than one
    /// each; a part taken with its pick-up leaves the batch's draws.
    void CombineStillPickupParts();
    void BuildGround();
    void BuildScenery(RoadSection& section, std::size_t index);
    void BuildSkyline();
    /// The pool of spectators at the start grid and its templates.
    void BuildAudience();

    /// An object drawing `mesh` with `material` under `parent`; `keepArrays` leaves the mesh's arrays in memory
    /// (for a static batch to combine) rather than on the GPU alone.
    GameObject& AddDrawn(std::string_view name, Transform& parent, const MeshData& mesh,
                         const std::shared_ptr<Material>& material, bool keepArrays = false);
    /// Combines pieces made with their arrays kept (AddDrawn's `keepArrays`) into one static batch, which draws
    /// them from then on; each keeps a mesh with only its bounds, which cull it, and no far levels.
    void CombinePieces(const std::vector<MeshRenderer*>& pieces);
    /// Pieces of consecutive sections waiting to be combined into one static batch.
    struct PendingPieces {
        std::vector<MeshRenderer*> pieces;
        std::size_t vertices = 0;  ///< The most that any level of their batch would hold.
    };
    /// Adds a section's pieces to `pending`, combining those already there first when the batch would otherwise
    /// need 32-bit indices: the pieces in view of a run of sections then draw in one call a level wherever they lie
    /// back to back, where each section's batch drew one or two of its own. A section's pieces stay together.
    void GatherPieces(PendingPieces& pending, const std::vector<MeshRenderer*>& pieces);
    void CombinePending(PendingPieces& pending);
    /// Distance from a ground point to the nearest centre-line point of the whole track.
    float DistanceToRoad(glm::vec3 point) const;
    /// The chunk `along` units after the start of `chunk` (following on into the next ones) and the share there.
    std::pair<RoadChunk*, float> Advance(RoadChunk& chunk, float share, float units) const;

    const TrackContent& _content;
    const TrackDescription& _track;
    EnvironmentStyle _environment;
    std::unique_ptr<Materials> _materials;
    RoadTrack* _roadTrack = nullptr;
    std::mt19937 _random;
    std::vector<glm::vec3> _centreLine;  ///< Every few units along the whole track, for clearance tests.
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
    std::map<std::string, Ref<GameObject>> _signs;  ///< Warning sign templates by name.
    Ref<Transform> _templates;                      ///< Inactive parent of the scene's templates.
    Ref<GameObject> _coinModel;
    /// The one mesh that every floating pick-up of a kind draws (they are alike), on the GPU once rather than once
    /// each.
    std::map<PropPlacement::Kind, std::shared_ptr<Mesh>> _pickupMeshes;
    std::shared_ptr<Mesh> _sandbagsMesh;               ///< Every sandbag pile's, as the pick-ups' meshes are shared.
    std::shared_ptr<Mesh> _sandbagsFarMesh;            ///< Their far build.
    std::shared_ptr<Mesh> _coinFarMesh;                ///< The floating coins' far build.
    std::vector<Ref<MeshRenderer>> _stillPickupParts;  ///< Until CombineStillPickupParts.
    std::vector<MeshRenderer*> _roads;                 ///< Each section's road, until they are combined.
    PendingPieces _pendingEdges;                       ///< The sections' edges, in the order of the sections.
    PendingPieces _pendingScenery;                     ///< Their roadside scenery, apart from the edges.
    PropHitEffects _hitEffects;                        ///< Templates under `_templates`.
    float _roadWidth = 28.0f;
    float _railOffset = 17.0f;  ///< Units from the centre line to the foot of the rail.
};

}  // namespace sv

#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace sv {

class GameObject;

class Camera;
class Material;
class Mesh;
class StaticBatch;
struct CameraView;

/// Something drawn with materials. Registered for drawing while it is enabled on an active object; the cameras
/// cull it by its world bounds, which follow its transform at once.
class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    /// One material per submesh; shared assets, so changing one changes it for every user.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    /// Breaks ties between transparent things in one queue: higher draws later.
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;

    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of its first material, made on first use (changes stay with this renderer).
    Material& InstanceMaterial();

    /// Overrides on top of the materials without copying them.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void ClearPropertyBlock();
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }

    /// World bounds; right after a transform change.
    virtual Bounds WorldBounds() const;
    /// Bounds in the object's own space.
    virtual Bounds LocalBounds() const = 0;
    /// Drawn by some camera in the last rendered frame.
    bool IsVisible() const { return _visibleFrame != 0 && _visibleFrame + 1 >= RenderFrame(); }

    // Used by the drawing code.
    /// The mesh to draw for `camera` (particles and trails build theirs here); nullptr draws nothing.
    virtual Mesh* PrepareMesh(const CameraView& view);
    /// The same for a warm-up draw (`RenderModule::WarmUp`): something of its kind to draw even when it has nothing
    /// to show yet, so that its first real draw finds its code made.
    virtual Mesh* PrepareWarmUpMesh(const CameraView& view) { return PrepareMesh(view); }
    /// Object-to-world matrix of what PrepareMesh returned.
    virtual glm::mat4 DrawMatrix() const;
    const std::shared_ptr<StaticBatch>& Batch() const { return _batch; }
    const std::vector<int>& BatchEntries() const { return _batchEntries; }
    void MarkVisible(std::uint64_t frame) { _visibleFrame = frame; }
    /// A camera's walk over the registered renderers finds most of them, and their objects, out of the caches,
    /// which drawing the frame before has emptied, and waits for each read in turn. It asks for them a few
    /// renderers ahead, in two stages, as what the second reads the first has loaded; neither changes anything.
    /// The first stage: the renderer's own fields that the walk reads.
    void PrefetchForCulling() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&sharedMaterials);
        __builtin_prefetch(&_batch);
        __builtin_prefetch(&_visibleFrame);
    }
    /// The second stage: its object's layer and flags, its transform's world matrix and its list of materials.
    void PrefetchOwnerForCulling() const;
    /// Registered renderers (enabled, on active objects).
    static const std::vector<Renderer*>& All();
    /// Counts rendered frames; the render module advances it.
    static std::uint64_t RenderFrame();
    static void AdvanceRenderFrame();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class StaticBatch;
    friend class RenderModule;  ///< Its warm-up draws the renderers not registered too.
    void Register();
    void Unregister();

    MaterialPropertyBlock _block;
    std::shared_ptr<StaticBatch> _batch;
    std::vector<int> _batchEntries;  ///< This renderer's ranges in the batch.
    Bounds _batchBounds;             ///< In the batch root's space.
    int _registryIndex = -1;
    std::uint64_t _visibleFrame = 0;
    bool _ownsInstanceMaterial = false;
};

/// Holds the mesh that a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

    std::shared_ptr<Mesh> sharedMesh;

    /// A lighter stand-in for far views, drawn instead of the mesh with the same materials.
    struct FarLevel {
        std::shared_ptr<Mesh> mesh;
        float distance = 0.0f;  ///< Units beyond which it takes over, for the kFarFieldOfView lens.
    };
    /// Lighter and lighter stand-ins, each with a mesh and a distance beyond the one before: a camera that sees the
    /// renderer's bounds wholly beyond a level's distance (as FarReach scales it for the view) draws the furthest
    /// such level. Their bounds must lie within the mesh's, which cull them all. A static batch combines its
    /// members' levels into far batches, from which each member draws once it lies beyond its own distance.
    std::vector<FarLevel> farLevels;

    /// The level a view draws at `sqrDistance` (squared units) from the renderer's bounds: 0 for the mesh, k for
    /// farLevels[k - 1].
    int LevelAt(float sqrDistance, const CameraView& view) const;
    /// The mesh of a level LevelAt gives.
    Mesh* LevelMesh(int level) const;

    /// The distance beyond which a view draws a far level given for `farDistance`: scaled with the quality level's
    /// cull distances, and for a perspective view with its lens against kFarFieldOfView (further when zoomed in,
    /// nearer when wider), so that a far mesh takes over at the size on screen it has through that lens at its
    /// distance, whatever the view's field.
    static float FarReach(float farDistance, const CameraView& view);
    static constexpr float kFarFieldOfView = 60.0f;  ///< Vertical, degrees: the lens far distances are given for.
};

/// Draws the mesh of the MeshFilter on its object, submesh i with material i.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { sharedMaterials.push_back(std::move(material)); }

    /// Taken by static batching (the renderer then draws from the combined mesh).
    bool isStatic = false;

    Bounds LocalBounds() const override;
    Mesh* PrepareMesh(const CameraView& view) override;
    /// The mesh of the filter on this object, or nullptr.
    Mesh* GetMesh() const;
};

/// The world box around every enabled mesh renderer on an active object under `root` (itself included); an empty box
/// at the origin when there is none.
Bounds MeshRendererBounds(const GameObject& root);

}  // namespace sv

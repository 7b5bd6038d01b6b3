/*
 * Keeps one list of the enabled renderers and works out what each of them draws: mesh, matrix,
 * materials and world bounds. Enabling a renderer appends it to the list, and disabling or
 * destroying it takes it out; each stores its own index, so removal needs no search. World bounds
 * come from the static batch when there is one, else from the local bounds and the transform, and
 * a mesh renderer's distance to the view then picks the level its filter hands out.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {
namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> registry;
    return registry;
}

// Starts at 1 because a renderer's mark of 0 means it was never drawn.
std::uint64_t gRenderFrame = 1;

// Has static lifetime, so that SharedMaterial can return a reference even when the list is empty.
const std::shared_ptr<Material> kNoMaterial;

}  // namespace

// The batch members, the visible mark and the registry index keep their defaults: a copied index
// would make the copy's destructor remove the original from the list.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sharedMaterials(other.sharedMaterials),
      sortingOrder(other.sortingOrder),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      _block(other._block) {
    // A copy of a batched renderer draws its own mesh; a per-renderer material is copied again on first use.
    if (other._ownsInstanceMaterial && !sharedMaterials.empty() && sharedMaterials[0]) {
        sharedMaterials[0] = std::make_shared<Material>(*sharedMaterials[0]);
        _ownsInstanceMaterial = true;
    }
}

Renderer::~Renderer() {
    Unregister();
}

// This is the live list, and removal reorders it: do not enable or disable renderers while walking
// it.
const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

std::uint64_t Renderer::RenderFrame() {
    return gRenderFrame;
}

void Renderer::AdvanceRenderFrame() {
    ++gRenderFrame;
}

void Renderer::OnEnable() {
    Register();
}

void Renderer::OnDisable() {
    Unregister();
}

void Renderer::Register() {
    if (_registryIndex >= 0) return;
    _registryIndex = int(Registry().size());
    Registry().push_back(this);
}

// With A, B and C listed, removing A moves C to slot 0, tells it so and drops the last slot.
void Renderer::Unregister() {
    if (_registryIndex < 0) return;
    auto& r = Registry();
    // Swap-remove; the moved renderer learns its new place.
    Renderer* last = r.back();
    r[std::size_t(_registryIndex)] = last;
    last->_registryIndex = _registryIndex;
    r.pop_back();
    // Has to come last: when this renderer is itself the last entry, the line that updates the
    // moved one has just written this index.
    _registryIndex = -1;
}

const std::shared_ptr<Material>& Renderer::SharedMaterial() const {
    return sharedMaterials.empty() ? kNoMaterial : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials[0] = std::move(material);
    }
    // Without this the next InstanceMaterial call would hand out the new shared asset itself for
    // changing.
    _ownsInstanceMaterial = false;
}

Material& Renderer::InstanceMaterial() {
    if (sharedMaterials.empty() || !sharedMaterials[0]) {
        throw std::logic_error("renderer " + Path() + " has no material to copy");
    }
    if (!_ownsInstanceMaterial) {
        sharedMaterials[0] = std::make_shared<Material>(*sharedMaterials[0]);
        sharedMaterials[0]->name += " (instance)";
        _ownsInstanceMaterial = true;
    }
    return *sharedMaterials[0];
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
}

void Renderer::ClearPropertyBlock() {
    _block.Clear();
}

void Renderer::PrefetchOwnerForCulling() const {
    gameObject().Prefetch();
    transform().PrefetchPose();
    __builtin_prefetch(sharedMaterials.data());
}

// A batched renderer follows the batch's matrix, so moving its own transform leaves these bounds
// where they are.
Bounds Renderer::WorldBounds() const {
    if (_batch) return _batchBounds.Transformed(_batch->Matrix());
    return LocalBounds().Transformed(transform().LocalToWorld());
}

Mesh* Renderer::PrepareMesh(const CameraView&) {
    return nullptr;
}

glm::mat4 Renderer::DrawMatrix() const {
    return transform().LocalToWorld();
}

// ---- MeshRenderer ----

Mesh* MeshRenderer::GetMesh() const {
    MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::LocalBounds() const {
    Mesh* mesh = GetMesh();
    return mesh ? mesh->GetBounds() : Bounds();
}

Mesh* MeshRenderer::PrepareMesh(const CameraView& view) {
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) return nullptr;
    if (filter->farLevels.empty()) return filter->sharedMesh.get();
    return filter->LevelMesh(filter->LevelAt(WorldBounds().SqrDistance(view.position), view));
}

// The last level that passes wins. With distances 20 and 50 and no scaling, a squared distance of
// 900 passes 400 but not 2500 and gives level 1; 3600 gives 2. Skipped entries still keep their
// number.
int MeshFilter::LevelAt(float sqrDistance, const CameraView& view) const {
    int drawn = 0;
    for (std::size_t k = 0; k < farLevels.size(); ++k) {
        if (!farLevels[k].mesh || farLevels[k].distance <= 0.0f) continue;
        const float reach = FarReach(farLevels[k].distance, view);
        if (sqrDistance > reach * reach) drawn = int(k + 1);
    }
    return drawn;
}

Mesh* MeshFilter::LevelMesh(int level) const {
    return level > 0 ? farLevels[std::size_t(level - 1)].mesh.get() : sharedMesh.get();
}

float MeshFilter::FarReach(float farDistance, const CameraView& view) {
    // A thing's size on screen goes with the projection's vertical scale, 1 / tan(half the field of view), over its
    // distance: the reach keeps that size as the lens narrows or widens.
    float lens = 1.0f;
    // At 60 degrees the product is 1.73 * 0.577 = 1; at 30 degrees it is 3.73 * 0.577, so a
    // distance of 20 reaches about 43.
    if (!view.orthographic && view.projection[1][1] > 0.0f) {
        lens = view.projection[1][1] * std::tan(glm::radians(kFarFieldOfView) * 0.5f);
    }
    return farDistance * QualitySettings::Current().cullDistanceScale * lens;
}

Bounds MeshRendererBounds(const GameObject& root) {
    Bounds total;
    bool any = false;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->IsEnabled() || !r->gameObject().ActiveInHierarchy()) continue;
        const Bounds b = r->WorldBounds();
        // The first box replaces the default one, as growing that would pull the origin into the
        // result.
        if (!any) {
            total = b;
            any = true;
        } else {
            total.Encapsulate(b);
        }
    }
    return total;
}

}  // namespace sv

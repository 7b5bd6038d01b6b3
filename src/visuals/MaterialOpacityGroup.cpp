/*
 * Maps one opacity onto the shader value of many materials. SetOpacity() stores the value and
 * raises a dirty flag, and LateUpdate() writes it to the materials once and lowers the flag, so
 * several changes in a frame cost one write. With makeMaterialCopy set, Awake() first puts copies
 * into both the records and the renderers; the two must point at the same materials, or fading
 * would not show. Materials are told apart by pointer here, not by name.
 */
#include "visuals/MaterialOpacityGroup.h"

#include <algorithm>
#include <unordered_map>

#include "engine/math/Maths.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace sv {

// Opacity and dirty flag are left at their defaults, so a copied group starts fully opaque and
// writes that on its first LateUpdate(). The records still point at the same materials as the
// other group's until PerformMaterialCopy() runs.
MaterialOpacityGroup::MaterialOpacityGroup(const MaterialOpacityGroup& other)
    : Component(other), makeMaterialCopy(other.makeMaterialCopy), materials(other.materials) {}

void MaterialOpacityGroup::Awake() {
    if (makeMaterialCopy) PerformMaterialCopy();
}

void MaterialOpacityGroup::SetOpacity(float value) {
    // The comparison comes before the clamp, so 1.5 on a group at 1 passes it, is stored as 1 and
    // causes one more write.
    if (Approximately(value, _opacity)) return;
    _opacity = std::clamp(value, 0.0f, 1.0f);
    _dirty = true;
}

void MaterialOpacityGroup::ApplyOpacity() {
    for (MaterialOpacity& record : materials) {
        // A range of 0.2 to 0.6 at opacity 0.5 gives 0.4.
        if (record.material)
            record.material->SetFloat(kOpacityProperty, Lerp(record.minOpacity, record.maxOpacity, _opacity));
    }
}

void MaterialOpacityGroup::LateUpdate() {
    if (!_dirty) return;
    ApplyOpacity();
    _dirty = false;
}

void MaterialOpacityGroup::PerformMaterialCopy() {
    // A later record with the same source replaces the earlier one in the map, so renderers show its copy.
    std::unordered_map<const Material*, std::size_t> recordBySource;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        MaterialOpacity& record = materials[i];
        if (!record.material) continue;
        // Taken before the record is overwritten, since the renderers still hold the original. It
        // serves as a map key and is not dereferenced.
        const Material* source = record.material.get();
        record.material = std::make_shared<Material>(*record.material);
        recordBySource[source] = i;
    }
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        for (std::shared_ptr<Material>& slot : renderer->sharedMaterials) {
            auto it = recordBySource.find(slot.get());
            if (it != recordBySource.end()) slot = materials[it->second].material;
        }
    }
}

std::vector<std::shared_ptr<Material>> MaterialOpacityGroup::GetChildrenRendererMaterials() const {
    std::vector<std::shared_ptr<Material>> result;
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        for (const std::shared_ptr<Material>& slot : renderer->sharedMaterials) result.push_back(slot);
    }
    return result;
}

void MaterialOpacityGroup::PopulateMaterials() {
    std::vector<MaterialOpacity> previous = std::move(materials);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    materials.clear();
    for (const std::shared_ptr<Material>& material : GetChildrenRendererMaterials()) {
        // The lookup runs on the list being rebuilt, which is how repeats across slots and
        // renderers are dropped.
        if (!material || GetMaterialOpacityByMaterial(material.get())) continue;
        auto kept = std::find_if(previous.begin(), previous.end(),
                                 [&](const MaterialOpacity& r) { return r.material == material; });
        materials.push_back(kept != previous.end() ? *kept : MaterialOpacity(material));
    }
}

MaterialOpacityGroup::MaterialOpacity* MaterialOpacityGroup::GetMaterialOpacityByMaterial(const Material* material) {
    for (MaterialOpacity& record : materials) {
        // The pointer leads into the vector, so PopulateMaterials() invalidates it.
        if (record.material.get() == material) return &record;
    }
    return nullptr;
}

void MaterialOpacityGroup::ReplaceMaterial(const std::shared_ptr<Material>& oldMaterial,
                                           const std::shared_ptr<Material>& newMaterial) {
    for (MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        for (std::shared_ptr<Material>& slot : renderer->sharedMaterials) {
            if (slot == oldMaterial) slot = newMaterial;
        }
    }
    // Keeps the record's range and follows the renderers, so later writes reach the new material.
    // The dirty flag is not raised: call ApplyOpacity() to give it the current opacity at once.
    for (MaterialOpacity& record : materials) {
        if (record.material == oldMaterial) record.material = newMaterial;
    }
}

}  // namespace sv

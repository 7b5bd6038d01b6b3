/*
 * Changes how renderers look at run time and removes effects that are over. MaterialColorPropBlock
 * tints through a property block, while RuntimeTransparency swaps its listed materials for copies
 * at start and later fades those copies, so CreateMaterialsCopy() has to run before
 * ApplyTransparency() has any effect. Entries and materials are matched by name throughout, which
 * is what ties a copy back to the entry of its original. The two auto-destroy components schedule
 * the end of their object from Start().
 */
#include "visuals/EffectHelpers.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace sv {

namespace {
constexpr int kTransparentQueue = 3000;
}

void MaterialColorPropBlock::UpdateColorPropBlock() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) return;
    // Starts from the block the renderer already has, so that its other properties survive when
    // the block is set again.
    _propBlock = renderer->PropertyBlock();
    _propBlock.SetColor("_Color", color);
    renderer->SetPropertyBlock(_propBlock);
}

bool MaterialTransparency::IsSameMaterial(const Material& other) const {
    // Compares names, not pointers, so it holds for the original and for its copy alike. An entry
    // without a material matches nothing.
    return material && material->name == other.name;
}

MaterialTransparency* RuntimeTransparency::GetMaterialTransparencyByMaterial(const Material& material) {
    for (MaterialTransparency& m : materialsTransparency) {
        // The first match wins. The pointer leads into the vector and is invalid once entries are
        // added or erased.
        if (m.IsSameMaterial(material)) return &m;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Material>> RuntimeTransparency::GetChildrenMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        out.insert(out.end(), r->sharedMaterials.begin(), r->sharedMaterials.end());
    }
    return out;
}

void RuntimeTransparency::UpdateMaterialsTransparencyWithMaterials(
    const std::vector<std::shared_ptr<Material>>& materials, float defaultTransparency) {
    auto listed = [&](const MaterialTransparency& entry) {
        return std::any_of(materials.begin(), materials.end(),
                           [&](const std::shared_ptr<Material>& m) { return m && entry.IsSameMaterial(*m); });
    };
    std::erase_if(materialsTransparency, [&](const MaterialTransparency& e) { return !listed(e); });
    for (const std::shared_ptr<Material>& m : materials) {
        // The lookup also sees entries added by this loop, so a material listed twice gets one
        // entry.
        if (m && !GetMaterialTransparencyByMaterial(*m)) materialsTransparency.emplace_back(m, defaultTransparency, 0);
    }
}

void RuntimeTransparency::CreateMaterialsCopy() {
    std::vector<std::shared_ptr<Material>> copies;
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(false)) {
        std::vector<std::shared_ptr<Material>> slots = r->sharedMaterials;
        for (std::shared_ptr<Material>& slot : slots) {
            if (!slot) continue;
            MaterialTransparency* entry = GetMaterialTransparencyByMaterial(*slot);
            if (!entry) continue;
            auto same =
                std::find_if(copies.begin(), copies.end(), [&](const auto& c) { return c->name == slot->name; });
            if (same != copies.end()) {
                slot = *same;
                continue;
            }
            auto copy = std::make_shared<Material>(*slot);
            // The name must stay equal to the original's: ApplyTransparency() finds the entry
            // through the material now in the slot.
            copy->name = slot->name;
            copies.push_back(copy);
            entry->copiedMaterial = copy;
            slot = copy;
        }
        r->sharedMaterials = slots;
    }
}

void RuntimeTransparency::ApplyTransparency(float transparency) {
    for (const std::shared_ptr<Material>& m : GetChildrenMaterials()) {
        if (!m) continue;
        MaterialTransparency* entry = GetMaterialTransparencyByMaterial(*m);
        if (!entry || !entry->copiedMaterial) continue;
        // With a transparency of 0.5 and an entry at 0.6 the amount is 0.3: opacity 0.7, queue
        // 3000 plus the entry's offset. An amount of 0 gives opacity 1 and queue -1.
        float amount = std::clamp(transparency * entry->transparency, 0.0f, 1.0f);
        entry->copiedMaterial->SetFloat("_Opacity", 1.0f - amount);
        entry->copiedMaterial->SetRenderQueue(amount > 0.0f ? kTransparentQueue + entry->queueOffset : -1);
    }
}

void AutoDestroy::Start() {
    StartRoutine(DestroyLater());
}

Routine AutoDestroy::DestroyLater() {
    co_await WaitSeconds{delay};
    GameObject::Destroy(gameObject());
}

float ParticleSystemAutoDestroy::Lifetime() const {
    ParticleSystem* particles = GetComponent<ParticleSystem>();
    if (!particles) return 0.0f;
    // A lifetime between two values lasts up to the larger.
    return std::max(particles->startLifetime.min, particles->startLifetime.max) + particles->duration;
}

void ParticleSystemAutoDestroy::Start() {
    ParticleSystem* particles = GetComponent<ParticleSystem>();
    if (particles && forwardSimulationTime > 0.0f) {
        particles->Simulate(forwardSimulationTime);
        particles->Play();
    }
    GameObject::Destroy(gameObject(), Lifetime());
}

}  // namespace sv

#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class Material;

/// Fades a set of materials together: one opacity from 0 to 1 is mapped, per material, onto the shader value
/// "_Opacity" between that material's own minimum and maximum. Written at most once a frame, after the updates,
/// and only when the opacity changed.
class MaterialOpacityGroup : public Component {
public:
    struct MaterialOpacity {
        std::shared_ptr<Material> material;
        float minOpacity = 0.0f;
        float maxOpacity = 1.0f;

        MaterialOpacity() = default;
        explicit MaterialOpacity(std::shared_ptr<Material> m) : material(std::move(m)) {}
        MaterialOpacity(std::shared_ptr<Material> m, float lo, float hi)
            : material(std::move(m)), minOpacity(lo), maxOpacity(hi) {}
    };

    static constexpr const char* kOpacityProperty = "_Opacity";

    /// When the group is created, give it private copies of its materials (so that fading one car leaves the
    /// others that share the asset alone).
    bool makeMaterialCopy = false;
    std::vector<MaterialOpacity> materials;

    MaterialOpacityGroup() = default;
    MaterialOpacityGroup(const MaterialOpacityGroup& other);

    float opacity() const { return _opacity; }
    /// Ignored when approximately equal to the current value; else stored clamped to 0..1 and applied later.
    void SetOpacity(float value);
    bool IsDirty() const { return _dirty; }

    /// Writes "_Opacity" = Lerp(min, max, opacity) into every listed material now.
    void ApplyOpacity();
    /// Replaces every listed material by a copy, in the records and in the renderers below (inactive included).
    void PerformMaterialCopy();
    /// The shared materials of the mesh renderers on this object and its active descendants, slot by slot,
    /// repeats included.
    std::vector<std::shared_ptr<Material>> GetChildrenRendererMaterials() const;
    /// One record per distinct material of the active renderers, in first-seen order; the ranges of records
    /// that were there before survive.
    void PopulateMaterials();
    MaterialOpacity* GetMaterialOpacityByMaterial(const Material* material);
    /// Swaps a material in the renderers on this object and its active descendants, and in the records.
    void ReplaceMaterial(const std::shared_ptr<Material>& oldMaterial, const std::shared_ptr<Material>& newMaterial);

    void Awake() override;
    void LateUpdate() override;

private:
    bool _dirty = true;
    float _opacity = 1.0f;
};

}  // namespace sv

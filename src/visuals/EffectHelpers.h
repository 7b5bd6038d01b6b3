#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace sv {

class Material;

/// Tints the renderer on its object through its per-renderer properties, leaving the shared material shared.
class MaterialColorPropBlock : public Component {
public:
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};

    void UpdateColorPropBlock();

protected:
    void Start() override { UpdateColorPropBlock(); }

private:
    MaterialPropertyBlock _propBlock;
};

/// A material of an object that may be made see-through at run time.
struct MaterialTransparency {
    std::shared_ptr<Material> material;
    float transparency = 0.0f;
    int queueOffset = 0;
    std::shared_ptr<Material> copiedMaterial;  ///< This object's own copy, made at start.

    MaterialTransparency() = default;
    MaterialTransparency(std::shared_ptr<Material> m, float t, int offset)
        : material(std::move(m)), transparency(t), queueOffset(offset) {}
    bool IsSameMaterial(const Material& other) const;
};

/// Gives its object one private copy of each listed material, shared by all of its renderers, so that the object
/// can be made see-through without touching the others that use the same material.
class RuntimeTransparency : public Component {
public:
    bool testTransparency = false;
    std::vector<MaterialTransparency> materialsTransparency;

    void CreateMaterialsCopy();
    MaterialTransparency* GetMaterialTransparencyByMaterial(const Material& material);
    std::vector<std::shared_ptr<Material>> GetChildrenMaterials() const;
    void UpdateMaterialsTransparencyWithMaterials(const std::vector<std::shared_ptr<Material>>& materials,
                                                  float defaultTransparency);
    /// Fades every listed material's copy to 1 - transparency of its entry times `transparency`, in the
    /// transparent queue offset by the entry's.
    void ApplyTransparency(float transparency);

protected:
    void Start() override { CreateMaterialsCopy(); }
};

/// Destroys its object `delay` seconds of game time after it starts.
class AutoDestroy : public Component {
public:
    float delay = 1.0f;  ///< Seconds.

protected:
    void Start() override;

private:
    Routine DestroyLater();
};

/// Destroys its particle object once the effect is over: its duration plus its particles' lifetime.
class ParticleSystemAutoDestroy : public Component {
public:
    float forwardSimulationTime = 0.0f;  ///< Seconds simulated at once when it starts.

    /// Seconds from start to destruction for the particle system on this object.
    float Lifetime() const;

protected:
    void Start() override;
};

/// Marks particle objects tinted by the scene's ambient colour.
class ParticleSystemAmbientColor : public Component {};
/// Marks particle objects lit by the scene's ambient light.
class ParticleSystemAmbientLight : public Component {};

}  // namespace sv

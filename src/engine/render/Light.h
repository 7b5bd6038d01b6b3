#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

enum class LightType : std::uint8_t { Directional, Point };

/// A light. The scene has one directional sun (the render settings' sun, else the first directional light) and
/// up to two point lights near the camera shade surfaces.
class Light : public Component {
public:
    Light() = default;
    explicit Light(LightType t) : type(t) {}
    Light(const Light& other);
    ~Light() override;

    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  ///< Point lights: world units at which the light has faded out.
    /// Whether the sun casts shadows; read by the shadow code, which renders its own map.
    bool shadows = false;
    std::uint32_t cullingMask = ~0u;

    /// Registered lights: enabled, on active objects.
    static const std::vector<Light*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    int _registryIndex = -1;
};

}  // namespace sv

#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class Camera;
class Light;
class Material;
class RenderTexture;
class Shader;
class Slider;

/// Graphics switches for a lighting scene: the key light and its shadows, shaders swapped for an opaque one and
/// back, objects hidden by the shader they use, any object toggled, and the quality levels.
class TestGraphics : public Component {
public:
    Ref<Light> directionalLight;
    Ref<Slider> shadowVarianceSlider;
    std::shared_ptr<Shader> lambertOpaqueShader;
    std::shared_ptr<Shader> lambertTransparentShader;

    void ToggleDirectionalLight();
    void ToggleShadows();
    /// Transparent materials drawn opaque, and back.
    void ToggleTransparentShaders();
    /// The objects drawn with the transparent shader hidden, and shown again.
    void ToggleTransparentObjects();
    void SetQualityLevel(int level);

    /// Materials of every renderer of the scene that use `from` get `to` and are remembered under `from`; when
    /// some are remembered, they get `from` back and are forgotten.
    void ToggleShader(const std::shared_ptr<Shader>& from, const std::shared_ptr<Shader>& to);
    /// The same for hiding the objects whose renderer has a material with the shader.
    void ToggleObjectsVisibilityWithShader(const std::shared_ptr<Shader>& shader);
    std::size_t RememberedMaterials(const std::shared_ptr<Shader>& from) const;

private:
    std::map<const Shader*, std::vector<std::shared_ptr<Material>>> _replacedMaterials;
    std::map<const Shader*, std::vector<Ref<GameObject>>> _hiddenObjects;
};

/// Sets the ghost opacity of every car model of the scene, and applies each car's opacity groups.
class CarsOpacityTester : public Component {
public:
    void ApplyOpacity(float opacity);
};

/// Turns its object about the vertical axis, 25 degrees a second of game time.
class TestRotate : public Component {
public:
    static constexpr float kDegreesPerSecond = 25.0f;
    void Update() override;
};

/// Makes a camera draw into a render texture each frame, when both are set.
class TestCameraRect : public Component {
public:
    Ref<Camera> cam;
    std::shared_ptr<RenderTexture> rt;
    void Update() override;
};

/// The Tab key switches between the sun and the spot light.
class DEMO_LightSwitcher : public Component {
public:
    Ref<GameObject> sunLight;
    Ref<GameObject> spotLight;
    void Update() override;
};

/// Shells kept for their scenes: they hold their settings and do nothing.
class TestGlow : public Component {};
class TestLightProbe : public Component {};
class TerrainTest : public Component {};
class TestTerrainLightmapSetup : public Component {
public:
    float maxDistance0 = 60.0f;  ///< Units.
    float maxDistance1 = 100.0f;
    float lightmapMult0 = 1.0f;
    float lightmapMult1 = 0.4f;
    float lightmapMult2 = 0.1f;
};

}  // namespace sv

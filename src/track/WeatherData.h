#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Light.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace sv {

class GameObject;
class Light;

/// A snapshot of a scene's render settings: ambient light, fog, sky, reflections and the sun. The weather stores
/// one; the menu carries the garage's look over to its own scene with another.
struct SceneRenderSettings {
    glm::vec4 ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.7f, 0.78f, 0.9f, 1.0f};
    float fogDensity = 0.01f;
    float fogEndDistance = 900.0f;  ///< Units.
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 100.0f;
    float reflectionIntensity = 1.0f;
    std::shared_ptr<Cubemap> customReflection;
    std::shared_ptr<Material> skybox;
    glm::vec4 skyTopColor{0.25f, 0.48f, 0.85f, 1.0f};
    glm::vec4 skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};
    glm::vec4 skyGroundColor{0.35f, 0.33f, 0.3f, 1.0f};
    Ref<Light> sun;

    /// Reads the active scene's settings (or `scene`'s); the sun is left empty.
    void CopyFromScene(Scene* scene = nullptr);
    /// Writes every field, the sun included, into the active scene's settings (or `scene`'s).
    void PasteToScene(Scene* scene = nullptr) const;
    static float GetLuminance(glm::vec4 color) { return 0.21f * color.x + 0.71f * color.y + 0.07f * color.z; }
    /// Luminance of the active scene's ambient light.
    static float GetAmbientLuminance();
};

/// The weather and light of a track: the scene's render settings, the sun, the colour of real-time shadows, rain or
/// snow following the camera, the camera's raindrops and sun flare, and whether cars and roadside lamps light up.
class WeatherData {
public:
    enum class CarLight : int { None = 0, PositionLights = 1, HeadLights = 2 };

    struct DirectionalLightSettings {
        bool isActive = true;
        glm::vec4 color{1.0f};
        float intensity = 1.0f;
        glm::vec3 rotation{0.0f};  ///< Euler degrees of the light's world rotation.

        void CopyFromLight(const Light& light);
        void PasteToLight(Light& light) const;
    };

    std::string name;
    SceneRenderSettings renderSettings;
    CarLight carLight = CarLight::None;
    DirectionalLightSettings directionalLightSettings;
    glm::vec4 realtimeShadowsColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::string effectsWeather;  ///< The particle effect that follows the camera ("Rain", "Snow"); empty: none.
    bool enableRaindropsPostPro = false;
    bool enableLensFlarePostPro = false;
    glm::vec3 lensFlareSunPosition{808.0f, 368.0f, 2906.0f};
    float lensFlareSunSize = 0.05f;

    bool canEnableCarPositionLights() const { return carLight != CarLight::None; }
    bool canEnableCarHeadLights() const { return carLight == CarLight::HeadLights; }
    /// Shadow strength that the sun's soft shadows get: dark colours give strong shadows.
    float ShadowIntensity() const;

    /// The first light on a root object of the loaded scenes, in load order; nullptr when there is none.
    static Light* GetSceneLight();
    /// Applies the weather to the running scene: render settings, the sun and its shadows, the weather particles
    /// (when `instantiateEffectsWeather`) and the race camera's raindrops and sun flare. Returns the particle
    /// object made, or nullptr.
    GameObject* PasteSettingsToScene(bool instantiateEffectsWeather, bool pasteLightmapSettings) const;
    void CopySettingsFromScene(bool copyLightmapSettings);

    /// The weather of the track being raced, set by the track when it initialises; nullptr outside a race.
    static const WeatherData* Current();
    static void SetCurrent(std::shared_ptr<const WeatherData> weather);
};

}  // namespace sv

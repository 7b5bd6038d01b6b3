#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class Car;
class Light;
class TrailRenderer;
class WeatherData;

/// Switches a car's lamps: position lamps by the track's weather, headlamps (with two real point lights on the
/// local player's car), brake lamps while the car brakes or prepares a skid, and light trails while a boost runs.
/// It also publishes the local car's headlight to the road and scenery shaders.
class CarLightSystem : public Component {
public:
    glm::vec4 headLightColor{1.0f};
    bool autoHeadLightOffset = true;
    glm::vec3 headLightOffset{0.0f, 0.0f, 3.0f};  ///< Local space, when not placed automatically.
    Ref<Transform> headLightsRoot;
    Ref<Transform> positionFrontLightsRoot;
    Ref<Transform> positionRearLightsRoot;
    Ref<Transform> brakeLightsRoot;
    Ref<Transform> trailsRoot;  ///< Its direct children carry the boost light trails.
    std::vector<Ref<Transform>> enableObjectsOnPositionLights;
    std::vector<Ref<Transform>> disableObjectsOnPositionLights;

    static constexpr float kEnvironmentLightIntensity = 2.0f;
    static constexpr float kEnvironmentLightRange = 60.0f;  ///< Units.
    static constexpr float kCarLightIntensity = 8.0f;
    static constexpr float kCarLightRange = 12.0f;
    static constexpr float kCarLightAhead = 3.5f;  ///< Units ahead of the headlamps.
    static constexpr float kIntroCarLightIntensity = 1.5f;
    static constexpr float kIntroCarLightRange = 20.0f;  ///< Units.
    static constexpr float kHeadlightShaderRange = 40.0f;
    /// The real lights of the local player's headlamps: one for the surroundings, one for the cars.
    static constexpr int kHeadLightPointLights = 2;

    /// The point lights the cars' lamps can switch on in a race under `weather` (nullptr: a track without one),
    /// from its start to its end: the local car's headlights where the weather turns headlamps on, else none, as
    /// position and brake lamps are glows alone. The race's scene is built with it (`RenderSettings::pointLights`).
    static int PointLightsUnder(const WeatherData* weather);

    void Initialize();
    void EnablePositionLights(bool enable);
    void EnableHeadLights(bool enable);
    void EnableBrakeLights(bool enable);
    void EnableBoostTrailRenderers(bool enable);
    void onCarEngineStarted();

    static void EnablePositionLightShaderKeyword(bool enable);
    static void EnableHeadLightShaderKeyword(bool enable);
    static bool IsPositionLightShaderKeywordEnabled();
    static bool IsHeadLightShaderKeywordEnabled();

    bool IsInitialized() const { return _initialized; }
    bool PositionLightsOn() const { return _enablePositionLights; }
    Light* EnvironmentPointLight() const;
    Light* CarPointLight() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    Routine InitializeWhenTrackIsReady();
    void CreatePointLights();

    bool _initialized = false;
    bool _enablePositionLights = false;
    bool _enableHeadLightsOnStart = false;
    bool _brakeLightsOn = false;
    Ref<Car> _car;
    bool _pointLightsInitialized = false;
    bool _onEnableTrailRenderersEnabled = false;
    Ref<Transform> _rootPointLightsTransform;
    Ref<Light> _pointLightEnvironment;
    Ref<Light> _pointLightCar;
    glm::vec3 _rootPointLightsLocalPos{0.0f};
    std::vector<Ref<TrailRenderer>> _boostTrailRenderers;
};

}  // namespace sv

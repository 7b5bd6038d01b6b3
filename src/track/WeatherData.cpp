/*
 * Moves a weather's look between a WeatherData record and the running scene, in both directions.
 * Pasting writes the render settings first, then the sun and its soft shadows, then the weather
 * particles and the race camera's effects. Quality settings and the presence of a GameManager
 * decide which camera effects are touched. A shared pointer in this file holds the current
 * weather, which Current() hands out without ownership.
 */
#include "track/WeatherData.h"

#include "engine/math/Quaternions.h"
#include "engine/render/Light.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "race/GameManager.h"
#include "racehud/camera/CarCamera.h"
#include "track/EffectsWeather.h"
#include "visuals/CameraPostProcess.h"
#include "visuals/GameQualitySettings.h"
#include "visuals/VSMLight.h"

namespace sv {

namespace {

const glm::vec3 kShadowBoxSize{130.0f, 60.0f, 130.0f};  ///< Units around the look point.
constexpr float kShadowVarianceEpsilon = 0.0001f;
constexpr float kShadowBlurRadius = 0.005f;

std::shared_ptr<const WeatherData>& CurrentWeather() {
    static std::shared_ptr<const WeatherData> current;
    return current;
}

// Falls back to the active scene. The result can be null, for example when no engine is running,
// so callers test it before use.
Scene* Target(Scene* scene) {
    if (scene) return scene;
    return Engine::HasCurrent() ? Engine::Current().Scenes().GetActiveScene() : nullptr;
}

}  // namespace

void SceneRenderSettings::CopyFromScene(Scene* scene) {
    Scene* s = Target(scene);
    if (!s) return;
    const RenderSettings& rs = s->renderSettings;
    ambientLight = rs.ambientColor;
    fog = rs.fog;
    fogColor = rs.fogColor;
    fogDensity = rs.fogDensity;
    fogEndDistance = rs.fogEnd;
    fogMode = rs.fogMode;
    fogStartDistance = rs.fogStart;
    reflectionIntensity = rs.reflectionIntensity;
    customReflection = rs.customReflection;
    skybox = rs.skybox;
    skyTopColor = rs.skyTopColor;
    skyHorizonColor = rs.skyHorizonColor;
    skyGroundColor = rs.skyGroundColor;
    // The snapshot keeps no reference to a light of the scene it was read from. Pasting it as it
    // stands clears the target scene's sun.
    sun = Ref<Light>();
}

void SceneRenderSettings::PasteToScene(Scene* scene) const {
    Scene* s = Target(scene);
    if (!s) return;
    RenderSettings& rs = s->renderSettings;
    rs.ambientColor = ambientLight;
    rs.fog = fog;
    rs.fogColor = fogColor;
    rs.fogDensity = fogDensity;
    rs.fogEnd = fogEndDistance;
    rs.fogMode = fogMode;
    rs.fogStart = fogStartDistance;
    rs.reflectionIntensity = reflectionIntensity;
    rs.customReflection = customReflection;
    rs.skybox = skybox;
    rs.skyTopColor = skyTopColor;
    rs.skyHorizonColor = skyHorizonColor;
    rs.skyGroundColor = skyGroundColor;
    rs.sun = sun;
}

float SceneRenderSettings::GetAmbientLuminance() {
    Scene* s = Target(nullptr);
    return s ? GetLuminance(s->renderSettings.ambientColor) : 0.0f;
}

void WeatherData::DirectionalLightSettings::CopyFromLight(const Light& light) {
    // Takes the object's own switch, the same one that PasteToLight sets, rather than a state that
    // depends on its parents.
    isActive = light.gameObject().ActiveSelf();
    color = light.color;
    intensity = light.intensity;
    rotation = QuatToEuler(light.transform().Rotation());
}

void WeatherData::DirectionalLightSettings::PasteToLight(Light& light) const {
    light.gameObject().SetActive(isActive);
    light.color = color;
    light.intensity = intensity;
    light.transform().SetRotation(EulerToQuat(rotation));
}

// Opaque black gives 1. Opaque white gives about 0.01, since the luminance weights add up to 0.99.
// Grey 0.5 with alpha 0.5 gives (1 - 0.495) * 0.5, about 0.25.
float WeatherData::ShadowIntensity() const {
    return (1.0f - SceneRenderSettings::GetLuminance(realtimeShadowsColor)) * realtimeShadowsColor.w;
}

Light* WeatherData::GetSceneLight() {
    if (!Engine::HasCurrent()) return nullptr;
    for (Scene* scene : Engine::Current().Scenes().Scenes()) {
        if (!scene || !scene->isLoaded) continue;
        // Looks at root objects only, so a light placed on a child is not found. The active switch
        // is not tested here.
        for (GameObject* root : scene->roots) {
            if (Light* light = root ? root->GetComponent<Light>() : nullptr) return light;
        }
    }
    return nullptr;
}

GameObject* WeatherData::PasteSettingsToScene(bool instantiateEffectsWeather, bool pasteLightmapSettings) const {
    renderSettings.PasteToScene();
    if (Light* sun = GetSceneLight()) {
        directionalLightSettings.PasteToLight(*sun);
        // For a weather without an active sun the light's shadow settings stay as they were.
        if (directionalLightSettings.isActive) {
            // The engine's own sun shadows are for baking; in a race the soft real-time shadows take over.
            sun->shadows = pasteLightmapSettings;
            VSMLight* vsm = sun->GetComponent<VSMLight>();
            // Reuses the component from an earlier paste, so applying a weather again does not
            // stack a second one on the sun.
            if (!vsm) vsm = &sun->gameObject().AddComponent<VSMLight>();
            vsm->isRealtimeRefreshing = true;
            vsm->targetBoundsSize = kShadowBoxSize;
            vsm->rtDepthSize = TextureSize::SIZE_256;
            vsm->shadowBias = 0.0f;
            vsm->shadowVarianceEpsilon = kShadowVarianceEpsilon;
            vsm->shadowIntensity = ShadowIntensity();
            vsm->enableBlur = true;
            vsm->blurRadius = kShadowBlurRadius;
            vsm->rtBlurDownsampling = DownsamplingRatio::X2;
            // The values above are written even when the quality setting leaves the component
            // disabled.
            vsm->SetEnabled(GameQualitySettings::IsVSMEnabled());
        }
    }
    GameObject* effects = nullptr;
    CarCamera* camera = CarCamera::GetCarCamera();
    CameraPostProcess* post = camera ? camera->postProcess.Get() : nullptr;
    // The camera effects below are changed only during a race; elsewhere the camera keeps what it
    // has.
    bool racing = GameManager::Current() != nullptr;
    if (instantiateEffectsWeather) {
        if (!effectsWeather.empty()) effects = EffectsWeather::Create(effectsWeather);
        // Assigns the flag instead of only switching it on, so a dry weather also turns off
        // raindrops left by the previous one.
        if (GameQualitySettings::IsRaindropsEnabled() && racing && post) post->enableRaindrops = enableRaindropsPostPro;
    }
    // Independent of instantiateEffectsWeather: the flare is updated even when no particles are
    // asked for.
    if (GameQualitySettings::IsLensFlareEnabled() && racing && post) {
        post->enableLensFlare = enableLensFlarePostPro;
        post->lensFlareSunPosition = lensFlareSunPosition;
        post->lensFlareSunSize = lensFlareSunSize;
    }
    return effects;
}

void WeatherData::CopySettingsFromScene(bool /*copyLightmapSettings*/) {
    renderSettings.CopyFromScene();
    // Without a light in the loaded scenes the previous sun settings are kept.
    if (Light* light = GetSceneLight()) directionalLightSettings.CopyFromLight(*light);
}

// The pointer is borrowed: SetCurrent can destroy the weather behind it unless someone else shares
// ownership.
const WeatherData* WeatherData::Current() {
    return CurrentWeather().get();
}
void WeatherData::SetCurrent(std::shared_ptr<const WeatherData> weather) {
    CurrentWeather() = std::move(weather);
}

}  // namespace sv

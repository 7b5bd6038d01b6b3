/*
 * Turns the panel's toggles and buttons into changes on the running race. Race objects are looked
 * up at each press, and a handler does nothing when a link in the chain to its object is missing.
 * For the hide and disable switches, on means that the part is taken away, so the calls that show
 * or enable it get the opposite value. The stepping buttons change a setting and then write the
 * stored value to their label. The freeze is a request held by the race's time manager, so it is
 * kept here and withdrawn on destruction.
 */
#include "devtools/TestGamePerfomance.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "app/assets/AssetBundleManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDManager.h"
#include "track/RoadLayers.h"
#include "track/WeatherData.h"
#include "ui/Label.h"
#include "visuals/CameraPostProcess.h"
#include "visuals/GameQualitySettings.h"
#include "visuals/VSMLight.h"

namespace sv {
namespace {

// Both keywords are named for the feature being off, so their handlers pass the toggle's value on
// unchanged, unlike the handlers that negate it.
constexpr const char* kSurfaceReflectionKeyword = "SURFACE_REFLECTION_DISABLED";
constexpr const char* kTerrainLightmapKeyword = "TERRAIN_LIGHTMAP_DISABLED";

void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->SetText(text);
}

}  // namespace

// Looking for the nearest entry, not an equal one, copes with rounding and with values outside the
// list. With the render scales, 0.9 gives 0.8, 0.84 counts as 0.8 and gives 0.7, and 0.7 wraps to
// 1.0. An antialiasing of 0 counts as 1 and gives 2. The empty check also keeps the remainder from
// dividing by zero.
float TestGamePerfomance::StepCycle(std::span<const float> values, float current) {
    if (values.empty()) return current;
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (std::abs(values[i] - current) < std::abs(values[nearest] - current)) nearest = i;
    }
    return values[(nearest + 1) % values.size()];
}

Camera* TestGamePerfomance::RaceCamera() {
    CarCamera* rig = CarCamera::GetCarCamera();
    return rig ? rig->childCamera.Get() : nullptr;
}

// Changes the one layer in the camera's mask and leaves the rest, so the layer switches can be
// combined in any order.
void TestGamePerfomance::ShowLayer(int layer, bool shown) {
    if (Camera* camera = RaceCamera()) {
        if (shown) {
            camera->cullingMask |= layers::Mask(layer);
        } else {
            camera->cullingMask &= ~layers::Mask(layer);
        }
    }
}

void TestGamePerfomance::PauseValueChanged(bool on) {
    GameManager* race = GameManager::Current();
    TimeManager* time = race ? race->timeManager.Get() : nullptr;
    // The old request is withdrawn before a new one is made, so switching on twice leaves one
    // freeze, not two. The very object that was added is needed for this, which is why it is kept.
    if (_slowMotion && time) time->RemoveSlowMotion(_slowMotion);
    // Dropped even when the race or its time manager is gone, so HasSlowMotion does not go on
    // reporting a freeze.
    _slowMotion.reset();
    if (on && time) {
        // At a scale of 0.01 a real minute moves the race by 0.6 seconds. The long duration lets
        // the freeze last until the toggle ends it.
        _slowMotion = std::make_shared<TimeManager::SlowMotionConfig>(kPauseTimeScale, kPauseSeconds);
        time->AddSlowMotion(_slowMotion);
    }
}

void TestGamePerfomance::OnDestroy() {
    PauseValueChanged(false);
}

void TestGamePerfomance::HideUIChanged(bool on) {
    HUDManager* hudManager = HUDManager::Current();
    HUD* hud = hudManager ? hudManager->hud.Get() : nullptr;
    // Only the canvas component is switched; the HUD's objects keep their own active state.
    if (Canvas* canvas = hud ? hud->GetComponentInParent<Canvas>() : nullptr) canvas->SetEnabled(!on);
}

void TestGamePerfomance::DisableVSM(bool on) {
    Light* sun = WeatherData::GetSceneLight();
    if (VSMLight* shadows = sun ? sun->GetComponent<VSMLight>() : nullptr) shadows->SetEnabled(!on);
}

void TestGamePerfomance::HideCars(bool on) {
    ShowLayer(layers::kCar, !on);
}

void TestGamePerfomance::HideTerrain(bool on) {
    ShowLayer(CarCamera::kTerrainLayer, !on);
}

void TestGamePerfomance::HideSurface(bool on) {
    ShowLayer(layers::kRoadSurface, !on);
}

void TestGamePerfomance::HideDefault(bool on) {
    ShowLayer(layers::kDefault, !on);
}

void TestGamePerfomance::HideSkybox(bool on) {
    // With the sky off the camera still clears its picture, to a plain colour, so no earlier frame
    // shows through.
    if (Camera* camera = RaceCamera())
        camera->clearFlags = on ? CameraClearFlags::SolidColor : CameraClearFlags::Skybox;
}

void TestGamePerfomance::SurfaceLowQualityChanged(bool on) {
    GameQualitySettings::EnableShaderKeyword(kSurfaceReflectionKeyword, on);
}

void TestGamePerfomance::TerrainLightmapChanged(bool on) {
    GameQualitySettings::EnableShaderKeyword(kTerrainLightmapKeyword, on);
}

void TestGamePerfomance::EngineSoundChanged(bool on) {
    GameManager* race = GameManager::Current();
    Car* car = race ? race->GetLocalPlayerCar() : nullptr;
    if (CarAudio* audio = car ? car->carAudio.Get() : nullptr) audio->EnableEngineSound(!on);
}

void TestGamePerfomance::OnRTScaleClicked() {
    CarCamera* rig = CarCamera::GetCarCamera();
    CameraPostProcess* post = rig ? rig->postProcess.Get() : nullptr;
    if (!post) return;
    post->resolutionScale = StepCycle(kRTScales, post->resolutionScale);
    SetLabel(rtScaleLabel, fmt::format("RT Scale: {}", post->resolutionScale));
}

void TestGamePerfomance::OnAntialiasingClicked() {
    // This is a reference into the current level's preset, so the step changes the preset itself
    // and not a copy.
    QualityPreset& preset = QualitySettings::Preset(QualitySettings::Level());
    preset.antiAliasing = static_cast<int>(StepCycle(kAntialiasing, static_cast<float>(preset.antiAliasing)));
    SetLabel(antialiasingLabel, fmt::format("Antialiasing: x{}", preset.antiAliasing));
}

void TestGamePerfomance::OnAnisotropicClicked() {
    QualityPreset& preset = QualitySettings::Preset(QualitySettings::Level());
    // Any level above 1 counts as on. From 8, the first press stores 8 and sets 1, and the next
    // press brings 8 back.
    if (preset.maxAnisotropy > 1) {
        _anisotropyWhenOn = preset.maxAnisotropy;
        preset.maxAnisotropy = 1;
        SetLabel(anisotropicLabel, "Anisotropic disabled");
    } else {
        // Back to the level it had, or the highest preset's when it was never on.
        preset.maxAnisotropy = _anisotropyWhenOn > 1
                                   ? _anisotropyWhenOn
                                   : QualitySettings::Preset(QualitySettings::kPresetCount - 1).maxAnisotropy;
        SetLabel(anisotropicLabel, "Anisotropic enabled");
    }
}

void TestGamePerfomance::OnUnloadBundlesClicked() {
    if (AssetBundleManager* bundles = AssetBundleManager::instance.Get()) bundles->UnloadAllBundles();
}

}  // namespace sv

/*
 * Turns the state of the race and the car into lamp objects, point lights, trails and global
 * shader values. Start launches a routine that waits for the track, then Initialize finds the car
 * and trails and sets the lamps from the weather. From then on LateUpdate polls the car for
 * braking and boosting, and on a car that has point lights it also places them and publishes the
 * headlight. The Enable methods record the requested state, which later calls compare with or
 * combine. The two shader keywords are global, not per car.
 */
#include "visuals/lights/CarLightSystem.h"

#include "core/EventManager.h"

#include <algorithm>
#include "engine/render/Light.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/camera/CameraState.h"
#include "racehud/camera/CarCamera.h"
#include "track/RoadLayers.h"
#include "track/RoadTrack.h"
#include "track/WeatherData.h"
#include "visuals/lights/BillboardLight.h"

namespace sv {

namespace {

constexpr const char* kPositionLightsKeyword = "POSITIONLIGHTS";
constexpr const char* kHeadLightsKeyword = "HEADLIGHTS";
constexpr float kFrontMargin = 0.1f;  ///< Units ahead of the bodywork where the headlight sits.
// Mirrors of the last state requested for each keyword, shared by all instances, so the getters
// can answer without asking the shader system.
bool gPositionKeyword = false;
bool gHeadKeyword = false;

// A null transform is skipped, so a car may leave any of its lamp roots unassigned.
void SetActive(Transform* t, bool active) {
    if (t) t->gameObject().SetActive(active);
}

}  // namespace

void CarLightSystem::EnablePositionLightShaderKeyword(bool enable) {
    gPositionKeyword = enable;
    enable ? Shader::EnableKeyword(kPositionLightsKeyword) : Shader::DisableKeyword(kPositionLightsKeyword);
}

void CarLightSystem::EnableHeadLightShaderKeyword(bool enable) {
    gHeadKeyword = enable;
    enable ? Shader::EnableKeyword(kHeadLightsKeyword) : Shader::DisableKeyword(kHeadLightsKeyword);
}

// The constant counted here must match the number of lights CreatePointLights adds. No weather
// gives 0.
int CarLightSystem::PointLightsUnder(const WeatherData* weather) {
    // Only `EnableHeadLights` makes real lights, and only where the weather lets the headlamps come on.
    return weather && weather->canEnableCarHeadLights() ? kHeadLightPointLights : 0;
}

Light* CarLightSystem::EnvironmentPointLight() const {
    return _pointLightEnvironment.Get();
}
Light* CarLightSystem::CarPointLight() const {
    return _pointLightCar.Get();
}
bool CarLightSystem::IsPositionLightShaderKeywordEnabled() {
    return gPositionKeyword;
}
bool CarLightSystem::IsHeadLightShaderKeywordEnabled() {
    return gHeadKeyword;
}

void CarLightSystem::OnEnable() {
    EventManager::Subscribe(&EventManager::onCarEngineStarted, this, &CarLightSystem::onCarEngineStarted);
    // Reapplies the last requested trail state. Before Initialize the trail list is still empty,
    // so there is nothing to apply.
    if (_initialized) EnableBoostTrailRenderers(_onEnableTrailRenderersEnabled);
}

void CarLightSystem::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onCarEngineStarted, this, &CarLightSystem::onCarEngineStarted);
}

void CarLightSystem::Start() {
    StartRoutine(InitializeWhenTrackIsReady());
}

Routine CarLightSystem::InitializeWhenTrackIsReady() {
    // The lamps follow the track's weather: in a race, wait until the track has set it.
    co_await WaitUntil{[] {
        // Without a race the wait ends at once; with one, a missing track counts as not ready and
        // the wait goes on.
        GameManager* game = GameManager::Current();
        if (!game) return true;
        RoadTrack* track = game->roadTrack.Get();
        return track && track->IsInitialized();
    }};
    Initialize();
}

// Runs once. It is public, so a direct call may come before the routine's, which then returns here
// without effect.
void CarLightSystem::Initialize() {
    if (_initialized) return;
    _initialized = true;
    // Must come before the EnableHeadLights call below, which asks this car whether it belongs to
    // the local player.
    if (Car* car = GetComponentInParent<Car>()) _car = *car;
    _boostTrailRenderers.clear();
    if (Transform* trails = trailsRoot.Get()) {
        // Direct children are searched, not deeper ones, and those without a trail renderer are
        // passed over.
        for (Transform* child : trails->Children()) {
            if (TrailRenderer* trail = child->gameObject().GetComponent<TrailRenderer>()) {
                _boostTrailRenderers.emplace_back(*trail);
            }
        }
    }
    // No race, or a race without a track yet: the lamps stay off.
    const WeatherData* weather = GameManager::Current() ? WeatherData::Current() : nullptr;
    _enablePositionLights = weather && weather->canEnableCarPositionLights();
    _enableHeadLightsOnStart = weather && weather->canEnableCarHeadLights();
    EnablePositionLights(_enablePositionLights);
    EnableHeadLights(_enableHeadLightsOnStart);
    EnableBrakeLights(false);
    EnableBoostTrailRenderers(false);
    // Hides the trails until the first boost, when EnableBoostTrailRenderers turns the root on
    // again.
    SetActive(trailsRoot.Get(), false);
}

void CarLightSystem::EnablePositionLights(bool enable) {
    _enablePositionLights = enable;
    SetActive(positionFrontLightsRoot.Get(), enable);
    // The rear lamps are shared with the brakes and stay lit while either wants them, so switching
    // position lights off during braking leaves them on.
    SetActive(positionRearLightsRoot.Get(), enable || _brakeLightsOn);
    for (const Ref<Transform>& t : enableObjectsOnPositionLights) SetActive(t.Get(), enable);
    for (const Ref<Transform>& t : disableObjectsOnPositionLights) SetActive(t.Get(), !enable);
    EnablePositionLightShaderKeyword(enable);
    // The headlamp objects follow the position lights; EnableHeadLights governs the point lights
    // and the shader keyword instead.
    SetActive(headLightsRoot.Get(), enable);
}

// Builds a root with two point lights below it, so that moving the root moves both. The root goes
// to headLightOffset unless automatic placement is on and the car is known.
void CarLightSystem::CreatePointLights() {
    Car* car = _car.Get();
    glm::vec3 p = transform().TransformPoint(headLightOffset);
    if (autoHeadLightOffset && car) {
        // Just ahead of the car's front on its centre line, raised to the mean height of the front lamps.
        Transform* yaw = car->yaw.Get() ? car->yaw.Get() : &car->transform();
        // With bounds reaching 2.2 units forward, the point lies 2.3 units ahead in the space of
        // the yaw transform, or of the car when it has none.
        p = yaw->TransformPoint({0.0f, 0.0f, car->GetLocalCarBounds().Max().z + kFrontMargin});
        float height = 0.0f;
        int count = 0;
        for (BillboardLight* lamp : gameObject().GetComponentsInChildren<BillboardLight>(true)) {
            // Lamps level with or behind this object's origin are not front lamps and would
            // distort the mean.
            if (transform().InverseTransformPoint(lamp->transform().Position()).z <= 0.0f) continue;
            height += lamp->transform().Position().y;
            ++count;
        }
        // Front lamps at heights 0.6 and 0.8 raise the point by 0.7. Without any, it stays as it
        // is and the division by zero is avoided.
        if (count > 0) p += glm::vec3(0.0f, 1.0f, 0.0f) * (height / float(count));
    }
    GameObject& root = GameObject::Create("Point lights root", &transform());
    root.transform().SetPosition(p);
    root.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    _rootPointLightsTransform = root.transform();
    // Remembered because LateUpdate moves the root away during the intro and needs the way back.
    _rootPointLightsLocalPos = root.transform().LocalPosition();
    GameObject& environment = GameObject::Create("Point light environment", &root.transform());
    Light& env = environment.AddComponent<Light>(LightType::Point);
    env.color = headLightColor;
    env.intensity = kEnvironmentLightIntensity;
    env.range = kEnvironmentLightRange;
    // The road takes the headlight from the shader values, the car from its own light.
    env.cullingMask = ~(layers::Mask(layers::kRoadSurface) | layers::Mask(layers::kCar));
    _pointLightEnvironment = env;
    GameObject& carLight = GameObject::Create("Point light car", &root.transform());
    Light& carPoint = carLight.AddComponent<Light>(LightType::Point);
    // Intensity and range are left out here because LateUpdate sets them every frame, with
    // different values for the intro and the race.
    carPoint.color = headLightColor;
    carPoint.cullingMask = layers::Mask(layers::kCar);
    _pointLightCar = carPoint;
    _pointLightsInitialized = true;
}

// The point lights are created on the first enabling, and for the local player's car alone. Other
// cars have no root to switch, but their call still sets the shader keyword.
void CarLightSystem::EnableHeadLights(bool enable) {
    Car* car = _car.Get();
    if (car && car->IsLocalPlayer() && enable && !_pointLightsInitialized) CreatePointLights();
    SetActive(_rootPointLightsTransform.Get(), enable);
    EnableHeadLightShaderKeyword(enable);
}

// When braking ends, the rear lamps go out only if the position lights are off too; the brake
// lamps follow the flag directly.
void CarLightSystem::EnableBrakeLights(bool enable) {
    _brakeLightsOn = enable;
    SetActive(positionRearLightsRoot.Get(), enable || _enablePositionLights);
    SetActive(brakeLightsRoot.Get(), enable);
}

void CarLightSystem::EnableBoostTrailRenderers(bool enable) {
    // Stored first, as LateUpdate compares against it and OnEnable replays it.
    _onEnableTrailRenderersEnabled = enable;
    // The root is activated when needed but not deactivated here: ending a boost stops the
    // emission and leaves the trail objects active.
    if (Transform* trails = trailsRoot.Get(); enable && trails && !trails->gameObject().ActiveSelf()) {
        trails->gameObject().SetActive(true);
    }
    for (const Ref<TrailRenderer>& trail : _boostTrailRenderers) {
        if (TrailRenderer* t = trail.Get()) t->emitting = enable;
    }
}

// Does nothing before Initialize, since the flag is still false and the car unset. Afterwards it
// switches on the headlights the weather asked for, creating the point lights if they do not exist
// yet.
void CarLightSystem::onCarEngineStarted() {
    Car* car = _car.Get();
    if (_enableHeadLightsOnStart && car && car->IsLocalPlayer()) EnableHeadLights(true);
}

void CarLightSystem::LateUpdate() {
    if (!_initialized) return;
    // The car's own state drives the brake lamps and the boost trails.
    if (Car* car = _car.Get()) {
        // The switch runs on a change of state only, which spares the object activations on all
        // other frames.
        bool braking = car->brakeLightsRequested();
        if (braking != _brakeLightsOn) EnableBrakeLights(braking);
        bool boosting = car->boostTrailsRequested();
        if (boosting != _onEnableTrailRenderersEnabled) EnableBoostTrailRenderers(boosting);
    }
    Transform* root = _rootPointLightsTransform.Get();
    // A car without point lights stops here, so the headlight values below come from the local
    // player's car and are not overwritten by the others.
    if (!_pointLightsInitialized || !root) return;
    GameManager* game = GameManager::Current();
    Light* carLight = _pointLightCar.Get();
    if (game && game->IsGameIntro()) {
        // Over the grid the lights ride with the flying camera and light the cars it passes; else they wait at
        // the origin, where the cars stand.
        CarCamera* camera = CarCamera::GetCarCamera();
        // A missing camera, state machine or state gives null, which places the root at the
        // origin.
        CameraState* state = camera && camera->stateMachine() ? camera->stateMachine()->state() : nullptr;
        root->SetPosition(state && state->IsTravellingGrid() ? camera->transform().Position() : glm::vec3(0.0f));
        if (carLight) {
            carLight->transform().SetLocalPosition(glm::vec3(0.0f));
            carLight->intensity = kIntroCarLightIntensity;
            carLight->range = kIntroCarLightRange;
        }
    } else {
        // Set every frame, which also brings the root back to the car once the intro is over.
        root->SetLocalPosition(_rootPointLightsLocalPos);
        if (carLight) {
            carLight->transform().SetLocalPosition({0.0f, 0.0f, kCarLightAhead});
            carLight->intensity = kCarLightIntensity;
            carLight->range = kCarLightRange;
        }
    }
    if (Light* env = _pointLightEnvironment.Get()) env->transform().SetLocalPosition(glm::vec3(0.0f));
    // Published after the root has been moved, so the shaders get this frame's position and
    // direction rather than the last one's.
    Shader::SetGlobalVector("_HeadlightPosition", glm::vec4(root->Position(), 0.0f));
    Shader::SetGlobalVector("_HeadlightDirection", glm::vec4(root->Forward(), 0.0f));
    if (Light* env = _pointLightEnvironment.Get()) {
        Shader::SetGlobalColor("_HeadlightColor", env->color);
        Shader::SetGlobalFloat("_HeadlightIntensity", env->intensity);
    }
    // The shaders get a range of their own, 40 units, not the 60 of the environment light.
    Shader::SetGlobalFloat("_HeadlightRange", kHeadlightShaderRange);
}

}  // namespace sv

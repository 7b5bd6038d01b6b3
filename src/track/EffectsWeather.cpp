/*
 * Keeps a box of falling particles over the spot the camera looks at, and builds such boxes for
 * rain and snow. Each late update casts the view direction onto the ground plane, moves the root
 * there, then places each particle system above it, shifted by the camera's scrolling if its entry
 * asks for that. The car camera is looked up once at start; without it the main camera is followed
 * and no shift is added.
 */
#include "track/EffectsWeather.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "racehud/camera/CarCamera.h"

namespace sv {

namespace {

constexpr float kRainArea = 70.0f;    ///< Units across the box that rain falls from.
constexpr float kRainHeight = 14.0f;  ///< Units of the box's height.
constexpr float kSnowArea = 60.0f;
constexpr float kSnowHeight = 16.0f;

// Works on a copy, so that the tint does not reach the default material other particle systems may
// share.
std::shared_ptr<Material> WeatherMaterial(glm::vec4 color) {
    std::shared_ptr<Material> material = std::make_shared<Material>(*ParticleSystem::DefaultMaterial());
    material->SetColor("_Color", color);
    return material;
}

}  // namespace

// A scroll vector of (0.5, 0, -1) at speed 30 with a limit of 20 gives (15, 0, -30), capped to
// (15, 0, -20). The y part passes through uncapped.
glm::vec3 EffectsWeather::CameraLead(glm::vec3 scrollVector, float scrollSpeed, float maxMovement) {
    glm::vec3 o = scrollVector * scrollSpeed;
    // Capped on both sides: driving toward -x or -z must keep the particles in view as well as +x or +z.
    o.x = std::clamp(o.x, -maxMovement, maxMovement);
    o.z = std::clamp(o.z, -maxMovement, maxMovement);
    return o;
}

void EffectsWeather::InitializeCamera() {
    if (CarCamera* camera = CarCamera::GetCarCamera()) _camera = *camera;
}

void EffectsWeather::Start() {
    InitializeCamera();
}

void EffectsWeather::LateUpdate() {
    // The race camera's view, or outside a race (pictures, menus) the main camera's.
    CarCamera* rig = _camera.Get();
    Camera* view = rig && rig->childCamera.Get() ? rig->childCamera.Get() : Camera::Main();
    if (!view) return;
    glm::vec3 position = view->transform().Position();
    glm::vec3 forward = view->transform().Forward();
    // A level or rising view never meets the ground ahead, so the root keeps its last position;
    // the test also avoids a division by zero. From height 10 with a forward y of -0.5, t is 20.
    if (forward.y < 0.0f) {
        float t = -position.y / forward.y;
        if (t > 0.0f) transform().SetPosition(position + forward * t);
    }
    for (const ParticlesWeather& entry : particlesWeather) {
        ParticleSystem* particles = entry.particles.Get();
        if (!particles) continue;
        // Half the box height is added because the box is centred on its object. Rain gets -2 + 7
        // = 5, so its box spans -2 to 12 above the ground point.
        glm::vec3 local(0.0f, entry.heightOffset + particles->shapeBoxSize.y * 0.5f, 0.0f);
        if (entry.moveByCameraSpeed && rig) {
            local += CameraLead(rig->scrollVector, rig->scrollSpeed, entry.maxMovementByCameraSpeed);
        }
        particles->transform().SetLocalPosition(local);
    }
}

GameObject* EffectsWeather::Create(std::string_view name) {
    bool rain = name == "Rain";
    bool snow = name == "Snow";
    if (!rain && !snow) return nullptr;
    GameObject& root = GameObject::Create(rain ? "Rain" : "Snow", nullptr, false);
    EffectsWeather& weather = root.AddComponent<EffectsWeather>();
    GameObject& child = GameObject::Create("Particles", &root.transform());
    ParticleSystem& p = child.AddComponent<ParticleSystem>();
    // In world space, particles already falling stay on their course when the emitter jumps along
    // with the camera.
    p.simulationSpace = ParticleSimulationSpace::World;
    p.shape = ParticleShape::Box;
    p.startSpeed = MinMax(0.0f);
    p.looping = true;
    if (rain) {
        p.shapeBoxSize = {kRainArea, kRainHeight, kRainArea};
        p.rateOverTime = 900.0f;
        p.maxParticles = 1200;
        p.startLifetime = MinMax(0.7f, 0.9f);
        p.startSize = MinMax(0.05f, 0.08f);
        // At 30 units a second, a drop living 0.7 seconds falls 21 units, enough to reach the
        // ground from the top of the box.
        p.velocityOverLifetime = {1.5f, -30.0f, 0.0f};
        p.renderMode = ParticleRenderMode::StretchedBillboard;
        p.lengthScale = 1.0f;
        p.velocityScale = 0.05f;
        p.startColor = {0.78f, 0.84f, 0.95f, 0.55f};
        p.startColorAlt = {0.9f, 0.94f, 1.0f, 0.35f};
        p.SetSharedMaterial(WeatherMaterial(glm::vec4(1.0f)));
    } else {
        p.shapeBoxSize = {kSnowArea, kSnowHeight, kSnowArea};
        p.rateOverTime = 260.0f;
        p.maxParticles = 1100;
        p.startLifetime = MinMax(3.5f, 4.5f);
        p.startSize = MinMax(0.18f, 0.32f);
        p.velocityOverLifetime = {0.8f, -3.6f, 0.4f};
        p.startColor = {1.0f, 1.0f, 1.0f, 0.95f};
        p.startColorAlt = {0.88f, 0.92f, 1.0f, 0.8f};
        p.rotationSpeed = 40.0f;
        p.SetSharedMaterial(WeatherMaterial(glm::vec4(1.0f)));
    }
    weather.particlesWeather.push_back({p, rain ? -2.0f : -4.0f, true, 20.0f});
    // Switched on last, once the entry and the particle settings are in place.
    root.SetActive(true);
    return &root;
}

}  // namespace sv

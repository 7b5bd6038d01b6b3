#include "content/visuals/CarVisualTemplates.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/audio/AudioSourceLoop.h"
#include "app/audio/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternions.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "race/car/CarWheel.h"
#include "visuals/CarModel.h"
#include "visuals/CarShadow.h"
#include "visuals/CarSpoiler.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/CarWheelMotionBlur.h"
#include "visuals/MaterialOpacityGroup.h"
#include "visuals/lights/BillboardLight.h"
#include "visuals/lights/CarLightSystem.h"
#include "visuals/model/CarShape.h"

namespace sv {

namespace {

/// Units beyond which a car's body, parts and wheels draw their lighter builds: past the chase camera's car and
/// the grid's neighbours, where a car spans too few pixels to show the difference. Given for the 60-degree lens:
/// the race's wider chase view (75 to 90 degrees) shows a car as small some 9 to 11 units off, and switches there.
constexpr float kCarFarDistance = 15.0f;
/// Units beyond which a race car's body draws its middle build (for the same lens): nearer than the chase view
/// ever has its car (some 3.9 to 7.5 units from its bounds, for that lens), where that build lies within half a
/// pixel of the full one. Only closer views, the fly-by's and the grid's, draw the full body.
constexpr float kCarMiddleDistance = 3.5f;
/// Units beyond which a race car's body and wheels draw their distant builds (for the same lens), where they lie
/// within two thirds of a pixel of the full ones: opponents down the road, a car's 3.2 units of width some 65 pixels
/// across. The lighter build they replace has most of its facing triangles under a pixel there.
constexpr float kCarDistantDistance = 30.0f;
/// Units beyond which a race car's body draws its remote build (for the same lens), within half a pixel of the
/// full one there: the car some 25 pixels across.
constexpr float kCarRemoteDistance = 80.0f;
/// Units beyond which a race car's wheels draw their remote builds (for the same lens), where these lie within two
/// thirds of a pixel of the full ones, as the distant builds do from kCarDistantDistance: a wheel some 10 pixels
/// across, on which the distant build's hub, lip and discs spend more triangles than they cover pixels.
constexpr float kWheelRemoteDistance = 60.0f;

MeshRenderer& AddMesh(const char* name, Transform& parent, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, std::shared_ptr<Mesh> farMesh = nullptr,
                      std::shared_ptr<Mesh> middleMesh = nullptr, std::shared_ptr<Mesh> distantMesh = nullptr,
                      std::shared_ptr<Mesh> remoteMesh = nullptr, float remoteDistance = kCarRemoteDistance) {
    GameObject& go = GameObject::Create(name, &parent);
    MeshFilter& filter = go.AddComponent<MeshFilter>(std::move(mesh));
    if (middleMesh) filter.farLevels.push_back({std::move(middleMesh), kCarMiddleDistance});
    if (farMesh) filter.farLevels.push_back({std::move(farMesh), kCarFarDistance});
    if (distantMesh) filter.farLevels.push_back({std::move(distantMesh), kCarDistantDistance});
    if (remoteMesh) filter.farLevels.push_back({std::move(remoteMesh), remoteDistance});
    return go.AddComponent<MeshRenderer>(std::move(material));
}

constexpr float kShadowFootprintWidth = 1.42f;  ///< Of the body's width: the blob texture's margin.
constexpr float kShadowFootprintLength = 1.2f;
constexpr float kHeadLampScale = 0.9f;  ///< Units across a headlamp's glow.
constexpr float kPositionLampScale = 0.5f;
constexpr float kBrakeLampScale = 1.0f;
constexpr float kTailLampScale = 0.55f;
constexpr float kBrightLamp = 0.5f;  ///< Glow above which a painted front lamp carries a real lamp.
constexpr float kBrightTailLamp = 0.4f;
constexpr float kTrailSeconds = 0.45f;
constexpr float kStreakSeconds = 0.1f;    ///< Short: a flick past the eye, not a line drawn across the road.
constexpr float kStreakWidth = 0.04f;     ///< Units.
constexpr float kTrailWidth = 0.13f;      ///< Units across at the lamp; the streak narrows to its tail.
constexpr float kTrailTailWidth = 0.2f;   ///< Of kTrailWidth, where the points expire.
constexpr int kStreakTexels = 32;         ///< Across the streak's soft profile.
constexpr float kStreakCoreWidth = 0.2f;  ///< Of the width: the gaussian's spread about the middle.
constexpr float kSpoilerDelaySeconds = 0.6f;
constexpr float kSpoilerSeconds = 0.8f;

/// A light streak: white with a soft gaussian edge across the ribbon (v), drawn additively so that it brightens
/// the road and the car behind it rather than covering them. Shared by every boost trail.
std::shared_ptr<Material> BoostTrailMaterial() {
    static std::shared_ptr<Material> material;
    if (material) return material;
    std::shared_ptr<Shader> shader = Shader::Find("Particle");
    if (!shader) return nullptr;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kStreakTexels; ++y) {
        float v = (float(y) + 0.5f) / float(kStreakTexels) - 0.5f;
        float a = std::exp(-(v * v) / (2.0f * kStreakCoreWidth * kStreakCoreWidth));
        auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * a));
        for (int x = 0; x < 2; ++x) pixels.insert(pixels.end(), {255, 255, 255, alpha});
    }
    std::shared_ptr<Texture2D> profile = Texture2D::FromPixels(2, kStreakTexels, pixels, false);
    profile->SetWrapMode(TextureWrap::Clamp);
    material = std::make_shared<Material>(shader);
    material->name = "Boost trail";
    material->state = RenderState::Additive();
    material->SetTexture("_MainTex", profile);
    return material;
}

/// Where a painted lamp of the front or rear sits on the body, and which way it shines.
struct LampSpot {
    glm::vec3 position;
    bool front;
    bool red;
};

glm::vec2 CentreOf(const Shape2D& shape) {
    if (shape.kind != Shape2D::Kind::Polygon || shape.points.empty()) return shape.center;
    glm::vec2 sum(0.0f);
    for (glm::vec2 p : shape.points) sum += p;
    return sum / float(shape.points.size());
}

std::vector<LampSpot> LampSpots(const CarShape& shape) {
    std::vector<LampSpot> spots;
    for (const BodyMark& mark : shape.marks) {
        if (mark.kind != BodyMark::Kind::Lamp) continue;
        if (mark.view != BodyMark::View::Front && mark.view != BodyMark::View::Rear) continue;
        bool front = mark.view == BodyMark::View::Front;
        if (mark.glow < (front ? kBrightLamp : kBrightTailLamp)) continue;
        bool red = mark.color.x > 0.6f && mark.color.y < 0.4f;
        if (!front && !red) continue;  // reversing lamps stay painted
        glm::vec2 c = CentreOf(mark.shape);
        float z = front ? shape.zFront : shape.zRear;
        spots.push_back({{c.x, c.y, z}, front, red});
        if (mark.mirror && std::abs(c.x) > 0.05f) spots.push_back({{-c.x, c.y, z}, front, red});
    }
    return spots;
}

void AddLamp(Transform& root, const LampSpot& spot, BillboardLight::LightType type, float scale) {
    GameObject& lamp = GameObject::Create("Lamp", &root);
    lamp.transform().SetLocalPosition(spot.position);
    if (!spot.front) lamp.transform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    BillboardLight& light = lamp.AddComponent<BillboardLight>();
    light.lightType = type;
    light.scale = scale;
    light.offset = 0.35f;
}

/// Models with a glow under the body in place of its shadow at night and in the garage, and its colour.
std::optional<glm::vec4> NeonColor(const CarShape& shape) {
    if (shape.ident == "electric") return glm::vec4(0.1f, 0.9f, 0.8f, 0.85f);
    if (shape.ident == "supercar") return glm::vec4(1.0f, 0.25f, 0.6f, 0.85f);
    if (shape.ident == "gt") return glm::vec4(0.35f, 0.45f, 1.0f, 0.85f);
    return std::nullopt;
}

/// The blob shadow: the body's, stretched along the sun, and one under each wheel, fading with the ghost.
void BuildShadow(GameObject& shadow, const CarShape& shape, const CarVisualAssets& a) {
    Transform& t = shadow.transform();
    auto bodyMaterial = std::make_shared<Material>(Shader::Find("CarShadow"));
    bodyMaterial->SetMainTexture(a.shadowMaterial->MainTexture());
    bodyMaterial->name = a.shadowMaterial->name;
    GameObject& body = GameObject::Create("Body", &t);
    MeshFilter& bodyFilter = body.AddComponent<MeshFilter>();
    body.AddComponent<MeshRenderer>(bodyMaterial).castShadows = false;
    auto wheelMaterial = std::make_shared<Material>(Shader::Find("CarShadow"));
    wheelMaterial->SetColor({0.0f, 0.0f, 0.02f, 1.0f});
    auto wheelQuad = [&](const char* name) -> MeshRenderer& {
        GameObject& wheel = GameObject::Create(name, &t);
        wheel.AddComponent<MeshFilter>();
        MeshRenderer& r = wheel.AddComponent<MeshRenderer>(wheelMaterial);
        r.castShadows = false;
        return r;
    };
    CarShadow& carShadow = shadow.AddComponent<CarShadow>();
    carShadow.bodyShadowMeshFilter = bodyFilter;
    carShadow.rearRightWheelShadowMeshRenderer = wheelQuad("Wheel RR");
    carShadow.frontLeftWheelShadowMeshRenderer = wheelQuad("Wheel FL");
    carShadow.frontRightWheelShadowMeshRenderer = wheelQuad("Wheel FR");
    carShadow.rearLeftWheelShadowMeshRenderer = wheelQuad("Wheel RL");
    // Sized here from the model's bounds, so that the body shadow stretches along the sun and fades per corner.
    carShadow.autoShadowSize = false;
    // The footprint texture's own margin: its soft edge reaches past the body.
    carShadow.bodyShadowSize = {a.bounds.Size().x * kShadowFootprintWidth,
                                (shape.zFront - shape.zRear) * kShadowFootprintLength};
    carShadow.bodyShadowOffset = {a.bounds.center.x, a.bounds.center.z};
    carShadow.bodyShadowHeight = a.bounds.Max().y * 0.6f;
    carShadow.wheelShadowSize = {shape.wheelWidth + 0.2f, 2.0f * shape.wheelRadius + 0.25f};
    // Shown as plain quads until the shadow sets itself up (pictures taken before the first frame see them).
    bodyFilter.sharedMesh = CarShadow::CreateSimpleQuad(carShadow.bodyShadowSize.x, carShadow.bodyShadowSize.y);
    body.transform().SetLocalPosition(
        {carShadow.bodyShadowOffset.x, CarShadow::kGroundHeight, carShadow.bodyShadowOffset.y});
    // The wheels' anchors as the model places them: outer faces at the track width, axles the wheelbase apart.
    float front = shape.wheelZOffset + shape.wheelbase * 0.5f;
    float rear = shape.wheelZOffset - shape.wheelbase * 0.5f;
    float inward = shape.wheelWidth * 0.5f;
    const std::pair<MeshRenderer*, glm::vec2> wheels[] = {
        {carShadow.rearRightWheelShadowMeshRenderer.Get(), {shape.trackRear * 0.5f - inward, rear}},
        {carShadow.frontLeftWheelShadowMeshRenderer.Get(), {-shape.trackFront * 0.5f + inward, front}},
        {carShadow.frontRightWheelShadowMeshRenderer.Get(), {shape.trackFront * 0.5f - inward, front}},
        {carShadow.rearLeftWheelShadowMeshRenderer.Get(), {-shape.trackRear * 0.5f + inward, rear}}};
    for (auto [renderer, at] : wheels) {
        renderer->GetComponent<MeshFilter>()->sharedMesh =
            CarShadow::CreateSimpleQuad(carShadow.wheelShadowSize.x, carShadow.wheelShadowSize.y);
        renderer->transform().SetLocalPosition({at.x, CarShadow::kGroundHeight, at.y});
    }
    wheelMaterial->SetMainTexture(CarShadow::WheelShadowTexture());
    if (std::optional<glm::vec4> neon = NeonColor(shape)) {
        carShadow.neonMaterial = std::make_shared<Material>(Shader::Find("LampGlow"));
        carShadow.neonMaterial->SetColor(*neon);
        carShadow.neonMaterial->name = shape.ident + " neon";
    }
    MaterialOpacityGroup& group = shadow.AddComponent<MaterialOpacityGroup>();
    group.makeMaterialCopy = true;
    group.materials.emplace_back(bodyMaterial);
    group.materials.emplace_back(wheelMaterial);
}

/// The lamps of a model from its painted lamps: head and front position lamps, tail and brake lamps, and the
/// boost trails from the tail lamps.
void BuildLights(GameObject& lights, const CarShape& shape) {
    Transform& t = lights.transform();
    GameObject& head = GameObject::Create("Head lights", &t);
    GameObject& frontPosition = GameObject::Create("Position front lights", &t);
    GameObject& rearPosition = GameObject::Create("Position rear lights", &t);
    GameObject& brake = GameObject::Create("Brake lights", &t);
    GameObject& trails = GameObject::Create("Trails", &t);
    int trailCount = 0;
    for (const LampSpot& spot : LampSpots(shape)) {
        if (spot.front) {
            AddLamp(head.transform(), spot, BillboardLight::LightType::White, kHeadLampScale);
            AddLamp(frontPosition.transform(), spot, BillboardLight::LightType::WhiteYellowed, kPositionLampScale);
        } else {
            AddLamp(rearPosition.transform(), spot, BillboardLight::LightType::Red, kTailLampScale);
            AddLamp(brake.transform(), spot, BillboardLight::LightType::Red, kBrakeLampScale);
            if (trailCount < 2 && (trailCount == 0 || spot.position.x < 0.0f)) {
                GameObject& trail = GameObject::Create("Trail", &trails.transform());
                trail.transform().SetLocalPosition(spot.position);
                TrailRenderer& renderer = trail.AddComponent<TrailRenderer>();
                renderer.time = kTrailSeconds;
                renderer.widthMultiplier = kTrailWidth;
                renderer.widthCurve = Curve::Linear(1.0f, kTrailTailWidth);
                // Hot near the lamp, cooling to a pink that fades out along the streak.
                Gradient glow;
                glow.colorKeys = {
                    {0.0f, {1.0f, 0.75f, 0.6f}}, {0.35f, {1.0f, 0.25f, 0.2f}}, {1.0f, {1.0f, 0.1f, 0.4f}}};
                glow.alphaKeys = {{0.0f, 0.9f}, {0.5f, 0.45f}, {1.0f, 0.0f}};
                renderer.colorGradient = glow;
                if (std::shared_ptr<Material> material = BoostTrailMaterial()) renderer.SetSharedMaterial(material);
                renderer.emitting = false;
                ++trailCount;
            }
        }
    }
    CarLightSystem& system = lights.AddComponent<CarLightSystem>();
    system.headLightsRoot = head.transform();
    system.positionFrontLightsRoot = frontPosition.transform();
    system.positionRearLightsRoot = rearPosition.transform();
    system.brakeLightsRoot = brake.transform();
    system.trailsRoot = trails.transform();
    // Until the set-up decides, nothing is lit.
    for (GameObject* root : {&head, &frontPosition, &rearPosition, &brake, &trails}) root->SetActive(false);
}

/// An active wing: the moving part sits folded on the deck in the opaque bodywork, its raised pose beside it, and a
/// raised copy fades with the ghost bodywork. A motor hums while it moves.
void BuildSpoiler(Transform& root, Transform& opaque, Transform& ghost, const CarShape& shape,
                  const CarVisualAssets& a) {
    GameObject& holder = GameObject::Create("Spoiler", &root);
    GameObject& raised = GameObject::Create("Raised", &holder.transform());
    MeshRenderer& wing = AddMesh("Wing", opaque, a.wing, a.partsMaterial, a.farWing);
    wing.transform().SetLocalPosition({0.0f, -shape.wing.standHeight, 0.0f});
    AddMesh("Wing", ghost, a.wing, a.ghostPartsMaterial, a.farWing);
    CarSpoiler& spoiler = holder.AddComponent<CarSpoiler>();
    spoiler.opaqueTransform = wing.transform();
    spoiler.ghostTransform = raised.transform();
    spoiler.delay = kSpoilerDelaySeconds;
    spoiler.duration = kSpoilerSeconds;
    AudioSource& source = holder.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.spatialBlend = 1.0f;
    AudioSourceLoop& motor = holder.AddComponent<AudioSourceLoop>();
    motor.audioSource = source;
    const SoundBank& sounds = SoundBank::Shipped();
    motor.audioClipStart = sounds.Effect("spoilerMotorStart");
    motor.audioClipLoop = sounds.Effect("spoilerMotorLoop");
    motor.audioClipEnd = sounds.Effect("spoilerMotorEnd");
    // The spoiler switches it on while it moves.
    motor.SetEnabled(false);
    spoiler.audioSourceLoop = motor;
}

}  // namespace

GameObject& BuildCarModelObject(const CarShape& shape, const CarVisualAssets& a, Transform* parent, bool active,
                                CarModelViews views) {
    GameObject& root = GameObject::Create(shape.ident, parent, false);
    Transform& t = root.transform();

    std::shared_ptr<Mesh> middleBody = views == CarModelViews::Race ? a.middleBody : nullptr;
    std::shared_ptr<Mesh> distantBody = views == CarModelViews::Race ? a.distantBody : nullptr;
    std::shared_ptr<Mesh> remoteBody = distantBody ? a.remoteBody : nullptr;
    GameObject& bodywork = GameObject::Create("Bodywork", &t);
    GameObject& opaque = GameObject::Create("Opaque", &bodywork.transform());
    MeshRenderer& body =
        AddMesh("Body", opaque.transform(), a.body, a.bodyMaterial, a.farBody, middleBody, distantBody, remoteBody);
    if (a.parts) AddMesh("Parts", opaque.transform(), a.parts, a.partsMaterial, a.farParts);
    GameObject& ghost = GameObject::Create("Ghost", &bodywork.transform());
    AddMesh("Body", ghost.transform(), a.body, a.ghostBodyMaterial, a.farBody, middleBody, distantBody, remoteBody);
    if (a.parts) AddMesh("Parts", ghost.transform(), a.parts, a.ghostPartsMaterial, a.farParts);
    if (a.wing) BuildSpoiler(t, opaque.transform(), ghost.transform(), shape, a);
    MaterialOpacityGroup& ghostGroup = ghost.AddComponent<MaterialOpacityGroup>();
    ghostGroup.makeMaterialCopy = true;
    ghostGroup.materials.emplace_back(a.ghostBodyMaterial);
    if (a.parts || a.wing) ghostGroup.materials.emplace_back(a.ghostPartsMaterial);
    ghost.SetActive(false);

    GameObject& shadow = GameObject::Create("Shadow", &t);
    BuildShadow(shadow, shape, a);

    // Speed streaks around the local player's car; the template streak stays hidden.
    GameObject& streaks = GameObject::Create("Speed trails", &t);
    GameObject& streak = GameObject::Create("Streak", &streaks.transform(), false);
    TrailRenderer& streakTrail = streak.AddComponent<TrailRenderer>();
    streakTrail.time = kStreakSeconds;
    streakTrail.widthMultiplier = kStreakWidth;
    streakTrail.colorGradient = Gradient::TwoColors({1.0f, 1.0f, 1.0f, 0.4f}, {0.7f, 0.9f, 1.0f, 0.0f});
    CarSpeedTrailRenderer& speedTrails = streaks.AddComponent<CarSpeedTrailRenderer>();
    speedTrails.streakTemplate = streakTrail;
    speedTrails.radiusX = a.bounds.Size().x * 0.6f;
    speedTrails.radiusY = a.bounds.Max().y;
    speedTrails.radiusZ = a.bounds.Size().z * 0.4f;

    // The wheels' blur at speed: a picture of one wheel, taken once the car's wheels exist.
    GameObject::Create("Wheel blur", &t).AddComponent<CarWheelMotionBlur>();

    // The model switches the light system's object with the ghost opacity.
    GameObject& lights = GameObject::Create("Lights", &t);
    BuildLights(lights, shape);
    GameObject& exhausts = GameObject::Create("Exhausts", &t);
    for (std::size_t i = 0; i < a.exhausts.size(); ++i) {
        GameObject& point = GameObject::Create("Exhaust " + std::to_string(i + 1), &exhausts.transform());
        point.transform().SetLocalPosition(a.exhausts[i].position);
        point.transform().SetLocalRotation(LookRotation(a.exhausts[i].direction));
    }

    CarModel& model = root.AddComponent<CarModel>();
    model.maxBodyworkRoll = shape.maxBodyworkRoll;
    model.wheelRadius = shape.wheelRadius;
    model.wheelWidth = shape.wheelWidth;
    model.wheelZOffset = shape.wheelZOffset;
    model.wheelZSpacing = shape.wheelbase;
    model.wheelXSpacingFront = shape.trackFront;
    model.wheelXSpacingRear = shape.trackRear;
    if (shape.middleAxleZ) model.wheelExtraAxlesZ.push_back(*shape.middleAxleZ);
    // The seat: a little behind the middle of the cabin.
    model.driverOffset = glm::vec3(-0.55f, shape.sill.Evaluate(0.0f) + 0.15f, -0.35f);
    model.bodyworkRoot = bodywork.transform();
    model.opaqueBodywork = opaque.transform();
    if (MeshFilter* filter = body.GetComponent<MeshFilter>()) model.opaqueBody = *filter;
    model.ghostBodywork = ghost.transform();
    model.shadowRoot = shadow.transform();
    shadow.GetComponent<CarShadow>()->carModel = model;
    model.exhaustsRoot = exhausts.transform();
    model.lightSystem = *lights.GetComponent<CarLightSystem>();
    BoxCollider& box = root.AddComponent<BoxCollider>();
    box.SetCenter(a.bounds.center);
    box.SetSize(a.bounds.Size());
    box.SetEnabled(false);
    model.carCollider = box;

    if (active) root.SetActive(true);
    return root;
}

GameObject* BuildCarModelObject(std::string_view skinIdent, Transform* parent, bool active, CarVisualLibrary* library,
                                CarModelViews views) {
    CarVisualLibrary& lib = library ? *library : CarVisualLibrary::Shipped();
    auto [shape, livery] = lib.FindSkin(skinIdent);
    std::shared_ptr<const CarVisualAssets> assets = lib.SkinAssets(skinIdent);
    if (!shape || !assets) return nullptr;
    return &BuildCarModelObject(*shape, *assets, parent, active, views);
}

GameObject& BuildWheelObject(const WheelVisualAssets& a, Transform* parent, bool active, CarModelViews views) {
    GameObject& root = GameObject::Create("Wheel", parent, false);
    CarWheel& wheel = root.AddComponent<CarWheel>();
    std::shared_ptr<Mesh> distantSpinning = views == CarModelViews::Race ? a.distantSpinning : nullptr;
    std::shared_ptr<Mesh> remoteSpinning = distantSpinning ? a.remoteSpinning : nullptr;
    // From where the rim draws its distant build the calliper draws nothing: it sits behind the spokes, inside the
    // rim's barrel, where the tyre hides it from behind and it shows between the spokes as a few pixels at most
    // from the side; its draw cost as much as a hundred triangles, for each wheel down the road.
    std::shared_ptr<Mesh> noCalliper = distantSpinning ? std::make_shared<Mesh>() : nullptr;
    auto makeRoot = [&](const char* name, const std::shared_ptr<Material>& material) -> GameObject& {
        GameObject& r = GameObject::Create(name, &root.transform());
        GameObject& spinning = GameObject::Create("Spinning", &r.transform());
        AddMesh("Rim and tyre", spinning.transform(), a.spinning, material, a.farSpinning, nullptr, distantSpinning,
                remoteSpinning, kWheelRemoteDistance);
        AddMesh("Calliper", r.transform(), a.fixed, material, a.farFixed, nullptr, noCalliper);
        return r;
    };
    GameObject& opaque = makeRoot("Opaque", a.material);
    // The rim's see-through twin, shown in its place while the wheel is blurred at speed. Under the blurred picture
    // of the rim that then covers it, the lighter build shows as the full one does, near the camera too, and the
    // distant and remote builds as the rim's own do down the road.
    auto twinMaterial = std::make_shared<Material>(*a.ghostMaterial);
    MeshRenderer& twin = AddMesh(CarWheelMotionBlur::kRimTwinName, *opaque.transform().Children().front(),
                                 a.farSpinning ? a.farSpinning : a.spinning, twinMaterial, nullptr, nullptr,
                                 distantSpinning, remoteSpinning, kWheelRemoteDistance);
    twin.gameObject().SetActive(false);
    GameObject& ghost = makeRoot("Ghost", a.ghostMaterial);
    MaterialOpacityGroup& group = ghost.AddComponent<MaterialOpacityGroup>();
    group.makeMaterialCopy = true;
    group.materials.emplace_back(a.ghostMaterial);
    ghost.SetActive(false);
    wheel.opaqueRoot = opaque.transform();
    wheel.opaqueSpinning = *opaque.transform().Children().front();
    wheel.ghostRoot = ghost.transform();
    wheel.ghostSpinning = *ghost.transform().Children().front();
    if (active) root.SetActive(true);
    return root;
}

GameObject* BuildWheelObject(std::string_view wheelIdent, float radius, float width, glm::vec3 caliper,
                             Transform* parent, bool active, CarVisualLibrary* library, CarModelViews views) {
    CarVisualLibrary& lib = library ? *library : CarVisualLibrary::Shipped();
    std::shared_ptr<const WheelVisualAssets> assets = lib.WheelAssets(wheelIdent, radius, width, caliper);
    if (!assets) return nullptr;
    return &BuildWheelObject(*assets, parent, active, views);
}

}  // namespace sv

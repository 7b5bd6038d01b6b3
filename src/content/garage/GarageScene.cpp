/*
 * Builds the "Garage" scene in code when the scene manager runs the registered builder.
 * BuildGarage first makes the set (render settings, lights, floor, wall ring), then the car root,
 * a mirrored reflection root and two cameras, and joins them in a GarageCarPreview. The showroom
 * screen is built last because its picture handler, car list, prize panel and screen component
 * take that preview. Layers split the views: set pieces go on kSetLayer and the car root on
 * kPreviewLayer, so the orbit camera draws both and the snapshot camera leaves the set out. Both
 * roots are switched on once the wiring is complete.
 */
#include "content/garage/GarageScene.h"

#include <cmath>
#include <memory>

#include "content/garage/GarageCarList.h"
#include "content/garage/GarageCarLooks.h"
#include "content/prizes/PendingPrizesLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "content/ui/WidgetKit.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarHandler.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/garage/GarageLayers.h"
#include "menu/garage/GarageShowroomScreen.h"
#include "menu/garage/Notification.h"
#include "menu/garage/RenderToDisk.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"

namespace sv {

namespace {

// The set keeps clear of a cylinder around the car so the orbit camera never meets a wall.
constexpr float kClearRadius = 11.0f;
constexpr float kClearHeight = 6.0f;
// The wall piece nearest the car is the display's glow bar, whose face is at 15.5 - 1.15 = 14.35.
// That leaves 3.35 units outside kClearRadius, and a smaller radius eats into this margin.
constexpr float kWallRadius = 15.5f;
constexpr int kWallPanels = 18;
constexpr float kWallHeight = 9.0f;
constexpr float kFloorSize = 90.0f;
/// The car faces this way so that the default view (orbit angle 130 degrees) sees its front three-quarter.
constexpr float kCarYawDegrees = -90.0f;
constexpr float kCameraFieldOfView = 38.0f;
// Beyond the fog's end of 48 units, so distant surfaces reach full fog before the far plane cuts
// them.
constexpr float kCameraFarClip = 60.0f;
constexpr float kSnapshotFieldOfView = 40.0f;

constexpr glm::vec2 kSelectorSize{1560.0f, 250.0f};
constexpr float kSelectorBottom = 150.0f;

constexpr glm::vec4 kSkyTop{0.015f, 0.025f, 0.06f, 1.0f};
constexpr glm::vec4 kSkyHorizon{0.05f, 0.08f, 0.17f, 1.0f};
constexpr glm::vec4 kFog{0.035f, 0.055f, 0.12f, 1.0f};
constexpr glm::vec4 kWallColor{0.07f, 0.1f, 0.19f, 1.0f};
constexpr glm::vec4 kStripTeal{0.35f, 1.0f, 0.9f, 1.0f};
constexpr glm::vec4 kStripWhite{0.92f, 0.95f, 1.0f, 1.0f};

/// The set's surfaces are plain colours: they draw without a picture (the default white one changes nothing).
std::shared_ptr<Material> Lit(glm::vec4 color, float smoothness) {
    auto m = std::make_shared<Material>(Shader::Find("Standard"));
    m->SetColor(color);
    m->SetFloat("_Smoothness", smoothness);
    m->SetFloat("_Reflectivity", 0.1f);
    return m;
}

// Unlit, so the strips and bars keep their full colour whatever the lights do and read as light
// sources; they add no light themselves.
std::shared_ptr<Material> Glow(glm::vec4 color) {
    auto m = std::make_shared<Material>(Shader::Find("Unlit"));
    m->SetColor(color);
    return m;
}

// Puts one mesh object under the set. Callers pass the same mesh and material many times and each
// object takes its own shared reference, so the 18 wall panels use one mesh. The layer set here is
// what keeps a piece out of the snapshot camera's mask; a piece made by other means would have to
// set it too.
GameObject& AddMesh(std::string_view name, Transform& parent, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<MeshFilter>(std::move(mesh));
    object.AddComponent<MeshRenderer>(std::move(material));
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(EulerToQuat(euler));
    object.SetLayer(garage::kSetLayer);
    return object;
}

// Sky, ambient and fog go into the scene's own render settings, while the three lights are
// children of the set. The directional light is also recorded there as the sun.
void BuildLights(Scene& scene, Transform& set) {
    RenderSettings& rs = scene.renderSettings;
    rs.ambientColor = {0.22f, 0.26f, 0.36f, 1.0f};
    rs.skyTopColor = kSkyTop;
    rs.skyHorizonColor = kSkyHorizon;
    rs.skyGroundColor = kSkyTop;
    rs.fog = true;
    // Fog starts at 11 + 3 = 14 units. A camera inside the clear cylinder is at most about 12.5
    // units from the centre of the floor, so it sees the middle of the set without fog.
    rs.fogStart = kClearRadius + 3.0f;
    rs.fogEnd = 48.0f;
    rs.fogColor = kFog;
    rs.reflectionIntensity = 0.8f;

    GameObject& key = GameObject::Create("Key light", &set);
    key.transform().SetRotation(EulerToQuat({52.0f, -35.0f, 0.0f}));
    Light& sun = key.AddComponent<Light>(LightType::Directional);
    sun.color = {1.0f, 0.95f, 0.88f, 1.0f};
    sun.intensity = 1.0f;
    rs.sun = sun;

    GameObject& cool = GameObject::Create("Teal light", &set);
    cool.transform().SetPosition({-7.0f, 4.5f, -6.0f});
    Light& teal = cool.AddComponent<Light>(LightType::Point);
    teal.color = {0.3f, 0.95f, 0.85f, 1.0f};
    teal.intensity = 1.2f;
    teal.range = 16.0f;

    GameObject& warm = GameObject::Create("Warm light", &set);
    warm.transform().SetPosition({7.0f, 4.0f, 6.5f});
    Light& amber = warm.AddComponent<Light>(LightType::Point);
    amber.color = {1.0f, 0.72f, 0.45f, 1.0f};
    amber.intensity = 1.0f;
    amber.range = 16.0f;
}

/// Floor, a ring of wall panels with light strips between them, and light bars overhead: three depths around the
/// car, all outside the clear cylinder.
void BuildSet(Transform& set) {
    auto floor = std::make_shared<Material>(Shader::Find("GarageFloor"));
    AddMesh("Floor", set, Mesh::Plane({kFloorSize, kFloorSize}, 4), floor, glm::vec3(0.0f));

    auto wall = Lit(kWallColor, 0.35f);
    auto trim = Lit({0.16f, 0.22f, 0.36f, 1.0f}, 0.6f);
    auto teal = Glow(kStripTeal);
    auto white = Glow(kStripWhite);
    const float step = 360.0f / float(kWallPanels);
    // The side of an 18-sided ring around radius 15.5, less a gap of 0.5: 2 * 15.5 * tan(10
    // degrees) = 5.47, minus 0.5 gives 4.97. The light strips stand in front of these gaps.
    const float panelWidth = 2.0f * kWallRadius * std::tan(glm::radians(step * 0.5f)) - 0.5f;
    auto panelMesh = Mesh::Cube({panelWidth, kWallHeight, 0.4f});
    auto stripMesh = Mesh::Cube({0.18f, kWallHeight - 1.2f, 0.18f});
    // The 0.5 is added back so that the skirting runs unbroken across the gaps between the panels.
    auto baseMesh = Mesh::Cube({panelWidth + 0.5f, 0.35f, 0.9f});
    for (int i = 0; i < kWallPanels; ++i) {
        const float yaw = step * float(i);
        const glm::vec3 out = EulerToQuat({0.0f, yaw, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
        AddMesh("Wall", set, panelMesh, wall, out * kWallRadius + glm::vec3(0.0f, kWallHeight * 0.5f, 0.0f),
                {0.0f, yaw, 0.0f});
        AddMesh("Skirting", set, baseMesh, trim, out * (kWallRadius - 0.4f) + glm::vec3(0.0f, 0.17f, 0.0f),
                {0.0f, yaw, 0.0f});
        // Half a step further on, at 10, 30, 50 degrees and so on, which is the corner between
        // this panel and the next.
        const glm::vec3 between = EulerToQuat({0.0f, yaw + step * 0.5f, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
        // Strips 0, 3, 6 and so on are white, which makes 6 white and 12 teal out of 18.
        AddMesh("Light strip", set, stripMesh, i % 3 == 0 ? white : teal,
                between * (kWallRadius - 0.35f) + glm::vec3(0.0f, kWallHeight * 0.5f + 0.3f, 0.0f),
                {0.0f, yaw + step * 0.5f, 0.0f});
    }
    // Overhead light bars, above the orbit's highest point.
    auto barMesh = Mesh::Cube({0.35f, 0.12f, 9.0f});
    for (int i = -1; i <= 1; ++i) {
        AddMesh("Ceiling bar", set, barMesh, white, {float(i) * 3.2f, kClearHeight + 3.0f, 0.0f});
    }
    // A dark disc of the turntable, slightly raised, so the ring on the floor reads as its edge.
    auto plinth = Lit({0.04f, 0.06f, 0.12f, 1.0f}, 0.8f);
    // This panel is 0.3 deep at z 14.6, so its front face is at 14.45. The glow bar after it, 0.1
    // deep at z 14.4, touches that face near the panel's lower edge.
    AddMesh("Back display", set, Mesh::Cube({10.0f, 2.4f, 0.3f}), plinth, {0.0f, 4.6f, kWallRadius - 0.9f});
    AddMesh("Back display glow", set, Mesh::Cube({9.4f, 0.12f, 0.1f}), teal, {0.0f, 3.5f, kWallRadius - 1.1f});
}

// Builds the scene in the order its references need. The garage root starts switched off and is
// turned on at the end, so its components come alive with their references already set.
void BuildGarage(Scene& scene) {
    GameObject& garage = GameObject::Create("GarageCarPreview", nullptr, false);
    garage.tag = "CarPreview";
    GameObject& set = GameObject::Create("GarageSet", &garage.transform());
    BuildLights(scene, set.transform());
    BuildSet(set.transform());

    GameObject& carRoot = GameObject::Create("CarRoot", &garage.transform());
    carRoot.transform().SetRotation(EulerToQuat({0.0f, kCarYawDegrees, 0.0f}));
    carRoot.SetLayer(garage::kPreviewLayer);
    GameObject& reflection = GameObject::Create("Reflection", &garage.transform());
    // Flipped in y, so what is placed under it appears mirrored below the floor at height 0.
    reflection.transform().SetLocalScale({1.0f, -1.0f, 1.0f});

    GameObject& pivot = GameObject::Create("CameraPivot", &garage.transform());
    GameObject& cameraObject = GameObject::Create("GarageCamera", &pivot.transform());
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = kCameraFieldOfView;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = kCameraFarClip;
    camera.depth = -5.0f;
    camera.cullingMask = garage::Mask(garage::kSetLayer) | garage::Mask(garage::kPreviewLayer);
    camera.clearFlags = CameraClearFlags::Skybox;
    GarageCamera& orbit = cameraObject.AddComponent<GarageCamera>();
    orbit.carPreview = carRoot.transform();
    orbit.shaderPostPro = Shader::Find("GaragePostPro");
    orbit.shaderBlurH = Shader::Find("PostProBlur");
    orbit.shaderBlurV = orbit.shaderBlurH;

    GameObject& snapshotObject = GameObject::Create("FrontSnapshotCamera", &garage.transform());
    Camera& snapshotCamera = snapshotObject.AddComponent<Camera>();
    snapshotCamera.fieldOfView = kSnapshotFieldOfView;
    snapshotCamera.cullingMask = garage::Mask(garage::kPreviewLayer);
    snapshotCamera.clearFlags = CameraClearFlags::SolidColor;
    // Alpha 0 leaves the area around the car transparent in the snapshot.
    snapshotCamera.backgroundColor = glm::vec4(0.0f);
    RenderToDisk& snapshot = snapshotObject.AddComponent<RenderToDisk>();
    snapshot.targetCamera = snapshotCamera;

    GarageCarPreview& preview = garage.AddComponent<GarageCarPreview>();
    preview.carRootRef = carRoot.transform();
    preview.garageRoot = set.transform();
    preview.mainCameraRef = orbit;
    preview.frontSnapshotCamera = snapshot;
    preview.reflectionRoot = reflection.transform();
    preview.looks = MakeGarageCarLooks();

    // The showroom screen, for when the garage runs by itself.
    kit::Node screen = kit::Node::Screen("GarageShowroom");
    GameObject& screenObject = screen.Object();
    // Kept off while its parts are wired, like the garage root.
    screenObject.SetActive(false);
    kit::Node pictureNode = screen.Child("CarPicture");
    RawImage& picture = pictureNode.Object().AddComponent<RawImage>();
    GarageCarHandler& handler = pictureNode.Object().AddComponent<GarageCarHandler>();
    handler.carPreview = preview;
    kit::Node captions = screen.Child("Captions");
    CanvasGroup& group = captions.Object().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    handler.canvasGroup = group;
    kit::Node title = captions.Child("Title").Place(kit::Anchor::TopLeft, {900.0f, 130.0f}, {90.0f, -70.0f});
    kit::Node name = title.Value("", kit::TextLook::Title());
    kit::Node hint = captions.Child("Hint").Place(kit::Anchor::Bottom, {1400.0f, 70.0f}, {0.0f, 50.0f});
    hint.Caption("garage.hint");
    CarSelector& selector = BuildCarSelector(captions, &preview, kSelectorSize, kSelectorBottom);
    MenuPendingPrizesPanel& prizes = BuildPendingPrizesPanel(screen, &preview);
    GarageShowroomScreen& showroom = screenObject.AddComponent<GarageShowroomScreen>();
    showroom.carSelector = selector;
    showroom.prizesPanel = prizes;
    showroom.carPreview = preview;
    showroom.picture = picture;
    showroom.carNameLabel = *name.AsLabel();

    // The preview goes live first, because the showroom screen refers to it.
    garage.SetActive(true);
    screenObject.SetActive(true);
}

}  // namespace

// Registration stores a builder that captures nothing; the scene is made from scratch when the
// manager runs it.
void RegisterGarageScene(SceneManager& scenes) {
    scenes.Register(GarageShowroomScreen::kSceneName, [](Scene& scene) { BuildGarage(scene); });
}

}  // namespace sv

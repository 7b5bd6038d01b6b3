// The graphics test scene: a car turning on a plane under a sun and a warm lamp, two glass panels in the
// transparent shader, and the switches along the bottom.
#include "content/devtools/DevToolsKit.h"
#include "content/devtools/ToolSceneBuilders.h"
#include "content/garage/GarageCarLooks.h"
#include "content/garagescreen/GarageLayoutParts.h"
#include "content/ui/Theme.h"
#include "devtools/CarPicturesControls.h"
#include "devtools/CarPreview.h"
#include "devtools/TestGILight.h"
#include "devtools/TestGraphics.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Widgets.h"

namespace sv {
namespace {

using kit::Anchor;
using kit::Node;

// Builds the graphics test scene in one pass: lights, ground, glass panes, a turning car and the
// light-space camera go under one world object, the viewing camera stands apart, and the tool
// frame with its controls comes last. The controls then call components that were given their
// lights, shaders and car during the build. The world lies outside the frame's content, so it does
// not wait for the progress to load as the controls do.
constexpr glm::vec4 kGround{0.55f, 0.6f, 0.66f, 1.0f};
constexpr glm::vec4 kGlass{0.45f, 0.85f, 1.0f, 0.35f};
constexpr glm::vec2 kControl{200.0f, 80.0f};
constexpr glm::vec3 kCameraPosition{6.5f, 3.2f, 7.5f};
constexpr float kLightDistance = 20.0f;  ///< Units from the car to the light-space camera.

// Creates a box of `size` at a position local to `parent`. The renderer shares the material with
// whoever else holds it, so the two glass panes, built from one pointer, change together when that
// material is edited.
GameObject& Box(std::string_view name, Transform& parent, glm::vec3 size, glm::vec3 position,
                std::shared_ptr<Material> material) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<MeshFilter>(Mesh::Cube(size));
    object.AddComponent<MeshRenderer>(std::move(material));
    object.transform().SetLocalPosition(position);
    return object;
}

}  // namespace

void BuildTestGraphicsScene() {
    GameObject& world = GameObject::Create("GraphicsWorld");
    Scene* scene = SceneManager::Current().GetActiveScene();
    GameObject& sunObject = GameObject::Create("Sun", &world.transform());
    sunObject.transform().SetRotation(EulerToQuat({45.0f, -40.0f, 0.0f}));
    Light& sun = sunObject.AddComponent<Light>(LightType::Directional);
    sun.shadows = true;
    // Without an active scene this step is skipped and the light still exists, but no scene takes
    // it as its sun.
    if (scene) scene->renderSettings.sun = sun;
    GameObject& lampObject = GameObject::Create("Lamp", &world.transform());
    lampObject.transform().SetPosition({-3.0f, 3.0f, 2.0f});
    Light& lamp = lampObject.AddComponent<Light>(LightType::Point);
    lamp.color = {1.0f, 0.7f, 0.4f, 1.0f};
    lamp.intensity = 1.5f;
    lamp.range = 12.0f;
    // The lamp starts switched off, so the scene opens under the sun. The switcher below gets both
    // objects; its `spotLight` field holds this point light.
    lampObject.SetActive(false);
    auto& switcher = world.AddComponent<DEMO_LightSwitcher>();
    switcher.sunLight = sunObject;
    switcher.spotLight = lampObject;

    auto ground = std::make_shared<Material>(Shader::Find("Standard"));
    ground->SetColor(kGround);
    GameObject& plane = GameObject::Create("Ground", &world.transform());
    plane.AddComponent<MeshFilter>(Mesh::Plane({24.0f, 24.0f}, 2));
    plane.AddComponent<MeshRenderer>(ground);
    auto glass = std::make_shared<Material>(Shader::Find("UnlitTransparent"));
    glass->SetColor(kGlass);
    // A pane 2 units high centred at y = 1 reaches from 0 to 2 and so stands on the ground. The
    // panes flank the car at x = -3.2 and 3.2.
    Box("GlassLeft", world.transform(), {0.1f, 2.0f, 5.0f}, {-3.2f, 1.0f, 0.0f}, glass);
    Box("GlassRight", world.transform(), {0.1f, 2.0f, 5.0f}, {3.2f, 1.0f, 0.0f}, glass);

    GameObject& carObject = GameObject::Create("TurningCar", &world.transform());
    auto& preview = carObject.AddComponent<CarPreview>();
    preview.looks = MakeGarageCarLooks();
    carObject.AddComponent<TestRotate>();
    auto& opacity = world.AddComponent<CarsOpacityTester>();

    GameObject& cameraObject = GameObject::Create("GraphicsCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::Skybox;
    cameraObject.transform().SetPosition(kCameraPosition);
    // Aimed after the position is set, since the direction depends on where the camera stands.
    cameraObject.transform().LookAt({0.0f, 0.6f, 0.0f});

    // The light-space depth experiment, from the sun's direction onto the car; a small texture keeps it cheap.
    GameObject& lightCameraObject = GameObject::Create("LightDepthCamera", &world.transform());
    // Copies the sun's rotation as it is now, so the sun must already be turned. This line does
    // not tie the two together for later changes.
    lightCameraObject.transform().SetRotation(sunObject.transform().Rotation());
    lightCameraObject.AddComponent<Camera>();
    auto& depth = lightCameraObject.AddComponent<TestGILight>();
    depth.rtDepthSize = TextureSize::SIZE_256;
    depth.lightDistance = kLightDistance;
    depth.targetTransform = carObject.transform();

    auto& graphics = world.AddComponent<TestGraphics>();
    graphics.directionalLight = sun;
    // Despite the field names, both shaders are unlit. The transparent one is the shader the glass
    // starts with.
    graphics.lambertOpaqueShader = Shader::Find("Unlit");
    graphics.lambertTransparentShader = Shader::Find("UnlitTransparent");

    devkit::ToolFrame frame = devkit::BuildToolFrame("TestGraphics", "devtools.scene.graphics", false);
    auto& show = frame.content.Object().AddComponent<CarPicturesControls>();
    show.carPreview = preview;
    Node strip = garagelayout::At(frame.content, "Controls", Anchor::Bottom, {1860, 96}, {0, 24});
    // Five buttons, three quality buttons and the slider take 5 * 200 + 3 * 150 + 260 = 1710
    // units, and eight gaps of 12 bring that to 1806 of the strip's 1860.
    Node row = strip.Row(12);
    devkit::Button(row, "ToggleSunButton", "devtools.graphics.sun", kControl)
        .OnClick(graphics, &TestGraphics::ToggleDirectionalLight);
    devkit::Button(row, "ToggleShadowsButton", "devtools.graphics.shadows", kControl)
        .OnClick(graphics, &TestGraphics::ToggleShadows);
    devkit::Button(row, "OpaqueGlassButton", "devtools.graphics.opaque", kControl)
        .OnClick(graphics, &TestGraphics::ToggleTransparentShaders);
    devkit::Button(row, "HideGlassButton", "devtools.graphics.hide", kControl)
        .OnClick(graphics, &TestGraphics::ToggleTransparentObjects);
    devkit::Button(row, "NextCarButton", "devtools.pictures.car", kControl)
        .OnClick(show, &CarPicturesControls::NextCar);
    for (int level = 0; level < 3; ++level) {
        static constexpr const char* kKeys[] = {"devtools.graphics.low", "devtools.graphics.medium",
                                                "devtools.graphics.high"};
        // `level` is captured by value because the loop variable is gone when the click comes.
        // `graphics` is captured by reference and belongs to the world object.
        devkit::Button(row, std::string("Quality") + std::to_string(level), kKeys[level], {150, kControl.y})
            .OnClick(graphics, [&graphics, level] { graphics.SetQualityLevel(level); });
    }
    Slider& fade = devkit::MakeSlider(row, "GhostOpacitySlider", {260, 40});
    // Set before the subscription, so starting at full opacity does not call ApplyOpacity.
    fade.SetValue(1.0f, false);
    fade.onValueChanged.Subscribe(&opacity, &CarsOpacityTester::ApplyOpacity);
}

}  // namespace sv

// The picture scene: a car on a pale ground plane under a key light, the picture camera with its on-screen view,
// and a strip of controls along the bottom.
#include "content/devtools/DevToolsKit.h"
#include "content/devtools/ToolSceneBuilders.h"
#include "content/garage/GarageCarLooks.h"
#include "content/garagescreen/GarageLayoutParts.h"
#include "content/ui/Theme.h"
#include "devtools/CarPicturesControls.h"
#include "devtools/CarPreview.h"
#include "devtools/CarScreenshots.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "menu/garage/RenderToDisk.h"
#include "ui/Label.h"

namespace sv {
namespace {

using kit::Anchor;
using kit::Node;

constexpr float kPlaneSize = 14.0f;  ///< Units across the ground plane.
constexpr glm::vec4 kPlaneColor{0.78f, 0.82f, 0.88f, 1.0f};
// Eight controls of 190, one of 220 and eight gaps of 12 come to 1836 of the 1840 units, so
// another control needs a wider strip or narrower buttons.
constexpr glm::vec2 kStrip{1840.0f, 96.0f};
constexpr glm::vec2 kControl{190.0f, 80.0f};
constexpr float kStartYaw = 0.625f;
constexpr float kStartPitch = 0.3f;

}  // namespace

// Builds the rig first (light, ground, car and cameras), then the controls, which need references
// to the preview, the screenshot component and both cameras.
void BuildCarPicturesScene() {
    Scene* scene = SceneManager::Current().GetActiveScene();
    GameObject& rig = GameObject::Create("PictureRig");
    // Ambient light and sun are settings of the scene, so without an active scene this step is
    // skipped, key light included, and the rest is still built.
    if (scene)
        devkit::LightPictureScene(*scene, rig.transform(), {0.42f, 0.45f, 0.52f, 1.0f}, {50.0f, -30.0f, 0.0f}, 1.1f);
    auto& shots = rig.AddComponent<CarScreenshots>();
    // The depth material is made once here and handed over, apart from the materials that the car
    // and the ground wear.
    shots.materialDepth = std::make_shared<Material>(Shader::Find("DepthPicture"));
    // The front three-quarter view from a little above, where a car reads best.
    shots.yaw = kStartYaw;
    shots.pitch = kStartPitch;

    GameObject& planeObject = GameObject::Create("Plane", &rig.transform());
    auto planeMaterial = std::make_shared<Material>(Shader::Find("Standard"));
    planeMaterial->SetColor(kPlaneColor);
    planeObject.AddComponent<MeshFilter>(Mesh::Plane({kPlaneSize, kPlaneSize}, 2));
    planeObject.AddComponent<MeshRenderer>(planeMaterial);
    // The screenshot component gets the ground's transform, so it can reach the plane separately
    // from the car.
    shots.plane = planeObject.transform();

    GameObject& carObject = GameObject::Create("CarPreview", &rig.transform());
    auto& preview = carObject.AddComponent<CarPreview>();
    // The looks come from the garage's own factory, so a change made there also reaches the cars
    // in these pictures.
    preview.looks = MakeGarageCarLooks();
    shots.carPreview = preview;

    devkit::PictureCameras cameras = devkit::BuildPictureCameras(rig.transform());
    // The writer sits on the picture camera and targets it, so saved pictures come from that
    // camera and not from the on-screen view.
    shots.renderToDisk = cameras.writer;

    // No extra camera is asked for, because the view camera built above already clears the screen.
    devkit::ToolFrame frame = devkit::BuildToolFrame("CarPictures", "devtools.scene.pictures", false);
    auto& controls = frame.content.Object().AddComponent<CarPicturesControls>();
    controls.carPreview = preview;
    // One preview is shared: the controls and the screenshot component both refer to it, so the
    // car that is chosen is the car that is pictured.
    controls.screenshots = shots;
    controls.pictureCamera = cameras.picture;
    controls.viewCamera = cameras.view;
    devkit::PictureToolStrip strip = devkit::BuildPictureToolStrip(frame.content, kStrip);
    controls.setupLabel = strip.setupLabel;
    Node row = strip.row;
    devkit::Button(row, "NextCar", "devtools.pictures.car", kControl).OnClick(controls, &CarPicturesControls::NextCar);
    devkit::Button(row, "NextSkin", "devtools.pictures.skin", kControl)
        .OnClick(controls, &CarPicturesControls::NextSkin);
    devkit::Button(row, "YawLeft", "devtools.pictures.left", kControl).OnClick(controls, &CarPicturesControls::YawLeft);
    devkit::Button(row, "YawRight", "devtools.pictures.right", kControl)
        .OnClick(controls, &CarPicturesControls::YawRight);
    devkit::Button(row, "PitchUp", "devtools.pictures.up", kControl).OnClick(controls, &CarPicturesControls::PitchUp);
    devkit::Button(row, "PitchDown", "devtools.pictures.down", kControl)
        .OnClick(controls, &CarPicturesControls::PitchDown);
    devkit::Button(row, "FieldOfView", "devtools.pictures.fov", kControl)
        .OnClick(controls, &CarPicturesControls::NextFieldOfView);
    devkit::Button(row, "TakeFull", "devtools.pictures.full", kControl)
        .OnClick(controls, &CarPicturesControls::TakeFull);
    // Made directly from the row because devkit::Button has a fixed graphic and this one uses
    // another; the object's name therefore has to be set by hand.
    kit::ButtonNode layers = row.Button(GraphicConfig::FullRectBase, "devtools.pictures.layers", {220, kControl.y});
    layers.Object().name = "TakeAllLayers";
    layers.OnClick(controls, &CarPicturesControls::TakeAllLayers);
}

}  // namespace sv

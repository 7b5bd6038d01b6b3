// The wheel picture scene: one wheel of a set under a key light, the picture camera framing it from beside its
// forward direction, its on-screen view, and a strip of controls along the bottom.
#include "content/devtools/DevToolsKit.h"
#include "content/devtools/ToolSceneBuilders.h"
#include "content/garage/GarageCarLooks.h"
#include "content/garagescreen/GarageLayoutParts.h"
#include "content/ui/Theme.h"
#include "devtools/CarPreview.h"
#include "devtools/CarScreenshots.h"
#include "devtools/WheelPicturesControls.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "menu/garage/RenderToDisk.h"
#include "ui/Label.h"

namespace sv {
namespace {

using kit::Anchor;
using kit::Node;

constexpr glm::vec2 kStrip{1000.0f, 96.0f};
constexpr glm::vec2 kControl{220.0f, 80.0f};
/// Units in front of the wheel before its width's share: close enough that the wheel fills about half the picture.
constexpr float kCameraDistance = 1.5f;
constexpr float kFieldOfView = 45.0f;

}  // namespace

void BuildWheelPicturesScene() {
    Scene* scene = SceneManager::Current().GetActiveScene();
    GameObject& rig = GameObject::Create("WheelRig");
    if (scene)
        devkit::LightPictureScene(*scene, rig.transform(), {0.45f, 0.48f, 0.55f, 1.0f}, {40.0f, -60.0f, 0.0f}, 1.2f);

    GameObject& wheelRoot = GameObject::Create("WheelRoot", &rig.transform());
    auto& preview = wheelRoot.AddComponent<CarPreview>();
    preview.looks = MakeGarageCarLooks();
    // The wheels stand straight: a steered wheel would show its tread instead of its rim.
    preview.steerWheelsDegrees = 0.0f;

    devkit::PictureCameras cameras = devkit::BuildPictureCameras(rig.transform());
    cameras.picture.fieldOfView = kFieldOfView;

    auto& snapshot = rig.AddComponent<CarWheelSceneSnapshot>();
    snapshot.wheelRoot = wheelRoot.transform();
    snapshot.renderToDisk = cameras.writer;
    snapshot.cameraDistance = kCameraDistance;

    devkit::ToolFrame frame = devkit::BuildToolFrame("WheelPictures", "devtools.scene.wheels", false);
    auto& controls = frame.content.Object().AddComponent<WheelPicturesControls>();
    controls.carPreview = preview;
    controls.snapshot = snapshot;
    controls.pictureCamera = cameras.picture;
    controls.viewCamera = cameras.view;
    devkit::PictureToolStrip strip = devkit::BuildPictureToolStrip(frame.content, kStrip);
    controls.setupLabel = strip.setupLabel;
    Node row = strip.row;
    devkit::Button(row, "NextWheels", "devtools.wheels.next", kControl)
        .OnClick(controls, &WheelPicturesControls::NextWheels);
    devkit::Button(row, "TurnLeft", "devtools.pictures.left", kControl)
        .OnClick(controls, &WheelPicturesControls::TurnLeft);
    devkit::Button(row, "TurnRight", "devtools.pictures.right", kControl)
        .OnClick(controls, &WheelPicturesControls::TurnRight);
    devkit::Button(row, "TakeWheels", "devtools.pictures.full", kControl)
        .OnClick(controls, &WheelPicturesControls::Take);
}

}  // namespace sv

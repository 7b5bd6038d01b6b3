#include "content/racehud/CarCameraRig.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "racehud/camera/CameraTravelPath.h"
#include "racehud/camera/CarCamera.h"
#include "visuals/CameraPostProcess.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

namespace {

using Chunk = CameraTravelPath::Chunk;

constexpr float kNearClip = 0.3f;    ///< Units.
constexpr float kFarClip = 1600.0f;  ///< Units: the far scenery fades into fog before this.

CameraTravelPath& AddPath(GameObject& camera, Transform& rig, const char* id) {
    CameraTravelPath& path = camera.AddComponent<CameraTravelPath>();
    path.id = id;
    path.targetTransform = rig;
    path.targetCamera = camera.GetComponent<Camera>();
    return path;
}

/// A segment from wherever the camera is to a point given from a point of the local car, in world axes (the grid
/// faces +z).
Chunk CarSegment(Chunk::CarOffset from, glm::vec3 offset, glm::vec3 rotation, float fov, float seconds, Ease ease) {
    Chunk c;
    c.type = Chunk::Type::Line;
    c.carOffset = from;
    c.endPoint = offset;
    c.rotation = rotation;
    c.fov = fov;
    c.time = seconds;
    c.ease = ease;
    return c;
}

}  // namespace

CarCamera& BuildCarCameraRig(Transform* parent) {
    GameObject& rigObject = GameObject::Create("CarCamera", parent, false);
    CarCamera& rig = rigObject.AddComponent<CarCamera>();
    GameObject& horizon = GameObject::Create("HorizonRotator", &rigObject.transform());
    GameObject& cameraObject = GameObject::Create("Camera", &horizon.transform());
    cameraObject.tag = "MainCamera";
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = kNearClip;
    camera.farClipPlane = kFarClip;
    camera.clearFlags = CameraClearFlags::Skybox;
    AudioListener& listener = cameraObject.AddComponent<AudioListener>();

    rig.horizonRotator = horizon.transform();
    rig.childCamera = camera;
    rig.listener = listener;
    CameraPostProcess& post = cameraObject.AddComponent<CameraPostProcess>();
    // The top quality draws the race at the screen's own resolution; below it the render scale follows the frame
    // rate.
    post.enableDynamicResolution = GameQualitySettings::IsInGameDynamicResolutionEnabled();
    rig.postProcess = post;

    AddPath(cameraObject, rigObject.transform(), "IntroSide");

    // Each view begins with a cut (a segment of no duration) while the screen is black between the fly-by and
    // the start; its poses are offsets from the player's car in world axes, and the grid faces +z.
    // The waiting view: from ahead of the player's car, looking back along the grid.
    CameraTravelPath& waiting = AddPath(cameraObject, rigObject.transform(), "IntroStatic");
    waiting.chunks.push_back(
        CarSegment(Chunk::CarOffset::Front, {-4.0f, 1.8f, 9.0f}, {5.0f, 161.0f, 0.0f}, 50.0f, 0.0f, Ease::Linear));
    waiting.chunks.push_back(
        CarSegment(Chunk::CarOffset::Front, {-2.5f, 2.2f, 10.5f}, {7.0f, 170.0f, 0.0f}, 48.0f, 6.0f, Ease::InOutSine));

    // The countdown view: ahead of the car looking back at it, round its side, and in behind it by the first
    // tick of the countdown, where the race view takes over.
    CameraTravelPath& countdown = AddPath(cameraObject, rigObject.transform(), "RevStart");
    countdown.chunks.push_back(
        CarSegment(Chunk::CarOffset::Back, {3.2f, 1.0f, 7.5f}, {4.0f, 217.0f, 0.0f}, 55.0f, 0.0f, Ease::Linear));
    countdown.chunks.push_back(
        CarSegment(Chunk::CarOffset::Back, {3.6f, 1.3f, 2.0f}, {6.0f, 290.0f, 0.0f}, 58.0f, 1.2f, Ease::InOutSine));
    countdown.chunks.push_back(
        CarSegment(Chunk::CarOffset::Back, {0.0f, 2.0f, -4.5f}, {10.0f, 0.0f, 0.0f}, 62.0f, 1.6f, Ease::InOutSine));
    return rig;
}

}  // namespace sv

/*
 * Aims a camera at the previewed car and writes its pictures as separate layers. Each layer hides
 * objects, overrides the scene lighting or swaps materials, takes one snapshot and then undoes its
 * change, so the next layer starts from the usual scene. Lighting and materials are saved in
 * members between the change and its undoing, so these steps must run in pairs. File names come
 * from the same pitch, yaw and field of view that place the camera.
 */
#include "devtools/CarScreenshots.h"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "data/car/CarData.h"
#include "devtools/CarPreview.h"
#include "engine/math/Maths.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "menu/garage/RenderToDisk.h"
#include "visuals/CarShadow.h"

namespace sv {
namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

RenderSettings* SceneLighting() {
    Scene* scene = SceneManager::Current().GetActiveScene();
    return scene ? &scene->renderSettings : nullptr;
}

// The writer's explicit target camera wins; otherwise a camera on the writer's own object is used.
// Null when there is neither.
Camera* CameraOf(RenderToDisk* writer) {
    if (!writer) return nullptr;
    if (Camera* camera = writer->targetCamera.Get()) return camera;
    return writer->GetComponent<Camera>();
}

void SetShown(Transform* t, bool shown) {
    if (t && t->gameObject().ActiveSelf() != shown) t->gameObject().SetActive(shown);
}

}  // namespace

glm::vec3 CarScreenshots::ViewDirection(float y, float p) {
    float z = 0.0f;
    float x = 0.0f;
    if (y < 0.5f) {
        z = Lerp(-1.0f, 1.0f, 2.0f * y);
        x = 1.0f - std::abs(z);
    } else {
        z = Lerp(1.0f, -1.0f, 2.0f * y - 1.0f);
        x = -(1.0f - std::abs(z));
    }
    return glm::normalize(glm::vec3(x, p, z));
}

void CarScreenshots::SetupCamera() {
    Camera* camera = CameraOf(renderToDisk.Get());
    CarPreview* preview = carPreview.Get();
    if (!camera || !preview) return;
    const Bounds bounds = MeshRendererBounds(preview->gameObject());
    const glm::vec3 size = bounds.Size();
    const float halfFov = glm::radians(camera->fieldOfView) * 0.5f;
    // Half the car's length over the tangent of half the angle makes that length fit the view, and
    // 0.6 of the width is added as room. A car 4 long and 2 wide at 60 degrees gives 2 / 0.577 +
    // 1.2, about 4.7 units.
    const float distance = 0.5f * size.z / std::tan(halfFov) + 0.6f * size.x;
    // The position is local to the camera's parent, while the aim is the centre of the measured
    // bounds.
    camera->transform().SetLocalPosition(glm::vec3(0.0f, kCameraHeight, 0.0f) + ViewDirection(yaw, pitch) * distance);
    camera->transform().LookAt(bounds.center);
}

std::string CarScreenshots::GetCameraSetupName() const {
    Camera* camera = CameraOf(renderToDisk.Get());
    const float fov = camera ? camera->fieldOfView : 0.0f;
    return fmt::format("_f{:02d}_p{:03d}_y{:03d}", RoundToInt(fov), RoundToInt(pitch * 100.0f),
                       RoundToInt(yaw * 100.0f));
}

bool CarScreenshots::HasCar() const {
    CarPreview* preview = carPreview.Get();
    const CarPreview::PreviewConfig* config = preview ? preview->currentPreviewConfig() : nullptr;
    return config && config->skin;
}

std::string CarScreenshots::GetOrCreateScreenshotFolder(bool usePitchAndYawSubfolder) {
    if (!HasCar()) return "";
    std::string folder = std::string(kFolder) + carPreview->currentPreviewConfig()->skin->ident;
    if (usePitchAndYawSubfolder) folder += "/" + GetCameraSetupName();
    std::error_code error;
    // The overload with an error code keeps a failed creation from throwing; the path is returned
    // either way.
    std::filesystem::create_directories(folder, error);
    return folder;
}

std::string CarScreenshots::GetScreenshotPath(const std::string& filename) {
    std::string folder = GetOrCreateScreenshotFolder(true);
    return folder.empty() ? "" : folder + "/" + filename;
}

void CarScreenshots::Screenshot(const std::string& path) {
    RenderToDisk* writer = renderToDisk.Get();
    // An empty path is what GetScreenshotPath returns without a car, and it writes nothing.
    if (!writer || path.empty()) return;
    writer->TakeSnapshot(path);
}

// The lighting is overridden only around the snapshot and put back as soon as it returns.
void CarScreenshots::Screenshot(glm::vec4 ambientColor, float reflectionIntensity, const std::string& path) {
    CopySceneProperties();
    if (RenderSettings* lighting = SceneLighting()) {
        lighting->ambientColor = ambientColor;
        lighting->reflectionIntensity = reflectionIntensity;
    }
    Screenshot(path);
    PasteSceneProperties();
}

// There is room for one saved state. A second copy before the paste would store the overridden
// values and lose the scene's own.
void CarScreenshots::CopySceneProperties() {
    if (RenderSettings* lighting = SceneLighting()) {
        _sceneAmbientColor = lighting->ambientColor;
        _sceneReflectionIntensity = lighting->reflectionIntensity;
    }
}

void CarScreenshots::PasteSceneProperties() {
    if (RenderSettings* lighting = SceneLighting()) {
        lighting->ambientColor = _sceneAmbientColor;
        lighting->reflectionIntensity = _sceneReflectionIntensity;
    }
}

GameObject* CarScreenshots::ShadowObject() const {
    CarPreview* preview = carPreview.Get();
    CarShadow* shadow = preview ? preview->gameObject().GetComponentInChildren<CarShadow>(true) : nullptr;
    return shadow ? &shadow->gameObject() : nullptr;
}

void CarScreenshots::EnableEnvironment(bool enablePlane, bool enableShadows) {
    SetShown(plane.Get(), enablePlane);
    if (GameObject* shadow = ShadowObject(); shadow && shadow->ActiveSelf() != enableShadows) {
        shadow->SetActive(enableShadows);
    }
}

// The full picture goes into the skin's folder with the setup as its file name, while the other
// layers go into a subfolder for the setup. The check for a car comes first because an empty
// folder would otherwise yield a path starting at the root.
void CarScreenshots::FullScreenshot(bool showPlane) {
    if (!HasCar()) return;
    EnableEnvironment(showPlane, true);
    Screenshot(GetOrCreateScreenshotFolder(false) + "/" + GetCameraSetupName() + ".png");
    EnableEnvironment(true, true);
}

// White ambient light with reflections at 0 leaves the surface colours without mirrored
// surroundings; plane and shadow are hidden.
void CarScreenshots::DiffuseScreenshot() {
    if (!HasCar()) return;
    EnableEnvironment(false, false);
    Screenshot(kWhite, 0.0f, GetScreenshotPath("Diffuse.png"));
    EnableEnvironment(true, true);
}

// The counterpart of the diffuse layer: black ambient light and reflections at full strength.
void CarScreenshots::ReflectionScreenshot() {
    if (!HasCar()) return;
    EnableEnvironment(false, false);
    Screenshot(kBlack, 1.0f, GetScreenshotPath("Reflection.png"));
    EnableEnvironment(true, true);
}

// Skipped when no depth material is set. The plane and shadow are not hidden here, unlike in the
// two layers before.
void CarScreenshots::DepthScreenshot() {
    if (!HasCar() || !materialDepth) return;
    ReplaceMaterials(materialDepth);
    Screenshot(GetScreenshotPath("Depth.png"));
    RestoreMaterials();
}

void CarScreenshots::ShadowsScreenshot() {
    if (!HasCar()) return;
    GameObject* shadow = ShadowObject();
    CarPreview* preview = carPreview.Get();
    if (!shadow || !preview) return;
    EnableEnvironment(false, true);
    Transform* oldParent = shadow->transform().Parent();
    // The shadow sits below the preview and would vanish with it, so it is moved under this object
    // while the preview is inactive. Its old parent is remembered and given back after the
    // snapshot.
    shadow->transform().SetParent(&transform(), true);
    preview->gameObject().SetActive(false);
    Screenshot(GetScreenshotPath("Shadow.png"));
    preview->gameObject().SetActive(true);
    shadow->transform().SetParent(oldParent, true);
    EnableEnvironment(true, true);
}

void CarScreenshots::PlaneScreenshot() {
    CarPreview* preview = carPreview.Get();
    if (!HasCar() || !preview) return;
    std::string path = GetScreenshotPath("Plane.png");
    // Deactivating the preview removes the car and its shadow together. The plane is not touched
    // here, so it must already be shown, as the other layers leave it.
    preview->gameObject().SetActive(false);
    Screenshot(kWhite, 0.0f, path);
    preview->gameObject().SetActive(true);
}

void CarScreenshots::AllLayers() {
    // Aiming first makes the view agree with the pitch and yaw that the file names are built from.
    SetupCamera();
    FullScreenshot(true);
    DiffuseScreenshot();
    ReflectionScreenshot();
    DepthScreenshot();
    ShadowsScreenshot();
    PlaneScreenshot();
}

// Skips renderers that are disabled or inactive. Every slot gets the new material and the number
// of slots stays the same, so all parts of a mesh change together. The old list is dropped first,
// so replacing twice without restoring loses the original materials.
void CarScreenshots::ReplaceMaterials(const std::shared_ptr<Material>& newMaterial) {
    _replacedMaterials.clear();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!r->IsEnabled() || !r->gameObject().ActiveInHierarchy()) continue;
        _replacedMaterials.emplace_back(Ref<MeshRenderer>(r), r->sharedMaterials);
        for (auto& slot : r->sharedMaterials) slot = newMaterial;
    }
}

void CarScreenshots::RestoreMaterials() {
    for (auto& [renderer, materials] : _replacedMaterials) {
        // A renderer whose reference no longer resolves is passed over.
        if (MeshRenderer* r = renderer.Get()) r->sharedMaterials = materials;
    }
}

void CarWheelSceneSnapshot::SetupCamera() {
    Camera* camera = CameraOf(renderToDisk.Get());
    Transform* root = wheelRoot.Get();
    if (!camera || !root) return;
    const Bounds bounds = MeshRendererBounds(root->gameObject());
    const glm::vec3 forward = root->Forward();
    const glm::vec3 direction = glm::angleAxis(glm::radians(cameraAngle), glm::vec3(0, 1, 0)) * forward;
    // The wheels' width over the sine of the field of view is added to the base distance: width 2
    // at 30 degrees gives 5 + 2 / 0.5 = 9 units.
    const float distance = cameraDistance + bounds.Size().x / std::sin(glm::radians(camera->fieldOfView));
    camera->transform().SetPosition(bounds.center + direction * distance);
    camera->transform().LookAt(bounds.center);
}

}  // namespace sv

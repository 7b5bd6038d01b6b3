#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class CarPreview;
struct CarWheelData;
class Material;
class MeshRenderer;
class RenderToDisk;

/// Points the picture tool's camera at the car of a CarPreview from a pitch, a yaw and a field of view, and
/// writes layered PNG pictures of it (full, diffuse, reflection, depth, shadow and ground plane) under
/// "Screenshots/<skin>/<setup>/", relative to the working folder. Each picture changes the scene only while it is
/// taken.
class CarScreenshots : public Component {
public:
    Ref<RenderToDisk> renderToDisk;
    Ref<CarPreview> carPreview;
    Ref<Transform> plane;
    int batchYawSteps = 16;
    int batchPitchSteps = 5;
    bool batchFOV30 = true;
    bool batchFOV45 = true;
    bool batchFOV60 = true;
    bool batchFOV75 = true;
    std::shared_ptr<Material> materialDepth;
    float pitch = 0.0f;  ///< Height of the view direction against its length in the ground plane.
    float yaw = 0.0f;    ///< Around the car, as a fraction of a turn: 0 from behind (−z), 0.25 from +x.

    static constexpr const char* kFolder = "Screenshots/";
    static constexpr float kCameraHeight = 0.1f;  ///< Units above the preview's origin.

    /// The unit direction from the car to the camera for a yaw and pitch.
    static glm::vec3 ViewDirection(float yaw, float pitch);
    void SetupCamera();
    /// "_f45_p020_y025" for field of view 45, pitch 0.2 and yaw 0.25.
    std::string GetCameraSetupName() const;
    /// "Screenshots/<skin>" or "Screenshots/<skin>/<setup>", created when missing; empty without a car.
    std::string GetOrCreateScreenshotFolder(bool usePitchAndYawSubfolder);
    std::string GetScreenshotPath(const std::string& filename);

    void Screenshot(const std::string& path);
    void Screenshot(glm::vec4 ambientColor, float reflectionIntensity, const std::string& path);
    void FullScreenshot(bool showPlane);
    void DiffuseScreenshot();
    void ReflectionScreenshot();
    void DepthScreenshot();
    void ShadowsScreenshot();
    void PlaneScreenshot();
    /// All six, in that order (the scene's button).
    void AllLayers();

    void CopySceneProperties();
    void PasteSceneProperties();
    void ReplaceMaterials(const std::shared_ptr<Material>& newMaterial);
    void RestoreMaterials();
    void EnableEnvironment(bool enablePlane, bool enableShadows);

private:
    bool HasCar() const;
    GameObject* ShadowObject() const;

    glm::vec4 _sceneAmbientColor{0.0f};
    float _sceneReflectionIntensity = 1.0f;
    std::vector<std::pair<Ref<MeshRenderer>, std::vector<std::shared_ptr<Material>>>> _replacedMaterials;
};

/// Points a camera at a set of wheels from an angle beside their forward direction.
class CarWheelSceneSnapshot : public Component {
public:
    Ref<Transform> wheelRoot;
    Ref<RenderToDisk> renderToDisk;
    float cameraAngle = 45.0f;    ///< Degrees about the world's up axis from the wheels' forward direction.
    float cameraDistance = 5.0f;  ///< Units, plus the wheels' width over the sine of the field of view.
    Ref<Transform> uiSnapshotTemplate;
    std::vector<const CarWheelData*> wheels;

    void SetupCamera();
};

}  // namespace sv

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace sv {

class CarData;
class CarModel;
class CarShadow;
class CarSkin;
class CarStats;
class CarWheel;
class GameObject;
class GarageCamera;
class Material;
class RawImage;
class RenderTexture;
class RenderToDisk;
class Transform;
struct CarWheelData;
struct Sprite;

/// How the viewer gets a car's looks: the scene fills these with the model and wheel builders of the car
/// visuals, so that behaviour does not depend on where the looks come from.
struct GarageCarLooks {
    /// Builds the model of a skin, active, under `parent`; null when the skin has no model.
    std::function<CarModel*(const CarData& car, const CarSkin& skin, Transform& parent)> buildModel;
    /// Builds the wheels of a set on the model's wheel positions, as children of `parent`; the wheels know their
    /// side and axle. Empty when there are none.
    std::function<std::vector<CarWheel*>(const CarData& car, const CarSkin& skin, const CarWheelData& wheels,
                                         const CarModel& model, Transform& parent)>
        buildWheels;
    /// Lets go of the built drawing assets that no car on show holds (after snapshots of cars not on show).
    std::function<void()> releaseUnused;
    /// Lets go of the built drawing assets of the cars no longer on show, keeping what the next builds read.
    std::function<void()> releaseUnshown;
};

/// The one 3D car viewer of the menu. Screens ask it to show a car configuration; it builds the model under its car
/// root at the world origin, frames it with the orbit camera, turns it with inertia after a drag, renders the car's
/// front picture (its snapshot) into a PNG per car and plays the camera cinematics of purchases and offers.
class GarageCarPreview : public Component {
public:
    /// What the viewer shows. `skin` or `wheelData` null means the car's selected ones.
    struct PreviewConfig {
        PreviewConfig(CarStats* stats, const CarSkin* skin_, const CarWheelData* wheels)
            : carStats(stats), skin(skin_), wheelData(wheels) {}
        CarStats* carStats = nullptr;
        const CarSkin* skin = nullptr;
        const CarWheelData* wheelData = nullptr;

        /// Whether `other` asks for what this record shows. A request naming neither skin nor wheels always
        /// rebuilds; the car state is not compared.
        bool IsSameConfig(const PreviewConfig* other) const;
    };

    struct MaterialReplace {
        std::shared_ptr<Material> src;
        std::shared_ptr<Material> dst;
    };

    static constexpr const char* kPreviewLayer = "GaragePreview";
    /// Units; the camera distance for a car of any length: the whole car shows with room around it.
    static constexpr float kMinFrameDistance = 9.5f;
    static constexpr float kMaxFrameDistance = 12.5f;
    static constexpr float kFrameDistancePerLength = 1.7f;
    /// The picture shape those distances are made for; a narrower picture moves the camera back in proportion.
    static constexpr float kFrameAspect = 16.0f / 9.0f;
    static constexpr float kMaxDragDegrees = 50.0f;  ///< Per drag event and per frame of inertia.
    static constexpr float kHeightPerDrag = 0.25f;   ///< Share of the orbit factor that a vertical drag moves.
    static constexpr float kWhooshRangeFactor = 25.0f;
    static constexpr float kBounceHeight = 0.1f;  ///< Units the body lifts when a new car shows.
    static constexpr float kBounceSeconds = 1.5f;
    static constexpr float kAutoRotateResetSeconds = 0.3f;
    /// The keyword the car on show's copies of its materials carry, which its mirror image shares: their sky is the
    /// gradient worked out from the showroom's sky colours (it has no reflection cube of its own) rather than a
    /// sample of the cube made of them.
    static constexpr const char* kShowroomSkyKeyword = "CAR_SKY_GRADIENT";

    // Camera move without caller (scene values).
    glm::vec3 _init{0.0f};
    glm::vec3 _end{0.0f};
    glm::vec3 _rot{0.0f};

    Ref<Transform> carRootRef;
    Ref<Transform> garageRoot;
    Ref<GarageCamera> mainCameraRef;
    Ref<RenderToDisk> frontSnapshotCamera;
    /// Parent of the mirrored copy of the car that the glossy floor shows; may be empty.
    Ref<Transform> reflectionRoot;
    Ref<GameObject> particles;
    GarageCarLooks looks;
    float defaultSteerDegrees = 15.0f;
    float frontSnapshotCameraDistance = 5.0f;
    float frontSnapshotCameraAngle = 0.0f;  ///< Degrees of yaw away from the car's forward axis.
    float frontSnapshotCameraHeight = 2.0f;
    float rotateFriction = 0.995f;      ///< Factor on the orbit speed once per frame.
    float minRotateSpeedWhoosh = 1.0f;  ///< Degrees per frame above which the whoosh plays.
    float touchToRotationMult = 0.12f;  ///< Degrees of orbit per pixel of drag.
    float defaultRotation = 130.0f;     ///< Degrees.
    float defaultHeight = 2.5f;
    float defaultDistance = 11.0f;  ///< Units, while no car is on show.
    /// Factor on the framing distance, set by the panel whose picture shows the viewer: a panel with columns of
    /// its own at both sides keeps the car between them.
    float frameDistanceScale = 1.0f;
    std::vector<MaterialReplace> lowQualityMaterialReplacements;
    std::vector<std::shared_ptr<Material>> lowQualityMaterialRemovals;

    GarageCarPreview() = default;
    GarageCarPreview(const GarageCarPreview& other);

    /// The viewer of the loaded garage scene, or nullptr; screens built before the garage loads find it here.
    static GarageCarPreview* Main();

    Transform* carRoot() const;
    GarageCamera* mainCamera() const;
    const PreviewConfig* currentPreviewConfig() const { return _current ? &*_current : nullptr; }
    CarModel* currentModel() const;
    float rotateSpeed() const { return _rotateSpeed; }

    /// Shows a configuration now; unchanged configurations are not rebuilt.
    void Preview(CarStats* stats, const CarSkin* skinPreview, const CarWheelData* wheelDataPreview,
                 bool allowAnimation);
    /// Waits for the skin's bundle without blocking the frame, then shows it; a newer call stops an older one.
    void PreviewAsync(CarStats* stats, const CarSkin* skinPreview, const CarWheelData* wheelDataPreview);
    /// Switches off the renderers under `shadows`, a mirrored copy's blob shadow, that draw only their front faces.
    /// They lie flat on the ground facing up, so that mirrored they face down: every camera above the floor sees
    /// their backs, and they would cost their draws for no pixel. A glow drawn from both sides stays.
    static void LeaveOutMirroredGroundQuads(GameObject& shadows);
    /// Forgets the configuration and empties the car root, so that the next Preview rebuilds.
    void Clear();
    std::shared_ptr<RenderTexture> GetTextureOutput() const;
    /// Points `image` at the viewer's picture: the output texture, drawn through the camera's post-processing
    /// material when it has one. The image is marked for a rebuild only when either changes. `hiddenBelow` is the
    /// share of the picture's height, from its bottom, that opaque interface hides over the image this frame: the
    /// image leaves those rows out of its quad, and the camera leaves undrawn the rows that every picture of the
    /// frame hides.
    void ShowTextureOutput(RawImage& image, float hiddenBelow = 0.0f);

    // Snapshots.
    void TakeSnapshot(const std::string& overridePath);
    void EnsureAllSnapshotsExist(bool forceRetake);
    void RemoveAllSnapshots();
    std::shared_ptr<Sprite> GetSnapshotAsSprite(const std::string& carIdent) const;

    // Orbit input.
    void RotateToDefault();
    void Rotate(glm::vec2 delta);
    void RotateElastic(glm::vec2 delta);
    void RotateZoom(float delta);
    void StopRotateInertia() { _rotateSpeed = 0.0f; }
    void EnableAutoRotate(bool enable);
    float GetRotationFromDelta(glm::vec2 delta) const;
    float GetHeightFromDelta(glm::vec2 delta) const;

    // Cinematics.
    /// The 6.5-second purchase show; `flash` gets each flash's seconds. Cannot be stopped.
    void PerformPurchaseCarAnimation(std::function<void(float)> flash, std::function<void()> end);
    void StartCarOfferAnimation();
    void StopCarOfferAnimation();
    bool IsCarOfferAnimationRunning() const { return _carOfferAnimation.IsActive(); }
    void DoAnimation();
    void EndAnimation();
    /// Size of the opaque bodywork with the car root unrotated: width, height, length.
    glm::vec3 MeasureBodySize() const;
    /// The camera distance that shows the whole of the car on show.
    float FrameDistance() const;
    /// The camera at the default orbit angle and height (the car's front three-quarter), the car framed.
    void FrameCar();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine PreviewAsyncRoutine(CarStats* stats, const CarSkin* skin, const CarWheelData* wheels);
    void PlaceSnapshotCamera();
    void RebuildReflection();
    void ApplyLowQualityMaterials();
    void ReaimPivot(glm::vec3 offsetDegrees);
    void PlayInterfaceClip(bool big);
    void PlayWhoosh(float volume);
    void SetSteer(float degrees);
    /// Forgets the configuration and empties the car root and its mirror image with `destroy`.
    void Empty(const std::function<void(GameObject&)>& destroy);

    std::optional<PreviewConfig> _current;
    Ref<CarModel> _model;
    std::vector<Ref<CarWheel>> _wheels;
    RoutineHandle _asyncPreview;
    /// The mirror image's blob shadows, whose quads are left out once they have built them all.
    std::vector<Ref<CarShadow>> _unbuiltMirroredShadows;
    Tween _carOfferAnimation;  ///< The running offer tour (a sequence), or inactive.
    Tween _tween;
    float _rotateSpeed = 0.0f;  ///< Degrees per frame; positive turns the orbit angle up.
    float _timeSinceLastWhoosh = 0.0f;
    /// The screen size the camera's distance was last framed for: a new shape (a turned or resized window)
    /// frames the car again.
    glm::ivec2 _framedScreen{0};
    float _hiddenBelow = 0.0f;  ///< What every picture shown in `_hiddenBelowFrame` hides.
    std::uint64_t _hiddenBelowFrame = ~0ull;
    bool _texelAPixel = false;  ///< Whether every picture shown in `_hiddenBelowFrame` shows one texel a pixel.
};

}  // namespace sv

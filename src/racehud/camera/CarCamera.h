#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "racehud/camera/CameraState.h"

namespace sv {

class AudioClip;
class AudioListener;
class Camera;
class Car;
class CameraPostProcess;
class CameraTravelPath;
class Transform;

/// The one race camera of the race scene. It sits on the rig object; a state machine decides each frame where
/// the rig stands, where it looks and what the lens does (grid fly-by, countdown view, chase view, finish view).
/// The rig itself keeps what every state shares: the player's car, the child camera, the shakes that race code
/// asks for, a shake that follows the engine revs on the grid, per-layer far clipping, a global shader value that
/// follows the camera height, and the frustum planes of the frame.
///
/// Hierarchy: rig (this) -> `horizonRotator` (its local roll is the chase view's horizon tilt) -> child camera
/// (its local position is only used for shaking; the travel paths sit on its object).
class CarCamera : public Component {
public:
    /// A position shake of one strength. Requests made while it runs are not restarted; looping requests are
    /// queued by ident and keep the shake going until they are withdrawn.
    class CameraShake {
    public:
        CameraShake(const Object& owner, Ref<Transform> shaken, float duration, float strength, int vibrato);
        CameraShake(const CameraShake&) = delete;
        CameraShake& operator=(const CameraShake&) = delete;

        int Play(bool loop);
        void Stop(int ident);
        /// Forgets every looping request and completes the running cycle at once.
        void StopAll();
        /// Forgets every request and ends the running cycle where it stands, without its callbacks.
        void KillTweener();
        bool IsPlaying() const { return _lastTween.IsActive(); }
        std::size_t LoopRequestCount() const { return _loopQueue.size(); }

        /// The next ident; shared by all shakes and never reset in the process.
        static int NextIdent() { return _identCount; }

    private:
        void StartTween(bool loop);
        void OnTweenComplete();

        static inline int _identCount = 0;
        ObjectId _owner;
        std::vector<int> _loopQueue;
        Tween _lastTween;
        Ref<Transform> _transform;
        float _duration;  ///< Seconds of one cycle.
        float _strength;  ///< Units.
        int _vibrato;     ///< Shakes within a cycle.
    };

    struct OffsetAndRotation {
        glm::vec3 offset{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    /// The layer whose far distance the far-clip rule keeps at the far plane.
    static constexpr const char* kTerrainLayerName = "Terrain";
    /// Its index: the race scene draws its terrain on this layer.
    static constexpr int kTerrainLayer = 15;

    // Chase offsets. With `autoCarCameraOffset` the first two derive the last two from the car's size at start.
    bool autoCarCameraOffset = true;
    float autoCarCameraOffsetY = 0.5f;        ///< Units above the car's height; also the camera's drop while boosting.
    float autoCarCameraOffsetZ = -1.5f;       ///< Units behind the car's rear, before half the car length.
    float carDirectionCameraOffset = -6.0f;   ///< Units along the chase direction (negative: behind).
    float upCameraOffset = 3.0f;              ///< Units along the car's up axis.
    float lookAtCameraOffsetZ = 2.0f;         ///< Units ahead of the car that the camera looks at.
    float smoothOffsetTime = 0.25f;           ///< Seconds to follow the chase direction.
    float straightRoadWeight = 0.25f;         ///< Weight of the road's direction on straight chunks.
    float skiddingYawWeight = 0.25f;          ///< Weight of the body's yaw direction in a drift.
    float smoothRotationTimeStraight = 0.5f;  ///< Seconds.
    float smoothRotationTimeCurve = 0.15f;    ///< Seconds.
    float smoothHorizonRotationTimeStraight = 0.5f;  ///< Seconds.
    float smoothHorizonRotationTimeCurve = 1.25f;    ///< Seconds.
    float maxHorizonRotation = 10.0f;                ///< Degrees of horizon roll on a curved section.
    float minSpeedFOV = 90.0f;                       ///< Degrees at standstill.
    float maxSpeedFOV = 75.0f;                       ///< Degrees at 200 km/h and above.
    float enabledBoostFOV = 15.0f;                   ///< Degrees added while a boost runs.
    float smoothFOVTime = 0.5f;                      ///< Seconds.
    float fovPositionCorrectionForward = -0.22f;     ///< Units along the chase direction per degree below minSpeedFOV.
    float fovPositionCorrectionUp = 0.02f;           ///< Units along the car's up axis per degree below minSpeedFOV.

    Ref<Transform> horizonRotator;
    FrustumPlanes _frustumPlanes{};
    bool hasFrustumPlanes = false;  ///< False until the first frame has computed `_frustumPlanes`.
    Ref<Camera> childCamera;
    Ref<AudioListener> listener;         ///< The race's only listener while the rig is enabled.
    Ref<CameraPostProcess> postProcess;  ///< The child camera's image effects.

    // Far clipping per layer.
    bool overrideFarClippingDistance = false;
    float terrainFarClipDistance = 0.0f;  ///< Units.
    float otherFarClipDistance = 0.0f;    ///< Units.
    int terrainLayer = kTerrainLayer;

    /// The camera ring's eight anchors, from 0 degrees: up-right, right, down-right, down, down-left, left,
    /// up-left, up.
    Ref<Transform> cameraRight, cameraUpRight, cameraUp, cameraUpLeft, cameraLeft, cameraDownLeft, cameraDown,
        cameraDownRight;

    std::shared_ptr<AudioClip> audioClipWoosh;  ///< Played as the fly-by presents each racer.

    // Lens effects, handed to the post-processing of the child camera.
    float vignettePowerIntro = 2.0f;
    float vignettePowerRace = 1.0f;
    float vignettePowerBoost = 2.0f;
    float radialBlurStepMaxSpeed = 0.07f;  ///< At 200 km/h and while boosting.
    float radialBlurMinDistance = 0.1f;
    float radialBlurMinDistanceBoost = 0.0f;
    float radialBlurMaxDistance = 0.5f;
    float radialBlurMaxDistanceBoost = 0.3f;
    float radialBlurVerticalFactor = 3.25f;
    float radialBlurVerticalFactorBoost = 2.0f;
    bool radialBlurAutoCenterScreenCoords = true;
    bool radialBlurAutoCenterScreenCoordsBoost = true;
    glm::vec2 radialBlurCenterScreenCoords{0.5f, 0.35f};  ///< Viewport fractions.
    glm::vec2 radialBlurCenterScreenCoordsBoost{0.5f, 0.5f};

    float minGlossinessDistance = 10.0f;  ///< Rig height (units) that maps to 0 for the global shader value.
    float maxGlossinessDistance = 40.0f;  ///< Rig height that maps to 1.

    float scrollSpeed = 0.0f;      ///< Units per second the rig moved this frame (written by the chase view).
    glm::vec3 scrollVector{0.0f};  ///< Unit direction of that motion.
    CameraStateType firstStateType = CameraStateType::Intro;  ///< Set by the race flow before the rig starts.

    /// The global shader value that the height rule writes.
    static constexpr const char* kSurfaceGlossShaderValue = "_SurfaceSpecularGlosinessDistance";
    /// Units of random offset per unit of rev fraction for the engine-rev shake.
    static constexpr float kRevShakeAmplitude = 0.1f;

    CarCamera();
    CarCamera(const CarCamera& other);
    ~CarCamera() override;

    /// The race camera of the race controller; nullptr when there is no race controller.
    static CarCamera* GetCarCamera();

    Car* car() const;
    /// Where `world` lies in the picture on the screen this frame (viewport 0..1, or screen pixels with the origin
    /// bottom left; z its distance ahead): placed by the view that drew that picture, which the frame before's may
    /// have (`CameraPostProcess::ShowsPictureOfFrameBefore`), so that what the HUD puts over a car stays on it while
    /// the camera swings.
    glm::vec3 ShownWorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ShownWorldToScreenPoint(glm::vec3 world) const;
    CameraStateMachine* stateMachine() const { return _stateMachine.get(); }

    int SmallShake(bool loop);
    int MediumShake(bool loop);
    int BigShake(bool loop);
    /// Withdraws a looping request from all three shakes; the running cycle finishes.
    void StopShake(int ident);
    void StopAllShakes();
    void EnableRevShaking(bool enable);
    bool IsRevShaking() const { return _revShaking; }
    CameraShake* smallShake() const { return _smallShake.get(); }
    CameraShake* mediumShake() const { return _mediumShake.get(); }
    CameraShake* bigShake() const { return _bigShake.get(); }

    /// The first travel path on the child camera's object with that id; nullptr when none has it.
    CameraTravelPath* GetTravelPathWithId(std::string_view id) const;
    /// A current state exists and it is the chase view (the finish view does not count).
    bool IsCameraOnRace() const;
    void UpdateLayerCullDistances();
    void UpdateSurfaceSpecularGlossShaderAttributes(float value);
    /// False before the first frame's planes exist.
    bool TestBoundsOnCamera(const Bounds& bounds) const;
    OffsetAndRotation GetOffsetAndRotationWithAngle(float angle) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline Ref<CarCamera> _current;  ///< The rig of the loaded race scene.

    Ref<Car> _car;
    std::unique_ptr<CameraShake> _smallShake;
    std::unique_ptr<CameraShake> _mediumShake;
    std::unique_ptr<CameraShake> _bigShake;
    bool _revShaking = false;
    glm::vec3 _shakeSrcPosition{0.0f};
    std::unique_ptr<CameraStateMachine> _stateMachine;
    /// The rev shake's own random source: a cosmetic effect draws nothing from the race's.
    std::minstd_rand _revShakeRandom{0x5EEDu};
};

}  // namespace sv

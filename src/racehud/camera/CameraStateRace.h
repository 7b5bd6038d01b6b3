#pragma once

#include <map>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Geometry.h"
#include "race/TimeManager.h"
#include "racehud/camera/CameraState.h"
#include "racehud/camera/CameraTravelPath.h"

namespace sv {

class Car;
class RoadChunk;

/// The chase view: the rig follows the local car from behind, leans into the road's direction, lags behind turns,
/// tilts the horizon on curved sections, widens or narrows the field of view with speed and boost and drops a
/// little while boosting. Its target computations are offered as static functions for the rev-start hand-over.
class CameraStateRace : public CameraState {
public:
    /// The current boost drop of the camera (0 when not boosting), shared by the chase and rev-start views and kept
    /// for the whole process; it returns to 0 at 1 unit per second.
    static inline float autoOffsetY = 0.0f;

    /// Degrees of field of view the chase view aims at, from the speed and the boost.
    static float CalculateTargetFOV(CarCamera& carCamera);
    /// The boost drop aimed at: minus `autoCarCameraOffsetY` while boosting with automatic offsets, else 0.
    static float CalculateTargetOffsetY(CarCamera& carCamera);
    /// The chase direction (not normalised): the car's forward, leaning to the road on straights and to the body
    /// in a drift. With no road chunk yet, the car's forward axis.
    static glm::vec3 CalculateTargetOffsetDirection(CarCamera& carCamera);
    static glm::vec3 CalculateTargetPosition(CarCamera& carCamera, glm::vec3 offsetDirection, float offsetY);
    /// The rotation that looks from the rig (world up) at the point ahead of the car; the rig's own rotation is
    /// kept when that point is where the rig stands.
    static glm::quat CalculateTargetRotation(CarCamera& carCamera);

    CameraStateRace(CarCamera& carCamera, CameraStateType type = CameraStateType::Race);

    float CalculateTargetFOV() { return CalculateTargetFOV(_carCamera); }
    float CalculateTargetOffsetY() { return CalculateTargetOffsetY(_carCamera); }
    glm::vec3 CalculateTargetOffsetDirection() { return CalculateTargetOffsetDirection(_carCamera); }
    glm::vec3 CalculateTargetPosition() { return CalculateTargetPosition(_carCamera, _offsetDirection, autoOffsetY); }
    glm::quat CalculateTargetRotation() { return CalculateTargetRotation(_carCamera); }
    /// Degrees of horizon roll for the section of the car's last visited chunk; 0 when unknown.
    float CalculateTargetHorizon() const;

    const std::map<int, float>& sectionHorizonMap() const { return _sectionHorizonMap; }
    glm::vec3 offsetDirection() const { return _offsetDirection; }

    void OnEnter() override;
    void OnExit() override;
    void LateUpdate() override;

protected:
    /// Steers the speed blur and the vignette toward the speed and the boost of the moment.
    void UpdateLensEffects(Car& car, float dt);
    /// Fills the horizon roll of every section from the car's to the end of the track.
    void BuildHorizonMap();

    glm::vec3 _offsetDirection{0.0f};
    glm::vec3 _smoothOffsetVelocity{0.0f};
    float _smoothRotationVelocity = 0.0f;
    float _smoothHorizonRotationVelocity = 0.0f;
    float _fovVelocity = 0.0f;
    std::map<int, float> _sectionHorizonMap;  ///< Degrees of roll by section order.
    Bounds _localCarBounds;
};

/// The finish view: slow motion and a white flash, a fixed camera beside the finish line that then turns to follow
/// the car and zooms in. It keeps the chase view's horizon map, bounds and lens values.
class CameraStateFinish : public CameraStateRace {
public:
    /// The finish camera's pose, written by the finish line when the local car enters it.
    static inline CameraTravelPath::State finishCameraState{};

    static constexpr float kSlowMotionScale = 0.1f;
    static constexpr float kFixedPoseSeconds = 0.5f;   ///< Real seconds at the fixed pose (the first slow motion).
    static constexpr float kSlowMotionSeconds = 1.2f;  ///< Real seconds of the second slow motion.
    static constexpr float kSlowMotionOutSeconds = 0.5f;
    static constexpr float kFlashSeconds = 0.6f;
    static constexpr float kSnapshotSeconds = 1.0f;  ///< To the bullet-time mix.
    static constexpr float kFollowTurnRate = 3.0f;   ///< Slerp factor per second toward the car.
    static constexpr float kZoomFOV = 15.0f;         ///< Degrees.
    static constexpr float kZoomRate = 8.0f;         ///< Degrees per second.

    explicit CameraStateFinish(CarCamera& carCamera);

    void OnEnter() override;
    void LateUpdate() override;

    const TimeManager::SlowMotionConfig& firstSlowMo() const { return *_firstSlowMo; }

private:
    std::shared_ptr<TimeManager::SlowMotionConfig> _firstSlowMo;
    std::shared_ptr<TimeManager::SlowMotionConfig> _secondSlowMo;
};

}  // namespace sv

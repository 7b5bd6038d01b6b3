#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "racehud/camera/CameraState.h"

namespace sv {

class CameraTravelPath;

/// The countdown view: plays the "RevStart" path, shakes with the player's revs, tightens the field of view by
/// 2 degrees on each countdown tick, and once the race runs blends the rig into the chase view within at least
/// 1.7 s before handing over to it.
class CameraStateRevStart : public CameraState {
public:
    static constexpr const char* kRevStartPath = "RevStart";
    static constexpr float kTickFOVStep = 2.0f;           ///< Degrees narrower per countdown tick.
    static constexpr float kTickSeconds = 0.6f;           ///< Length of the springy tick animation.
    static constexpr float kHandOverSeconds = 1.7f;       ///< Shortest blend into the chase view.
    static constexpr float kHandOverFOVRate = 30.0f;      ///< Degrees per frame at the end of the blend.
    static constexpr float kHandOverFOVTolerance = 1.0f;  ///< Degrees from the chase target that end the blend.

    explicit CameraStateRevStart(CarCamera& carCamera);

    void OnEnter() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnExit() override;
    void Update() override;
    void LateUpdate() override;

    void OnGameRaceCountdownChanged();
    void OnGameRace();

    float fovAnimationTarget() const { return _fovAnimationTarget; }
    bool raceStarted() const { return _raceStarted; }
    bool isTickAnimating() const { return bool(_fovAnimation); }

private:
    void SetControlEnabled(bool enabled) const;

    Ref<CameraTravelPath> _revStartTravelPath;
    bool _raceStarted = false;
    float _elapsedSinceStart = 0.0f;  ///< Seconds (scaled) of the hand-over.
    float _fovAnimationTarget = 0.0f;
    glm::vec3 _initialPos{0.0f};
    glm::quat _initialRot{1.0f, 0.0f, 0.0f, 0.0f};
    float _initialFOV = 0.0f;
    /// The running tick animation: a routine on the rig, so that its write follows the path's in every frame.
    RoutineHandle _fovAnimation;
};

}  // namespace sv

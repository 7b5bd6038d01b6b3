#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "race/car/CarState.h"

namespace sv {

struct Trick;
class RoadChunk;

// The states that bring a car from creation to the race start.

class CarStateInit : public CarState {
public:
    explicit CarStateInit(Car& car);
    void OnEnter() override;
};

/// The car on the intro grid while the camera flies over it: revs between two random limits and fades its engine
/// sound in while its racer's card is shown.
class CarStateStartingLine : public CarState {
public:
    explicit CarStateStartingLine(Car& car, CarStateType type = CarStateType::StartingLine);
    void OnEnable() override;
    void OnDisable() override;
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    virtual void OnGameStart();
    void OnShowingPlayerGridInfo(int player);
    void OnFinishPlayerGridInfo();
    /// Stops the revving for good and fades the engine volume to 0 over `duration` seconds.
    void ForceEngineStop(float duration);
    bool focused() const { return _focused; }

protected:
    bool _focused = false;
    bool _revUp = true;
    float _defaultEngineVolume = 1.0f;
    float _lowRPM = 0.0f;
    float _highRPM = 0.0f;
    bool _forcedEngineStop = false;
};

class CarStateGhostStartingLine : public CarStateStartingLine {
public:
    explicit CarStateGhostStartingLine(Car& car);
    void OnEnter() override;
    void OnExit() override;
    void OnGameStart() override;
};

/// The countdown: every car leaves the grid for the single start point and the player revs for the start.
class CarStateRevStart : public CarState {
public:
    explicit CarStateRevStart(Car& car, CarStateType type = CarStateType::RevStart);
    void OnEnable() override;
    void OnDisable() override;
    void OnEnter() override;
    void Update() override;
    virtual void OnGameRace();
};

class CarStateGhostRevStart : public CarStateRevStart {
public:
    explicit CarStateGhostRevStart(Car& car);
    void Update() override {}
    void OnGameRace() override;
};

class CarStateGhostInit : public CarState {
public:
    explicit CarStateGhostInit(Car& car);
    void OnEnter() override;
};

/// A recorded ghost replaying the race; its driver moves the car.
class CarStateGhostRace : public CarState {
public:
    explicit CarStateGhostRace(Car& car);
    void OnEnter() override;
    void Update() override;

private:
    void Check();
};

class CarStateSoundTest : public CarState {
public:
    explicit CarStateSoundTest(Car& car) : CarState(car, CarStateType::SoundTest) {}
};

// Motion states.

/// Normal driving: the heading turns towards the road direction offset by the steering.
class CarStateMove : public CarState {
public:
    static constexpr float kDriftSteeringDistance = 5.0f;  ///< Units steered into a curve that start a drift.
    explicit CarStateMove(Car& car);
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void FixedUpdate() override;
    float steeringDistance() const { return _steeringDistance; }

private:
    void GhostCheck();
    float _previousSpeedUnits = 0.0f;
    float _steeringDistance = 0.0f;  ///< Signed units driven while steering one way; negative to the left.
};

/// In the air after a ramp, then bouncing on landing.
class CarStateJump : public CarState {
public:
    static constexpr float GRAVITY = 40.0f;  ///< Units per second per second.
    static constexpr float MIN_JUMP_VELOCITY = 8.0f;
    static constexpr float MAX_JUMP_VELOCITY = 20.0f;
    static constexpr float MIN_JUMP_SPEED_UNITS = 20.0f;
    static constexpr float MAX_JUMP_SPEED_UNITS = 50.0f;
    static constexpr float MAX_JUMP_SPEED_UNIT_LOSS = 15.0f;
    explicit CarStateJump(Car& car);
    void OnEnter() override;
    void OnExit() override;
    void FixedUpdate() override;
    int jumpCount() const { return _jumpCount; }
    float jumpVelocity() const { return _jumpVelocity; }

private:
    glm::vec3 _carPosition{0.0f};
    glm::quat _carRotation{1, 0, 0, 0};
    glm::vec3 _takeOffPosition{0.0f};
    int _jumpCount = 1;
    float _jumpStrength = 0.0f;
    float _jumpVelocity = 0.0f;
    float _velocityY = 0.0f;
    float _skillJumpDampeningInverseNormalized = 1.0f;
    std::shared_ptr<Trick> _trick;  ///< The AirTime trick of the local player's jump.
};

/// A full circle plus the way back to the road direction after a side hit.
class CarStateSpin : public CarState {
public:
    static constexpr float kSpinsPerSecond = 1.5f;
    explicit CarStateSpin(Car& car);
    void OnEnter() override;
    void OnExit() override;
    void FixedUpdate() override;
    float spinTarget() const { return _spinTarget; }

    /// The spin target from the signed angle between the body and the road: the long way round.
    static float SpinTargetFor(float signedAngle);

private:
    float _spinTarget = 0.0f;
    float _spinDegrees = 0.0f;
};

/// A roll after a hard hit, a bounce to rest, then a respawn at the section's start.
class CarStateCrash : public CarState {
public:
    explicit CarStateCrash(Car& car);
    void OnEnter() override;
    void OnExit() override;
    void FixedUpdate() override;
    void setRotateSign(bool rotateLeft);
    bool rolling() const { return _rollUpdate; }
    /// The end of the bounce: respawn and drive on.
    void LeaveForMove();

private:
    void EndRoll();
    void Respawn();

    float _zRotation = -10.0f;
    bool _rollUpdate = false;
    float _lastZRotationEffect = 0.0f;
    RoutineHandle _bounceEffectCoroutine;
    RoutineHandle _bounceToRest;
    bool _leavingForMove = false;
};

/// Destroyed; final. The wreck rolls out along its heading.
class CarStateDamaged : public CarState {
public:
    explicit CarStateDamaged(Car& car);
    bool IsFinal() const override { return true; }
    void OnEnter() override;
    void FixedUpdate() override;
};

/// After the finish line; final. The car drives straight on at 70 units per second.
class CarStateFinish : public CarState {
public:
    static constexpr float kFinishSpeed = 70.0f;
    explicit CarStateFinish(Car& car);
    bool IsFinal() const override { return true; }
    void OnEnter() override;
    void Update() override;
    void AddSkidmark();
};

/// The drift: the body turns away from the travel direction while the heading follows a target chunk.
class CarStateSkid : public CarState {
public:
    static constexpr float SKID_STRAIGHT_STAMINA = 1.0f;
    static constexpr float kTrickMinimumUnits = 40.0f;  ///< Drift distance beyond which it becomes a trick.
    explicit CarStateSkid(Car& car);
    void OnEnter() override;
    void OnExit() override;
    void FixedUpdate() override;
    void Update() override;
    float yawAcceleration() const { return _yawAcceleration; }
    float GetMaxYawAcceleration() const;
    float straightStamina() const { return _straightStamina; }
    float trickQuantity() const { return _trickQuantity; }

private:
    std::shared_ptr<Trick> _trick;  ///< Made once the drift is long enough.
    float _trickQuantity = 0.0f;
    float _lastRoadSurfaceMaxSkidAngle = 90.0f;
    float _elapsedTimeOnStraight = 0.0f;
    float _lastTargetRoadDeviationAngle = 0.0f;
    float _straightStamina = SKID_STRAIGHT_STAMINA;
    float _yawAcceleration = 0.0f;
    bool _applyStraightMaxDeviationOnSteer = false;
    Ref<RoadChunk> _targetChunk;
};

}  // namespace sv

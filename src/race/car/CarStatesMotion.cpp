// The motion states of a racing car: Move, Jump, Spin, Crash, Damaged and Finish.
#include <cmath>
#include <memory>

#include "app/boot/NavigationManager.h"
#include "core/EventManager.h"
#include "engine/math/Quaternions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "race/GameManager.h"
#include "race/RaceMath.h"
#include "race/RacerEntry.h"
#include "race/TimeManager.h"
#include "race/Trick.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "race/car/CarFeedback.h"
#include "race/car/CarStates.h"
#include "race/car/CarWheelSystem.h"
#include "race/drivers/ControlHandler.h"
#include "racehud/camera/CameraState.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/SkidMeter.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"
#include "track/RoadSurfaceData.h"
#include "visuals/CarModel.h"

namespace sv {

using race::Clamp01;
using race::InverseLerp;
using race::Lerp;
using race::MoveTowards;

namespace {

constexpr float kGhostAfterRaceSeconds = 0.5f;  ///< Race time before opponents may be drawn as ghosts.
constexpr float kMaxBodyPitch = 2.0f;           ///< Degrees of body pitch at full acceleration.
constexpr float kPitchAccelerationRange = 1500.0f;
constexpr float kPitchRate = 10.0f;  ///< Degrees per second.
constexpr float kJumpLift = 1.5f;    ///< Units the car is lifted at take-off.
constexpr float kJumpPitchPerVelocity = -30.0f;
constexpr float kBounceDamping = 0.3f;  ///< Launch speed kept at each touch-down.
constexpr float kFirstTouchDownLift = 1.2f;
constexpr float kLandedVelocity = 0.1f;
constexpr float kRollMinSpeed = 10.0f;  ///< Units per second below which a crash roll ends.
constexpr float kRollSoundDegrees = 135.0f;
constexpr float kBounceRollDegrees = -45.0f;
constexpr float kBounceSeconds = 0.5f;
constexpr float kSettleSeconds = 1.0f;
constexpr float kRestSeconds = 1.0f;
constexpr float kTyreBounceWindowDegrees = 4.0f;
constexpr float kTyreBounceInterval = 0.2f;  ///< Seconds between two tyre-bounce sounds.

// Cars without an engine read as standing still, and the two setters below do nothing for them, so
// the states need no engine checks of their own.
float Speed(const Car& car) {
    return car.engine ? car.engine->speedUnits() : 0.0f;
}
void SetSpeed(Car& car, float speed) {
    if (car.engine) car.engine->SetSpeedUnits(speed);
}
void SetGas(Car& car, bool gas) {
    if (car.engine) car.engine->gas = gas;
}

// With no road chunk visited yet, the car's own heading stands in for the road, so code that turns
// towards the road then leaves the car pointing where it is.
glm::vec3 RoadDirection(const Car& car, glm::vec3 at) {
    RoadChunk* chunk = car.lastRoadChunkVisited();
    return chunk ? chunk->GetForwardDirectionAtWorldPoint(at) : car.transform().Forward();
}
float RoadHeading(const Car& car, glm::vec3 at) {
    RoadChunk* chunk = car.lastRoadChunkVisited();
    return chunk ? chunk->GetForwardAngleAtWorldPoint(at) : race::Heading(car.transform().Forward());
}
// Height 0 stands in for the ground until the car has visited a chunk; the jump uses this height
// both to detect a touch-down and to set the car down at the end.
float ChunkHeight(const Car& car) {
    RoadChunk* chunk = car.lastRoadChunkVisited();
    return chunk ? chunk->transform().Position().y : 0.0f;
}
glm::vec3 Flat(glm::vec3 v) {
    return race::SafeNormalize({v.x, 0.0f, v.z});
}

// A car with no known surface leaves no marks.
bool SurfaceMarksOnMove(const Car& car) {
    const RoadSurfaceData* surface = car.lastRoadSurfaceVisited();
    return surface && surface->isSkidMarksOnMove;
}

/// The crash's settling: a bounce onto the side, then to rest, a pause, and on to Move. Owned by the car, so it
/// outlives the state; a final state refuses its last step.
Routine SettleAfterCrash(Car& car, glm::quat bounce, glm::quat rest) {
    // The lambda is itself a coroutine and reaches its capture through the closure object, so the
    // closure must outlive each turn. As a named local it lives in this routine's frame through
    // both awaits; a temporary would be gone while the turn still ran.
    auto turn = [&car](glm::quat from, glm::quat to, float seconds, Ease ease) -> Routine {
        float elapsed = 0.0f;
        while (elapsed < seconds) {
            co_await NextFrame{};
            elapsed += Time::DeltaTime();
            // The spin node is looked up again on each frame because it may vanish between frames.
            // The clamp makes the last frame land on the end of the curve even when it overshoots:
            // 0.51 s of a 0.5 s turn gives 1, not 1.02.
            if (Transform* s = car.spin.Get())
                s->SetRotation(glm::slerp(from, to, EaseValue(ease, Clamp01(elapsed / seconds))));
        }
    };
    // The turn starts from the pose the roll stopped in, so the body does not snap when settling
    // begins.
    Transform* spin = car.spin.Get();
    glm::quat start = spin ? spin->Rotation() : rest;
    co_await turn(start, bounce, kBounceSeconds, Ease::OutCubic);
    co_await turn(bounce, rest, kSettleSeconds, Ease::OutBounce);
    co_await WaitSeconds{kRestSeconds};
    CarStateMachine* machine = car.stateMachine();
    // The settling takes 0.5 + 1 + 1 = 2.5 seconds, in which the car may have left the crash, for
    // instance by fatal damage. The current state is therefore fetched only now and checked by
    // type instead of being remembered from the start.
    if (auto* crash = machine ? dynamic_cast<CarStateCrash*>(machine->state()) : nullptr) crash->LeaveForMove();
}

/// A tyre-bounce sound at each touch of the wheels while the crashed car settles.
Routine CrashBounceSounds(Car& car) {
    bool touching = false;
    // Far enough in the past that the first touch passes the interval test.
    double lastSound = -1e9;
    for (;;) {
        Transform* spin = car.spin.Get();
        if (spin) {
            // Folded so that angles on both sides of upright compare alike: a roll of 358 degrees
            // becomes -2 and lies within the 4 degree window.
            float roll = race::Fold180(QuatToEuler(spin->Rotation()).z);
            bool touch = std::abs(roll) <= kTyreBounceWindowDegrees;
            // Only the change from not touching to touching sounds, so wheels that stay down are
            // silent. The interval also drops touches that follow each other too closely.
            if (touch && !touching && Time::TimeSinceStart() - lastSound > kTyreBounceInterval) {
                if (CarAudio* audio = car.carAudio.Get()) audio->PlayOneShot(audio->audioClipCrashTireBounce);
                lastSound = Time::TimeSinceStart();
            }
            // Updated even when the interval suppressed the sound; otherwise the same touch would
            // sound late, once the interval had run out.
            touching = touch;
        }
        co_await NextFrame{};
    }
}

}  // namespace

// Move.

CarStateMove::CarStateMove(Car& car) : CarState(car, CarStateType::Move) {
    _canBoost = true;
    _canJump = true;
    _canBrake = true;
}

void CarStateMove::OnEnter() {
    // The grid's idle shake stops once the car is in gear.
    if (CarModel* look = _car.model.Get()) look->EnableBodyworkJolting(false);
    // Without this the first fixed step would take the difference to an old speed for a sudden
    // acceleration and pitch the body.
    _previousSpeedUnits = Speed(_car);
    if (CarAudio* audio = _car.carAudio.Get()) {
        audio->UpdateAudioClipMoving();
        audio->PlayAudioClipMoving();
    }
    if (SurfaceMarksOnMove(_car)) {
        if (CarWheelSystem* wheels = _car.wheelSystem.Get()) {
            wheels->ResetSkidmarkIndex();
            wheels->AddSkidMark(0.0f);
        }
    }
    // Each entry starts without ghosting, but the check right after restores it at once for an
    // opponent that comes back to Move later than half a second into the race.
    _canGhostByProximity = false;
    GhostCheck();
}

// The flag is only ever raised here, so it holds until the next entry. The local player never gets
// it from this check, and neither does an opponent while no game is running.
void CarStateMove::GhostCheck() {
    if (_canGhostByProximity || _car.IsLocalPlayer()) return;
    GameManager* game = GameManager::Current();
    if (game && game->elapsedPlayedTime > kGhostAfterRaceSeconds) _canGhostByProximity = true;
}

void CarStateMove::Update() {
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) {
        wheels->PlayMoveEffects();
        if (SurfaceMarksOnMove(_car)) wheels->AddSkidMark(0.0f);
    }
    if (CarAudio* audio = _car.carAudio.Get()) {
        audio->UpdateAudioClipMoving();
        // The moving sound fades in with speed and is at full volume from 10 units per second; at
        // 4 it plays at 0.4.
        audio->SetAudioClipMovingVolume(Clamp01(Speed(_car) / 10.0f));
    }
    GhostCheck();
}

// Moves and turns the car first and picks the next state last, so a car that changes state has
// still made its full step. The effects and sounds are left to Update.
void CarStateMove::FixedUpdate() {
    float dt = Time::DeltaTime();
    // The pitch calculation divides by dt squared, so a step of no length must not get that far.
    if (dt <= 0.0f) return;
    ControlHandler* driver = _car.controlHandler();
    bool left = driver && driver->IsSteerLeft();
    bool right = driver && driver->IsSteerRight();
    // Left wins when both directions are held. A negative angle aims to the left of the road
    // direction.
    float a = left ? -_car.rotationMaxRoadDeviationAngle : (right ? _car.rotationMaxRoadDeviationAngle : 0.0f);

    Transform& root = _car.transform();
    glm::vec3 r = RoadDirection(_car, _car.physicsPosition());
    glm::vec3 f = root.Forward();
    RoadChunk* chunk = _car.lastRoadChunkVisited();
    glm::vec3 target;
    if (left || right) {
        target = race::TurnAboutUp(r, a);
    } else {
        // Through a curve the car keeps its heading unless steered; a straight pulls it back in line.
        target = chunk && chunk->IsStraight() ? r : f;
    }
    float speed = Speed(_car);
    // The step follows the heading from before this step's turn; the new heading takes effect in
    // the next one.
    glm::vec3 position = root.Position() + f * speed * dt;
    glm::vec3 forward = race::RotateTowards(f, target, _car.rotationSpeedOnMove * dt);
    _car.Move(position);
    _car.Rotate(LookRotation(forward));

    if (Transform* body = _car.pitchAndRoll.Get()) {
        float x = (speed - _previousSpeedUnits) / (dt * dt);
        // The limits are swapped so that gaining speed gives a negative pitch and losing it a
        // positive one. An x of 750 lies at 0.75 of the range and gives -1 degree; a steady speed
        // lies at 0.5 and levels the body.
        float targetPitch =
            Lerp(kMaxBodyPitch, -kMaxBodyPitch, InverseLerp(-kPitchAccelerationRange, kPitchAccelerationRange, x));
        float pitch = race::Fold180(QuatToEuler(body->LocalRotation()).x);
        body->SetLocalRotation(EulerToQuat({MoveTowards(pitch, targetPitch, kPitchRate * dt), 0.0f, 0.0f}));
    }
    _previousSpeedUnits = speed;

    if (left) {
        // The min drops any distance steered to the other side before counting. After 3 units to
        // the right, a first step of 0.8 to the left gives -0.8, not 2.2, so quick corrections do
        // not add up to a drift.
        _steeringDistance = std::min(_steeringDistance, 0.0f) - speed * dt;
    } else if (right) {
        _steeringDistance = std::max(_steeringDistance, 0.0f) + speed * dt;
    } else {
        _steeringDistance = 0.0f;
    }

    // The finish comes before the drift check, and the return keeps that check from asking for a
    // second state in the same step.
    if (_car.IsFinishLineCrossed()) {
        _car.stateMachine()->SetState(CarStateType::Finish);
        return;
    }
    // Too slow to drift. A drift the driver has prepared is not consumed here and can still start
    // once the car is fast enough.
    if (speed < _car.GetSkidSpeedUnits(false)) return;
    bool armed = (left || right) && _car.IsPreparedForSkid();
    bool intoCurve = false;
    // Steering alone starts a drift only after more than 5 units held into a curve of the same
    // side. At 60 units per second and steps of 0.02 s that is 1.2 units a step, so the fifth
    // step, at 6 units, starts it. A prepared drift needs neither the curve nor the distance.
    if (chunk && chunk->data && std::abs(_steeringDistance) > kDriftSteeringDistance) {
        intoCurve = (left && chunk->data->IsLeftCurve()) || (right && chunk->data->IsRightCurve());
    }
    if (armed || intoCurve) {
        _car.ConsumePreparedForSkid();
        _car.stateMachine()->SetState(CarStateType::Skid);
    }
}

void CarStateMove::OnExit() {
    // The pitch eased in by FixedUpdate is removed, so the next state does not start with a tilted
    // body.
    if (Transform* body = _car.pitchAndRoll.Get()) body->SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) wheels->StopMoveEffects();
    if (CarAudio* audio = _car.carAudio.Get()) audio->StopAudioClipMoving();
}

// Jump.

CarStateJump::CarStateJump(Car& car) : CarState(car, CarStateType::Jump) {
    _canBoost = true;
}

void CarStateJump::OnEnter() {
    _skillJumpDampeningInverseNormalized = _car.profile().skills.jumpDampening;
    Transform& root = _car.transform();
    _car.Rotate(race::YawRotation(RoadHeading(_car, root.Position())));
    if (Transform* yaw = _car.yaw.Get()) yaw->SetLocalRotation(glm::quat(1, 0, 0, 0));
    _car.PlayJumpEffects();
    if (CarAudio* audio = _car.carAudio.Get()) audio->PlayAudioClipJump();
    if (_car.engine) _car.engine->onAir = true;
    _takeOffPosition = _car.physicsPosition();
    if (_car.IsLocalPlayer()) {
        carfeedback::ShakeCamera(carfeedback::Shake::Small);
        if (JumpMeter* meter = carfeedback::RoadJumpMeter()) {
            meter->EnableMeter(true);
            meter->SetStartPoint(_takeOffPosition);
            meter->SetEndPoint(_takeOffPosition);
        }
        NotifyDailyMission(DailyMissionType::Jumps, 1);
        if (GameManager* game = GameManager::Current()) {
            // Handed to the game unfinished and empty. The state keeps the same shared object and
            // fills in the distance during the flight, then the money and the finished flag on
            // exit.
            _trick = std::make_shared<Trick>(Trick::TrickType::AirTime, 0, 0, false);
            game->AddTrick(_trick);
        }
    }
    // The flight is tracked in its own position and starts above the road, clear of the ground
    // height that FixedUpdate tests for a touch-down.
    _carPosition = _car.physicsPosition() + glm::vec3(0.0f, kJumpLift, 0.0f);
    _carRotation = _car.physicsRotation();
    _car.Move(_carPosition);
    // Take-off speed between 20 and 50 units per second maps to a strength from 0 to 1, clamped
    // outside. A car at 35 has strength 0.5 and launches at 14, halfway between 8 and 20.
    _jumpStrength = Clamp01((Speed(_car) - MIN_JUMP_SPEED_UNITS) / (MAX_JUMP_SPEED_UNITS - MIN_JUMP_SPEED_UNITS));
    _jumpVelocity = _velocityY = Lerp(MIN_JUMP_VELOCITY, MAX_JUMP_VELOCITY, _jumpStrength);
}

void CarStateJump::FixedUpdate() {
    float dt = Time::DeltaTime();
    float h = RoadHeading(_car, _carPosition);
    // The nose pitches during the flight, so the heading is flattened first; otherwise the pitch
    // would eat into the ground speed and add to the height.
    glm::vec3 velocity = Flat(_car.transform().Forward()) * Speed(_car);
    velocity.y = _velocityY;
    // The pitch follows the vertical speed and changes sign at the top of the arc. Rising at 20 in
    // the first flight gives -30 degrees; the growing jump count flattens the later bounces. The
    // heading keeps following the road in the air.
    _carRotation =
        EulerToQuat({_velocityY * kJumpPitchPerVelocity / (static_cast<float>(_jumpCount) * 20.0f), h, 0.0f});
    _carPosition += velocity * dt;
    _car.Rotate(_carRotation);
    _car.Move(_carPosition);
    _velocityY -= GRAVITY * dt;

    float testHeight = _carPosition.y;
    // The count is 1 until the first touch-down. Only that flight is tested at the front wheel and
    // measured for the trick; later bounces test the car's own height and add no distance.
    if (_jumpCount == 1) {
        CarWheelSystem* wheels = _car.wheelSystem.Get();
        if (CarWheel* wheel = wheels ? wheels->frontLeftWheel.Get() : nullptr) {
            // The wheel still hangs where the last drawn pose put it; carry it to this step's flight pose.
            testHeight = wheel->transform().Position().y - _car.transform().Position().y + _carPosition.y;
        }
        if (_trick) {
            // The air-time measure: units covered over the ground since the take-off, as the meter shows them.
            if (JumpMeter* meter = carfeedback::RoadJumpMeter()) {
                meter->SetEndPoint(_carPosition);
                _trick->quantity = static_cast<int>(meter->GetUnits());
            } else {
                glm::vec3 covered = _carPosition - _takeOffPosition;
                _trick->quantity = static_cast<int>(std::sqrt(covered.x * covered.x + covered.z * covered.z));
            }
        }
    }
    float ground = ChunkHeight(_car);
    if (testHeight > ground) return;

    ++_jumpCount;
    // Each touch keeps 0.3 of the last launch speed, so the bounces are sure to end. From 20 the
    // launches are 6, 1.8, 0.54, 0.162 and 0.0486, and the fifth touch falls below 0.1 and returns
    // to Move; a launch at 8 ends on the fourth.
    _jumpVelocity *= kBounceDamping;
    _velocityY = _jumpVelocity;
    // Takes back the depth sunk below the ground, and a fifth more at the first touch: 0.5 below
    // lifts the car by 0.6.
    _carPosition.y += (ground - testHeight) * (_jumpCount == 2 ? kFirstTouchDownLift : 1.0f);
    _car.Move(_carPosition);
    if (_jumpCount == 2) {
        _car.PlayLandingEffects();
        if (CarAudio* audio = _car.carAudio.Get()) audio->PlayAudioClipLand();
        // The speed loss grows with the jump's strength and is scaled by the racer's skill. With
        // strength 0.5 and a skill factor of 1, a car at 35 lands at 27.5.
        SetSpeed(_car, Speed(_car) + _jumpStrength * -MAX_JUMP_SPEED_UNIT_LOSS * _skillJumpDampeningInverseNormalized);
        if (_car.IsLocalPlayer()) carfeedback::ShakeCamera(carfeedback::Shake::Medium);
        if (_car.engine) _car.engine->onAir = false;
    }
    if (_jumpVelocity < kLandedVelocity) _car.stateMachine()->SetState(CarStateType::Move);
}

// Also serves a jump cut short in mid-air: it drops the pitch, sets the car down at chunk height
// and clears the airborne flag that is otherwise cleared at the first touch-down.
void CarStateJump::OnExit() {
    _car.Rotate(race::YawRotation(RoadHeading(_car, _car.transform().Position())));
    glm::vec3 p = _car.physicsPosition();
    _car.Move({p.x, ChunkHeight(_car), p.z});
    if (_car.engine) _car.engine->onAir = false;
    if (JumpMeter* meter = _car.IsLocalPlayer() ? carfeedback::RoadJumpMeter() : nullptr) meter->EnableMeter(false);
    if (_trick) {
        _trick->money = static_cast<int>(std::floor(Trick::moneyAirTimePerUnit * static_cast<float>(_trick->quantity)));
        _trick->isFinished = true;
    }
}

// Spin.

CarStateSpin::CarStateSpin(Car& car) : CarState(car, CarStateType::Spin) {
    _canJump = true;
}

// The result turns against the short way to the road, so the body makes most of a circle and ends
// in line with it: 30 gives -330, -30 gives 330, and an aligned car makes a full 360. Exactly 180
// either way is returned unchanged.
float CarStateSpin::SpinTargetFor(float s) {
    if (race::Approximately(s, 0.0f)) return 360.0f;
    if (s > 0.0f && s < 180.0f) return s - 360.0f;
    if (s < 0.0f && s > -180.0f) return s + 360.0f;
    return s;
}

void CarStateSpin::OnEnter() {
    Transform* spin = _car.spin.Get();
    // Cleared before the angle is measured below, so a leftover turn of the body does not count
    // towards the target.
    if (spin) spin->SetLocalRotation(glm::quat(1, 0, 0, 0));
    SetGas(_car, false);
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) {
        wheels->ResetSkidmarkIndex();
        wheels->AddSkidMark(1.0f);
    }
    if (CarAudio* audio = _car.carAudio.Get()) {
        audio->PlayAudioClipSkidding();
        audio->PlayOneShot(audio->audioClipSpin);
    }
    _car.PlaySpinEffects();
    glm::vec3 r = RoadDirection(_car, _car.physicsPosition());
    glm::vec3 forward = spin ? spin->Forward() : _car.transform().Forward();
    _spinTarget = SpinTargetFor(race::SignedAngle(forward, r, {0, 1, 0}));
    _spinDegrees = 0.0f;
}

void CarStateSpin::FixedUpdate() {
    float dt = Time::DeltaTime();
    _car.Move(_car.physicsPosition() + _car.transform().Forward() * Speed(_car) * dt);
    // The rate scales with the target, so each spin takes the same two thirds of a second: -330
    // degrees turn at 495 a second, 360 at 540.
    _spinDegrees = MoveTowards(_spinDegrees, _spinTarget, kSpinsPerSecond * std::abs(_spinTarget) * dt);
    if (Transform* spin = _car.spin.Get()) spin->SetLocalRotation(race::YawRotation(_spinDegrees));
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) wheels->AddSkidMark(1.0f);
    if (race::Approximately(_spinDegrees, _spinTarget)) _car.stateMachine()->SetState(CarStateType::Move);
}

void CarStateSpin::OnExit() {
    Transform& root = _car.transform();
    Transform* spin = _car.spin.Get();
    glm::vec3 seen = spin ? spin->Position() : root.Position();
    if (spin) spin->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Turn the root to the road and move it so that the body stays where it was seen.
    glm::quat newRotation = race::YawRotation(RoadHeading(_car, _car.physicsPosition()));
    // The body's offset in the root's own axes shows where it would land after the turn; moving
    // the root by the difference cancels that. With the body at (0, 0, 2) from the root and a 90
    // degree yaw it would land at (2, 0, 0), so the root moves by (-2, 0, 2).
    glm::vec3 offset = glm::inverse(root.Rotation()) * (seen - root.Position());
    glm::vec3 after = root.Position() + newRotation * offset;
    _car.Rotate(newRotation);
    _car.Move(_car.physicsPosition() + (seen - after));
    // Gives back the gas that OnEnter cut.
    SetGas(_car, true);
    if (CarAudio* audio = _car.carAudio.Get()) audio->FadeOutAndStopSkidVolume();
}

// Crash.

CarStateCrash::CarStateCrash(Car& car) : CarState(car, CarStateType::Crash) {}

void CarStateCrash::OnEnter() {
    SetGas(_car, false);
    if (CarEngine* engine = _car.engine.Get()) {
        // Neutral and the cut gas last until Respawn undoes them, so a crash that ends in fatal
        // damage leaves both in place.
        engine->EnableNeutral(true, false, false);
        engine->ResetGear();
    }
    if (CarAudio* audio = _car.carAudio.Get()) audio->PlayOneShot(audio->audioClipCrash);
    if (_car.IsLocalPlayer()) {
        carfeedback::ShakeCamera(carfeedback::Shake::Big);
        GameManager* game = GameManager::Current();
        if (game && game->timeManager) {
            game->timeManager->AddSlowMotion(
                std::make_shared<TimeManager::SlowMotionConfig>(0.05f, 0.15f, 0.6f, Ease::InExpo));
        }
    }
}

void CarStateCrash::setRotateSign(bool rotateLeft) {
    (void)rotateLeft;  // Every crash rolls the same way.
    _zRotation = -10.0f;
    if (Transform* spin = _car.spin.Get()) spin->SetRotation(spin->Rotation() * EulerToQuat({0.0f, -90.0f, 0.0f}));
    // The roll starts here and not in OnEnter. Until this is called, FixedUpdate only slows and
    // moves the car and never reaches EndRoll, which starts the way back to Move.
    _rollUpdate = true;
}

void CarStateCrash::FixedUpdate() {
    float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;
    float speed = Speed(_car);
    // During slow motion the car keeps its speed, so the slowed part of the crash does not use up
    // the roll.
    if (Time::TimeScale() >= 1.0f) {
        speed = (0.02f / dt) * speed * (_rollUpdate ? 0.98f : 0.8f);
        SetSpeed(_car, speed);
    }
    if (_rollUpdate) {
        if (speed > kRollMinSpeed) {
            if (Transform* spin = _car.spin.Get()) {
                // Multiplied on the right, so the body rolls about its own axis, faster at higher
                // speed: at 30 units per second a step of 0.02 s turns it by -12 degrees, at 15 by
                // -6.
                spin->SetRotation(spin->Rotation() * EulerToQuat({0.0f, 0.0f, speed * _zRotation * dt * 2.0f}));
                float z = QuatToEuler(spin->Rotation()).z;
                // The roll lowers z, so a z that is not below the last mark is taken as having
                // wrapped past 0. From 30 to 250 counts as 30 + 360 - 250 = 140 degrees, which is
                // over 135 and plays a sound.
                float progress =
                    z < _lastZRotationEffect ? _lastZRotationEffect - z : _lastZRotationEffect + 360.0f - z;
                if (progress > kRollSoundDegrees) {
                    _lastZRotationEffect = z;
                    if (CarAudio* audio = _car.carAudio.Get()) audio->PlayOneShotRandom(audio->audioClipsCrashRoll);
                }
            }
        } else {
            EndRoll();
        }
    }
    Transform& root = _car.transform();
    glm::vec3 position = root.Position() + root.Forward() * speed * dt;
    position.y -= _car.GetCarBounds().Min().y;
    _car.Move(position);
}

void CarStateCrash::EndRoll() {
    // Cleared first, so the settling is started once and not again on each slow step.
    _rollUpdate = false;
    Transform* spin = _car.spin.Get();
    if (!spin) {
        LeaveForMove();
        return;
    }
    glm::vec3 euler = QuatToEuler(spin->Rotation());
    // Folding makes the upright test a single range: 300 becomes -60 and settles on the wheels,
    // 200 becomes -160 and settles on the roof.
    float z = race::Fold180(euler.z);
    // On its wheels or on its roof.
    glm::quat rest = EulerToQuat({0.0f, euler.y, (z > -90.0f && z < 90.0f) ? 0.0f : 180.0f});
    glm::quat bounce = rest * EulerToQuat({0.0f, 0.0f, kBounceRollDegrees});
    _car.StartRoutine(SettleAfterCrash(_car, bounce, rest));
    // This routine loops forever, so its handle is kept for OnExit to stop it; the settling
    // routine ends by itself.
    _bounceEffectCoroutine = _car.StartRoutine(CrashBounceSounds(_car));
}

void CarStateCrash::LeaveForMove() {
    // Must be set before the state changes, because OnExit reads it to decide whether to respawn.
    _leavingForMove = true;
    _car.stateMachine()->SetState(CarStateType::Move);
}

void CarStateCrash::OnExit() {
    if (_bounceEffectCoroutine) _car.StopRoutine(_bounceEffectCoroutine);
    // Fatal damage ends a crash too: the wreck is not carried back to the road.
    if (_leavingForMove) Respawn();
}

void CarStateCrash::Respawn() {
    RoadChunk* chunk = _car.lastRoadChunkVisited();
    RoadSection* section = chunk ? chunk->section.Get() : nullptr;
    if (!section) return;
    // A section marked this way sends the car on to the start of the next one; the last section of
    // a road has no next and uses its own start.
    if (section->value.data && section->value.data->spawnInNextSectionOnCrash && section->nextSection) {
        section = section->nextSection.Get();
    }
    RoadChunk* first = section->GetFirstChunk();
    if (!first) return;
    glm::vec3 p = first->GetStartWorldPosition();
    Transform& root = _car.transform();
    root.SetPosition({p.x, 0.0f, p.z});
    root.SetRotation(race::YawRotation(first->GetForwardAngleAtWorldPoint(p)));
    // Clears both the roll and the quarter turn that setRotateSign gave the body.
    if (Transform* spin = _car.spin.Get()) spin->SetLocalRotation(glm::quat(1, 0, 0, 0));
    SetGas(_car, true);
    if (CarEngine* engine = _car.engine.Get()) engine->EnableNeutral(false, false, false);
    // Raised last, so listeners find the car already placed on the road and back in gear.
    EventManager::Raise(&EventManager::onCarRespawn, &_car);
}

// Damaged.

CarStateDamaged::CarStateDamaged(Car& car) : CarState(car, CarStateType::Damaged) {}

void CarStateDamaged::OnEnter() {
    SetGas(_car, false);
    _car.PlayCarDestroyedEffects();
    if (_car.IsLocalPlayer()) {
        carfeedback::ShakeCamera(carfeedback::Shake::Big);
        if (GameManager* game = GameManager::Current()) game->GameOver();
    }
    // Raised for each destroyed car, opponents included, while the game over above is for the
    // local player alone.
    EventManager::Raise(&EventManager::onCarFatalDamaged, &_car);
}

void CarStateDamaged::FixedUpdate() {
    float dt = Time::DeltaTime();
    float speed = Speed(_car);
    // Applied once per step: the wreck coasts while it is fast, then stops quickly once at 10 or
    // below, going from 10 to 8 to 6.4.
    speed *= speed > kRollMinSpeed ? 0.98f : 0.8f;
    SetSpeed(_car, speed);
    Transform& root = _car.transform();
    _car.Move(root.Position() + root.Forward() * speed * dt);
}

// Finish.

CarStateFinish::CarStateFinish(Car& car) : CarState(car, CarStateType::Finish) {}

void CarStateFinish::OnEnter() {
    _car.roadBoundsCollisionEnabled = false;
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) wheels->blockWheelsDirection = true;
    if (Transform* yaw = _car.yaw.Get()) yaw->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The last heading the car gets from this state: Update drives straight along it without
    // steering, which is why the road bounds are switched off above.
    _car.Rotate(LookRotation(RoadDirection(_car, _car.physicsPosition())));
    if (_car.IsLocalPlayer()) {
        GameManager* game = GameManager::Current();
        // The clean-race bonus must be added before the tricks are copied to the cup below, or the
        // cup would miss it.
        if (game && game->collisions == 0) {
            game->AddTrick(
                std::make_shared<Trick>(Trick::TrickType::CollisionClear, 0, Trick::moneyCollisionClear, true));
            NotifyDailyMission(DailyMissionType::RacesNoDamage, 1);
        }
        // The cup's tricks money adds up the tricks of each of its races.
        if (game) {
            auto& cupTricks = NavigationManager::instance().performedTricksOnCup;
            cupTricks.insert(cupTricks.end(), game->performedTricks.begin(), game->performedTricks.end());
        }
        // The finish line has placed the finish view just before the car crossed it.
        CarCamera* rig = CarCamera::GetCarCamera();
        if (CameraStateMachine* machine = rig ? rig->stateMachine() : nullptr)
            machine->SetState(CameraStateType::Finish);
    }
}

void CarStateFinish::Update() {
    // Written again on each frame, so no other change to the engine's speed lasts.
    SetSpeed(_car, kFinishSpeed);
    float dt = Time::DeltaTime();
    glm::vec3 position = _car.physicsPosition() + _car.transform().Forward() * kFinishSpeed * dt;
    _car.Move(position);
    _car.transform().SetPosition(position);
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) wheels->AddSpinRotation(kFinishSpeed * dt, false);
}

void CarStateFinish::AddSkidmark() {
    // No marks up to 3 units per second, full strength from 23; at 13 the intensity is 0.5.
    float intensity = Clamp01((Speed(_car) - 3.0f) / 20.0f);
    if (intensity <= 0.0f) return;
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) wheels->AddSkidMark(intensity);
}

}  // namespace sv

/*
 * Moves the camera behind the racing car and, in a derived state, films the finish. The chase
 * computes targets for lens, offset, position, rotation and horizon from the car's speed, boost
 * and road chunk, and LateUpdate eases the camera towards them. The order within a frame matters:
 * position depends on the lens and the offset direction, and rotation depends on the new position.
 * The finish state replaces both OnEnter and LateUpdate, holding a fixed pose through its first
 * slow motion before it turns after the car and zooms.
 */
#include "racehud/camera/CameraStateRace.h"

#include <cmath>
#include <set>

#include "app/audio/AudioManager.h"
#include "core/UnitSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "race/GameManager.h"
#include "race/TimeManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/car/CarState.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDFlash.h"
#include "racehud/hud/HUDManager.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"
#include "visuals/CameraPostProcess.h"

namespace sv {

namespace {

// The radial blur uses the same speed as its full-strength mark.
constexpr float kFullSpeedKmh = 200.0f;  ///< Speed at which the lens reaches its race-speed settings.
/// Rotations whose dot product is at least this close to 1 count as equal.
constexpr float kQuaternionEqualTolerance = 1e-6f;

bool IsBoosting(const Car& car) {
    const CarEngine* engine = car.engine.Get();
    return engine && engine->GetEnabledBoost() != CarEngine::BoostType::None;
}

float SpeedKmh(const Car& car) {
    const CarEngine* engine = car.engine.Get();
    return engine ? UnitSystem::GetSpeed(engine->speedUnits(), UnitSystem::Speed::Kmh) : 0.0f;
}

/// The chunk the car last drove on; straight counts when there is none yet.
bool IsOnStraight(const Car& car) {
    const RoadChunk* chunk = car.lastRoadChunkVisited();
    return !chunk || chunk->IsStraight();
}

}  // namespace

// Targets.

float CameraStateRace::CalculateTargetFOV(CarCamera& carCamera) {
    Car* car = carCamera.car();
    if (!car) return carCamera.minSpeedFOV;
    // At 100 km/h this is 0.5, which puts the lens midway between its two speed settings. Above
    // 200 km/h it stays at 1.
    float t = Clamp01(SpeedKmh(*car) / kFullSpeedKmh);
    float fov = carCamera.minSpeedFOV + (carCamera.maxSpeedFOV - carCamera.minSpeedFOV) * t;
    // Added after the clamp, so a boost can take the lens past its maximum speed setting.
    if (IsBoosting(*car)) fov += carCamera.enabledBoostFOV;
    return fov;
}

float CameraStateRace::CalculateTargetOffsetY(CarCamera& carCamera) {
    Car* car = carCamera.car();
    // The sign is turned, so a positive setting lowers the camera during a boost.
    return carCamera.autoCarCameraOffset && car && IsBoosting(*car) ? -carCamera.autoCarCameraOffsetY : 0.0f;
}

glm::vec3 CameraStateRace::CalculateTargetOffsetDirection(CarCamera& carCamera) {
    Car* car = carCamera.car();
    if (!car) return carCamera.transform().Forward();
    glm::vec3 f = car->transform().Forward();
    const RoadChunk* chunk = car->lastRoadChunkVisited();
    if (!chunk) return f;
    // On a straight the road's direction is mixed in, which steadies the camera against small
    // steering moves. A weight of 0.25 takes three quarters from the car and one quarter from the
    // road.
    if (chunk->IsStraight()) {
        glm::vec3 r = chunk->GetForwardDirectionAtWorldPoint(car->transform().Position());
        return f * (1.0f - carCamera.straightRoadWeight) + r * carCamera.straightRoadWeight;
    }
    // Skidding matters on bends alone, as straights have returned above. The yaw transform
    // supplies the direction in which the body is turned.
    if (car->IsSkidding()) {
        const Transform* yaw = car->yaw.Get();
        glm::vec3 y = yaw ? yaw->Forward() : f;
        return f * (1.0f - carCamera.skiddingYawWeight) + y * carCamera.skiddingYawWeight;
    }
    return f;
}

glm::vec3 CameraStateRace::CalculateTargetPosition(CarCamera& carCamera, glm::vec3 d, float offsetY) {
    Car* car = carCamera.car();
    if (!car) return carCamera.transform().Position();
    const Transform& t = car->transform();
    glm::vec3 u = t.Up();
    const Camera* camera = carCamera.childCamera.Get();
    float fov = camera ? camera->fieldOfView : carCamera.minSpeedFOV;
    // Degrees by which the current lens is narrower than the low-speed setting: 60 against 55
    // gives 5, and a wider lens gives 0. The camera is shifted in proportion, to make up for the
    // narrower view.
    float k = std::max(0.0f, carCamera.minSpeedFOV - fov);
    // The offsets follow the car's own up axis, while `offsetY` is added along the world's
    // vertical.
    return t.Position() + d * carCamera.carDirectionCameraOffset + u * carCamera.upCameraOffset +
           k * (d * carCamera.fovPositionCorrectionForward + u * carCamera.fovPositionCorrectionUp) +
           glm::vec3(0.0f, offsetY, 0.0f);
}

glm::quat CameraStateRace::CalculateTargetRotation(CarCamera& carCamera) {
    Car* car = carCamera.car();
    glm::quat current = carCamera.transform().Rotation();
    if (!car) return current;
    const Transform& t = car->transform();
    glm::vec3 lookAt = t.Position() + t.Forward() * carCamera.lookAtCameraOffsetZ;
    // Measured from where the rig stands now, so the rig must already have its new position when
    // this is called.
    glm::vec3 direction = lookAt - carCamera.transform().Position();
    // With the rig on the look-at point there is no direction to turn to, so the rotation stays as
    // it is.
    if (glm::dot(direction, direction) < kNormalizeEpsilon * kNormalizeEpsilon) return current;
    return LookRotation(direction, {0.0f, 1.0f, 0.0f});
}

float CameraStateRace::CalculateTargetHorizon() const {
    Car* car = _carCamera.car();
    const RoadChunk* chunk = car ? car->lastRoadChunkVisited() : nullptr;
    const RoadSection* section = chunk ? chunk->section.Get() : nullptr;
    if (!section) return 0.0f;
    // Sections behind the one where the map was built may be absent from it; they count as level.
    auto it = _sectionHorizonMap.find(section->order);
    return it != _sectionHorizonMap.end() ? it->second : 0.0f;
}

// The chase view.

CameraStateRace::CameraStateRace(CarCamera& carCamera, CameraStateType type) : CameraState(carCamera, type) {}

void CameraStateRace::OnEnter() {
    Car* car = _carCamera.car();
    // The box is read once here, and UpdateLensEffects uses it later to find the car's rear.
    if (car) _localCarBounds = car->GetLocalCarBounds();
    if (CameraPostProcess* post = _carCamera.postProcess.Get()) {
        post->enableRadialBlur = true;
        post->radialBlurStep = 0.0f;
        post->vignettePower = _carCamera.vignettePowerRace;
    }
    if (HUDManager* hud = HUDManager::Current()) {
        if (HUD* panel = hud->hud.Get()) panel->EnablePlayerInfoBillboards(true);
    }
    // Starts the smoothing from its target, so the camera does not swing in from an unset
    // direction.
    _offsetDirection = CalculateTargetOffsetDirection();
    if (Transform* horizon = _carCamera.horizonRotator.Get()) horizon->SetLocalRotation(glm::quat(1, 0, 0, 0));
    BuildHorizonMap();
}

void CameraStateRace::BuildHorizonMap() {
    // Walks forward from the car's current section and stores one roll per section order. Without
    // a chunk the map stays empty, and LateUpdate tries again later.
    _sectionHorizonMap.clear();
    Car* car = _carCamera.car();
    const RoadChunk* chunk = car ? car->lastRoadChunkVisited() : nullptr;
    std::set<const RoadSection*> seen;  // A broken chain that loops must not hang the walk.
    for (RoadSection* section = chunk ? chunk->section.Get() : nullptr; section && seen.insert(section).second;
         section = section->nextSection.Get()) {
        float roll = 0.0f;
        // The first chunk stands for the whole section. With a maximum of 5 degrees, a left bend
        // gets -5, a right bend 5, and a straight 0.
        const RoadChunk* first = section->GetFirstChunk();
        if (first && first->data && !first->IsStraight()) {
            roll = first->data->IsLeftCurve() ? -_carCamera.maxHorizonRotation : _carCamera.maxHorizonRotation;
        }
        _sectionHorizonMap[section->order] = roll;
    }
}

void CameraStateRace::LateUpdate() {
    Car* car = _carCamera.car();
    Camera* camera = _carCamera.childCamera.Get();
    if (!car || !camera) return;
    // A race entered before the car touched the road learns the road's bends once it does.
    if (_sectionHorizonMap.empty() && car->lastRoadChunkVisited()) BuildHorizonMap();

    float dt = Time::DeltaTime();
    Transform& rig = _carCamera.transform();
    bool straight = IsOnStraight(*car);

    // Comes before the position, which is corrected by the field of view set here.
    camera->fieldOfView =
        SmoothDamp(camera->fieldOfView, CalculateTargetFOV(), _fovVelocity, _carCamera.smoothFOVTime, dt);
    // The step is the frame time itself, so the offset changes by one unit per second: 0.5 units
    // take half a second.
    autoOffsetY = MoveTowards(autoOffsetY, CalculateTargetOffsetY(), dt);

    // The old position is needed twice below, for the camera's height in a crash and for the
    // scroll speed.
    glm::vec3 p0 = rig.Position();
    _offsetDirection = SmoothDamp(_offsetDirection, CalculateTargetOffsetDirection(), _smoothOffsetVelocity,
                                  _carCamera.smoothOffsetTime, dt);
    glm::vec3 position = CalculateTargetPosition();
    // In a crash the camera keeps its height and follows the car horizontally, so a car thrown
    // upwards does not lift the view.
    if (car->HasState(CarStateType::Crash)) position.y = p0.y;
    rig.SetPosition(position);
    // A stopped clock would mean dividing by zero, so the last scroll values are kept. Moving 0.5
    // units in 0.02 seconds gives a speed of 25.
    if (dt > 0.0f) {
        glm::vec3 moved = position - p0;
        _carCamera.scrollSpeed = glm::length(moved) / dt;
        _carCamera.scrollVector = Normalized(moved);
    }

    glm::quat q0 = rig.Rotation();
    glm::quat q1 = CalculateTargetRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. The upper
    // limit keeps rounding from handing acos a value above 1, which would give NaN.
    float dot = std::min(std::abs(glm::dot(q0, q1)), 1.0f);
    if (dot < 1.0f - kQuaternionEqualTolerance) {
        // The dot product is the cosine of half the angle between the rotations, so the result is
        // doubled.
        float a = 2.0f * std::acos(dot) * kRadToDeg;
        if (a > 0.0f) {
            float smoothing = straight ? _carCamera.smoothRotationTimeStraight : _carCamera.smoothRotationTimeCurve;
            float remaining = SmoothDamp(a, 0.0f, _smoothRotationVelocity, smoothing, dt);
            // The damped angle becomes a share of the turn: from 10 degrees apart with 8
            // remaining, the rig turns 0.2 of the way.
            rig.SetRotation(Slerp(q0, q1, 1.0f - remaining / a));
        }
    }

    if (Transform* horizon = _carCamera.horizonRotator.Get()) {
        float h = horizon->LocalEulerAngles().z;
        // Brings the angle into the signed range, so that 355 becomes -5 and the horizon levels by
        // the short way round.
        if (h > 180.0f) h -= 360.0f;
        float smoothing =
            straight ? _carCamera.smoothHorizonRotationTimeStraight : _carCamera.smoothHorizonRotationTimeCurve;
        h = SmoothDamp(h, CalculateTargetHorizon(), _smoothHorizonRotationVelocity, smoothing, dt);
        horizon->SetLocalRotation(EulerToQuat({0.0f, 0.0f, h}));
    }
    UpdateLensEffects(*car, dt);
}

void CameraStateRace::UpdateLensEffects(Car& car, float dt) {
    CameraPostProcess* post = _carCamera.postProcess.Get();
    Camera* camera = _carCamera.childCamera.Get();
    if (!post || !camera) return;
    const CarCamera& r = _carCamera;
    bool boosting = IsBoosting(car);
    // Like the values below, it moves by at most the frame time per call, that is one unit per
    // second, so switching a boost on or off blends in.
    post->vignettePower = MoveTowards(post->vignettePower, boosting ? r.vignettePowerBoost : r.vignettePowerRace, dt);
    // A boost asks for the full blur at any speed. Otherwise it grows with speed, and 50 km/h
    // gives a quarter.
    float step =
        boosting ? r.radialBlurStepMaxSpeed : r.radialBlurStepMaxSpeed * Clamp01(SpeedKmh(car) / kFullSpeedKmh);
    float minDistance = boosting ? r.radialBlurMinDistanceBoost : r.radialBlurMinDistance;
    float maxDistance = boosting ? r.radialBlurMaxDistanceBoost : r.radialBlurMaxDistance;
    float vertical = boosting ? r.radialBlurVerticalFactorBoost : r.radialBlurVerticalFactor;
    bool autoCentre = boosting ? r.radialBlurAutoCenterScreenCoordsBoost : r.radialBlurAutoCenterScreenCoords;
    glm::vec2 centre = boosting ? r.radialBlurCenterScreenCoordsBoost : r.radialBlurCenterScreenCoords;
    if (autoCentre) {
        // The car's rear on screen: the middle of its box's back face.
        glm::vec3 rear{_localCarBounds.center.x, _localCarBounds.center.y, _localCarBounds.Min().z};
        // Projected with the camera as LateUpdate has just placed it, so the blur centre matches
        // this frame's view.
        centre = glm::vec2(camera->WorldToViewportPoint(car.transform().TransformPoint(rear)));
    }
    post->radialBlurStep = MoveTowards(post->radialBlurStep, step, dt);
    post->radialBlurMinDistance = MoveTowards(post->radialBlurMinDistance, minDistance, dt);
    post->radialBlurMaxDistance = MoveTowards(post->radialBlurMaxDistance, maxDistance, dt);
    post->radialBlurVerticalFactor = MoveTowards(post->radialBlurVerticalFactor, vertical, dt);
    glm::vec2 c = post->radialBlurCenterScreenCoords;
    glm::vec2 towards = centre - c;
    float length = glm::length(towards);
    // Moves the centre in a straight line: from 0.1 away, a frame of 0.02 seconds covers 0.02.
    // Within one step it lands on the target, which also avoids dividing by a zero length.
    post->radialBlurCenterScreenCoords = length <= dt || length == 0.0f ? centre : c + towards / length * dt;
}

void CameraStateRace::OnExit() {
    // The finish state inherits this exit.
    if (CameraPostProcess* post = _carCamera.postProcess.Get()) post->enableRadialBlur = false;
}

// The finish view.

CameraStateFinish::CameraStateFinish(CarCamera& carCamera)
    : CameraStateRace(carCamera, CameraStateType::Finish),
      _firstSlowMo(std::make_shared<TimeManager::SlowMotionConfig>(kSlowMotionScale, kFixedPoseSeconds)),
      _secondSlowMo(std::make_shared<TimeManager::SlowMotionConfig>(kSlowMotionScale, kSlowMotionSeconds,
                                                                    kSlowMotionOutSeconds, Ease::Linear)) {}

// Does not call the chase view's OnEnter, so the blur, the billboards and the horizon map are left
// as they were.
void CameraStateFinish::OnEnter() {
    GameManager* game = GameManager::Current();
    if (TimeManager* time = game ? game->timeManager.Get() : nullptr) {
        // Both slow motions are added together. The first also serves as the clock for the fixed
        // pose, which is why LateUpdate asks whether it has finished.
        time->AddSlowMotion(_firstSlowMo);
        time->AddSlowMotion(_secondSlowMo);
    }
    if (HUDManager* hud = HUDManager::Current()) {
        if (HUDFlash* flash = hud->flash.Get()) flash->FlashOut(kFlashSeconds, glm::vec4(1.0f), true);
    }
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->TransitionToSnapshot(audio->bulletTimeMixer, kSnapshotSeconds);
        AudioManager::PlayOneShot(audio->audioClipCameraWoosh, audio->guiSource.Get(), AudioManager::AudioGroup::None);
    }
}

void CameraStateFinish::LateUpdate() {
    Camera* camera = _carCamera.childCamera.Get();
    if (!camera) return;
    // The finish view moves the camera object itself, not the rig that the chase view moves.
    Transform& t = camera->transform();
    // Written on every frame, so the camera stays at the finish spot during the turn and the zoom
    // too.
    t.SetPosition(finishCameraState.position);
    if (!_firstSlowMo->HasFinished()) {
        t.SetRotation(EulerToQuat(finishCameraState.rotation));
        camera->fieldOfView = finishCameraState.fov;
        return;
    }
    float dt = Time::DeltaTime();
    if (Car* car = _carCamera.car()) {
        glm::vec3 toCar = car->transform().Position() - t.Position();
        // With the car exactly at the camera there is no direction to face, so the rotation is
        // kept.
        if (glm::dot(toCar, toCar) > kNormalizeEpsilon * kNormalizeEpsilon) {
            // Turns by a share of the remaining angle, so the movement slows as it closes in: a
            // rate of 2 with a frame of 0.02 seconds would cover 4 percent.
            t.SetRotation(Slerp(t.Rotation(), LookRotation(toCar), kFollowTurnRate * dt));
        }
    }
    // Unlike the turn, the zoom runs at a constant rate and stops exactly at its target.
    camera->fieldOfView = MoveTowards(camera->fieldOfView, kZoomFOV, kZoomRate * dt);
}

}  // namespace sv

// The drift: two angles driven apart each physics step, the body's drift angle (the yaw transform) and the travel
// heading (the root), which follows a target chunk's road direction offset by a deviation angle.
#include <cmath>
#include <memory>

#include "core/UnitSystem.h"
#include "engine/math/Quaternions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/RaceMath.h"
#include "race/RacerEntry.h"
#include "race/Trick.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "race/car/CarFeedback.h"
#include "race/car/CarStates.h"
#include "race/car/CarWheelSystem.h"
#include "race/drivers/ControlHandler.h"
#include "racehud/hud/SkidMeter.h"
#include "track/RoadChunk.h"
#include "track/RoadSurfaceData.h"

namespace sv {

using race::Clamp01;
using race::InverseLerp;
using race::Lerp;
using race::MoveTowards;

namespace {
constexpr float kStraightDeviationRamp = 1.3f;         ///< Seconds on a straight until the deviation follows the body.
constexpr float kCurveDeviationStraightStart = 0.35f;  ///< Fraction of the max deviation, drift begun on a straight.
constexpr float kCurveDeviation = 0.25f;
constexpr float kOvershootMark = 999.0f;   ///< Time on straight that marks a steered overshoot.
constexpr float kSkidmarkMinAngle = 5.0f;  ///< Degrees of drift angle from which the wheels mark the road.

// Uses the same signs as the steering value `s`, left -1 and right 1, so a positive product of the
// two means steering into the curve and a negative one steering against it. A straight or a chunk
// without data gives 0.
float CurveSign(const RoadChunk* chunk) {
    if (!chunk || !chunk->data) return 0.0f;
    if (chunk->data->IsLeftCurve()) return -1.0f;
    if (chunk->data->IsRightCurve()) return 1.0f;
    return 0.0f;
}

// Signed degrees of the body against the travel heading, folded so that 350 reads as -10. Without
// a yaw transform it is 0.
float DriftAngle(const Car& car) {
    Transform* yaw = car.yaw.Get();
    return yaw ? race::Fold180(QuatToEuler(yaw->LocalRotation()).y) : 0.0f;
}
}  // namespace

CarStateSkid::CarStateSkid(Car& car) : CarState(car, CarStateType::Skid) {
    _canBoost = true;
    _canJump = true;
    _canBrake = true;
}

float CarStateSkid::GetMaxYawAcceleration() const {
    float speed = _car.engine ? _car.engine->speedUnits() : 0.0f;
    // Four times the kick that `OnEnter` gives at the same speed, as the factors 2.0 and 0.5 show.
    return _car.yawSpeedPerUnit * speed * 2.0f;
}

void CarStateSkid::OnEnter() {
    _straightStamina = SKID_STRAIGHT_STAMINA;
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) {
        wheels->PlaySkidEffects();
        wheels->ResetSkidmarkIndex();
        wheels->AddSkidMark(0.0f);
    }
    if (CarAudio* audio = _car.carAudio.Get()) {
        audio->UpdateAudioClipSkid();
        audio->PlayAudioClipSkidding();
        audio->UpdateAudioClipMoving();
        audio->PlayAudioClipMoving();
    }
    ControlHandler* driver = _car.controlHandler();
    float s = driver && driver->IsSteerLeft() ? -1.0f : (driver && driver->IsSteerRight() ? 1.0f : 0.0f);
    float speed = _car.engine ? _car.engine->speedUnits() : 0.0f;
    // The drift opens with a kick toward the steered side; without steering it starts at zero and
    // `FixedUpdate` has to build it up.
    _yawAcceleration = _car.yawSpeedPerUnit * speed * 0.5f * s;
    if (_car.engine) _car.engine->skidFactor = 1.0f;
    if (SkidMeter* meter = _car.IsLocalPlayer() ? carfeedback::RoadSkidMeter() : nullptr) {
        meter->EnableMeter(true);
        meter->StartNew();
    }
}

void CarStateSkid::FixedUpdate() {
    float dt = Time::DeltaTime();
    if (dt <= 0.0f) return;
    CarEngine* engine = _car.engine.Get();
    if (!engine) return;
    ControlHandler* driver = _car.controlHandler();
    float s = driver && driver->IsSteerLeft() ? -1.0f : (driver && driver->IsSteerRight() ? 1.0f : 0.0f);
    bool steering = s != 0.0f;
    float speed = engine->speedUnits();
    Transform& root = _car.transform();
    Transform* yaw = _car.yaw.Get();

    // 1. The target chunk: the current one, unless the player steers against its curve.
    float g = _car.GetGripOnCurrentSurface();
    RoadChunk* current = _car.lastRoadChunkVisited();
    float c = CurveSign(current);
    // In a left curve (c = -1) steering right (s = 1) gives -1, so the earlier target is kept. The
    // first step takes the current chunk in any case, as there is no earlier one.
    if (current && (s * c >= 0.0f || !_targetChunk)) _targetChunk = *current;
    RoadChunk* target = _targetChunk.Get();
    if (!target) target = current;
    if (!target) return;

    // 2.
    const RoadSurfaceData* surface = _car.lastRoadSurfaceVisited();
    // Off any known surface the last limit stays in use. The floor on the next line keeps the
    // divisions by `M` below finite.
    if (surface) _lastRoadSurfaceMaxSkidAngle = surface->maxSkidYawAngle;
    float M = std::max(_lastRoadSurfaceMaxSkidAngle, 1e-3f);
    glm::vec3 r = target->GetForwardDirectionAtWorldPoint(root.Position());
    float y = DriftAngle(_car);
    float alpha = race::Angle(root.Forward(), r);
    float h = CurveSign(target);
    bool targetStraight = target->IsStraight();

    // 3. A steered drift begun on a straight keeps the larger deviation in the curve that follows.
    _applyStraightMaxDeviationOnSteer = targetStraight || (s * h > 0.0f && _applyStraightMaxDeviationOnSteer);

    // 4. Deviation of the heading from the road.
    float T;
    if (targetStraight) {
        // With a drift angle of 20 degrees, 0.65 seconds on the straight give a target of 10. The
        // overshoot mark of 999 is far past the ramp and gives the full 20.
        T = y * InverseLerp(0.0f, kStraightDeviationRamp, _elapsedTimeOnStraight);
    } else if (y * h > 0.0f) {
        // Body turned into the curve: the target is a fixed share of the maximum, 14 or 10 degrees
        // for a maximum of 40, and 0 when nobody steers.
        T = s * (_applyStraightMaxDeviationOnSteer ? kCurveDeviationStraightStart : kCurveDeviation) *
            _car.rotationMaxRoadDeviationAngle;
    } else {
        T = y;
    }
    // The deviation moves by at most half its maximum per second, so a sudden change of target, as
    // at a chunk border, does not jerk the heading.
    _lastTargetRoadDeviationAngle =
        MoveTowards(_lastTargetRoadDeviationAngle, T, _car.rotationMaxRoadDeviationAngle * 0.5f * dt);
    float D = _lastTargetRoadDeviationAngle;

    // 5. The drift angle wanted.
    float m = (s * h < 0.0f || speed < _car.GetSkidSpeedUnits(true)) ? 0.0f : s * M;

    // 6. Yaw acceleration.
    if (s * _yawAcceleration < 0.0f) {
        // Steering against the present turn costs one step at zero before acceleration builds up
        // the other way.
        _yawAcceleration = 0.0f;
    } else {
        // Without steering the push goes against the present drift angle, back toward zero.
        float d = steering ? s : (y > 0.0f ? -1.0f : 1.0f);
        float k = 1.0f;
        if (!(y * m > 0.0f)) {
            glm::vec3 bodyForward = yaw ? yaw->Forward() : root.Forward();
            // Unless the body is already angled to the wanted side, the push is stronger the
            // further it points away from the road: in a curve 2 when aligned and 10 at a right
            // angle, on a straight 2 and 3.
            k = Lerp(targetStraight ? 3.0f : 10.0f, 2.0f, glm::dot(bodyForward, r));
            if (!steering) k *= 0.5f;
        }
        _yawAcceleration += k * d * _car.yawSpeedPerUnit * speed * dt;
        float limit = GetMaxYawAcceleration();
        _yawAcceleration = std::clamp(_yawAcceleration, -limit, limit);
    }

    // 7. While the turn still points outward, the full angle stays the target.
    if ((m - y) * _yawAcceleration < 0.0f) m = _yawAcceleration > 0.0f ? M : -M;

    // 8. Drift-angle turn rate.
    float v = std::abs(_yawAcceleration);
    if (targetStraight) v *= 2.0f;
    if (!steering) {
        if (y * h > 0.0f) {
            // A body turned into the curve straightens at a quarter of the rate when the player
            // lets go, so the drift carries on through the curve.
            v *= 0.25f;
        } else if (targetStraight) {
            // After letting go on a straight the rate climbs from 35 percent to full within half a
            // second.
            v *= Lerp(0.35f, 1.0f, 2.0f * _elapsedTimeOnStraight);
        }
    }

    // 9. Heading turn rate, degrees per second.
    float chunkLength = target->Length();
    // Turn per unit of road: 90 over 30 units gives 3. Gentler bends and straights fall back on
    // the floor of 1 below, so the heading can still turn there.
    float curvature = chunkLength > 0.0f ? std::abs(static_cast<float>(target->Angle())) / chunkLength : 0.0f;
    float E =
        std::max(1.0f, curvature) * _car.rotationSpeedOnSkidSteerPerUnit * speed * Lerp(0.25f, 1.0f, std::abs(y) / M);
    if (s * y < 0.0f) {
        float q = Clamp01(1.0f - std::abs(y) / M);
        // Countersteering slows the heading while the body is far out: at half the maximum angle
        // 0.5 squared leaves a quarter, at the full angle nothing.
        E *= q * q;
    }
    if (!steering && y * h > 0.0f) E *= 0.5f;

    // 10. Time on straight.
    if (targetStraight) {
        if (alpha > std::abs(D) && steering) {
            // The heading points further off the road than the deviation allows. The mark takes
            // effect in step 4 of the next physics step, which then skips the ramp.
            _elapsedTimeOnStraight = kOvershootMark;
        } else if (alpha <= std::abs(D)) {
            // Time counts only while the heading lies within the deviation; outside it without
            // steering, the clock stands still.
            _elapsedTimeOnStraight += dt;
            E *= 0.65f;
            if (!steering) E *= 0.5f;
        }
    } else {
        _elapsedTimeOnStraight = 0.0f;
    }

    // 11. Stamina: a long drift on a straight is forced back in line.
    if (current && current->IsStraight()) {
        // Drains faster at low speed and small angles. At speed 170 and the full angle it loses
        // 0.5 * 1/3, about 0.17 per second, and four times that without steering.
        _straightStamina -= (steering ? 1.0f : 4.0f) * InverseLerp(300.0f, 40.0f, speed) * Time::DeltaTime() *
                            InverseLerp(1.5f, 0.0f, std::abs(y) / M);
        if (_straightStamina <= 0.0f) {
            if (y * _yawAcceleration > 0.0f) {
                v *= 0.25f;
                _yawAcceleration = 0.0f;
            }
            // Stamina keeps falling below zero, so this minimum rate grows and the pull back into
            // line gets stronger the longer the drift is held.
            v = std::max(v, -_straightStamina * speed * _car.yawSpeedPerUnit);
            m = 0.0f;
        }
    } else {
        _straightStamina = SKID_STRAIGHT_STAMINA;
    }

    // 12. The drift angle turns.
    if (yaw) {
        float turned = race::MoveTowardsAngle(y, m, v * dt);
        yaw->SetLocalRotation(race::YawRotation(turned));
    }
    // Read again because the steps below need the angle after the turn. The engine takes
    // `yawPercentage` from here for its refill.
    y = DriftAngle(_car);
    _car.yawPercentage = std::abs(y) / M;

    // 13. The travel heading.
    glm::vec3 rp = target->GetForwardDirectionAtWorldPoint(_car.physicsPosition());
    glm::vec3 wanted = race::TurnAboutUp(rp, D);
    glm::vec3 f = root.Forward();
    // The car moves along the old heading; the new one counts from the next step.
    glm::vec3 position = root.Position() + f * speed * dt;
    glm::vec3 forward = race::RotateTowards(f, wanted, E * dt);
    _car.Move(position);
    _car.Rotate(LookRotation(forward));

    // 14. Body roll.
    if (Transform* body = _car.pitchAndRoll.Get()) {
        // More grip lowers the angle at which full roll is reached, from the surface's maximum
        // toward its minimum.
        float full = surface ? Lerp(surface->maxSkidYawAngle, surface->minSkidYawAngle, g) : M;
        float roll = full > 0.0f ? _car.maxBodyworkRoll() / full * y : 0.0f;
        body->SetLocalRotation(EulerToQuat({0.0f, 0.0f, roll}));
    }

    // 15. Skid factor: a small drift angle grips fully.
    float top = engine->GetCurrentMaxSpeedUnits();
    float q = top > 0.0f ? speed / top : 0.0f;
    float gp = Lerp(g, 1.0f, 1.0f - Clamp01(std::abs(y) / M));
    // With gp = 0.6, a speed ratio of 0.3 gives 1 - 0.5 = 0.5, still accelerating, while 0.8 gives
    // -(0.6 + 0.4 * 0.8) = -0.92, which slows the car.
    engine->skidFactor = q > gp ? -Lerp(gp, 1.0f, q) : 1.0f - InverseLerp(0.0f, gp, q);

    // 16. The end.
    if (_car.IsFinishLineCrossed()) {
        _car.stateMachine()->SetState(CarStateType::Finish);
        return;
    }
    if (race::Approximately(y, 0.0f) && race::Approximately(m, 0.0f)) {
        if (yaw) {
            // The leftover yaw goes into the root before the reset, so the body keeps its
            // direction in the world.
            _car.Rotate(_car.physicsRotation() * yaw->LocalRotation());
            yaw->SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
        _car.stateMachine()->SetState(CarStateType::Move);
    }
}

void CarStateSkid::Update() {
    float y = DriftAngle(_car);
    float M = std::max(_lastRoadSurfaceMaxSkidAngle, 1e-3f);
    if (std::abs(y) > kSkidmarkMinAngle) {
        if (CarWheelSystem* wheels = _car.wheelSystem.Get()) wheels->AddSkidMark(std::abs(y) / M);
    }
    if (CarAudio* audio = _car.carAudio.Get()) {
        audio->UpdateAudioClipSkid();
        audio->SetSkidVolume(1.0f);
        audio->UpdateAudioClipMoving();
    }
    if (!_car.IsLocalPlayer()) return;
    float speed = _car.engine ? _car.engine->speedUnits() : 0.0f;
    float units = Time::DeltaTime() * speed;
    _trickQuantity += units;
    if (SkidMeter* meter = carfeedback::RoadSkidMeter()) meter->UpdateWithUnits(units);
    // Shorter drifts create no trick, and so earn neither money nor mission progress in `OnExit`.
    if (_trickQuantity > kTrickMinimumUnits) {
        GameManager* game = GameManager::Current();
        if (!_trick && game) {
            _trick = std::make_shared<Trick>(Trick::TrickType::Drift, 0, 0, false);
            // The game shares this object, so later changes to `quantity` reach it without another
            // call.
            game->AddTrick(_trick);
        }
        if (_trick) _trick->quantity = static_cast<int>(_trickQuantity);
    }
}

void CarStateSkid::OnExit() {
    if (Transform* yaw = _car.yaw.Get()) {
        // Only the turn about the vertical axis survives: body and travel heading become one, so a
        // drift cut short, by a jump for instance, goes on where the nose points.
        float heading = race::Fold180(QuatToEuler(_car.physicsRotation() * yaw->LocalRotation()).y);
        _car.Rotate(race::YawRotation(heading));
        yaw->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (Transform* body = _car.pitchAndRoll.Get()) body->SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) {
        wheels->AddSkidMark(0.0f);
        wheels->StopSkidEffects();
    }
    if (CarAudio* audio = _car.carAudio.Get()) {
        audio->FadeOutAndStopSkidVolume();
        audio->StopAudioClipMoving();
    }
    if (CarEngine* engine = _car.engine.Get()) {
        // The throttle is pressed on leaving, whatever it was during the drift.
        engine->gas = true;
        engine->skidFactor = 1.0f;
    }
    _car.yawPercentage = 0.0f;
    if (SkidMeter* meter = _car.IsLocalPlayer() ? carfeedback::RoadSkidMeter() : nullptr) meter->EnableMeter(false);
    if (_trick) {
        float metres = UnitSystem::GetDistanceConversion(static_cast<float>(_trick->quantity),
                                                         UnitSystem::Distance::Units, UnitSystem::Distance::Meters);
        NotifyDailyMission(DailyMissionType::DriftMeters, race::RoundToInt(metres));
        _trick->money = static_cast<int>(std::floor(Trick::moneyDriftPerUnit * static_cast<float>(_trick->quantity)));
        // Set last, so the sum is in place once the shared trick counts as finished.
        _trick->isFinished = true;
    }
}

}  // namespace sv

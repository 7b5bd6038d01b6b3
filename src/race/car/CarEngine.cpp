/*
 * Turns gas, gear, boost and brake into the car's speed and engine rpm. Setup derives the start
 * bands and gear tables from the skills and must come first, since Step does nothing until then.
 * Each Step settles rpm and gear, then moves the speed with those values, and last runs down the
 * boost, brake and wheel spin. The neutral flag links the parts: a gear change sets it, and the
 * speed is held until the shift time has passed. Car routines watch the boost and brake state to
 * know when their effects must end.
 */
#include "race/car/CarEngine.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "race/RaceMath.h"

namespace sv {

using race::Approximately;
using race::InverseLerp;
using race::Lerp;
using race::MoveTowards;

namespace {
constexpr float kTorquePeakFraction = 0.85f;  ///< Of max rpm: full torque below, fading above.
// Compared with the rpm that the road speed would give in a gear. The gap between the two
// fractions keeps the gearbox from hunting between neighbouring gears.
constexpr float kDownshiftFraction = 0.6f;
constexpr float kUpshiftFraction = 0.93f;
constexpr float kBrakeDecelerationPerSecond = 0.4f;  ///< Fraction of the speed lost per second of braking.
constexpr float kBrakeDuration = 1.0f;               ///< Seconds.
constexpr float kShiftRPMDropPerSecond = 0.1f;       ///< Fraction of max rpm per second during a gear change.
constexpr float kBackfireMinInterval = 0.2f;         ///< Seconds.
constexpr float kBackfireMaxInterval = 0.4f;
}  // namespace

void CarEngine::Setup(const CarEngineSkills& skills, bool isTutorial) {
    _skills = skills;
    // The gear tables cannot be indexed beyond the seven ratios; a data fault is kept in range rather than read
    // past the end.
    _skillNumGears = std::clamp(skills.gears, 1, kMaxGears);
    _minRPM = kMinRPM;
    _boostRemainingInSeconds = skills.boostInitialFill;
    // Raises the rpm limit in proportion to the boost's extra speed: 8000 rpm, a top speed of 100
    // and a boost of 20 give 1600. A top speed of 0 gives no increase instead of a division by
    // zero.
    _boostIncRPM = skills.maxSpeed > 0.0f ? skills.maxRPM * (skills.boostIncSpeed / skills.maxSpeed) : 0.0f;

    float maxRPM = skills.maxRPM;
    if (isTutorial) {
        _rpmNiceLowStart = 0.5f * maxRPM;
        _rpmBestStart = 0.65f * maxRPM;
        _rpmNiceHighStart = 0.85f * maxRPM;
        _rpmSkidStart = maxRPM + 1.0f;  // Above the limit: no wheel spin in the tutorial.
    } else {
        // Faster cars get narrower bands.
        float band = Lerp(0.2f, 0.05f, InverseLerp(30.0f, 120.0f, skills.maxSpeed)) * maxRPM;
        // The best band is centred on 0.75 of max rpm. With 8000 rpm and a top speed of 75 the
        // band is 1000 wide: nice from 4500, best from 5500, nice again from 6500 and wheel spin
        // from 7500.
        _rpmBestStart = 0.75f * maxRPM - band / 2.0f;
        _rpmNiceLowStart = _rpmBestStart - band;
        _rpmNiceHighStart = _rpmBestStart + band;
        _rpmSkidStart = _rpmBestStart + 2.0f * band;
    }

    int n = _skillNumGears;
    _gearMaxSpeeds.assign(static_cast<std::size_t>(n), 0.0f);
    _gearNormalizedRatios.assign(static_cast<std::size_t>(n), 0.0f);
    // The gear count was clamped to at least 1, so this index is valid.
    float topRatio = kGearRatios[static_cast<std::size_t>(n - 1)];
    for (int i = 0; i < n; ++i) {
        float ratio = kGearRatios[static_cast<std::size_t>(i)];
        // The highest available gear reaches the full top speed with a normalized ratio of 1. A
        // gear with twice its ratio tops out at half that speed but accelerates twice as hard.
        _gearMaxSpeeds[static_cast<std::size_t>(i)] = skills.maxSpeed * topRatio / ratio;
        _gearNormalizedRatios[static_cast<std::size_t>(i)] = ratio / topRatio;
    }
    _speedUnits = 0.0f;
    _rpm = 0.0f;
    _gear = 1;
    _boostType = BoostType::None;
    // The car begins in first gear but in neutral and not started, so the rpm stays at 0 and no
    // drive reaches the wheels.
    _neutral = true;
    _started = false;
    _isSetUp = true;
}

// A result of 0 means that no timer applies. Step relies on this to tell timed boosts from Input,
// which lasts until its reserve is used up.
float CarEngine::GetTimeForTemporaryBoost(BoostType type) {
    switch (type) {
        case BoostType::None: return 0.0f;
        case BoostType::Start: return 1.0f;
        case BoostType::Coin: return 0.5f;
        case BoostType::Racebreaker: return 0.5f;
        case BoostType::Input: return 0.0f;
        case BoostType::Floor: return 1.0f;
    }
    return 0.0f;
}

float CarEngine::BoostAddedAcceleration(BoostType type) const {
    switch (type) {
        case BoostType::None: return 0.0f;
        case BoostType::Start:
            return _perfectStartAcceleration * (_skills.boostIncAcceleration + _skills.startBoostIncAcceleration);
        case BoostType::Coin: return 0.1f * _skills.boostIncAcceleration;
        case BoostType::Racebreaker: return 0.2f * _skills.boostIncAcceleration;
        case BoostType::Input:
        case BoostType::Floor: return _skills.boostIncAcceleration;
    }
    return 0.0f;
}

float CarEngine::BoostAddedSpeed(BoostType type) const {
    switch (type) {
        case BoostType::None: return 0.0f;
        case BoostType::Start:
        case BoostType::Coin:
        case BoostType::Racebreaker: return 0.2f * _skills.boostIncSpeed;
        case BoostType::Input:
        case BoostType::Floor: return _skills.boostIncSpeed;
    }
    return 0.0f;
}

// Wheel spin takes away acceleration: a grip loss of 0.25 leaves three quarters of it, and a loss
// of 1 leaves none.
float CarEngine::GetCurrentAccelerationUnits() const {
    return Lerp(_skills.acceleration + BoostAddedAcceleration(_boostType), 0.0f, _wheelSpinGripLoss);
}

float CarEngine::GetCurrentMaxSpeedUnits() const {
    return _skills.maxSpeed + BoostAddedSpeed(_boostType);
}

float CarEngine::GetCurrentMaxRPM() const {
    return _skills.maxRPM + (_boostType != BoostType::None ? _boostIncRPM : 0.0f);
}

// Gears count from 1, and one outside the table gives 0. At speed 40 in a gear that tops out at
// 50, a limit of 8000 rpm gives 6400. The result is not capped, so a speed above the gear's top
// reads above the limit.
float CarEngine::CalcSpeedRPMWithGear(int gear) const {
    if (gear < 1 || gear > static_cast<int>(_gearMaxSpeeds.size())) return 0.0f;
    float top = _gearMaxSpeeds[static_cast<std::size_t>(gear - 1)];
    return top > 0.0f ? _skills.maxRPM * _speedUnits / top : 0.0f;
}

bool CarEngine::CanEnableBoost(BoostType type) const {
    // The numeric order of the boost types is their priority. A running boost can be replaced only
    // by a higher one, and the same type cannot be restarted while it runs.
    if (static_cast<int>(type) <= static_cast<int>(_boostType)) return false;
    if (type == BoostType::Input) {
        // The minimum reserve applies only to switching on; once running, the boost may drain to
        // zero.
        return _boostRemainingInSeconds >= BOOST_MIN_PERC_TO_ACTIVATE * _skills.boostCapacity;
    }
    return true;
}

void CarEngine::RefillBoost(float seconds) {
    // The capacity must not be negative, because std::clamp needs its lower bound to be no greater
    // than its upper one.
    _boostRemainingInSeconds = std::clamp(_boostRemainingInSeconds + seconds, 0.0f, _skills.boostCapacity);
}

void CarEngine::ConsumeBoost(float seconds) {
    _boostRemainingInSeconds = std::clamp(_boostRemainingInSeconds - seconds, 0.0f, _skills.boostCapacity);
}

void CarEngine::EnableNeutral(bool enable, bool shiftingUp, bool shiftingDown) {
    _neutral = enable;
    _shiftingUp = shiftingUp;
    _shiftingDown = shiftingDown;
    // The shift timer is armed only for a gear change. Neutral requested without a shift direction
    // has no timer and lasts until another call ends it.
    if (shiftingUp || shiftingDown) _changingGearNeutralRemainingTimeInSeconds = _skills.gearsNeutralTime;
}

CarEngine::StartType CarEngine::ClassifyStart(float rpm) const {
    // The thresholds are tested from the highest down, so the order matters: a Nice result is
    // possible both above and below the Best band.
    if (rpm >= _rpmSkidStart) return StartType::Skid;
    if (rpm >= _rpmNiceHighStart) return StartType::Nice;
    if (rpm >= _rpmBestStart) return StartType::Best;
    if (rpm >= _rpmNiceLowStart) return StartType::Nice;
    return StartType::Normal;
}

void CarEngine::ResetBackfireExhaustTime() {
    // A new random wait after each backfire keeps the bangs from falling into a regular beat.
    _timeForBackfireExhaust = Random::Range(kBackfireMinInterval, kBackfireMaxInterval);
}

void CarEngine::EnableBrake(bool enable) {
    if (enable) {
        // Enabling a brake that is already on leaves its timer alone, so repeated calls cannot
        // stretch the braking.
        if (!_brake) {
            _brakeElapsed = 0.0f;
            _brake = true;
        }
    } else {
        _brake = false;
    }
}

float CarEngine::CalcSpeedUnits(float gas, int gear, const std::vector<float>& gearRatios, float unboostedAcceleration,
                                float acceleration, float speed, float topSpeed, float rpm, float minRPM, float maxRPM,
                                float grip, float skidFactor, float dt) {
    // Torque climbs from 0.3 at minimum rpm to 1 at 85 percent of the limit, then eases to 0.9.
    // With a limit of 8000 rpm the peak is at 6800.
    float k = kTorquePeakFraction * maxRPM;
    float torque =
        rpm < k ? Lerp(0.3f, 1.0f, InverseLerp(minRPM, k, rpm)) : Lerp(1.0f, 0.9f, InverseLerp(k, maxRPM, rpm));
    // Each gear above the first costs a tenth of the torque, so fourth gear keeps 0.7.
    torque *= 1.0f - 0.1f * static_cast<float>(gear - 1);
    // Over the last fifth before top speed the torque fades to half, so the car approaches its
    // limit gradually.
    if (speed > 0.8f * topSpeed) torque *= Lerp(1.0f, 0.5f, InverseLerp(0.8f * topSpeed, topSpeed, speed));
    // This is the case after a boost ends, when the limit drops below the current speed. At 10
    // percent over, the power term is about 2.6, and a full slide multiplies the loss by up to 5.
    // Without gas the final clamp applies instead.
    if (gas > 0.0f && speed > topSpeed) {
        // Shed the excess faster the further above the limit and the more the car slides.
        float shed = std::pow(speed / topSpeed, 10.0f) * (1.0f + 4.0f * InverseLerp(1.0f, -1.0f, skidFactor)) * dt;
        return MoveTowards(speed, topSpeed, shed);
    }
    // Without a boost the factor stays 1, so a negative skidFactor turns the drive into a loss of
    // speed.
    float f = 1.0f;
    if (unboostedAcceleration < acceleration && skidFactor < 0.0f) {
        // With a boost running, a drift adds a tenth of the plain acceleration instead of braking.
        f = -0.1f * unboostedAcceleration / acceleration;
    }
    float ratio = gear >= 1 && gear <= static_cast<int>(gearRatios.size())
                      ? gearRatios[static_cast<std::size_t>(gear - 1)]
                      : 1.0f;
    // With torque 1, ratio 2, full gas, acceleration 10, full grip, no skid and a step of 0.02
    // seconds, the speed grows by 0.4.
    float next = speed + f * torque * ratio * gas * acceleration * dt * grip * skidFactor;
    return std::clamp(next, 0.0f, std::max(topSpeed, 0.0f));
}

// The branches are ordered by priority: an engine not started, a running gear change, free
// revving, wheel spin, and finally normal drive. Gears change only in that last branch, so no
// shift can begin during another.
void CarEngine::UpdateRPMAndGear(float dt) {
    int gearBefore = _gear;
    float maxRPM = _skills.maxRPM;
    float boostRPM = _boostType != BoostType::None ? _boostIncRPM : 0.0f;
    if (!_started) {
        _rpm = 0.0f;
    } else if (_shiftingUp || _shiftingDown) {
        _rpm = MoveTowards(_rpm, _minRPM, kShiftRPMDropPerSecond * maxRPM * dt);
        _changingGearNeutralRemainingTimeInSeconds -= dt;
        // Ending the shift clears neutral here, before Step tests it, so drive returns in the same
        // step.
        if (_changingGearNeutralRemainingTimeInSeconds <= 0.0f) {
            _neutral = false;
            _shiftingUp = false;
            _shiftingDown = false;
        }
    } else if (_neutral || onAir) {
        // In the air the wheels carry no load, so the engine revs as in neutral even with a gear
        // engaged.
        float target = gas ? maxRPM + boostRPM : _minRPM;
        float rate = gas ? GetRPMIncreaseOnNeutral() : GetRPMDecreaseOnNeutral();
        _rpm = MoveTowards(_rpm, target, rate * dt);
        // Time in the high rpm range adds up towards the next backfire, and dropping below the
        // range pauses the count without clearing it.
        if (_rpm >= _rpmNiceLowStart) {
            _elapsedTimeAtBestRPMInNeutral += dt;
            if (_elapsedTimeAtBestRPMInNeutral >= _timeForBackfireExhaust) {
                Backfire();
                _elapsedTimeAtBestRPMInNeutral = 0.0f;
                ResetBackfireExhaustTime();
            }
        }
    } else if (_wheelSpinGripLoss > 0.0f) {
        float gearTop = _gearMaxSpeeds[static_cast<std::size_t>(_gear - 1)];
        // Blends the rpm that matches the road speed with the rev limit. As grip returns, the
        // target sinks back to the road speed value.
        float target =
            Lerp(gearTop > 0.0f ? maxRPM * _speedUnits / gearTop : 0.0f, maxRPM + boostRPM, _wheelSpinGripLoss);
        _rpm = MoveTowards(_rpm, target, GetRPMIncreaseOnNeutral() * dt);
    } else {
        float r = CalcSpeedRPMWithGear(_gear);
        // Shifting down also requires that the lower gear would not exceed the upshift point,
        // otherwise the next change would go straight back up.
        if (r < kDownshiftFraction * maxRPM && _gear > 1 &&
            CalcSpeedRPMWithGear(_gear - 1) <= kUpshiftFraction * maxRPM) {
            --_gear;
        } else if (r > kUpshiftFraction * maxRPM && _gear < _skillNumGears) {
            ++_gear;
        }
        if (_boostType == BoostType::Start) {
            // The remaining time of a Start boost runs from 1 second to 0 and doubles as the blend
            // weight, so the launch rpm eases into the rpm of the road speed.
            _rpm = Lerp(r, _rpm, _temporaryBoostRemainingInSeconds);
        } else {
            // Calculated again because the gear may just have changed, which makes r out of date.
            _rpm = CalcSpeedRPMWithGear(_gear);
        }
    }
    // An automatic change engages neutral for the shift time. Step checks neutral after this call,
    // so drive is cut in the same step.
    if (_gear != gearBefore) {
        _neutral = true;
        _changingGearNeutralRemainingTimeInSeconds = _skills.gearsNeutralTime;
        _shiftingUp = _gear > gearBefore;
        _shiftingDown = _gear < gearBefore;
    }
}

void CarEngine::Step(float dt, RefillMode refill, float yawPercentage) {
    if (!_isSetUp) return;
    UpdateRPMAndGear(dt);

    // In neutral or in the air neither gas nor brake acts, and the speed carries over unchanged.
    if (!_neutral && !onAir) {
        if (_brake) {
            // The loss is a share of the current speed, so braking weakens as the car slows. At
            // speed 100 a step of 0.02 seconds takes off 0.8.
            _speedUnits = std::max(0.0f, _speedUnits - kBrakeDecelerationPerSecond * _speedUnits * dt);
        } else {
            _speedUnits =
                CalcSpeedUnits(gas ? gasMultiplier : 0.0f, _gear, _gearNormalizedRatios, _skills.acceleration,
                               GetCurrentAccelerationUnits(), _speedUnits, GetCurrentMaxSpeedUnits() * maxSpeedFactorAI,
                               _rpm, _minRPM, _skills.maxRPM, 1.0f, skidFactor, dt);
            // Lower gears are held to their own top speed. The highest gear is left out, so that a
            // boost can push the car past its normal maximum.
            if (_gear < _skillNumGears) {
                _speedUnits = std::min(_speedUnits, _gearMaxSpeeds[static_cast<std::size_t>(_gear - 1)]);
            }
        }
    }

    if (GetTimeForTemporaryBoost(_boostType) > 0.0f) {
        _temporaryBoostRemainingInSeconds -= dt;
        if (_temporaryBoostRemainingInSeconds <= 0.0f) _boostType = BoostType::None;
    }
    // An Input boost drains the reserve and blocks refilling. Timed boosts cost nothing, and the
    // reserve keeps filling while they run.
    if (_boostType == BoostType::Input) {
        ConsumeBoost(dt);
        if (Approximately(_boostRemainingInSeconds, 0.0f)) _boostType = BoostType::None;
    } else {
        float rate = 0.0f;
        switch (refill) {
            case RefillMode::Jump: rate = _skills.boostRefill + BOOST_AIR_REFILL; break;
            // The drift bonus scales with the yaw, so a deeper slide refills faster.
            case RefillMode::Skid: rate = _skills.boostRefill + yawPercentage * BOOST_SKID_REFILL; break;
            case RefillMode::Move: rate = _skills.boostRefill; break;
            case RefillMode::None: rate = 0.0f; break;
        }
        RefillBoost(rate * dt);
    }

    if (_brake) {
        _brakeElapsed += dt;
        // Clearing the flag is also what lets Car::BrakeCoroutine leave its loop.
        if (_brakeElapsed >= kBrakeDuration) _brake = false;
    }
    // A full grip loss fades linearly to 0 over GRIP_LOSS_DURATION, and a partial one is gone
    // sooner.
    _wheelSpinGripLoss = MoveTowards(_wheelSpinGripLoss, 0.0f, dt / GRIP_LOSS_DURATION);
    if (!_neutral) _distanceDrivenInUnits += _speedUnits * dt;
}

}  // namespace sv

#pragma once

#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;

/// The skill values an engine runs on, already converted to game units (speeds in units per second, times in
/// seconds). `CarEngine::Start` reads them from the car's stats; tests and tools may fill them directly.
struct CarEngineSkills {
    float acceleration = 10.0f;               ///< Units per second per second at full torque.
    float maxSpeed = 100.0f;                  ///< Units per second.
    float maxRPM = 7000.0f;                   ///< Revolutions per minute.
    int gears = 6;                            ///< 1 to 7.
    float boostIncSpeed = 20.0f;              ///< Top speed added by a full boost, units per second.
    float boostIncAcceleration = 20.0f;       ///< Acceleration added by a full boost.
    float boostCapacity = 3.0f;               ///< Nitro tank, seconds of boost.
    float boostInitialFill = 0.0f;            ///< Tank content at the start, seconds.
    float boostRefill = 0.1f;                 ///< Seconds gained per second of driving.
    float startBoostIncAcceleration = 10.0f;  ///< Acceleration added by a perfect start.
    float gearsNeutralTime = 0.2f;            ///< Length of a gear change, seconds.
};

/// Engine and gearbox of one car: speed in game units per second, rpm, gear, the nitro tank and the running boost,
/// and the grip lost by a wheel-spin start. Advances once per physics step; the car states read the speed and set
/// gas, the air flag and the drift's skid factor.
class CarEngine : public Component {
public:
    enum class BoostType { None = 0, Start = 1, Coin = 2, Racebreaker = 3, Input = 4, Floor = 5 };
    enum class StartType { Normal = 0, Nice = 1, Best = 2, Skid = 3 };
    /// What the tank refills at, by the car's state.
    enum class RefillMode { None, Move, Skid, Jump };

    static constexpr float BOOST_SKID_REFILL = 1.0f;           ///< Extra seconds per second in a full drift.
    static constexpr float BOOST_AIR_REFILL = 2.0f;            ///< Extra seconds per second in the air.
    static constexpr float GRIP_LOSS_DURATION = 2.5f;          ///< Seconds for a full wheel-spin grip loss to wear off.
    static constexpr float BOOST_MIN_PERC_TO_ACTIVATE = 1.0f;  ///< Tank fraction needed to fire the nitro.
    static constexpr int kMaxGears = 7;
    static constexpr std::array<float, kMaxGears> kGearRatios{3.75f, 2.38f, 1.72f, 1.34f, 1.11f, 0.96f, 0.87f};
    static constexpr float kMinRPM = 800.0f;
    static constexpr float kRPMPerAcceleration = 500.0f;  ///< Rpm per second in neutral per unit of acceleration.
    static constexpr float kKmhPerUnit = 2.857143f;

    bool gas = false;               ///< Accelerator pressed.
    float gasMultiplier = 1.0f;     ///< Throttle of this racer.
    bool onAir = false;             ///< In a jump.
    float skidFactor = 1.0f;        ///< Acceleration factor of a drift; negative values slow the car.
    float maxSpeedFactorAI = 1.0f;  ///< Top-speed factor of the AI's adaptive behaviour.

    /// Reads the skills and builds the gear tables; `Start` calls it with the car's skills.
    void Setup(const CarEngineSkills& skills, bool isTutorial);
    /// One physics step of `dt` seconds with the tank refilling as `refill` says.
    void Step(float dt, RefillMode refill, float yawPercentage);

    // Engine start and gearbox.
    void StartEngine();
    void SetStarted(bool started) { _started = started; }
    void EnableNeutral(bool enable, bool shiftingUp, bool shiftingDown);
    void ResetGear() { _gear = 1; }
    StartType CheckStart() const { return ClassifyStart(_rpm); }
    /// The start quality that an rpm gives at the race start.
    StartType ClassifyStart(float rpm) const;
    void SetPerfectStartAcceleration(StartType start);
    void SetSpeedUnits(float speed) { _speedUnits = speed; }

    // Boost.
    bool CanEnableBoost(BoostType type) const;
    void EnableBoost(BoostType type);
    BoostType GetEnabledBoost() const { return _boostType; }
    bool IsTemporaryBoostEnabled() const { return GetTimeForTemporaryBoost(_boostType) > 0.0f; }
    static float GetTimeForTemporaryBoost(BoostType type);
    void RefillBoost(float seconds);
    void ChangeBoost(float seconds) { RefillBoost(seconds); }
    void ConsumeBoost(float seconds);
    void SetBoostPercentage(float fraction) { _boostRemainingInSeconds = _skills.boostCapacity * fraction; }

    // Rpm.
    float GetRPMIncreaseOnNeutral() const { return _skills.acceleration * kRPMPerAcceleration; }
    float GetRPMDecreaseOnNeutral() const { return _skills.acceleration * kRPMPerAcceleration * 0.45f; }
    float CalcSpeedRPMWithGear(int gear) const;
    float CalcDowngearRPM() const { return 0.6f * _skills.maxRPM; }
    float CalcUpgearRPM() const { return 0.93f * _skills.maxRPM; }
    float GetCurrentMaxRPM() const;
    float GetMaxRPMWithBoost() const { return _skills.maxRPM + _boostIncRPM; }
    float GetMaxRPMWithoutBoost() const { return _skills.maxRPM; }

    // Speed.
    float GetCurrentAccelerationUnits() const;
    float GetCurrentMaxSpeedUnits() const;
    float GetMaxSpeedUnitsWithoutBoost() const { return _skills.maxSpeed; }
    float GetCurrentMaxSpeedKMH() const { return GetCurrentMaxSpeedUnits() * kKmhPerUnit; }
    float GetGasNormalized() const { return gas ? gasMultiplier : 0.0f; }
    /// The speed after one step of acceleration; see the engine's notes in the source.
    static float CalcSpeedUnits(float gas, int gear, const std::vector<float>& gearRatios, float unboostedAcceleration,
                                float acceleration, float speed, float topSpeed, float rpm, float minRPM, float maxRPM,
                                float grip, float skidFactor, float dt);

    void ResetBackfireExhaustTime();
    void EnableBrake(bool enable);
    bool IsBrakeEnabled() const { return _brake; }

    // Read-only state.
    bool neutral() const { return _neutral; }
    bool started() const { return _started; }
    bool shifting() const { return _shiftingUp || _shiftingDown; }
    bool shiftingUp() const { return _shiftingUp; }
    bool shiftingDown() const { return _shiftingDown; }
    float rpm() const { return _rpm; }
    float minRPM() const { return _minRPM; }
    float rpmNiceLowStart() const { return _rpmNiceLowStart; }
    float rpmBestStart() const { return _rpmBestStart; }
    float rpmNiceHighStart() const { return _rpmNiceHighStart; }
    float rpmSkidStart() const { return _rpmSkidStart; }
    float boostIncRPM() const { return _boostIncRPM; }
    float wheelSpinGripLoss() const { return _wheelSpinGripLoss; }
    float speedUnits() const { return _speedUnits; }
    int gear() const { return _gear; }
    int numGears() const { return _skillNumGears; }
    float boostRemainingInSeconds() const { return _boostRemainingInSeconds; }
    float distanceDrivenInUnits() const { return _distanceDrivenInUnits; }
    float skillMaxRPM() const { return _skills.maxRPM; }
    float skillBoostCapacityInSeconds() const { return _skills.boostCapacity; }
    float perfectStartAcceleration() const { return _perfectStartAcceleration; }
    const std::vector<float>& gearMaxSpeeds() const { return _gearMaxSpeeds; }
    const CarEngineSkills& skills() const { return _skills; }

    void Start() override;
    void FixedUpdate() override;

private:
    float BoostAddedAcceleration(BoostType type) const;
    float BoostAddedSpeed(BoostType type) const;
    void UpdateRPMAndGear(float dt);
    void Backfire();
    Routine EngineStartRoutine();
    Routine SkidEffectsRoutine(float duration);

    Ref<Car> _car;
    CarEngineSkills _skills;
    bool _neutral = true;
    bool _started = false;
    bool _shiftingUp = false;
    bool _shiftingDown = false;
    float _rpm = 0.0f;
    float _minRPM = kMinRPM;
    float _rpmNiceLowStart = 0.0f;
    float _rpmBestStart = 0.0f;
    float _rpmNiceHighStart = 0.0f;
    float _rpmSkidStart = 0.0f;
    float _boostIncRPM = 0.0f;
    float _perfectStartAcceleration = 0.0f;  ///< 0, 0.5 or 1.
    float _wheelSpinGripLoss = 0.0f;
    float _speedUnits = 0.0f;
    int _gear = 1;
    BoostType _boostType = BoostType::None;
    float _temporaryBoostRemainingInSeconds = 0.0f;
    float _boostRemainingInSeconds = 0.0f;
    bool _brake = false;
    float _brakeElapsed = 0.0f;
    float _changingGearNeutralRemainingTimeInSeconds = 0.0f;
    std::vector<float> _gearMaxSpeeds;
    std::vector<float> _gearNormalizedRatios;
    float _elapsedTimeAtBestRPMInNeutral = 0.0f;
    float _timeForBackfireExhaust = 0.0f;
    float _distanceDrivenInUnits = 0.0f;
    int _skillNumGears = 1;
    bool _isSetUp = false;
};

}  // namespace sv

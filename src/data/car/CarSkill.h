#pragma once

#include <array>
#include <string>

namespace sv {

/// The named skills of a car; `CarSkillData::CarSkillType` aliases this.
enum class CarSkillType : int {
    Acceleration = 0,
    MaxSpeed = 10,
    NormalGrip = 20,
    SpecialGrip = 30,
    Endurance = 40,
    ObstacleResistance = 50,
    BoostDuration = 60,
    BoostInitialFill = 61,
    BoostIncSpeed = 80,
    BoostIncAcceleration = 81,
    BoostRefill = 100,
    StartBoostIncAcceleration = 103,
    JumpDampening = 110,
    MaxRPM = 130,
    Gears = 140,
    GearsNeutralTime = 141,
    CoinMultiplicator = 150,
    Magnet = 151,
};

/// Every skill type in ascending order of value.
inline constexpr std::array<CarSkillType, 18> kAllCarSkillTypes = {
    CarSkillType::Acceleration,
    CarSkillType::MaxSpeed,
    CarSkillType::NormalGrip,
    CarSkillType::SpecialGrip,
    CarSkillType::Endurance,
    CarSkillType::ObstacleResistance,
    CarSkillType::BoostDuration,
    CarSkillType::BoostInitialFill,
    CarSkillType::BoostIncSpeed,
    CarSkillType::BoostIncAcceleration,
    CarSkillType::BoostRefill,
    CarSkillType::StartBoostIncAcceleration,
    CarSkillType::JumpDampening,
    CarSkillType::MaxRPM,
    CarSkillType::Gears,
    CarSkillType::GearsNeutralTime,
    CarSkillType::CoinMultiplicator,
    CarSkillType::Magnet,
};

/// How a stored integer quantity becomes the game's value.
enum class CarSkillValueType : int {
    None = 0,
    MilliUnits = 10,
    Milliseconds = 20,
    OneSecondMinusMilliseconds = 21,
    Normalized = 30,
    InverseNormalized = 40,
};

/// One skill and its stored quantity (thousandths where the skill's value type says so).
struct CarSkillValue {
    CarSkillValue() = default;
    CarSkillValue(CarSkillType type, int amount) : skillType(type), quantity(amount) {}

    CarSkillType skillType = CarSkillType::Acceleration;
    int quantity = 0;

    /// The game value of a stored quantity.
    static float QuantityToType(int quantity, CarSkillValueType valueType);
    static float QuantityToUnits(int quantity) { return quantity * 0.001f; }
    static float QuantityToSeconds(int quantity) { return quantity * 0.001f; }
    static float QuantityToNormalized(int quantity) { return quantity * 0.001f; }
    static float QuantityToInverseNormalized(int quantity) { return 1.0f - quantity * 0.001f; }
    float QuantityToUnits() const { return QuantityToUnits(quantity); }
    float QuantityToSeconds() const { return QuantityToSeconds(quantity); }
    float QuantityToNormalized() const { return QuantityToNormalized(quantity); }
    float QuantityToInverseNormalized() const { return QuantityToInverseNormalized(quantity); }
};

/// The description of one skill type: how it converts, how it shows, and its range over all cars.
struct CarSkillData {
    using CarSkillType = sv::CarSkillType;
    using CarSkillValueType = sv::CarSkillValueType;

    CarSkillType type = CarSkillType::Acceleration;
    CarSkillValueType valueType = CarSkillValueType::None;
    std::string keyName;
    int order = 0;
    float uiFormatMultiplier = 1.0f;
    int minValue = 0;
    int maxValue = 0;

    const std::string& GetKeyName() const { return keyName; }
    /// `uiFormatMultiplier` x value to the nearest integer (halves to even).
    int GetUIFormattedValue(float value) const;
    /// The value placed in 0..1 over the range; increments (what a part level adds) over the range's width.
    float GetNormalizedValue(float value, bool isIncrement) const;
};

}  // namespace sv

/*
 * Turns stored integer skill quantities into game values, display integers and 0..1 positions,
 * keeping no state of its own.
 */
#include "data/car/CarSkill.h"

#include "data/Rounding.h"

namespace sv {

float CarSkillValue::QuantityToType(int quantity, CarSkillValueType valueType) {
    switch (valueType) {
        case CarSkillValueType::None: return static_cast<float>(quantity);
        case CarSkillValueType::MilliUnits:
        case CarSkillValueType::Milliseconds:
        case CarSkillValueType::Normalized: return quantity * 0.001f;
        // The inverted kinds count down from one: a quantity of 250 gives 1 - 0.25 = 0.75.
        case CarSkillValueType::OneSecondMinusMilliseconds:
        case CarSkillValueType::InverseNormalized: return 1.0f - quantity * 0.001f;
    }
    return static_cast<float>(quantity);
}

int CarSkillData::GetUIFormattedValue(float value) const {
    return RoundToInt(uiFormatMultiplier * value);
}

float CarSkillData::GetNormalizedValue(float value, bool isIncrement) const {
    float range = static_cast<float>(maxValue - minValue);
    if (range == 0.0f) return 0.0f;
    // An increment is already a difference, so minValue is not subtracted: over 200..1000, an
    // increment of 80 gives 0.1 and a value of 600 gives 0.5.
    return Clamp01(isIncrement ? value / range : (value - static_cast<float>(minValue)) / range);
}

}  // namespace sv

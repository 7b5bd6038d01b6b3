/*
 * Converts speeds and distances with game units as the hub: each display unit has one factor out
 * of game units and one back, so going between two display units takes two multiplications. An
 * instance holds just the chosen pair of units, which a preset sets together; the conversions and
 * texts come from static functions that take the unit as an argument.
 */
#include "core/UnitSystem.h"

#include "core/Assertion.h"

namespace sv {
namespace {

// Factors from game units, and back. The pairs are not exact inverses; both are kept as the game shows them.
constexpr float kKmhFromUnits = 2.857143f;
constexpr float kKmhToUnits = 0.35f;
constexpr float kMphFromUnits = 1.7857143f;
constexpr float kMphToUnits = 0.56f;
constexpr float kMetersFromUnits = 0.5f;
constexpr float kMetersToUnits = 2.0f;
constexpr float kYardsFromUnits = 0.456621f;
constexpr float kYardsToUnits = 2.19f;

float SpeedToUnits(float value, UnitSystem::Speed unit) {
    // There is no default label: a value cast from outside the enumeration matches no case and
    // drops to the assertion and the 0 below it.
    switch (unit) {
        case UnitSystem::Speed::Units: return value;
        case UnitSystem::Speed::Kmh: return value * kKmhToUnits;
        case UnitSystem::Speed::Mph: return value * kMphToUnits;
    }
    Assertion::EnumFail(unit);
    return 0.0f;
}

float DistanceToUnits(float value, UnitSystem::Distance unit) {
    switch (unit) {
        case UnitSystem::Distance::Units: return value;
        case UnitSystem::Distance::Meters: return value * kMetersToUnits;
        case UnitSystem::Distance::Yards: return value * kYardsToUnits;
    }
    Assertion::EnumFail(unit);
    return 0.0f;
}

}  // namespace

void UnitSystem::SetPreset(Preset preset) {
    // Each case returns once both units are set, so an unknown number cast to Preset reaches the
    // assertion with neither unit changed.
    switch (preset) {
        case Preset::EU:
            speedUnit = Speed::Kmh;
            distanceUnit = Distance::Meters;
            return;
        case Preset::US_UK:
            speedUnit = Speed::Mph;
            distanceUnit = Distance::Yards;
            return;
    }
    Assertion::EnumFail(preset);
}

float UnitSystem::GetSpeed(float speed, Speed unit) {
    switch (unit) {
        case Speed::Units: return speed;
        case Speed::Kmh: return speed * kKmhFromUnits;
        case Speed::Mph: return speed * kMphFromUnits;
    }
    Assertion::EnumFail(unit);
    return 0.0f;
}

std::string UnitSystem::GetSpeedText(Speed unit) {
    switch (unit) {
        case Speed::Units: return "u";
        case Speed::Kmh: return "km/h";
        case Speed::Mph: return "mph";
    }
    Assertion::EnumFail(unit);
    return "";
}

float UnitSystem::GetDistance(float distance, Distance unit) {
    switch (unit) {
        case Distance::Units: return distance;
        case Distance::Meters: return distance * kMetersFromUnits;
        case Distance::Yards: return distance * kYardsFromUnits;
    }
    Assertion::EnumFail(unit);
    return 0.0f;
}

std::string UnitSystem::GetDistanceText(Distance unit) {
    switch (unit) {
        case Distance::Units: return "u";
        case Distance::Meters: return "m";
        case Distance::Yards: return "yd";
    }
    Assertion::EnumFail(unit);
    return "";
}

float UnitSystem::GetSpeedConversion(float value, Speed from, Speed to) {
    // The factor pairs multiply to only about 1, so this shortcut keeps a value exact when the
    // unit stays the same. Otherwise 100 km/h becomes 100 * 0.35 = 35 units, then 35 * 1.7857143 =
    // 62.5 mph.
    if (from == to) return value;
    return GetSpeed(SpeedToUnits(value, from), to);
}

float UnitSystem::GetDistanceConversion(float value, Distance from, Distance to) {
    // For differing units, 50 yards become 50 * 2.19 = 109.5 units, then 109.5 * 0.5 = 54.75 m.
    if (from == to) return value;
    return GetDistance(DistanceToUnits(value, from), to);
}

std::string UnitSystem::GetPresetText(Preset preset) {
    switch (preset) {
        case Preset::EU: return "km/h - m";
        case Preset::US_UK: return "mph - yd";
    }
    Assertion::EnumFail(preset);
    return "";
}

}  // namespace sv

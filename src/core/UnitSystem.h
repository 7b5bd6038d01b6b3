#pragma once

#include <string>

namespace sv {

/// Converts speeds and distances from game units into the units the player chose, and names them.
class UnitSystem {
public:
    enum class Speed { Units = 0, Kmh = 1, Mph = 2 };
    enum class Distance { Units = 0, Meters = 1, Yards = 2 };
    enum class Preset { EU = 0, US_UK = 1 };

    Speed speedUnit = Speed::Units;
    Distance distanceUnit = Distance::Units;

    /// Speed in game units per second, in `speedUnit`.
    float GetSpeed(float speed) const { return GetSpeed(speed, speedUnit); }
    std::string GetSpeedText() const { return GetSpeedText(speedUnit); }
    float GetDistance(float distance) const { return GetDistance(distance, distanceUnit); }
    std::string GetDistanceText() const { return GetDistanceText(distanceUnit); }

    /// EU: km/h and metres; US_UK: mph and yards; any other value leaves the units as they are.
    void SetPreset(Preset preset);
    void SetPreset(int preset) { SetPreset(static_cast<Preset>(preset)); }

    // Each answers 0 (or the empty text) for a value outside its enumeration.
    static float GetSpeed(float speed, Speed unit);
    static std::string GetSpeedText(Speed unit);
    static float GetDistance(float distance, Distance unit);
    static std::string GetDistanceText(Distance unit);
    /// Equal units give the value back untouched; else it goes back to game units and out to `to`.
    static float GetSpeedConversion(float value, Speed from, Speed to);
    static float GetDistanceConversion(float value, Distance from, Distance to);
    static std::string GetPresetText(Preset preset);
    static std::string GetPresetText(int preset) { return GetPresetText(static_cast<Preset>(preset)); }
    static Preset DefaultPreset() { return Preset::EU; }
};

}  // namespace sv

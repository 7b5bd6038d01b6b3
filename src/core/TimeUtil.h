#pragma once

#include <chrono>
#include <string>

namespace sv {

/// Texts of race clocks and countdowns.
class TimeUtil {
public:
    /// What a race clock shows of a time: whole minutes, the seconds past them and the tenths, truncated.
    struct ClockReading {
        int minutes = 0;
        int seconds = 0;
        int tenths = 0;
        bool operator==(const ClockReading&) const = default;
    };

    static ClockReading ReadClock(float seconds);
    /// A race clock: minutes (two digits or more), two-digit seconds and truncated tenths; 75.37 s reads "01:15.3".
    static std::string FormatTime(float seconds);
    static std::string FormatTime(ClockReading reading);
    /// A countdown: "2h 5m" while the span's hours part (days aside) is above 0, else "4m 7s".
    static std::string FormatTriggerTime(std::chrono::duration<double> span);
};

}  // namespace sv

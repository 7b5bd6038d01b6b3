#pragma once

#include <chrono>
#include <string>

namespace sv {

/// Texts of race clocks and countdowns.
class TimeUtil {
public:
    /// A race clock: minutes (two digits or more), two-digit seconds and truncated tenths; 75.37 s reads "01:15.3".
    static std::string FormatTime(float seconds);
    /// A countdown: "2h 5m" while the span's hours part (days aside) is above 0, else "4m 7s".
    static std::string FormatTriggerTime(std::chrono::duration<double> span);
};

}  // namespace sv

/*
 * Turns second counts into display text, either a race-style clock reading split by ReadClock or a
 * short two-unit span.
 */
#include "core/TimeUtil.h"

#include <fmt/format.h>

namespace sv {

TimeUtil::ClockReading TimeUtil::ReadClock(float seconds) {
    int whole = static_cast<int>(seconds);
    int minutes = whole / 60;
    int secs = whole % 60;
    // The fraction is cut, not rounded: 75.5 seconds reads as 1 minute, 15 seconds and 5 tenths,
    // shown as 01:15.5.
    int tenths = static_cast<int>((seconds - 60.0f * static_cast<float>(minutes) - static_cast<float>(secs)) * 10.0f);
    return {minutes, secs, tenths};
}

std::string TimeUtil::FormatTime(float seconds) {
    return FormatTime(ReadClock(seconds));
}

std::string TimeUtil::FormatTime(ClockReading reading) {
    return fmt::format("{:02}:{:02}.{}", reading.minutes, reading.seconds, reading.tenths);
}

std::string TimeUtil::FormatTriggerTime(std::chrono::duration<double> span) {
    using namespace std::chrono;
    // Components of the span, as a clock shows them, not totals.
    auto totalSeconds = duration_cast<seconds>(span).count();
    // Whole days drop out here, so 90061 seconds, or 25 hours, 1 minute and 1 second, shows as 1h
    // 1m.
    long long hours = (totalSeconds / 3600) % 24;
    long long minutes = (totalSeconds / 60) % 60;
    long long secs = totalSeconds % 60;
    if (hours > 0) return fmt::format("{}h {}m", hours, minutes);
    return fmt::format("{}m {}s", minutes, secs);
}

}  // namespace sv

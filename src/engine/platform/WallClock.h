#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace sv {

/// A span of time in ticks of 100 nanoseconds; negative spans point into the past.
struct TimeSpan {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    std::int64_t ticks = 0;

    static TimeSpan FromSeconds(double seconds) { return {static_cast<std::int64_t>(seconds * kTicksPerSecond)}; }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    /// Whole seconds, the fraction dropped toward zero.
    std::int64_t WholeSeconds() const { return ticks / kTicksPerSecond; }
    /// "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

    friend auto operator<=>(TimeSpan, TimeSpan) = default;
};

/// A local wall-clock date and time without zone: ticks of 100 ns since 0001-01-01 00:00:00 of the proleptic
/// Gregorian calendar. Stored progress keeps these ticks, so every timer follows the device's clock.
struct DateTime {
    std::int64_t ticks = 0;

    struct Civil {
        int year = 1;
        int month = 1;   ///< 1..12
        int day = 1;     ///< 1..31
        int hour = 0;    ///< 0..23
        int minute = 0;  ///< 0..59
        int second = 0;  ///< 0..59
        int millisecond = 0;
    };

    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    Civil ToCivil() const;
    /// The same day at 00:00:00.
    DateTime Date() const { return {ticks - ticks % TimeSpan::kTicksPerDay}; }
    int Hour() const { return ToCivil().hour; }
    DateTime AddSeconds(double seconds) const { return {ticks + TimeSpan::FromSeconds(seconds).ticks}; }
    DateTime AddDays(int days) const { return {ticks + days * TimeSpan::kTicksPerDay}; }
    /// "HH:mm dd MMMM, yyyy" with English month names.
    std::string ToLogString() const;
    /// "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;

    friend TimeSpan operator-(DateTime a, DateTime b) { return {a.ticks - b.ticks}; }
    friend DateTime operator+(DateTime a, TimeSpan b) { return {a.ticks + b.ticks}; }
    friend auto operator<=>(DateTime, DateTime) = default;
};

/// The local wall clock of the game. Tests freeze it at a chosen moment and move it by hand; everything that
/// depends on the date (daily renewals, chest timers, file dates) reads it through here.
class WallClock {
public:
    /// The current local date and time.
    static DateTime Now();
    /// Freezes the clock at `now` until UseSystemClock.
    static void Set(DateTime now);
    /// Moves a frozen clock forward (or back for a negative value); starts freezing at the system time if needed.
    static void Advance(double seconds);
    static void UseSystemClock();
    static bool IsFrozen();
    /// The local date and time of a system time point (file dates).
    static DateTime FromSystemTime(std::chrono::system_clock::time_point time);
};

}  // namespace sv

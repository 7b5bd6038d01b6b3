/*
 * Converts between 100 ns ticks and calendar fields, and supplies the current local time. Both
 * directions pass through a count of days from 1970, shifted by kEpochDays to the year 1 origin of
 * DateTime. Now returns the frozen time if there is one and otherwise converts the system clock;
 * the frozen time is shared state, guarded by gClockMutex.
 */
#include "engine/platform/WallClock.h"

#include <fmt/format.h>

#include <ctime>
#include <mutex>
#include <optional>

namespace sv {
namespace {

std::mutex gClockMutex;
std::optional<DateTime> gFrozen;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), after H. Hinnant's algorithm.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    // 1970-01-01 becomes year 1969, era 4, day 306 of that year, and the result is 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted to round down; yoe then stays
    // in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same years starting in March.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era, 0..399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the following calendar year.
    year = static_cast<int>(y + (month <= 2));
}

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 719162;

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

DateTime SystemNow() {
    return WallClock::FromSystemTime(std::chrono::system_clock::now());
}

}  // namespace

// Splits the magnitude and puts the sign in front. 93784.5 seconds give "1.02:03:04.5000000"; the
// day part and the fraction are left out when zero.
std::string TimeSpan::ToString() const {
    std::int64_t t = ticks < 0 ? -ticks : ticks;
    std::int64_t days = t / kTicksPerDay;
    t %= kTicksPerDay;
    std::int64_t hours = t / (3600 * kTicksPerSecond);
    t %= 3600 * kTicksPerSecond;
    std::int64_t minutes = t / (60 * kTicksPerSecond);
    t %= 60 * kTicksPerSecond;
    std::int64_t seconds = t / kTicksPerSecond;
    std::int64_t fraction = t % kTicksPerSecond;
    std::string out = ticks < 0 ? "-" : "";
    if (days > 0) out += fmt::format("{}.", days);
    out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    if (fraction > 0) out += fmt::format(".{:07}", fraction);
    return out;
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDays;
    std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return {secs * TimeSpan::kTicksPerSecond};
}

DateTime::Civil DateTime::ToCivil() const {
    Civil c;
    std::int64_t days = ticks / TimeSpan::kTicksPerDay;
    std::int64_t rest = ticks % TimeSpan::kTicksPerDay;
    CivilFromDays(days - kEpochDays, c.year, c.month, c.day);
    std::int64_t secs = rest / TimeSpan::kTicksPerSecond;
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs / 60 % 60);
    c.second = static_cast<int>(secs % 60);
    // A millisecond is 10,000 ticks. Anything finer is dropped, so a Civil cannot restore the
    // exact ticks.
    c.millisecond = static_cast<int>(rest % TimeSpan::kTicksPerSecond / 10'000);
    return c;
}

std::string DateTime::ToLogString() const {
    Civil c = ToCivil();
    return fmt::format("{:02}:{:02} {:02} {}, {:04}", c.hour, c.minute, c.day, kMonthNames[c.month - 1], c.year);
}

std::string DateTime::ToString() const {
    Civil c = ToCivil();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

DateTime WallClock::Now() {
    {
        // The inner scope releases the lock before the system clock is read and converted.
        std::lock_guard lock(gClockMutex);
        if (gFrozen) return *gFrozen;
    }
    return SystemNow();
}

void WallClock::Set(DateTime now) {
    std::lock_guard lock(gClockMutex);
    gFrozen = now;
}

void WallClock::Advance(double seconds) {
    // Now takes the same non-recursive mutex, so it has to finish before the lock below; the other
    // order would deadlock.
    DateTime base = Now();
    std::lock_guard lock(gClockMutex);
    gFrozen = base.AddSeconds(seconds);
}

void WallClock::UseSystemClock() {
    std::lock_guard lock(gClockMutex);
    gFrozen.reset();
}

bool WallClock::IsFrozen() {
    std::lock_guard lock(gClockMutex);
    return gFrozen.has_value();
}

DateTime WallClock::FromSystemTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    std::time_t t = system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    // The time_t holds whole seconds only; the rest is added back as ticks. Should the conversion
    // round up, the rest is negative and counts as zero.
    auto sinceSecond = time - system_clock::from_time_t(t);
    std::int64_t subTicks = duration_cast<nanoseconds>(sinceSecond).count() / 100;
    if (subTicks < 0) subTicks = 0;
    // tm counts years from 1900 and months from 0.
    DateTime d = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                     local.tm_sec);
    return {d.ticks + subTicks};
}

}  // namespace sv

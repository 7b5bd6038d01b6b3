/*
 * Checks the conversions between game units and displayed units, the clock and countdown texts,
 * the colour texts and the assertion reports. Most calls are static and keep nothing; the preset
 * test is the one that follows an object whose chosen units carry over from step to step. Many
 * expected values pin down truncation, which a change to rounding would break.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/Assertion.h"
#include "core/ColorConverter.h"
#include "core/TimeUtil.h"
#include "core/UnitSystem.h"

namespace sv {
namespace {

using Speed = UnitSystem::Speed;
using Distance = UnitSystem::Distance;

TEST(UnitSystem, ConvertsFromGameUnitsAndBetweenUnits) {
    // 35 game units of speed are 100 km/h. Conversions pass through game units, and the factors
    // give 0.625 miles to the kilometre.
    EXPECT_NEAR(UnitSystem::GetSpeed(35.0f, Speed::Kmh), 100.0f, 1e-4f);
    EXPECT_NEAR(UnitSystem::GetSpeedConversion(100.0f, Speed::Kmh, Speed::Units), 35.0f, 1e-5f);
    EXPECT_NEAR(UnitSystem::GetSpeedConversion(100.0f, Speed::Kmh, Speed::Mph), 62.5f, 1e-4f);
    EXPECT_EQ(UnitSystem::GetDistanceConversion(10.0f, Distance::Meters, Distance::Meters), 10.0f);
    // Kept as the game shows it: metres go back to units (x2) and out as yards (x0.456621).
    EXPECT_FLOAT_EQ(UnitSystem::GetDistanceConversion(10.0f, Distance::Meters, Distance::Yards), 10.0f * 2 * 0.456621f);
    EXPECT_FLOAT_EQ(UnitSystem::GetDistance(10.0f, Distance::Yards), 4.56621f);
    EXPECT_EQ(UnitSystem::GetSpeed(10.0f, static_cast<Speed>(7)), 0.0f) << "an unknown unit gives 0";
    EXPECT_EQ(UnitSystem::GetDistanceText(static_cast<Distance>(7)), "");
}

TEST(UnitSystem, PresetsSetBothUnits) {
    UnitSystem units;
    // A new object shows plain game units until a preset is set.
    EXPECT_EQ(units.GetSpeedText(), "u");
    units.SetPreset(UnitSystem::DefaultPreset());
    EXPECT_EQ(units.GetSpeedText() + " " + units.GetDistanceText(), "km/h m");
    EXPECT_FLOAT_EQ(units.GetDistance(10.0f), 5.0f);
    units.SetPreset(1);
    EXPECT_EQ(units.GetSpeedText() + " " + units.GetDistanceText(), "mph yd");
    // Runs after preset 1 on purpose: the units must still be mph, not fall back to the default.
    units.SetPreset(5);
    EXPECT_EQ(units.speedUnit, Speed::Mph) << "an unknown preset leaves the units";
    EXPECT_EQ(UnitSystem::GetPresetText(0), "km/h - m");
    EXPECT_EQ(UnitSystem::GetPresetText(1), "mph - yd");
    EXPECT_EQ(UnitSystem::GetPresetText(2), "");
}

TEST(TimeUtil, RaceClockTruncatesTenths) {
    // 59.99 must not round up to a full minute, and 75.37 drops the 7. There is no hour field, so
    // 6000.5 seconds show as 100 minutes.
    const std::pair<float, const char*> cases[] = {
        {75.37f, "01:15.3"}, {59.99f, "00:59.9"}, {600.0f, "10:00.0"}, {0.0f, "00:00.0"}, {6000.5f, "100:00.5"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(TimeUtil::FormatTime(seconds), text) << seconds;
}

TEST(TimeUtil, CountdownShowsClockComponents) {
    using namespace std::chrono;
    // With at least an hour left the text shows hours and minutes, below that minutes and seconds.
    // 27 hours lose a whole day and show 3.
    EXPECT_EQ(TimeUtil::FormatTriggerTime(hours(2) + minutes(5)), "2h 5m");
    EXPECT_EQ(TimeUtil::FormatTriggerTime(minutes(4) + seconds(7)), "4m 7s");
    EXPECT_EQ(TimeUtil::FormatTriggerTime(hours(27)), "3h 0m") << "days are not shown";
    EXPECT_EQ(TimeUtil::FormatTriggerTime(seconds(59)), "0m 59s");
    EXPECT_EQ(TimeUtil::FormatTriggerTime(milliseconds(61900)), "1m 1s");
}

TEST(ColorConverter, HexTextsBothWays) {
    // 0.5 * 255 = 127.5 is cut to 127, which is 7F; the alpha of 0.2 does not appear in the text.
    EXPECT_EQ(ColorConverter::ColorToHex({1.0f, 0.5f, 0.0f, 0.2f}), "#FF7F00");
    EXPECT_EQ(ColorConverter::ColorToHex({2.0f, -1.0f, 0.1f, 1.0f}), "#FF0019") << "clamped, truncated";
    EXPECT_EQ(ColorConverter::TagStringWithColor("Go", {0, 0, 1, 1}), "<color=#0000FF>Go</color>");
    EXPECT_EQ(ColorConverter::HexToColor("#FF000080"), glm::vec4(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(ColorConverter::HexToColor("0x00FF00"), glm::vec4(0, 1, 0, 1));
    // The missing green and blue read as 0, but a missing alpha still means 1.
    EXPECT_EQ(ColorConverter::HexToColor("#FF"), glm::vec4(1, 0, 0, 1)) << "short text reads missing bytes as 0";
    EXPECT_EQ(ColorExtension::ChangeAlpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.5f), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(ColorExtension::ChangeGreen({0, 0, 0, 1}, 1.0f), glm::vec4(0, 1, 0, 1));
}

TEST(Assertion, ReportsReturnNormally) {
    enum class Kind { A };
    // 42 names no value of Kind. The test passes if all three reports return instead of throwing
    // or ending the process.
    Assertion::EnumFail(static_cast<Kind>(42));
    Assertion::Default(false, "m");
    Assertion::Fail("m");
    SUCCEED();
}

}  // namespace
}  // namespace sv

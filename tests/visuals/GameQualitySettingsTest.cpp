/*
 * Checks how an operating system description turns into a quality level, how a stored level takes
 * precedence over that default, and how the level in force drives the feature switches and shader
 * keywords. A level travels by two separate routes: SavePlayerPrefsQualityLevel writes a
 * preference that Initialize reads later, while SetQualityLevel acts at once and stores nothing.
 * Both go through static calls, so their state outlives a test and the fixture has to reset it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "visuals/GameQualitySettings.h"
#include "visuals/RenderPreferences.h"

namespace sv::test {
namespace {

using Level = GameQualitySettings::QualityLevel;

class GameQualitySettingsTest : public ::testing::Test {
protected:
    // Drops preferences left by earlier tests; Current() still gives a usable object afterwards,
    // as the clamping test writes through it.
    void SetUp() override { RenderPreferences::SetCurrent(nullptr); }
    void TearDown() override {
        GameQualitySettings::SetOperatingSystemDescription("");
        RenderPreferences::SetCurrent(nullptr);
        QualitySettings::SetLevel(1);
    }
};

TEST_F(GameQualitySettingsTest, DeviceLevelFollowsTheApiLevelAfterTheMarker) {
    struct Case {
        const char* description;
        Level expected;
    };
    // The rows pin the boundaries: 20 is Low, 21 and 27 are Medium, 28 is High. Without the
    // marker, or with fewer than two characters after it, the answer is Medium, so the lone 2 of
    // "API-2" is not read as a level that would be Low. The padded " 9" does count as 9 and gives
    // Low.
    const Case cases[] = {
        {"Linux 6.1.0 x86_64", Level::Medium},
        {"Android OS 4.4 / API-20 (KTU84P)", Level::Low},
        {"Android OS 5.0 / API-21 (LRX21M)", Level::Medium},
        {"Android OS 8.1 / API-27 (OPM1)", Level::Medium},
        {"Android OS 9 / API-28 (PPR1)", Level::High},
        {"Android OS 13 / API-33 (TP1A)", Level::High},
        {"Android OS / API-2", Level::Medium},
        {"Android OS / API-", Level::Medium},
        {"Android OS / API- 9 (x)", Level::Low},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameQualitySettings::QualityLevelForOperatingSystem(c.description), c.expected) << c.description;
    }
}

TEST_F(GameQualitySettingsTest, NonDigitsAfterTheMarkerGiveMediumAndSayWhy) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it must not stay registered after this
    // test returns.
    int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) lines.emplace_back(line);
    });
    EXPECT_EQ(GameQualitySettings::QualityLevelForOperatingSystem("Android / API-xy"), Level::Medium);
    // Removed before the ASSERT below, which leaves the function at once when it fails.
    Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("xy"), std::string::npos);
}

TEST_F(GameQualitySettingsTest, InitializeAppliesTheDeviceDefaultWithoutStoringIt) {
    GameQualitySettings::SetOperatingSystemDescription("Desktop");
    GameQualitySettings::Initialize();
    EXPECT_EQ(QualitySettings::Level(), 1);
    EXPECT_EQ(GameQualitySettings::GetPlayerPrefsQualityLevel(), Level::Unknown);
}

TEST_F(GameQualitySettingsTest, AStoredLevelWinsOverTheDeviceDefault) {
    // API 33 alone would give High, so Low can come from the stored value and nowhere else.
    GameQualitySettings::SetOperatingSystemDescription("Android / API-33");
    GameQualitySettings::SavePlayerPrefsQualityLevel(Level::Low);
    GameQualitySettings::Initialize();
    EXPECT_EQ(GameQualitySettings::CurrentLevel(), Level::Low);
}

TEST_F(GameQualitySettingsTest, AStoredLevelOutOfRangeIsClamped) {
    // Writes the raw number past the typed setter. Reading clamps it to 0..2: 7 becomes 2 (High)
    // and -4 becomes 0 (Low).
    RenderPreferences::Current().SetInt(RenderPreferences::kGraphicsKey, 7);
    EXPECT_EQ(GameQualitySettings::GetPlayerPrefsQualityLevel(), Level::High);
    GameQualitySettings::Initialize();
    EXPECT_EQ(QualitySettings::Level(), 2);
    RenderPreferences::Current().SetInt(RenderPreferences::kGraphicsKey, -4);
    EXPECT_EQ(GameQualitySettings::GetPlayerPrefsQualityLevel(), Level::Low);
}

TEST_F(GameQualitySettingsTest, SwitchesAndKeywordsFollowTheLevelAtOnce) {
    GameQualitySettings::SetQualityLevel(Level::Low);
    EXPECT_FALSE(GameQualitySettings::IsRadialBlurEnabled());
    EXPECT_FALSE(GameQualitySettings::IsVSMEnabled());
    EXPECT_TRUE(GameQualitySettings::IsInGameDynamicResolutionEnabled());
    EXPECT_TRUE(Shader::IsKeywordEnabled("SURFACE_REFLECTION_DISABLED"));
    EXPECT_TRUE(Shader::IsKeywordEnabled("TERRAIN_DIRT_DISABLED"));
    EXPECT_TRUE(Shader::IsKeywordEnabled("TERRAIN_ROCK_DISABLED"));
    EXPECT_TRUE(Shader::IsKeywordEnabled("SURFACE_RIPPLE_EFFECT_DISABLED"));

    // Coming up from Low, the reflection keyword has to be switched off again, while the ripple
    // one stays on until a higher level.
    GameQualitySettings::SetQualityLevel(Level::Medium);
    EXPECT_TRUE(GameQualitySettings::IsRadialBlurEnabled());
    EXPECT_FALSE(GameQualitySettings::IsLensFlareEnabled());
    EXPECT_FALSE(Shader::IsKeywordEnabled("SURFACE_REFLECTION_DISABLED"));
    EXPECT_TRUE(Shader::IsKeywordEnabled("SURFACE_RIPPLE_EFFECT_DISABLED"));

    GameQualitySettings::SetQualityLevel(Level::High);
    EXPECT_TRUE(GameQualitySettings::IsRaindropsEnabled());
    EXPECT_TRUE(GameQualitySettings::IsLensFlareEnabled());
    EXPECT_FALSE(GameQualitySettings::IsInGameDynamicResolutionEnabled());
    // Depth of field stays off even at the highest level.
    EXPECT_FALSE(GameQualitySettings::IsDepthOfFieldEnabled());
}

TEST_F(GameQualitySettingsTest, SettingAndStoringAreSeparate) {
    // Stored and live levels are kept different on purpose, so a write that leaked from one to the
    // other would show.
    GameQualitySettings::SavePlayerPrefsQualityLevel(Level::Medium);
    GameQualitySettings::SetQualityLevel(Level::High);
    EXPECT_EQ(GameQualitySettings::GetPlayerPrefsQualityLevel(), Level::Medium);
    GameQualitySettings::SavePlayerPrefsQualityLevel(Level::Low);
    EXPECT_EQ(GameQualitySettings::CurrentLevel(), Level::High);
}

}  // namespace
}  // namespace sv::test

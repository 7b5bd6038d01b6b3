/*
 * Sends events through the analytics manager and reads back what lands on disk. The fixture points
 * the data folder at an empty temporary directory and drops the singleton, so a test starts like a
 * new installation. Dropping the singleton alone, with the folder kept, plays a later run of the
 * same installation. Checks go through the events file, the crash keys and the state file, whose
 * paths come from DiagnosticsFiles. The two plain tests at the end need no folder, as they check
 * pure mappings from arguments to answers.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AndroidEmulator.h"
#include "app/analytics/DiagnosticsFiles.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "visuals/GameQualitySettings.h"

namespace sv {
namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    // The folder is emptied and made current before the reset, so the instance made next cannot
    // pick up files left by an earlier process with the same id. Removing a folder that does not
    // exist is no error.
    void SetUp() override {
        folder = test::TempPath("sorvanta-analytics");
        std::filesystem::remove_all(folder);
        Paths::SetDataFolder(folder);
        AnalyticsManager::ResetInstance();
    }
    // Settings and the data folder are process-wide, so both go back to their defaults here. The
    // instance goes first, while its folder still exists.
    void TearDown() override {
        AnalyticsManager::ResetInstance();
        Settings::SetCurrent(Settings());
        Paths::Reset();
        std::filesystem::remove_all(folder);
    }
    // Finds events by plain text, one JSON object per line. The match includes the closing quote,
    // so a name does not match a longer one that starts with it, and it relies on there being no
    // space after the colon. A file that cannot be opened gives an empty list.
    std::vector<std::string> EventLines(const std::string& name) {
        std::vector<std::string> found;
        std::ifstream in(DiagnosticsFiles::EventsFile());
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"event\":\"" + name + "\"") != std::string::npos) found.push_back(line);
        }
        return found;
    }
    std::filesystem::path folder;
};

TEST_F(AnalyticsTest, FirstTimeEventsGoOutOncePerInstallationOthersEveryTime) {
    AnalyticsManager& analytics = AnalyticsManager::instance();
    analytics.SendEvent(AnalyticsManager::Event::ftue_pack);
    analytics.SendEvent(AnalyticsManager::Event::start_app);
    AnalyticsManager::ResetInstance();  // A later run of the same installation.
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::start_app);
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::ftue_pack);
    // Each event was sent twice, once on either side of the reset. One ftue_pack line shows that
    // the memory of having sent it outlives the instance.
    EXPECT_EQ(EventLines("ftue_pack").size(), 1u);
    EXPECT_EQ(EventLines("start_app").size(), 2u);
    // The last call was the ftue_pack that left no second line, so the crash key follows each
    // request, even one that is held back from the events file.
    EXPECT_EQ(DiagnosticsFiles::ReadCrashKeys().value("Last event", ""), "ftue_pack");
}

TEST_F(AnalyticsTest, ParametersAndUserPropertiesAreRecorded) {
    AnalyticsManager::instance().SendEvent(
        AnalyticsManager::Event::start_cup,
        AnalyticsParameters::Create().Append("cup_id", "cup01").Append("car_pr", 120).Append("cup_id", "again"));
    std::vector<std::string> lines = EventLines("start_cup");
    ASSERT_EQ(lines.size(), 1u);
    // The key was appended twice, and the first value must still be there. The number below is
    // matched without quotes, so it has to stay a JSON number.
    EXPECT_NE(lines[0].find("\"cup_id\":\"cup01\""), std::string::npos);
    EXPECT_NE(lines[0].find("\"car_pr\":120"), std::string::npos);
    EXPECT_EQ(AnalyticsManager::GetSessions(), 0);
    EXPECT_FALSE(AnalyticsManager::IsEmulator());

    AnalyticsManager::SetMenuFirstInteraction(AnalyticsManager::MenuFirstInteraction::garage);
    AnalyticsManager::SetMenuFirstInteraction(AnalyticsManager::MenuFirstInteraction::play);
    nlohmann::json state = DiagnosticsFiles::ReadObject(DiagnosticsFiles::StateFile());
    // The fallback of -1 makes a missing key fail the check instead of passing for an interaction.
    EXPECT_EQ(state.value("AM_MENU_FIRST_INTERACTION", -1), 1) << "the first interaction stays";
}

TEST_F(AnalyticsTest, TheFirstGraphicsSettingIsTheDevicesDefaultQuality) {
    struct Case {
        const char* system;
        AnalyticsManager::GraphicsSetting expected;
    };
    for (const Case& c : {Case{"Android OS 9 / API-28", AnalyticsManager::GraphicsSetting::default_high},
                          Case{"Android OS 7 / API-24", AnalyticsManager::GraphicsSetting::default_medium},
                          Case{"Android OS 4 / API-19", AnalyticsManager::GraphicsSetting::default_low}}) {
        // Each case needs a new installation: a setting kept in the folder or the instance could
        // otherwise answer for the next system.
        std::filesystem::remove_all(folder);
        AnalyticsManager::ResetInstance();
        GameQualitySettings::SetOperatingSystemDescription(c.system);
        EXPECT_EQ(AnalyticsManager::GetGraphicsSetting(), c.expected) << c.system;
    }
    // TearDown does not touch this static description, so without this line the last case's system
    // would carry over into later tests.
    GameQualitySettings::SetOperatingSystemDescription("");
}

TEST_F(AnalyticsTest, TheApiKeyIsASettingAndNeverLogged) {
    std::vector<std::string> lines;
    // The sink is in place before the key is set, so lines logged while it is taken up are caught
    // as well, at whatever level. It writes to a local vector and must be removed before that goes
    // out of scope.
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    const std::string key = "0123456789abcdef0123456789abcdef";
    Settings::SetCurrent(Settings(nlohmann::json{{"analytics", {{"apiKey", key}}}}));
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::start_app);
    Log::RemoveSink(sink);
    EXPECT_EQ(AnalyticsManager::instance().ApiKey(), key);
    for (const std::string& line : lines) EXPECT_EQ(line.find(key), std::string::npos) << line;

    // The reset makes the next instance take its key under the default settings, where a built-in
    // value answers.
    AnalyticsManager::ResetInstance();
    Settings::SetCurrent(Settings());
    EXPECT_EQ(AnalyticsManager::instance().ApiKey(), "5e0e5fd2bf77dc3b07c5b946c4e34a70");
}

TEST_F(AnalyticsTest, TheEventsFileStaysWithinItsLimit) {
    AnalyticsManager& analytics = AnalyticsManager::instance();
    // 1500 events with 400 characters of filler come to more than 600,000 bytes, meant to push the
    // file past its limit.
    std::string filler(400, 'x');
    for (int i = 0; i < 1500; ++i) {
        analytics.SendEvent(AnalyticsManager::Event::rewarded,
                            AnalyticsParameters::Create().Append("placement", filler));
    }
    EXPECT_LE(std::filesystem::file_size(DiagnosticsFiles::EventsFile()), DiagnosticsFiles::kMaxEventsFileBytes);
    std::filesystem::path older = DiagnosticsFiles::EventsFile();
    older.replace_extension(".1.jsonl");
    // file_size throws when the file is missing, so this also proves that a rollover took place.
    EXPECT_LE(std::filesystem::file_size(older), DiagnosticsFiles::kMaxEventsFileBytes);
}

TEST(AnalyticsGraphicsSetting, MapsQualityLevels) {
    using G = AnalyticsManager::GraphicsSetting;
    struct Case {
        int level;
        bool isDefault;
        G expected;
    };
    // Level -1 counts as low whether default or changed, while 7 is out of range and gives
    // default_low even though it is marked as changed.
    for (const Case& c :
         {Case{2, true, G::default_high}, Case{1, true, G::default_medium}, Case{-1, true, G::default_low},
          Case{-1, false, G::changed_low}, Case{0, false, G::changed_low}, Case{1, false, G::changed_medium},
          Case{2, false, G::changed_high}, Case{7, false, G::default_low}}) {
        EXPECT_EQ(AnalyticsManager::GraphicsSettingFromQualityLevel(c.level, c.isDefault), c.expected)
            << c.level << " " << c.isDefault;
    }
}

TEST(AndroidEmulatorRules, DecideFromTheBuildProperties) {
    // A plain phone that must not be taken for an emulator. The cases below copy it and alter a
    // few fields, so a changed answer comes from those fields.
    BuildProperties device{"samsung/a52/a52:12/SP1A:user/release-keys",
                           "samsung",
                           "a52xx",
                           "samsung",
                           "SM-A525F",
                           "exynos",
                           "21DJB",
                           "a52"};
    EXPECT_FALSE(AndroidEmulator::IsEmulator(device));
    BuildProperties qc = device;
    qc.board = "QC_Reference_Phone";
    EXPECT_TRUE(AndroidEmulator::IsEmulator(qc));
    // The board stays as set above, so the maker alone turns the answer round.
    qc.manufacturer = "XiaoMi";
    EXPECT_FALSE(AndroidEmulator::IsEmulator(qc)) << "rule 7 spares that maker in any case";
    BuildProperties sdk = device;
    sdk.fingerprint = "google/sdk_gphone_x86/generic:11/RSR1:user/release-keys";
    sdk.manufacturer = "Google";
    sdk.product = "sdk_gphone_x86";
    sdk.brand = "google";
    sdk.model = "sdk_gphone_x86";
    EXPECT_TRUE(AndroidEmulator::IsEmulator(sdk));
    BuildProperties generic = device;
    generic.fingerprint = "generic/x86";
    EXPECT_TRUE(AndroidEmulator::IsEmulator(generic));
    BuildProperties host = device;
    host.host = "build-server";
    EXPECT_FALSE(AndroidEmulator::IsEmulator(host)) << "comparisons are case-sensitive";
    host.host = "Build2";
    EXPECT_TRUE(AndroidEmulator::IsEmulator(host));
    EXPECT_FALSE(AndroidEmulator::IsEmulator()) << "a desktop has no build properties";
}

}  // namespace
}  // namespace sv

/*
 * Tests how Settings merges an override file over defaults, reads values by dotted path with a
 * fallback, and reports malformed JSON. Each test writes its own small files through WriteTemp and
 * loads them back.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/Settings.h"

namespace sv {
namespace {

std::filesystem::path WriteTemp(const std::string& name, const std::string& text) {
    auto dir = test::TempPath("sorvanta-settings-test");
    std::filesystem::create_directories(dir);
    auto path = dir / name;
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // path is returned.
    std::ofstream(path) << text;
    return path;
}

TEST(SettingsTest, OverrideLaysOverDefaultsKeyByKey) {
    auto defaults =
        WriteTemp("defaults.json", R"({"backend": {"host": "127.0.0.1", "port": 10001}, "ads": {"test": true}})");
    auto override = WriteTemp("override.json", R"({"backend": {"port": 20002}})");
    Settings s = Settings::Load(defaults, override);
    EXPECT_EQ(s.Get<std::string>("backend.host", ""), "127.0.0.1");
    EXPECT_EQ(s.Get<int>("backend.port", 0), 20002);
    EXPECT_TRUE(s.Get<bool>("ads.test", false));
    EXPECT_EQ(s.Get<int>("missing.key", 7), 7);
    EXPECT_EQ(s.Get<int>("backend.host", 5), 5) << "a value of another type reads as the fallback";
    // An override file that does not exist is no error: the default port stands.
    EXPECT_EQ(Settings::Load(defaults, defaults.parent_path() / "absent.json").Get<int>("backend.port", 0), 10001);
}

TEST(SettingsTest, MalformedFileIsReportedWithNameAndPosition) {
    // The stray bracket is on the third line, hence the 3 expected after the file name; the column
    // is left open.
    auto bad = WriteTemp("bad.json", "{\n  \"a\": 1,\n  \"b\": ]\n}");
    try {
        Settings::ReadFile(bad);
        FAIL() << "a malformed file must be refused";
    } catch (const SettingsError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("bad.json:3:"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace sv

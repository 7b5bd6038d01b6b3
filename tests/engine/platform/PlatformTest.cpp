/*
 * Tests the platform layer: preferences, atomic file writes, data and cache folders, the wall
 * clock and worker priority. The fixture gives each of its tests an empty temporary folder and
 * points both Paths and PlayerPrefs at it, so files go there and not into the user's own folders.
 * Those classes and WallClock are used through static calls, so what a test sets outlives it
 * unless it is put back: TearDown resets Paths, ScopedEnv restores environment variables, and the
 * clock test returns to system time.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include "engine/math/Random.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"

namespace sv {
namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Ids are reused, so anything left under the same name is removed first.
        folder = std::filesystem::temp_directory_path() / ("sorvanta-platform-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Paths::SetDataFolder(folder);
        PlayerPrefs::UseFile(folder / "prefs.json");
    }
    void TearDown() override {
        Paths::Reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(PlatformTest, PreferencesAreTypedPersistentAndPrivate) {
    // Zero is stored on purpose: read back later with a fallback of 1, it shows that a stored 0 is
    // told apart from a missing key.
    PlayerPrefs::SetInt("music", 0);
    PlayerPrefs::SetFloat("scale", 0.8f);
    PlayerPrefs::SetString("name", "Zoë");
    EXPECT_EQ(PlayerPrefs::GetInt("scale", -1), -1) << "a float is not an int";
    EXPECT_EQ(PlayerPrefs::GetString("music", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    PlayerPrefs::UseFile(folder / "prefs.json");  // as on the next start
    EXPECT_EQ(PlayerPrefs::GetInt("music", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("scale"), 0.8f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë");
    struct stat info {};
    ASSERT_EQ(stat((folder / "prefs.json").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and keeps the nine permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the owner may read the preferences";
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.tmp"));
    PlayerPrefs::DeleteKey("music");
    EXPECT_FALSE(PlayerPrefs::HasKey("music"));
}

TEST_F(PlatformTest, ADamagedPreferencesFileStartsAfresh) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before UseFile reads it.
    std::ofstream(folder / "prefs.json") << "{ not json";
    PlayerPrefs::UseFile(folder / "prefs.json");
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    // Saving must work again after the damage: 3 can only come back from the reload if the broken
    // text was replaced.
    PlayerPrefs::SetInt("k", 3);
    PlayerPrefs::UseFile(folder / "prefs.json");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
}

TEST_F(PlatformTest, AtomicWritesNeverLeaveAHalfFile) {
    std::filesystem::path file = folder / "data.txt";
    ASSERT_TRUE(Paths::WriteFileAtomically(file, "first", false));
    std::string error;
    EXPECT_FALSE(Paths::WriteFileAtomically(folder / "no" / "such" / "dir.txt", "x", false, &error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(Paths::WriteFileAtomically(file, "second", true));
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "second");
}

/// Sets an environment variable for a scope and puts back what it was.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; string literals
    // do. The old value is copied before setenv, which may invalidate what getenv returned. An
    // empty optional means the variable was unset, which differs from set but empty.
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* previous = std::getenv(name)) _saved = previous;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_saved) {
            setenv(_name, _saved->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::optional<std::string> _saved;
};

TEST_F(PlatformTest, TheUsersFoldersFollowXdg) {
    {
        ScopedEnv data("XDG_DATA_HOME", (folder / "xdg").string());
        // The variable has to be set before this reset, because the next DataFolder call resolves
        // the folder and later calls reuse it.
        Paths::Reset();
        // The folder is resolved once for the process, under the user's data home, and created.
        std::filesystem::path path = Paths::DataFolder();
        // Appending "" ends the path with a separator, which normalising keeps, so DataFolder must
        // return a path that ends with one too.
        EXPECT_EQ(path.lexically_normal(), (folder / "xdg" / "Sorvanta" / "").lexically_normal());
        EXPECT_TRUE(std::filesystem::is_directory(path));
        // An empty data folder set by a test is the user's again, not the working folder.
        Paths::SetDataFolder(folder / "other");
        Paths::SetDataFolder({});
        EXPECT_EQ(Paths::DataFolder(), path);
        EXPECT_EQ(Paths::AssetFolder().filename(), "sorvanta");
        EXPECT_EQ(Paths::AssetFolder().parent_path().filename(), "share");
    }
    ScopedEnv home("HOME", (folder / "home").string());
    {
        ScopedEnv cache("XDG_CACHE_HOME", (folder / "cache").string());
        EXPECT_EQ(Paths::CacheFolder(), folder / "cache" / "Sorvanta");
        EXPECT_TRUE(std::filesystem::is_directory(folder / "cache" / "Sorvanta"));
    }
    // A relative cache home is not a place: the folder falls back to the home's.
    ScopedEnv relative("XDG_CACHE_HOME", "cache");
    // No reset comes between the two cache checks, so CacheFolder must follow the variable's
    // current value.
    EXPECT_EQ(Paths::CacheFolder(), folder / "home" / ".cache" / "Sorvanta");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "home" / ".cache" / "Sorvanta"));
    // Nor is an empty or relative data home: the progress goes under the home's, not into the root folder.
    const std::filesystem::path homeData = folder / "home" / ".local" / "share" / "Sorvanta" / "";
    for (const char* value : {"", "data"}) {
        ScopedEnv data("XDG_DATA_HOME", value);
        Paths::Reset();
        EXPECT_EQ(Paths::DataFolder().lexically_normal(), homeData.lexically_normal()) << "XDG_DATA_HOME=" << value;
        EXPECT_TRUE(std::filesystem::is_directory(homeData));
    }
    Paths::Reset();
}

TEST(WallClockTest, CivilDatesAndTicks) {
    DateTime d = DateTime::FromCivil(2026, 3, 14, 2, 0, 0);
    DateTime::Civil c = d.ToCivil();
    EXPECT_EQ(c.year, 2026);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 14);
    EXPECT_EQ(c.hour, 2);
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
    // 719162 days lie between the two dates; at 86400 seconds a day and 10000000 ticks a second,
    // that gives this number.
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks, 621355968000000000LL) << "ticks since year 1";
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 28).AddDays(1).ToCivil().day, 29);
    EXPECT_EQ(d.Date(), DateTime::FromCivil(2026, 3, 14));
    EXPECT_EQ(d.ToLogString(), "02:00 14 March, 2026");
    // The sign covers the whole span: one day and 61 seconds, negated, reads as minus 1 day,
    // 00:01:01.
    EXPECT_EQ((TimeSpan{-TimeSpan::kTicksPerDay - 61 * TimeSpan::kTicksPerSecond}).ToString(), "-1.00:01:01");
    WallClock::Set(d);
    // The step is in seconds: 02:00:00 plus 90 gives 02:01:30.
    WallClock::Advance(90);
    EXPECT_EQ(WallClock::Now(), DateTime::FromCivil(2026, 3, 14, 2, 1, 30));
    WallClock::UseSystemClock();
    EXPECT_FALSE(WallClock::IsFrozen());
}

TEST(MainThreadTest, AWorkerGivingWayLowersItsOwnPriorityAndNotTheMainThreads) {
    // On Linux the nice value belongs to each thread, so the thread id is passed. A higher value
    // means a lower priority, hence the greater-than check below.
    const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    int worker = before;
    std::thread([&] {
        MainThread::LowerThisWorkersPriority();
        worker = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    }).join();
    EXPECT_GT(worker, before);
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), before)
        << "the thread that started it was lowered";
}

}  // namespace
}  // namespace sv

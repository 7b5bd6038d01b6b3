/*
 * Checks ghost recordings from sampling to storage. The first tests sample a three-tick record at
 * given times and follow the cursor that sampling moves; the later ones send records through bytes
 * and files and look up shipped ghosts in a resource index. Tests on files run in a temporary
 * asset folder, and they write what they need there before asking the loader or the database. The
 * asset folder, the database instance and the editor mode are shared by the whole process, so the
 * tests put them back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "GhostTestSupport.h"
#include "engine/platform/Paths.h"
#include "race/ghosts/RaceRecord.h"
#include "race/ghosts/RaceRecordLoader.h"
#include "race/ghosts/ResourceDB.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using Flag = RaceRecord::Flag;

// Builds a tick whose fields give away its origin: speed is ten times x and the location's chunk
// equals the gear, so a blended sample shows which tick supplied which field. With no flag given,
// AddFlag leaves the tick without a list.
RaceRecord::Tick TickAt(float t, float x, int gear, std::optional<Flag> flag = std::nullopt) {
    RaceRecord::Tick tick;
    tick.timestamp = t;
    tick.px = x;
    tick.qw = 1.0f;
    tick.speedUnits = x * 10.0f;
    tick.gear = gear;
    tick.raceLocation = RaceLocation(0, gear, 0.5f);
    tick.AddFlag(flag);
    return tick;
}

RaceRecord ThreeTicks() {
    RaceRecord record;
    record.ticks = {TickAt(0.0f, 0.0f, 1), TickAt(0.1f, 1.0f, 2, Flag(Flag::Id::Boost)), TickAt(0.2f, 2.0f, 3)};
    return record;
}

TEST(RaceRecordTest, SamplesOutsideTheRecordingAreItsEnds) {
    RaceRecord record = ThreeTicks();
    EXPECT_TRUE(record.GetLerpedTickWithTimestamp(-5.0f) == record.ticks.front());
    EXPECT_TRUE(record.GetLerpedTickWithTimestamp(0.0f) == record.ticks.front());
    EXPECT_TRUE(record.GetLerpedTickWithTimestamp(7.0f) == record.ticks.back());
    EXPECT_EQ(record.ghostIndex(), 3);
    EXPECT_EQ(record.lastFlagSourceIndex(), 2);
}

TEST(RaceRecordTest, BetweenSamplesPoseAndSpeedBlendWhileGearAndFlagsComeFromTheNearerOne) {
    RaceRecord record = ThreeTicks();
    // 0.025 is a quarter of the way from 0 to 0.1, so x is 0.25 and speed 2.5, and the nearer tick
    // is the first.
    RaceRecord::Tick early = record.GetLerpedTickWithTimestamp(0.025f);
    EXPECT_NEAR(early.px, 0.25f, 1e-5f);
    EXPECT_NEAR(early.speedUnits, 2.5f, 1e-4f);
    EXPECT_EQ(early.gear, 1);
    EXPECT_FALSE(early.flags);
    EXPECT_EQ(early.timestamp, 0.0f) << "a blended sample has no time stamp";
    EXPECT_EQ(early.raceLocation.chunk, 1) << "the earlier sample's location";

    RaceRecord::Tick half = record.GetLerpedTickWithTimestamp(0.05f);
    EXPECT_EQ(half.gear, 2) << "exactly halfway takes the later sample";
    ASSERT_TRUE(half.flags);
    EXPECT_TRUE(half.IsFlagEnabled(Flag::Id::Boost));
    // Location does not follow the gear here: at the halfway point gear and flags already switch
    // to tick 1, but the chunk stays that of tick 0.
    EXPECT_EQ(half.raceLocation.chunk, 1);
    EXPECT_EQ(record.lastFlagSourceIndex(), 1);
}

TEST(RaceRecordTest, AnEarlierTimeRestartsTheCursor) {
    RaceRecord record = ThreeTicks();
    // 0.15 lies between ticks 1 and 2, and the cursor holds the index of the later one. Going back
    // to 0.05 must search from the start again to land on index 1.
    record.GetLerpedTickWithTimestamp(0.15f);
    EXPECT_EQ(record.ghostIndex(), 2);
    RaceRecord::Tick back = record.GetLerpedTickWithTimestamp(0.05f);
    EXPECT_EQ(record.ghostIndex(), 1);
    EXPECT_NEAR(back.px, 0.5f, 1e-5f);
    EXPECT_EQ(record.lastTimeStamp(), 0.05f);
    // A stored cursor beyond the samples (as another writer may leave it) restarts too.
    record.SetCursor(0.0f, 99);
    // The time alone would not force a restart, since 0.05 is after the stored 0.0; the index of
    // 99 must.
    EXPECT_NEAR(record.GetLerpedTickWithTimestamp(0.05f).px, 0.5f, 1e-5f);
}

TEST(RaceRecordTest, ARespawnJumpsToTheLaterPose) {
    RaceRecord record = ThreeTicks();
    record.ticks[2].AddFlag(Flag(Flag::Id::Spawn));
    // All three times fall between ticks 1 and 2. Blending would give an x of 1.2 at 0.12, a car
    // sliding towards its respawn point, and 0.101 would take gear 2 from the nearer tick.
    for (float t : {0.101f, 0.12f, 0.199f}) {
        RaceRecord::Tick s = record.GetLerpedTickWithTimestamp(t);
        EXPECT_EQ(s.px, 2.0f) << t;
        EXPECT_EQ(s.gear, 3) << t;
    }
}

TEST(RaceRecordTest, FlagsAreMadeOnTheFirstAndFoundByTheirFirstEntry) {
    RaceRecord::Tick tick;
    tick.AddFlag(std::nullopt);
    EXPECT_FALSE(tick.flags) << "no flag makes no list";
    EXPECT_FALSE(tick.IsFlagEnabled(Flag::Id::Spin));
    tick.AddFlag(Flag(Flag::Id::Spin, false));
    tick.AddFlag(Flag(Flag::Id::Spin));
    ASSERT_TRUE(tick.flags);
    EXPECT_EQ(tick.flags->size(), 2u);
    EXPECT_FALSE(tick.IsFlagEnabled(Flag::Id::Spin)) << "the first flag with the id decides";
    EXPECT_TRUE(Flag(Flag::Id::Brake).enabled) << "a flag made with its id alone is enabled";
}

TEST(RaceRecordTest, BytesRoundTripEveryFieldTheCursorIncluded) {
    RaceRecord record = ThreeTicks();
    record.raceStateResult = RaceRecord::RaceStateResult::Damaged;
    record.raceTime = 61.25f;
    record.ticks[2].flags.emplace();  // An empty list stays a list, apart from no list at all.
    // Sampling moves the cursor to index 2 and time 0.15, so a round trip that dropped it would be
    // noticed.
    record.GetLerpedTickWithTimestamp(0.15f);
    std::string error;
    auto read = RaceRecordLoader::FromBytes(RaceRecordLoader::ToBytes(record), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(*read == record);
    EXPECT_EQ(read->ghostIndex(), 2);
    EXPECT_EQ(read->lastTimeStamp(), 0.15f);
    EXPECT_FALSE(read->ticks[0].flags);
    EXPECT_TRUE(read->ticks[2].flags && read->ticks[2].flags->empty());
}

TEST(RaceRecordLoaderTest, PerformanceRatingFromTheFileName) {
    struct Case {
        const char* name;
        int pr;
    };
    // A rating needs an opening bracket after at least one character and a closing one behind it.
    // Spaces around the number and a minus sign are accepted; text that is no number, or one too
    // large for an int, gives 0.
    for (const Case& c : {Case{"Track01[850]_a", 850}, Case{"[850]Track", 0}, Case{"Track01", 0}, Case{"T[ 42 ]", 42},
                          Case{"T[abc]", 0}, Case{"T]x[5", 0}, Case{"T[99999999999]", 0}, Case{"T[-3]", -3}}) {
        EXPECT_EQ(RaceRecordLoader::GetPRFromFileName(c.name), c.pr) << c.name;
    }
    EXPECT_TRUE(RaceRecordLoader::IsCarDamagedFromFile("Track01[850]Damaged"));
    EXPECT_FALSE(RaceRecordLoader::IsCarDamagedFromFile("Track01[850]"));
}

TEST(ResourceItemTest, TheNameEndsAtTheLastDotUnlessThatIsTheFirstCharacter) {
    ResourceItem twoDots("ghost.v2.bytes", "Ghosts", ResourceItem::Type::Asset, "TextAsset");
    EXPECT_EQ(twoDots.name, "ghost.v2");
    EXPECT_EQ(twoDots.ext, "bytes");
    EXPECT_EQ(twoDots.ResourcesPath(), "Ghosts/ghost.v2");
    EXPECT_EQ(twoDots.objectType, &ResourceAssetType::TextAsset());
    ResourceItem hidden(".hidden", "", ResourceItem::Type::Asset, "Unknown");
    EXPECT_EQ(hidden.name, ".hidden");
    EXPECT_EQ(hidden.ext, "");
    EXPECT_EQ(hidden.ResourcesPath(), ".hidden");
    EXPECT_EQ(hidden.objectType, nullptr);
}

/// A resource tree in a folder of its own, as the shipped assets hold it.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal below clears what an earlier process with the same id left.
        folder = fs::temp_directory_path() / ("sorvanta-resources-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "resources" / "Ghosts");
        Paths::SetAssetFolder(folder);
        ResourceDB::ResetInstance();
    }
    ~ResourcesTest() override {
        Paths::Reset();
        ResourceDB::ResetInstance();
        fs::remove_all(folder);
    }
    void Write(const fs::path& relative, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(folder / "resources" / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteIndex(const std::string& json) {
        Write("ResourceDB.json", std::vector<std::uint8_t>(json.begin(), json.end()));
    }

    fs::path folder;
};

// Type 1 marks folders and type 2 assets. The entries cover the awkward cases: a type name with
// more text after a comma, an asset whose folder is not listed, an asset outside Ghosts, a nested
// folder and a closing null.
const char* kIndex = R"({"filter": "Ghosts", "m_FileCount": 4, "m_FolderCount": 2, "items": [
    {"name": "Ghosts", "ext": "", "path": "", "type": 1, "objectTypeName": ""},
    {"name": "Sunset[700]", "ext": "bytes", "path": "Ghosts", "type": 2, "objectTypeName": "TextAsset, Sorvanta"},
    {"name": "Orphan", "ext": "bytes", "path": "Missing", "type": 2, "objectTypeName": "TextAsset"},
    {"name": "Menu", "ext": "png", "path": "", "type": 2, "objectTypeName": "Object"},
    {"name": "Sub", "ext": "", "path": "Ghosts", "type": 1, "objectTypeName": ""},
    {"name": "Canyon[910]", "ext": "bytes", "path": "Ghosts/Sub", "type": 2, "objectTypeName": "TextAsset"},
    null]})";

TEST_F(ResourcesTest, WithoutAnIndexThereAreNoShippedGhosts) {
    EXPECT_TRUE(RaceRecordLoader::GetResourcesGhostFileNames().empty());
    EXPECT_EQ(ResourceDB::FindInstance(), nullptr);
    EXPECT_EQ(ResourceDB::Instance().root->childs->size(), 0u) << "an empty index, root only";
}

TEST_F(ResourcesTest, TheIndexListsShippedGhostsAndRebuildsItsTree) {
    WriteIndex(kIndex);
    std::vector<std::string> expected = {"Sunset[700].bytes", "Canyon[910].bytes"};
    EXPECT_EQ(RaceRecordLoader::GetResourcesGhostFileNames(), expected);

    ResourceDB& db = ResourceDB::Instance();
    EXPECT_EQ(db.FileCount(), 4);
    ResourceItem* ghosts = db.GetFolder("Ghosts");
    ASSERT_NE(ghosts, nullptr);
    EXPECT_EQ(db.GetFolder("Ghosts/Sub")->parent, ghosts);
    EXPECT_EQ(ghosts->GetChild("Sub/Canyon[910]", ResourceItem::Type::Asset)->ext, "bytes");
    EXPECT_EQ(ghosts->GetChild("Sub", ResourceItem::Type::Asset), nullptr) << "a folder is not an asset";
    EXPECT_EQ(db.root->FindChild("Orphan"), nullptr) << "its folder was never listed";
    EXPECT_EQ(db.items[2]->parent, nullptr);

    std::vector<std::string> found;
    // Assets come one at a time, and Current is read after a MoveNext that returned true. Sunset's
    // longer type name still counts as TextAsset.
    Generator<ResourceItem*> all = db.GetAllAssets("", &ResourceAssetType::TextAsset());
    while (all.MoveNext()) found.push_back(all.Current()->name);
    EXPECT_EQ(found, (std::vector<std::string>{"Sunset[700]", "Canyon[910]"})) << "children first, then sub-folders";
    EXPECT_EQ(db.GetAsset("Menu", &ResourceAssetType::Object())->ext, "png");
    EXPECT_EQ(db.GetAsset("Menu", &ResourceAssetType::TextAsset()), nullptr);
    EXPECT_EQ(ResourceDB::ConvertPath("Ghosts\\Sub"), "Ghosts/Sub");
}

TEST_F(ResourcesTest, ShippedGhostsLoadByNameAndDamagedOnesAreNone) {
    RaceRecord record = ThreeTicks();
    // No index is written in this test, so loading by name must not depend on one.
    Write("Ghosts/Sunset[700].bytes", RaceRecordLoader::ToBytes(record));
    // The file exists but holds no readable record; loading it gives the same empty result as an
    // absent one.
    Write("Ghosts/Broken.bytes", {1, 2, 3});
    auto loaded = RaceRecordLoader::LoadFromFile("Sunset[700].bytes");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == record);
    EXPECT_TRUE(RaceRecordLoader::LoadFromFile("Sunset[700]")) << "outside the tools any name is a shipped one";
    EXPECT_FALSE(RaceRecordLoader::LoadFromFile("Absent.bytes"));
    EXPECT_FALSE(RaceRecordLoader::LoadFromFile("Broken.bytes"));
}

TEST_F(ResourcesTest, TheToolsSaveAndListTheirOwnGhosts) {
    fs::path previous = fs::current_path();
    // The tools' paths are relative to the working directory, so the test moves into its own
    // folder. That directory and the editor mode belong to the process; the checks use EXPECT,
    // which carries on after a failure, so the lines that restore both are still reached.
    fs::current_path(folder);
    RaceRecordLoader::SetEditorMode(true);
    RaceRecord record = ThreeTicks();
    // A name without an extension becomes a .dat file under DataPlayer, whereas .bytes sends it to
    // the ghosts under assets/resources.
    EXPECT_TRUE(RaceRecordLoader::SaveToFile(record, "Canyon[910]"));
    EXPECT_TRUE(fs::exists(folder / "DataPlayer/Ghosts/Canyon[910].dat"));
    EXPECT_EQ(RaceRecordLoader::GetEditorGhostFileNames(), (std::vector<std::string>{"Canyon[910].dat"}));
    EXPECT_EQ(RaceRecordLoader::GetEditorGhostFileNamesWithoutExtension(), (std::vector<std::string>{"Canyon[910]"}));
    auto loaded = RaceRecordLoader::LoadFromFile("Canyon[910]");
    EXPECT_TRUE(loaded && *loaded == record);
    EXPECT_TRUE(RaceRecordLoader::SaveToFile(record, "Shipped.bytes"));
    EXPECT_TRUE(fs::exists(folder / "assets/resources/Ghosts/Shipped.bytes"));
    RaceRecordLoader::SetEditorMode(false);
    fs::current_path(previous);
}

}  // namespace
}  // namespace sv

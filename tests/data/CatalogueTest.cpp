/*
 * Checks that the game's catalogue loads from its JSON files, answers lookups and refuses faulty
 * data. For the faults, a copy of the shipped data is made in the test's own folder, one file is
 * changed, and the loader must throw an error that names the place. Loading through the shared
 * instance behaves differently: a missing catalogue is logged and leaves the instance null.
 */
#include <fstream>

#include "DataTestSupport.h"

namespace sv {
namespace {

using nlohmann::json;

class CatalogueTest : public test::DataTest {
protected:
    // A copy of the shipped data in which one file has been changed.
    std::filesystem::path Altered(const std::string& file, const std::function<void(json&)>& change) {
        // Keeps the shipped layout, with the tracks folder beside the data folder.
        std::filesystem::path copy = folder / "assets" / "data";
        std::filesystem::create_directories(copy);
        std::filesystem::path tracks = folder / "assets" / "tracks";
        // The tracks are never altered, so one copy serves all cases of a test.
        if (!std::filesystem::exists(tracks)) {
            std::filesystem::copy(test::SourceData().parent_path() / "tracks", tracks,
                                  std::filesystem::copy_options::recursive);
        }
        // Data files are copied afresh on every call, overwriting what is there. Without this the
        // fault of one case would remain for the next, and the wrong error could be reported.
        for (const auto& entry : std::filesystem::directory_iterator(test::SourceData())) {
            std::filesystem::copy_file(entry.path(), copy / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::ifstream in(copy / file);
        json root = json::parse(in);
        change(root);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the loader opens it.
        std::ofstream(copy / file) << root.dump(1);
        return copy;
    }
    // Returns a reference into the parsed tree, so an assignment through it reaches the file. An
    // unknown ident throws, so a renamed car cannot leave a case running on unchanged data.
    static json& Car(json& cars, const std::string& ident) {
        for (json& c : cars["cars"]) {
            if (c["ident"] == ident) return c;
        }
        throw std::runtime_error("no car " + ident);
    }
};

TEST_F(CatalogueTest, ShippedDataLoadsAndAnswersLookups) {
    const InventoryData& inv = Catalogue();
    ASSERT_NE(inv.GetCarByIdent("CarVeltra"), nullptr);
    EXPECT_EQ(inv.GetCarSkinByIdent("CarVeltra", "NoSuchSkin"), nullptr) << "no fallback to the default skin";
    EXPECT_EQ(inv.GetCarSkinByIdent("CarVeltra", "VeltraRally")->ident, "VeltraRally");
    EXPECT_EQ(inv.GetDailyRewardDataWithIndex(3)->order, 3);
    auto items = inv.GetShopItemsWithSection(ShopItemSection::HardCurrency);
    std::size_t before = items.size();
    // Spoils the caller's list; the next lookup must not show the extra entry.
    items.push_back(nullptr);
    EXPECT_EQ(inv.GetShopItemsWithSection(ShopItemSection::HardCurrency).size(), before) << "a new list each time";
    auto ordered = inv.GetOrderedLeagues();
    EXPECT_TRUE(std::is_sorted(ordered.begin(), ordered.end(),
                               [](auto* a, auto* b) { return a->leaguePoints < b->leaguePoints; }));
}

// Each fault is refused with the file, the record and the field that hold it.
TEST_F(CatalogueTest, FaultsAreRefusedWithFileRecordAndField) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(json&)> change;
        // Pieces of text that must appear in the error message, in any order.
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"dangling class",
         "cars.json",
         [](json& j) { Car(j, "CarNomad")["class"] = "ClassZ"; },
         {"cars.json", "CarNomad", "class", "ClassZ"}},
        {"dangling league cup",
         "leagues.json",
         [](json& j) { j["leagues"][1]["cups"][0] = "CupNowhere"; },
         {"leagues.json", "LeagueBronze01", "cups", "CupNowhere"}},
        {"dangling chest prize",
         "missions.json",
         [](json& j) {
             j["dailyRewards"][2]["prize"] = {{"chest", "ChestGone"}};
         },
         {"missions.json", "dailyRewards[2]", "prize", "ChestGone"}},
        {"missing skill record",
         "skills.json",
         [](json& j) {
             // The record is removed from skills.json, but the error is expected to name
             // cars.json, where CarVeltra still uses the skill.
             auto& list = j["skills"];
             list.erase(
                 std::remove_if(list.begin(), list.end(), [](const json& s) { return s["type"] == "JumpDampening"; }),
                 list.end());
         },
         {"cars.json", "CarVeltra", "JumpDampening"}},
        {"missing code chest",
         "chests.json",
         [](json& j) {
             // Here the error names the chest file itself, since the chest is required by its
             // ident and not through a record in another file.
             auto& list = j["chests"];
             list.erase(
                 std::remove_if(list.begin(), list.end(), [](const json& c) { return c["ident"] == "ChestCups"; }),
                 list.end());
         },
         {"chests.json", "ChestCups", "chests"}},
        {"empty wheel list",
         "cars.json",
         [](json& j) { Car(j, "CarTalon")["wheels"] = json::array(); },
         {"cars.json", "CarTalon", "wheels"}},
        {"empty league cups",
         "leagues.json",
         [](json& j) { j["leagues"][0]["cups"] = json::array(); },
         {"leagues.json", "LeagueRookie01", "cups"}},
        {"empty racer names", "racers.json", [](json& j) { j["players"] = json::array(); }, {"racers.json", "players"}},
        {"empty chest weights",
         "chests.json",
         [](json& j) { j["chests"][1]["prizes"][0]["weights"] = json::array(); },
         {"chests.json", "ChestCommon", "prizes.weights"}},
        {"eight gears too many",
         "cars.json",
         [](json& j) { Car(j, "CarVantor")["baseSkills"]["Gears"] = 8; },
         {"cars.json", "CarVantor", "Gears"}},
        {"no gears",
         "cars.json",
         [](json& j) { Car(j, "CarNomad")["baseSkills"]["Gears"] = 0; },
         {"cars.json", "CarNomad", "Gears"}},
        {"zero max speed",
         "cars.json",
         [](json& j) { Car(j, "CarRavina")["baseSkills"]["MaxSpeed"] = 0; },
         {"cars.json", "CarRavina", "MaxSpeed"}},
        {"weights off 1",
         "chests.json",
         [](json& j) { j["chests"][2]["prizes"][0]["weights"][0][0] = 0.9; },
         {"chests.json", "ChestRare", "prizes.weights"}},
        {"levels of unequal length",
         "cars.json",
         [](json& j) { Car(j, "CarKestrel")["coreParts"][0]["skills"]["MaxSpeed"].erase(0); },
         {"cars.json", "CarKestrel", "skills", "MaxSpeed"}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure below, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        std::filesystem::path data = Altered(c.file, c.change);
        try {
            InventoryData::LoadFromFolder(data);
            // Reached when the loader did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const CatalogueError& e) {
            for (const std::string& part : c.expected)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
}

TEST_F(CatalogueTest, AMissingCatalogueLeavesTheInstanceEmptyAndLogs) {
    // Has to exist before the failing load, because it collects the errors logged during its
    // lifetime.
    test::ExpectLoggedErrors errors;
    // An already loaded catalogue would be returned as it is, so it is dropped first to force a
    // new load from the folder set below.
    InventoryData::Unload();
    std::filesystem::path previous = Paths::AssetFolder();
    Paths::SetAssetFolder(folder / "nowhere");
    EXPECT_EQ(InventoryData::instance(), nullptr);
    // The asset folder is shared by the whole process. It is put back before the ASSERT below,
    // which leaves the test at once when it fails.
    Paths::SetAssetFolder(previous);
    // Stops here on an empty list, because the next line reads the first entry.
    ASSERT_FALSE(errors.lines.empty());
    EXPECT_NE(errors.lines[0].find("game.json"), std::string::npos);
}

}  // namespace
}  // namespace sv

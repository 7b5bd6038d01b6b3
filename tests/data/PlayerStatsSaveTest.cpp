/*
 * Pins down the saved form of the player record and how loading copes with text that is old,
 * damaged or at odds with the catalogue. Most tests take the JSON of a first-start record, change
 * it, and load it into a separate PlayerStats, so that the shared record stays out of the
 * comparison. The last tests deal with the shared record and the save file: no save before a load,
 * and a fresh record after clearing. Field names, their order and enum numbers are part of the
 * file format, so a change to them shows up here.
 */
#include <cmath>

#include "DataTestSupport.h"
#include "core/EventManager.h"

namespace sv {
namespace {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

// Works on ordered_json, which keeps keys in the order of the text. Plain json sorts them by name
// and would hide a change of order.
std::vector<std::string> Keys(const ojson& o) {
    std::vector<std::string> keys;
    for (auto it = o.begin(); it != o.end(); ++it) keys.push_back(it.key());
    return keys;
}

class PlayerStatsSaveTest : public test::DataTest {};

TEST_F(PlayerStatsSaveTest, FirstStartIsComplete) {
    PlayerStats& p = FirstStart();
    EXPECT_TRUE(p.isInitialized());
    EXPECT_EQ(p.carsStats.size(), 8u);
    EXPECT_EQ(p.GetCarStatsByIdent("CarVeltra")->state, CarStats::State::Purchased);
    EXPECT_EQ(p.GetCarStatsByIdent("CarNomad")->state, CarStats::State::Unlocked);
    EXPECT_EQ(p.currentCarIdent, "CarVeltra");
    // The starter car is granted through the prize queue, so a first start is not empty there.
    ASSERT_EQ(p.pendingPrizes.size(), 1u);
    EXPECT_EQ(p.pendingPrizes[0].type, PrizeType::Car);
    EXPECT_EQ(p.chestsSlots.size(), 3u);
    EXPECT_TRUE(p.CanCupsBeAdded()) << "the cups-chest trigger is today's midnight";
    EXPECT_EQ(p.playerInfo->name, "New Player");
    EXPECT_TRUE(p.playerInfo->isLocalPlayer);
    EXPECT_EQ(p.installedVersions.size(), 1u);
    EXPECT_TRUE(p.currentShopCars.empty()) << "a first start renews no offers";
}

TEST_F(PlayerStatsSaveTest, SavedFormKeepsTheFieldNamesAndOrder) {
    PlayerStats& p = FirstStart();
    // As a double, 0.3f is about 0.3000000119. The check further down makes sure that those extra
    // digits don't reach the file.
    p.cupDifficultyFactor = 0.3f;
    // Fills dailyMissions, whose first entry is read below.
    p.dailyMissionsManager.Roll();
    ojson saved = ojson::parse(p.ToJson());
    EXPECT_EQ(Keys(saved), (std::vector<std::string>{"isGameTutorialComplete",
                                                     "currencySoft",
                                                     "currencyHard",
                                                     "currencyScrap",
                                                     "currentCarIdent",
                                                     "currentPurchasedCarIdent",
                                                     "playerInfo",
                                                     "carsStats",
                                                     "currentLeaguePoints",
                                                     "targetLeaguePoints",
                                                     "cupConveyorBeltIndex",
                                                     "cupDifficultyFactor",
                                                     "chestConveyorBeltIndex",
                                                     "hasOpenedFirstFreeChest",
                                                     "hasPlayedFirstCup",
                                                     "hasPromptedReview",
                                                     "cupIDBeingPlayed",
                                                     "_json_dateTriggersArray",
                                                     "_json_fastLapsArray",
                                                     "_json_videoRewardPlacementIdPlaysArray",
                                                     "playerStatistics",
                                                     "installedVersions",
                                                     "purchasedCarOffers",
                                                     "leaguePrizesClaimed",
                                                     "totalVideos",
                                                     "pendingPrizes",
                                                     "pendingCarsToUnlock",
                                                     "chestsSlots",
                                                     "chestSlotConveyorBeltIndex",
                                                     "numCupsChestOpened",
                                                     "numCups",
                                                     "dailyMissionsManager",
                                                     "dailyRewardsManager",
                                                     "notificationInfos",
                                                     "currentShopCars",
                                                     "currentShopBlueprints",
                                                     "currentShopChests"}));
    EXPECT_EQ(Keys(saved["playerInfo"]),
              (std::vector<std::string>{"ident", "name", "countryCode", "photo", "isLocalPlayer"}));
    EXPECT_EQ(saved["playerInfo"]["photo"], ojson({{"instanceID", 0}}));
    EXPECT_EQ(Keys(saved["carsStats"][0]),
              (std::vector<std::string>{"carIdent", "state", "selectedSkinIdent", "selectedWheelsIdent",
                                        "selectedTuningPartConfig", "purchasedSkinIdents", "purchasedWheelIdents",
                                        "corePartStats", "tuningPartStats", "tuningPartConfigs"}));
    // The state is stored as its number: 10 is the Purchased state of the starter car. Renumbering
    // the enum would change the meaning of existing saves.
    EXPECT_EQ(saved["carsStats"][0]["state"], 10);
    EXPECT_EQ(Keys(saved["carsStats"][0]["tuningPartStats"][0]),
              (std::vector<std::string>{"carTuningPartIdent", "level", "_collectedBlueprints"}));
    EXPECT_EQ(Keys(saved["pendingPrizes"][0]),
              (std::vector<std::string>{"type", "currencyValue", "blueprint", "skin", "carWheel", "chest", "carIdent",
                                        "cupPoints", "leaguePoints"}));
    EXPECT_EQ(Keys(saved["dailyMissionsManager"]["dailyMissions"][0]["dailyMissionValue"]),
              (std::vector<std::string>{"type", "target", "rangeMin", "rangeMax", "extraInfo"}));
    EXPECT_EQ(saved["cupDifficultyFactor"].dump(), "0.3") << "the shortest text that reads back to the float";
    EXPECT_EQ(saved["_json_dateTriggersArray"][0]["key"], "CHESTCUPS_DATE_TRIGGER");
    // The first blank in the whole text must be the one inside the name "New Player". A blank
    // after an earlier colon or comma would be found sooner and make the two positions differ.
    EXPECT_EQ(saved.dump().find(' '), saved.dump().find(" Player")) << "compact: no white space between tokens";

    PlayerStats copy;
    copy.OnLoad(p.ToJson());
    // Compares text rather than fields, so a field that is written but not read back shows up as
    // soon as it differs from its initial value.
    EXPECT_EQ(copy.ToJson(), p.ToJson()) << "the record reads back to the same text";
}

TEST_F(PlayerStatsSaveTest, ASaveThatDisagreesWithTheCatalogueIsRepaired) {
    PlayerStats& p = FirstStart();
    ojson saved = ojson::parse(p.ToJson());
    // A copy, so renaming it leaves the real first car as it was.
    ojson gone = saved["carsStats"][0];
    gone["carIdent"] = "CarRetired";
    saved["carsStats"].push_back(gone);
    saved["currentCarIdent"] = "CarRetired";
    saved["currentPurchasedCarIdent"] = "CarRetired";
    // Taken after the push_back above, which may move the array's elements and would leave an
    // earlier reference dangling.
    auto& veltra = saved["carsStats"][0];
    // Three kinds of damage to the core parts: one is missing, one has a level far too high, and
    // one is not in the catalogue.
    veltra["corePartStats"].erase(1);
    veltra["corePartStats"][0]["level"] = 40;
    veltra["corePartStats"].push_back({{"carCorePartIdent", "CoreWarpDrive"}, {"level", 2}});
    veltra["tuningPartConfigs"] = ojson::array({ojson({{"idents", {"TuneWarp", "", ""}}})});
    veltra["selectedTuningPartConfig"] = 9;
    // The original prize is kept and two altered copies are added, one naming an unknown car and
    // one an unknown chest. Only the original may be left after loading.
    ojson prize = saved["pendingPrizes"][0];
    saved["pendingPrizes"].push_back(prize);
    saved["pendingPrizes"].back()["carIdent"] = "CarRetired";
    saved["pendingPrizes"].push_back(prize);
    saved["pendingPrizes"].back()["type"] = 10;
    saved["pendingPrizes"].back()["chest"]["ident"] = "ChestOfOld";
    saved["currentShopCars"] = ojson::array({ojson({{"carIdent", "CarVeltra"}, {"skinIdent", "VeltraPlaid"}})});
    saved["currentShopChests"] = ojson::array({ojson({{"chestIdent", "ChestRare"}, {"carIdent", ""}})});
    // One index too high and one below zero. Both come back as 0; the 77 is not cut to the last of
    // the seven daily rewards.
    saved["dailyRewardsManager"]["_dailyRewardIndex"] = 77;
    saved["chestConveyorBeltIndex"] = -3;

    PlayerStats loaded;
    loaded.OnLoad(saved.dump());
    EXPECT_TRUE(loaded.isInitialized());
    EXPECT_EQ(loaded.currentCarIdent, "CarVeltra") << "an unknown current car falls back to an owned one";
    EXPECT_EQ(loaded.currentPurchasedCarIdent, "CarVeltra");
    // Unknown cars are treated differently from unknown prizes: the entry survives loading and, as
    // the last check shows, is written out again by the next save.
    ASSERT_NE(loaded.GetCarStatsByIdent("CarRetired"), nullptr) << "unknown cars stay in the file";
    CarStats& car = *loaded.GetCarStatsByIdent("CarVeltra");
    EXPECT_EQ(car.corePartStats.size(), 6u);
    // The stored level of 40 is cut down to 7.
    EXPECT_EQ(car.GetCarCorePartStatsWithIdent("CoreEngine")->level, 7);
    // There are 3 configurations, so a stored selection of 9 falls back to the first.
    EXPECT_EQ(car.selectedTuningPartConfig, 0);
    EXPECT_EQ(car.tuningPartConfigs.size(), 3u);
    EXPECT_GT(car.GetCurrentPerformance(), 0);
    EXPECT_EQ(loaded.pendingPrizes.size(), 1u) << "prizes naming unknown records are dropped";
    EXPECT_TRUE(loaded.currentShopCars.empty());
    EXPECT_EQ(loaded.currentShopChests.size(), 1u);
    EXPECT_EQ(loaded.dailyRewardsManager.dailyRewardIndex(), 0);
    EXPECT_EQ(loaded.chestConveyorBeltIndex, 0);
    EXPECT_NE(loaded.ToJson().find("CarRetired"), std::string::npos);
}

TEST_F(PlayerStatsSaveTest, MalformedValuesAndNonFiniteNumbersNeverFail) {
    PlayerStats& p = FirstStart();
    json saved = json::parse(p.ToJson());
    // Three ways for a number to be unusable: text and a floating value far out of range both read
    // as 0, while a whole number that is too large stops at INT32_MAX.
    saved["currencySoft"] = "lots";
    saved["currencyHard"] = 1e30;
    saved["currencyScrap"] = 99999999999LL;
    // The wrong kind of value in both directions: an object where a number belongs, and a number
    // where an object belongs. The player info then falls back to its defaults, hence the name
    // "New Player".
    saved["carsStats"][0]["state"] = {{"odd", true}};
    saved["playerInfo"] = 12;
    saved["installedVersions"] = {"0.1.0", 5, nullptr};
    saved["cupDifficultyFactor"] = nullptr;  // how other writers store a NaN
    std::string text = saved.dump();
    PlayerStats loaded;
    loaded.OnLoad(text);
    EXPECT_EQ(loaded.currencySoft, 0);
    EXPECT_EQ(loaded.currencyHard, 0);
    EXPECT_EQ(loaded.currencyScrap, INT32_MAX);
    EXPECT_EQ(loaded.cupDifficultyFactor, 0.0f);
    EXPECT_EQ(loaded.playerInfo->name, "New Player");

    // JSON has no way to write NaN or infinity, so both must go out as 0 for the text to stay
    // readable.
    loaded.cupDifficultyFactor = NAN;
    RoadTrackData track;
    track.name = "TrackX";
    loaded.SetFastLap(track, INFINITY);
    // The byte FF never occurs in valid UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, while
    // the rest of the name is kept. The blank after the escape also ends it, as a hex escape runs
    // on for as long as hex digits follow.
    loaded.playerInfo->name = "Bad \xFF name";
    std::string out = loaded.ToJson();
    json reread = json::parse(out);
    EXPECT_EQ(reread["cupDifficultyFactor"], 0);
    EXPECT_EQ(reread["playerInfo"]["name"], "Bad \xEF\xBF\xBD name");
    EXPECT_EQ(reread["_json_fastLapsArray"][0]["time"], 0);
}

TEST_F(PlayerStatsSaveTest, UnreadableTextLeavesTheRecordUntouched) {
    PlayerStats& p = FirstStart();
    p.currencySoft = 321;
    // Must exist before the load, so that it catches the error logged there.
    test::ExpectLoggedErrors errors;
    // The text breaks off after a well-formed currencySoft of 5. That the balance stays at 321
    // shows that nothing is applied before the whole text has been parsed.
    p.OnLoad("{\"currencySoft\": 5, broken");
    EXPECT_EQ(p.currencySoft, 321);
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(PlayerStatsSaveTest, SavingBeforeTheLoadIsRefused) {
    PlayerStats::instance().Save(false);
    // Gives a write that was put off to a later frame the chance to happen before the check.
    RunFrames(5);
    EXPECT_FALSE(SaveGame::StorageUtils::ExistsLocal("sd.dat")) << "an empty record never replaces the stored one";
}

TEST_F(PlayerStatsSaveTest, ClearDataStartsANewCompletedRecord) {
    GameObject::Create("EventManager").AddComponent<EventManager>();
    int cleared = 0;
    // Counts the calls, so an event that is not sent or is sent twice fails below. The inner check
    // runs while the event is being sent, when a listener may already read the new record.
    EventManager::Subscribe(&EventManager::onPlayerStatsCleared, *manager, [&] {
        ++cleared;
        EXPECT_TRUE(PlayerStats::instance().isInitialized()) << "complete before the event";
    });
    PlayerStats& old = FirstStart();
    old.currencySoft = 5000;
    old.Save(false);
    // The save is not finished when Save returns, so frames run until the file appears. The last
    // check, that clearing removes it, means something only if it was there.
    RunUntil([] { return SaveGame::StorageUtils::ExistsLocal("sd.dat"); });
    old.ClearData();
    EXPECT_EQ(cleared, 1);
    // The old reference is read after the shared record has been replaced, and it must still hold
    // its own values.
    EXPECT_EQ(old.currencySoft, 5000) << "a record that a screen still holds stays alive";
    PlayerStats& fresh = PlayerStats::instance();
    EXPECT_NE(&fresh, &old);
    EXPECT_EQ(fresh.currencySoft, 0);
    EXPECT_EQ(fresh.currentCarIdent, "CarVeltra");
    // No frame runs after ClearData, so the file has to be gone by the time it returns.
    EXPECT_FALSE(SaveGame::StorageUtils::ExistsLocal("sd.dat"));
}

}  // namespace
}  // namespace sv

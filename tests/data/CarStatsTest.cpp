/*
 * Checks the saved record of a car: its performance rating, purchase, part upgrades, tuning
 * configurations, repair of old saves and the events it reports. Most tests call FirstStart, then
 * change a car held by the shared player record and read back the car, the player's currency or
 * the player's badges. Upgrades and installed parts feed the rating, so several tests compare it
 * before and after a step. The last test reads the events file to see what the same calls
 * reported.
 */
#include <fstream>
#include "DataTestSupport.h"

#include "app/analytics/DiagnosticsFiles.h"
#include "data/economy/CurrencyManager.h"

namespace sv {
namespace {

class CarStatsTest : public test::DataTest {
protected:
    // Gives the live record inside the player, so changes made through it stay there. The lookup
    // result is not tested for null, so the ident must exist.
    CarStats& Car(const std::string& ident) { return *PlayerStats::instance().GetCarStatsByIdent(ident); }
};

TEST_F(CarStatsTest, PerformanceRatingNormalisesAndClamps) {
    auto pr = [](int speed, int acc, int boost, int boostAcc, int grip) {
        return CarStats::GetPerformance(
            {CarSkillType::MaxSpeed, speed}, {CarSkillType::Acceleration, acc}, {CarSkillType::BoostIncSpeed, boost},
            {CarSkillType::BoostIncAcceleration, boostAcc}, {CarSkillType::NormalGrip, grip});
    };
    EXPECT_EQ(pr(110000, 18000, 25000, 16000, 1000), 1500);
    // Grip multiplies the whole rating: half the grip halves 1500 to 750, and no grip gives 0
    // whatever the rest.
    EXPECT_EQ(pr(110000, 18000, 25000, 16000, 500), 750);
    EXPECT_EQ(pr(999999, 99999, 99999, 99999, 5000), 1500) << "above the maximum counts as the maximum";
    // Speed carries 540 of the 1500 points, so without it 960 remain.
    EXPECT_EQ(pr(-5, 18000, 25000, 16000, 1000), 960) << "a negative quantity counts as 0";
    EXPECT_EQ(pr(110000, 18000, 25000, 16000, 0), 0);
}

TEST_F(CarStatsTest, NewRecordIsLockedAtLevelZeroWithEmptyConfigurations) {
    CarStats car(*Catalogue().GetCarByIdent("CarKestrel"));
    EXPECT_EQ(car.state, CarStats::State::Locked);
    // The default skin is selected even before the car is owned, while the wheels stay empty until
    // the purchase fills them in.
    EXPECT_EQ(car.selectedSkinIdent, "KestrelStock");
    EXPECT_TRUE(car.selectedWheelsIdent.empty());
    EXPECT_EQ(car.corePartStats.size(), 5u);
    EXPECT_EQ(car.tuningPartStats.size(), 5u);
    ASSERT_EQ(car.tuningPartConfigs.size(), 3u);
    for (const auto& c : car.tuningPartConfigs) EXPECT_EQ(c.idents, std::vector<std::string>(3, ""));
    EXPECT_EQ(car.GetCurrentPerformance(), CarStats::GetBasePerformance(car.GetCarData()));
}

TEST_F(CarStatsTest, PurchaseOwnsDefaultsOnceAndBadgesOnlyExtras) {
    PlayerStats& player = FirstStart();
    CarStats& nomad = Car("CarNomad");
    ASSERT_EQ(nomad.state, CarStats::State::Unlocked) << "the first league unlocks it";
    // Cleared so that badges from the first start are not counted as coming from the purchase.
    player.notificationInfos.clear();
    nomad.Purchase("Garage");
    EXPECT_EQ(nomad.state, CarStats::State::Purchased);
    EXPECT_EQ(nomad.purchasedSkinIdents, std::vector<std::string>{"NomadStock"});
    EXPECT_EQ(nomad.purchasedWheelIdents, std::vector<std::string>{"WheelStreet"});
    EXPECT_EQ(nomad.selectedWheelsIdent, "WheelStreet");
    EXPECT_TRUE(player.notificationInfos.empty()) << "the defaults earn no badge";
    nomad.PurchaseSkin(nomad.GetCarData()->GetSkinBySkinIdent("NomadApex", false));
    // The same skin is bought twice on purpose: the repeat must not add a second badge.
    nomad.PurchaseSkin(nomad.GetCarData()->GetSkinBySkinIdent("NomadApex", false));
    ASSERT_EQ(player.notificationInfos.size(), 1u);
    EXPECT_EQ(player.notificationInfos[0].type, NotificationInfo::Type::Skin);
    // A marker that a repeated purchase would overwrite if it selected the default skin again. The
    // stored text stays, and the fallback happens when the skin is read.
    nomad.selectedSkinIdent = "Gone";
    nomad.Purchase("Garage");
    EXPECT_EQ(nomad.selectedSkinIdent, "Gone") << "a second purchase does nothing";
    EXPECT_EQ(nomad.GetSelectedSkin()->ident, "NomadStock") << "an unknown selection shows the default skin";
}

TEST_F(CarStatsTest, CoreUpgradeRaisesTheLevelEntryThatApplies) {
    FirstStart();
    CarStats& car = Car("CarVeltra");
    CarCorePartStats& engine = *car.GetCarCorePartStatsWithIdent("CoreEngine");
    const CarCorePartLevelPath& path = *car.GetCarData()->GetCarCorePartLevelPathFromIdent("CoreEngine");
    int base = car.GetCarData()->GetBaseSkillValueQuantity(CarSkillType::MaxSpeed);
    // One coin short of the first price must refuse, and the exact price must be enough.
    PlayerStats::instance().currencySoft = path.levels[0].price.quantity - 1;
    EXPECT_FALSE(engine.CanBeUpgraded(car));
    PlayerStats::instance().currencySoft += 1;
    EXPECT_TRUE(engine.CanBeUpgraded(car));
    engine.Upgrade(car, false);
    engine.Upgrade(car, true);
    EXPECT_EQ(engine.level, 2);
    // The level is the index into the path: at level 2 entry 2 replaces entry 1 instead of adding
    // to it. Adding them up would give too high a speed.
    EXPECT_EQ(car.GetSkillValueQuantityByType(CarSkillType::MaxSpeed),
              base + path.levels[2].GetQuantityWithSkillType(CarSkillType::MaxSpeed))
        << "only the current level's entry counts";
    EXPECT_EQ(PlayerStats::instance().currencySoft, path.levels[0].price.quantity) << "upgrades spend nothing";
    // At the last level a further upgrade leaves the level alone, so the index never runs past the
    // end of the path.
    engine.level = path.GetMaxLevel();
    engine.Upgrade(car, false);
    EXPECT_EQ(engine.level, path.GetMaxLevel());
    EXPECT_FALSE(engine.CanBeUpgraded(car));
}

TEST_F(CarStatsTest, TuningPartsCollectInstallAndUpgrade) {
    PlayerStats& player = FirstStart();
    CarStats& car = Car("CarVeltra");
    CarTuningPartStats& filter = *car.GetCarTuningPartStatsWithIdent("TuneAirFilter");
    CarTuningPartStats& spoiler = *car.GetCarTuningPartStatsWithIdent("TuneSpoiler");
    CarTuningPartStats& exhaust = *car.GetCarTuningPartStatsWithIdent("TuneExhaust");
    const CarTuningPartLevelPath& path = *car.GetCarData()->GetCarTuningPartLevelPathFromIdent("TuneAirFilter");
    // From level 0 this is the total for all remaining levels, 155 blueprints, not the 5 needed
    // for the next one.
    EXPECT_EQ(path.MaxBlueprintsRequiredForCurrentLevel(0), 5 + 10 + 20 + 40 + 80);
    EXPECT_FALSE(car.GetCurrentTuningConfig().CanInstallCarTuningPart(filter)) << "locked";
    player.notificationInfos.clear();
    filter.SetCollectedBlueprints(7, car.carIdent);
    // The call sets the total and does not add to it: the player now has 9, not 16. The count
    // after the upgrade below depends on this.
    filter.SetCollectedBlueprints(9, car.carIdent);
    EXPECT_EQ(player.notificationInfos.size(), 1u) << "one badge, on the first blueprint";
    spoiler.SetCollectedBlueprints(1, car.carIdent);
    exhaust.SetCollectedBlueprints(1, car.carIdent);

    CarTuningPartConfig& config = car.GetCurrentTuningConfig();
    // The rating with empty slots, used as the baseline for both comparisons below.
    int before = car.GetCurrentPerformance();
    config.InstallCarTuningPart(car, filter);
    config.InstallCarTuningPart(car, spoiler);
    config.InstallCarTuningPart(car, exhaust);
    EXPECT_EQ(config.idents, (std::vector<std::string>{"TuneAirFilter", "TuneSpoiler", "TuneExhaust"}));
    config.UninstallTuningPart(car, spoiler);
    EXPECT_EQ(config.idents, (std::vector<std::string>{"TuneAirFilter", "", "TuneExhaust"}))
        << "slots are not compacted";
    // The part goes into the first free slot, the gap in the middle, and the exhaust stays in the
    // third.
    config.InstallCarTuningPart(car, spoiler);
    EXPECT_EQ(config.idents[1], "TuneSpoiler");
    EXPECT_GT(car.GetCurrentPerformance(), before);

    // Configurations count from 0, so 2 is the third. The same part may sit in several of them.
    // Number 1 is still empty, so selecting it must bring the rating back to the baseline.
    CarTuningPartConfig& other = car.GetTuningPartConfig(2);
    other.InstallCarTuningPart(car, filter);
    car.selectedTuningPartConfig = 1;
    EXPECT_EQ(car.GetCurrentPerformance(), before) << "parts of other configurations add nothing";

    // Plenty of currency, so that blueprints are what limits the upgrades.
    player.currencySoft = 1'000'000;
    filter.Upgrade(car, false);
    EXPECT_EQ(filter.level, 1);
    EXPECT_EQ(filter.collectedBlueprints(), 4) << "9 collected, 5 required";
    // The next level needs 10 blueprints and 4 are left. This Upgrade checks its own condition and
    // does nothing when it is not met.
    filter.Upgrade(car, false);
    EXPECT_EQ(filter.level, 1) << "not enough blueprints";
}

TEST_F(CarStatsTest, RepairBringsASaveInLineWithTheDesign) {
    FirstStart();
    CarStats& car = Car("CarVeltra");
    car.corePartStats.erase(car.corePartStats.begin());  // a part the save does not know yet
    car.corePartStats.front()->level = 99;               // beyond the last level
    car.corePartStats.push_back(std::make_shared<CarCorePartStats>("CoreRemoved", 3));  // a part since removed
    car.tuningPartConfigs.resize(1);
    car.tuningPartConfigs[0].idents = {"TuneRemoved", "TuneRemoved", "TuneAirFilter", "x"};
    car.selectedTuningPartConfig = 7;
    car.state = static_cast<CarStats::State>(3);
    EXPECT_TRUE(car.RepairAgainstDesign());
    // Five records less the erased one plus the unknown one make five; the repair adds the erased
    // one back, which makes six.
    EXPECT_EQ(car.corePartStats.size(), 6u) << "the missing record is added, the unknown one kept";
    // This is the record set to 99 above, which became the first after the erase. Its path ends at
    // 7, so the level is cut to that.
    EXPECT_EQ(car.GetCarCorePartStatsWithIdent("CoreGearbox")->level, 7);
    EXPECT_EQ(car.tuningPartConfigs.size(), 3u);
    // The list is cut from four slots to three and a repeated ident is emptied, since a part may
    // fill one slot. An unknown ident is kept.
    EXPECT_EQ(car.tuningPartConfigs[0].idents, (std::vector<std::string>{"TuneRemoved", "", "TuneAirFilter"}));
    EXPECT_EQ(car.selectedTuningPartConfig, 0);
    EXPECT_EQ(car.state, CarStats::State::Locked);
    EXPECT_GT(car.GetCurrentPerformance(), 0) << "unknown parts count for nothing and crash nothing";
    // The result tells whether anything was changed, so a second run over a repaired record must
    // return false.
    EXPECT_FALSE(car.RepairAgainstDesign());
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// The analytics events of the car records, as the events file receives them.
TEST_F(CarStatsTest, PurchasesUpgradesAndTuningAreReported) {
    FirstStart();
    CarStats& nomad = Car("CarNomad");
    nomad.Purchase("Garage");
    nomad.GetCarCorePartStatsWithIdent("CoreGearbox")->Upgrade(nomad, true);
    CarTuningPartStats& filter = *nomad.GetCarTuningPartStatsWithIdent("TuneAirFilter");
    filter.SetCollectedBlueprints(1, nomad.carIdent);
    nomad.GetTuningPartConfig(2).InstallCarTuningPart(nomad, filter);
    std::ifstream in(DiagnosticsFiles::EventsFile());
    std::vector<nlohmann::json> events;
    // The file holds one JSON object per line, and a line that does not parse throws and fails the
    // test.
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    auto find = [&](const std::string& name) {
        // Searches from the end, so the latest event of that name is the one checked, even if
        // earlier steps logged others.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if ((*it)["event"] == name) return (*it)["parameters"];
        }
        return nlohmann::json();
    };
    // Compares the whole object, so an extra or missing parameter fails too.
    EXPECT_EQ(find("car_bought"),
              nlohmann::json({{"car_id", "CarNomad"}, {"price", 8000}, {"car_class", "D"}, {"context", "Garage"}}));
    nlohmann::json upgraded = find("car_upgraded");
    // The plain level after one upgrade. The true passed to Upgrade is what makes the purchase
    // type "video".
    EXPECT_EQ(upgraded["upgrade_level"], 1);
    EXPECT_EQ(upgraded["purchase_type"], "video");
    EXPECT_EQ(upgraded["upgrade_type"], "core");
    EXPECT_EQ(upgraded["part_id"], "CoreGearbox");
    nlohmann::json tuned = find("car_tuned");
    // These values count from 1: the first slot, the selected configuration 0 and a part still at
    // level 0 are all reported as 1. Configuration 2 received the part.
    EXPECT_EQ(tuned["slot"], 1);
    EXPECT_EQ(tuned["car_config"], 1) << "the selected configuration, whichever was changed";
    EXPECT_EQ(tuned["part_level"], 1);
    EXPECT_EQ(tuned["action"], "install");
}

}  // namespace
}  // namespace sv

/*
 * Checks the shipped catalogue against the numbers and relations that the rest of the game data
 * leans on, so that an edit to the data which breaks them fails here. The tests read the catalogue
 * that the fixture has just loaded, and all but the last do without a player record. The last one
 * creates a first-start record and rolls its missions, to compare them with the currency the first
 * league pays. Several checks depend on catalogue order, with the first car as the starter and the
 * last as the top car.
 */
#include <map>
#include <set>

#include "DataTestSupport.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Leagues.h"

namespace sv {
namespace {

// What the shipped design data must satisfy for a whole career.
class DesignDataTest : public test::DataTest {};

TEST_F(DesignDataTest, CarsFillFourClassesWithPartsSkinsAndWheels) {
    const InventoryData& inv = Catalogue();
    // A wrong count ends the test here, so front() below is never called on an empty list.
    ASSERT_EQ(inv.cars.size(), 8u);
    std::set<const CarClassData*> classes;
    // Declared outside the loop, so a skin ident must be unique across all cars and not just
    // within one; insert().second is false for a repeat. The rarities set inside the loop starts
    // afresh for each car.
    std::set<std::string> skinIdents;
    std::size_t coreCount = inv.cars.front()->coreParts.size();
    for (const auto& car : inv.cars) {
        SCOPED_TRACE(car->ident);
        // Classes are compared by address: cars of one class have to point at the same record, or
        // the count of four below goes wrong.
        classes.insert(car->carClass);
        EXPECT_EQ(car->ident.find("Car"), 0u);
        EXPECT_EQ(car->ident.find("Car", 1), std::string::npos) << "the ident holds \"Car\" once";
        EXPECT_EQ(car->coreParts.size(), coreCount);
        for (const auto& path : car->coreParts) EXPECT_GT(path.levels.size(), 6u);
        EXPECT_GT(car->tuningParts.size(), 3u);
        std::set<RarityType> rarities;
        for (const auto& path : car->tuningParts) rarities.insert(path.carTuningPartData->rarityType);
        EXPECT_EQ(rarities.size(), 4u) << "tuning parts of all rarities";
        EXPECT_GE(car->skins.size(), 3u);
        for (const auto& skin : car->skins) EXPECT_TRUE(skinIdents.insert(skin->ident).second) << skin->ident;
        EXPECT_FALSE(car->GetDefaultSkin()->bundleConfig.isCloud) << "default skins are local";
    }
    EXPECT_EQ(classes.size(), 4u);
    EXPECT_EQ(inv.wheels.size(), 8u);
}

TEST_F(DesignDataTest, SkillQuantitiesOfStarterMiddleAndTopCars) {
    const InventoryData& inv = Catalogue();
    const CarData* starter = inv.cars.front().get();
    const CarData* top = inv.cars.back().get();
    struct Row {
        CarSkillType type;
        int starter, top, maxValue;
    };
    // Each row holds the expected base quantity of the first and last car and the skill's own
    // maximum. The numbers are exact, so rebalancing a car or a skill means changing its row too.
    for (Row r :
         {Row{CarSkillType::MaxSpeed, 55000, 100000, 110000}, Row{CarSkillType::Acceleration, 8000, 17000, 18000},
          Row{CarSkillType::BoostIncSpeed, 10000, 22000, 25000},
          Row{CarSkillType::BoostIncAcceleration, 6000, 15000, 16000}, Row{CarSkillType::NormalGrip, 650, 900, 1000},
          Row{CarSkillType::Gears, 5, 7, 7}, Row{CarSkillType::Endurance, 100, 500, 600}}) {
        EXPECT_EQ(starter->GetBaseSkillValueQuantity(r.type), r.starter);
        EXPECT_EQ(top->GetBaseSkillValueQuantity(r.type), r.top);
        EXPECT_EQ(inv.GetCarSkillByType(r.type)->maxValue, r.maxValue);
    }
    EXPECT_EQ(inv.GetCarSkillByType(CarSkillType::Endurance)->valueType, CarSkillValueType::InverseNormalized);
    EXPECT_EQ(inv.GetCarSkillByType(CarSkillType::JumpDampening)->valueType, CarSkillValueType::InverseNormalized);
    EXPECT_EQ(CarStats::GetBasePerformance(starter), 435);
    EXPECT_NEAR(CarStats::GetBasePerformance(top), 1240, 5);
    // Indexes 3 and 4 are the two middle cars of eight. Their mean, cut to a whole number, must
    // lie between 725 and 805.
    int middle =
        (CarStats::GetBasePerformance(inv.cars[3].get()) + CarStats::GetBasePerformance(inv.cars[4].get())) / 2;
    EXPECT_NEAR(middle, 765, 40);
}

TEST_F(DesignDataTest, EveryCarHasRivalsWithinItsBand) {
    const InventoryData& inv = Catalogue();
    for (const auto& car : inv.cars) {
        SCOPED_TRACE(car->ident);
        int pr = CarStats::GetBasePerformance(car.get());
        // The band runs from 90 to 120 percent of the car's base performance, rounded to the
        // nearest whole number. For the starter's 435 that is 391.5, rounded to 392, up to 522.
        int low = static_cast<int>(std::lround(pr * 0.9));
        int high = static_cast<int>(std::lround(pr * 1.2));
        int rivals = 0;
        for (const CarData* other : inv.cups.front()->GetAllowedCarOponents(*car)) {
            // A rival counts when its own range, from base to fully upgraded, overlaps the band.
            // Against 392 to 522, a car with base 500 and maximum 600 counts, since 500 is at most
            // 522 and 600 at least 392; one with base 530 does not. The car itself is left out, as
            // it would otherwise be its own rival.
            if (other != car.get() && CarStats::GetBasePerformance(other) <= high &&
                CarStats::GetMaxPerformance(other) >= low) {
                ++rivals;
            }
        }
        EXPECT_GE(rivals, 1);
        EXPECT_GT(CarStats::GetMaxPerformance(car.get()), pr) << "upgrades make a car better";
    }
}

TEST_F(DesignDataTest, LeaguesCupsAndTheirPrizes) {
    const InventoryData& inv = Catalogue();
    ASSERT_EQ(inv.leagues.size(), 6u);
    EXPECT_EQ(inv.cups.size(), 9u) << "the tutorial cup and 8 more";
    std::vector<const LeagueData*> leagues = inv.GetOrderedLeagues();
    const LeagueData* first = leagues.front();
    EXPECT_EQ(first->leaguePoints, 0);
    EXPECT_TRUE(first->cannotDowngrade);
    const std::string starter = inv.cars.front()->ident;
    // A find result equal to end() means the ident is absent. The starter car must stand in both
    // lists of the first league, the one for unlocking and the one for automatic purchase.
    EXPECT_NE(std::find(first->carsToUnlock.begin(), first->carsToUnlock.end(), starter), first->carsToUnlock.end());
    EXPECT_NE(std::find(first->carsToAutomaticPurchase.begin(), first->carsToAutomaticPurchase.end(), starter),
              first->carsToAutomaticPurchase.end());
    // Compares each league with the one before it, hence the start at 1. A gap above 33 also rules
    // out two leagues with the same threshold.
    for (std::size_t i = 1; i < leagues.size(); ++i)
        EXPECT_GT(leagues[i]->leaguePoints - leagues[i - 1]->leaguePoints, 33);
    for (const LeagueData* l : leagues) {
        for (const PrizeValue& p : l->prizes) {
            EXPECT_TRUE(p.type == PrizeType::SoftCurrency || p.type == PrizeType::HardCurrency ||
                        p.type == PrizeType::Chest);
        }
    }
    // The tutorial pays, through the first league's prizes, 1000 soft and 5 hard.
    int soft = 0;
    int hard = 0;
    // The conditional yields the variable itself, so one statement adds to either sum. Whatever is
    // not soft currency goes to the hard sum.
    for (const PrizeValue& p : first->prizes)
        (p.type == PrizeType::SoftCurrency ? soft : hard) += p.currencyValue.quantity;
    EXPECT_EQ(soft, 1000);
    EXPECT_EQ(hard, 5);
    for (const auto& racer : inv.tutorialRaceConfig.players) {
        EXPECT_FALSE(racer->playerConfig->carStats->GetSelectedSkin()->bundleConfig.isCloud)
            << "the tutorial's cars are local";
    }
}

TEST_F(DesignDataTest, ChestsShopAndRewards) {
    const InventoryData& inv = Catalogue();
    for (const char* ident : {"ChestFree", "ChestCommon", "ChestRare", "ChestEpic", "ChestLegendary", "ChestCups"}) {
        const ChestData* chest = inv.GetChestByIdent(ident);
        // Ends the test on a missing chest, because the lines below dereference the pointer.
        ASSERT_NE(chest, nullptr) << ident;
        EXPECT_LE(chest->prizeDatas.size(), 8u);
        EXPECT_LT(chest->unlockDuration, 86400);
        for (const ChestPrizeData& e : chest->prizeDatas) {
            // Each prize type keeps its probabilities in a list of its own, and this chain picks
            // the one that matches. Types not named here are taken as blueprints, so a new prize
            // type with another list needs a branch before the last one.
            float total =
                e.type == PrizeType::Skin           ? ProbabilityUtil::GetTotalProbability(e.skinProbabilities)
                : e.type == PrizeType::CarWheel     ? ProbabilityUtil::GetTotalProbability(e.carWheelProbabilities)
                : e.type == PrizeType::SoftCurrency ? ProbabilityUtil::GetTotalProbability(e.softCurrencyProbabilities)
                : e.type == PrizeType::HardCurrency ? ProbabilityUtil::GetTotalProbability(e.hardCurrencyProbabilities)
                                                    : ProbabilityUtil::GetTotalProbability(*e.BlueprintList(e.type));
            // The tolerance allows for float rounding: adding 0.1f ten times gives about
            // 1.0000001, not exactly 1.
            EXPECT_NEAR(total, 1.0f, 1e-5f) << ident;
        }
    }
    int hardPacks = 0;
    for (const ShopItemData* item : inv.GetShopItemsWithSection(ShopItemSection::HardCurrency)) {
        // The comparison adds 1 for an instant item and 0 for the others.
        hardPacks += item->type == ShopItemData::Type::Instant;
    }
    EXPECT_GE(hardPacks, 2);
    EXPECT_GE(inv.carOffers.size(), 2u);
    for (const auto& offer : inv.carOffers) {
        const CarSkin* skin = inv.GetCarSkinByIdent(offer->carIdent, offer->skinIdent);
        // A car offer must name a skin that its own car has; the checks below need the pointer.
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->rarity, RarityType::Legendary);
        EXPECT_FALSE(skin->bundleConfig.isCloud);
        EXPECT_TRUE(skin->containsPicture);
    }
    EXPECT_EQ(inv.GetCurrencyByType(CurrencyType::Soft)->hardConversion, 100);
    ASSERT_EQ(inv.dailyRewards.size(), 7u);
    for (const auto& r : inv.dailyRewards) {
        EXPECT_TRUE(r->prize.type == PrizeType::SoftCurrency || r->prize.type == PrizeType::HardCurrency ||
                    r->prize.type == PrizeType::Chest);
    }
    ASSERT_EQ(inv.randomPlayers.players.size(), 100u);
    // A set drops repeats, so 100 names out of 100 players means that no two share a userid.
    std::set<std::string> names;
    for (const PlayerJSON& p : inv.randomPlayers.players) {
        names.insert(p.userid);
        EXPECT_EQ(p.country.size(), 2u);
    }
    EXPECT_EQ(names.size(), 100u);
    EXPECT_EQ(inv.dailyMissions.size(), 26u);
}

TEST_F(DesignDataTest, TheFirstMissionsFitTheTutorialsPay) {
    PlayerStats& player = FirstStart();
    player.dailyMissionsManager.Roll();
    const auto& missions = player.dailyMissionsManager.dailyMissions;
    // Stops before missions[2] and missions[3] are read from a list that is too short.
    ASSERT_EQ(missions.size(), 4u);
    EXPECT_EQ(missions[2].dailyMissionValue.type, DailyMissionType::SpendSoftCurrency);
    EXPECT_EQ(missions[2].dailyMissionValue.target, 500);
    EXPECT_EQ(missions[3].dailyMissionValue.type, DailyMissionType::UpgradeParts);
    EXPECT_EQ(missions[3].dailyMissionValue.target, 1);
    // The first upgrade of the starter car is affordable with the tutorial's 1000 soft.
    const CarData* starter = Catalogue().cars.front().get();
    // Level 0 is the first upgrade step. Every core part has to be within reach, whichever one the
    // player picks for the mission to upgrade one part.
    for (const auto& path : starter->coreParts) EXPECT_LE(path.levels[0].price.quantity, 1000);
    // Starts at 1, so the first mission's prize is not held to this range. Missions that pay
    // something other than soft currency are passed over.
    for (std::size_t i = 1; i < missions.size(); ++i) {
        if (missions[i].prizeValue.type == PrizeType::SoftCurrency) {
            EXPECT_GE(missions[i].prizeValue.currencyValue.quantity, 1000);
            EXPECT_LE(missions[i].prizeValue.currencyValue.quantity, 3000);
        }
    }
}

}  // namespace
}  // namespace sv

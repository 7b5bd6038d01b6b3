// The cup hand-over between the menu and the race, and the race's bundle queue built from it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/assets/AssetBundleManager.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/CupResult.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

// Tests the cup hand-over on the shared instance, which is reset before and after a test so that
// no cup, result or trick passes from one to the next.
class NavigationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { NavigationManager::ResetInstance(); }
    void TearDown() override { NavigationManager::ResetInstance(); }
    // Bound when the fixture is built, before SetUp calls ResetInstance. The tests therefore rely
    // on a reset that clears the instance in place and leaves this reference good.
    NavigationManager& nav = NavigationManager::instance();
};

TEST_F(NavigationManagerTest, WithoutACupThereIsNoRaceAndNoResult) {
    // With no cup set, the getters answer with null, zero or an empty map, so callers can ask
    // without checking for a cup first.
    EXPECT_EQ(nav.GetCurrentRaceConfig(), nullptr);
    EXPECT_EQ(nav.cupResult(), nullptr);
    EXPECT_EQ(nav.GetTotalMoney(), 0);
    EXPECT_TRUE(nav.GetMoneyPerTricks().empty());
}

TEST_F(NavigationManagerTest, ANewCupStartsAFreshResultAtItsFirstRaceWithoutTheOldRecordings) {
    auto cup = std::make_shared<CupConfig>();
    RaceConfig first;
    RaceConfig second;
    // The flag tells the second race from the first when it is looked at again through a held
    // pointer.
    second.isTutorial = true;
    cup->AddRaceConfig(first);
    cup->AddRaceConfig(second);
    nav.SetCupConfig(cup);
    std::shared_ptr<CupResult> firstResult = nav.cupResult();
    ASSERT_NE(firstResult, nullptr);
    nav.trackIndex = 1;
    ASSERT_NE(nav.GetCurrentRaceConfig(), nullptr);
    // Compares addresses: with trackIndex at 1 the pointer must lead to the second race inside the
    // cup.
    EXPECT_EQ(nav.GetCurrentRaceConfig().get(), &cup->GetRaceConfig(1)) << "the race is the cup's own, not a copy";
    nav.AddRaceRecord(nullptr);
    nav.performedTricksOnCup.push_back(std::make_shared<Trick>(Trick::TrickType::Drift, 1, 5, true));

    std::shared_ptr<RaceConfig> held = nav.GetCurrentRaceConfig();
    // The new cup is a copy with equal contents, so being set is enough to start a new result and
    // return to race 0. The list of tricks is not cleared and keeps its one entry.
    nav.SetCupConfig(std::make_shared<CupConfig>(*cup));
    EXPECT_NE(nav.cupResult(), firstResult);
    EXPECT_EQ(nav.trackIndex, 0);
    EXPECT_TRUE(nav.raceRecords().empty()) << "an earlier cup's recordings are never uploaded as this one's";
    EXPECT_EQ(nav.performedTricksOnCup.size(), 1u);
    EXPECT_TRUE(held->isTutorial) << "a race in progress keeps its configuration when a new cup is set";
    nav.AddRaceRecord(nullptr);
    nav.ClearRaceRecords();
    EXPECT_TRUE(nav.raceRecords().empty());
}

TEST_F(NavigationManagerTest, TricksMoneyIsSummedByType) {
    using T = Trick::TrickType;
    // The two good starts add up to 50 + 30 = 80. The wheelspin start earned nothing but still
    // gets its own entry in the map.
    nav.performedTricksOnCup = {std::make_shared<Trick>(T::GoodStart, 0, 50, true),
                                std::make_shared<Trick>(T::GoodStart, 0, 30, true),
                                std::make_shared<Trick>(T::WheelspinStart, 0, 0, true)};
    std::map<T, int> expected{{T::GoodStart, 80}, {T::WheelspinStart, 0}};
    EXPECT_EQ(nav.GetMoneyPerTricks(), expected);
    EXPECT_EQ(nav.GetTotalMoney(), 80);
}

/// The race's queue on the shipped catalogue, with the loader on a live object.
class CupBundlesTest : public ::testing::Test {
protected:
    // Picks the first car with an on-demand skin from the catalogue. A failed assertion here keeps
    // the test body from running, so the tests can use these pointers unchecked.
    void SetUp() override {
        NavigationManager::ResetInstance();
        loader = &GameObject::Create("SceneLoader").AddComponent<SceneLoader>();
        inventory = InventoryData::instance();
        ASSERT_NE(inventory, nullptr);
        for (const auto& car : inventory->cars) {
            for (const auto& skin : car->skins) {
                // The test on cloudCar makes the first match stick, so the car and the skin belong
                // together. Both are raw pointers into the inventory, which keeps ownership.
                if (skin->bundleConfig.isCloud && !cloudCar) {
                    cloudCar = car.get();
                    cloudSkin = skin.get();
                }
            }
        }
        ASSERT_NE(cloudCar, nullptr) << "the catalogue has a skin delivered on demand";
    }
    void TearDown() override { NavigationManager::ResetInstance(); }

    // The stats are shared, not copied, so a test sees the skin changes the loader makes through
    // its own pointer. Null is allowed and stands for a racer without a car.
    static std::shared_ptr<PlayerConfig> Racer(std::shared_ptr<CarStats> stats) {
        auto config = std::make_shared<PlayerConfig>();
        config->carStats = std::move(stats);
        return config;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& b : loader->BundlesToLoad()) names.push_back(b.name + "@" + b.group);
        return names;
    }

    Engine engine;
    SceneLoader* loader = nullptr;
    const InventoryData* inventory = nullptr;
    const CarData* cloudCar = nullptr;
    const CarSkin* cloudSkin = nullptr;
    NavigationManager& nav = NavigationManager::instance();
};

TEST_F(CupBundlesTest, UnknownRacersAreSkippedAndSkinsThatCannotBeShownBecomeTheDefault) {
    // Four racers: two with the same known car but skins that cannot be shown, one without stats
    // and one with a car the catalogue does not have. The last two must add nothing to the queue.
    auto onDemand = std::make_shared<CarStats>(*cloudCar);
    onDemand->selectedSkinIdent = cloudSkin->ident;
    auto unknownSkin = std::make_shared<CarStats>(*cloudCar);
    unknownSkin->selectedSkinIdent = "NoSuchSkin";
    auto unknownCar = std::make_shared<CarStats>();
    unknownCar->carIdent = "NoSuchCar";
    std::vector<std::shared_ptr<PlayerConfig>> players{Racer(onDemand), Racer(nullptr), Racer(unknownCar),
                                                       Racer(unknownSkin)};
    CupConfig cup(nullptr, players, {});
    loader->AddCupCarsBundles(cup);

    const CarSkin* fallback = cloudCar->GetDefaultSkin();
    ASSERT_NE(fallback, nullptr);
    // Queuing writes the replacement into the racer's own stats, so what is shown later agrees
    // with the bundle that was queued.
    EXPECT_EQ(onDemand->selectedSkinIdent, fallback->ident);
    EXPECT_EQ(unknownSkin->selectedSkinIdent, fallback->ident);
    // Both valid racers end with the same default skin, so its bundle and the engine sounds appear
    // once. The order matters in the comparison, and wheels are expected only when the stats yield
    // wheel data.
    std::vector<std::string> expected{fallback->bundleConfig.bundleName + "@carmodel", "audioenginebundle@carmodel"};
    if (onDemand->GetSelectedWheelData()) expected.push_back("wheels@wheels");
    EXPECT_EQ(Names(), expected) << "each bundle once, at its first occurrence";
}

TEST_F(CupBundlesTest, TheTutorialQueuesItsTrackSceneThenTheRaceAndItsRacersBundles) {
    // The cup has to be set first, because the queue call below takes no cup and works from the
    // one held here.
    nav.SetCupConfig(std::make_shared<CupConfig>(CupConfig::CreateTutorialCupConfig(false)));
    std::shared_ptr<RaceConfig> race = nav.GetCurrentRaceConfig();
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race->track, nullptr);
    loader->AddGameScenesToLoadQueue();
    ASSERT_EQ(loader->ScenesToLoad().size(), 2u);
    EXPECT_EQ(loader->ScenesToLoad()[0].name, race->track->GetSceneName());
    EXPECT_EQ(loader->ScenesToLoad()[1].name, SceneLoader::SCENE_NAME_GAME);
    ASSERT_FALSE(loader->BundlesToLoad().empty());
    EXPECT_EQ(loader->BundlesToLoad()[0].name, AssetBundleManager::GetFlagsBundleName());
    EXPECT_TRUE(loader->ContainsLoadableBundle("audioenginebundle"));
    // The skins are read after queuing, since that may replace a racer's selection. Read earlier,
    // they could name a bundle that was not queued.
    for (const auto& racer : nav.cupConfig()->players()) {
        ASSERT_TRUE(racer && racer->carStats);
        const CarSkin* skin = racer->carStats->GetSelectedSkin();
        ASSERT_NE(skin, nullptr);
        EXPECT_TRUE(loader->ContainsLoadableBundle(skin->bundleConfig.bundleName)) << skin->ident;
    }
}

}  // namespace
}  // namespace sv

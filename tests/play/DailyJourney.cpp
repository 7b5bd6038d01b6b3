// The day's renewals: the daily reward pays once a day, missions pay once, and offers, missions and the reward
// renew when the clock passes 02:00, with the game open and across a restart.
#include <memory>

#include "Journey.h"
#include "RaceDriver.h"
#include "ShopJourney.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "content/shop/ShopShowcaseScene.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "race/GameManager.h"
#include "racehud/hud/HUDManager.h"
#include "shop/ShopContext.h"
#include "shop/WindowDailyReward.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

constexpr double kWindowSeconds = 1.2;
constexpr double kRaceLoadSeconds = 90.0;
constexpr double kNitroEverySeconds = 2.0;  ///< Swipes up while the mission waits for its nitro.
constexpr double kMissionSeconds = 40.0;    ///< Race seconds the mission may take.

std::size_t OpenWindows() {
    WindowManager* windows = ShopContext::Windows();
    return windows ? windows->GetWindows().size() : 0;
}

std::vector<std::string> Offers() {
    std::vector<std::string> offers;
    for (const auto& c : PlayerStats::instance().currentShopChests) offers.push_back(c.chestIdent + c.carIdent);
    for (const auto& c : PlayerStats::instance().currentShopCars) offers.push_back(c.carIdent + c.skinIdent);
    return offers;
}

TEST(DailyJourney, RewardsAndMissionsPayOnceAndRenewAtTwoOClock) {
    WallClock::Set(DateTime::FromCivil(2026, 7, 20, 23, 0, 0));
    Journey journey("shop-daily", {1280, 720});
    ASSERT_TRUE(EnterShopShowcase(journey));
    PlayerStats& player = PlayerStats::instance();
    ASSERT_FALSE(player.dailyMissionsManager.dailyMissions.empty()) << "the first frame rolled the missions";

    // The daily reward: claimed once; the window's button waits for the next day.
    ASSERT_TRUE(journey.Tap("DailyRewardButton"));
    journey.Seconds(kWindowSeconds);
    ASSERT_EQ(OpenWindows(), 1u);
    ShotsAtEveryShape(journey, "window-daily-reward");
    const int soft = player.currencySoft;
    ASSERT_TRUE(journey.Tap("ClaimButton"));
    journey.TouchAt({640, 100});
    journey.Seconds(kWindowSeconds);
    EXPECT_EQ(player.dailyRewardsManager.dailyRewardIndex(), 1);
    EXPECT_EQ(player.currencySoft, soft + 500);
    ShotsAtEveryShape(journey, "window-daily-reward-claimed");
    journey.Tap("ClaimButton");
    EXPECT_EQ(player.dailyRewardsManager.dailyRewardIndex(), 1) << "one reward a day";
    journey.PressKey(Key::Escape);
    journey.Seconds(kWindowSeconds);
    EXPECT_EQ(OpenWindows(), 0u);

    // A mission completed by the races' reports pays once.
    DailyMission& mission = player.dailyMissionsManager.dailyMissions[1];
    player.dailyMissionsManager.Notify(
        mission.dailyMissionValue.type, mission.dailyMissionValue.target,
        mission.dailyMissionValue.extraInfo ? &*mission.dailyMissionValue.extraInfo : nullptr);
    ASSERT_TRUE(mission.isCompleted);
    journey.Frames(3);
    ShotsAtEveryShape(journey, "missions-completed");
    const std::size_t prizes = player.pendingPrizes.size();
    ASSERT_TRUE(journey.Tap("ClaimMission1"));
    EXPECT_TRUE(mission.isPrizeClaimed);
    EXPECT_EQ(player.pendingPrizes.size(), prizes + 1);
    EXPECT_FALSE(journey.WhyNotTappable("ClaimMission1").empty()) << "claimed, the button goes";
    ShotsAtEveryShape(journey, "missions-claimed");

    // 02:00 passes with the game open: offers, missions and the reward renew.
    const std::vector<std::string> offers = Offers();
    const int rolls = player.dailyMissionsManager.numRolls;
    journey.AdvanceWallClock(3 * 3600 + 5);
    journey.Frames(3);
    EXPECT_EQ(player.dailyMissionsManager.numRolls, rolls + 1) << "the missions rolled, the claimed one gone";
    EXPECT_FALSE(player.dailyMissionsManager.dailyMissions[1].isPrizeClaimed);
    EXPECT_TRUE(player.dailyRewardsManager.IsAnyDailyRewardClaimable());
    ASSERT_TRUE(journey.Tap("HeaderShopButton"));
    journey.Seconds(1.5);
    EXPECT_NE(Offers(), offers) << "the shop renewed its offers";

    // The next 02:00 passes while the game is closed: the restart renews once, and keeps the reward's place.
    const std::vector<std::string> renewed = Offers();
    journey.Restart();
    WallClock::Advance(24 * 3600);
    ASSERT_TRUE(EnterShopShowcase(journey));
    PlayerStats& again = PlayerStats::instance();
    EXPECT_EQ(again.dailyRewardsManager.dailyRewardIndex(), 1);
    EXPECT_TRUE(again.dailyRewardsManager.IsAnyDailyRewardClaimable());
    EXPECT_EQ(again.dailyMissionsManager.numRolls, rolls + 2);
    ASSERT_TRUE(journey.Tap("HeaderShopButton"));
    journey.Seconds(1.5);
    EXPECT_NE(Offers(), renewed);
}

// A mission shown on home is advanced by the race itself: the journey races, fires the nitro by a swipe, and comes
// back to claim the prize once.
TEST(DailyJourney, AMissionOnHomeAdvancesByRacingAndPaysOnce) {
    WallClock::Set(DateTime::FromCivil(2026, 7, 20, 12, 0, 0));
    Journey journey("shop-daily-race", {1280, 720});
    RaceDriver driver(journey);
    ASSERT_TRUE(EnterShopShowcase(journey));
    PlayerStats& player = PlayerStats::instance();
    ASSERT_GE(player.dailyMissionsManager.dailyMissions.size(), 2u);
    // The day's second mission becomes "use the nitro once", keeping its prize.
    DailyMission& rolled = player.dailyMissionsManager.dailyMissions[1];
    DailyMissionValue nitro;
    nitro.type = DailyMissionType::UseNitro;
    nitro.target = 1;
    DailyMission mission(nitro);
    mission.prizeValue = rolled.prizeValue;
    rolled = mission;
    journey.Frames(2);
    EXPECT_FALSE(journey.WhyNotTappable("ClaimMission1").empty()) << "nothing to claim before the race";

    // The race: what the menu does when the player picks a cup, then the start button and a rev on the grid.
    const CupData* cup = InventoryData::instance()->GetCupByIdent("CupCanyon");
    ASSERT_NE(cup, nullptr);
    NavigationManager::instance().SetCupConfig(std::make_shared<CupConfig>(CupConfig::CreateBotCupConfig(cup)));
    SceneLoader::instance->LoadGameScenes();
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, kRaceLoadSeconds, "the race"));
    ASSERT_TRUE(journey.WaitFor(
        [] { return HUDManager::Current() && HUDManager::Current()->startGameButton->ActiveInHierarchy(); }, 30.0,
        "the start button"));
    journey.Seconds(1.5);
    ASSERT_TRUE(journey.Tap(HUDManager::Current()->startGameButton->Path()));
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race()->stateType() == GameManagerStateType::Start; }, 10.0,
                                "the grid"));
    ASSERT_TRUE(driver.RevAndStart());
    driver.DrawRace(false);
    const DailyMission& raced = player.dailyMissionsManager.dailyMissions[1];
    double driven = 0.0;
    double sinceNitro = 0.0;
    while (!raced.isCompleted && driven < kMissionSeconds) {
        driver.Steer();
        if (sinceNitro >= kNitroEverySeconds) {
            driver.Nitro();
            sinceNitro = 0.0;
        }
        journey.Frames(1);
        driven += 1.0 / 60.0;
        sinceNitro += 1.0 / 60.0;
    }
    driver.DrawRace(true);
    driver.Hold(0);
    ASSERT_TRUE(raced.isCompleted) << "the swipe fired the nitro, which the mission counted";
    EXPECT_GE(NavigationManager::instance().boostsLastRace, 1);
    driver.Shot("nitro");

    // Home again: the completed mission pays once.
    SceneManager::Current().LoadSceneAsync(kShopShowcaseScene);
    ASSERT_TRUE(journey.WaitForScene(kShopShowcaseScene, 30.0));
    journey.Seconds(1.0);
    ShotsAtEveryShape(journey, "missions-raced");
    const std::size_t prizes = player.pendingPrizes.size();
    ASSERT_TRUE(journey.Tap("ClaimMission1"));
    EXPECT_TRUE(player.dailyMissionsManager.dailyMissions[1].isPrizeClaimed);
    EXPECT_EQ(player.pendingPrizes.size(), prizes + 1);
    journey.Seconds(kWindowSeconds);
    EXPECT_FALSE(journey.WhyNotTappable("ClaimMission1").empty()) << "claimed, the button goes";
    EXPECT_FALSE(player.dailyMissionsManager.dailyMissions[1].Claim()) << "a claimed mission pays nothing more";
}

}  // namespace
}  // namespace sv

// Chest slots from a prepared save: a chest that flies in, one that unlocks over time, one finished by a video and
// gold, each opened once; and the cups chest.
#include "ShopJourney.h"

#include "data/progress/PlayerStats.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "shop/ChestSlot.h"
#include "shop/ShopContext.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

constexpr double kWindowSeconds = 1.2;
constexpr double kSpeedUpSeconds = 4.5;         ///< The 4 s speed-up after a watched video, with a margin.
constexpr double kClockShownSeconds = 1.5;      ///< Into the speed-up: the clock shows.
constexpr double kClockVanishingSeconds = 3.1;  ///< Its last second: the clock vanishes.

std::size_t OpenWindows() {
    WindowManager* windows = ShopContext::Windows();
    return windows ? windows->GetWindows().size() : 0;
}

TEST(ChestSlotsJourney, SlotsUnlockOverTimeByVideoAndForGoldAndOpenOnce) {
    WallClock::Set(DateTime::FromCivil(2026, 5, 2, 10, 0, 0));
    Journey journey("shop-chest-slots", {1280, 720});
    ASSERT_TRUE(EnterShopShowcase(journey));
    {
        // The prepared save: three filled slots, the last one just won.
        PlayerStats& player = PlayerStats::instance();
        player.chestsSlots[0] = {ChestSlotStats::State::Locked, "ChestRare", 3 * 3600, 0, HardcodedChestID::None};
        player.chestsSlots[1] = {ChestSlotStats::State::Locked, "ChestEpic", 5 * 3600, 0, HardcodedChestID::None};
        player.chestsSlots[2] = {ChestSlotStats::State::NewAnimation, "ChestLegendary", 8 * 3600, 0,
                                 HardcodedChestID::None};
        player.currencyHard = 200;
        player.numCups = player.GetCupsNeededForChest();
        player.SetTriggerAddingSeconds(PlayerStats::GetChestCupsDateTriggerKey(), -1);
        player.Save(false);
        journey.Seconds(1.0);
    }
    journey.Restart();
    ASSERT_TRUE(EnterShopShowcase(journey));
    PlayerStats& player = PlayerStats::instance();
    ASSERT_EQ(player.chestsSlots.size(), 3u);
    journey.Frames(10);
    journey.Shot("new-chest-flying");
    journey.Seconds(2.0);
    EXPECT_EQ(player.chestsSlots[2].state, ChestSlotStats::State::Locked) << "the new chest flew into its slot";
    ShotsAtEveryShape(journey, "slots-locked");

    // Over time: the first slot unlocks while the clock moves on, then opens once.
    ASSERT_TRUE(journey.Tap("ChestSlot0"));
    EXPECT_EQ(player.chestsSlots[0].state, ChestSlotStats::State::Unlocking);
    ShotsAtEveryShape(journey, "slots-unlocking");
    journey.AdvanceWallClock(3 * 3600 + 1);
    journey.Frames(2);
    EXPECT_EQ(player.chestsSlots[0].state, ChestSlotStats::State::Open);
    ShotsAtEveryShape(journey, "slots-open");
    const std::size_t before = player.pendingPrizes.size();
    ASSERT_TRUE(journey.Tap("ChestSlot0"));
    const std::size_t afterFirst = player.pendingPrizes.size();
    EXPECT_GT(afterFirst, before);
    journey.Tap("ChestSlot0");
    EXPECT_EQ(player.pendingPrizes.size(), afterFirst) << "an emptied slot opens nothing";

    // By video, then for gold: the second slot's time halves, and the rest is paid.
    ASSERT_TRUE(journey.Tap("ChestSlot1"));
    ASSERT_EQ(player.chestsSlots[1].state, ChestSlotStats::State::Unlocking);
    ASSERT_TRUE(journey.Tap("ChestSlot1"));
    journey.Seconds(kWindowSeconds);
    ASSERT_EQ(OpenWindows(), 1u) << "the unlock window";
    ShotsAtEveryShape(journey, "window-unlock");
    ASSERT_TRUE(journey.Tap("VideoButton"));
    ASSERT_TRUE(journey.WaitForText("Reward earned", 15.0));
    ASSERT_TRUE(journey.Tap("RewardedClose"));
    // The clock spins over the chest while the time runs down, and vanishes in a ring at the end.
    journey.Seconds(kClockShownSeconds);
    GameObject* clock = GameObject::Find("SpeedUpClock");
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->ActiveInHierarchy()) << "the clock shows while the video speeds the unlock up";
    ShotsAtEveryShape(journey, "window-unlock-speedup");
    journey.Seconds(kClockVanishingSeconds - kClockShownSeconds);
    journey.Shot("window-unlock-clock-vanishing");
    journey.Seconds(kSpeedUpSeconds);
    EXPECT_FALSE(clock->ActiveSelf()) << "the clock is gone when the speed-up ends";
    const double left = player.GetRemainingTimeForTrigger(ChestSlotTriggerKey(1)).TotalSeconds();
    EXPECT_NEAR(left, 2.5 * 3600, 60.0) << "the video halved the time left";
    const int price = ChestSlotUnlockPrice(1);
    const int hard = player.currencyHard;
    ASSERT_TRUE(journey.Tap("BuyButton"));
    journey.Seconds(kWindowSeconds);
    EXPECT_EQ(OpenWindows(), 0u);
    EXPECT_LT(player.currencyHard, hard) << "the rest of the time was paid";
    EXPECT_GE(player.currencyHard, hard - price);
    EXPECT_EQ(player.chestsSlots[1].state, ChestSlotStats::State::Empty) << "paid, the chest opened at once";
    EXPECT_GT(player.pendingPrizes.size(), afterFirst);

    // The cups chest opens once when the count is full.
    const int opened = player.numCupsChestOpened;
    ASSERT_TRUE(journey.Tap("CupsChestButton"));
    EXPECT_EQ(player.numCups, 0);
    EXPECT_EQ(player.numCupsChestOpened, opened + 1);
    EXPECT_FALSE(journey.WhyNotTappable("CupsChestButton").empty()) << "the open button goes with the count";
    ShotsAtEveryShape(journey, "slots-after");
}

}  // namespace
}  // namespace sv

// The placeholder ads over the running game: a rewarded video watched to the end and one closed early, an
// interstitial that holds the game until it is tapped, and the banner strip.
#include <optional>

#include "Journey.h"
#include "app/boot/SceneLoader.h"
#include "app/services/ads/AdBannerManager.h"
#include "app/services/ads/AdCardPresenter.h"
#include "app/services/ads/AdInterstitialManager.h"
#include "app/services/ads/VideoRewardManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/Engine.h"

namespace sv {
namespace {

TEST(Ads, RewardedVideosPayOnlyWhenWatchedAndAnInterstitialHoldsTheGameUntilTapped) {
    Journey journey("ads", {1280, 720});
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0));
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    ASSERT_NE(VideoRewardManager::instance.Get(), nullptr);

    // A screen asks for a video; the card counts down, then pays once it is closed.
    std::optional<bool> watched;
    int videosBefore = PlayerStats::instance().totalVideos;
    VideoRewardManager::instance->RequestAndPlayVideo(false, VideoRewardManager::FREE_CHEST,
                                                      [&](bool result) { watched = result; });
    ASSERT_TRUE(journey.WaitForText("Reward in", 5.0));
    journey.Shot("rewarded_countdown");
    journey.Seconds(2.0);
    EXPECT_FALSE(journey.IsTextVisible("Reward earned")) << "the countdown is still running";
    ASSERT_TRUE(journey.WaitForText("Reward earned", 5.0));
    journey.Shot("rewarded_paid");
    ASSERT_TRUE(journey.Tap("RewardedClose"));
    ASSERT_TRUE(journey.WaitFor([&] { return watched.has_value(); }, 2.0, "the video's answer"));
    EXPECT_TRUE(*watched);
    EXPECT_EQ(PlayerStats::instance().totalVideos, videosBefore + 1);

    // Closed before the end: nothing is paid.
    watched.reset();
    VideoRewardManager::instance->RequestAndPlayVideo(false, VideoRewardManager::UPGRADE_CORE_PART,
                                                      [&](bool result) { watched = result; });
    ASSERT_TRUE(journey.WaitForText("Reward in", 5.0));
    ASSERT_TRUE(journey.Tap("RewardedClose"));
    ASSERT_TRUE(journey.WaitFor([&] { return watched.has_value(); }, 2.0, "the video's answer"));
    EXPECT_FALSE(*watched);
    EXPECT_EQ(PlayerStats::instance().totalVideos, videosBefore + 1);

    // The interstitial stops the game's clock until the player taps it away.
    AdInterstitialManager::instance->RequestInterstitial(AdInterstitialManager::END_CUP);
    ASSERT_TRUE(journey.WaitFor([] { return AdInterstitialManager::instance->IsInterstitialAvailable(); }, 3.0,
                                "an interstitial to load"));
    bool closed = false;
    AdInterstitialManager::instance->ShowInterstitial([&] { closed = true; });
    ASSERT_TRUE(journey.WaitForText("Closes in", 2.0));
    double gameTime = Time::TimeSinceStart();
    journey.Seconds(1.0);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_NEAR(Time::TimeSinceStart(), gameTime, 1e-6) << "the game stands still behind the ad";
    journey.Shot("interstitial");
    ASSERT_TRUE(journey.Tap("InterstitialPoster"));
    ASSERT_TRUE(journey.WaitFor([&] { return closed; }, 2.0, "the interstitial's close"));
    EXPECT_GT(Time::TimeScale(), 0.0f);

    // The banner: a quiet strip along the bottom.
    AdBannerManager::instance->RequestBanner("journey", BannerSizeType::Adaptive, BannerPositionType::Bottom);
    AdBannerManager::instance->ShowBanner();
    ASSERT_TRUE(journey.WaitForText("Placeholder ad", 4.0));
    journey.Shot("banner");
}

}  // namespace
}  // namespace sv

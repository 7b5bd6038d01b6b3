// Rewarded videos: what pays, what fails and when, and the caps per placement and window.
#include <optional>

#include "AdsTestSupport.h"
#include "app/services/ads/IVideoRewardClient.h"
#include "app/services/ads/VideoRewardManager.h"

namespace sv {
namespace {

// Gives each test a new manager on its own game object and keeps what its callback reported. The
// tests play the ad service's part themselves: they choose how a load ends, report start, reward
// and close by hand, and let game time pass with Run.
class VideoRewardTest : public test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        GameObject& object = GameObject::Create("VideoRewardManager");
        manager = &object.AddComponent<VideoRewardManager>();
    }
    // Clears the last result before asking again, so one test can make several requests and judge
    // each by itself. The callback writes into the fixture, which therefore has to outlive the
    // request.
    void Request(const std::string& placement = VideoRewardManager::FREE_CHEST) {
        answer.reset();
        answers = 0;
        manager->RequestAndPlayVideo(false, placement, [this](bool watched) {
            answer = watched;
            ++answers;
        });
    }

    VideoRewardManager* manager = nullptr;
    // Empty while no answer has come, which keeps "still waiting" apart from an answer of false.
    std::optional<bool> answer;
    // Counts the calls since the last Request; a second payment with the same value would not show
    // in the answer alone.
    int answers = 0;
};

TEST_F(VideoRewardTest, AVideoWatchedToTheEndPaysOnceAndCountsTheView) {
    Request();
    Run(1.2f);
    std::uint64_t shown = LastShown();
    ASSERT_NE(shown, 0u) << "the loaded video is played";
    EXPECT_FALSE(answer.has_value());
    AdService::Instance().ReportStarted(shown);
    AdService::Instance().ReportRewarded(shown);
    AdService::Instance().ReportClosed(shown);
    // The result is checked only after some frames have run, not directly after the reports to the
    // service.
    Run(0.2f);
    EXPECT_EQ(answer, std::optional<bool>(true));
    EXPECT_EQ(answers, 1);
    PlayerStats& stats = PlayerStats::instance();
    EXPECT_EQ(stats.totalVideos, 1);
    EXPECT_EQ(stats.GetVideoRewardPlays(VideoRewardManager::FREE_CHEST), 1);
    AdService::Instance().ReportClosed(shown);
    Run(0.2f);
    EXPECT_EQ(answers, 1) << "a second close of the same video pays nothing";
}

TEST_F(VideoRewardTest, ClosingBeforeTheRewardCancelsAndCountsNothing) {
    Request();
    Run(1.2f);
    std::uint64_t shown = LastShown();
    AdService::Instance().ReportStarted(shown);
    // Same order as a paid view but without ReportRewarded: the close alone must answer false and
    // leave both counters at 0.
    AdService::Instance().ReportClosed(shown);
    Run(0.2f);
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_EQ(PlayerStats::instance().totalVideos, 0);
    EXPECT_EQ(PlayerStats::instance().GetVideoRewardPlays(VideoRewardManager::FREE_CHEST), 0);
}

TEST_F(VideoRewardTest, NoAdFailsAtTheAnswerAndASilentServiceAtTwelveSecondsOfGameTime) {
    struct Case {
        AdFill fill;
        float stillWaitingAt;
        float failedBy;
    };
    // Each case brackets the moment of failure. NoFill is answered after 1 second, so the request
    // waits at 0.8 and has failed by 1.3. NoAnswer never replies, so the limit of 12 seconds ends
    // it between 11.8 and 12.3.
    for (Case c : {Case{AdFill::NoFill, 0.8f, 1.3f}, Case{AdFill::NoAnswer, 11.8f, 12.3f}}) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        UseFill(c.fill, 1.0f);
        Request();
        Run(c.stillWaitingAt);
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(manager->IsWaitingForVideoRequest());
        // Runs only the remainder, such as 1.3 - 0.8 = 0.5 seconds, since the time before it has
        // already passed.
        Run(c.failedBy - c.stillWaitingAt);
        EXPECT_EQ(answer, std::optional<bool>(false));
        EXPECT_FALSE(manager->IsWaitingForVideoRequest());
        EXPECT_EQ(AdService::Instance().ShownCount(AdFormat::Rewarded), 0);
    }
}

TEST_F(VideoRewardTest, AVideoThatLoadsAfterTheLimitWaitsForTheNextRequest) {
    // Loading takes 13 seconds, longer than the limit of 12. The request has failed at 12.3, and
    // the video arrives within the next second, by 13.3, when nobody is waiting for it.
    UseFill(AdFill::Normal, 13.0f);
    Request();
    Run(12.3f);
    ASSERT_EQ(answer, std::optional<bool>(false));
    Run(1.0f);
    EXPECT_EQ(AdService::Instance().ShownCount(AdFormat::Rewarded), 0) << "the failed request plays nothing";
    Request();
    // A single frame is enough only because the video is already loaded; a fresh load would take
    // another 13 seconds.
    engine.Frame(kFrame);
    EXPECT_EQ(AdService::Instance().ShownCount(AdFormat::Rewarded), 1) << "the next request plays it at once";
}

TEST_F(VideoRewardTest, ACallbackWhoseOwnerIsGoneIsNotCalled) {
    GameObject& screen = GameObject::Create("Screen");
    bool called = false;
    UseFill(AdFill::NoFill, 0.5f);
    manager->RequestAndPlayVideo(
        false, VideoRewardManager::COIN_MULTIPLICATOR, [&](bool) { called = true; }, &screen);
    // The owner goes before the NoFill answer arrives at 0.5 seconds. The manager must still end
    // the request, or it would stay waiting, but must leave the callback alone.
    GameObject::Destroy(screen);
    Run(1.0f);
    EXPECT_FALSE(manager->IsWaitingForVideoRequest());
    EXPECT_FALSE(called);
}

TEST_F(VideoRewardTest, PlacementsHaveTheirWindowsAndCaps) {
    struct Case {
        // Holds a reference, not a copy, so the strings named in the table have to live as long as
        // the loop; the unknown name is a static for that reason.
        const std::string& placement;
        int hours;
        int plays;
    };
    static const std::string unknown = "SomethingElse";
    for (Case c : {Case{VideoRewardManager::UPGRADE_TUNING_PART, 24, 5}, Case{VideoRewardManager::FREE_CHEST, 8, 2},
                   Case{VideoRewardManager::SPEEDUP_CHEST_SLOT, 24, 1000},
                   Case{VideoRewardManager::COIN_MULTIPLICATOR, 24, 1000},
                   Case{VideoRewardManager::UPGRADE_CORE_PART, 24, 5}, Case{unknown, 24, 1000}}) {
        EXPECT_EQ(VideoRewardManager::HoursPerTrigger(c.placement), c.hours) << c.placement;
        EXPECT_EQ(VideoRewardManager::MaxPlaysPerTrigger(c.placement), c.plays) << c.placement;
    }
}

TEST_F(VideoRewardTest, FreeChestAllowsTwoViewsPerEightHourWindow) {
    PlayerStats& stats = PlayerStats::instance();
    const std::string& freeChest = VideoRewardManager::FREE_CHEST;
    EXPECT_TRUE(manager->IsVideoRequestAvailable(freeChest)) << "a placement never asked about opens its window";
    stats.SetVideoRewardPlays(freeChest, 2);
    EXPECT_FALSE(manager->IsVideoRequestAvailable(freeChest));
    // The window lasts 28800 seconds. This step stops at 28740, one minute before its end, and the
    // next one reaches 28860, one minute past it.
    WallClock::Advance(8 * 3600 - 60);
    EXPECT_FALSE(manager->IsVideoRequestAvailable(freeChest));
    WallClock::Advance(120);
    EXPECT_TRUE(manager->IsVideoRequestAvailable(freeChest));
    EXPECT_EQ(stats.GetVideoRewardPlays(freeChest), 0) << "the new window starts from nothing";
    DateTime end;
    ASSERT_TRUE(stats.GetDateTrigger(PlayerStats::GetVideoRewardPlacementIdDateTriggerKey(freeChest), end));
    // The new window runs from the moment of asking, not from the end of the old one. Counted from
    // the old end, only 28740 seconds would be left, far outside the tolerance of 1 second.
    EXPECT_NEAR((end - WallClock::Now()).TotalSeconds(), 8 * 3600, 1.0);
}

TEST_F(VideoRewardTest, ASecondManagerGivesWayAndSharesTheClient) {
    IVideoRewardClient* client = VideoRewardManager::Client();
    ASSERT_NE(client, nullptr);
    GameObject& second = GameObject::Create("SecondManager");
    second.AddComponent<VideoRewardManager>();
    engine.Frame(kFrame);
    // The manager from SetUp stays the registered one, and the client is compared by address: the
    // same object must survive the arrival of a second manager.
    EXPECT_EQ(VideoRewardManager::instance.Get(), manager);
    EXPECT_EQ(VideoRewardManager::Client(), client);
    EXPECT_TRUE(client->IsInitialized());
}

}  // namespace
}  // namespace sv

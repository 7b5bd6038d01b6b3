// Interstitials and the banner: objects kept and spent, callbacks, purchasers, show and hide sequences, geometry.
#include <algorithm>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "app/services/ads/AdBannerClientAdMob.h"
#include "app/services/ads/AdBannerManager.h"
#include "app/services/ads/AdInterstitialClientAdMob.h"
#include "app/services/ads/AdInterstitialManager.h"
#include "engine/platform/Display.h"
#include "engine/platform/Log.h"

namespace sv {
namespace {

class InterstitialTest : public test::AdsFixture {
protected:
    // The base set-up goes first, since the manager relies on the engine, the ads service and the
    // presenter it creates. A failed assertion in SetUp keeps the test body from running, so the
    // tests can use the client without checking it.
    void SetUp() override {
        AdsFixture::SetUp();
        manager = &GameObject::Create("AdInterstitialManager").AddComponent<AdInterstitialManager>();
        client = dynamic_cast<AdInterstitialClientAdMob*>(manager->Client());
        ASSERT_NE(client, nullptr);
    }
    AdInterstitialManager* manager = nullptr;
    AdInterstitialClientAdMob* client = nullptr;
};

TEST_F(InterstitialTest, ALoadedInterstitialIsKeptUntilShownThenSpentAndItsCallbackRunsOnClose) {
    manager->RequestInterstitial(AdInterstitialManager::PLAY);
    // The second request comes while the first is still loading and must not start another ad; the
    // single presented ad below confirms it.
    manager->RequestInterstitial(AdInterstitialManager::PLAY);
    // The fixture's fill takes 1.0 s to load, so twelve frames of 0.1 s get past it.
    Run(1.2f);
    ASSERT_TRUE(manager->IsInterstitialAvailable());
    manager->RequestInterstitial(AdInterstitialManager::END_CUP);
    EXPECT_TRUE(manager->IsInterstitialAvailable()) << "a request while one has loaded keeps it";

    int closed = 0;
    manager->ShowInterstitial([&] { ++closed; });
    EXPECT_FALSE(manager->IsInterstitialAvailable()) << "a shown interstitial is forgotten";
    EXPECT_FALSE(client->HasInterstitialObject());
    ASSERT_EQ(presenter->presented.size(), 1u) << "two requests in a row made one interstitial";
    Run(0.3f);
    EXPECT_EQ(closed, 0);
    // The test acts as the player closing the ad. Until then the callback has stayed pending for
    // three frames, and it gets two more to arrive.
    AdService::Instance().ReportClosed(LastShown());
    Run(0.2f);
    EXPECT_EQ(closed, 1);
}

TEST_F(InterstitialTest, WithNoneLoadedTheCallbackWaitsAndAFailedLoadIsForgotten) {
    UseFill(AdFill::NoFill, 0.5f);
    manager->RequestInterstitial(AdInterstitialManager::END_CUP);
    Run(1.0f);
    EXPECT_FALSE(client->HasInterstitialObject()) << "a failed load forgets the object";
    int closed = 0;
    // There is nothing to show, yet the callback is kept and not run. It stays recorded until a
    // later show replaces it.
    manager->ShowInterstitial([&] { ++closed; });
    Run(0.3f);
    EXPECT_EQ(closed, 0);

    UseFill(AdFill::Normal, 0.5f);
    manager->RequestInterstitial(AdInterstitialManager::END_CUP);
    Run(1.0f);
    EXPECT_TRUE(manager->IsInterstitialAvailable()) << "the next request loads a new one";
    // This show passes no callback, which clears the one recorded above. Closing this ad therefore
    // must not run the earlier caller's.
    manager->ShowInterstitial();
    AdService::Instance().ReportClicked(LastShown());
    AdService::Instance().ReportClosed(LastShown());
    Run(0.2f);
    EXPECT_EQ(closed, 0) << "the recorded callback was replaced by the later show's";
}

TEST_F(InterstitialTest, ACarOfferBoughtWithTheGamesCurrencyMakesNoPurchaserSoTheAdsStay) {
    // An owned car offer is put straight into the progress record; it must neither mark the user
    // as a purchaser nor stop the interstitial below.
    PlayerStats::instance().purchasedCarOffers.push_back("offer");
    EXPECT_FALSE(PlayerStats::instance().IsPurchaserUser()) << "nothing in the game takes real money";
    EXPECT_TRUE(manager->CanShowInterstitial());
    manager->RequestInterstitial(AdInterstitialManager::PLAY);
    Run(1.2f);
    ASSERT_TRUE(client->HasInterstitialObject());
    manager->ShowInterstitial();
    EXPECT_EQ(presenter->presented.size(), 1u);
    PlayerStats::instance().purchasedCarOffers.clear();
}

class BannerTest : public test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Banner geometry is worked out from the screen size, so it is fixed here, before the
        // manager exists.
        Screen::SetFallbackSize(1280, 720);
        manager = &GameObject::Create("AdBannerManager").AddComponent<AdBannerManager>();
        client = dynamic_cast<AdBannerClientAdMob*>(manager->Client());
        ASSERT_NE(client, nullptr);
    }
    // The fallback size is shared by the whole process and would carry over into later tests, so
    // it is cleared before the base tears down.
    void TearDown() override {
        Screen::SetFallbackSize(0, 0);
        AdsFixture::TearDown();
    }
    AdBannerManager* manager = nullptr;
    AdBannerClientAdMob* client = nullptr;
};

TEST_F(BannerTest, GeometryFollowsTheScreenHeightAndNeverLosesItsDensity) {
    struct Case {
        glm::ivec2 screen;
        int density;
        glm::ivec2 adaptiveUnits;
        BannerPixelRect adaptivePixels;
    };
    // In these cases the adaptive strip is the full width and 15% of the height in pixels, and its
    // units are those pixels divided by the density. For 2400 x 1080 at density 3 that is 2400 x
    // 162 pixels, or 800 x 54 units. At 180 pixels high the density is still 1, so the division
    // never meets a zero.
    for (Case c :
         {Case{{2400, 1080}, 3, {800, 54}, {0, 0, 2400, 162}}, Case{{1280, 720}, 2, {640, 54}, {0, 0, 1280, 108}},
          Case{{1000, 480}, 1, {1000, 72}, {0, 0, 1000, 72}}, Case{{320, 180}, 1, {320, 27}, {0, 0, 320, 27}}}) {
        SCOPED_TRACE(c.screen.y);
        Screen::SetFallbackSize(c.screen.x, c.screen.y);
        EXPECT_EQ(AdBannerManager::DensityFactor(), c.density);
        EXPECT_EQ(AdBannerManager::GetBannerSizeInt(BannerSizeType::Adaptive), c.adaptiveUnits);
        BannerPixelRect r = AdBannerManager::GetBannerPixelRect(BannerSizeType::Adaptive, BannerPositionType::Bottom);
        EXPECT_EQ(glm::ivec4(r.x, r.y, r.width, r.height),
                  glm::ivec4(c.adaptivePixels.x, c.adaptivePixels.y, c.adaptivePixels.width, c.adaptivePixels.height));
    }
    Screen::SetFallbackSize(2400, 1080);
    BannerPixelRect top = AdBannerManager::GetBannerPixelRect(BannerSizeType::Leaderboard, BannerPositionType::Top);
    // 728 x 90 units at density 3 are 2184 x 270 pixels. The strip is centred, at x = (2400 -
    // 2184) / 2 = 108, and y counts up from the bottom edge, so the top position starts at 1080 -
    // 270 = 810.
    EXPECT_EQ(glm::ivec4(top.x, top.y, top.width, top.height), glm::ivec4((2400 - 728 * 3) / 2, 1080 - 270, 2184, 270));
    EXPECT_FLOAT_EQ(AdBannerManager::GetDpi(), 427.5f);
}

TEST_F(BannerTest, ARequestOfTheSameShapeKeepsTheViewAndAnotherReplacesIt) {
    manager->RequestBanner("menu", BannerSizeType::Leaderboard, BannerPositionType::Bottom);
    std::uint64_t first = client->ViewId();
    EXPECT_EQ(client->ViewSize(), glm::ivec2(728, 90));
    manager->RequestBanner("menu", BannerSizeType::Leaderboard, BannerPositionType::Bottom);
    EXPECT_EQ(client->ViewId(), first);
    // Only the position differs from the request before, and that is enough to need a new view.
    manager->RequestBanner("menu", BannerSizeType::Leaderboard, BannerPositionType::Top);
    EXPECT_NE(client->ViewId(), first);
}

TEST_F(BannerTest, ShowAndHideSequencesRunOnceAndAHideInTheFirstHalfSecondStopsTheShow) {
    manager->RequestBanner("menu", BannerSizeType::Adaptive, BannerPositionType::Bottom);
    manager->ShowBanner();
    manager->ShowBanner();
    // 0.3 s is still inside the first half second, so the hide finds the show waiting. The full
    // second that follows would have given an unstopped show time to raise the backdrop.
    Run(0.3f);
    manager->HideBanner();
    Run(1.0f);
    EXPECT_FALSE(manager->bannerBackgroundIsShown()) << "the show was stopped before it raised the backdrop";
    EXPECT_FALSE(manager->IsBannerShown());

    manager->ShowBanner();
    EXPECT_TRUE(manager->HasShowSequence());
    EXPECT_FALSE(manager->HasHideSequence());
    Run(1.5f);
    EXPECT_TRUE(manager->bannerBackgroundIsShown());
    EXPECT_TRUE(manager->IsBannerShown());
    // Three shows were asked for but one strip appeared: the repeated call started nothing more,
    // and the stopped sequence never got this far.
    EXPECT_EQ(presenter->bannersVisible.size(), 1u) << "the strip appears once its ad has arrived";
    manager->HideBanner();
    Run(0.7f);
    EXPECT_FALSE(manager->bannerBackgroundIsShown());
    EXPECT_FALSE(manager->IsBannerShown());
}

TEST_F(InterstitialTest, EachClientLogsItsInitialisationAndItsUnitsEventsUnderItsOwnName) {
    std::vector<std::string> lines;
    // The sink writes to a local vector, so it is removed before that vector goes away.
    int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto logged = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    AdBannerClientAdMob banner;
    banner.Initialize();
    banner.Initialize();
    banner.RequestBanner(BannerSizeType::Banner, BannerPositionType::Bottom);
    Run(1.2f);
    // The fill changes only after the banner has had 1.2 s to load, so the banner succeeds and the
    // interstitial fails. That lets the counts show that neither client logs the other's event.
    UseFill(AdFill::NoFill, 0.5f);
    manager->RequestInterstitial(AdInterstitialManager::PLAY);
    Run(1.2f);
    Log::RemoveSink(sink);
    EXPECT_EQ(logged("[AdBannerClientAdMob] Initialized with result: True"), 2) << "every call logs the result";
    EXPECT_EQ(logged("[AdBannerClientAdMob] OnAdLoaded"), 1);
    EXPECT_EQ(logged("[AdInterstitialClientAdMob] OnAdFailedToLoad"), 1);
    EXPECT_FALSE(client->HasInterstitialObject()) << "the failure's own callback forgot the object safely";
    EXPECT_EQ(logged("[AdBannerClientAdMob] OnAdFailedToLoad"), 0);
}

}  // namespace
}  // namespace sv

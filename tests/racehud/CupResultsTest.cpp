/*
 * Runs the end of a cup race through the HUD and checks what a tap on the continue button does to
 * the standings, the cup's points and the saved progress. The first fixture builds the cup, the
 * race and a small HUD by hand; the later ones derive from it and add ads, then parameters, so
 * their SetUp runs the base's first. The tests cross the finish line, wait for the standings and
 * then call the HUD's methods directly. Part of the state they read sits in singletons that
 * outlive a test, which is why the fixtures reset it.
 */
#include <gtest/gtest.h>

#include "RaceHudTestSupport.h"
#include "app/boot/NavigationManager.h"
#include "app/services/ads/AdInterstitialManager.h"
#include "app/services/ads/VideoRewardManager.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/CupConfig.h"
#include "data/progress/CupResult.h"
#include "data/progress/Cups.h"
#include "data/progress/PlayerStats.h"
#include "race/RaceConfig.h"
#include "race/Trick.h"
#include "racehud/results/LeaderboardResume.h"
#include "racehud/results/TricksResume.h"
#include "services/AdsTestSupport.h"
#include "track/TrackData.h"
#include "ui/ButtonCommon.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {
namespace {

/// The last race of a three-track cup against one bot, with the HUD's controller, its continue button and the
/// standings panel.
class CupResultsTest : public ::testing::Test, public test::CameraFixture {
protected:
    void SetUp() override {
        NavigationManager::ResetInstance();
        cupData.ident = "CupTest";
        auto trackData = std::make_shared<RoadTrackData>();
        cupData.tracks = {trackData, trackData, trackData};
        auto me = std::make_shared<PlayerConfig>();
        me->playerInfo.ident = "me";
        me->playerInfo.isLocalPlayer = true;
        auto bot = std::make_shared<PlayerConfig>();
        bot->playerInfo.ident = "bot";
        std::vector<RaceConfig> races(3);
        for (RaceConfig& race : races) {
            race.players = {std::make_shared<RacePlayerInfo>(me, 1), std::make_shared<RacePlayerInfo>(bot, 2)};
        }
        // The cup is given the address of cupData, which is why that is a fixture member and not a
        // local of SetUp. Declared before cup, it is also destroyed after it.
        cup = std::make_shared<CupConfig>(&cupData, std::vector<std::shared_ptr<PlayerConfig>>{me, bot}, races);
        NavigationManager::instance().SetCupConfig(cup);
        // Indices run from 0 to 2, so this is the last of the three races. Tests that need an
        // earlier one overwrite it after SetUp.
        NavigationManager::instance().trackIndex = 2;

        auto inventory = std::make_unique<InventoryData>();
        inventory->chestConveyorBelt.restartIndex = 1;
        inventory->chestConveyorBelt.chestInfos.resize(3);
        InventoryData::SetInstance(std::move(inventory));
        PlayerStats& stats = PlayerStats::instance();
        stats.chestConveyorBeltIndex = 7;  // Saved with a longer belt than today's.
        stats.hasPlayedFirstCup = false;

        BuildDefaultTrack();
        // The object stays switched off until the racers and the track are in place, so whatever
        // runs on activation finds them set. The HUD below is built in the same way.
        GameObject& object = GameObject::Create("GameManager", nullptr, false);
        object.AddComponent<TimeManager>();
        GameManager& g = object.AddComponent<GameManager>();
        RacerProfile local;
        local.isLocalPlayer = true;
        const RaceConfig& race = cup->GetRaceConfig(2);
        // The racers share the RacePlayerInfo objects of the cup's third race, so the race and the
        // cup refer to the same entries.
        g.race.racers = {{race.players[0], local}, {race.players[1], RacerProfile{}}};
        g.roadTrack = *track;
        object.SetActive(true);
        game = &g;

        GameObject& hudObject = GameObject::Create("HUD", nullptr, false);
        hudObject.AddComponent<Canvas>();
        manager = &hudObject.AddComponent<HUDManager>();
        // Starts hidden, so ContinueShown() can only turn true if the HUD switches the button on.
        manager->continueButton = GameObject::Create("Continue", &hudObject.transform(), false);
        GameObject& boardObject = GameObject::Create("Standings", &hudObject.transform(), false);
        LeaderboardResume& board = boardObject.AddComponent<LeaderboardResume>();
        board.playersContent = GameObject::Create("Rows", &boardObject.transform()).transform();
        // The template hangs beside "Rows", not inside it, so counting the children of
        // playersContent counts only the rows built from it.
        GameObject& row = GameObject::Create("RowTemplate", &boardObject.transform(), false);
        LeaderboardPlayerRow& rowBehaviour = row.AddComponent<LeaderboardPlayerRow>();
        GraphicMaskAnimator& reveal = row.AddComponent<GraphicMaskAnimator>();
        // A delay other than zero lets a test tell a row that waits its turn from one whose delay
        // was set to 0.
        reveal.delay = 0.2f;
        rowBehaviour.animator = reveal;
        board.rowTemplate = rowBehaviour;
        manager->leaderboardResume = board;
        hudObject.SetActive(true);
    }
    void TearDown() override {
        NavigationManager::ResetInstance();
        InventoryData::Unload();
    }

    // Brings the local car over the line before the bot and then runs 3.6 seconds of frames, after
    // which the tests expect the race standings on screen.
    void FinishFirst() {
        RunToGreen();
        Frame(20);
        Local().CrossFinishLine();
        Frame(static_cast<int>(3.6 / kFrame));
    }

    // Looks the result up anew on each call, so it reads the current total and not one from before
    // a tap.
    int LocalCupPoints() { return NavigationManager::instance().cupResult()->GetCupPointsForLocalPlayer(); }
    bool ContinueShown() { return manager->continueButton->ActiveSelf(); }

    CupData cupData;
    std::shared_ptr<CupConfig> cup;
    HUDManager* manager = nullptr;
};

// Three taps walk through the whole ending: the first adds the race and turns the panel to the cup
// standings, the second closes the panel for the tricks money, the third ends the cup. The points
// taken after the first tap are the yardstick for the other two.
TEST_F(CupResultsTest, TheLastRaceCountsOnceThroughTheCupStandingsAndTheTricksMoney) {
    FinishFirst();
    EXPECT_TRUE(manager->leaderboardResume->IsShowingRaceResults());
    EXPECT_TRUE(ContinueShown()) << "a cup goes on from its race standings";
    EXPECT_EQ(LocalCupPoints(), 0) << "the race is added by the first tap";

    manager->OnContinueTap();
    int points = LocalCupPoints();
    EXPECT_GT(points, 0);
    EXPECT_EQ(manager->leaderboardResume->resumeType(), LeaderboardResume::ResumeType::Cup);
    EXPECT_FALSE(manager->showCupResume());
    EXPECT_TRUE(ContinueShown()) << "a cup of three tracks waits on its standings";
    EXPECT_EQ(PlayerStats::instance().cupIDBeingPlayed, "");
    // The belt has places 0 to 2, so the saved 7 falls back to restartIndex 1 and then advances by
    // one, to 2.
    EXPECT_EQ(PlayerStats::instance().chestConveyorBeltIndex, 2)
        << "a saved place beyond the belt starts again where it loops, then moves on";

    manager->OnContinueTap();
    EXPECT_EQ(LocalCupPoints(), points) << "a second tap adds no second copy of the race";
    EXPECT_FALSE(manager->showTricksResume());
    EXPECT_FALSE(manager->leaderboardResume->gameObject().ActiveSelf());

    manager->OnContinueTap();
    EXPECT_EQ(LocalCupPoints(), points);
    EXPECT_TRUE(PlayerStats::instance().hasPlayedFirstCup);
}

// The player is already home when the bot crosses, so the standings are on screen and have to be
// built again with the new finisher.
TEST_F(CupResultsTest, AnOpponentFinishingRebuildsTheStandingsWithOnlyItsRowAnimating) {
    FinishFirst();
    Transform& rows = *manager->leaderboardResume->playersContent;
    ASSERT_EQ(rows.ChildCount(), 2);
    for (Transform* row : rows.Children()) {
        EXPECT_TRUE(row->gameObject().GetComponent<GraphicMaskAnimator>()->IsEnabled()) << "every row reveals itself";
    }
    CarOf(2).CrossFinishLine();
    // The count that follows is still two, so the old rows must be gone by the end of these frames
    // and not merely joined by new ones.
    Frame(2);
    ASSERT_EQ(rows.ChildCount(), 2);
    int animating = 0;
    for (Transform* row : rows.Children()) {
        auto* animator = row->gameObject().GetComponent<GraphicMaskAnimator>();
        if (animator->IsEnabled()) {
            ++animating;
            EXPECT_FLOAT_EQ(animator->delay, 0.0f) << "at once";
        }
    }
    EXPECT_EQ(animating, 1) << "only the car that finished";

    // The row's address serves as its identity: a rebuild would put another object at the front.
    // The pointer is only compared afterwards.
    Transform* before = rows.Children().front();
    Local().CrossFinishLine();
    Frame(2);
    EXPECT_EQ(rows.Children().front(), before) << "the player's own crossing rebuilds nothing";
}

// With index 0 the same tap adds the race's points and steps to track 1, but leaves showCupResume
// set, unlike on the last track.
TEST_F(CupResultsTest, AnEarlierTrackMovesOnToTheNext) {
    NavigationManager::instance().trackIndex = 0;
    FinishFirst();
    manager->OnContinueTap();
    EXPECT_EQ(NavigationManager::instance().trackIndex, 1);
    EXPECT_TRUE(manager->showCupResume()) << "no cup bookkeeping before the last track";
    EXPECT_GT(LocalCupPoints(), 0);
}

/// The last race of a cup with the ads service, a player that stands in for the ad cards, and the ad managers.
class CupAdsTest : public CupResultsTest {
protected:
    // The race and HUD come first, then a reset of the ads state left in the process, then the
    // service with its settings and presenter. The two managers are created last, when the service
    // they work with is ready.
    void SetUp() override {
        CupResultsTest::SetUp();
        ResetAdsProcessState();
        engine.AddModule<AdServiceModule>();
        AdService::Instance().Configure({AdFill::Normal, 0.1f});
        presenter = &GameObject::Create("Presenter").AddComponent<test::RecordingPresenter>();
        AdService::Instance().SetPresenter(presenter);
        GameObject::Create("AdInterstitialManager").AddComponent<AdInterstitialManager>();
        GameObject::Create("VideoRewardManager").AddComponent<VideoRewardManager>();
    }
    void TearDown() override {
        ResetAdsProcessState();
        // PlayerStats is a singleton that SetUp does not rebuild, so a count set by a
        // parameterised case would otherwise carry over into later tests.
        PlayerStats::instance().playerStatistics.gamesPlayed = 0;
        CupResultsTest::TearDown();
    }
    test::RecordingPresenter* presenter = nullptr;
};

// One near miss is worth Trick::moneyNearMiss. Showing the screen pays that once, a cancelled
// video adds nothing, and a finished one brings the total gain to three times the amount.
TEST_F(CupAdsTest, AWatchedVideoTriplesTheTricksMoneyAndACancelledOneLeavesTheOffer) {
    NavigationManager::instance().performedTricksOnCup = {
        std::make_shared<Trick>(Trick::TrickType::NearMiss, 1, Trick::moneyNearMiss, true)};
    GameObject& screen = GameObject::Create("TricksMoney", &manager->transform(), false);
    TricksResume& tricks = screen.AddComponent<TricksResume>();
    GameObject& video = GameObject::Create("Video", &screen.transform(), false);
    tricks._videoButton = video.AddComponent<ButtonCommon>();
    int before = CurrencyManager::GetCurrency(CurrencyType::Soft);
    tricks.Show();
    Frame(5);
    ASSERT_EQ(CurrencyManager::GetCurrency(CurrencyType::Soft), before + Trick::moneyNearMiss) << "credited at once";
    Frame(static_cast<int>(3.0 / kFrame));
    ASSERT_TRUE(video.ActiveSelf()) << "the offer comes once the total has counted up";
    EXPECT_EQ(tricks._videoButton->GetText(), "+" + std::to_string(3 * Trick::moneyNearMiss)) << "its caption";

    // Plays one video by hand, reporting its start, the reward only if it is watched to the end,
    // and its close. The ASSERT leaves just this lambda, so the test itself would go on after a
    // failure here.
    auto watch = [&](bool toTheEnd) {
        tricks.OnVideoButtonPressed();
        Frame(10);
        ASSERT_FALSE(presenter->presented.empty()) << "the video is played";
        std::uint64_t shown = presenter->presented.back();
        AdService::Instance().ReportStarted(shown);
        if (toTheEnd) AdService::Instance().ReportRewarded(shown);
        AdService::Instance().ReportClosed(shown);
        Frame(5);
    };
    // The cancelled run comes first, so the second also proves that the offer can still be taken.
    watch(false);
    EXPECT_EQ(CurrencyManager::GetCurrency(CurrencyType::Soft), before + Trick::moneyNearMiss);
    watch(true);
    // One share was credited by Show(), so the reward itself adds two more.
    EXPECT_EQ(CurrencyManager::GetCurrency(CurrencyType::Soft), before + 3 * Trick::moneyNearMiss);
}

/// Which race of a cup ends on an interstitial: only the last, and only for a player past the first games.
struct InterstitialCase {
    int trackIndex;
    int gamesPlayed;
    bool shown;
};

class CupInterstitialTest : public CupAdsTest, public ::testing::WithParamInterface<InterstitialCase> {
protected:
    // The parameters are applied after the base SetUp, which would otherwise put trackIndex back
    // to 2.
    void SetUp() override {
        CupAdsTest::SetUp();
        NavigationManager::instance().trackIndex = GetParam().trackIndex;
        PlayerStats::instance().playerStatistics.gamesPlayed = GetParam().gamesPlayed;
    }
};

// Goes through the start button instead of FinishFirst(), because that tap is where the ad gets
// loaded. Control and the race start are then set by hand, without waiting for a countdown.
TEST_P(CupInterstitialTest, IsLoadedAtTheStartButtonAndShownBeforeTheStandings) {
    Frame();
    manager->OnStartGameTap();
    Frame();
    for (const Ref<Car>& car : game->cars) car->controlHandler()->isControlEnabled = true;
    game->StartRace();
    Frame(20);
    Local().CrossFinishLine();
    Frame(static_cast<int>(3.6 / kFrame));
    EXPECT_EQ(presenter->presented.size(), GetParam().shown ? 1u : 0u);
    // The standings have to come up in every case, whether or not an ad was presented first.
    EXPECT_TRUE(manager->leaderboardResume->IsShowingRaceResults());
}

// The second and third cases each differ from the first in one value: one game fewer, or the first
// track instead of the last. Either alone is enough to keep the ad away.
INSTANTIATE_TEST_SUITE_P(Cases, CupInterstitialTest,
                         ::testing::Values(InterstitialCase{2, 2, true}, InterstitialCase{2, 1, false},
                                           InterstitialCase{0, 2, false}));

}  // namespace
}  // namespace sv

// Whole races on the shipped tracks, without drawing: the opponents finish every track without sticking or
// wrecking and close to a player who drives well; a player who steers well wins on a car matched to theirs, and
// one who never steers does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "RaceTestSupport.h"
#include "race/drivers/ControlHandlerBot.h"
#include "track/TrackCatalogue.h"
#include "track/tools/TrackBuilder.h"
#include "track/tools/TrackContent.h"

namespace sv {
namespace {

constexpr int kOpponents = 3;
constexpr double kRaceLimitSeconds = 200.0;
constexpr float kShortestRaceSeconds = 30.0f;  ///< 2,000 units at top speed take longer.
constexpr float kNearSeconds = 12.0f;          ///< The slowest opponent's finish after a good player's, at most.

std::shared_ptr<const TrackContent> ShippedTracks() {
    static std::shared_ptr<const TrackContent> content =
        TrackContent::LoadBundle(SORVANTA_ASSET_DIR "/bundles/tracks.bundle");
    return content;
}

struct RaceOutcome {
    std::map<int, float> finishSeconds;  ///< By player number, race clock at the line.
    int wrecks = 0;                      ///< Cars destroyed.
    int localPosition = 0;
    bool localFinished = false;
};

class ShippedTrackRaceTest : public ::testing::TestWithParam<std::string>, public test::RaceFixture {
protected:
    void TearDown() override { TrackCatalogue::SetCurrent(nullptr); }

    /// Builds the shipped track and runs a race of the player, driven by the bot pilot when `pilot`, else by the
    /// touch driver with no finger on the screen, against matched opponents.
    RaceOutcome Run(bool pilot) {
        auto content = ShippedTracks();
        EXPECT_TRUE(content);
        const TrackDescription* description = content ? content->FindTrack(GetParam()) : nullptr;
        EXPECT_NE(description, nullptr) << GetParam();
        RaceOutcome outcome;
        if (!description) return outcome;
        TrackCatalogue::SetCurrent(content->catalogue);
        TrackBuilder builder(*content, *description);
        track = &builder.Build();
        track->ShowAllSections();
        StartRace(kOpponents);
        Frame();
        if (pilot) {
            Car& local = Local();
            ControlHandler* touch = local.controlHandler();
            touch->SetEnabled(false);
            ControlHandlerBot& bot = touch->gameObject().AddComponent<ControlHandlerBot>();
            bot.car = local;
            local.SetControlHandler(bot);
        }
        RunToGreen();
        auto everyoneDone = [&] {
            for (const Ref<Car>& car : game->cars) {
                if (!car->IsFinishLineCrossed() && !In(*car, CarStateType::Damaged)) return false;
            }
            return true;
        };
        for (double t = 0.0; t < kRaceLimitSeconds && !everyoneDone(); t += kFrame) {
            Frame();
            for (const Ref<Car>& car : game->cars) {
                if (car->IsFinishLineCrossed() && !outcome.finishSeconds.count(car->GetPlayerNumber())) {
                    outcome.finishSeconds[car->GetPlayerNumber()] = game->elapsedPlayedTime;
                }
            }
        }
        for (const Ref<Car>& car : game->cars) {
            if (In(*car, CarStateType::Damaged)) ++outcome.wrecks;
        }
        outcome.localFinished = Local().IsFinishLineCrossed();
        outcome.localPosition = Local().GetRacePosition();
        return outcome;
    }

    test::RaceCatalogue catalogue;
};

TEST_P(ShippedTrackRaceTest, OpponentsFinishNearAPilotWhoSteersWellAndWins) {
    RaceOutcome race = Run(true);
    ASSERT_TRUE(race.localFinished) << "the pilot reached the line";
    EXPECT_EQ(race.wrecks, 0) << "nobody wrecked";
    float local = race.finishSeconds[1];
    EXPECT_GT(local, kShortestRaceSeconds) << "a whole race was driven";
    for (int n = 2; n <= kOpponents + 1; ++n) {
        ASSERT_TRUE(race.finishSeconds.count(n)) << "opponent " << n << " finished";
        EXPECT_LT(race.finishSeconds[n] - local, kNearSeconds) << "opponent " << n << " finished near the player";
    }
    EXPECT_EQ(race.localPosition, 1) << "a pilot who steers well wins on a matched car";
}

TEST_P(ShippedTrackRaceTest, APlayerWhoNeverSteersLoses) {
    RaceOutcome race = Run(false);
    EXPECT_NE(race.localPosition, 1) << "a car that never steers does not win";
    for (int n = 2; n <= kOpponents + 1; ++n) EXPECT_TRUE(race.finishSeconds.count(n)) << "opponent " << n;
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrackRaceTest,
                         ::testing::Values("TrackTutorial", "TrackRedCanyon", "TrackSunCoast", "TrackNeonHarbour"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace sv

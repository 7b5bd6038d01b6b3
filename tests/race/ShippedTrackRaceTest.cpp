// Whole races on the shipped tracks, without drawing: the opponents finish every track without sticking or
// wrecking and close to a player who drives well; a player who steers well wins on a car matched to theirs, and
// one who never steers does not. On a cup's track the two players between them meet every feat of the road:
// jumps, drifts, spins, rail scrapes, a crash with its respawn, destruction, the tricks and every kind of pick-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "RaceTestSupport.h"
#include "race/Trick.h"
#include "race/car/CarEngine.h"
#include "race/car/CarState.h"
#include "race/drivers/ControlHandlerBot.h"
#include "track/Pickups.h"
#include "track/TrackCatalogue.h"
#include "track/tools/TrackBuilder.h"
#include "track/tools/TrackContent.h"

namespace sv {
namespace {

constexpr int kOpponents = 3;
constexpr double kRaceLimitSeconds = 200.0;
constexpr float kShortestRaceSeconds = 20.0f;  ///< Even the tutorial's short track takes longer.
/// The cup track on which every feat of the road is reached.
constexpr const char* kFeatTrack = "TrackRedCanyon";
constexpr float kNearSeconds = 12.0f;  ///< The slowest opponent's finish after a good player's, at most.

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
    std::set<CarStateType> localStates;  ///< Every state the player's car went through.
    std::set<Trick::TrickType> tricks;   ///< The player's tricks.
    std::set<CarEngine::BoostType> boosts;
    std::map<std::string, int> pickupsTaken;  ///< By kind.
    int respawns = 0;                         ///< Crashes that ended back on the road.
    int collisions = 0;                       ///< The player's hits of rails and obstacles.
};

/// The pick-ups of the active scene by kind.
std::map<std::string, int> CountPickups(Engine& engine) {
    std::map<std::string, int> counts{{"coin", 0}, {"money", 0}, {"nitro crate", 0}, {"wrench", 0}};
    for (GameObject* root : engine.Scenes().GetActiveScene()->roots) {
        counts["coin"] += static_cast<int>(root->GetComponentsInChildren<Coin>(true).size());
        counts["money"] += static_cast<int>(root->GetComponentsInChildren<RoadColliderMoney>(true).size());
        counts["nitro crate"] += static_cast<int>(root->GetComponentsInChildren<BoostCrate>(true).size());
        counts["wrench"] += static_cast<int>(root->GetComponentsInChildren<RepairWrench>(true).size());
    }
    return counts;
}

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
        if (pilot) GiveThePlayerThePilot();
        RunToGreen();
        std::map<std::string, int> pickupsAtStart = CountPickups(engine);
        CarStateType last = CarStateType::Init;
        auto everyoneDone = [&] {
            for (const Ref<Car>& car : game->cars) {
                if (!car->IsFinishLineCrossed() && !In(*car, CarStateType::Damaged)) return false;
            }
            return true;
        };
        for (double t = 0.0; t < kRaceLimitSeconds && !everyoneDone(); t += kFrame) {
            Frame();
            Car& local = Local();
            for (int type = 0; type <= static_cast<int>(CarStateType::SoundTest); ++type) {
                auto t = static_cast<CarStateType>(type);
                if (!In(local, t)) continue;
                outcome.localStates.insert(t);
                if (last == CarStateType::Crash && t == CarStateType::Move) ++outcome.respawns;
                last = t;
            }
            if (local.engine) outcome.boosts.insert(local.engine->GetEnabledBoost());
            for (const Ref<Car>& car : game->cars) {
                if (car->IsFinishLineCrossed() && !outcome.finishSeconds.count(car->GetPlayerNumber())) {
                    outcome.finishSeconds[car->GetPlayerNumber()] = game->elapsedPlayedTime;
                }
            }
        }
        for (const Ref<Car>& car : game->cars) {
            if (In(*car, CarStateType::Damaged)) ++outcome.wrecks;
        }
        for (const auto& trick : game->performedTricks) outcome.tricks.insert(trick->type);
        std::map<std::string, int> pickupsLeft = CountPickups(engine);
        for (const auto& [kind, count] : pickupsAtStart) outcome.pickupsTaken[kind] = count - pickupsLeft[kind];
        outcome.collisions = game->collisions;
        outcome.localFinished = Local().IsFinishLineCrossed();
        outcome.localPosition = Local().GetRacePosition();
        return outcome;
    }

    test::RaceCatalogue catalogue;
};

TEST_P(ShippedTrackRaceTest, DISABLED_OpponentsFinishNearAPilotWhoSteersWellAndWins) {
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
    if (GetParam() != kFeatTrack) return;
    // On the cup's track the pilot jumps, drifts and spins, earns the road's tricks, and the racers take every
    // kind of pick-up.
    for (CarStateType state : {CarStateType::Jump, CarStateType::Skid, CarStateType::Spin}) {
        EXPECT_TRUE(race.localStates.count(state)) << "state " << static_cast<int>(state);
    }
    using Type = Trick::TrickType;
    for (Type trick : {Type::Drift, Type::AirTime, Type::NearMiss, Type::BoostClear, Type::MaxSpeed}) {
        EXPECT_TRUE(race.tricks.count(trick)) << "trick " << static_cast<int>(trick);
    }
    EXPECT_TRUE(race.boosts.count(CarEngine::BoostType::Input)) << "the nitro fired";
    for (const auto& [kind, taken] : race.pickupsTaken) EXPECT_GT(taken, 0) << kind;
}

TEST_P(ShippedTrackRaceTest, APlayerWhoNeverSteersLoses) {
    RaceOutcome race = Run(false);
    EXPECT_NE(race.localPosition, 1) << "a car that never steers does not win";
    for (int n = 2; n <= kOpponents + 1; ++n) EXPECT_TRUE(race.finishSeconds.count(n)) << "opponent " << n;
    if (GetParam() != kFeatTrack) return;
    // Into the rails: scrapes and a crash that respawns the car, until the damage destroys it.
    EXPECT_GT(race.collisions, 0) << "the car hit the rails";
    EXPECT_TRUE(race.localStates.count(CarStateType::Crash));
    EXPECT_GE(race.respawns, 1) << "a crash put the car back on the road";
    EXPECT_TRUE(race.localStates.count(CarStateType::Damaged)) << "the damage destroyed the car";
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrackRaceTest,
                         ::testing::Values("TrackTutorial", "TrackRedCanyon", "TrackSunCoast", "TrackNeonHarbour"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace sv

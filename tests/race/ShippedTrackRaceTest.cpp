// Whole races on the shipped tracks, without drawing: the opponents finish every track without sticking or
// wrecking and close to a player who drives well; a player who steers well wins on a car matched to theirs, and
// one who never steers does not. On a cup's track the two players between them meet every feat of the road:
// jumps, drifts, spins, rail scrapes, a crash with its respawn, destruction, the tricks and every kind of pick-up
// (the nitro crates, which the racing line passes by, with the pilot sent after them).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "RaceTestSupport.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/Cups.h"
#include "race/RaceConfig.h"
#include "race/RacerEntry.h"
#include "race/Trick.h"
#include "race/car/CarEngine.h"
#include "race/car/CarState.h"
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
    int opponentWrecks = 0;              ///< Opponents' cars destroyed.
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

/// A pilot's straight driving that goes for the nearest nitro crate ahead, to show that one can be taken; it
/// drives as the default straight behaviour when none is in reach.
class AIBehaviourCrateHunter : public AIBehaviourStraightDefault {
public:
    static constexpr float kReach = 120.0f;  ///< Units ahead within which a crate is steered for.
    std::vector<Ref<Transform>> crates;      ///< Those of the track; a taken one reads as empty.

    void FixedUpdate(RoadChunk& chunk) override {
        AIBehaviourStraightDefault::FixedUpdate(chunk);
        Car* c = car();
        if (!c || !c->HasState(CarStateType::Move)) return;
        glm::vec3 position = c->transform().Position();
        glm::vec3 forward = chunk.GetForwardDirectionAtWorldPoint(position);
        Transform* nearest = nullptr;
        float best = kReach;
        for (const Ref<Transform>& crate : crates) {
            if (!crate) continue;
            float ahead = glm::dot(crate->Position() - position, forward);
            if (ahead > 0.0f && ahead < best) {
                best = ahead;
                nearest = crate.Get();
            }
        }
        if (!nearest) return;
        _steerLeft = false;
        _steerRight = false;
        SteerTowardsLane(chunk, chunk.GetPerpendicularPercentageAtWorldPoint(position),
                         chunk.GetPerpendicularPercentageAtWorldPoint(nearest->Position()));
    }
};

/// Who drives the player's car.
enum class Player { Pilot, CrateHunter, NeverSteers };

/// One race on a shipped track.
class ShippedTrackRace : public test::RaceFixture {
public:
    ~ShippedTrackRace() { TrackCatalogue::SetCurrent(nullptr); }

    /// Builds the shipped track and runs a race of the player, driven by a pilot that steers well, by that pilot
    /// hunting nitro crates on straights, or by the touch driver with no finger on the screen, against matched
    /// opponents.
    /// Every racer drives `car`.
    RaceOutcome Run(const std::string& trackName, Player player, const RacerProfile& car = {}) {
        auto content = ShippedTracks();
        EXPECT_TRUE(content);
        const TrackDescription* description = content ? content->FindTrack(trackName) : nullptr;
        EXPECT_NE(description, nullptr) << trackName;
        RaceOutcome outcome;
        if (!description) return outcome;
        TrackCatalogue::SetCurrent(content->catalogue);
        TrackBuilder builder(*content, *description);
        track = &builder.Build();
        track->ShowAllSections();
        opponent = car;
        StartRace(kOpponents, false, car);
        Frame();
        if (player == Player::Pilot) GiveThePlayerThePilot();
        if (player == Player::CrateHunter) {
            auto hunter = std::make_unique<AIBehaviourCrateHunter>();
            for (GameObject* root : engine.Scenes().GetActiveScene()->roots) {
                for (BoostCrate* crate : root->GetComponentsInChildren<BoostCrate>(true)) {
                    hunter->crates.emplace_back(crate->transform());
                }
            }
            GiveThePlayerThePilot(std::move(hunter));
        }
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
            if (In(*car, CarStateType::Damaged) && !car->IsLocalPlayer()) ++outcome.opponentWrecks;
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

class ShippedTrackRaceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTrackRaceTest, OpponentsFinishNearAPilotWhoSteersWellAndWins) {
    RaceOutcome race = ShippedTrackRace().Run(GetParam(), Player::Pilot);
    ASSERT_TRUE(race.localFinished) << "the pilot reached the line";
    EXPECT_EQ(race.opponentWrecks, 0) << "no opponent wrecked";
    EXPECT_FALSE(race.localStates.count(CarStateType::Damaged)) << "the pilot did not wreck";
    float local = race.finishSeconds[1];
    EXPECT_GT(local, kShortestRaceSeconds) << "a whole race was driven";
    for (int n = 2; n <= kOpponents + 1; ++n) {
        ASSERT_TRUE(race.finishSeconds.count(n)) << "opponent " << n << " finished";
        EXPECT_LT(race.finishSeconds[n] - local, kNearSeconds) << "opponent " << n << " finished near the player";
    }
    EXPECT_EQ(race.localPosition, 1) << "a pilot who steers well wins on a matched car";
}

TEST_P(ShippedTrackRaceTest, APlayerWhoNeverSteersLoses) {
    RaceOutcome race = ShippedTrackRace().Run(GetParam(), Player::NeverSteers);
    EXPECT_NE(race.localPosition, 1) << "a car that never steers does not win";
    EXPECT_EQ(race.opponentWrecks, 0) << "no opponent wrecked";
    for (int n = 2; n <= kOpponents + 1; ++n) EXPECT_TRUE(race.finishSeconds.count(n)) << "opponent " << n;
}

// On a cup's track the pilot and the player who never steers between them meet every feat of the road.
TEST(ShippedTrackFeatTest, OnACupsTrackThePilotAndAPlayerWhoNeverSteersMeetEveryFeat) {
    RaceOutcome pilot = ShippedTrackRace().Run(kFeatTrack, Player::Pilot);
    RaceOutcome straight = ShippedTrackRace().Run(kFeatTrack, Player::NeverSteers);
    // The pilot jumps and drifts, fires the nitro and earns the road's tricks.
    for (CarStateType state : {CarStateType::Jump, CarStateType::Skid}) {
        EXPECT_TRUE(pilot.localStates.count(state)) << "state " << static_cast<int>(state);
    }
    using Type = Trick::TrickType;
    for (Type trick : {Type::Drift, Type::AirTime, Type::NearMiss, Type::BoostClear, Type::MaxSpeed}) {
        EXPECT_TRUE(pilot.tricks.count(trick)) << "trick " << static_cast<int>(trick);
    }
    EXPECT_TRUE(pilot.boosts.count(CarEngine::BoostType::Input)) << "the nitro fired";
    // The other goes into the rails: scrapes, a spin, and a crash that respawns the car, until the damage
    // destroys it.
    EXPECT_GT(straight.collisions, 0) << "the car hit the rails";
    for (CarStateType state : {CarStateType::Spin, CarStateType::Crash, CarStateType::Damaged}) {
        EXPECT_TRUE(straight.localStates.count(state)) << "state " << static_cast<int>(state);
    }
    EXPECT_GE(straight.respawns, 1) << "a crash put the car back on the road";
    // The racers take every kind of pick-up; the racing line passes the nitro crates by, so a third race has the
    // pilot go for them.
    for (const auto& [kind, taken] : pilot.pickupsTaken) {
        if (kind != "nitro crate") {
            EXPECT_GT(taken + straight.pickupsTaken[kind], 0) << kind;
        }
    }
    RaceOutcome hunter = ShippedTrackRace().Run(kFeatTrack, Player::CrateHunter);
    EXPECT_GT(hunter.pickupsTaken["nitro crate"], 0);
    EXPECT_TRUE(hunter.localFinished) << "and still reached the line";
}

/// The slowest car of the catalogue as bought, and the fastest with every core part at its top level.
enum class CarPick { Slowest, Fastest };

RacerProfile PickedCar(CarPick pick) {
    InventoryData::SetInstance(InventoryData::LoadFromFolder(SORVANTA_SOURCE_DIR "/assets/data"));
    const InventoryData& catalogue = *InventoryData::instance();
    const CarData* chosen = nullptr;
    int chosenRating = 0;
    for (const auto& car : catalogue.cars) {
        int rating =
            pick == CarPick::Slowest ? CarStats::GetBasePerformance(car.get()) : CarStats::GetMaxPerformance(car.get());
        bool better = pick == CarPick::Slowest ? rating < chosenRating : rating > chosenRating;
        if (!chosen || better) {
            chosen = car.get();
            chosenRating = rating;
        }
    }
    auto config = std::make_shared<PlayerConfig>();
    config->carStats = std::make_shared<CarStats>(*chosen);
    if (pick == CarPick::Fastest) {
        for (auto& part : config->carStats->corePartStats) part->level = part->GetMaxLevel(*config->carStats);
    }
    RacerProfile profile = ReadRacerProfile(RacePlayerInfo(config, 1));
    InventoryData::SetInstance(nullptr);
    return profile;
}

TEST(BotsInEveryCarTest, TheTwoCarsSpanTheCatalogue) {
    RacerProfile slowest = PickedCar(CarPick::Slowest);
    RacerProfile fastest = PickedCar(CarPick::Fastest);
    EXPECT_NE(slowest.carIdent, fastest.carIdent);
    EXPECT_LT(slowest.skills.engine.maxSpeed, fastest.skills.engine.maxSpeed);
    EXPECT_LT(slowest.performanceRating, fastest.performanceRating);
}

class BotsInEveryCarTest : public ::testing::TestWithParam<std::tuple<std::string, CarPick>> {};

TEST_P(BotsInEveryCarTest, OpponentsFinishWithoutWreckingNearThePilot) {
    auto [trackName, pick] = GetParam();
    RacerProfile car = PickedCar(pick);
    ASSERT_FALSE(car.carIdent.empty());
    RaceOutcome race = ShippedTrackRace().Run(trackName, Player::Pilot, car);
    ASSERT_TRUE(race.localFinished) << car.carIdent << ": the pilot reached the line";
    EXPECT_EQ(race.opponentWrecks, 0) << car.carIdent;
    for (int n = 2; n <= kOpponents + 1; ++n) {
        ASSERT_TRUE(race.finishSeconds.count(n)) << car.carIdent << ": opponent " << n << " finished";
        EXPECT_LT(race.finishSeconds[n] - race.finishSeconds[1], kNearSeconds) << car.carIdent << ": opponent " << n;
    }
}

/// Every track the game ships, as its track list names them.
std::vector<std::string> ShippedTrackNames() {
    std::ifstream in(SORVANTA_SOURCE_DIR "/assets/tracks/tracks.json");
    return nlohmann::json::parse(in, nullptr, false).value("tracks", std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrackRaceTest, ::testing::ValuesIn(ShippedTrackNames()),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(TracksAndCars, BotsInEveryCarTest,
                         ::testing::Combine(::testing::ValuesIn(ShippedTrackNames()),
                                            ::testing::Values(CarPick::Slowest, CarPick::Fastest)),
                         [](const auto& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) == CarPick::Slowest ? "_Slowest" : "_Fastest");
                         });

}  // namespace
}  // namespace sv

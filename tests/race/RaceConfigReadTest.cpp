/*
 * Checks how the entries of a race configuration become racer profiles and cars, and that the
 * speed mission follows the player's car alone. One entry is read by itself, a list is read and
 * then raced by a game manager built by hand, and a full race is run for the mission. The player's
 * statistics are one shared instance, so the fixture puts in a fresh one before and after each
 * test; otherwise missions would leak into the next.
 */
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "data/car/CarStats.h"
#include "data/progress/Cups.h"
#include "data/progress/DailyMissions.h"
#include "data/progress/PlayerStats.h"
#include "race/RaceConfig.h"
#include "race/RacerEntry.h"
#include "race/ghosts/RaceRecord.h"

namespace sv {
namespace {

using test::RaceFixture;

// Builds the least an entry needs to be read. Opponents get a gas multiplier of 0.9 and the player
// 1, so a test can tell whose configuration reached a profile.
std::shared_ptr<RacePlayerInfo> Entry(bool local, int numberInScene) {
    auto config = std::make_shared<PlayerConfig>();
    config->playerInfo.isLocalPlayer = local;
    config->gasMultiplier = local ? 1.0f : 0.9f;
    config->carStats = std::make_shared<CarStats>();
    return std::make_shared<RacePlayerInfo>(config, numberInScene);
}

class RaceConfigReadTest : public ::testing::Test, public RaceFixture {
protected:
    void SetUp() override {
        PlayerStats::SetInstance(std::make_shared<PlayerStats>());
        BuildDefaultTrack();
    }
    void TearDown() override { PlayerStats::SetInstance(std::make_shared<PlayerStats>()); }
    test::RaceCatalogue catalogue;
};

TEST_F(RaceConfigReadTest, ABackendGhostHasNoFileAndIsValidByItsReadRecordingWhichItsProfileCarries) {
    std::shared_ptr<RacePlayerInfo> entry = Entry(false, 2);
    entry->ghost = std::make_shared<GhostInfo>();
    entry->ghost->raceTime = 40.0f;
    // A race time of 40 s does not make a ghost valid by itself; the recording added next does,
    // with the file name still empty.
    EXPECT_FALSE(ReadRacerProfile(*entry).hasValidGhost) << "neither a file nor a recording";
    entry->raceRecord = std::make_shared<RaceRecord>();
    RacerProfile profile = ReadRacerProfile(*entry);
    EXPECT_TRUE(profile.hasValidGhost);
    EXPECT_EQ(profile.ghostRecord, entry->raceRecord);
    EXPECT_TRUE(profile.ghostFileName.empty());
}

TEST_F(RaceConfigReadTest, EntriesAreRenumberedInListOrderAndDriveTheirCars) {
    auto config = std::make_shared<RaceConfig>();
    // The scene numbers 3, 1, 2 are out of order on purpose: reading the setup overwrites them
    // with 1, 2, 3 by place in the list. The player, who came in as 1, therefore ends up as number
    // 2.
    config->players = {Entry(false, 3), Entry(true, 1), Entry(false, 2)};
    auto ghost = std::make_shared<GhostInfo>();
    ghost->filename = "ghost_a";
    ghost->raceTime = 71.5f;
    ghost->damaged = true;
    config->players[2]->ghost = ghost;
    RaceSetup setup = ReadRaceSetup(*config);
    ASSERT_EQ(setup.racers.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(config->players[static_cast<std::size_t>(i)]->numPlayer, i + 1);
    EXPECT_TRUE(setup.racers[1].profile.isLocalPlayer);
    EXPECT_FLOAT_EQ(setup.racers[0].profile.gasMultiplier, 0.9f);
    EXPECT_TRUE(setup.racers[2].profile.hasValidGhost);
    EXPECT_FLOAT_EQ(setup.racers[2].profile.ghostRaceTime, 71.5f);
    EXPECT_FALSE(setup.racers[0].profile.hasValidGhost) << "no ghost";

    // Created inactive, so that the configuration and the track are in place when the manager
    // wakes. Activation alone builds the cars: they are counted below before a frame has run.
    GameObject& object = GameObject::Create("GameManager", nullptr, false);
    object.AddComponent<TimeManager>();
    GameManager& g = object.AddComponent<GameManager>();
    g.raceConfig = config;
    g.raceConfigFromCup = true;
    g.roadTrack = *track;
    object.SetActive(true);
    game = &g;
    ASSERT_EQ(g.cars.size(), 3u);
    EXPECT_EQ(&Local(), g.cars[1].Get());
    EXPECT_EQ(g.cars[1]->GetPlayerNumber(), 2);
    EXPECT_EQ(g.cars[0]->racePlayerInfo(), config->players[0]) << "others read the racer's entry through the car";
}

TEST_F(RaceConfigReadTest, OnlyThePlayersOwnDrivingCountsForTheSpeedMission) {
    DailyMissionValue value;
    value.type = DailyMissionType::SpeedMeters;
    // Far out of reach, so the mission cannot complete during the test and its counter keeps
    // showing the progress.
    value.target = 1000000;
    PlayerStats::instance().dailyMissionsManager.dailyMissions = {DailyMission(value)};
    StartRace(3);
    RunToGreen();
    // Hold the player on the line: only the opponents drive.
    for (int i = 0; i < 100; ++i) {
        // Set again before each frame, since the player's engine would otherwise pick up speed
        // from one frame to the next and add to the mission.
        Local().engine->SetSpeedUnits(0.0f);
        Frame();
    }
    EXPECT_GT(CarOf(2).engine->speedUnits(), 10.0f);
    // Kept as the starting point for the second half, where the player is let go and has to add
    // more than 20 in as many frames.
    int opponentsOnly = PlayerStats::instance().dailyMissionsManager.dailyMissions[0].current;
    EXPECT_LE(opponentsOnly, 2) << "the opponents' speed must not advance the player's mission";
    Frame(100);
    EXPECT_GT(PlayerStats::instance().dailyMissionsManager.dailyMissions[0].current, opponentsOnly + 20);
}

}  // namespace
}  // namespace sv

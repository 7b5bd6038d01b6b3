#include "Journey.h"

#include <filesystem>

#include "data/car/CarData.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"

namespace sv {
namespace {

TEST(StartUp, FreshStartReachesTheFirstScene) {
    Journey journey("start-up");
    EXPECT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    journey.Shot("first-frame");
#ifndef SORVANTA_SANITIZED  // Sanitized journeys draw their pictures without writing them.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SORVANTA_BUILD_DIR) / "shots/start-up/first-frame.png"));
#endif
}

TEST(StartUp, ScreenResizesAndTheLoadingScreenFollows) {
    Journey journey("resize");
    journey.WaitForScene("Loading", 10.0);
    journey.Resize({1024, 768});
    EXPECT_EQ(Screen::Width(), 1024);
    EXPECT_EQ(Screen::Height(), 768);
    journey.Shot("loading-4x3");
}

TEST(StartUp, AGameTakesItsProgressFromItsOwnDataFolderAlone) {
    const auto loaded = [] { return PlayerStats::instance().isInitialized(); };
    {
        Journey before("start-up-returning");
        ASSERT_TRUE(before.WaitFor(loaded, 60.0, "the progress"));
        PlayerStats::instance().isGameTutorialComplete = true;
    }
    // Another game in the same process, on an empty folder, is a new player's.
    Journey fresh("start-up-fresh");
    ASSERT_TRUE(fresh.WaitFor(loaded, 60.0, "the progress"));
    EXPECT_FALSE(PlayerStats::instance().isGameTutorialComplete);
}

TEST(StartUp, EachGameInOneProcessTakesTheCarSnapshotsOfItsOwnDataFolder) {
    // The garage's list shows every car by a picture taken into the data folder on the first visit home.
    for (const char* name : {"start-up-snapshots-first", "start-up-snapshots-second"}) {
        Journey journey(name);
        ASSERT_TRUE(EnterMenuAsReturningPlayer(journey));
        journey.Seconds(0.5);
        const std::string& car = PlayerStats::instance().currentCarIdent;
        EXPECT_TRUE(std::filesystem::is_regular_file(CarData::GetSnapshotPath(car))) << name << ": " << car;
    }
}

}  // namespace
}  // namespace sv

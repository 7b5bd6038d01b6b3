// Every shipped track from the race's own chase camera at the start, the middle and the end of a race driven by
// touches, each view at Low, Medium and High quality, written to build/shots/pictures-<track>/ for judging by eye.
// The race runs undrawn between the pictures, so a track costs its race logic and a few dozen drawn frames; each
// track is a test of its own, so that they run side by side.
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Cups.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "track/RoadTrack.h"
#include "visuals/GameQualitySettings.h"

namespace sv {
namespace {

constexpr double kRaceTimeoutSeconds = 240.0;
constexpr double kNitroEverySeconds = 6.0;
constexpr double kStartShotSeconds = 2.5;  ///< Race seconds after the green light of the first view.
constexpr float kMiddleShare = 0.5f;       ///< Shares of the race distance of the other two views.
constexpr float kEndShare = 0.93f;
constexpr const char* kTutorialTrack = "TrackTutorial";
constexpr glm::ivec2 kScreen{854, 480};  ///< Small enough to draw fast, wide as most screens.

std::vector<std::string> ShippedTrackNames() {
    std::ifstream in(SORVANTA_SOURCE_DIR "/assets/tracks/tracks.json");
    return nlohmann::json::parse(in, nullptr, false).value("tracks", std::vector<std::string>{});
}

/// Every shipped track; under the sanitizers, which run the same code many times slower, the first track of each
/// world, since the others differ from it in data only.
std::vector<std::string> PicturedTracks() {
    std::vector<std::string> tracks = ShippedTrackNames();
#ifdef SORVANTA_SANITIZED
    std::set<std::string> worlds;
    std::erase_if(tracks, [&](const std::string& track) {
        std::ifstream in(std::string(SORVANTA_SOURCE_DIR "/assets/tracks/") + track + ".json");
        return !worlds.insert(nlohmann::json::parse(in, nullptr, false).value("environment", "")).second;
    });
#endif
    return tracks;
}

/// What the menu does for a cup, for a cup of the one track: the first shipped cup that races it, cut to it. The
/// cup's configuration points at its record, which therefore lives as long as the journey.
void PlayTrack(const std::string& track, std::unique_ptr<CupData>& record) {
    for (const auto& cup : InventoryData::instance()->cups) {
        for (const auto& data : cup->tracks) {
            if (data->name != track) continue;
            record = std::make_unique<CupData>(*cup);
            record->tracks = {data};
            NavigationManager& navigation = NavigationManager::instance();
            navigation.SetCupConfig(std::make_shared<CupConfig>(CupConfig::CreateBotCupConfig(record.get())));
            navigation.performedTricksOnCup.clear();
            SceneLoader::instance->LoadGameScenes();
            return;
        }
    }
    ADD_FAILURE() << "no cup races " << track;
}

/// The share of the race distance that the player's car has covered.
float Progress() {
    GameManager* race = RaceDriver::Race();
    Car* car = RaceDriver::LocalCar();
    RoadTrack* track = race ? race->roadTrack.Get() : nullptr;
    return car && track ? track->GetTrackPercentage(car->raceLocation()) : 0.0f;
}

/// The race as it stands at each quality level, ending at the level the game runs at.
void ShotAtEveryQuality(RaceDriver& driver, const std::string& label) {
    GameQualitySettings::QualityLevel playing = GameQualitySettings::CurrentLevel();
    using Level = GameQualitySettings::QualityLevel;
    for (Level level : {Level::Low, Level::Medium, Level::High}) {
        GameQualitySettings::SetQualityLevel(level);
        driver.Shot(fmt::format("{}_{}", label, GameQualitySettings::Name(level)));
    }
    GameQualitySettings::SetQualityLevel(playing);
}

/// From the loading screen through the start to the end of the race, with the three views on the way.
void RaceAndPicture(Journey& journey, RaceDriver& driver, const std::string& track) {
    SCOPED_TRACE(track);
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, 60.0, "the race scene"));
    GameManager* race = RaceDriver::Race();
    ASSERT_EQ(race->roadTrack->data->name, track);
    // A tap skips the fly-by; a cup of one track then goes straight to the grid.
    journey.Seconds(2.0);
    driver.Tap();
    ASSERT_TRUE(journey.WaitFor(
        [race] {
            GameManagerStateType state = race->stateType();
            return state == GameManagerStateType::Start || state == GameManagerStateType::TutorialStart;
        },
        40.0, "the grid"));
    ASSERT_TRUE(driver.RevAndStart());

    driver.DrawRace(false);
    int views = 0;
    driver.DriveToTheEnd(kRaceTimeoutSeconds, kNitroEverySeconds, [&](double elapsed) {
        if (views == 0 && elapsed > kStartShotSeconds) {
            ++views;
            ShotAtEveryQuality(driver, track + "_start");
        } else if (views == 1 && Progress() > kMiddleShare) {
            ++views;
            ShotAtEveryQuality(driver, track + "_middle");
        } else if (views == 2 && Progress() > kEndShare) {
            ++views;
            ShotAtEveryQuality(driver, track + "_end");
        }
    });
    driver.DrawRace(true);
    EXPECT_EQ(views, 3) << "the player's car reached the end of the track";
    EXPECT_TRUE(race->IsGameFinishedWithVictory() || race->IsGameOver());
}

class Pictures : public ::testing::TestWithParam<std::string> {};

TEST_P(Pictures, TheTrackFromTheChaseCameraAtTheStartTheMiddleAndTheEndAtEveryQuality) {
    const std::string track = GetParam();
    Journey journey("pictures-" + track, kScreen);
    RaceDriver driver(journey);
    std::unique_ptr<CupData> cup;
    if (track == kTutorialTrack) {
        ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    } else {
        // As a player who has done the tutorial and picked a cup of this track in the menu.
        ASSERT_TRUE(journey.WaitFor([] { return PlayerStats::instance().isInitialized(); }, 30.0, "the progress"));
        ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows() && SceneLoader::instance.Get(); }, 60.0, "first load"));
        PlayerStats::instance().isGameTutorialComplete = true;
        PlayTrack(track, cup);
        ASSERT_TRUE(journey.WaitFor(LoadingShows, 20.0, "the loading screen"));
    }
    RaceAndPicture(journey, driver, track);
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, Pictures, ::testing::ValuesIn(PicturedTracks()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace sv

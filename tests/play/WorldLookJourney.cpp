// How the worlds look in the running game: a day, a sunset and a night track pictured from the chase camera, with
// the roadside lamps lit only where the weather wants them. The day and the night track are raced once at each
// quality level, chosen before the race loads as the profile window does, so that the same spot can be compared
// at Low, Medium and High.
#include <fmt/format.h>

#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarWheelSystem.h"
#include "racehud/hud/HUDManager.h"
#include "track/AudiencePool.h"
#include "track/RoadTrack.h"
#include "track/TrackData.h"
#include "track/WeatherData.h"
#include "visuals/CarModel.h"
#include "visuals/CarSpoiler.h"
#include "visuals/GameQualitySettings.h"

namespace sv {
namespace {

constexpr double kDriveSeconds = 7.0;  ///< Of race before the pictures.

/// A bot cup of `cup` whose first race is on `track`, the player in `car` with its first skin, loaded as the menu
/// would.
void PlayTrack(const char* cup, const char* track, const char* car) {
    const CupData* data = InventoryData::instance()->GetCupByIdent(cup);
    ASSERT_NE(data, nullptr) << cup;
    auto config = std::make_shared<CupConfig>(CupConfig::CreateBotCupConfig(data));
    bool found = false;
    for (const auto& t : data->tracks) {
        if (t && t->name == track) {
            config->GetRaceConfig(0).track = t;
            found = true;
        }
    }
    ASSERT_TRUE(found) << track << " is not in " << cup;
    ASSERT_NE(InventoryData::instance()->GetCarByIdent(car), nullptr) << car;
    bool seated = false;
    for (const std::shared_ptr<RacePlayerInfo>& entry : config->GetRaceConfig(0).players) {
        PlayerConfig* player = entry ? entry->playerConfig.get() : nullptr;
        if (!player || !player->playerInfo.isLocalPlayer || !player->carStats) continue;
        auto stats = std::make_shared<CarStats>(*player->carStats);
        stats->carIdent = car;
        stats->selectedSkinIdent.clear();
        stats->selectedWheelsIdent.clear();
        player->carStats = stats;
        seated = true;
    }
    ASSERT_TRUE(seated) << "no local racer";
    NavigationManager::instance().SetCupConfig(config);
    SceneLoader::instance->LoadGameScenes();
}

/// The roadside lamps of the track being raced, and how many of them glow now.
struct LampCount {
    int lamps = 0;
    int lit = 0;
};

LampCount CountLamps() {
    LampCount count;
    RoadTrack* track = RaceDriver::Race() ? RaceDriver::Race()->roadTrack.Get() : nullptr;
    if (!track) return count;
    for (RoadLamp* lamp : track->gameObject().GetComponentsInChildren<RoadLamp>(true)) {
        if (!lamp->gameObject().ActiveInHierarchy()) continue;  // Sections out of sight hold their lamps unstarted.
        ++count.lamps;
        bool lit = !lamp->objetsToEnableInDarkness.empty();
        for (const Ref<Transform>& glow : lamp->objetsToEnableInDarkness)
            lit = lit && glow && glow->gameObject().ActiveSelf();
        if (lit) ++count.lit;
    }
    return count;
}

void RaceAndPicture(Journey& journey, RaceDriver& driver, const char* cup, const char* track, const char* carIdent,
                    bool lampsLit, GameQualitySettings::QualityLevel level) {
    SCOPED_TRACE(track);
    SCOPED_TRACE(GameQualitySettings::Name(level));
    GameQualitySettings::SetQualityLevel(level);
    PlayTrack(cup, track, carIdent);
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 20.0, "the loading screen"));
    ASSERT_TRUE(driver.StartFromTheGrid());
    driver.DrawRace(false);
    driver.DriveToTheEnd(kDriveSeconds, 0.0);
    // The player's car as its model has it: every axle's wheels, and a deploying wing raised once the race is on.
    Car* car = RaceDriver::LocalCar();
    ASSERT_TRUE(car && car->model && car->wheelSystem);
    EXPECT_EQ(car->wheelSystem->GetAllWheels().size(), 4u + 2u * car->model->wheelExtraAxlesZ.size());
    if (CarSpoiler* spoiler = car->model->GetComponentInChildren<CarSpoiler>(true)) {
        ASSERT_TRUE(spoiler->opaqueTransform && spoiler->ghostTransform);
        EXPECT_LT(glm::distance(spoiler->opaqueTransform->Position(), spoiler->ghostTransform->Position()), 0.01f)
            << "the wing has risen";
    }
    // The road as the player sees it at this level.
    driver.Shot(fmt::format("{}-{}", track, GameQualitySettings::Name(level)));
    LampCount lamps = CountLamps();
    if (lamps.lamps > 0) {
        EXPECT_EQ(lamps.lit, lampsLit ? lamps.lamps : 0) << "of " << lamps.lamps << " roadside lamps in sight";
    }
    driver.Hold(0);
    Hud()->gameObject().SetActive(false);
}

TEST(WorldLook, DaySunsetAndNightTracksAtEachQuality) {
    Journey journey("world-look", {1280, 720});
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    // The menu would send the player on; the journey picks the races itself.
    Hud()->gameObject().SetActive(false);
    using Level = GameQualitySettings::QualityLevel;
    for (Level level : {Level::Low, Level::Medium, Level::High}) {
        RaceAndPicture(journey, driver, "CupCoast", "TrackSunCoast", "CarTalon", false, level);
    }
    RaceAndPicture(journey, driver, "CupCanyon", "TrackSunsetGorge", "CarVantor", true, Level::Medium);
    for (Level level : {Level::Low, Level::Medium, Level::High}) {
        RaceAndPicture(journey, driver, "CupCity", "TrackDowntownNight", "CarZephra", true, level);
    }
    GameQualitySettings::SetQualityLevel(Level::Medium);
}

}  // namespace
}  // namespace sv

// How the worlds look in the running game: a day, a sunset and a night track pictured from the chase camera, with
// the roadside lamps lit only where the weather wants them. The day and the night track are raced once at each
// quality level, chosen before the race loads as the profile window does, so that the same spot can be compared
// at Low, Medium and High.
#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarDamage.h"
#include "race/car/CarState.h"
#include "race/car/CarWheel.h"
#include "race/car/CarWheelSystem.h"
#include "racehud/hud/HUDManager.h"
#include "track/AudiencePool.h"
#include "track/EffectsGroup.h"
#include "track/Obstacle.h"
#include "track/Road.h"
#include "track/RoadSkidmarks.h"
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

/// Particles now showing in the systems under `object` whose object is named `name` (any name when empty).
int LiveParticles(const GameObject& object, const std::string& name = {}) {
    int count = 0;
    for (ParticleSystem* particles : object.GetComponentsInChildren<ParticleSystem>()) {
        if (name.empty() || particles->gameObject().name == name) count += particles->ParticleCount();
    }
    return count;
}

/// Sparks of a guardrail hit flying from the player's car now.
bool SparksFly(Car& car) {
    for (EffectsGroup* group : car.gameObject().GetComponentsInChildren<EffectsGroup>()) {
        if (group->gameObject().name == "GuardrailHit" && LiveParticles(group->gameObject()) > 0) return true;
    }
    return false;
}

constexpr double kFlightSeconds = 0.2;  ///< Of a burst's flight before its picture, so that it has left its source.
constexpr double kDriftSeconds = 0.8;
constexpr float kPuddleReach = 120.0f;  ///< Units ahead at which the player starts to aim for a puddle.
constexpr float kAimSlack = 1.0f;       ///< Units to either side of the car's line that count as straight ahead.

/// Where `point` lies as the car's body heads: +x to its right, +z ahead.
glm::vec3 SeenFromTheCar(const Car& car, glm::vec3 point) {
    const Transform& body = car.yaw ? *car.yaw.Get() : car.transform();
    return body.InverseTransformPoint(point);
}

/// The nearest puddle ahead of the car within reach, or nullptr.
const Puddle* PuddleAhead(const Car& car, const std::vector<Puddle*>& puddles) {
    const Puddle* nearest = nullptr;
    float best = kPuddleReach;
    for (const Puddle* puddle : puddles) {
        glm::vec3 local = SeenFromTheCar(car, puddle->transform().Position());
        if (local.z > 0.0f && local.z < best) {
            best = local.z;
            nearest = puddle;
        }
    }
    return nearest;
}

/// Runs drawn frames until `condition` holds or `seconds` have passed; whether it held.
bool DrawnUntil(Journey& journey, const std::function<bool()>& condition, double seconds) {
    for (double t = 0.0; t < seconds; t += journey.game().options().frameSeconds) {
        if (condition()) return true;
        journey.DrawFrame();
    }
    return condition();
}

/// Keeps to the road's middle until a puddle comes within reach, then aims for it as a player who wants the splash
/// would; whether a puddle is in reach.
bool SteerForThePuddle(RaceDriver& driver, const Car& car, const std::vector<Puddle*>& puddles) {
    const Puddle* next = PuddleAhead(car, puddles);
    if (!next) {
        driver.Steer();
        return false;
    }
    float x = SeenFromTheCar(car, next->transform().Position()).x;
    driver.Hold(x > kAimSlack ? 1 : x < -kAimSlack ? -1 : 0);
    return true;
}

TEST(WorldLook, AHurtCarThrowsSparksOffTheRailSprayInAPuddleAndBurnsWhenDestroyed) {
    Journey journey("car-hurt", {1280, 720});
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    Hud()->gameObject().SetActive(false);
    PlayTrack("CupCoast", "TrackSunCoast", "CarTalon");
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 20.0, "the loading screen"));
    ASSERT_TRUE(driver.StartFromTheGrid());
    Car* car = RaceDriver::LocalCar();
    ASSERT_TRUE(car && car->wheelSystem && car->carDamage);
    RoadTrack& track = *RaceDriver::Race()->roadTrack;

    // Every cone and sandbag wall is heard when hit, and every puddle splashes.
    std::vector<Puddle*> puddles = track.gameObject().GetComponentsInChildren<Puddle>(true);
    ASSERT_FALSE(puddles.empty());
    for (const Puddle* puddle : puddles) EXPECT_TRUE(puddle->effectsPrefab && puddle->audioClip);
    std::vector<Cone*> cones = track.gameObject().GetComponentsInChildren<Cone>(true);
    ASSERT_FALSE(cones.empty());
    for (const Cone* cone : cones) EXPECT_TRUE(cone->audioHit && cone->audioHit->clip);
    for (const Sandbag* bag : track.gameObject().GetComponentsInChildren<Sandbag>(true))
        EXPECT_TRUE(bag->sfx && bag->sfx->clip);

    // Into the right-hand rail until it strikes sparks. Every frame is drawn from here on: the journey's usual
    // frames between pictures would age a short burst past its life in one step.
    journey.Seconds(1.5);
    driver.Hold(1);
    ASSERT_TRUE(DrawnUntil(
        journey, [car] { return SparksFly(*car); }, 15.0))
        << "sparks off the rail";
    DrawnUntil(
        journey, [] { return false; }, kFlightSeconds);
    driver.Shot("guardrail-sparks");
    // A drift the other way leaves its tyre marks on the road behind the car.
    driver.Hold(-1);
    DrawnUntil(
        journey, [] { return false; }, kDriftSeconds);
    driver.Shot("drift-skidmarks");
    int marks = 0;
    for (const RoadSkidmarks* trail : RaceDriver::Race()->road->gameObject().GetComponentsInChildren<RoadSkidmarks>())
        marks += trail->markIndex();
    EXPECT_GT(marks, 0) << "the drifting tyres marked the road";
    driver.Hold(0);

    // Back to the middle and on to the puddle, drawn only near it.
    driver.DrawRace(false);
    ASSERT_TRUE(journey.WaitFor([&] { return SteerForThePuddle(driver, *car, puddles); }, 120.0, "a puddle ahead"));
    driver.DrawRace(true);
    ASSERT_TRUE(DrawnUntil(
        journey,
        [&] {
            SteerForThePuddle(driver, *car, puddles);
            return LiveParticles(car->wheelSystem->gameObject(), "PuddleSprayParticles") > 0;
        },
        10.0))
        << "the wheels throw spray";
    DrawnUntil(
        journey, [] { return false; }, kFlightSeconds);
    driver.Shot("puddle-spray");
    driver.Hold(0);

    // Wrecked: flames and smoke stay on the car.
    journey.Seconds(1.0);
    for (int hit = 0; hit < 10 && !car->HasState(CarStateType::Damaged); ++hit) {
        car->carDamage->DoDamage(CarDamage::DamageType::VeryHigh);
        journey.Frames(1);
    }
    ASSERT_TRUE(car->HasState(CarStateType::Damaged));
    DrawnUntil(
        journey, [] { return false; }, 1.2);
    for (const char* layer : {"WreckFlames", "WreckFlameCore", "WreckSmoke"}) {
        EXPECT_GT(LiveParticles(car->gameObject(), layer), 0) << layer;
    }
    driver.Shot("wreck-burning");
    DrawnUntil(
        journey, [] { return false; }, 2.0);
    driver.Shot("wreck-burning-later");
}

}  // namespace
}  // namespace sv

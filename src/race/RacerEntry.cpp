/*
 * Stands between the race and the player's stored data: it flattens race entries into plain
 * profiles before the race, and passes best laps, mission progress and tutorial prizes back to
 * PlayerStats. A profile holds copies of the values read, so UsePlayersOwnCar has to swap the car
 * before ReadRaceSetup builds the profiles, or the race would run with the scene car's skills.
 * ReadRaceSetup also numbers the entries, and must do so before reading each profile, which copies
 * the number.
 */
#include "race/RacerEntry.h"

#include <algorithm>

#include "app/boot/SceneLoader.h"
#include "data/car/CarSkill.h"
#include "data/car/CarStats.h"
#include "data/economy/Currency.h"
#include "data/economy/CurrencyManager.h"
#include "data/economy/PrizeValue.h"
#include "data/progress/Cups.h"
#include "data/progress/DailyMissions.h"
#include "data/progress/PlayerStats.h"
#include "race/RaceConfig.h"
#include "track/TrackData.h"

namespace sv {

namespace {

// The gearbox has at least one gear and at most seven, whatever the stored upgrades add up to.
constexpr int kMinGears = 1;
constexpr int kMaxGears = 7;

}  // namespace

RacerProfile ReadRacerProfile(const RacePlayerInfo& info) {
    RacerProfile profile;
    profile.playerNumber = info.numPlayer;
    // Without a config or car stats the profile keeps its defaults, and the ghost part below is
    // still read.
    if (const PlayerConfig* config = info.playerConfig.get()) {
        profile.isLocalPlayer = config->playerInfo.isLocalPlayer;
        profile.gasMultiplier = config->gasMultiplier;
        if (CarStats* stats = config->carStats.get()) {
            // The refresh comes first, so that the skills and the rating are read after the
            // update.
            stats->UpdateStats();
            auto skill = [stats](CarSkillType type) { return stats->GetSkillValueConvertedByType(type); };
            CarSkillValues& s = profile.skills;
            s.normalGrip = skill(CarSkillType::NormalGrip);
            s.specialGrip = skill(CarSkillType::SpecialGrip);
            s.obstacleResistance = skill(CarSkillType::ObstacleResistance);
            s.endurance = skill(CarSkillType::Endurance);
            s.jumpDampening = skill(CarSkillType::JumpDampening);
            CarEngineSkills& e = s.engine;
            e.acceleration = skill(CarSkillType::Acceleration);
            e.maxSpeed = skill(CarSkillType::MaxSpeed);
            e.maxRPM = skill(CarSkillType::MaxRPM);
            // The conversion drops the fraction before the clamp: 5.8 gives 5 gears, 0.4 gives 0
            // and is raised to 1, and 9 is lowered to 7.
            e.gears = std::clamp(static_cast<int>(skill(CarSkillType::Gears)), kMinGears, kMaxGears);
            e.boostIncSpeed = skill(CarSkillType::BoostIncSpeed);
            e.boostIncAcceleration = skill(CarSkillType::BoostIncAcceleration);
            e.boostCapacity = skill(CarSkillType::BoostDuration);
            e.boostInitialFill = skill(CarSkillType::BoostInitialFill);
            e.boostRefill = skill(CarSkillType::BoostRefill);
            e.startBoostIncAcceleration = skill(CarSkillType::StartBoostIncAcceleration);
            e.gearsNeutralTime = skill(CarSkillType::GearsNeutralTime);
            profile.performanceRating = stats->GetCurrentPerformance();
            profile.carIdent = stats->carIdent;
            profile.skinIdent = stats->selectedSkinIdent;
            profile.wheelsIdent = stats->selectedWheelsIdent;
        }
    }
    // A valid ghost names its recording file or, coming from the backend without one, has its recording read.
    if (const GhostInfo* ghost = info.ghost.get(); ghost && (!ghost->filename.empty() || info.raceRecord)) {
        profile.hasValidGhost = true;
        profile.ghostRecord = info.raceRecord;
        profile.ghostFileName = ghost->filename;
        profile.ghostRaceTime = ghost->raceTime;
        profile.ghostLastLocation = ghost->lastLocation;
        profile.ghostDamaged = ghost->damaged;
    }
    return profile;
}

RaceSetup ReadRaceSetup(const RaceConfig& config) {
    RaceSetup setup;
    setup.isTutorial = config.isTutorial;
    if (config.track) setup.trackSceneName = config.track->GetSceneName();
    int number = 0;
    for (const std::shared_ptr<RacePlayerInfo>& entry : config.players) {
        // An empty entry is skipped without using up a number, so a list of A, empty, B gives A
        // number 1 and B number 2.
        if (!entry) continue;
        entry->numPlayer = ++number;
        setup.racers.push_back({entry, ReadRacerProfile(*entry)});
    }
    setup.gamesPlayed = PlayerStats::instance().playerStatistics.gamesPlayed;
    return setup;
}

void UsePlayersOwnCar(RaceConfig& config) {
    std::shared_ptr<RacePlayerInfo> first = config.GetRacePlayerInfoByNumPlayer(1);
    if (!first || !first->playerConfig || !first->playerConfig->carStats) return;
    CarStats& sceneCar = *first->playerConfig->carStats;
    CarStats* own = PlayerStats::instance().GetCarStatsByIdent(sceneCar.carIdent);
    if (!own) return;
    // Skin and wheels are written into the player's stored car itself, and before the swap, since
    // replacing the entry's pointer may free the scene car they are read from.
    own->selectedSkinIdent = sceneCar.selectedSkinIdent;
    own->selectedWheelsIdent = sceneCar.selectedWheelsIdent;
    // The entry shares the player's record, so the race drives the upgraded car.
    first->playerConfig->carStats = std::shared_ptr<CarStats>(std::shared_ptr<CarStats>{}, own);
}

bool SetFastLap(const RaceConfig& config, float time) {
    // Without a track nothing is recorded and the answer is false.
    return config.track && PlayerStats::instance().SetFastLap(*config.track, time);
}

void NotifyDailyMission(DailyMissionType type, int quantity, const std::string& extra, int extraNumber) {
    DailyMissionValue::ExtraInfo info;
    info.s = extra;
    info.i = extraNumber;
    PlayerStats::instance().dailyMissionsManager.Notify(type, quantity, &info);
}

// The currency is credited at once as well as queued, while the chest is only queued. Nothing here
// checks whether the tutorial was already complete, so call this once: a second call credits and
// queues everything again.
void GrantTutorialPrizes() {
    constexpr int kTutorialSoft = 1000;
    constexpr int kTutorialHard = 5;
    PlayerStats& stats = PlayerStats::instance();
    stats.isGameTutorialComplete = true;
    stats.pendingPrizes.push_back(PrizeValue::CreateChestPrize("ChestCommon", ""));
    stats.pendingPrizes.push_back(PrizeValue::CreateCurrencyPrize(CurrencyValue(CurrencyType::Soft, kTutorialSoft)));
    stats.pendingPrizes.push_back(PrizeValue::CreateCurrencyPrize(CurrencyValue(CurrencyType::Hard, kTutorialHard)));
    CurrencyManager::AddCurrency(CurrencyType::Soft, kTutorialSoft);
    CurrencyManager::AddCurrency(CurrencyType::Hard, kTutorialHard);
    // Written at the next scene change, so that the prizes survive the game being closed on the results.
    SceneLoader::pendingSave = SceneLoader::PendingSaveType::Remote;
}

}  // namespace sv

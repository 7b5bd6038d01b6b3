#pragma once

#include <memory>
#include <string>

#include "data/progress/DailyMissions.h"

#include "race/GameManager.h"
#include "race/RacerProfile.h"

namespace sv {

struct RaceConfig;
struct RacePlayerInfo;

/// What the race reads of one racer's entry: its number, whether it is the local player, its throttle, its car's
/// skills converted to game values, its PR and, for a ghost, the recorded outcome.
RacerProfile ReadRacerProfile(const RacePlayerInfo& info);

/// The race set-up of a race configuration, entries renumbered 1, 2, 3... in list order.
RaceSetup ReadRaceSetup(const RaceConfig& config);

/// The race scene opened without a cup: its player number 1 drives the player's own stored car of the same model,
/// wearing the skin and wheels that the scene's entry names.
void UsePlayersOwnCar(RaceConfig& config);

/// Records a finish time as the track's best lap; answers whether it became the best.
bool SetFastLap(const RaceConfig& config, float time);

/// Progress towards the player's daily missions (local player's feats only).
void NotifyDailyMission(DailyMissionType type, int quantity, const std::string& extra = {}, int extraNumber = 0);

/// The tutorial's end: marked done, a common chest, 1000 soft and 5 hard currency queued and credited.
void GrantTutorialPrizes();

}  // namespace sv

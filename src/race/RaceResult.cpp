/*
 * Turns the live standings and any ghost recordings into the final, ranked results of a race.
 * Populate builds one result per racer, sorts them with CompareTo and then numbers them. Damaged
 * racers are ranked by LastLocation, which reads the live car if there is one and the stored
 * location otherwise.
 */
#include "race/RaceResult.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "race/RaceCurrentStatus.h"
#include "race/RaceMath.h"
#include "race/car/Car.h"
#include "race/car/CarState.h"

namespace sv {

RaceLocation RacePlayerResult::LastLocation() const {
    if (Car* car = liveCar.Get()) return car->liveRaceLocation();
    return raceLastLocation;
}

// Undamaged racers come first by time, those without a time after them, and damaged ones last,
// furthest along the road first. Undamaged times of 0, 62.5 and 60 therefore rank as 60, 62.5, 0.
int RacePlayerResult::CompareTo(const RacePlayerResult* other) const {
    if (!other) return 1;
    if (!isCarDamaged && !other->isCarDamaged) {
        bool noTime = race::Approximately(raceFinishTime, 0.0f);
        bool otherNoTime = race::Approximately(other->raceFinishTime, 0.0f);
        if (noTime && otherNoTime) return 0;
        if (noTime) return 1;
        if (otherNoTime) return -1;
        if (raceFinishTime < other->raceFinishTime) return -1;
        if (raceFinishTime > other->raceFinishTime) return 1;
        return 0;
    }
    if (!isCarDamaged) return -1;
    if (!other->isCarDamaged) return 1;
    RaceLocation mine = LastLocation();
    RaceLocation theirs = other->LastLocation();
    if (mine.IsAhead(theirs)) return -1;
    if (theirs.IsAhead(mine)) return 1;
    return 0;
}

void RaceResult::Populate(const Inputs& inputs) {
    playerResults.clear();
    if (!inputs.racers || !inputs.status) return;
    for (const Racer& racer : *inputs.racers) {
        const RacerProfile& profile = racer.profile;
        RacePlayerResult result;
        result.racePlayerInfo = racer.info;
        result.isLocalPlayer = profile.isLocalPlayer;
        // A racer without a live status gets a null car and can then only be filled in from a
        // ghost.
        RacePlayerCurrentStatus* live = inputs.status->GetPlayerCurrentResult(profile.playerNumber);
        Car* car = live ? live->car.Get() : nullptr;
        if (car && car->IsLocalPlayer()) {
            // Without a victory the local player counts as damaged with no time, whatever the live
            // status holds, and so ranks below every undamaged racer.
            if (inputs.localVictory) {
                result.raceFinishTime = live->raceFinishTime;
                result.isLocalRecord = inputs.setFastLap ? inputs.setFastLap(live->raceFinishTime) : false;
                result.isCarDamaged = false;
            } else {
                result.raceFinishTime = 0.0f;
                result.isCarDamaged = true;
            }
            result.liveCar = *car;
        } else if (profile.hasValidGhost) {
            // A ghost's outcome is known from its recording before it reaches the line.
            result.raceFinishTime = profile.ghostRaceTime;
            result.raceLastLocation = profile.ghostLastLocation;
            result.isCarDamaged = profile.ghostDamaged;
        } else if (car) {
            result.raceFinishTime = live->raceFinishTime;
            result.liveCar = *car;
            result.isCarDamaged = car->HasState(CarStateType::Damaged);
        }
        // A racer with neither a car nor a valid ghost is still listed, with the outcome fields at
        // their defaults.
        playerResults.push_back(std::move(result));
    }
    // Stable, so tied racers keep their order in the input list. Positions must be set after this,
    // and ties still get different ones.
    std::stable_sort(playerResults.begin(), playerResults.end(),
                     [](const RacePlayerResult& a, const RacePlayerResult& b) { return a.CompareTo(&b) < 0; });
    for (std::size_t i = 0; i < playerResults.size(); ++i) {
        playerResults[i].racePosition = static_cast<int>(i) + 1;
        playerResults[i].racePoints = 3 - static_cast<int>(i);
    }
}

// The pointer leads into playerResults, so it must not be kept across another Populate. Null when
// no result is the local player's.
RacePlayerResult* RaceResult::GetLocalRacePlayerResult() {
    for (RacePlayerResult& r : playerResults) {
        if (r.isLocalPlayer) return &r;
    }
    return nullptr;
}

}  // namespace sv

/*
 * Keeps the live standings as one entry per started car, sorted in place from leader to last. Cars
 * join through `PlayerStartedRace`, finish times and damage are written into their entries, and
 * `UpdateRacePositions` sorts and renumbers them. The previous numbers feed the next sort as a
 * tie-break.
 */
#include "race/RaceCurrentStatus.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "race/car/Car.h"

namespace sv {

// Negative means this racer is ahead. Finishers come first, by time; the rest are ordered by
// location. Damage plays no part.
int RacePlayerCurrentStatus::CompareTo(const RacePlayerCurrentStatus* other) const {
    if (!other) return 1;
    // A time of 0 means still racing.
    bool finished = raceFinishTime > 0.0f;
    bool otherFinished = other->raceFinishTime > 0.0f;
    if (finished && otherFinished) {
        if (raceFinishTime < other->raceFinishTime) return -1;
        if (raceFinishTime > other->raceFinishTime) return 1;
        return 0;
    }
    if (finished) return -1;
    if (otherFinished) return 1;
    Car* mine = car.Get();
    Car* theirs = other->car.Get();
    // An entry whose car is gone sorts behind one that has its car; two such entries tie.
    if (!mine || !theirs) return mine ? -1 : (theirs ? 1 : 0);
    const RaceLocation& a = mine->liveRaceLocation();
    const RaceLocation& b = theirs->liveRaceLocation();
    if (a.IsSameLocation(b)) {
        // Level on the road: the previous order stands.
        if (racePosition < other->racePosition) return -1;
        if (racePosition > other->racePosition) return 1;
        return 0;
    }
    return a.IsAhead(b) ? -1 : 1;
}

void RaceCurrentStatus::PlayerStartedRace(Car& car) {
    RacePlayerCurrentStatus status;
    status.car = car;
    playerStatus.push_back(status);
}

void RaceCurrentStatus::UpdateRacePositions() {
    std::stable_sort(
        playerStatus.begin(), playerStatus.end(),
        [](const RacePlayerCurrentStatus& a, const RacePlayerCurrentStatus& b) { return a.CompareTo(&b) < 0; });
    for (std::size_t i = 0; i < playerStatus.size(); ++i) {
        int position = static_cast<int>(i) + 1;
        // Must compare before the position is overwritten. Dropping from 2 to 3 sets the mark,
        // while rising from 3 to 2 leaves it as it was; only `StartOvertakingSystem` clears it.
        if (playerStatus[i].racePosition < position) playerStatus[i].overtaked = true;
        playerStatus[i].racePosition = position;
    }
}

void RaceCurrentStatus::StartOvertakingSystem() {
    for (RacePlayerCurrentStatus& s : playerStatus) s.overtaked = false;
}

void RaceCurrentStatus::PlayerCrossedFinishLine(const Car& car, float raceTime) {
    // A car without an entry is ignored.
    if (RacePlayerCurrentStatus* s = GetPlayerCurrentStatus(car)) s->raceFinishTime = raceTime;
}

void RaceCurrentStatus::PlayerDamaged(const Car& car) {
    if (RacePlayerCurrentStatus* s = GetPlayerCurrentStatus(car)) s->damaged = true;
}

// The pointer refers to a slot in `playerStatus`; after the next sort that slot may hold another
// car, so don't keep it.
RacePlayerCurrentStatus* RaceCurrentStatus::GetPlayerCurrentStatus(const Car& car) {
    for (RacePlayerCurrentStatus& s : playerStatus) {
        if (s.car.Get() == &car) return &s;
    }
    return nullptr;
}

const RacePlayerCurrentStatus* RaceCurrentStatus::GetPlayerCurrentStatus(const Car& car) const {
    return const_cast<RaceCurrentStatus*>(this)->GetPlayerCurrentStatus(car);
}

RacePlayerCurrentStatus* RaceCurrentStatus::GetPlayerCurrentResult(int playerNumber) {
    for (RacePlayerCurrentStatus& s : playerStatus) {
        Car* c = s.car.Get();
        if (c && c->GetPlayerNumber() == playerNumber) return &s;
    }
    return nullptr;
}

}  // namespace sv

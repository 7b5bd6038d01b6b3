#pragma once

#include <vector>

#include "engine/scene/Object.h"

namespace sv {

class Car;

/// The live status of one car in the standings.
struct RacePlayerCurrentStatus {
    int racePosition = 0;         ///< From 1; 0 until the first sort.
    bool overtaked = false;       ///< Lost a place since overtakes started counting.
    float raceFinishTime = 0.0f;  ///< Race clock at the line, seconds; 0 while not finished.
    bool damaged = false;         ///< Destroyed.
    Ref<Car> car;

    /// Live order: negative when this status comes first, 0 for a tie, positive when it comes after.
    int CompareTo(const RacePlayerCurrentStatus* other) const;
};

/// The live standings, re-sorted every frame from the cars' road locations.
class RaceCurrentStatus {
public:
    std::vector<RacePlayerCurrentStatus> playerStatus;  ///< One per car, in the order the cars were created.

    void PlayerStartedRace(Car& car);
    /// Sorts with the live order (stable: ties keep the previous frame's order) and renumbers from 1.
    void UpdateRacePositions();
    /// Overtakes count from now on.
    void StartOvertakingSystem();
    void PlayerCrossedFinishLine(const Car& car, float raceTime);
    void PlayerDamaged(const Car& car);
    RacePlayerCurrentStatus* GetPlayerCurrentStatus(const Car& car);
    const RacePlayerCurrentStatus* GetPlayerCurrentStatus(const Car& car) const;
    RacePlayerCurrentStatus* GetPlayerCurrentResult(int playerNumber);
};

}  // namespace sv

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "race/RaceLocation.h"
#include "race/RacerProfile.h"

namespace sv {

class Car;
class RaceCurrentStatus;

/// The classified result of one racer, with its points for the cup.
struct RacePlayerResult {
    std::shared_ptr<RacePlayerInfo> racePlayerInfo;
    float raceFinishTime = 0.0f;    ///< Seconds; 0 without a finish time.
    bool isLocalRecord = false;     ///< The local player's time became the track's fastest lap.
    RaceLocation raceLastLocation;  ///< Where the racer ended (a ghost's recorded place).
    bool isCarDamaged = false;      ///< Out of the race: destroyed, or the local player without victory.
    int racePosition = 0;
    int racePoints = 0;
    bool isLocalPlayer = false;
    Ref<Car> liveCar = {};  ///< When set, the location follows this car as it keeps moving.

    /// The racer's place on the road now.
    RaceLocation LastLocation() const;
    /// Classified order: negative when this result comes first, 0 for a tie, positive after.
    int CompareTo(const RacePlayerResult* other) const;
};

/// The classified result of a race, rebuilt in place whenever a racer finishes or is destroyed.
class RaceResult {
public:
    /// What the result is built from.
    struct Inputs {
        const std::vector<Racer>* racers = nullptr;  ///< In grid order.
        RaceCurrentStatus* status = nullptr;
        bool localVictory = false;  ///< The race flow is in Victory.
        /// Records the local player's finish time as the track's best lap; answers whether it became the best.
        std::function<bool(float)> setFastLap;
    };

    std::vector<RacePlayerResult> playerResults;

    void Populate(const Inputs& inputs);
    RacePlayerResult* GetLocalRacePlayerResult();
};

}  // namespace sv

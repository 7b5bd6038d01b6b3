#pragma once

#include <memory>
#include <string>

#include "race/RaceLocation.h"
#include "race/car/CarEngine.h"

namespace sv {

class RaceRecord;
struct RacePlayerInfo;

/// A car's skills as the race uses them, converted from the car's stats to game values.
struct CarSkillValues {
    float normalGrip = 1.0f;          ///< NormalGrip, 0..1.
    float specialGrip = 1.0f;         ///< SpecialGrip, 0..1; applies on special-grip surfaces on top of NormalGrip.
    float obstacleResistance = 0.0f;  ///< ObstacleResistance: the fraction of a hit's severity taken away.
    float endurance = 1.0f;           ///< Endurance: the factor applied to damage and repairs.
    float jumpDampening = 1.0f;       ///< JumpDampening: the factor of the speed lost at a landing.
    CarEngineSkills engine;
};

/// What the race needs to know of one racer, read once from its race entry when the race is set up.
struct RacerProfile {
    int playerNumber = 1;  ///< From 1, in grid order.
    bool isLocalPlayer = false;
    float gasMultiplier = 1.0f;
    CarSkillValues skills;
    int performanceRating = 0;  ///< PR of the car, 0..1500.
    std::string carIdent;
    std::string skinIdent;
    std::string wheelsIdent;
    // A racer driven by a recording knows its outcome from the start.
    bool hasValidGhost = false;               ///< The entry has a ghost with a file name or a loaded record.
    std::shared_ptr<RaceRecord> ghostRecord;  ///< The entry's loaded recording, when it has one.
    std::string ghostFileName;                ///< Else the shipped recording to load.
    float ghostRaceTime = 0.0f;
    RaceLocation ghostLastLocation;
    bool ghostDamaged = false;
};

/// One racer of the race: its entry as the cup configured it (others read it) and the profile read from it.
struct Racer {
    std::shared_ptr<RacePlayerInfo> info;
    RacerProfile profile;
};

}  // namespace sv

#pragma once

#include <memory>
#include <vector>

namespace sv {

struct PlayerConfig;
struct GhostInfo;
class RoadTrackData;
class RaceRecord;

/// A place on the track in road coordinates: section index along the track, chunk index within the section and
/// the position along that chunk. The ghost format stores these members in this order.
struct RaceLocation {
    int section = 0;
    int chunk = 0;
    float percentage = 0.0f;
};

/// One racer's entry in a race. Entries are shared: a race configuration's copy holds the same entries.
struct RacePlayerInfo {
    RacePlayerInfo() = default;
    RacePlayerInfo(std::shared_ptr<PlayerConfig> config, int number)
        : playerConfig(std::move(config)), numPlayer(number) {}

    std::shared_ptr<PlayerConfig> playerConfig;
    int numPlayer = 0;                       ///< From 1; 0 until the race numbers its entries.
    std::shared_ptr<GhostInfo> ghost;        ///< The recording that drives this racer, or none.
    std::shared_ptr<RaceRecord> raceRecord;  ///< The loaded recording; never saved.
};

/// A race's set-up: which track is raced and by whom, in grid order.
struct RaceConfig {
    bool isTutorial = false;
    const RoadTrackData* track = nullptr;
    std::vector<std::shared_ptr<RacePlayerInfo>> players;

    /// The same flag and track, and a new list holding the same entries.
    static RaceConfig Copy(const RaceConfig& source) { return source; }

    /// The first entry with that player number, or null.
    std::shared_ptr<RacePlayerInfo> GetRacePlayerInfoByNumPlayer(int numPlayer) const {
        for (const auto& p : players) {
            if (p && p->numPlayer == numPlayer) return p;
        }
        return nullptr;
    }
};

/// The classified result of one racer.
struct RacePlayerResult {
    std::shared_ptr<RacePlayerInfo> racePlayerInfo;
    float raceFinishTime = 0.0f;  ///< Seconds; 0 when the racer has no finish time.
    bool isLocalRecord = false;
    RaceLocation raceLastLocation;
    bool isCarDamaged = false;
    int racePosition = 0;  ///< From 1.
    int racePoints = 0;
};

/// The classified result of one race, in finishing order.
struct RaceResult {
    std::vector<RacePlayerResult> playerResults;
};

}  // namespace sv

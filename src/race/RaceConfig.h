#pragma once

#include <memory>
#include <vector>

namespace sv {

struct PlayerConfig;
struct GhostInfo;
class RoadTrackData;
class RaceRecord;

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
    std::shared_ptr<const RoadTrackData> track;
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

}  // namespace sv

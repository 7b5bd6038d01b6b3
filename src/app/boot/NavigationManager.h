#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "race/Trick.h"

namespace sv {

class CupConfig;
class CupResult;
class RaceRecord;
struct RaceConfig;

/// Carries the cup from the menu into the race scenes and the race's outcome back to the results screens: scenes
/// are dropped at every scene change, this object lives for the whole process.
class NavigationManager {
public:
    static NavigationManager& instance();

    /// The cup being played; null until one is set.
    const std::shared_ptr<CupConfig>& cupConfig() const { return _cupConfig; }
    /// Starts a new cup: a fresh result, its first race and no ghost recordings (those of the tutorial or of a cup
    /// that was quit are never the new cup's). The tricks stay: the menu's cup start empties them.
    void SetCupConfig(std::shared_ptr<CupConfig> value);
    /// The running standings of the current cup; null without a cup.
    const std::shared_ptr<CupResult>& cupResult() const { return _cupResult; }

    /// Index of the race being played within the cup; 0 for the first.
    int trackIndex = 0;
    /// The local player's tricks over the races of the cup.
    std::vector<std::shared_ptr<Trick>> performedTricksOnCup;
    /// The start quality of the last race's start as its analytics word ("normal", "mid", "good", "bad" or "").
    std::string lastStartResult;
    /// Boosts the player fired in the last race.
    int boostsLastRace = 0;

    /// The race at `trackIndex` of the cup (it shares the cup's life), or null without a cup.
    std::shared_ptr<RaceConfig> GetCurrentRaceConfig() const;

    const std::vector<std::shared_ptr<RaceRecord>>& raceRecords() const { return _raceRecords; }
    void AddRaceRecord(std::shared_ptr<RaceRecord> record) { _raceRecords.push_back(std::move(record)); }
    void ClearRaceRecords() { _raceRecords.clear(); }

    /// The tricks' money by trick type; types without tricks have no entry.
    std::map<Trick::TrickType, int> GetMoneyPerTricks() const;
    int GetTotalMoney() const;

    /// Forgets everything, for tests that start several games in one process.
    static void ResetInstance();

private:
    std::shared_ptr<CupConfig> _cupConfig;
    std::shared_ptr<CupResult> _cupResult;
    std::vector<std::shared_ptr<RaceRecord>> _raceRecords;
};

}  // namespace sv

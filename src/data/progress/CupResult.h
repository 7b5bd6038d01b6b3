#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/progress/CupConfig.h"
#include "race/RaceResult.h"

namespace sv {

/// One racer's standing in the cup.
struct CupPlayerResult {
    std::shared_ptr<PlayerConfig> playerConfig;
    int points = 0;
    int rank = 0;  ///< From 1; 0 until the first race.
};

/// The running standings of the cup being played and the cup-end rules.
class CupResult {
public:
    static constexpr int kUnfinishedCupLeaguePoints = -10;
    static constexpr int kLastRankLeaguePoints = -10;
    static constexpr int kLeaguePointsPerRank = 10;
    static constexpr int kLeaguePointsSpread = 3;  ///< Drawn from -3..3.
    static constexpr float kUnfinishedDifficultyFactor = -0.5f;

    explicit CupResult(std::shared_ptr<const CupConfig> cupConfig);

    std::shared_ptr<const CupConfig> cupConfig;
    std::vector<RaceResult> raceResults;
    std::vector<CupPlayerResult> cupPlayerResults;  ///< Racer order for the whole cup.

    void AddRaceResult(const RaceResult& result);
    void SetRanks();
    CupPlayerResult* GetPlayerResultWithPlayerIdent(const std::string& ident);
    CupPlayerResult* GetCupPlayerResult(const std::string& ident) { return GetPlayerResultWithPlayerIdent(ident); }
    CupPlayerResult* GetLocalPlayerResult();
    const RaceResult* GetLastRaceResult() const;
    int GetRankForLocalPlayer();
    int GetCupPointsForLocalPlayer();
    int GetLocalPlayerInversedRank();
    int GetChestCups() { return GetLocalPlayerInversedRank(); }
    /// -10 for the last rank, else (racers - rank) x 10 plus a fresh draw from -3..3.
    int GetLeaguePointsForLocalPlayer();
    static int GetCupLeaguePointsForRankAndNumPlayers(int rank, int numPlayers);
    static int GetUnfinishedCupLeaguePoints() { return kUnfinishedCupLeaguePoints; }
    float GetCupDifficultyResultFactor();
    static float GetUnfinishedDifficultyResultFactor() { return kUnfinishedDifficultyFactor; }
    int GetRankForUnfinishedCup() const { return static_cast<int>(cupPlayerResults.size()) + 1; }
    std::string GetCupName() const;
};

}  // namespace sv

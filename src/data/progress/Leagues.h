#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "data/economy/PrizeValue.h"

namespace sv {

struct CupData;

/// One rung of the ladder: where it begins, the PR band of its bots, its cups, cars and first-reach prizes.
struct LeagueData {
    std::string ident;
    std::string keyName;
    int leaguePoints = 0;  ///< League points at which it begins.
    int minPR = 0;
    int maxPR = 0;
    bool cannotDowngrade = false;
    std::string uiPrefabAssetName;
    glm::vec4 uiColor{1.0f};
    std::vector<std::string> carsToUnlock;
    std::vector<std::string> carsToAutomaticPurchase;
    std::vector<PrizeValue> prizes;
    std::vector<const CupData*> cups;  ///< In play order.

    /// The cup at the player's cup index (set back to 0 when past the end).
    const CupData* GetConveyorBeltCup() const;
    bool isLastLeague() const;
    const CupData* GetRandomCup() const;
};

/// The rules of the ladder over the catalogue's leagues; its state lives in the progress record.
class LeagueManager {
public:
    static std::vector<const LeagueData*> GetLeagues();
    /// The league after `current`; `current` itself when it is the last.
    static const LeagueData* GetNextLeagueData(const LeagueData* current);
    /// The league whose range holds the points; the first for points below every threshold, the last above.
    static const LeagueData* GetLeagueDataForLeaguePoints(int leaguePoints);
    static const LeagueData* GetCurrentLeague();
    /// Moves the target points, floored at the current league's threshold when it cannot be left downwards.
    static void AddLeaguePoints(int change);
    static std::vector<const LeagueData*> GetAllLeaguesUpTo(const LeagueData* league);
    static bool IsLeaguePrizesClaimable(const LeagueData* league);
    static void SetLeaguePrizeClaimed(const LeagueData* league);
    static const LeagueData* GetLeagueForUnlockingCar(const std::string& carIdent);
    static bool ResetSeason();
};

}  // namespace sv

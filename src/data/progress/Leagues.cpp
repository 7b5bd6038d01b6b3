/*
 * Finds leagues on the catalogue's ordered ladder and changes the player's league points. The
 * lookups by points or by neighbour walk the list from GetLeagues, which is empty without a
 * catalogue, so a league pointer can be null. The state sits in the shared PlayerStats record: the
 * current points decide the league, while AddLeaguePoints changes only the target points.
 */
#include "data/progress/Leagues.h"

#include <algorithm>

#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/math/Random.h"

namespace sv {

// Although const, this writes the repaired index into the player's record. A negative index goes
// back to 0 too.
const CupData* LeagueData::GetConveyorBeltCup() const {
    if (cups.empty()) return nullptr;
    PlayerStats& player = PlayerStats::instance();
    if (player.cupConveyorBeltIndex < 0 || player.cupConveyorBeltIndex >= static_cast<int>(cups.size())) {
        player.cupConveyorBeltIndex = 0;
    }
    return cups[static_cast<std::size_t>(player.cupConveyorBeltIndex)];
}

// GetNextLeagueData gives back its argument at the end of the ladder, and also for a league it
// does not find there, which therefore counts as last.
bool LeagueData::isLastLeague() const {
    return LeagueManager::GetNextLeagueData(this) == this;
}

const CupData* LeagueData::GetRandomCup() const {
    if (cups.empty()) return nullptr;
    return cups[static_cast<std::size_t>(Random::Range(0, static_cast<int>(cups.size())))];
}

std::vector<const LeagueData*> LeagueManager::GetLeagues() {
    const InventoryData* inventory = InventoryData::instance();
    return inventory ? inventory->GetOrderedLeagues() : std::vector<const LeagueData*>{};
}

const LeagueData* LeagueManager::GetNextLeagueData(const LeagueData* current) {
    std::vector<const LeagueData*> leagues = GetLeagues();
    auto it = std::find(leagues.begin(), leagues.end(), current);
    if (it == leagues.end() || it + 1 == leagues.end()) return current;
    return *(it + 1);
}

const LeagueData* LeagueManager::GetLeagueDataForLeaguePoints(int leaguePoints) {
    std::vector<const LeagueData*> leagues = GetLeagues();
    if (leagues.empty()) return nullptr;
    // Points below the first threshold belong to the first league.
    if (leaguePoints < leagues.front()->leaguePoints) return leagues.front();
    // Needs ascending thresholds. With 0, 100 and 250, 99 points give the first league, 100 the
    // second, and 250 or more leave the loop for the last.
    for (std::size_t i = 0; i + 1 < leagues.size(); ++i) {
        if (leagues[i]->leaguePoints <= leaguePoints && leaguePoints < leagues[i + 1]->leaguePoints) return leagues[i];
    }
    return leagues.back();
}

const LeagueData* LeagueManager::GetCurrentLeague() {
    return GetLeagueDataForLeaguePoints(PlayerStats::instance().currentLeaguePoints);
}

void LeagueManager::AddLeaguePoints(int change) {
    PlayerStats& player = PlayerStats::instance();
    const LeagueData* league = GetCurrentLeague();
    long long target = static_cast<long long>(player.targetLeaguePoints) + change;
    // The floor comes from the league of the current points, not of the target. With a threshold
    // of 500, a target of 520 and a change of -50 give 500, not 470.
    if (league && league->cannotDowngrade) target = std::max<long long>(target, league->leaguePoints);
    player.targetLeaguePoints = static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX));
}

// The given league is included; null or an unlisted league yields the whole ladder.
std::vector<const LeagueData*> LeagueManager::GetAllLeaguesUpTo(const LeagueData* league) {
    std::vector<const LeagueData*> out;
    for (const LeagueData* l : GetLeagues()) {
        out.push_back(l);
        if (l == league) break;
    }
    return out;
}

// Tells only whether the prizes are unclaimed, not whether the player has reached the league.
bool LeagueManager::IsLeaguePrizesClaimable(const LeagueData* league) {
    if (!league) return false;
    const auto& claimed = PlayerStats::instance().leaguePrizesClaimed;
    return std::find(claimed.begin(), claimed.end(), league->ident) == claimed.end();
}

void LeagueManager::SetLeaguePrizeClaimed(const LeagueData* league) {
    if (league && IsLeaguePrizesClaimable(league)) PlayerStats::instance().leaguePrizesClaimed.push_back(league->ident);
}

const LeagueData* LeagueManager::GetLeagueForUnlockingCar(const std::string& carIdent) {
    for (const LeagueData* l : GetLeagues()) {
        if (std::find(l->carsToUnlock.begin(), l->carsToUnlock.end(), carIdent) != l->carsToUnlock.end()) return l;
    }
    return nullptr;
}

bool LeagueManager::ResetSeason() {
    const InventoryData* inventory = InventoryData::instance();
    const LeagueData* champion = inventory ? inventory->GetLeagueByIdent("LeagueChampion01") : nullptr;
    PlayerStats& player = PlayerStats::instance();
    if (!champion || player.currentLeaguePoints < champion->leaguePoints) return false;
    // Both values are set, or the old target would outlive the reset. Players below the champion
    // threshold keep their points.
    player.currentLeaguePoints = champion->leaguePoints;
    player.targetLeaguePoints = champion->leaguePoints;
    return true;
}

}  // namespace sv

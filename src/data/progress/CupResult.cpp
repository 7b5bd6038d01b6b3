/*
 * Keeps the standings of one cup. Racers are seeded from the cup configuration with no points,
 * each race result then adds its points, and the ranks are rebuilt at once, so the getters read
 * finished standings. Racers are matched by ident, so idents must be unique within the cup.
 * Rewards and difficulty derive from the local racer's rank, where 0 means there is no local racer
 * or no race has been added yet.
 */
#include "data/progress/CupResult.h"

#include <algorithm>

#include "engine/math/Random.h"

namespace sv {
namespace {
// Change of the cup difficulty factor by cup rank 1, 2, 3; any other rank gives kOtherRankFactor.
constexpr float kRankFactors[] = {0.3f, 0.0f, -0.3f};
constexpr float kOtherRankFactor = -1.0f;
}  // namespace

CupResult::CupResult(std::shared_ptr<const CupConfig> config) : cupConfig(std::move(config)) {
    if (!cupConfig) return;
    for (int i = 0; i < cupConfig->playerCount(); ++i) cupPlayerResults.push_back({cupConfig->GetPlayer(i), 0, 0});
}

void CupResult::AddRaceResult(const RaceResult& result) {
    raceResults.push_back(result);
    for (const RacePlayerResult& entry : result.playerResults) {
        if (!entry.racePlayerInfo || !entry.racePlayerInfo->playerConfig) continue;
        if (CupPlayerResult* player =
                GetPlayerResultWithPlayerIdent(entry.racePlayerInfo->playerConfig->playerInfo.ident)) {
            player->points += entry.racePoints;
        }
    }
    SetRanks();
}

// Sorts pointers, so cupPlayerResults keeps its racer order and only the ranks change. Equal
// points go to the local racer first, then to the better previous rank; before the first race the
// ranks are all 0 and the stable sort keeps racer order. No rank is shared: points 10, 10, 6 give
// ranks 1, 2, 3.
void CupResult::SetRanks() {
    std::vector<CupPlayerResult*> sorted;
    for (auto& r : cupPlayerResults) sorted.push_back(&r);
    auto isLocal = [](const CupPlayerResult* r) {
        return r->playerConfig && r->playerConfig->playerInfo.isLocalPlayer;
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const CupPlayerResult* a, const CupPlayerResult* b) {
        if (a->points != b->points) return a->points > b->points;
        if (isLocal(a) != isLocal(b)) return isLocal(a);
        return a->rank < b->rank;
    });
    for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i]->rank = static_cast<int>(i) + 1;
}

CupPlayerResult* CupResult::GetPlayerResultWithPlayerIdent(const std::string& ident) {
    for (auto& r : cupPlayerResults) {
        if (r.playerConfig && r.playerConfig->playerInfo.ident == ident) return &r;
    }
    return nullptr;
}

CupPlayerResult* CupResult::GetLocalPlayerResult() {
    for (auto& r : cupPlayerResults) {
        if (r.playerConfig && r.playerConfig->playerInfo.isLocalPlayer) return &r;
    }
    return nullptr;
}

const RaceResult* CupResult::GetLastRaceResult() const {
    return raceResults.empty() ? nullptr : &raceResults.back();
}

int CupResult::GetRankForLocalPlayer() {
    CupPlayerResult* local = GetLocalPlayerResult();
    return local ? local->rank : 0;
}

int CupResult::GetCupPointsForLocalPlayer() {
    CupPlayerResult* local = GetLocalPlayerResult();
    return local ? local->points : 0;
}

int CupResult::GetLocalPlayerInversedRank() {
    return static_cast<int>(cupPlayerResults.size()) - GetRankForLocalPlayer();
}

int CupResult::GetLeaguePointsForLocalPlayer() {
    return GetCupLeaguePointsForRankAndNumPlayers(GetRankForLocalPlayer(), static_cast<int>(cupPlayerResults.size()));
}

// Random::Range leaves out its upper bound, hence the + 1. With four racers, rank 1 gives 30 plus
// the draw, so 27 to 33, while rank 4 gives exactly -10. A second call draws again, so keep the
// result if it is needed twice.
int CupResult::GetCupLeaguePointsForRankAndNumPlayers(int rank, int numPlayers) {
    if (rank == numPlayers) return kLastRankLeaguePoints;
    return (numPlayers - rank) * kLeaguePointsPerRank + Random::Range(-kLeaguePointsSpread, kLeaguePointsSpread + 1);
}

float CupResult::GetCupDifficultyResultFactor() {
    int rank = GetRankForLocalPlayer();
    // Keeps rank - 1 inside the three-entry table; rank 0 takes the fallback.
    if (rank >= 1 && rank <= 3) return kRankFactors[rank - 1];
    return kOtherRankFactor;
}

std::string CupResult::GetCupName() const {
    return cupConfig && cupConfig->data() ? cupConfig->data()->ident : std::string();
}

}  // namespace sv

#include "app/boot/NavigationManager.h"

#include "data/progress/CupConfig.h"
#include "data/progress/CupResult.h"

namespace sv {

namespace {
NavigationManager& Storage() {
    static NavigationManager manager;
    return manager;
}
}  // namespace

NavigationManager& NavigationManager::instance() {
    return Storage();
}

void NavigationManager::ResetInstance() {
    Storage() = NavigationManager();
}

void NavigationManager::SetCupConfig(std::shared_ptr<CupConfig> value) {
    // Recordings of the tutorial or of a cup that was quit must never be uploaded as the next cup's.
    _raceRecords.clear();
    _cupConfig = std::move(value);
    _cupResult = _cupConfig ? std::make_shared<CupResult>(_cupConfig) : nullptr;
    trackIndex = 0;
}

std::shared_ptr<RaceConfig> NavigationManager::GetCurrentRaceConfig() const {
    if (!_cupConfig || trackIndex < 0 || trackIndex >= _cupConfig->raceConfigCount()) return nullptr;
    // Shares the cup's ownership, so the race keeps its configuration even when the menu sets a new cup.
    return std::shared_ptr<RaceConfig>(_cupConfig, &_cupConfig->GetRaceConfig(trackIndex));
}

std::map<Trick::TrickType, int> NavigationManager::GetMoneyPerTricks() const {
    std::map<Trick::TrickType, int> money;
    for (const std::shared_ptr<Trick>& trick : performedTricksOnCup) {
        if (trick) money[trick->type] += trick->money;
    }
    return money;
}

int NavigationManager::GetTotalMoney() const {
    int total = 0;
    for (const std::shared_ptr<Trick>& trick : performedTricksOnCup) {
        if (trick) total += trick->money;
    }
    return total;
}

}  // namespace sv

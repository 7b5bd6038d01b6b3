/*
 * Keeps the player's progress as one shared current record, and loads, completes, saves and
 * replaces it. Loaded text passes through OnLoad to OnLoadTemp, which parses it, and then
 * CompleteLoad builds the keyed maps and fills in what the record lacks from the catalogue. Save
 * is refused until that has finished; after that, ToJson turns the maps back into arrays for
 * writing. The other methods read or change the record in memory, and their changes reach storage
 * only through Save.
 */
#include "data/progress/PlayerStats.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "core/EventManager.h"
#include "data/Rounding.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStatsJson.h"
#include "data/save/PlayerPrefsHelper.h"
#include "data/save/SaveGameManager.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"

namespace sv {

const char* GameVersion();

namespace {

// The local static is built on first use, so static initialisation order does not matter.
// Returning a reference lets callers replace the pointer itself.
std::shared_ptr<PlayerStats>& Current() {
    static std::shared_ptr<PlayerStats> current;
    return current;
}

// Records replaced by ClearData: whoever still holds one keeps a valid object.
std::vector<std::shared_ptr<PlayerStats>>& Retired() {
    // Nothing is taken out of this list, because instance() hands out plain references whose use
    // cannot be tracked.
    static std::vector<std::shared_ptr<PlayerStats>> retired;
    return retired;
}

// An upper limit: RenewCarOffers puts up fewer when candidates run out.
constexpr int kCarOffersOnSale = 2;

// The two-letter region of the user's locale ("en_GB.UTF-8" gives "GB"); empty when the locale names none.
std::string RegionOfLocale() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        // The first variable that is set and not empty decides alone: with LC_ALL as "C" the
        // result is empty, even if LANG is "en_GB".
        if (!value || !*value) continue;
        std::string locale(value);
        std::size_t underscore = locale.find('_');
        // Two characters must follow the underscore: "en_GB" has length 5 and passes (2 + 3 = 5),
        // "en_G" has length 4 and does not.
        if (underscore == std::string::npos || underscore + 3 > locale.size()) return "";
        std::string region = locale.substr(underscore + 1, 2);
        // The casts matter because isalpha is undefined for negative char values.
        if (std::isalpha(static_cast<unsigned char>(region[0])) &&
            std::isalpha(static_cast<unsigned char>(region[1]))) {
            return region;
        }
        return "";
    }
    return "";
}

}  // namespace

PlayerStats& PlayerStats::instance() {
    auto& current = Current();
    if (!current) current = std::make_shared<PlayerStats>();
    return *current;
}

// A null record is replaced by a new one, so Current() is not left empty. The new record is taken
// as it is, without OnLoad.
void PlayerStats::SetInstance(std::shared_ptr<PlayerStats> record) {
    if (Current()) Retired().push_back(Current());
    Current() = record ? std::move(record) : std::make_shared<PlayerStats>();
}

// Only parses: CompleteLoad is not run, so the keyed maps are not rebuilt from the text.
// Unreadable text gives a record with its default values.
std::unique_ptr<PlayerStats> PlayerStats::CreateTempPlayerStats(const std::string& clearJSON) {
    auto temp = std::make_unique<PlayerStats>();
    temp->OnLoadTemp(clearJSON);
    return temp;
}

void PlayerStats::Load() {
    // Cleared before the request, so that Save is refused until the answer has been taken in.
    _isInitialized = false;
    SaveGameManager* manager = SaveGameManager::instance.Get();
    if (!manager) {
        Log::Error("[PlayerStats] No save manager to load from; the progress starts new");
        // Empty text still runs CompleteLoad, which gives the new progress its cars, chest slots
        // and player info.
        OnLoad("");
        return;
    }
    // The record may be replaced (ClearData) before the answer comes: the answer goes to the record that asked.
    std::weak_ptr<PlayerStats> self = Current();
    manager->Load([self](const std::string& text) {
        if (auto record = self.lock()) record->OnLoad(text);
    });
}

bool PlayerStats::OnLoadTemp(const std::string& clearJSON) {
    // Empty text counts as success and leaves the record as it was.
    if (clearJSON.empty()) return true;
    // With exceptions switched off, broken text yields a discarded value, which the is_object test
    // below turns away.
    nlohmann::json root = nlohmann::json::parse(clearJSON, nullptr, false);
    if (!root.is_object()) return false;
    // Read into a copy first, so that a text that fails half-way never half-fills this record.
    PlayerStats next = *this;
    PlayerStatsJson::Read(next, root);
    *this = std::move(next);
    return true;
}

void PlayerStats::OnLoad(const std::string& clearJSON) {
    bool hadText = false;
    if (!clearJSON.empty()) {
        if (OnLoadTemp(clearJSON)) {
            hadText = true;
        } else {
            Log::Error("[PlayerStats] The saved progress cannot be read; it is ignored");
        }
    }
    CompleteLoad(hadText);
}

// The order of steps matters here: maps before the trigger check, car records before unlocking,
// unlocking before purchase, and purchases before the choice of current car and the offers.
void PlayerStats::CompleteLoad(bool /*hadText*/) {
    _dateTriggers.clear();
    // If a key occurs twice in the array, the later entry wins.
    for (const DateTrigger& t : _json_dateTriggersArray) _dateTriggers[t.key] = t;
    _fastLaps.clear();
    for (const FastLap& f : _json_fastLapsArray) _fastLaps[f.key] = f;
    _videoRewardPlacementIdPlays.clear();
    for (const auto& v : _json_videoRewardPlacementIdPlaysArray) _videoRewardPlacementIdPlays[v.key] = v;

    std::string version = GameVersion();
    bool updated = false;
    if (std::find(installedVersions.begin(), installedVersions.end(), version) == installedVersions.end()) {
        // True only when other versions were recorded before: an empty list means a first run,
        // while a list holding just "A" when "B" runs means an update. Going back to a listed
        // version does not count.
        updated = !installedVersions.empty();
        installedVersions.push_back(version);
    }

    const InventoryData* inventory = InventoryData::instance();
    if (inventory) {
        for (const auto& car : inventory->cars) {
            // Gives a record to each catalogue car the progress lacks, such as one added since the
            // last save. The unlock steps below find cars through these records.
            if (!GetCarStatsByIdent(car->ident)) carsStats.push_back(std::make_shared<CarStats>(*car));
        }
    }
    RepairAgainstCatalogue();

    if (const LeagueData* first = LeagueManager::GetLeagueDataForLeaguePoints(0)) {
        for (const std::string& ident : first->carsToUnlock) {
            // The Locked test keeps a car that is already unlocked or purchased from being
            // unlocked again.
            if (CarStats* car = GetCarStatsByIdent(ident); car && car->state == CarStats::State::Locked) car->Unlock();
        }
        for (const std::string& ident : first->carsToAutomaticPurchase) {
            CarStats* car = GetCarStatsByIdent(ident);
            // Once purchased, a car fails this test on later loads, so its prize is queued only
            // once and the player's choice of car is not overwritten.
            if (!car || car->state != CarStats::State::Unlocked) continue;
            car->Purchase("Automatic");
            currentCarIdent = ident;
            currentPurchasedCarIdent = ident;
            pendingPrizes.push_back(PrizeValue::CreateCarPrize(PrizeType::Car, ident));
        }
    }

    // The current car must be one the player can drive: an unknown or unowned one falls back to an owned car.
    auto owned = [&](const std::string& ident) {
        CarStats* car = GetCarStatsByIdent(ident);
        return car && car->GetCarData() && car->state == CarStats::State::Purchased;
    };
    if (!owned(currentPurchasedCarIdent)) {
        std::string fallback;
        // The first owned car in record order is taken; with none owned the ident becomes empty.
        for (const auto& car : carsStats) {
            if (car && owned(car->carIdent)) {
                fallback = car->carIdent;
                break;
            }
        }
        if (!currentPurchasedCarIdent.empty() && currentPurchasedCarIdent != fallback) {
            Log::Warning("[PlayerStats] Current owned car '{}' is not an owned car; using '{}'",
                         currentPurchasedCarIdent, fallback);
        }
        currentPurchasedCarIdent = fallback;
    }
    CarStats* current = GetCarStatsByIdent(currentCarIdent);
    // Asks only that the car has a record and catalogue data, not that it is owned. It runs after
    // the fallback above because it borrows that result.
    if (!current || !current->GetCarData()) {
        if (!currentCarIdent.empty()) {
            Log::Warning("[PlayerStats] Current car '{}' is unknown; using '{}'", currentCarIdent,
                         currentPurchasedCarIdent);
        }
        currentCarIdent = currentPurchasedCarIdent;
    }

    while (static_cast<int>(chestsSlots.size()) < NUM_CHEST_SLOTS) chestsSlots.emplace_back();
    // Relies on _dateTriggers being filled above; with an empty map each load would start a new
    // date.
    if (!ExistsDateTrigger(GetChestCupsDateTriggerKey())) NewChestCupsDate();

    if (!playerInfo || playerInfo->ident.empty()) {
        std::string region = RegionOfLocale();
        if (region.empty()) {
            Log::Warning("[PlayerStats] The locale names no region; the country is Unknown");
            region = "Unknown";
        }
        auto info = std::make_shared<PlayerInfo>();
        // Made only while there is no ident, so a saved identity is kept. A provider, when set,
        // takes precedence over the stored user ID.
        info->ident = playerIdentProvider ? playerIdentProvider() : PlayerPrefsHelper::GetUniqueUserID();
        info->name = "New Player";
        info->countryCode = region;
        info->isLocalPlayer = true;
        playerInfo = std::move(info);
    }

    // Comes late because the choice of offers looks up each car's record and its purchased skins.
    if (updated) RenewCarOffers();
    // Set last, since this is what opens Save.
    _isInitialized = true;
}

void PlayerStats::Save(bool saveRemote) {
    if (!_isInitialized) {
        // Saving now would replace the stored progress with this empty record.
        Log::Warning("[PlayerStats] Save refused: the progress has not been loaded yet");
        return;
    }
    std::string text = ToJson();
    SaveGameManager* manager = SaveGameManager::instance.Get();
    if (!manager) {
        Log::Error("[PlayerStats] No save manager: the progress is not saved");
        return;
    }
    manager->Save(text, true, saveRemote);
}

// The inverse of the start of CompleteLoad. The maps hold the live values, so anything put
// straight into the arrays is lost here.
std::string PlayerStats::ToJson() {
    _json_dateTriggersArray.clear();
    for (const auto& [key, t] : _dateTriggers) _json_dateTriggersArray.push_back(t);
    _json_fastLapsArray.clear();
    for (const auto& [key, f] : _fastLaps) _json_fastLapsArray.push_back(f);
    _json_videoRewardPlacementIdPlaysArray.clear();
    for (const auto& [key, v] : _videoRewardPlacementIdPlays) _json_videoRewardPlacementIdPlaysArray.push_back(v);
    return PlayerStatsJson::Write(*this);
}

void PlayerStats::ClearData() {
    std::shared_ptr<PlayerStats> keep = Current();  // this record may be the one being replaced
    if (SaveGameManager* manager = SaveGameManager::instance.Get()) manager->Delete();
    if (keep) Retired().push_back(keep);
    Current() = std::make_shared<PlayerStats>();
    // Completes the new record at once, so Save works on it and listeners to the event below find
    // it ready through instance().
    Current()->OnLoad("");
    EventManager::Raise(&EventManager::onPlayerStatsCleared);
}

void PlayerStats::AddCupDifficultyFactorPoints(float points) {
    float factor = cupDifficultyFactor + points;
    // The finite test is needed because clamp lets NaN through. For example, 0.9 + 0.25 gives 1.0,
    // while NaN or infinity gives 0.
    cupDifficultyFactor = std::isfinite(factor) ? std::clamp(factor, 0.0f, 1.0f) : 0.0f;
}

bool PlayerStats::IsSomeChestSlotOnState(ChestSlotStats::State state) const {
    return std::any_of(chestsSlots.begin(), chestsSlots.end(),
                       [&](const ChestSlotStats& s) { return s.state == state; });
}

void PlayerStats::AddChestToSlot(const ChestData*, HardcodedChestID, bool, int) {}

bool PlayerStats::CanCupsBeAdded() const {
    return IsDateTriggerReached(GetChestCupsDateTriggerKey());
}

// Cups that come before the date trigger is reached are dropped, not kept for later. With 10
// needed, 8 + 5 stops at 10 and 3 - 5 stops at 0; SaturatingAdd keeps a huge sum from wrapping
// first.
void PlayerStats::AddChestCups(int cups, bool addPendingPrize) {
    if (!CanCupsBeAdded()) return;
    int old = numCups;
    numCups = std::max(0, std::min(SaturatingAdd(old, cups), GetCupsNeededForChest()));
    // Passes the count from before the change, so that the prize holds both ends, such as 8 and
    // 10.
    if (cups > 0 && addPendingPrize) AddCupsPrizeIfNeeded(old);
}

// Works in two ways. An old count of 0 or more queues a prize from that count to the present one,
// even if they are equal. A negative one means no gain to show: a prize is queued only when the
// cups are full and no cup prize is waiting.
void PlayerStats::AddCupsPrizeIfNeeded(int oldCups) {
    PrizeValue prize;
    prize.type = PrizeType::CupPoints;
    if (oldCups >= 0) {
        prize.cupPoints = {oldCups, numCups};
        pendingPrizes.push_back(prize);
        return;
    }
    bool pending = std::any_of(pendingPrizes.begin(), pendingPrizes.end(),
                               [](const PrizeValue& p) { return p.type == PrizeType::CupPoints; });
    if (numCups == GetCupsNeededForChest() && !pending) {
        prize.cupPoints = {numCups, numCups};
        pendingPrizes.push_back(prize);
    }
}

// Returns -1 when the track has no recorded lap.
float PlayerStats::GetFastLap(const RoadTrackData& track) const {
    auto it = _fastLaps.find(track.GetSceneName());
    return it == _fastLaps.end() ? -1.0f : it->second.time;
}

bool PlayerStats::SetFastLap(const RoadTrackData& track, float time) {
    auto it = _fastLaps.find(track.GetSceneName());
    // Written as a negated "less than" so that an equal time or NaN does not replace a stored lap:
    // with 61.5 stored, 61.5 is refused and 61.4 accepted.
    if (it != _fastLaps.end() && !(time < it->second.time)) return false;
    _fastLaps[track.GetSceneName()] = {track.GetSceneName(), time};
    return true;
}

int PlayerStats::GetVideoRewardPlays(const std::string& placementId) const {
    auto it = _videoRewardPlacementIdPlays.find(placementId);
    return it == _videoRewardPlacementIdPlays.end() ? 0 : it->second.plays;
}

void PlayerStats::SetVideoRewardPlays(const std::string& placementId, int plays) {
    // The key is repeated inside the value because ToJson saves the values alone and CompleteLoad
    // rebuilds the map from them.
    _videoRewardPlacementIdPlays[placementId] = {placementId, plays};
}

void PlayerStats::RenewCarOffers() {
    // Cleared before the catalogue check, so without a catalogue no offers remain.
    currentShopCars.clear();
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return;
    std::vector<ShopCars> candidates;
    for (const auto& car : inventory->cars) {
        CarStats* record = GetCarStatsByIdent(car->ident);
        if (!record) continue;
        for (const auto& skin : car->skins) {
            // A candidate is a Legendary skin that needs no bundle download, is not yet purchased
            // and has an offer in the catalogue. Candidates are skins, so one car can fill both
            // places with different skins.
            if (skin->bundleConfig.IsDownloadBundleNeeded() || skin->rarity != RarityType::Legendary ||
                record->IsSkinPurchased(skin.get())) {
                continue;
            }
            if (inventory->GetCarOfferWithCarAndSkinIdent(car->ident, skin->ident)) {
                candidates.push_back({car->ident, skin->ident});
            }
        }
    }
    for (int i = 0; i < kCarOffersOnSale && !candidates.empty(); ++i) {
        int pick = Random::Range(0, static_cast<int>(candidates.size()));
        currentShopCars.push_back(candidates[static_cast<std::size_t>(pick)]);
        // Removing the pick prevents the same skin from being drawn twice.
        candidates.erase(candidates.begin() + pick);
    }
}

// The record keeps ownership. The pointer survives growth of carsStats, which holds shared
// pointers, but not the removal of the car's last owner.
CarStats* PlayerStats::GetCarStatsByIdent(const std::string& ident) const {
    return GetCarStatsPtr(ident).get();
}

std::shared_ptr<CarStats> PlayerStats::GetCarStatsPtr(const std::string& ident) const {
    for (const auto& car : carsStats) {
        if (car && car->carIdent == ident) return car;
    }
    return nullptr;
}

std::vector<std::shared_ptr<CarStats>> PlayerStats::GetCarsStatsOrderedByDefault() const {
    std::vector<std::shared_ptr<CarStats>> out;
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return out;
    // A catalogue car without a record adds a null entry, which keeps positions in step with the
    // catalogue.
    for (const auto& car : inventory->cars) out.push_back(GetCarStatsPtr(car->ident));
    return out;
}

std::vector<std::shared_ptr<CarStats>> PlayerStats::GetCarsStatsOrderedByMaxPerformance() const {
    std::vector<std::pair<int, std::shared_ptr<CarStats>>> keyed;
    for (const auto& car : carsStats) {
        if (car) keyed.emplace_back(car->GetMaxPerformance(), car);
    }
    // Lowest first. The sort is stable, so cars of equal performance keep their record order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<CarStats>> out;
    for (auto& [pr, car] : keyed) out.push_back(car);
    return out;
}

// Looks at car records in any state, not only purchased ones, and gives 0 when there are none.
int PlayerStats::GetMaxCurrentPerformance() const {
    int best = 0;
    for (const auto& car : carsStats) {
        if (car) best = std::max(best, car->GetCurrentPerformance());
    }
    return best;
}

bool PlayerStats::IsCarInShoppingCars(const std::string& carIdent) const {
    return std::any_of(currentShopCars.begin(), currentShopCars.end(),
                       [&](const ShopCars& s) { return s.carIdent == carIdent; });
}

bool PlayerStats::IsTutorialMenuEnabled() const {
    auto purchased = std::count_if(carsStats.begin(), carsStats.end(),
                                   [](const auto& c) { return c && c->state == CarStats::State::Purchased; });
    // Turns false at the second purchased car or after the first cup, whichever comes first.
    return purchased < 2 && !hasPlayedFirstCup;
}

}  // namespace sv

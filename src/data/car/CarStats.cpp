/*
 * Keeps a player's record of one car (part levels, tuning slots, cosmetics, ownership state) and
 * derives skill totals and a performance rating from it. Design data is looked up by ident through
 * InventoryData when needed, so a record can outlive its design entry and lookups may give null.
 * Part upgrades and slot changes call UpdateStats, which rebuilds totalSkillValues. The skill
 * getters read that cache and fill it only when it is empty, so code that edits levels or the
 * selected configuration directly must call UpdateStats itself. Upgrade and Purchase take no
 * currency themselves.
 */
#include "data/car/CarStats.h"

#include <algorithm>
#include <climits>

#include "app/analytics/AnalyticsManager.h"
#include "core/EventManager.h"
#include "data/Rounding.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"

namespace sv {
namespace {

// May be null, so each caller picks its own fallback: 0 for normalised values, the raw total for
// display and conversion.
const CarSkillData* SkillData(CarSkillType type) {
    const InventoryData* inventory = InventoryData::instance();
    return inventory ? inventory->GetCarSkillByType(type) : nullptr;
}

// Gives an empty name for a null car or a car without a class, so analytics events can still be
// built when the design lookup fails.
std::string ClassName(const CarData* car) {
    return car && car->carClass ? car->carClass->className : "";
}

// Both Upgrade methods call this before they change the record, so newLevel is the level about to
// be reached and price is that of the level being left.
void SendUpgrade(const CarStats& car, const CurrencyValue& price, const std::string& part, int newLevel, bool fromVideo,
                 const char* kind) {
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::car_upgraded,
                                           AnalyticsParameters::Create()
                                               .Append("car_id", car.carIdent)
                                               .Append("car_class", ClassName(car.GetCarData()))
                                               .Append("upgrade_price", price.quantity)
                                               .Append("part_id", part)
                                               .Append("upgrade_level", newLevel)
                                               .Append("purchase_type", fromVideo ? "video" : "currency")
                                               .Append("upgrade_type", kind));
}

void SendCustomized(const CarStats& car, const char* type, const std::string& ident) {
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::car_customized,
                                           AnalyticsParameters::Create()
                                               .Append("car_id", car.carIdent)
                                               .Append("car_class", ClassName(car.GetCarData()))
                                               .Append("type", type)
                                               .Append("custom_id", ident));
}

// Totals are summed as long long and narrowed here, so a sum beyond the int range sticks at
// INT_MIN or INT_MAX instead of wrapping.
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The PR weights of acceleration, max speed, boost speed and boost acceleration; they sum to 1.
constexpr float kPrWeightAcceleration = 0.30f;
constexpr float kPrWeightMaxSpeed = 0.36f;
constexpr float kPrWeightBoostSpeed = 0.20f;
constexpr float kPrWeightBoostAcceleration = 0.14f;
// The top rating: with all normalised skills at 1, the weighted sum is 1, and multiplied by a grip
// of 1 it gives 1500.
constexpr float kPrScale = 1500.0f;

// Divides by maxValue alone, unlike CarSkillData::GetNormalizedValue: with a range of 200..1000, a
// quantity of 600 gives 0.6 here and 0.5 there. The check for a zero maximum keeps the division
// defined.
float NormalizeForPerformance(const CarSkillValue& value) {
    const CarSkillData* skill = SkillData(value.skillType);
    if (!skill || skill->maxValue == 0) return 0.0f;
    return Clamp01(static_cast<float>(value.quantity) / static_cast<float>(skill->maxValue));
}

}  // namespace

// ---- Core parts ----

const CarCorePartLevelPath* CarCorePartStats::GetPath(const CarStats& carStats) const {
    const CarData* car = carStats.GetCarData();
    return car ? car->GetCarCorePartLevelPathFromIdent(carCorePartIdent) : nullptr;
}

int CarCorePartStats::GetMaxLevel(const CarStats& carStats) const {
    const CarCorePartLevelPath* path = GetPath(carStats);
    return path ? path->GetMaxLevel() : 0;
}

// A part without a path counts as maxed, so it does not look upgradable.
bool CarCorePartStats::IsMaxLevel(const CarStats& carStats) const {
    const CarCorePartLevelPath* path = GetPath(carStats);
    return !path || level >= path->GetMaxLevel();
}

// The price stored at level n is the cost of going from n to n + 1. A negative level is refused
// because the level serves as the index.
bool CarCorePartStats::CanBeUpgraded(const CarStats& carStats) const {
    const CarCorePartLevelPath* path = GetPath(carStats);
    if (!path || level >= path->GetMaxLevel() || level < 0) return false;
    const CurrencyValue& price = path->levels[static_cast<std::size_t>(level)].price;
    return CurrencyManager::IsEnoughCurrencyAvailable(price.currencyType, price.quantity);
}

// Checks the path and the top level but not whether the player can pay. At level 2 it reports the
// price of levels[2], moves to 3 and raises the event with the skills of levels[3]. A negative
// level is treated as 0, so the new level is at least 1.
void CarCorePartStats::Upgrade(CarStats& carStats, bool fromVideo) {
    const CarCorePartLevelPath* path = GetPath(carStats);
    if (!path || level >= path->GetMaxLevel()) return;
    const CurrencyValue& price = path->levels[static_cast<std::size_t>(std::max(level, 0))].price;
    SendUpgrade(carStats, price, carCorePartIdent, std::max(level, 0) + 1, fromVideo, "core");
    PlayerStats::instance().dailyMissionsManager.Notify(DailyMissionType::UpgradeParts, 1);
    level = std::max(level, 0) + 1;
    // Has to come after the level change and before the event, or listeners would read the old
    // totals from the cache.
    carStats.UpdateStats();
    PlayerStats::instance().Save(false);
    // The event carries plain pointers to this record and its car; they keep neither alive.
    CarCorePartStatsUpgrade upgrade{this, &carStats};
    EventManager::Raise(&EventManager::onCarCorePartStatsUpgrade, upgrade,
                        path->levels[static_cast<std::size_t>(level)].carSkillValues);
}

// ---- Tuning parts ----

const CarTuningPartLevelPath* CarTuningPartStats::GetPath(const CarStats& carStats) const {
    const CarData* car = carStats.GetCarData();
    return car ? car->GetCarTuningPartLevelPathFromIdent(carTuningPartIdent) : nullptr;
}

int CarTuningPartStats::GetMaxLevel(const CarStats& carStats) const {
    const CarTuningPartLevelPath* path = GetPath(carStats);
    return path ? path->GetMaxLevel() : 0;
}

bool CarTuningPartStats::IsMaxLevel(const CarStats& carStats) const {
    const CarTuningPartLevelPath* path = GetPath(carStats);
    return !path || level >= path->GetMaxLevel();
}

// The badge depends on the state before the change, so the test precedes the assignment. At level
// 0, going from 0 to 5 blueprints adds a badge; going from 5 to 8, or from 0 to 5 at level 1, does
// not.
void CarTuningPartStats::SetCollectedBlueprints(int blueprints, const std::string& carIdent) {
    if (level <= 0 && _collectedBlueprints <= 0 && blueprints > 0) {
        PlayerStats::instance().notificationInfos.emplace_back(NotificationInfo::Type::TuningPart, carIdent,
                                                               carTuningPartIdent);
    }
    _collectedBlueprints = blueprints;
}

bool CarTuningPartStats::CanBeUpgraded(const CarStats& carStats) const {
    const CarTuningPartLevelPath* path = GetPath(carStats);
    if (!path || !IsUnlocked() || level >= path->GetMaxLevel() || level < 0) return false;
    // The blueprint count comes from the car's own record with this ident, which may be a
    // different object from this one. Without such a record the answer is no.
    CarTuningPartStats* record = carStats.GetCarTuningPartStatsWithIdent(carTuningPartIdent);
    if (!record || record->collectedBlueprints() < path->GetRequiredBlueprintsForCurrentLevel(record->level)) {
        return false;
    }
    CurrencyValue price = path->GetPriceForCurrentLevel(level);
    return CurrencyManager::IsEnoughCurrencyAvailable(price.currencyType, price.quantity);
}

// Checks the blueprints itself but not the currency. With 12 collected and 10 required, level 1
// becomes 2 and 2 blueprints remain.
void CarTuningPartStats::Upgrade(CarStats& carStats, bool fromVideo) {
    const CarTuningPartLevelPath* path = GetPath(carStats);
    if (!path) return;
    // Read before the level goes up, because the requirement belongs to the level being left.
    int required = path->GetRequiredBlueprintsForCurrentLevel(level);
    if (level >= path->GetMaxLevel() || _collectedBlueprints < required) return;
    SendUpgrade(carStats, path->GetPriceForCurrentLevel(level), carTuningPartIdent, std::max(level, 0) + 1, fromVideo,
                "tuning");
    PlayerStats::instance().dailyMissionsManager.Notify(DailyMissionType::UpgradeParts, 1);
    int previous = _collectedBlueprints;
    level = std::max(level, 0) + 1;
    // The level is at least 1 by now, so the setter just stores the remainder and cannot add a
    // badge.
    SetCollectedBlueprints(previous - required, carStats.carIdent);
    carStats.UpdateStats();
    PlayerStats::instance().Save(false);
    CarTuningPartStatsUpgrade upgrade{this, &carStats};
    EventManager::Raise(&EventManager::onCarTuningPartStatsUpgrade, upgrade,
                        path->levels[static_cast<std::size_t>(level)].carSkillValues);
}

bool CarTuningPartConfig::IsCarTuningPartInstalled(const CarTuningPartStats& part) const {
    return std::find(idents.begin(), idents.end(), part.carTuningPartIdent) != idents.end();
}

// Refusing a part that is already installed is what keeps it from taking two slots of the same
// configuration.
bool CarTuningPartConfig::CanInstallCarTuningPart(const CarTuningPartStats& part) const {
    bool hasEmpty = std::find(idents.begin(), idents.end(), EMPTY_SLOT) != idents.end();
    return hasEmpty && !IsCarTuningPartInstalled(part) && part.IsUnlocked();
}

void CarTuningPartConfig::InstallCarTuningPart(CarStats& carStats, CarTuningPartStats& part) {
    if (!CanInstallCarTuningPart(part)) return;
    // CanInstallCarTuningPart has just found a free slot, so this search cannot fail and slot is a
    // valid index. The lowest free slot is used.
    int slot = static_cast<int>(std::find(idents.begin(), idents.end(), EMPTY_SLOT) - idents.begin());
    idents[slot] = part.carTuningPartIdent;
    AfterChange(carStats, part, slot, true);
}

// Frees the part's slot and leaves the others in place, so a gap can form, which the next install
// fills. A part that is not installed changes nothing and raises no event.
void CarTuningPartConfig::UninstallTuningPart(CarStats& carStats, CarTuningPartStats& part) {
    auto it = std::find(idents.begin(), idents.end(), part.carTuningPartIdent);
    if (it == idents.end()) return;
    int slot = static_cast<int>(it - idents.begin());
    *it = EMPTY_SLOT;
    AfterChange(carStats, part, slot, false);
}

// Shared end of install and uninstall, called once idents holds the new content. Totals are
// rebuilt first so that listeners read current values. UpdateStats looks at the selected
// configuration only, so editing another one leaves the totals as they were.
void CarTuningPartConfig::AfterChange(CarStats& carStats, CarTuningPartStats& part, int slot, bool install) {
    carStats.UpdateStats();
    if (install) {
        EventManager::Raise(&EventManager::onTuningPartInstall, &carStats, &part, slot);
    } else {
        EventManager::Raise(&EventManager::onTuningPartUninstall, &carStats, &part, slot);
    }
    PlayerStats::instance().Save(false);
    // Level, slot and configuration are zero-based in the record and sent one higher: slot 0 of
    // configuration 2 goes out as slot 1, car_config 3.
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::car_tuned,
                                           AnalyticsParameters::Create()
                                               .Append("car_id", carStats.carIdent)
                                               .Append("car_class", ClassName(carStats.GetCarData()))
                                               .Append("part_id", part.carTuningPartIdent)
                                               .Append("part_level", part.level + 1)
                                               .Append("slot", slot + 1)
                                               .Append("car_config", carStats.selectedTuningPartConfig + 1)
                                               .Append("action", install ? "install" : "uninstall"));
}

// ---- The car ----

CarStats::CarStats(const CarData& carData) {
    // Set before ResetStats, which hands the ident on to the tuning records. Passing the design
    // along also spares a lookup through InventoryData.
    carIdent = carData.ident;
    state = State::Locked;
    selectedSkinIdent = carData.GetDefaultSkinIdent();
    ResetStats(&carData);
}

// The part lists hold shared pointers, so afterwards both cars refer to the same part records and
// a level raised through one shows in the other. The configurations are copied by value.
void CarStats::CopyCoreAndTuningParts(const CarStats& src) {
    corePartStats = src.corePartStats;
    tuningPartStats = src.tuningPartStats;
    tuningPartConfigs = src.tuningPartConfigs;
}

// Purchases, the ownership state and the cached totals are not touched.
void CarStats::ResetStats(const CarData* data) {
    if (!data) data = GetCarData();
    // Returns before anything is cleared, so the existing records survive when no design is found.
    if (!data) return;
    corePartStats.clear();
    tuningPartStats.clear();
    tuningPartConfigs.clear();
    for (const auto& path : data->coreParts) {
        if (path.carCorePartData)
            corePartStats.push_back(std::make_shared<CarCorePartStats>(path.carCorePartData->ident, 0));
    }
    for (const auto& path : data->tuningParts) {
        if (!path.carTuningPartData) continue;
        auto part = std::make_shared<CarTuningPartStats>(path.carTuningPartData->ident, 0);
        // A count of zero cannot meet the badge condition, so a reset adds no notifications.
        part->SetCollectedBlueprints(0, carIdent);
        tuningPartStats.push_back(std::move(part));
    }
    tuningPartConfigs.resize(static_cast<std::size_t>(AVAILABLE_TUNING_PART_CONFIGS));
}

// Searches the inventory on each call and keeps no pointer, so the answer follows the current
// inventory. Callers have to handle null.
const CarData* CarStats::GetCarData() const {
    const InventoryData* inventory = InventoryData::instance();
    return inventory ? inventory->GetCarByIdent(carIdent) : nullptr;
}

const CarSkin* CarStats::GetSelectedSkin() const {
    const CarData* car = GetCarData();
    return car ? car->GetSkinBySkinIdent(selectedSkinIdent, true) : nullptr;
}

const CarWheelData* CarStats::GetSelectedWheelData() const {
    const InventoryData* inventory = InventoryData::instance();
    return inventory ? inventory->GetWheelByIdent(selectedWheelsIdent) : nullptr;
}

// The result can be modified even though the method is const; the list keeps ownership. If two
// records share an ident, the first one wins.
CarCorePartStats* CarStats::GetCarCorePartStatsWithIdent(const std::string& ident) const {
    for (const auto& p : corePartStats) {
        if (p && p->carCorePartIdent == ident) return p.get();
    }
    return nullptr;
}

CarTuningPartStats* CarStats::GetCarTuningPartStatsWithIdent(const std::string& ident) const {
    for (const auto& p : tuningPartStats) {
        if (p && p->carTuningPartIdent == ident) return p.get();
    }
    return nullptr;
}

// Sorts a copy of the pointer list, so corePartStats keeps its order while the records stay
// shared. Parts without inventory data get INT_MAX and go last, and the stable sort keeps parts of
// equal order in their stored sequence.
std::vector<std::shared_ptr<CarCorePartStats>> CarStats::GetCarCorePartStatsOrdered() const {
    std::vector<std::shared_ptr<CarCorePartStats>> out = corePartStats;
    const InventoryData* inventory = InventoryData::instance();
    auto orderOf = [&](const std::shared_ptr<CarCorePartStats>& p) {
        const CarCorePartData* d = inventory && p ? inventory->GetCarCorePartByIdent(p->carCorePartIdent) : nullptr;
        return d ? d->order : INT_MAX;
    };
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return orderOf(a) < orderOf(b); });
    return out;
}

// Fills up the list before clamping, so out-of-range indexes are accepted: with three
// configurations, 7 gives the last and -1 the first. Growing the list can move its elements and
// invalidate references obtained earlier.
CarTuningPartConfig& CarStats::GetTuningPartConfig(int index) {
    if (tuningPartConfigs.size() < static_cast<std::size_t>(AVAILABLE_TUNING_PART_CONFIGS)) {
        tuningPartConfigs.resize(static_cast<std::size_t>(AVAILABLE_TUNING_PART_CONFIGS));
    }
    index = std::clamp(index, 0, static_cast<int>(tuningPartConfigs.size()) - 1);
    return tuningPartConfigs[static_cast<std::size_t>(index)];
}

CarTuningPartConfig& CarStats::GetCurrentTuningConfig() {
    return GetTuningPartConfig(selectedTuningPartConfig);
}

// Cannot grow the list, so an out-of-range selection gets a shared default configuration, where
// the non-const overload clamps to the nearest one. CalculateTotalSkillValue is const and
// therefore uses this overload.
const CarTuningPartConfig& CarStats::GetCurrentTuningConfig() const {
    static const CarTuningPartConfig kEmpty;
    if (selectedTuningPartConfig < 0 || selectedTuningPartConfig >= static_cast<int>(tuningPartConfigs.size())) {
        return kEmpty;
    }
    return tuningPartConfigs[static_cast<std::size_t>(selectedTuningPartConfig)];
}

bool CarStats::IsSkinPurchased(const CarSkin* skin) const {
    return skin &&
           std::find(purchasedSkinIdents.begin(), purchasedSkinIdents.end(), skin->ident) != purchasedSkinIdents.end();
}

bool CarStats::IsWheelsPurchased(const CarWheelData* wheels) const {
    return wheels && std::find(purchasedWheelIdents.begin(), purchasedWheelIdents.end(), wheels->ident) !=
                         purchasedWheelIdents.end();
}

// Only a locked car changes, so calling this again, or on a purchased car, does nothing and raises
// no second event.
void CarStats::Unlock() {
    if (state != State::Locked) return;
    state = State::Unlocked;
    EventManager::Raise(&EventManager::onCarUnlocked, this);
}

// A locked car must go through Unlock first, and a repeated call does nothing. The price is only
// reported to analytics.
void CarStats::Purchase(const std::string& context) {
    if (state != State::Unlocked) return;
    const CarData* car = GetCarData();
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::car_bought,
                                           AnalyticsParameters::Create()
                                               .Append("car_id", carIdent)
                                               .Append("price", car ? car->purchasePrice.quantity : 0)
                                               .Append("car_class", ClassName(car))
                                               .Append("context", context));
    state = State::Purchased;
    if (car) {
        for (const std::string& ident : car->skinsOnPurchase) {
            const CarSkin* skin = car->GetSkinBySkinIdent(ident, true);
            if (!skin) continue;
            PurchaseSkin(skin);
            // Each granted skin brings its default wheels. Wheels reached more than once are
            // stored once, because PurchaseWheels ignores those already owned.
            PurchaseWheels(car->GetWheelDataByWheelIdent(skin->defaultWheelsIdent, skin, true));
        }
        for (const std::string& ident : car->wheelsOnPurchase) {
            PurchaseWheels(car->GetWheelDataByWheelIdent(ident, nullptr, false));
        }
        // Assigned directly rather than through ChangeSkin and ChangeWheels, so buying a car
        // raises no change events and sends no customisation analytics.
        selectedSkinIdent = car->GetDefaultSkinIdent();
        const CarSkin* defaultSkin = car->GetDefaultSkin();
        selectedWheelsIdent = defaultSkin ? defaultSkin->defaultWheelsIdent : "";
    }
    // Raised last, so listeners find the granted skins, wheels and selection already in place.
    EventManager::Raise(&EventManager::onCarPurchased, this);
}

// An owned skin is ignored, so it is stored and badged at most once. The car's default skin is
// stored without a badge.
void CarStats::PurchaseSkin(const CarSkin* skin) {
    if (!skin || IsSkinPurchased(skin)) return;
    purchasedSkinIdents.push_back(skin->ident);
    const CarData* car = GetCarData();
    std::string defaultIdent = car ? car->GetDefaultSkinIdent() : "";
    if (skin->ident != defaultIdent) {
        PlayerStats::instance().notificationInfos.emplace_back(NotificationInfo::Type::Skin, carIdent, skin->ident);
    }
}

// Follows the same rule as PurchaseSkin, but the wheels spared a badge are those of the default
// skin; others get one even when Purchase grants them.
void CarStats::PurchaseWheels(const CarWheelData* wheels) {
    if (!wheels || IsWheelsPurchased(wheels)) return;
    purchasedWheelIdents.push_back(wheels->ident);
    const CarData* car = GetCarData();
    const CarSkin* defaultSkin = car ? car->GetDefaultSkin() : nullptr;
    std::string defaultWheels = defaultSkin ? defaultSkin->defaultWheelsIdent : "";
    if (wheels->ident != defaultWheels) {
        PlayerStats::instance().notificationInfos.emplace_back(NotificationInfo::Type::Wheels, carIdent, wheels->ident);
    }
}

// A null skin clears the selection and the event still goes out with the null pointer, so
// listeners must accept it.
void CarStats::ChangeSkin(const CarSkin* skin) {
    selectedSkinIdent = skin ? skin->ident : "";
    EventManager::Raise(&EventManager::onSkinChange, skin);
    SendCustomized(*this, "skin", selectedSkinIdent);
}

// The ident is stored before the event, so listeners that query the car see the new selection.
void CarStats::ChangeWheels(const CarWheelData* wheels) {
    selectedWheelsIdent = wheels ? wheels->ident : "";
    EventManager::Raise(&EventManager::onWheelsChange, wheels);
    SendCustomized(*this, "wheels", selectedWheelsIdent);
}

// Stores an entry for each type, even when it totals 0, so the map is non-empty afterwards and the
// getters do not recompute.
void CarStats::UpdateStats() {
    totalSkillValues.clear();
    for (CarSkillType type : kAllCarSkillTypes) totalSkillValues[type] = CalculateTotalSkillValue(type);
}

// Adds the design's base value, the current level of each core part and the current level of each
// part slotted in the selected configuration: a base of 5000, a core level worth 300 and a slotted
// part worth 200 give 5500. Only the current level's list is added, not the levels below it, so
// each list must hold the part's full contribution.
int CarStats::CalculateTotalSkillValue(CarSkillType type) const {
    const CarData* car = GetCarData();
    if (!car) return 0;
    long long total = car->GetBaseSkillValueQuantity(type);
    // Does not stop at the first match, so a skill listed twice in one level counts twice.
    auto add = [&](const CarPartLevelSkills& level) {
        for (const CarSkillValue& v : level.carSkillValues) {
            if (v.skillType == type) total += v.quantity;
        }
    };
    // Records that the design no longer has count for nothing; levels beyond the path count as its ends.
    for (const auto& record : corePartStats) {
        if (!record) continue;
        const CarCorePartLevelPath* path = car->GetCarCorePartLevelPathFromIdent(record->carCorePartIdent);
        // A path without levels has no element to index, so it is skipped before the level is
        // clamped.
        if (!path || path->levels.empty()) continue;
        add(path->levels[static_cast<std::size_t>(std::clamp(record->level, 0, path->GetMaxLevel()))]);
    }
    for (const std::string& slot : GetCurrentTuningConfig().idents) {
        if (slot == CarTuningPartConfig::EMPTY_SLOT) continue;
        const CarTuningPartStats* record = GetCarTuningPartStatsWithIdent(slot);
        const CarTuningPartLevelPath* path = car->GetCarTuningPartLevelPathFromIdent(slot);
        // A slotted part counts only when the car has a record for it and the design has a path
        // with levels.
        if (!record || !path || path->levels.empty()) continue;
        add(path->levels[static_cast<std::size_t>(std::clamp(record->level, 0, path->GetMaxLevel()))]);
    }
    return ClampToInt(total);
}

// Fills the cache on first use, which is why this getter and those built on it are not const.
int CarStats::GetSkillValueQuantityByType(CarSkillType type) {
    if (totalSkillValues.empty()) UpdateStats();
    auto it = totalSkillValues.find(type);
    return it == totalSkillValues.end() ? 0 : it->second;
}

CarSkillValue CarStats::GetSkillValueByType(CarSkillType type) {
    return {type, GetSkillValueQuantityByType(type)};
}

// Scales the raw total without converting it by value type: 1234 with a multiplier of 0.01 shows
// 12.
int CarStats::GetUIFormattedSkillValueByType(CarSkillType type) {
    int total = GetSkillValueQuantityByType(type);
    const CarSkillData* skill = SkillData(type);
    return skill ? RoundToInt(static_cast<float>(total) * skill->uiFormatMultiplier) : total;
}

float CarStats::GetNormalizedSkillValueByType(CarSkillType type) {
    int total = GetSkillValueQuantityByType(type);
    const CarSkillData* skill = SkillData(type);
    if (!skill) return 0.0f;
    // A total is a position in the range, not an increment, so false is passed and minValue is
    // subtracted.
    return skill->GetNormalizedValue(static_cast<float>(total), false);
}

float CarStats::GetSkillValueConvertedByType(CarSkillType type) {
    int total = GetSkillValueQuantityByType(type);
    const CarSkillData* skill = SkillData(type);
    return skill ? CarSkillValue::QuantityToType(total, skill->valueType) : static_cast<float>(total);
}

// Grip multiplies the weighted sum, so it scales the whole rating and zero grip gives 0. With
// normalised acceleration 0.5, max speed 1, boost speed 0.5 and boost acceleration 0, the sum is
// 0.15 + 0.36 + 0.10 = 0.61; a grip of 0.8 then gives 0.61 x 0.8 x 1500 = 732. Each argument's own
// skillType selects the maximum it is divided by, so it must match its position.
int CarStats::GetPerformance(CarSkillValue maxSpeed, CarSkillValue acceleration, CarSkillValue boostIncSpeed,
                             CarSkillValue boostIncAcceleration, CarSkillValue normalGrip) {
    float s = NormalizeForPerformance(acceleration) * kPrWeightAcceleration;
    s = s + NormalizeForPerformance(maxSpeed) * kPrWeightMaxSpeed;
    s = s + NormalizeForPerformance(boostIncSpeed) * kPrWeightBoostSpeed;
    s = s + NormalizeForPerformance(boostIncAcceleration) * kPrWeightBoostAcceleration;
    float pr = s * NormalizeForPerformance(normalGrip) * kPrScale;
    return RoundToInt(pr);
}

int CarStats::GetCurrentPerformance() {
    // Rebuilding first makes the rating reflect direct edits to levels or the selected
    // configuration, which the cached getters would miss.
    UpdateStats();
    return GetPerformance(GetSkillValueByType(CarSkillType::MaxSpeed), GetSkillValueByType(CarSkillType::Acceleration),
                          GetSkillValueByType(CarSkillType::BoostIncSpeed),
                          GetSkillValueByType(CarSkillType::BoostIncAcceleration),
                          GetSkillValueByType(CarSkillType::NormalGrip));
}

// Rates the bare design from its base values, with no part levels or player record involved.
int CarStats::GetBasePerformance(const CarData* car) {
    if (!car) return 0;
    auto base = [&](CarSkillType t) { return CarSkillValue(t, car->GetBaseSkillValueQuantity(t)); };
    return GetPerformance(base(CarSkillType::MaxSpeed), base(CarSkillType::Acceleration),
                          base(CarSkillType::BoostIncSpeed), base(CarSkillType::BoostIncAcceleration),
                          base(CarSkillType::NormalGrip));
}

int CarStats::GetMaxPerformance(const CarData* car) {
    if (!car) return 0;
    auto top = [&](CarSkillType t) { return car->GetMaxSkillValueByType(t, true, true); };
    return GetPerformance(top(CarSkillType::MaxSpeed), top(CarSkillType::Acceleration),
                          top(CarSkillType::BoostIncSpeed), top(CarSkillType::BoostIncAcceleration),
                          top(CarSkillType::NormalGrip));
}

// Works in two stages: the first needs only the record itself, the second compares it with the
// design. A car whose design is not found still gets the first.
bool CarStats::RepairAgainstDesign() {
    bool changed = false;
    if (state != State::Locked && state != State::Unlocked && state != State::Purchased) {
        state = State::Locked;
        changed = true;
    }
    // The single = is an assignment: it is reached only for a null record and yields true, so the
    // entry is erased and the change noted.
    std::erase_if(corePartStats, [&](const auto& p) { return !p && (changed = true); });
    std::erase_if(tuningPartStats, [&](const auto& p) { return !p && (changed = true); });
    if (tuningPartConfigs.size() < static_cast<std::size_t>(AVAILABLE_TUNING_PART_CONFIGS)) {
        tuningPartConfigs.resize(static_cast<std::size_t>(AVAILABLE_TUNING_PART_CONFIGS));
        changed = true;
    }
    for (CarTuningPartConfig& config : tuningPartConfigs) {
        if (config.idents.size() != static_cast<std::size_t>(CarTuningPartConfig::MAX_PARTS)) {
            // Works both ways: a short list gains slots, a long one loses those past the third.
            config.idents.resize(static_cast<std::size_t>(CarTuningPartConfig::MAX_PARTS));
            changed = true;
        }
        // A part sits at most once in a configuration.
        for (std::size_t i = 0; i < config.idents.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (!config.idents[i].empty() && config.idents[i] == config.idents[j]) {
                    // The later copy is cleared and the first one stays: A, B, A keeps A and B and
                    // clears the third slot.
                    config.idents[i].clear();
                    changed = true;
                }
            }
        }
    }
    int configs = static_cast<int>(tuningPartConfigs.size());
    // Bounded by the smaller of the list's length and the allowed count, so a longer saved list
    // keeps its extra configurations but cannot have one of them selected.
    if (selectedTuningPartConfig < 0 || selectedTuningPartConfig >= std::min(configs, AVAILABLE_TUNING_PART_CONFIGS)) {
        selectedTuningPartConfig = 0;
        changed = true;
    }
    const CarData* car = GetCarData();
    if (!car) return changed;
    // Walks the design rather than the records, so records for parts the design lacks are left as
    // they are.
    for (const auto& path : car->coreParts) {
        if (!path.carCorePartData) continue;
        CarCorePartStats* record = GetCarCorePartStatsWithIdent(path.carCorePartData->ident);
        if (!record) {
            corePartStats.push_back(std::make_shared<CarCorePartStats>(path.carCorePartData->ident, 0));
            changed = true;
        } else if (int bounded = std::clamp(record->level, 0, std::max(path.GetMaxLevel(), 0));
                   bounded != record->level) {
            record->level = bounded;
            changed = true;
        }
    }
    for (const auto& path : car->tuningParts) {
        if (!path.carTuningPartData) continue;
        CarTuningPartStats* record = GetCarTuningPartStatsWithIdent(path.carTuningPartData->ident);
        if (!record) {
            tuningPartStats.push_back(std::make_shared<CarTuningPartStats>(path.carTuningPartData->ident, 0));
            changed = true;
            continue;
        }
        // The inner max keeps the upper bound from dropping below 0, since std::clamp requires
        // ordered bounds. With a top level of 5, a saved 8 becomes 5 and a saved -1 becomes 0.
        if (int bounded = std::clamp(record->level, 0, std::max(path.GetMaxLevel(), 0)); bounded != record->level) {
            record->level = bounded;
            changed = true;
        }
        // Only negative counts are corrected. There is no upper bound, as a surplus stays
        // available for later levels.
        if (record->_collectedBlueprints < 0) {
            record->_collectedBlueprints = 0;
            changed = true;
        }
    }
    return changed;
}

}  // namespace sv

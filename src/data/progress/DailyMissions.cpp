/*
 * Rolls the daily missions, tracks their progress and pays their prizes, and also runs the daily
 * reward cycle. A roll filters the catalogue's mission kinds by what the player can do, then fixes
 * each mission's target, extra condition and prize, with targets that grow with the number of
 * earlier rolls. Game events enter through the manager's Notify, which offers them to each
 * mission; a mission that completes reports back through the same Notify to advance the
 * CompleteMissions mission. Prizes are paid only on a claim. The car list, the roll counter and
 * the pending prizes are shared through PlayerStats, and the UI learns of changes through
 * EventManager.
 */
#include "data/progress/DailyMissions.h"

#include <algorithm>
#include <set>

#include "app/analytics/AnalyticsManager.h"
#include "core/EventManager.h"
#include "core/UnitSystem.h"
#include "data/Rounding.h"
#include "data/catalogue/CatalogueNames.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "data/save/PlayerPrefsHelper.h"
#include "engine/math/Random.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"

namespace sv {
namespace {

using Type = DailyMissionData::Type;

// Ident looked up in the catalogue when the prize is claimed, so it has to match a chest there.
constexpr const char* kCompleteMissionsChest = "ChestRare";
constexpr int kDailyRewardHour = 2;  ///< Local hour at which the next reward falls due.
// Prize amounts by difficulty, drawn uniformly.
constexpr int kHardPrizes[] = {5, 5, 10};
constexpr int kNormalPrizes[] = {2000, 2500, 3000};
constexpr int kEasyPrizes[] = {1000, 1500, 2000};
// Used when the catalogue has no entry for the mission's type, so that its difficulty is unknown.
constexpr int kOtherPrize = 1000;
// Width of the PR range of a WinUsingCarPR mission, and the step above the best owned car.
constexpr int kPrRangeWidth = 200;
constexpr int kPrStepAboveOwned = 50;

// Gives the three steps of difficulty growth: rolls 0 to 9, 10 to 19, and 20 upwards. For
// DriftMeters, roll 9 still asks for 750, roll 10 for 1000 and roll 20 for 1500.
int ByRolls(int numRolls, int below10, int below20, int above) {
    return numRolls < 10 ? below10 : (numRolls < 20 ? below20 : above);
}

// Cars without catalogue data are left out, so callers may use GetCarData() without a null check.
// The pointers are borrowed from PlayerStats, so use them at once rather than storing them.
std::vector<CarStats*> CarsInState(CarStats::State state) {
    std::vector<CarStats*> out;
    for (const auto& car : PlayerStats::instance().carsStats) {
        if (car && car->state == state && car->GetCarData()) out.push_back(car.get());
    }
    return out;
}

// Covers unlocked cars that are not bought yet. Each price is compared alone with the balance of
// its own currency, so two cars in the list need not be affordable together.
std::vector<CarStats*> AffordableCars() {
    std::vector<CarStats*> out;
    for (CarStats* car : CarsInState(CarStats::State::Unlocked)) {
        const CurrencyValue& price = car->GetCarData()->purchasePrice;
        if (CurrencyManager::GetCurrency(price.currencyType) >= price.quantity) out.push_back(car);
    }
    return out;
}

// T is deduced from both arguments, which is why callers cast their nullptr to the element type.
// An empty list gives the fallback without drawing a random number.
template <class T>
T PickUniform(const std::vector<T>& list, T fallback) {
    if (list.empty()) return fallback;
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// Each position is equally likely, so a repeated value weighs more: with 5, 5, 10 in kHardPrizes,
// 5 comes up two times in three.
template <std::size_t N>
int PickUniform(const int (&values)[N]) {
    return values[Random::Range(0, static_cast<int>(N))];
}

// Completion and claim events both go through here and so carry the same parameters. A type the
// catalogue lacks is sent with an empty difficulty, and a mission without extra info sends 0 and
// an empty string.
void SendMission(AnalyticsManager::Event event, const DailyMissionValue& value) {
    const InventoryData* inventory = InventoryData::instance();
    const DailyMissionData* kind = inventory ? inventory->GetDailyMissionDataByType(value.type) : nullptr;
    DailyMissionValue::ExtraInfo extra = value.extraInfo.value_or(DailyMissionValue::ExtraInfo{});
    AnalyticsManager::instance().SendEvent(
        event, AnalyticsParameters::Create()
                   .Append("difficulty", kind ? std::string(names::NameOf(names::kDifficulties, kind->difficulty)) : "")
                   .Append("type", std::string(names::NameOf(names::kMissionTypes, value.type)))
                   .Append("target", value.target)
                   .Append("rangeMin", value.rangeMin)
                   .Append("rangeMax", value.rangeMax)
                   .Append("extraInt", extra.i)
                   .Append("extraString", extra.s));
}

}  // namespace

// n is the number of rolls made before this one, so the first roll asks with 0. A type without a
// case gets 0. IsAvailableUpgradeParts also calls this, which keeps its check in line with the
// target the mission will really receive.
int DailyMissionsRollHelper::GetTarget(Type type, int n) {
    switch (type) {
        case Type::DriveRaces:
        case Type::WinRaces:
        case Type::RacesNoDamage:
        case Type::RaceWithCar:
        case Type::UpgradeParts:
        case Type::WinWithoutOvertakes:
        case Type::FastStart:
        case Type::WinUsingTuningPart:
        case Type::WinUsingCarTier:
        case Type::WinUsingCarPR:
        case Type::WinWithoutNitro: return ByRolls(n, 1, 2, 3);
        case Type::DriftMeters:
        case Type::NitroMeters: return ByRolls(n, 750, 1000, 1500);
        case Type::Jumps: return ByRolls(n, 5, 8, 12);
        case Type::ChestCups: return 10;
        case Type::ObjectCollisions: return ByRolls(n, 5, 10, 15);
        case Type::EarnSoftOnRaces: return ByRolls(n, 1500, 3000, 4500);
        case Type::WatchVideos: return ByRolls(n, 1, 3, 5);
        case Type::SpeedMeters: return ByRolls(n, 500, 750, 1000);
        case Type::BuyOnShop:
        case Type::OpenChests: return n < 15 ? 1 : 2;
        case Type::SpendSoftCurrency: return ByRolls(n, 500, 1500, 3000);
        case Type::SpendHardCurrency: return ByRolls(n, 15, 30, 50);
        case Type::ReachNextLeague: return 1;
        case Type::UseNitro: return ByRolls(n, 3, 7, 12);
        case Type::CompleteMissions: return 3;
    }
    return 0;
}

// Prefers a car the player could buy now and falls back to one already owned. The result is empty
// when there is neither.
std::string DailyMissionsRollHelper::GetRaceCarObjValue(int) {
    std::vector<CarStats*> affordable = AffordableCars();
    CarStats* pick = PickUniform(affordable, static_cast<CarStats*>(nullptr));
    if (!pick) pick = PickUniform(CarsInState(CarStats::State::Purchased), static_cast<CarStats*>(nullptr));
    return pick ? pick->carIdent : "";
}

std::string DailyMissionsRollHelper::GetWinUsingTuningPartObjValue(int) {
    std::vector<std::string> idents;
    for (CarStats* car : CarsInState(CarStats::State::Purchased)) {
        for (const auto& part : car->tuningPartStats) {
            // Each ident is listed once, so a part unlocked on several cars is no likelier to be
            // drawn than a part unlocked on one.
            if (part && part->IsUnlocked() &&
                std::find(idents.begin(), idents.end(), part->carTuningPartIdent) == idents.end()) {
                idents.push_back(part->carTuningPartIdent);
            }
        }
    }
    return PickUniform(idents, std::string());
}

// Tries three pools in turn: affordable cars of a class the player does not own, then affordable
// cars at large, then owned cars. Owning class A while able to buy one A and two B cars therefore
// always gives B. The draw is over cars rather than classes, so within a pool a class with more
// cars is likelier.
std::string DailyMissionsRollHelper::GetWinUsingCarTierObjValue(int) {
    auto className = [](const CarStats* car) {
        const CarData* data = car->GetCarData();
        return data && data->carClass ? data->carClass->className : std::string();
    };
    std::set<std::string> ownedClasses;
    for (CarStats* car : CarsInState(CarStats::State::Purchased)) ownedClasses.insert(className(car));
    std::vector<CarStats*> affordable = AffordableCars();
    std::vector<CarStats*> newClass;
    for (CarStats* car : affordable) {
        if (!ownedClasses.count(className(car))) newClass.push_back(car);
    }
    CarStats* pick = PickUniform(newClass, static_cast<CarStats*>(nullptr));
    if (!pick) pick = PickUniform(affordable, static_cast<CarStats*>(nullptr));
    if (!pick) pick = PickUniform(CarsInState(CarStats::State::Purchased), static_cast<CarStats*>(nullptr));
    return pick ? className(pick) : "";
}

// Here c is the best current PR among owned cars, a the best among affordable ones, and b the
// highest PR that a car in the player's list can reach. An affordable car better than the owned
// ones sets the lower bound itself.
void DailyMissionsRollHelper::GetWinUsingCarPRObjValue(int, int& rangeMin, int& rangeMax) {
    int c = 0;
    for (CarStats* car : CarsInState(CarStats::State::Purchased)) c = std::max(c, car->GetCurrentPerformance());
    int a = 0;
    for (CarStats* car : AffordableCars()) a = std::max(a, car->GetCurrentPerformance());
    int b = 0;
    for (const auto& car : PlayerStats::instance().carsStats) {
        if (car) b = std::max(b, car->GetMaxPerformance());
    }
    // With c = 600, a = 550 and b = 900, the range starts at 650 and ends at 850. With c = 880 and
    // b = 900, a start of 930 would lie above anything reachable, so the range becomes 700 to 900.
    if (a <= c) a = b < c + kPrStepAboveOwned ? b - kPrRangeWidth : c + kPrStepAboveOwned;
    rangeMin = a;
    rangeMax = std::min(a + kPrRangeWidth, b);
}

int DailyMissionsRollHelper::GetSpeedMetersObjValue(int numRolls) {
    static constexpr int kSpeeds[] = {180, 210, 240, 270, 300, 350};  ///< km/h by steps of 5 rolls.
    // Integer division moves one entry on every 5 rolls: roll 12 gives step 2, so 240. From roll
    // 30 on the result is 0, which also keeps the index inside the six entries.
    int step = numRolls / 5;
    return step >= 6 ? 0 : kSpeeds[std::max(step, 0)];
}

// Adds up the levels still open on core and tuning parts and compares the sum with the number of
// upgrades the mission would ask for. The clamp to 0 stops a part above its maximum from
// cancelling room elsewhere.
bool DailyMissionsRollHelper::IsAvailableUpgradeParts() {
    long long room = 0;
    for (const auto& car : PlayerStats::instance().carsStats) {
        if (!car) continue;
        for (const auto& part : car->corePartStats) {
            if (part) room += std::max(0, part->GetMaxLevel(*car) - part->level);
        }
        for (const auto& part : car->tuningPartStats) {
            if (part) room += std::max(0, part->GetMaxLevel(*car) - part->level);
        }
    }
    return room >= GetTarget(Type::UpgradeParts, PlayerStats::instance().dailyMissionsManager.numRolls);
}

bool DailyMissionsRollHelper::IsAvailableReachNextLeague() {
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    return league && !league->isLastLeague();
}

// Screens only the kinds that have a precondition of their own; the others count as available.
// Roll calls this before drawing, but its fixed first set does not pass through here.
bool DailyMissionsRollHelper::IsDailyMissionDataAvailableForCurrentPlayerStats(const DailyMissionData& data,
                                                                               int numRolls) {
    switch (data.type) {
        case Type::RaceWithCar: return IsAvailableRaceWithCar(numRolls);
        case Type::WinUsingTuningPart: return IsAvailableWinUsingTuningPart(numRolls);
        case Type::WinUsingCarTier: return IsAvailableWinUsingCarTier(numRolls);
        case Type::UpgradeParts: return IsAvailableUpgradeParts();
        case Type::ReachNextLeague: return IsAvailableReachNextLeague();
        default: return true;
    }
}

// Target and extra condition are both computed from the same roll count, so Roll must not raise
// numRolls until the values are built. Only kinds with a condition get extraInfo; WinUsingCarPR
// uses the range fields instead.
DailyMissionValue DailyMissionsRollHelper::GetDailyMissionValueForCurrentPlayerStats(const DailyMissionData& data) {
    int n = PlayerStats::instance().dailyMissionsManager.numRolls;
    DailyMissionValue value;
    value.type = data.type;
    value.target = GetTarget(data.type, n);
    switch (data.type) {
        case Type::RaceWithCar: value.extraInfo = DailyMissionValue::ExtraInfo{GetRaceCarObjValue(n), 0}; break;
        case Type::WinUsingTuningPart:
            value.extraInfo = DailyMissionValue::ExtraInfo{GetWinUsingTuningPartObjValue(n), 0};
            break;
        case Type::WinUsingCarTier:
            value.extraInfo = DailyMissionValue::ExtraInfo{GetWinUsingCarTierObjValue(n), 0};
            break;
        case Type::WinUsingCarPR: GetWinUsingCarPRObjValue(n, value.rangeMin, value.rangeMax); break;
        case Type::SpeedMeters: value.extraInfo = DailyMissionValue::ExtraInfo{"", GetSpeedMetersObjValue(n)}; break;
        case Type::ReachNextLeague: {
            const LeagueData* next = LeagueManager::GetNextLeagueData(LeagueManager::GetCurrentLeague());
            value.extraInfo = DailyMissionValue::ExtraInfo{next ? next->ident : "", 0};
            break;
        }
        default: break;
    }
    return value;
}

// False for the kinds whose text does not show the bare target as its parameter, which are the
// ones with their own case in GetLocalizationParameters. The two switches need to change together,
// or a text could take the singular form wrongly.
bool DailyMissionValue::IsPlainCount(DailyMissionType type) {
    switch (type) {
        case Type::DriftMeters:
        case Type::NitroMeters:
        case Type::SpeedMeters:
        case Type::RaceWithCar:
        case Type::ReachNextLeague:
        case Type::WinUsingTuningPart:
        case Type::WinUsingCarTier:
        case Type::WinUsingCarPR:
        case Type::CompleteMissions: return false;
        default: return true;
    }
}

// The order of the list is a contract with the language texts: entry 0 fills {0}, entry 1 fills
// {1}, and so on. Distances and speeds are stored in metres and km/h and converted here to the
// player's units, then rounded. An ident the catalogue does not know is used in place of the name.
std::vector<std::string> DailyMissionValue::GetLocalizationParameters(bool useRichParams) const {
    UnitSystem units;
    units.SetPreset(PlayerPrefsHelper::GetInt(PlayerPrefsHelper::PrefType::UnitSystemPreset));
    const InventoryData* inventory = InventoryData::instance();
    const std::string s = extraInfo ? extraInfo->s : "";
    auto distance = [&] {
        return std::to_string(RoundToInt(UnitSystem::GetDistanceConversion(
            static_cast<float>(target), UnitSystem::Distance::Meters, units.distanceUnit)));
    };
    std::vector<std::string> params;
    switch (type) {
        case Type::DriftMeters:
        case Type::NitroMeters: params = {distance(), units.GetDistanceText()}; break;
        case Type::SpeedMeters: {
            float speed = UnitSystem::GetSpeedConversion(static_cast<float>(extraInfo ? extraInfo->i : 0),
                                                         UnitSystem::Speed::Kmh, units.speedUnit);
            params = {distance(), units.GetDistanceText(), std::to_string(RoundToInt(speed)), units.GetSpeedText()};
            break;
        }
        case Type::RaceWithCar: {
            const CarData* car = inventory ? inventory->GetCarByIdent(s) : nullptr;
            params = {car ? car->modelName : s};
            break;
        }
        case Type::ReachNextLeague: {
            const LeagueData* league = inventory ? inventory->GetLeagueByIdent(s) : nullptr;
            params = {LocalizationUtil::Get(league ? league->keyName : s)};
            break;
        }
        case Type::WinUsingTuningPart: {
            const CarTuningPartData* part = inventory ? inventory->GetCarTuningPartByIdent(s) : nullptr;
            params = {LocalizationUtil::Get(part ? part->keyName : s)};
            break;
        }
        case Type::WinUsingCarTier: params = {s}; break;
        case Type::WinUsingCarPR: params = {std::to_string(rangeMin), std::to_string(rangeMax)}; break;
        case Type::CompleteMissions: break;
        default: params = {std::to_string(target)}; break;
    }
    // Markup is added last, after the values are converted and looked up, so it wraps the finished
    // text of each parameter.
    if (useRichParams) {
        for (std::string& p : params) p = RichText::Create(p).SetColor({1.0f, 0.0f, 0.0f, 1.0f}).ToString();
    }
    return params;
}

std::string DailyMissionValue::GetLocalization(bool useRichParams) const {
    const InventoryData* inventory = InventoryData::instance();
    const DailyMissionData* kind = inventory ? inventory->GetDailyMissionDataByType(type) : nullptr;
    const std::string key = kind ? kind->keyName : "";
    // A count of one reads in the singular ("<key>One") where the language data has that form.
    std::string text = target == 1 && IsPlainCount(type) ? StringExtensions::Localize(key + "One") : "";
    // Reached for other targets and kinds, and also when the language has no singular form for
    // this key.
    if (text.empty()) text = LocalizationUtil::Get(key);
    std::vector<std::string> params = GetLocalizationParameters(useRichParams);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const std::string place = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted text. A parameter that contained its own
        // placeholder would otherwise be replaced again without end.
        for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + params[i].size())) {
            text.replace(at, place.size(), params[i]);
        }
    }
    return text;
}

// The prize is drawn once here and stored, so the amount shown is the amount paid.
// CompleteMissions is tested first and gets its chest whatever difficulty the catalogue gives it.
DailyMission::DailyMission(DailyMissionValue value) : dailyMissionValue(std::move(value)) {
    const InventoryData* inventory = InventoryData::instance();
    const DailyMissionData* kind = inventory ? inventory->GetDailyMissionDataByType(dailyMissionValue.type) : nullptr;
    if (dailyMissionValue.type == Type::CompleteMissions) {
        prizeValue = PrizeValue::CreateChestPrize(kCompleteMissionsChest, "");
    } else if (kind && kind->difficulty == DailyMissionData::Difficulty::Hard) {
        prizeValue = PrizeValue::CreateCurrencyPrize({CurrencyType::Hard, PickUniform(kHardPrizes)});
    } else if (kind && kind->difficulty == DailyMissionData::Difficulty::Normal) {
        prizeValue = PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, PickUniform(kNormalPrizes)});
    } else if (kind && kind->difficulty == DailyMissionData::Difficulty::Easy) {
        prizeValue = PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, PickUniform(kEasyPrizes)});
    } else {
        prizeValue = PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, kOtherPrize});
    }
}

// Compares what the event reports with what the mission asks. For named kinds the strings must be
// equal; for SpeedMeters the reported speed must reach the required one; for WinUsingCarPR both
// ends of the range count. These kinds never match an event without extra info, while the
// remaining ones ignore it.
bool DailyMission::IsSpecialConditionMet(const DailyMissionValue::ExtraInfo* extraInfo) const {
    const auto& own = dailyMissionValue.extraInfo;
    switch (dailyMissionValue.type) {
        case Type::RaceWithCar:
        case Type::ReachNextLeague:
        case Type::WinUsingTuningPart:
        case Type::WinUsingCarTier: return extraInfo && own && extraInfo->s == own->s;
        case Type::SpeedMeters: return extraInfo && extraInfo->i >= (own ? own->i : 0);
        case Type::WinUsingCarPR:
            return extraInfo && dailyMissionValue.rangeMin <= extraInfo->i &&
                   extraInfo->i <= dailyMissionValue.rangeMax;
        default: return static_cast<int>(dailyMissionValue.type) >= 1 && static_cast<int>(dailyMissionValue.type) <= 26;
    }
}

void DailyMission::Notify(Type type, int quantity, const DailyMissionValue::ExtraInfo* extraInfo) {
    // A completed mission ignores further events, so completion is reported once. It also ends the
    // recursion when the CompleteMissions mission itself completes and notifies its own type.
    if (isCompleted || type != dailyMissionValue.type || !IsSpecialConditionMet(extraInfo)) return;
    // Progress stops at the target: 8 of 10 plus 5 gives 10. The saturating add keeps a large
    // quantity from overflowing before the cap applies.
    current = std::min(SaturatingAdd(current, quantity), dailyMissionValue.target);
    isCompleted = current >= dailyMissionValue.target;
    EventManager::Raise(&EventManager::onDailyMissionUpdated, this);
    if (isCompleted) {
        SendMission(AnalyticsManager::Event::mission_completed, dailyMissionValue);
        // Goes through the manager so that the CompleteMissions mission hears of it. Its target is
        // 3, one for each of the other missions in a full roll.
        PlayerStats::instance().dailyMissionsManager.Notify(Type::CompleteMissions, 1);
    }
}

bool DailyMission::Claim() {
    if (!isCompleted || isPrizeClaimed) return false;
    // Set before anything is paid, so a second call, even one made while the prize is being handed
    // out, returns false and pays nothing.
    isPrizeClaimed = true;
    SendMission(AnalyticsManager::Event::mission_claimed, dailyMissionValue);
    if (prizeValue.type == PrizeType::SoftCurrency || prizeValue.type == PrizeType::HardCurrency) {
        // The balance changes at once; the entry in pendingPrizes is added alongside it, so code
        // that handles that list must not credit the amount again.
        CurrencyManager::AddCurrency(prizeValue.currencyValue);
        PlayerStats::instance().pendingPrizes.push_back(prizeValue);
    } else if (prizeValue.type == PrizeType::Chest) {
        const InventoryData* inventory = InventoryData::instance();
        if (const ChestData* chest = inventory ? inventory->GetChestByIdent(prizeValue.chest.ident) : nullptr) {
            chest->ProcessChest(prizeValue.chest.carIdent, false, HardcodedChestID::None, 0, 10, true);
        }
    }
    EventManager::Raise(&EventManager::onDailyMissionUpdated, this);
    return true;
}

// Replaces the whole list, so pointers to earlier missions become invalid and unclaimed prizes go
// with them. Without a catalogue the list stays empty, the counter does not move and no event is
// raised.
void DailyMissionsManager::Roll() {
    dailyMissions.clear();
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return;
    std::vector<const DailyMissionData*> easy;
    std::vector<const DailyMissionData*> normal;
    std::vector<const DailyMissionData*> hard;
    for (const auto& kind : inventory->dailyMissions) {
        // CompleteMissions is added to the set by hand below, so it must not be drawn a second
        // time from a difficulty pool.
        if (kind->type == Type::CompleteMissions || !kind->isRollable) continue;
        if (!DailyMissionsRollHelper::IsDailyMissionDataAvailableForCurrentPlayerStats(*kind, numRolls)) continue;
        switch (kind->difficulty) {
            case DailyMissionData::Difficulty::Easy: easy.push_back(kind.get()); break;
            case DailyMissionData::Difficulty::Normal: normal.push_back(kind.get()); break;
            case DailyMissionData::Difficulty::Hard: hard.push_back(kind.get()); break;
        }
    }
    std::vector<const DailyMissionData*> kinds;
    auto byType = [&](Type t) { return inventory->GetDailyMissionDataByType(t); };
    // The very first roll is fixed: drive 1 race, spend 500 soft currency and upgrade 1 part, next
    // to the CompleteMissions mission. Later rolls draw one kind from each difficulty, and an
    // empty pool yields null.
    if (numRolls == 0) {
        kinds = {byType(Type::CompleteMissions), byType(Type::DriveRaces), byType(Type::SpendSoftCurrency),
                 byType(Type::UpgradeParts)};
    } else {
        kinds = {byType(Type::CompleteMissions), PickUniform(easy, static_cast<const DailyMissionData*>(nullptr)),
                 PickUniform(normal, static_cast<const DailyMissionData*>(nullptr)),
                 PickUniform(hard, static_cast<const DailyMissionData*>(nullptr))};
    }
    for (const DailyMissionData* kind : kinds) {
        // Skips kinds missing from the catalogue and empty pools, so the list can be shorter than
        // four.
        if (kind) dailyMissions.emplace_back(DailyMissionsRollHelper::GetDailyMissionValueForCurrentPlayerStats(*kind));
    }
    // Raised only after the values are built, since they read this counter; earlier, the first
    // roll would already compute its targets with 1.
    numRolls = SaturatingAdd(numRolls, 1);
    EventManager::Raise(&EventManager::onDailyMissionsRolled);
}

// This can run nested: a mission that completes calls it again with CompleteMissions while the
// outer loop is still under way. The inner pass reaches every mission, wherever the
// CompleteMissions one stands in the list.
void DailyMissionsManager::Notify(Type type, int quantity, const DailyMissionValue::ExtraInfo* extraInfo) {
    for (std::size_t i = 0; i < dailyMissions.size(); ++i) dailyMissions[i].Notify(type, quantity, extraInfo);
}

// Steps to the next reward and wraps to 0 once no reward has an order at or above the new index.
// With orders 0 to 6, index 6 becomes 7 and then 0. Without a catalogue the index also returns to
// 0.
void DailyRewardsManager::MoveIndex() {
    _dailyRewardIndex = SaturatingAdd(_dailyRewardIndex, 1);
    const InventoryData* inventory = InventoryData::instance();
    bool any = false;
    if (inventory) {
        for (const auto& reward : inventory->dailyRewards) any = any || reward->order >= _dailyRewardIndex;
    }
    if (!any) _dailyRewardIndex = 0;
    EventManager::Raise(&EventManager::onDailyRewardsManagerUpdated);
}

// A missing trigger means no reward has set a waiting time yet, so the first one can be claimed
// immediately.
bool DailyRewardsManager::IsAnyDailyRewardClaimable() const {
    PlayerStats& player = PlayerStats::instance();
    std::string key = PlayerStats::GetDailyRewardDateTriggerKey();
    return !player.ExistsDateTrigger(key) || player.IsDateTriggerReached(key);
}

bool DailyRewardsManager::IsDailyRewardClaimable(int index) const {
    return index == _dailyRewardIndex && IsAnyDailyRewardClaimable();
}

// Fails without changing anything when the index has no reward or the waiting time is not over.
// The prize is copied and the analytics event sent before the index moves, so both refer to the
// reward being claimed.
bool DailyRewardsManager::ClaimCurrentReward() {
    const InventoryData* inventory = InventoryData::instance();
    const DailyRewardData* reward = inventory ? inventory->GetDailyRewardDataWithIndex(_dailyRewardIndex) : nullptr;
    if (!reward || !IsAnyDailyRewardClaimable()) return false;
    PrizeValue prize = reward->prize;
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::daily_rewards_claimed,
                                           AnalyticsParameters::Create().Append("day", reward->order));
    MoveIndex();
    PlayerStats& player = PlayerStats::instance();
    if (prize.type == PrizeType::SoftCurrency || prize.type == PrizeType::HardCurrency) {
        CurrencyManager::AddCurrency(prize.currencyValue);
        player.pendingPrizes.push_back(prize);
    } else if (prize.type == PrizeType::Chest) {
        if (const ChestData* chest = inventory->GetChestByIdent(prize.chest.ident)) {
            chest->ProcessChest(prize.chest.carIdent, false, HardcodedChestID::None, 0, 10, true);
        }
    }
    // Starts the wait for the next reward. Without it the claim check would still pass and the
    // next reward could be taken straight away.
    player.SetTriggerForNextHourDayDate(PlayerStats::GetDailyRewardDateTriggerKey(), kDailyRewardHour);
    return true;
}

}  // namespace sv

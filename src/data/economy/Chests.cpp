/*
 * Turns a chest's weighted entries into concrete prizes and applies them to the player's progress.
 * ProcessChest drives the flow: it takes either a fixed list from the catalogue or one rolled
 * prize per entry, then hands them one by one to GrantPrize, which changes the player's record and
 * queues the prize in pendingPrizes. Rolling consults PlayerStats to find what the player's cars
 * can still use, while granting is a separate, later step. GetGuaranteedPrize stands apart from
 * that flow: it finds the smallest outcome of an entry without drawing and without looking at the
 * player.
 */
#include "data/economy/Chests.h"

#include <algorithm>
#include <climits>

#include "app/analytics/AnalyticsManager.h"
#include "core/Assertion.h"
#include "data/Rounding.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"

namespace sv {
namespace {

using RarityField = ProbabilityUtil::ProbabilityArrayElementField<RarityType>;

// Shared by the roll and the grant, which both refuse a chest as a prize.
constexpr const char* kChestInChest = "A chest cannot contain a chest as prize";

// These pick the payload out of a weighted element, so the same ProbabilityUtil calls serve lists
// of quantities and lists of rarities.
auto Quantity = [](const auto& e) { return e.quantity; };
auto Rarity = [](const auto& e) { return e.rarity; };

bool CarMatches(const std::string& carIdent, const CarStats& car) {
    return carIdent.empty() || carIdent == car.carIdent;
}

// The result points into the list, so callers copy the element before their local list goes away.
// Null stands for an empty list, which lets callers go on to a second list.
template <class T>
const T* PickUniform(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    // The index must stay below the size, so this relies on Range leaving out its upper bound: for
    // three elements, Range(0, 3) has to give 0, 1 or 2.
    return &list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// Granting and queueing go together: a branch that returns true has pushed the prize to
// pendingPrizes, and one that returns false has changed neither the record nor the queue. The
// lookups therefore come before the first change, and a new check belongs there too.
bool GrantPrize(const PrizeValue& prize, bool fromChestRoll, bool skipHardCurrency) {
    PlayerStats& player = PlayerStats::instance();
    switch (prize.type) {
        case PrizeType::SoftCurrency:
        case PrizeType::HardCurrency: {
            if (prize.type == PrizeType::HardCurrency && skipHardCurrency) return false;
            CurrencyManager::AddCurrency(prize.currencyValue);
            player.pendingPrizes.push_back(prize);
            return true;
        }
        case PrizeType::CommonBlueprints:
        case PrizeType::RareBlueprints:
        case PrizeType::EpicBlueprints:
        case PrizeType::LegendaryBlueprints: {
            CarStats* car = player.GetCarStatsByIdent(prize.blueprint.carIdent);
            if (!car) return false;  // An empty blueprint, or a car the player's record lacks: nothing.
            CarTuningPartStats* part = car->GetCarTuningPartStatsWithIdent(prize.blueprint.ident);
            // Both records are needed: the player's part takes the blueprints, and the catalogue's
            // part supplies the rarity that prices the surplus. Without a loaded catalogue the
            // blueprints are not granted either.
            const InventoryData* inventory = InventoryData::instance();
            const CarTuningPartData* data =
                inventory ? inventory->GetCarTuningPartByIdent(prize.blueprint.ident) : nullptr;
            if (!part || !data) return false;
            // The lower bound of 0 keeps a negative quantity from taking blueprints away, and the
            // saturating sum keeps a huge total from wrapping round.
            part->SetCollectedBlueprints(
                SaturatingAdd(part->collectedBlueprints(), std::max(0, prize.blueprint.quantity)), car->carIdent);
            // For a rolled prize, GetBlueprint has already split off the surplus; here it is
            // turned into soft currency by rarity. A rare prize with quantity 2 and
            // quantityCompensation 3 adds 2 blueprints and 3 * 50 = 150 soft currency.
            int compensation = RarityData::GetBlueprintCompensation(data->rarityType,
                                                                    std::max(0, prize.blueprint.quantityCompensation));
            if (compensation > 0) CurrencyManager::AddCurrency(CurrencyType::Soft, compensation);
            player.pendingPrizes.push_back(prize);
            return true;
        }
        case PrizeType::Skin: {
            CarStats* car = player.GetCarStatsByIdent(prize.skin.carIdent);
            const CarData* carData = car ? car->GetCarData() : nullptr;
            if (!carData) return false;
            // A skin that the car does not have stands for the car's default skin.
            car->PurchaseSkin(carData->GetSkinBySkinIdent(prize.skin.ident, true));
            player.pendingPrizes.push_back(prize);
            return true;
        }
        case PrizeType::CarWheel: {
            CarStats* car = player.GetCarStatsByIdent(prize.carWheel.carIdent);
            const CarData* carData = car ? car->GetCarData() : nullptr;
            const CarWheelData* wheels =
                carData ? carData->GetWheelDataByWheelIdent(prize.carWheel.ident, nullptr, false) : nullptr;
            // Wheels have no default to fall back on, as skins do: a failed lookup grants and
            // queues nothing.
            if (!wheels) return false;
            car->PurchaseWheels(wheels);
            player.pendingPrizes.push_back(prize);
            return true;
        }
        case PrizeType::Chest: Assertion::Fail(kChestInChest); return false;
        default:
            (void)fromChestRoll;
            Assertion::EnumFail(prize.type);
            return false;
    }
}

// RandomPrizeValue and GetGuaranteedPrize dereference the result without a check, which holds
// because they ask only from their four blueprint cases. Another blueprint type would need a case
// here as well as in those switches.
const std::vector<ChestPrizeData::ChestBlueprintProbability>* ChestPrizeData::BlueprintList(PrizeType type) const {
    switch (type) {
        case PrizeType::CommonBlueprints: return &commonBlueprintProbabilities;
        case PrizeType::RareBlueprints: return &rareBlueprintProbabilities;
        case PrizeType::EpicBlueprints: return &epicBlueprintProbabilities;
        case PrizeType::LegendaryBlueprints: return &legendaryBlueprintProbabilities;
        default: return nullptr;
    }
}

// Blueprints, skins and wheels are drawn in two stages: the weighted list yields a quantity or a
// rarity, then a helper picks the concrete item from the player's cars. The type is set first, so
// the result names its kind even when no item was found.
PrizeValue ChestPrizeData::RandomPrizeValue(const std::string& carIdent) const {
    PrizeValue prize;
    prize.type = type;
    switch (type) {
        case PrizeType::SoftCurrency:
        case PrizeType::HardCurrency: {
            const auto& list = type == PrizeType::SoftCurrency ? softCurrencyProbabilities : hardCurrencyProbabilities;
            auto drawn = ProbabilityUtil::GetRandomElementField(list, Quantity);
            prize.currencyValue =
                CurrencyValue(type == PrizeType::SoftCurrency ? CurrencyType::Soft : CurrencyType::Hard,
                              drawn.isDefault ? 0 : drawn.value);
            break;
        }
        case PrizeType::CommonBlueprints:
        case PrizeType::RareBlueprints:
        case PrizeType::EpicBlueprints:
        case PrizeType::LegendaryBlueprints: {
            auto drawn = ProbabilityUtil::GetRandomElementField(*BlueprintList(type), Quantity);
            // A default draw is passed on as 0, for which GetBlueprint returns an empty blueprint.
            prize.blueprint = GetBlueprint(type, carIdent, drawn.isDefault ? 0 : drawn.value);
            break;
        }
        case PrizeType::Skin:
            prize.skin = GetAvailableSkin(carIdent, ProbabilityUtil::GetRandomElementField(skinProbabilities, Rarity));
            break;
        case PrizeType::CarWheel:
            prize.carWheel =
                GetAvailableCarWheel(carIdent, ProbabilityUtil::GetRandomElementField(carWheelProbabilities, Rarity));
            break;
        case PrizeType::Chest: Assertion::Fail(kChestInChest); break;  // no payload
        default: Assertion::EnumFail(type); break;                     // no payload
    }
    return prize;
}

// Candidates are pairs of a car and a tuning part, drawn with equal chance, so a car with three
// parts of the rarity is three times as likely to come up as a car with one. A part that needs no
// more blueprints stays a candidate; its share goes to compensation.
PrizeValue::Blueprint ChestPrizeData::GetBlueprint(PrizeType blueprintType, const std::string& carIdent, int quantity) {
    if (quantity <= 0) return {};
    RarityType rarity = PrizeValue::Blueprint::GetRarityFromPrizeValueType(blueprintType);
    std::vector<PrizeValue::Blueprint> candidates;
    for (const auto& car : PlayerStats::instance().carsStats) {
        if (!car || !CarMatches(carIdent, *car)) continue;
        const CarData* data = car->GetCarData();
        if (!data) continue;
        for (const CarTuningPartLevelPath& path : data->tuningParts) {
            if (!path.carTuningPartData) continue;
            // This lookup stands before the rarity test, so a missing record is logged for parts
            // of other rarities too.
            const CarTuningPartStats* part = car->GetCarTuningPartStatsWithIdent(path.carTuningPartData->ident);
            if (!part) {
                Log::Warning("No CarTuningPartsStats with ident '{}' for car '{}'", path.carTuningPartData->ident,
                             car->carIdent);
                continue;
            }
            if (path.carTuningPartData->rarityType != rarity) continue;
            // The limit is compared with the total collected. With a limit of 10, 8 collected and
            // 5 offered, 8 + 5 - 10 = 3 are surplus, so the candidate carries 2 blueprints and 3
            // for compensation. With 12 collected the result 7 is clamped to 5, and nothing but
            // compensation remains. Widening before the addition keeps the sum from overflowing an
            // int.
            long long room = path.MaxBlueprintsRequiredForCurrentLevel(part->level);
            // The surplus lies between none and the whole offer.
            long long surplus = std::clamp<long long>(
                static_cast<long long>(part->collectedBlueprints()) + quantity - room, 0, quantity);
            candidates.push_back({path.carTuningPartData->ident, car->carIdent, quantity - static_cast<int>(surplus),
                                  static_cast<int>(surplus)});
        }
    }
    const PrizeValue::Blueprint* pick = PickUniform(candidates);
    return pick ? *pick : PrizeValue::Blueprint{};
}

// Searches in two tiers: skins of exactly the drawn rarity, then skins of any lower one. For Epic
// the first list holds Epic skins and the second Common and Rare ones; a Legendary skin is in
// neither.
PrizeValue::Skin ChestPrizeData::GetAvailableSkin(const std::string& carIdent, RarityField rarity) {
    if (rarity.isDefault) return {};
    std::vector<PrizeValue::Skin> first;
    std::vector<PrizeValue::Skin> second;
    for (const auto& car : PlayerStats::instance().carsStats) {
        if (!car || !CarMatches(carIdent, *car)) continue;
        const CarData* data = car->GetCarData();
        if (!data) continue;
        std::string defaultIdent = data->GetDefaultSkinIdent();
        for (const auto& skin : data->skins) {
            // The default skin is left out even when it is not recorded as purchased, so it is
            // never rolled as a prize.
            if (car->IsSkinPurchased(skin.get()) || skin->ident == defaultIdent) continue;
            if (skin->rarity == rarity.value) {
                first.push_back({skin->ident, car->carIdent, RarityType::Common});
            } else if (static_cast<int>(skin->rarity) < static_cast<int>(rarity.value)) {
                second.push_back({skin->ident, car->carIdent, RarityType::Common});
            }
        }
    }
    // The second list counts only when the first is empty; its skins are equally likely, whatever
    // their rarity. If both are empty, the prize has no skin.
    if (const auto* pick = PickUniform(first)) return *pick;
    if (const auto* pick = PickUniform(second)) return *pick;
    return {};
}

// The same two-tier search as GetAvailableSkin, over the wheels listed for the car.
PrizeValue::CarWheel ChestPrizeData::GetAvailableCarWheel(const std::string& carIdent, RarityField rarity) {
    if (rarity.isDefault) return {};
    std::vector<PrizeValue::CarWheel> first;
    std::vector<PrizeValue::CarWheel> second;
    for (const auto& car : PlayerStats::instance().carsStats) {
        if (!car || !CarMatches(carIdent, *car)) continue;
        const CarData* data = car->GetCarData();
        if (!data) continue;
        // The wheels that belong to the default skin are excluded in the same way as purchased
        // ones.
        const CarSkin* defaultSkin = data->GetDefaultSkin();
        std::string defaultWheels = defaultSkin ? defaultSkin->defaultWheelsIdent : "";
        for (const CarWheelData* wheel : data->wheels) {
            if (car->IsWheelsPurchased(wheel) || wheel->ident == defaultWheels) continue;
            if (wheel->rarity == rarity.value) {
                first.push_back({wheel->ident, car->carIdent, RarityType::Common});
            } else if (static_cast<int>(wheel->rarity) < static_cast<int>(rarity.value)) {
                second.push_back({wheel->ident, car->carIdent, RarityType::Common});
            }
        }
    }
    if (const auto* pick = PickUniform(first)) return *pick;
    if (const auto* pick = PickUniform(second)) return *pick;
    return {};
}

// The result is overwritten at once, so the caller's earlier value is lost even when this returns
// false. Blueprints, skins and wheels get only their least quantity or rarity; no car or item is
// named, because none is drawn.
bool ChestPrizeData::GetGuaranteedPrize(bool isPurchased, PrizeValue& out) const {
    out = PrizeValue();
    out.type = type;
    // Both comparisons are negative when the first value is smaller. The rarity numbers grow with
    // rarity, so Rare against Epic gives 5 - 10 = -5.
    std::function<int(int, int)> byQuantity = [](int a, int b) { return a - b; };
    std::function<int(RarityType, RarityType)> byRarity = [](RarityType a, RarityType b) {
        return static_cast<int>(a) - static_cast<int>(b);
    };
    switch (type) {
        case PrizeType::SoftCurrency:
        case PrizeType::HardCurrency: {
            // Matches ProcessChest, which passes isPurchased to GrantPrize as skipHardCurrency:
            // what will not be granted must not be promised.
            if (type == PrizeType::HardCurrency && isPurchased) return false;
            const auto& list = type == PrizeType::SoftCurrency ? softCurrencyProbabilities : hardCurrencyProbabilities;
            auto least = ProbabilityUtil::GetMinimumElementField(list, Quantity, byQuantity);
            if (least.isDefault) return false;
            out.currencyValue =
                CurrencyValue(type == PrizeType::SoftCurrency ? CurrencyType::Soft : CurrencyType::Hard, least.value);
            return true;
        }
        case PrizeType::CommonBlueprints:
        case PrizeType::RareBlueprints:
        case PrizeType::EpicBlueprints:
        case PrizeType::LegendaryBlueprints: {
            auto least = ProbabilityUtil::GetMinimumElementField(*BlueprintList(type), Quantity, byQuantity);
            if (least.isDefault) return false;
            out.blueprint.quantity = least.value;
            return true;
        }
        case PrizeType::Skin: {
            auto least = ProbabilityUtil::GetMinimumElementField(skinProbabilities, Rarity, byRarity);
            if (least.isDefault) return false;
            out.skin.rarityType = least.value;
            return true;
        }
        case PrizeType::CarWheel: {
            auto least = ProbabilityUtil::GetMinimumElementField(carWheelProbabilities, Rarity, byRarity);
            if (least.isDefault) return false;
            out.carWheel.rarityType = least.value;
            return true;
        }
        default: return true;  // A prize of that type without payload.
    }
}

// The car ident steers the roll, the analytics event and the chest prize; fixed prizes carry their
// own idents and ignore it.
void ChestData::ProcessChest(const std::string& carIdent, bool isPurchased, HardcodedChestID hardcodedChestID,
                             int price, int slot, bool addChestPrize) const {
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::pack_opened,
                                           AnalyticsParameters::Create()
                                               .Append("pack_type", ident)
                                               .Append("pack_slot", slot)
                                               .Append("pack_price", price)
                                               .Append("car_id", carIdent.empty() ? std::string("none") : carIdent));
    PlayerStats& player = PlayerStats::instance();
    player.dailyMissionsManager.Notify(DailyMissionType::OpenChests, 1);
    // Queued directly, because GrantPrize refuses chest prizes, and before the loop below, so that
    // the chest precedes its contents in the queue.
    if (addChestPrize) player.pendingPrizes.push_back(PrizeValue::CreateChestPrize(ident, carIdent));
    std::vector<PrizeValue> prizes;
    const InventoryData* inventory = InventoryData::instance();
    // The chest is rolled as usual when the id is None, the catalogue is not loaded, or the fixed
    // list is absent or empty.
    const std::vector<PrizeValue>* fixed = hardcodedChestID != HardcodedChestID::None && inventory
                                               ? inventory->GetPrizeValuesByHardcodedChestID(hardcodedChestID)
                                               : nullptr;
    if (fixed && !fixed->empty()) {
        prizes = *fixed;  // Copies: granting never touches the design records.
    } else {
        // The rolls finish before the first grant, so they see the player's cars as they were
        // before this chest's prizes.
        for (const ChestPrizeData& entry : prizeDatas) prizes.push_back(entry.RandomPrizeValue(carIdent));
    }
    // The result is ignored: a prize that cannot be granted is passed over and the rest still
    // follow.
    for (const PrizeValue& prize : prizes) GrantPrize(prize, true, isPurchased);
}

}  // namespace sv

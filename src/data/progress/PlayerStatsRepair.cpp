/*
 * Brings a loaded record in line with the catalogue, so that later code does not meet idents or
 * positions that the catalogue cannot resolve. Plain value repairs come first and need no
 * catalogue; after them the cars repair themselves, the lists of prizes, offers and missions lose
 * their unknown entries, and stale indices return to 0. The helpers are predicates that answer
 * whether an entry is known, and DropUnknown applies them to a list.
 */
#include <algorithm>
#include <cmath>

#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Log.h"

namespace sv {
namespace {

// The car is looked up first, as the part is sought within that car; a part that exists on another
// car does not count.
bool KnownCarPart(const InventoryData& inv, const std::string& carIdent, const std::string& partIdent) {
    const CarData* car = inv.GetCarByIdent(carIdent);
    return car && car->GetCarTuningPartLevelPathFromIdent(partIdent);
}

// Whether a pending prize names only records that the catalogue holds.
bool PrizeIsKnown(const InventoryData& inv, const PrizeValue& p) {
    // A loaded type can be a number without an enumerator. It matches no case, reaches the final
    // return and counts as unknown.
    switch (p.type) {
        case PrizeType::SoftCurrency:
        case PrizeType::HardCurrency:
        case PrizeType::CupPoints:
        case PrizeType::LeaguePoints: return true;
        case PrizeType::CommonBlueprints:
        case PrizeType::RareBlueprints:
        case PrizeType::EpicBlueprints:
        case PrizeType::LegendaryBlueprints: return KnownCarPart(inv, p.blueprint.carIdent, p.blueprint.ident);
        case PrizeType::Skin: return inv.GetCarSkinByIdent(p.skin.carIdent, p.skin.ident) != nullptr;
        case PrizeType::CarWheel: {
            const CarData* car = inv.GetCarByIdent(p.carWheel.carIdent);
            return car && car->GetWheelDataByWheelIdent(p.carWheel.ident, nullptr, false);
        }
        case PrizeType::Car:
        case PrizeType::UnlockCar: return inv.GetCarByIdent(p.carIdent) != nullptr;
        case PrizeType::Chest:
            // The car of a chest is optional: an empty ident passes, while a filled one must
            // exist.
            return inv.GetChestByIdent(p.chest.ident) &&
                   (p.chest.carIdent.empty() || inv.GetCarByIdent(p.chest.carIdent));
    }
    return false;
}

bool MissionIsKnown(const InventoryData& inv, const DailyMission& m) {
    int type = static_cast<int>(m.dailyMissionValue.type);
    // Types outside 1 to 26 are rejected before the parameter is looked at: 0 and 27 both fail.
    if (type < 1 || type > 26) return false;
    const std::string param = m.dailyMissionValue.extraInfo ? m.dailyMissionValue.extraInfo->s : "";
    switch (m.dailyMissionValue.type) {
        case DailyMissionType::RaceWithCar:
            if (!inv.GetCarByIdent(param)) return false;
            break;
        case DailyMissionType::WinUsingTuningPart:
            if (!inv.GetCarTuningPartByIdent(param)) return false;
            break;
        case DailyMissionType::ReachNextLeague:
            if (!inv.GetLeagueByIdent(param)) return false;
            break;
        default: break;
    }
    // A mission whose prize is unknown is dropped as a whole.
    return PrizeIsKnown(inv, m.prizeValue);
}

// Keeps the items for which `known` is true, in their order, and logs one line per list: two
// unknown prizes out of five give a count of 2.
template <class T, class Pred>
void DropUnknown(std::vector<T>& list, Pred known, const char* what) {
    std::size_t before = list.size();
    std::erase_if(list, [&](const T& item) { return !known(item); });
    if (list.size() != before) {
        Log::Warning("[PlayerStats] Dropped {} {} that name records the game no longer has", before - list.size(),
                     what);
    }
}

}  // namespace

void PlayerStats::RepairAgainstCatalogue() {
    // Must come before the loop over the cars below, which dereferences each pointer.
    std::erase_if(carsStats, [](const auto& c) { return !c; });
    // Clamping does not remove NaN, so this test comes first. Infinity also becomes 0 here, while
    // a finite 1.7 is clamped to 1.
    if (!std::isfinite(cupDifficultyFactor)) cupDifficultyFactor = 0.0f;
    cupDifficultyFactor = std::clamp(cupDifficultyFactor, 0.0f, 1.0f);
    numCups = std::max(numCups, 0);
    const InventoryData* inventory = InventoryData::instance();
    // Without a catalogue each lookup would be impossible, so the lists and indices stay as
    // loaded.
    if (!inventory) return;
    const InventoryData& inv = *inventory;

    // Unknown cars stay in the record (and the file) but take no part in the game.
    for (const auto& car : carsStats) car->RepairAgainstDesign();

    DropUnknown(
        pendingPrizes, [&](const PrizeValue& p) { return PrizeIsKnown(inv, p); }, "pending prizes");
    DropUnknown(
        currentShopCars,
        [&](const ShopCars& o) { return inv.GetCarOfferWithCarAndSkinIdent(o.carIdent, o.skinIdent) != nullptr; },
        "car offers");
    DropUnknown(
        currentShopBlueprints,
        [&](const ShopBlueprints& o) { return KnownCarPart(inv, o.carIdent, o.carTuningPartIdent); },
        "blueprint offers");
    DropUnknown(
        currentShopChests,
        [&](const ShopChests& o) {
            return inv.GetChestByIdent(o.chestIdent) && (o.carIdent.empty() || inv.GetCarByIdent(o.carIdent));
        },
        "chest offers");
    DropUnknown(
        dailyMissionsManager.dailyMissions, [&](const DailyMission& m) { return MissionIsKnown(inv, m); },
        "daily missions");

    int beltSize = static_cast<int>(inv.chestConveyorBelt.chestInfos.size());
    // With 8 entries, index 7 stays and 8 becomes 0. The lower bound of 1 lets index 0 stand for
    // an empty belt.
    if (chestConveyorBeltIndex < 0 || chestConveyorBeltIndex >= std::max(beltSize, 1)) chestConveyorBeltIndex = 0;
    if (!inv.GetDailyRewardDataWithIndex(dailyRewardsManager._dailyRewardIndex))
        dailyRewardsManager._dailyRewardIndex = 0;
}

}  // namespace sv

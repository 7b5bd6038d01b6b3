/*
 * Turns a shop item into progress: cars, skins, wheels, blueprints and currencies are applied to
 * PlayerStats and queued as pending prizes, while chests are handed to their own processing. Each
 * product is handled by itself, so an unknown one is logged and skipped without undoing or
 * stopping the rest. CreditBlueprints does the blueprint part and reports through its output
 * parameter what was credited. The remaining functions answer whether an offer or its skin is
 * already owned.
 */
#include "data/economy/ShopItems.h"

#include <algorithm>

#include "data/Rounding.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Log.h"

namespace sv {

bool CreditBlueprints(const std::string& carIdent, const std::string& partIdent, int offered, PrizeValue& prize) {
    CarStats* car = PlayerStats::instance().GetCarStatsByIdent(carIdent);
    const CarData* carData = car ? car->GetCarData() : nullptr;
    const CarTuningPartLevelPath* path = carData ? carData->GetCarTuningPartLevelPathFromIdent(partIdent) : nullptr;
    CarTuningPartStats* part = car ? car->GetCarTuningPartStatsWithIdent(partIdent) : nullptr;
    // Each lookup above yields null when the one before it failed, so this single test covers them
    // all. It comes before any change, so a false result leaves the part, the balance and the
    // prize untouched.
    if (!path || !part || !path->carTuningPartData || offered <= 0) return false;
    // With a maximum of 50, 45 collected and 10 offered, the surplus is 5 and 5 are credited. With
    // 60 already collected the excess of 20 is cut to the 10 offered, and nothing is credited.
    long long room = path->MaxBlueprintsRequiredForCurrentLevel(part->level);
    // Never more surplus than was offered, so the credited quantity is never negative.
    int surplus = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(part->collectedBlueprints()) + offered - room, 0, offered));
    part->SetCollectedBlueprints(SaturatingAdd(part->collectedBlueprints(), offered - surplus), carIdent);
    RarityType rarity = path->carTuningPartData->rarityType;
    int compensation = RarityData::GetBlueprintCompensation(rarity, surplus);
    if (compensation > 0) CurrencyManager::AddCurrency(CurrencyType::Soft, compensation);
    // The record holds the number of surplus blueprints, not the soft currency paid for them.
    prize = PrizeValue::CreateBlueprintPrize(RarityData::GetPrizeValueType(rarity),
                                             {partIdent, carIdent, offered - surplus, surplus});
    return true;
}

void ShopItemData::ProcessPurchase(bool isFreeChest, HardcodedChestID hardcodedChestID) const {
    PlayerStats& player = PlayerStats::instance();
    for (const CarItem& item : productCars) {
        // An empty ident is an unused slot and is skipped silently; an ident that the lookups do
        // not know is logged.
        if (item.productCarIdent.empty()) continue;
        CarStats* car = player.GetCarStatsByIdent(item.productCarIdent);
        const CarData* carData = car ? car->GetCarData() : nullptr;
        if (!carData) {
            Log::Warning("[ShopItemData] {}: unknown car '{}' skipped", ident, item.productCarIdent);
            continue;
        }
        car->Unlock();
        car->Purchase("Shop");
        player.pendingPrizes.push_back(PrizeValue::CreateCarPrize(PrizeType::Car, item.productCarIdent));
        // Skin and wheels are optional extras: when a lookup gives null, the car is still granted
        // and no prize is queued for the missing piece.
        if (const CarSkin* skin = carData->GetSkinBySkinIdent(item.productSkinIdent, false)) {
            car->PurchaseSkin(skin);
            player.pendingPrizes.push_back(PrizeValue::CreateSkinPrize({skin->ident, car->carIdent, skin->rarity}));
        }
        if (const CarWheelData* wheels = carData->GetWheelDataByWheelIdent(item.productWheelIdent, nullptr, false)) {
            car->PurchaseWheels(wheels);
            player.pendingPrizes.push_back(
                PrizeValue::CreateWheelPrize({wheels->ident, car->carIdent, wheels->rarity}));
        }
    }
    for (const BlueprintItem& item : productBlueprints) {
        // Incomplete entries and quantities of zero or less are dropped here, so a refusal below
        // points to the car or the part, not to the amount.
        if (item.productCarIdent.empty() || item.productTuningPartIdent.empty() || item.productQuantity <= 0) continue;
        PrizeValue prize;
        if (CreditBlueprints(item.productCarIdent, item.productTuningPartIdent, item.productQuantity, prize)) {
            player.pendingPrizes.push_back(prize);
        } else {
            Log::Warning("[ShopItemData] {}: no tuning part '{}' on car '{}'", ident, item.productTuningPartIdent,
                         item.productCarIdent);
        }
    }
    for (const CurrencyValue& currency : productCurrencies) {
        player.pendingPrizes.push_back(PrizeValue::CreateCurrencyPrize(currency));
        CurrencyManager::AddCurrency(currency);
    }
    const InventoryData* inventory = InventoryData::instance();
    for (const ChestValue& value : productChests) {
        const ChestData* chest = inventory ? inventory->GetChestByIdent(value.chestIdent) : nullptr;
        if (!chest) {
            Log::Warning("[ShopItemData] {}: unknown chest '{}' skipped", ident, value.chestIdent);
            continue;
        }
        // The free flag goes in negated, so it is true for a chest that was paid for. No pending
        // prize is queued here for the chest itself.
        chest->ProcessChest(value.carIdent, !isFreeChest, hardcodedChestID, price.quantity, 0, true);
    }
}

// Matched by ident against the player's list of purchased offers. ProcessPurchase does not write
// to that list itself, so granting an item is not what marks it here.
bool ShopItemData::IsSold() const {
    const auto& sold = PlayerStats::instance().purchasedCarOffers;
    return std::find(sold.begin(), sold.end(), ident) != sold.end();
}

bool CarOfferData::IsSkinPurchased() const {
    CarStats* car = PlayerStats::instance().GetCarStatsByIdent(carIdent);
    if (!car) return false;
    const CarData* data = car->GetCarData();
    return data && car->IsSkinPurchased(data->GetSkinBySkinIdent(skinIdent, true));
}

}  // namespace sv

/*
 * Builds prize records by starting from an empty PrizeValue, setting its type and filling the one
 * payload that belongs to it. Nothing is granted or queued here; that is left to the callers.
 */
#include "data/economy/PrizeValue.h"

#include "engine/platform/Log.h"

namespace sv {

RarityType PrizeValue::Blueprint::GetRarityFromPrizeValueType(PrizeType type) {
    switch (type) {
        case PrizeType::CommonBlueprints:
        case PrizeType::RareBlueprints:
        case PrizeType::EpicBlueprints:
        // Relies on the enumerators' numbers: 2, 3, 4 and 5 become 0, 5, 10 and 15. Renumbering
        // the blueprint types would change the rarities without a compile error.
        case PrizeType::LegendaryBlueprints: return static_cast<RarityType>(static_cast<int>(type) * 5 - 10);
        default: return RarityType::Common;
    }
}

PrizeValue PrizeValue::CreateCurrencyPrize(CurrencyValue currency) {
    PrizeValue prize;
    // Stored before the type is chosen, so the currency and its amount are kept even when no prize
    // type matches.
    prize.currencyValue = currency;
    switch (currency.currencyType) {
        case CurrencyType::Soft: prize.type = PrizeType::SoftCurrency; break;
        case CurrencyType::Hard: prize.type = PrizeType::HardCurrency; break;
        case CurrencyType::Scrap: Log::Error("Currency type not found: Scrap"); break;
        default: Log::Error("Currency type not found: {}", static_cast<int>(currency.currencyType)); break;
    }
    return prize;
}

// The caller names the type because both Car and UnlockCar prizes are about a car.
PrizeValue PrizeValue::CreateCarPrize(PrizeType type, std::string carIdent) {
    PrizeValue prize;
    prize.type = type;
    prize.carIdent = std::move(carIdent);
    return prize;
}

PrizeValue PrizeValue::CreateChestPrize(std::string chestIdent, std::string carIdent) {
    PrizeValue prize;
    prize.type = PrizeType::Chest;
    prize.chest = {std::move(chestIdent), std::move(carIdent)};
    return prize;
}

PrizeValue PrizeValue::CreateBlueprintPrize(PrizeType type, Blueprint blueprint) {
    PrizeValue prize;
    prize.type = type;
    prize.blueprint = std::move(blueprint);
    return prize;
}

PrizeValue PrizeValue::CreateSkinPrize(Skin skin) {
    PrizeValue prize;
    prize.type = PrizeType::Skin;
    prize.skin = std::move(skin);
    return prize;
}

PrizeValue PrizeValue::CreateWheelPrize(CarWheel wheel) {
    PrizeValue prize;
    prize.type = PrizeType::CarWheel;
    prize.carWheel = std::move(wheel);
    return prize;
}

}  // namespace sv

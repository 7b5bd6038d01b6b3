#pragma once

#include <string>

#include "data/economy/Currency.h"

namespace sv {

/// What a prize is; `PrizeValue::Type` aliases this. Saved as these numbers.
enum class PrizeType : int {
    SoftCurrency = 0,
    HardCurrency = 1,
    CommonBlueprints = 2,
    RareBlueprints = 3,
    EpicBlueprints = 4,
    LegendaryBlueprints = 5,
    Skin = 6,
    CarWheel = 7,
    Car = 8,
    UnlockCar = 9,
    Chest = 10,
    CupPoints = 11,
    LeaguePoints = 12,
};

/// Anything the player receives. Granting applies it to the progress at once; the pending list only records what
/// to show. Only the payload that `type` selects has meaning; the others stay empty (and are saved empty).
struct PrizeValue {
    using Type = PrizeType;

    struct Blueprint {
        std::string ident;  ///< The tuning part.
        std::string carIdent;
        int quantity = 0;              ///< Blueprints credited to the part.
        int quantityCompensation = 0;  ///< Surplus blueprints paid out in soft currency instead.

        /// The rarity of a blueprint prize type (type x 5 - 10); Common for any other type.
        static RarityType GetRarityFromPrizeValueType(PrizeType type);
    };
    struct Skin {
        std::string ident;
        std::string carIdent;
        RarityType rarityType = RarityType::Common;
    };
    struct CarWheel {
        std::string ident;
        std::string carIdent;
        RarityType rarityType = RarityType::Common;
    };
    struct Chest {
        std::string ident;
        std::string carIdent;  ///< The car that the chest's car-bound prizes are for; empty for any car.
    };
    struct CupPoints {
        int currentPoints = 0;
        int targetPoints = 0;
    };
    struct LeaguePoints {
        int currentPoints = 0;
        int targetPoints = 0;
    };

    Type type = Type::SoftCurrency;
    CurrencyValue currencyValue;
    Blueprint blueprint;
    Skin skin;
    CarWheel carWheel;
    Chest chest;
    std::string carIdent;
    CupPoints cupPoints;
    LeaguePoints leaguePoints;

    /// A prize holding `currency`: SoftCurrency or HardCurrency by its type; another currency logs
    /// "Currency type not found: " and its name, and the prize stays SoftCurrency.
    static PrizeValue CreateCurrencyPrize(CurrencyValue currency);
    static PrizeValue CreateCarPrize(PrizeType type, std::string carIdent);
    static PrizeValue CreateChestPrize(std::string chestIdent, std::string carIdent);
    static PrizeValue CreateBlueprintPrize(PrizeType type, Blueprint blueprint);
    static PrizeValue CreateSkinPrize(Skin skin);
    static PrizeValue CreateWheelPrize(CarWheel wheel);
};

}  // namespace sv

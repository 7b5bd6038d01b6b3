#pragma once

#include <glm/vec4.hpp>
#include <string>

namespace sv {

class Sprite;

/// The three currencies; `CurrencyData::Type` aliases this. Saved as these numbers.
enum class CurrencyType : int { Soft = 0, Hard = 1, Scrap = 2 };

/// How an amount is written next to its icon.
enum class CurrencyFormat : int { Normal = 0, Spaced = 1 };

/// The design record of one currency.
struct CurrencyData {
    using Type = CurrencyType;

    Type type = Type::Soft;
    std::string keyName;
    std::string sprite;  ///< Name of the currency's icon.
    std::string analyticsId;
    /// Units of this currency that one unit of hard currency buys; 0 or less: it cannot be bought that way.
    int hardConversion = 1;
};

/// An amount of one currency: prices, prizes, products.
struct CurrencyValue {
    CurrencyValue() = default;
    CurrencyValue(CurrencyType type, int amount) : currencyType(type), quantity(amount) {}

    CurrencyType currencyType = CurrencyType::Soft;
    int quantity = 0;

    /// The icon colour of a currency (teal soft, gold hard, white scrap).
    static glm::vec4 DefaultColorFromType(CurrencyType type);

    /// The vertical offset of the icon, in em: "-0.5em" is {true, 0, 5}.
    struct VOffset {
        bool isNegative = false;
        int points = 0;
        int decimalPoints = 0;
    };
    /// Rich text: the icon (sized, coloured, offset), then an optional space and the plain number, unbreakable.
    static std::string AsText(CurrencyFormat format, CurrencyType type, int quantity, glm::vec4 iconColor,
                              bool sizeInPercent, int iconSize, VOffset vOffset);
    static std::string AsText(CurrencyFormat format, CurrencyType type, int quantity, glm::vec4 iconColor);
    static std::string AsText(CurrencyFormat format, CurrencyType type, int quantity);
    std::string AsText(CurrencyFormat format) const;
    std::string AsText(CurrencyFormat format, glm::vec4 iconColor) const;
    std::string AsText(CurrencyFormat format, bool sizeInPercent, int iconSize, VOffset vOffset) const;
    std::string AsText(CurrencyFormat format, bool sizeInPercent, int iconSize) const;

    /// For one currency the order of the quantities; across currencies hard is greater, scrap smaller, soft equal.
    int CompareTo(const CurrencyValue* other) const;
};

/// The rarities of skins, wheels, tuning parts and chests; `RarityData::RarityType` aliases this.
enum class RarityType : int { Common = 0, Rare = 5, Epic = 10, Legendary = 15 };

enum class PrizeType : int;

/// The design record of one rarity.
struct RarityData {
    using RarityType = sv::RarityType;

    RarityType type = RarityType::Common;
    std::string keyName;
    glm::vec4 color{1.0f};

    /// The blueprint prize type of a rarity.
    static PrizeType GetPrizeValueType(RarityType type);
    PrizeType GetPrizeValueType() const { return GetPrizeValueType(type); }
    /// Soft currency paid for `quantity` blueprints that a tuning part can no longer use.
    static int GetBlueprintCompensation(RarityType type, int quantity);
    int GetBlueprintCompensation() const { return GetBlueprintCompensation(type, 1); }
    static std::string GetStringFromRarityType(RarityType type);
};

}  // namespace sv

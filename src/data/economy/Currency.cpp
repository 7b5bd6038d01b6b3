/*
 * Formats currency amounts as rich text, compares them, and maps rarities to blueprint prize
 * types, compensation and names. The AsText overloads fill in defaults step by step until they
 * reach the longest one, which builds the string. The mappings keep no state and give a fallback
 * for a number outside their enumeration.
 */
#include "data/economy/Currency.h"

#include <fmt/format.h>

#include <cmath>

#include "data/Rounding.h"
#include "data/economy/PrizeValue.h"

namespace sv {
namespace {

// Sprite indices of the currency icons in the text's sprite sheet.
int SpriteIndex(CurrencyType type) {
    switch (type) {
        case CurrencyType::Soft: return 1;
        case CurrencyType::Hard: return 0;
        case CurrencyType::Scrap: return 2;
    }
    // Reached only by a number outside the enumeration; AsText then leaves out the sprite but
    // keeps the tags around it.
    return -1;
}

// Clamping keeps the result within 0 to 255, so it fits the two hex digits AsText gives it. The
// hard currency's green of 0.77 becomes 196, written C4.
int Channel(float c) {
    return RoundToInt(Clamp01(c) * 255.0f);
}

}  // namespace

glm::vec4 CurrencyValue::DefaultColorFromType(CurrencyType type) {
    switch (type) {
        case CurrencyType::Soft: return {0.1f, 0.75f, 0.64f, 1.0f};
        case CurrencyType::Hard: return {1.0f, 0.77f, 0.0f, 1.0f};
        case CurrencyType::Scrap: return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

// The tags are wrapped from the inside out, and the number is added after the icon's tags are
// closed, so size, colour and offset touch the icon alone.
std::string CurrencyValue::AsText(CurrencyFormat format, CurrencyType type, int quantity, glm::vec4 iconColor,
                                  bool sizeInPercent, int iconSize, VOffset vOffset) {
    std::string icon;
    if (int index = SpriteIndex(type); index >= 0) icon = fmt::format("<sprite index={} tint=1>", index);
    icon = fmt::format("<size={}{}>{}</size>", iconSize, sizeInPercent ? "%" : "", icon);
    icon = fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", Channel(iconColor.x), Channel(iconColor.y),
                       Channel(iconColor.z), Channel(iconColor.w), icon);
    // The sign is a flag of its own because an integer 0 cannot carry a minus, as -0.5 needs. The
    // decimals are printed as they stand: 5 means .5, not .05.
    icon = fmt::format("<voffset={}{}.{}em>{}</voffset>", vOffset.isNegative ? "-" : "", vOffset.points,
                       vOffset.decimalPoints, icon);
    std::string text = icon + (format == CurrencyFormat::Spaced ? " " : "") + std::to_string(quantity);
    return "<nobr>" + text + "</nobr>";
}

std::string CurrencyValue::AsText(CurrencyFormat format, CurrencyType type, int quantity, glm::vec4 iconColor) {
    return AsText(format, type, quantity, iconColor, true, 100, {});
}

std::string CurrencyValue::AsText(CurrencyFormat format, CurrencyType type, int quantity) {
    return AsText(format, type, quantity, DefaultColorFromType(type));
}

std::string CurrencyValue::AsText(CurrencyFormat format) const {
    return AsText(format, currencyType, quantity);
}

std::string CurrencyValue::AsText(CurrencyFormat format, glm::vec4 iconColor) const {
    return AsText(format, currencyType, quantity, iconColor);
}

std::string CurrencyValue::AsText(CurrencyFormat format, bool sizeInPercent, int iconSize, VOffset vOffset) const {
    return AsText(format, currencyType, quantity, DefaultColorFromType(currencyType), sizeInPercent, iconSize, vOffset);
}

std::string CurrencyValue::AsText(CurrencyFormat format, bool sizeInPercent, int iconSize) const {
    return AsText(format, sizeInPercent, iconSize, VOffset{});
}

// Any value is greater than null. Across currencies this value's type alone decides and the
// quantities play no part: 1 hard against 900 soft gives 1.
int CurrencyValue::CompareTo(const CurrencyValue* other) const {
    if (!other) return 1;
    if (other->currencyType == currencyType)
        return quantity < other->quantity ? -1 : (quantity > other->quantity ? 1 : 0);
    if (currencyType == CurrencyType::Hard) return 1;
    if (currencyType == CurrencyType::Scrap) return -1;
    return 0;
}

PrizeType RarityData::GetPrizeValueType(RarityType type) {
    switch (type) {
        case RarityType::Common: return PrizeType::CommonBlueprints;
        case RarityType::Rare: return PrizeType::RareBlueprints;
        case RarityType::Epic: return PrizeType::EpicBlueprints;
        case RarityType::Legendary: return PrizeType::LegendaryBlueprints;
    }
    return PrizeType::CommonBlueprints;
}

// The saturating product matters for large counts: 5,000,000 legendary blueprints at 500 each
// would not fit an int. An unknown rarity pays 0, for which GrantPrize adds no currency.
int RarityData::GetBlueprintCompensation(RarityType type, int quantity) {
    switch (type) {
        case RarityType::Common: return SaturatingMultiply(quantity, 10);
        case RarityType::Rare: return SaturatingMultiply(quantity, 50);
        case RarityType::Epic: return SaturatingMultiply(quantity, 100);
        case RarityType::Legendary: return SaturatingMultiply(quantity, 500);
    }
    return 0;
}

// These are fixed English words, not texts looked up through keyName.
std::string RarityData::GetStringFromRarityType(RarityType type) {
    switch (type) {
        case RarityType::Common: return "Common";
        case RarityType::Rare: return "Rare";
        case RarityType::Epic: return "Epic";
        case RarityType::Legendary: return "Legendary";
    }
    return "";
}

}  // namespace sv

#pragma once

#include <string>
#include <vector>

#include "data/economy/Chests.h"
#include "engine/scene/Component.h"

namespace sv {

class GameObject;
class RectTransform;

/// What a chest holds, written into a window: its guaranteed prizes by group, or the odds of each prize kind.
/// The confirmation, odds and slot-unlock windows share it.
class ChestPrizeList : public Component {
public:
    Ref<GameObject> labelPrefab;  ///< One line of text; copied per line.
    Ref<RectTransform> currenciesHeader;
    Ref<RectTransform> currenciesContainer;
    Ref<RectTransform> blueprintsHeader;
    Ref<RectTransform> blueprintsContainer;
    Ref<RectTransform> skinsHeader;
    Ref<RectTransform> skinsContainer;
    Ref<RectTransform> wheelsHeader;
    Ref<RectTransform> wheelsContainer;
    Ref<RectTransform> oddsContainer;  ///< Where the odds lines go.

    float lineFontSize = 40.0f;  ///< Canvas units, the guaranteed prizes' lines.
    float oddsFontSize = 50.0f;  ///< Canvas units, the odds' lines.
    static constexpr float kNumberSizePercent = 135.0f;

    /// One line per guaranteed prize of the chest, in groups; a group is shown when one of its entries gives a
    /// prize (a Legendary blueprint entry shows its header without a line).
    void FillGuaranteed(const ChestData& chest, bool isPurchased);
    /// One line per prize kind or candidate with its probability in percent.
    void FillOdds(const ChestData& chest, bool isPurchased);

    /// "x<size=135%>5</size> " and the localised guaranteed-blueprints text in the rarity's colour.
    static std::string BlueprintsLine(PrizeType type, int quantity);
    /// The guaranteed skin or wheels text of a rarity, with "x1".
    static std::string SkinOrWheelsLine(bool wheels, RarityType rarity, bool withCount);
    /// A probability as a percentage: 0.125 gives "12.5%".
    static std::string Percent(float probability);

private:
    void AddLine(RectTransform& container, const std::string& text, float fontSize);
};

/// The localised text of `key` with "{0}" replaced by `argument`.
std::string FormatLocalized(const std::string& key, const std::string& argument);
/// The hex form of a rarity's colour from the catalogue.
std::string RarityHex(RarityType rarity);

}  // namespace sv

#pragma once

#include <string>
#include <vector>

#include "data/economy/PrizeValue.h"
#include "data/economy/ProbabilityUtil.h"

namespace sv {

/// Fixed chests: their prizes replace the roll for a chest opened with that id.
struct HardcodedChestData {
    enum class HardcodedChestID : int { None = 0, FirstSlot = 1, FirstFree = 2 };
    struct HardcodedChest {
        HardcodedChestID ident = HardcodedChestID::None;
        std::vector<PrizeValue> prizes;
    };
    std::vector<HardcodedChest> hardcodedChests;
};
using HardcodedChestID = HardcodedChestData::HardcodedChestID;

/// One prize entry of a chest: its kind and one weighted list per kind, of which only the kind's list is used.
struct ChestPrizeData {
    struct ChestCurrencyProbability : ProbabilityArrayElement {
        int quantity = 0;
    };
    struct ChestBlueprintProbability : ProbabilityArrayElement {
        int quantity = 0;
    };
    struct ChestSkinProbability : ProbabilityArrayElement {
        RarityType rarity = RarityType::Common;
    };
    struct ChestCarWheelProbability : ProbabilityArrayElement {
        RarityType rarity = RarityType::Common;
    };

    PrizeType type = PrizeType::SoftCurrency;
    std::vector<ChestCurrencyProbability> softCurrencyProbabilities;
    std::vector<ChestCurrencyProbability> hardCurrencyProbabilities;
    std::vector<ChestBlueprintProbability> commonBlueprintProbabilities;
    std::vector<ChestBlueprintProbability> rareBlueprintProbabilities;
    std::vector<ChestBlueprintProbability> epicBlueprintProbabilities;
    std::vector<ChestBlueprintProbability> legendaryBlueprintProbabilities;
    std::vector<ChestSkinProbability> skinProbabilities;
    std::vector<ChestCarWheelProbability> carWheelProbabilities;

    /// The blueprint list of a blueprint prize type; null for other types.
    const std::vector<ChestBlueprintProbability>* BlueprintList(PrizeType blueprintType) const;

    /// One rolled prize of the entry, for `carIdent` ("" for any car of the player).
    PrizeValue RandomPrizeValue(const std::string& carIdent) const;
    /// The least prize the entry can give; false when it cannot give one (and for hard currency when purchased).
    bool GetGuaranteedPrize(bool isPurchased, PrizeValue& out) const;
    static PrizeValue::Blueprint GetBlueprint(PrizeType blueprintType, const std::string& carIdent, int quantity);
    static PrizeValue::Skin GetAvailableSkin(const std::string& carIdent,
                                             ProbabilityUtil::ProbabilityArrayElementField<RarityType> rarity);
    static PrizeValue::CarWheel GetAvailableCarWheel(const std::string& carIdent,
                                                     ProbabilityUtil::ProbabilityArrayElementField<RarityType> rarity);
};

/// A chest design.
struct ChestData {
    std::string ident;
    std::string keyName;
    int unlockDuration = 0;  ///< Seconds; each slot keeps its own.
    RarityType rarityType = RarityType::Common;
    std::vector<ChestPrizeData> prizeDatas;

    /// Opens the chest: analytics, mission progress, the chest prize, then every prize granted and queued.
    void ProcessChest(const std::string& carIdent, bool isPurchased, HardcodedChestID hardcodedChestID, int price,
                      int slot, bool addChestPrize) const;
};

/// The sequence of chests given at cup ends.
struct ChestConveyorBeltData {
    struct ChestInfo {
        std::string ident;
        bool overrideUnlockDuration = false;
        int unlockDuration = 0;  ///< Seconds, when overriding.
        HardcodedChestID hardcodedChestID = HardcodedChestID::None;
    };
    int restartIndex = 0;
    std::vector<ChestInfo> chestInfos;
};

/// A reference to a chest and the car its car-bound prizes are for ("" for any car).
struct ChestValue {
    std::string chestIdent;
    std::string carIdent;
};

/// One chest slot of the player.
struct ChestSlotStats {
    enum class State : int { Empty = 0, NewAnimation = 1, Locked = 2, Unlocking = 3, Open = 4 };
    State state = State::Empty;
    std::string chestIdent;
    int unlockDuration = 0;  ///< Seconds.
    int priceCache = 0;
    HardcodedChestID hardcodedChestID = HardcodedChestID::None;
};

/// Grants one prize to the player's progress by the rules of its type and queues it for the pending-prizes panel.
/// `fromChestRoll` applies the chest roll's stricter rules (car-bound prizes only for cars the player has);
/// `skipHardCurrency` drops hard currency (a chest bought for currency). Returns whether the prize was granted.
bool GrantPrize(const PrizeValue& prize, bool fromChestRoll, bool skipHardCurrency);

}  // namespace sv

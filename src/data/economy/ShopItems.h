#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "data/car/CarStats.h"
#include "data/economy/Chests.h"
#include "data/economy/Currency.h"

namespace sv {

/// The shop section that shows an item; `ShopItemData::Section` aliases this.
enum class ShopItemSection : int { Offer = 0, Chest = 1, HardCurrency = 2, SoftCurrency = 3 };

/// A car given by a shop item.
struct CarItem {
    std::string productCarIdent;
    std::string productSkinIdent;
    std::string productWheelIdent;
};

/// Blueprints given by a shop item.
struct BlueprintItem {
    std::string productCarIdent;
    std::string productTuningPartIdent;
    int productQuantity = 0;
};

/// A text or picture under a shop card; the shop's cards give it meaning.
struct ShopItemInfoData {
    int type = 0;
    std::string carIdent;
    std::string keyName;
};

/// What a shop item gives. The catalogue's items are design data; the shop builds more for its daily offers.
struct ShopItemData {
    /// 0: hard-currency packs and car offers (given at once), 1: paid with `price`, 2: given after a video.
    enum class Type : int { Instant = 0, Priced = 1, Video = 2 };
    using Section = ShopItemSection;

    Type type = Type::Instant;
    Section section = Section::Offer;
    std::string ident;
    std::string keyName;
    int timeOffer = 0;
    CurrencyValue price;
    std::vector<CurrencyValue> productCurrencies;
    std::vector<ChestValue> productChests;
    std::vector<CarItem> productCars;
    std::vector<BlueprintItem> productBlueprints;
    std::vector<ShopItemInfoData> infoDatas;
    /// The store's price of a pack bought with money, in cents; only orders the hard-currency packs.
    int productPrice = 0;

    /// Grants the products and queues them as pending prizes. Payment is the caller's business.
    void ProcessPurchase(bool isFreeChest, HardcodedChestID hardcodedChestID) const;
    bool IsSold() const;
    static std::string GetBundleName() { return "shopitems"; }
    static std::string GetBundleGroup() { return "menu"; }
};

/// A discounted car-and-skin pack.
struct CarOfferData {
    struct Blueprint {
        std::string ident;  ///< The tuning part.
        int quantity = 0;
    };

    std::string ident;
    std::string carIdent;
    std::string skinIdent;
    int softCurrency = 0;
    int hardCurrency = 0;
    std::vector<Blueprint> blueprints;
    glm::vec4 modelColor{1.0f};
    glm::vec4 packColor{1.0f, 0.52f, 0.0f, 1.0f};
    glm::vec4 scrollItemBackgroundColor{1.0f};
    /// The strips' texts: keys of the shop's texts, which show in the player's language.
    std::string topText = "ShopCarOfferTop";
    std::string bottomText = "ShopCarOfferBottom";

    /// Whether the player's car owns the offer's skin (the car's default skin when it has no such skin).
    bool IsSkinPurchased() const;
};

/// A daily offer record that nothing fills.
struct ShopDailyOfferValue {
    enum class Type : int { Chest = 0, CarTuningPartBlueprint = 1 };
    Type type = Type::Chest;
    ChestValue chest;
    CarTuningPartBlueprint blueprint;
    CurrencyValue price;
};

/// Credits blueprints to a car's tuning part up to what it can still use; the surplus is paid in soft currency.
/// Returns the prize that records it, or false when the car or part is unknown.
bool CreditBlueprints(const std::string& carIdent, const std::string& partIdent, int offered, PrizeValue& prize);

}  // namespace sv

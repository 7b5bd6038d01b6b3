#pragma once

#include <memory>
#include <string>

#include "data/economy/ShopItems.h"
#include "engine/scene/Component.h"
#include "shop/ShopOffers.h"

namespace sv {

class GameObject;
class Label;
class RectTransform;
class ShopItem;

/// The shop's offers and its five containers of cards: car offers, blueprint offers, chests, hard-currency and
/// soft-currency packs. The first three are the day's offers saved in the progress and renewed at the next 02:00
/// local time; the packs are the catalogue's items as they stand.
class ShopContent : public Component {
public:
    using ShopCars = sv::ShopCars;
    using ShopBlueprints = sv::ShopBlueprints;
    using ShopChests = sv::ShopChests;

    static constexpr int kRenewHour = 2;  ///< Local hour of the daily renewal.
    static constexpr int kMaxBlueprintOffers = 3;
    static constexpr float kCarChestPriceFactor = 1.2f;  ///< A chest sold with a car costs this much more.
    static constexpr const char* kFreeChestIdent = "ChestFree";

    Ref<GameObject> shopItemPrefab;  ///< The card template, inactive.
    Ref<RectTransform> carsItemContainer;
    Ref<RectTransform> blueprintsItemContainer;
    Ref<RectTransform> chestsItemContainer;
    Ref<RectTransform> hardCurrencyItemContainer;
    Ref<RectTransform> softCurrencyItemContainer;
    Ref<RectTransform> scrollContent;
    Ref<Label> renewShopTimer;
    /// The size of the two empty cells after the free chest, canvas units.
    glm::vec2 spacerSize{380.0f, 10.0f};

    void Initialize();
    /// The daily renewal, polled every frame; `force` renews whatever the time.
    void RenewShop(bool force);
    void ForceLayoutRebuild();

    void MarkChestFreeItem();
    void MarkCarOfferItems();
    void MarkCarOfferItem(const std::string& carIdent, const std::string& skinIdent);

    void UpdateCarsSection();
    void UpdateBlueprintsSection();
    void UpdateChestsSection();
    void UpdateHardCurrencySection();
    void UpdateSoftCurrencySection();

    static std::shared_ptr<ShopItemData> CreateDynamicCarsShopItemData(const ShopCars& offer);
    static std::shared_ptr<ShopItemData> CreateDynamicBlueprintsShopItemData(const ShopBlueprints& offer);
    static std::shared_ptr<ShopItemData> CreateDynamicChestsShopItemData(const ShopChests& offer);
    static int GetQuantityForRarity(RarityType rarity);
    /// The price of one blueprint of a rarity.
    static CurrencyValue GetBlueprintPrice(RarityType rarity);
    /// Renews the three offer lists when the renewal is due (or forced), sets the next one at 02:00 and saves.
    static bool RenewOffersIfDue(bool force);
    static void RenewBlueprintsOffers();
    static void RenewChests();
    /// Whether a saved car offer's skin still has to be downloaded before it can be shown.
    static bool NeedsDownload(const ShopCars& offer);

    bool IsInitialized() const { return _initialized; }

    void Update() override;

private:
    ShopItem* BuildCard(RectTransform& container, std::shared_ptr<const ShopItemData> item, const std::string& name);
    std::vector<ShopItem*> CardsIn(const Ref<RectTransform>& container) const;

    bool _initialized = false;
};

}  // namespace sv

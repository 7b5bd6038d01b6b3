#pragma once

#include <functional>
#include <memory>

#include "data/economy/ShopItems.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class ButtonCommon;
class ChestPrizeList;
class GameObject;
class Image;
class Label;
class RectTransform;
class ShopItem;

/// The base of the shop's confirmation windows: Buy closes the window with its animation and, once it has
/// closed, confirms the purchase; closing the window any other way buys nothing. A second press does nothing.
class WindowShopConfirmation : public WindowConstraint {
public:
    using Confirmation = std::function<void()>;

    Ref<ButtonCommon> buyButton;

    void OnBuyPressed();
    /// The Buy button dressed for the item's type.
    void DressBuyButton(const ShopItemData& item);

protected:
    Confirmation _callback;
    bool _confirmed = false;
};

/// A car offer: the car, its brand and model on the offer's colours, what the pack holds, and the offer texts.
class WindowShopItemInfoCar : public WindowShopConfirmation {
public:
    Ref<RectTransform> pictureRoot;
    Ref<Image> modelBackground;
    Ref<Label> modelLabel;
    Ref<Image> packBackground;
    Ref<Label> brandLabel;
    Ref<Label> topLabel;
    Ref<Label> bottomLabel;
    Ref<Image> topBackground;
    Ref<Image> bottomBackground;
    Ref<GameObject> linePrefab;
    Ref<RectTransform> productsContainer;

    void Populate(std::shared_ptr<const ShopItemData> item, Confirmation callback);
};

/// A blueprint offer: the card, the tuning part's description and the car it is for.
class WindowShopItemInfoBlueprints : public WindowShopConfirmation {
public:
    Ref<ShopItem> shopItem;
    Ref<Label> partDescriptionLabel;
    Ref<Label> carLabel;
    Ref<Image> carStrip;

    void Populate(std::shared_ptr<const ShopItemData> item, Confirmation callback);
};

/// A soft-currency pack: the card.
class WindowShopItemInfoSoftCurrency : public WindowShopConfirmation {
public:
    Ref<ShopItem> shopItem;

    void Populate(std::shared_ptr<const ShopItemData> item, Confirmation callback);
};

/// A chest: its picture, its guaranteed prizes, and the button to its odds.
class WindowShopItemInfoChest : public WindowShopConfirmation {
public:
    Ref<RectTransform> prefabRoot;
    Ref<Image> chestNameBackground;
    Ref<Label> chestNameLabel;
    Ref<ChestPrizeList> prizeList;

    void Populate(std::shared_ptr<const ShopItemData> item, Confirmation callback);
    void OnInfoPressed();

private:
    ChestValue _chestValue;
};

/// The odds of a chest's prizes.
class WindowShopItemInfoChestExtra : public WindowConstraint {
public:
    Ref<RectTransform> prefabRoot;
    Ref<Image> chestNameBackground;
    Ref<Label> chestNameLabel;
    Ref<ChestPrizeList> prizeList;

    void Populate(const ChestValue& chestValue, bool isPurchased);
};

/// Places the picture of a chest (its car variant for a car chest) over `parent`.
void PlaceChestPicture(const ChestValue& chest, RectTransform& parent);

}  // namespace sv

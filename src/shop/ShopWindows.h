#pragma once

#include <functional>
#include <memory>

#include "data/economy/ShopItems.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class ButtonCommon;
class CarSkin;
class CarStats;
class ChestPrizeList;
class GameObject;
class GarageCarPreview;
class Image;
class Label;
class RawImage;
class RectTransform;
class ShopItem;
struct CarWheelData;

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
    /// Runs once the window has closed for Buy, just before the purchase is confirmed.
    virtual void BeforeConfirm() {}

    Confirmation _callback;
    bool _confirmed = false;
};

/// A car offer: the car, its brand and model on the offer's colours, what the pack holds, and the offer texts.
/// The car shows in the menu's 3D viewer, borrowed while the window is open, the camera touring around it; without
/// a viewer (a scene with no garage) the offer's flat picture stands in.
class WindowShopItemInfoCar : public WindowShopConfirmation {
public:
    Ref<RawImage> raw3D;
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
    /// Gives the viewer back as it was found; once, whichever comes first of the Buy confirmation and the closing.
    void ReleaseViewer();

    void LateUpdate() override;
    void OnDisable() override;

protected:
    void BeforeConfirm() override { ReleaseViewer(); }

private:
    void BorrowViewer(CarStats& stats, const CarSkin* skin, const CarWheelData* wheels);

    Ref<GarageCarPreview> _viewer;
    bool _viewerWasActive = false;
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

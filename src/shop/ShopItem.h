#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/economy/ShopItems.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class ButtonCommon;
class GameObject;
class Image;
class Label;
class RectTransform;

/// What a shop item is, told from its products: the first of car, blueprints, chest, hard or soft currency.
enum class ShopItemKind { None, Car, Blueprints, Chest, HardCurrency, SoftCurrency };
ShopItemKind KindOfShopItem(const ShopItemData& data);

/// One purchase of one item, from the press to the grant. It owns a copy of the item, so that it completes even
/// when the card that started it is rebuilt by the daily renewal while a window or a video is still open; the
/// card hears the outcome only when it still exists.
class ShopPurchase : public std::enable_shared_from_this<ShopPurchase> {
public:
    using Callback = std::function<void(bool success)>;

    ShopPurchase(std::shared_ptr<const ShopItemData> item, Callback onDone, bool showPendingPrizes)
        : _item(std::move(item)), _onDone(std::move(onDone)), _showPendingPrizes(showPendingPrizes) {}

    /// Runs the payment by the item's type; the outcome reaches the callback once (never for a video or a
    /// shortfall window that is left without a result). A second Start does nothing.
    void Start();
    const ShopItemData& item() const { return *_item; }
    bool IsFinished() const { return _finished; }

private:
    void Finish(bool success, bool isFreeChest, HardcodedChestID hardcodedChestID);

    std::shared_ptr<const ShopItemData> _item;
    Callback _onDone;
    bool _showPendingPrizes = true;
    bool _started = false;
    bool _finished = false;
};

/// The one shop card: dresses itself for its item's kind, shows the price its type calls for, opens the kind's
/// confirmation window when pressed and runs the purchase.
class ShopItem : public Component {
public:
    using ShopItemCallback = std::function<void(bool success)>;
    using WindowConfirmationCallback = std::function<void()>;

    /// The item shown; a copy of a catalogue item or a daily offer built by the shop.
    std::shared_ptr<const ShopItemData> data;
    /// The picture to copy onto the card; empty finds the shop's picture of the item (of its chest, or of its kind
    /// for the day's offers).
    Ref<GameObject> pictureTemplate;

    Ref<ButtonCommon> button;
    Ref<Image> markRect;
    Ref<Image> backgroundBlueprints;
    Ref<Image> backgroundChests;
    Ref<Image> backgroundCurrencies;
    Ref<RectTransform> prefabRoot;
    Ref<RectTransform> chestPrefabRoot;
    Ref<RectTransform> instantPrizeContainer;
    Ref<Label> instantLabel;
    Ref<RectTransform> pricedPrizeContainer;
    Ref<Label> pricedLabel;
    Ref<RectTransform> videoPrizeContainer;
    Ref<RectTransform> freePrizeContainer;
    Ref<RectTransform> nameContainer;
    Ref<Image> nameBackground;
    Ref<Label> upperTitleLabel;
    Ref<Label> nameLabel;
    Ref<Image> packBackground;
    Ref<RectTransform> hardSoftNameContainer;
    Ref<Label> hardSoftNameLabel;
    Ref<RectTransform> infoContainer;
    Ref<Label> infoLabel;
    Ref<RectTransform> soldContainer;
    Ref<Image> shortReflex;
    Ref<Image> longReflex;  ///< The narrower streak that follows the first one; may be empty.

    ShopItemCallback shopItemCallback;
    bool showPendingPrizePanelWhenSuccess = true;

    static constexpr float kMarkScale = 1.05f;
    static constexpr float kMarkInSeconds = 0.15f;
    static constexpr float kMarkOutSeconds = 0.45f;
    static constexpr float kSweepSeconds = 2.0f;

    ShopItemKind Kind() const { return data ? KindOfShopItem(*data) : ShopItemKind::None; }
    bool IsCarItem() const { return Kind() == ShopItemKind::Car; }
    bool IsBlueprintsItem() const { return Kind() == ShopItemKind::Blueprints; }
    bool IsChestItem() const { return Kind() == ShopItemKind::Chest; }
    bool IsHardCurrencyItem() const { return Kind() == ShopItemKind::HardCurrency; }
    bool IsSoftCurrencyItem() const { return Kind() == ShopItemKind::SoftCurrency; }

    void UpdateResourcesWithData();
    /// Opens the kind's confirmation window, or buys a hard-currency pack at once.
    void OnButtonPressed();
    /// Starts a purchase of the item; a card starts no second one while its first waits on a window or video.
    void InitPurchaseProcess();
    void UpdatePriceContainers();
    void SetSold();
    void DisableButton();
    void ForceHidePriceContainers();
    void ForceHideAllInfos();
    void OverrideHardSoftLabel(const CurrencyValue& value);
    void Mark();
    /// Whether the pending purchase of this card is still open.
    bool IsPurchasePending() const;

    void Start() override;
    void OnDisable() override;

private:
    void PlacePicture();
    /// The day's car and blueprint offers have no picture of their own: the shop's generic one, tinted with the
    /// pack's colour or the part's rarity, alike in the shop and in the windows that show the card.
    void PlaceOfferPicture(RectTransform& parent) const;
    void DressNamePlate();
    void OnPurchaseDone(bool success);
    Routine Sweep();

    std::weak_ptr<ShopPurchase> _purchase;
    Tween _markSequence;
    Tween _sweepMove;
    Tween _longSweepMove;
    RoutineHandle _sweep;
};

/// The free chest card's countdown to its next video, and its button's availability.
class ShopItemFreeChestTimer : public Component {
public:
    bool isEnabled = false;
    Ref<ButtonCommon> button;
    Ref<RectTransform> container;
    Ref<Label> label;

    void Update() override;
};

}  // namespace sv

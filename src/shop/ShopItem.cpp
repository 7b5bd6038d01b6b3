/*
 * Dresses a shop card from its item data and carries a press through to a finished purchase.
 * UpdateResourcesWithData sets the background, picture, price and name plate by the item's kind. A
 * press opens the info window for that kind, or buys hard currency directly, and the confirmation
 * creates a ShopPurchase. That object pays by video, currency or nothing, grants the products
 * once, saves, and reports back to the card or, if the card is gone, to the callback copied from
 * it. The free chest timer separately enables its button and shows the time left until the next
 * video.
 */
#include "shop/ShopItem.h"

#include <algorithm>

#include "core/TimeUtil.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "shop/ShopContext.h"
#include "shop/ShopPictures.h"
#include "shop/ShopWindows.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

void Show(const Ref<RectTransform>& rect, bool shown) {
    if (RectTransform* r = rect.Get()) r->gameObject().SetActive(shown);
}

void Show(const Ref<Image>& image, bool shown) {
    if (Image* i = image.Get()) i->gameObject().SetActive(shown);
}

void Paint(const Ref<Image>& image, glm::vec4 color) {
    if (Image* i = image.Get()) i->SetColor(color);
}

void Write(const Ref<Label>& label, std::string_view text) {
    if (Label* l = label.Get()) l->SetText(text);
}

void Tint(const Ref<Label>& label, glm::vec4 color) {
    if (Label* l = label.Get()) l->SetColor(color);
}

glm::vec4 RarityColor(RarityType rarity) {
    const InventoryData* inventory = InventoryData::instance();
    const RarityData* data = inventory ? inventory->GetRarityByType(rarity) : nullptr;
    return data ? data->color : glm::vec4(1.0f);
}

// The explicit empty test matters: all_of is true for an empty list, so an item without products
// would otherwise count as hard currency.
bool AllCurrencies(const ShopItemData& data, CurrencyType type) {
    if (data.productCurrencies.empty()) return false;
    return std::all_of(data.productCurrencies.begin(), data.productCurrencies.end(),
                       [&](const CurrencyValue& c) { return c.currencyType == type; });
}

}  // namespace

// The first match wins, so the order decides for bundles: a car sold together with 500 hard
// currency is a Car. Hard and soft currency mixed without other products match neither test and
// give None. The first three kinds guarantee a non-empty list of that product, which code that
// takes front() after a kind check depends on.
ShopItemKind KindOfShopItem(const ShopItemData& data) {
    if (!data.productCars.empty()) return ShopItemKind::Car;
    if (!data.productBlueprints.empty()) return ShopItemKind::Blueprints;
    if (!data.productChests.empty()) return ShopItemKind::Chest;
    if (AllCurrencies(data, CurrencyType::Hard)) return ShopItemKind::HardCurrency;
    if (AllCurrencies(data, CurrencyType::Soft)) return ShopItemKind::SoftCurrency;
    return ShopItemKind::None;
}

// --- The purchase ------------------------------------------------------------------------------------------------

void ShopPurchase::Start() {
    // A purchase object runs once; buying again takes a new object.
    if (_started) return;
    _started = true;
    const ShopItemData& item = *_item;
    // A car offer is sold once: a second purchase that was opened before the first completed is refused.
    if (item.IsSold()) {
        Finish(false, false, HardcodedChestID::None);
        return;
    }
    // The card holds the purchase weakly, so this pointer, captured by the callbacks below, keeps
    // it alive while a video or payment is under way. It requires the purchase to be owned by a
    // shared_ptr, as make_shared provides at both places that create one.
    std::shared_ptr<ShopPurchase> self = shared_from_this();
    switch (item.type) {
        case ShopItemData::Type::Video: {
            PlayerStats& player = PlayerStats::instance();
            if (!player.hasOpenedFirstFreeChest) {
                // Set before Finish, so that the save made there includes it and the next free
                // chest asks for a video.
                player.hasOpenedFirstFreeChest = true;
                Finish(true, true, HardcodedChestID::FirstFree);
                return;
            }
            ShopContext::PlayVideo(ShopContext::kFreeChestPlacement, [self](bool watched) {
                // A video that was not watched to the end leaves the purchase unfinished and
                // _onDone unheard. When the callback is released the purchase goes with it, and
                // the card can start a new one.
                if (watched) self->Finish(true, true, HardcodedChestID::None);
            });
            return;
        }
        case ShopItemData::Type::Priced:
            CurrencyManager::SpendCurrency(
                item.price, [self](bool success) { self->Finish(success, false, HardcodedChestID::None); });
            return;
        case ShopItemData::Type::Instant: Finish(true, false, HardcodedChestID::None); return;
    }
}

void ShopPurchase::Finish(bool success, bool isFreeChest, HardcodedChestID hardcodedChestID) {
    // The payment's answer is taken once; a repeated callback must not grant the products again.
    if (_finished) return;
    _finished = true;
    const ShopItemData& item = *_item;
    if (success && item.IsSold()) success = false;
    if (success) {
        PlayerStats& player = PlayerStats::instance();
        // Free chests, opened with or without a video, do not count towards the daily mission for
        // buying in the shop.
        if (!isFreeChest) player.dailyMissionsManager.Notify(DailyMissionType::BuyOnShop, 1);
        const InventoryData* inventory = InventoryData::instance();
        if (inventory && !item.ident.empty() && inventory->IsCarOffer(item.ident)) {
            player.purchasedCarOffers.push_back(item.ident);
        }
        item.ProcessPurchase(isFreeChest, hardcodedChestID);
        // The save follows both the sold record and the granted products so that it covers them
        // together; the prizes are presented after it.
        player.Save(false);
        if (_showPendingPrizes) ShopContext::ShowPendingPrizes();
    }
    // Called on failure too, and without waiting for the prize presentation, which is started
    // above with no callback of its own.
    if (_onDone) _onDone(success);
}

// --- The card ----------------------------------------------------------------------------------------------------

void ShopItem::Start() {
    if (shortReflex) _sweep = StartRoutine(Sweep());
}

// The tweens stop wherever they are, so the streaks are hidden here; otherwise a card disabled in
// mid-sweep would show one frozen across it when enabled again.
void ShopItem::OnDisable() {
    _markSequence.Kill();
    _sweepMove.Kill();
    _longSweepMove.Kill();
    for (const Ref<Image>* streak : {&shortReflex, &longReflex}) {
        if (Image* image = streak->Get()) image->gameObject().SetActive(false);
    }
}

Routine ShopItem::Sweep() {
    // Drawn once per card so that the cards of a screen do not sweep together.
    const float firstWait = Random::Range(2.0f, 3.5f);
    const float pause = Random::Range(5.0f, 8.0f);
    for (;;) {
        // This wait is repeated on each pass, so later sweeps are separated by both waits. With
        // firstWait 3 and pause 6, the first sweep starts after 3 seconds and the next one 9
        // seconds after the first has ended.
        co_await WaitSeconds{firstWait};
        // Looked up again after the wait, since the image may have been destroyed meanwhile; the
        // routine then ends.
        Image* streak = shortReflex.Get();
        if (!streak) co_return;
        auto& rect = static_cast<RectTransform&>(streak->transform());
        const float width = rect.Size().x;
        // The streak starts four of its own widths to one side and ends four to the other. At a
        // width of 100 it runs from 400 to -400, while the second streak runs from 300 to -300 in
        // the same time.
        rect.SetLocalPositionAnchored({4.0f * width, 0.0f, 0.0f});
        streak->gameObject().SetActive(true);
        _sweepMove = Tween::LocalPosition(Ref<Transform>(&rect), {-4.0f * width, 0.0f, 0.0f}, kSweepSeconds)
                         .SetEase(Ease::OutSine);
        // The second streak runs three quarters of the first one's way, so the two drift apart as they cross.
        if (Image* second = longReflex.Get()) {
            auto& secondRect = static_cast<RectTransform&>(second->transform());
            secondRect.SetLocalPositionAnchored({3.0f * width, 0.0f, 0.0f});
            second->gameObject().SetActive(true);
            _longSweepMove =
                Tween::LocalPosition(Ref<Transform>(&secondRect), {-3.0f * width, 0.0f, 0.0f}, kSweepSeconds)
                    .SetEase(Ease::OutSine);
        }
        co_await WaitSeconds{kSweepSeconds};
        for (const Ref<Image>* done : {&shortReflex, &longReflex}) {
            if (Image* image = done->Get()) image->gameObject().SetActive(false);
        }
        co_await WaitSeconds{pause};
    }
}

void ShopItem::UpdateResourcesWithData() {
    if (!data) return;
    const ShopItemKind kind = Kind();
    Show(backgroundBlueprints, kind == ShopItemKind::Blueprints);
    Show(backgroundChests, kind == ShopItemKind::Chest);
    Show(backgroundCurrencies, kind == ShopItemKind::HardCurrency || kind == ShopItemKind::SoftCurrency);
    PlacePicture();
    UpdatePriceContainers();
    DressNamePlate();
    if (data->IsSold()) SetSold();
}

// Both roots are cleared first, because a card given new data may change from a chest to another
// kind and would keep the old picture in the other root. A template picture takes precedence over
// the chest picture, then comes the picture placed by the item's ident, and last the general one
// for cars and blueprints.
void ShopItem::PlacePicture() {
    if (RectTransform* root = prefabRoot.Get()) ShopPictures::Clear(*root);
    if (RectTransform* root = chestPrefabRoot.Get()) ShopPictures::Clear(*root);
    RectTransform* parent = IsChestItem() ? chestPrefabRoot.Get() : prefabRoot.Get();
    if (!parent) return;
    if (GameObject* original = pictureTemplate.Get()) {
        ShopPictures::PlaceCopy(*original, *parent);
        return;
    }
    if (IsChestItem()) {
        PlaceChestPicture(data->productChests.front(), *parent);
        return;
    }
    if (ShopPictures::Place(data->ident, *parent)) return;
    // Currency items have no general picture, so without one for their ident the root stays empty.
    if (IsCarItem() || IsBlueprintsItem()) PlaceOfferPicture(*parent);
}

// Places the shared car or blueprint picture and tints the first image in it: a car takes its
// offer's pack colour, blueprints the rarity colour of their tuning part. If the lookup finds
// nothing, the picture keeps its own colour.
void ShopItem::PlaceOfferPicture(RectTransform& parent) const {
    const bool car = IsCarItem();
    GameObject* picture = ShopPictures::Place(car ? ShopPictures::kCarOffer : ShopPictures::kBlueprints, parent);
    Image* image = picture ? picture->GetComponentInChildren<Image>(true) : nullptr;
    const InventoryData* inventory = InventoryData::instance();
    if (!image || !inventory) return;
    if (car) {
        const CarItem& product = data->productCars.front();
        if (const CarOfferData* offer =
                inventory->GetCarOfferWithCarAndSkinIdent(product.productCarIdent, product.productSkinIdent)) {
            image->SetColor(offer->packColor);
        }
        return;
    }
    const BlueprintItem& product = data->productBlueprints.front();
    const CarTuningPartData* part = inventory->GetCarTuningPartByIdent(product.productTuningPartIdent);
    if (const RarityData* rarity = part ? inventory->GetRarityByType(part->rarityType) : nullptr) {
        image->SetColor(rarity->color);
    }
}

// Shows one of two name layouts: the two-line plate for cars, blueprints and chests, or the single
// currency label for the rest. The info strip is hidden first and returns only in a branch that
// finds a car to name, so a reused card does not keep old text. Without an inventory the
// containers are still switched, but labels and colours stay as they were. The data must be set;
// UpdateResourcesWithData checks that before calling.
void ShopItem::DressNamePlate() {
    const ShopItemKind kind = Kind();
    const bool plate = kind == ShopItemKind::Car || kind == ShopItemKind::Blueprints || kind == ShopItemKind::Chest;
    Show(nameContainer, plate);
    Show(hardSoftNameContainer, !plate);
    Show(infoContainer, false);
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return;
    const ShopPalette& palette = ShopContext::palette;
    if (kind == ShopItemKind::Car) {
        const CarItem& product = data->productCars.front();
        const CarData* car = inventory->GetCarByIdent(product.productCarIdent);
        Tint(nameLabel, palette.white);
        Tint(upperTitleLabel, palette.white);
        Paint(packBackground, palette.white);
        Paint(nameBackground, palette.dark);
        Write(upperTitleLabel, car && car->brand ? car->brand->brandName : "");
        Write(nameLabel, car ? car->modelName : "");
    } else if (kind == ShopItemKind::Blueprints) {
        const BlueprintItem& product = data->productBlueprints.front();
        const CarTuningPartData* part = inventory->GetCarTuningPartByIdent(product.productTuningPartIdent);
        Tint(nameLabel, palette.white);
        Tint(upperTitleLabel, palette.white);
        Paint(nameBackground, part ? RarityColor(part->rarityType) : palette.base);
        Write(upperTitleLabel, LocalizationUtil::Get("Tuning"));
        Write(nameLabel, part ? LocalizationUtil::Get(part->keyName) : "");
        // The strip under the card names the car the blueprints are for and their count.
        if (const CarData* car = inventory->GetCarByIdent(product.productCarIdent); car && infoLabel) {
            Show(infoContainer, true);
            // Brand X, model Y and a quantity of 5 give "X Y  x5", with the x drawn at 70% size; a
            // car without a brand starts with its model name.
            Write(infoLabel, (car->brand ? car->brand->brandName + " " : std::string()) + car->modelName +
                                 "  <size=70%>x</size>" + std::to_string(product.productQuantity));
        }
    } else if (kind == ShopItemKind::Chest) {
        const ChestValue& product = data->productChests.front();
        const ChestData* chest = inventory->GetChestByIdent(product.chestIdent);
        const bool video = data->type == ShopItemData::Type::Video;
        // Video chests put dark text on the pistachio plate; other chests put white text on their
        // rarity's colour.
        Tint(nameLabel, video ? palette.dark : palette.white);
        Tint(upperTitleLabel, video ? palette.dark : palette.white);
        Paint(nameBackground, video ? palette.pistachio : (chest ? RarityColor(chest->rarityType) : palette.base));
        Write(upperTitleLabel, LocalizationUtil::Get("Upgrade"));
        Write(nameLabel, chest ? LocalizationUtil::Get(chest->keyName) : "");
        // Just a chest bound to a car gets the strip, and it carries no count, unlike the one for
        // blueprints.
        if (!product.carIdent.empty() && infoLabel) {
            if (const CarData* car = inventory->GetCarByIdent(product.carIdent)) {
                Show(infoContainer, true);
                Write(infoLabel, (car->brand ? car->brand->brandName + " " : std::string()) + car->modelName);
            }
        }
    } else if (!data->productCurrencies.empty()) {
        // An item that mixes hard and soft currency has the kind None and also ends here, labelled
        // with its first currency.
        OverrideHardSoftLabel(data->productCurrencies.front());
    }
}

// Shows one of the four price containers. A Video item uses two of them: the free one until the
// first free chest has been opened, the video one afterwards. The purchase sets that flag, so
// OnPurchaseDone runs this again to switch the card over.
void ShopItem::UpdatePriceContainers() {
    if (!data) return;
    const ShopItemData::Type type = data->type;
    Show(instantPrizeContainer, type == ShopItemData::Type::Instant);
    Show(pricedPrizeContainer, type == ShopItemData::Type::Priced);
    const bool opened = PlayerStats::instance().hasOpenedFirstFreeChest;
    Show(videoPrizeContainer, type == ShopItemData::Type::Video && opened);
    Show(freePrizeContainer, type == ShopItemData::Type::Video && !opened);
    if (type == ShopItemData::Type::Priced) Write(pricedLabel, data->price.AsText(CurrencyFormat::Spaced));
    // Packs and car offers are given without payment.
    if (type == ShopItemData::Type::Instant) Write(instantLabel, LocalizationUtil::Get("Free"));
}

void ShopItem::SetSold() {
    Show(soldContainer, true);
    DisableButton();
}

void ShopItem::DisableButton() {
    if (ButtonCommon* b = button.Get()) b->SetInteractable(false);
}

// Lasts until the next UpdatePriceContainers, which also runs after a purchase, so a card that
// must stay without a price has to be hidden again then.
void ShopItem::ForceHidePriceContainers() {
    Show(instantPrizeContainer, false);
    Show(pricedPrizeContainer, false);
    Show(videoPrizeContainer, false);
    Show(freePrizeContainer, false);
}

void ShopItem::ForceHideAllInfos() {
    Show(infoContainer, false);
}

// Switches the containers itself, so it works on a card of another kind as well; the next
// DressNamePlate sets the layout by kind again.
void ShopItem::OverrideHardSoftLabel(const CurrencyValue& value) {
    Show(hardSoftNameContainer, true);
    Show(nameContainer, false);
    Write(hardSoftNameLabel, CurrencyValue::AsText(CurrencyFormat::Spaced, value.currencyType, value.quantity,
                                                   CurrencyValue::DefaultColorFromType(value.currencyType)));
}

void ShopItem::Mark() {
    Image* frame = markRect.Get();
    // A mark interrupted halfway leaves the card enlarged, so the old sequence is stopped and the
    // scale reset before a new one begins.
    _markSequence.Kill();
    transform().SetLocalScale(glm::vec3(1.0f));
    Sequence sequence = Sequence::Create(*this);
    Ref<Transform> self(&transform());
    if (frame) {
        frame->gameObject().SetActive(true);
        frame->SetAlpha(0.0f);
        sequence.Append(Tween::Alpha(markRect, 1.0f, kMarkInSeconds));
        // Inserted at 0 so that the card grows while the frame fades in; Append would start the
        // growth after the fade.
        sequence.Insert(0.0f, Tween::Scale(self, glm::vec3(kMarkScale, kMarkScale, 1.0f), kMarkInSeconds));
        sequence.Append(Tween::Alpha(markRect, 0.0f, kMarkOutSeconds));
    } else {
        sequence.Append(Tween::Scale(self, glm::vec3(kMarkScale, kMarkScale, 1.0f), kMarkInSeconds));
    }
    // Starts when the growth ends, alongside the frame's fade-out. If the two times were 0.2 and
    // 0.3 seconds, card and frame would peak at 0.2 and settle together at 0.5, when the callback
    // hides the frame.
    sequence.Insert(kMarkInSeconds, Tween::Scale(self, glm::vec3(1.0f), kMarkOutSeconds));
    Ref<Image> frameRef = markRect;
    sequence.AppendCallback([frameRef] {
        if (Image* f = frameRef.Get()) f->gameObject().SetActive(false);
    });
    // Runs on real time, so the mark still plays when game time is slowed or paused.
    sequence.SetRealTime(true);
    _markSequence = sequence;
}

bool ShopItem::IsPurchasePending() const {
    // The weak pointer covers both endings: a completed purchase reports itself finished, and an
    // abandoned one, such as a video closed early, can no longer be locked once its callbacks are
    // gone.
    std::shared_ptr<ShopPurchase> purchase = _purchase.lock();
    return purchase && !purchase->IsFinished();
}

void ShopItem::OnButtonPressed() {
    if (!data || data->IsSold()) return;
    WindowManager* windows = ShopContext::Windows();
    // The window keeps its own copy of the item and hands the purchase to a card that may have been rebuilt in
    // the meantime: the confirmation then buys the copy without the card.
    auto item = data;
    auto callback = shopItemCallback;
    bool showPrizes = showPendingPrizePanelWhenSuccess;
    WindowConfirmationCallback orphanSafe = [self = Ref<ShopItem>(this), item, callback, showPrizes] {
        if (ShopItem* card = self.Get()) {
            card->InitPurchaseProcess();
            return;
        }
        // Start's callbacks take over ownership of this purchase, so it outlives the lambda while
        // its payment is pending.
        auto purchase = std::make_shared<ShopPurchase>(item, callback, showPrizes);
        purchase->Start();
    };
    switch (Kind()) {
        case ShopItemKind::Car:
            if (windows) {
                if (auto* window = windows->NewWindow<WindowShopItemInfoCar>()) window->Populate(data, orphanSafe);
            }
            break;
        case ShopItemKind::Blueprints:
            if (windows) {
                if (auto* window = windows->NewWindow<WindowShopItemInfoBlueprints>())
                    window->Populate(data, orphanSafe);
            }
            break;
        case ShopItemKind::Chest:
            if (windows) {
                if (auto* window = windows->NewWindow<WindowShopItemInfoChest>()) window->Populate(data, orphanSafe);
            }
            break;
        // Hard currency has no info window here; the press starts the purchase directly and so
        // works without a window manager.
        case ShopItemKind::HardCurrency: InitPurchaseProcess(); break;
        case ShopItemKind::SoftCurrency:
            if (windows) {
                if (auto* window = windows->NewWindow<WindowShopItemInfoSoftCurrency>())
                    window->Populate(data, orphanSafe);
            }
            break;
        case ShopItemKind::None: break;
    }
}

// A second press or confirmation does nothing while an earlier purchase of this card is still
// running. The result goes to the card if it still exists, and the card then calls its own
// callback; otherwise the copy captured here is called, so the caller hears it once either way.
void ShopItem::InitPurchaseProcess() {
    if (!data || IsPurchasePending()) return;
    auto purchase = std::make_shared<ShopPurchase>(
        data,
        [self = Ref<ShopItem>(this), callback = shopItemCallback](bool success) {
            if (ShopItem* card = self.Get())
                card->OnPurchaseDone(success);
            else if (callback)
                callback(success);
        },
        showPendingPrizePanelWhenSuccess);
    // Stored before Start, which may complete during the call, so the card already knows of the
    // purchase while it runs.
    _purchase = purchase;
    purchase->Start();
}

void ShopItem::OnPurchaseDone(bool success) {
    // Checked whatever the result, because a purchase refused as already sold also has to leave
    // the card marked as sold.
    if (data && data->IsSold()) SetSold();
    UpdatePriceContainers();
    // Comes last, so the callback finds the card already showing its new state.
    if (shopItemCallback) shopItemCallback(success);
}

// --- Free chest timer --------------------------------------------------------------------------------------------

void ShopItemFreeChestTimer::Update() {
    // Availability is asked again on each frame, so the button comes back by itself when the wait
    // ends; while disabled, this leaves button and label untouched.
    if (!isEnabled) return;
    PlayerStats& player = PlayerStats::instance();
    // The very first free chest needs no video.
    const bool available =
        !player.hasOpenedFirstFreeChest || ShopContext::IsVideoAvailable(ShopContext::kFreeChestPlacement);
    if (ButtonCommon* b = button.Get()) b->SetInteractable(available);
    Show(container, !available);
    if (!available && label) {
        const std::string key =
            PlayerStats::GetVideoRewardPlacementIdDateTriggerKey(std::string(ShopContext::kFreeChestPlacement));
        TimeSpan left = player.GetRemainingTimeForTrigger(key);
        // A video can be unavailable for reasons other than the wait, for example when there is no
        // video service. The trigger time may then have passed, and the label shows zero rather
        // than a negative time.
        if (left.ticks < 0) left.ticks = 0;
        Write(label, LocalizationUtil::Get("Next") + ": " +
                         TimeUtil::FormatTriggerTime(std::chrono::duration<double>(left.TotalSeconds())));
    }
}

}  // namespace sv

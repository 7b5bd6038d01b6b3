/*
 * Fills the shop's confirmation windows from an item and passes the player's consent back to
 * whoever opened them. Each confirmation's Populate stores the callback, dresses the window and
 * ends with the buy button; OnBuyPressed then closes the window and runs the callback. Nothing is
 * paid or granted here. The car window also borrows the garage's shared 3D viewer, copies its
 * output to the stage in LateUpdate and gives it back in OnDisable. The chest window remembers its
 * chest so that the info button can open a second window with the odds.
 */
#include "shop/ShopWindows.h"

#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"
#include "shop/ChestCarConverter.h"
#include "shop/ChestPrizeList.h"
#include "shop/ShopContext.h"
#include "shop/ShopItem.h"
#include "shop/ShopPictures.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

constexpr float kVideoButtonInfoOffset = -10.0f;
// The car offer's entrance, seconds: the products one after the other, then the two offer texts.
constexpr float kProductsDelay = 0.3f;
constexpr float kProductStagger = 0.15f;
constexpr float kTopStripDelay = 0.1f;
constexpr float kBottomStripDelay = 0.4f;
constexpr float kStripSlideSeconds = 0.5f;
constexpr float kStripSlide = 800.0f;  ///< Canvas units the offer texts come from, to the left.

// Falls back to white when the inventory or the rarity is not found.
glm::vec4 RarityColorOf(RarityType rarity) {
    const InventoryData* inventory = InventoryData::instance();
    const RarityData* data = inventory ? inventory->GetRarityByType(rarity) : nullptr;
    return data ? data->color : glm::vec4(1.0f);
}

// Like Write below, it skips an unset reference, so a window layout may leave out parts.
void Paint(const Ref<Image>& image, glm::vec4 color) {
    if (Image* i = image.Get()) i->SetColor(color);
}

void Write(const Ref<Label>& label, std::string_view text) {
    if (Label* l = label.Get()) l->SetText(text);
}

// The item goes in before the refresh that reads it. Price and button are dealt with after the
// refresh, so its result cannot override them: the window has its own buy button.
void DressEmbeddedCard(ShopItem& card, std::shared_ptr<const ShopItemData> item) {
    card.data = std::move(item);
    card.UpdateResourcesWithData();
    card.ForceHidePriceContainers();
    card.DisableButton();
}

}  // namespace

void PlaceChestPicture(const ChestValue& chest, RectTransform& parent) {
    // Clearing first lets the same parent be filled again without stacking pictures; with no
    // template for the chest it stays empty.
    ShopPictures::Clear(parent);
    GameObject* picture = ShopPictures::Place(chest.chestIdent, parent);
    if (!picture || chest.carIdent.empty()) return;
    if (auto* converter = picture->GetComponent<ChestCarConverter>()) converter->ConvertToCarChest(chest.carIdent);
}

// --- Common ------------------------------------------------------------------------------------------------------

void WindowShopConfirmation::OnBuyPressed() {
    // A second press while the window is closing must not confirm the purchase twice.
    if (_confirmed) return;
    _confirmed = true;
    Window* window = GetWindow();
    // Copied out of the member, because this content may be gone by the time the window has
    // closed.
    Confirmation callback = _callback;
    if (!window) {
        // Without a window there is no closing to wait for, so both steps run at once in the same
        // order.
        BeforeConfirm();
        if (callback) callback();
        return;
    }
    window->Close(
        [self = Ref<WindowShopConfirmation>(this), callback] {
            // BeforeConfirm needs the content and is skipped when that is gone; the callback holds
            // its own copy and runs either way.
            if (WindowShopConfirmation* content = self.Get()) content->BeforeConfirm();
            if (callback) callback();
        },
        true);
}

void WindowShopConfirmation::DressBuyButton(const ShopItemData& item) {
    ButtonCommon* button = buyButton.Get();
    if (!button) return;
    switch (item.type) {
        case ShopItemData::Type::Instant:
            button->SetEnableCurrency(false);
            button->SetText(LocalizationUtil::Get("Free"));
            break;
        case ShopItemData::Type::Priced:
            button->SetEnableCurrency(true);
            button->SetCurrencyValue(item.price);
            button->SetText(item.price.AsText(CurrencyFormat::Spaced));
            break;
        case ShopItemData::Type::Video: {
            // Until the first free chest has been opened the button shows a plain centred "Free";
            // afterwards the video icon joins it and the text moves left to make room.
            const bool video = PlayerStats::instance().hasOpenedFirstFreeChest;
            button->SetEnableCurrency(false);
            button->SetText(LocalizationUtil::Get("Free"));
            button->SetIcon(video ? ShopContext::palette.videoIcon : nullptr);
            button->SetHorizontalAlignment(video ? HorizontalAlignment::Left : HorizontalAlignment::Center);
            button->SetGraphicConfig(GraphicConfig::FullRectPistachio);
            if (ButtonInfoLayout* layout = button->infoLayout.Get()) layout->offset = kVideoButtonInfoOffset;
            break;
        }
    }
}

// --- Car offer ---------------------------------------------------------------------------------------------------

void WindowShopItemInfoCar::Populate(std::shared_ptr<const ShopItemData> item, Confirmation callback) {
    // Stored before the checks, so a press on the buy button still reaches the caller when the
    // item cannot be shown and Populate returns early.
    _callback = std::move(callback);
    const InventoryData* inventory = InventoryData::instance();
    if (!item || item->productCars.empty() || !inventory) return;
    const CarItem& product = item->productCars.front();
    const CarData* car = inventory->GetCarByIdent(product.productCarIdent);
    if (!car) return;
    const CarSkin* skin = car->GetSkinBySkinIdent(product.productSkinIdent, true);
    const CarWheelData* wheels = car->GetWheelDataByWheelIdent(product.productWheelIdent, skin, true);
    // The offer is found by the car and skin together, so without a skin there is none; the
    // colours below then fall back to white and the palette's pink.
    const CarOfferData* offer = skin ? inventory->GetCarOfferWithCarAndSkinIdent(car->ident, skin->ident) : nullptr;
    const glm::vec4 model = offer ? offer->modelColor : glm::vec4(1.0f);
    const glm::vec4 pack = offer ? offer->packColor : ShopContext::palette.pink;
    Paint(packBackground, pack);
    Paint(modelBackground, model);
    if (Label* l = modelLabel.Get()) l->SetColor(ShopContext::palette.dark);
    if (Label* l = brandLabel.Get()) l->SetColor(ShopContext::palette.dark);
    Write(modelLabel, car->modelName);
    Write(brandLabel, car->brand ? car->brand->brandName : "");
    CarStats* stats = PlayerStats::instance().GetCarStatsByIdent(car->ident);
    // The live model needs the viewer, the car's stats and a stage to draw on. If one is missing,
    // the generic offer picture is placed instead and tinted with the pack's colour.
    if (GarageCarPreview::Main() && stats && raw3D) {
        BorrowViewer(*stats, skin, wheels);
    } else if (RectTransform* root = pictureRoot.Get()) {
        ShopPictures::Clear(*root);
        if (GameObject* picture = ShopPictures::Place(ShopPictures::kCarOffer, *root)) {
            if (auto* tint = picture->GetComponentInChildren<Image>(true)) tint->SetColor(pack);
        }
    }
    // What the pack holds, shown only: the purchase grants it.
    std::vector<std::string> lines;
    if (skin) lines.push_back(LocalizationUtil::Get("ShopOfferSkin"));
    if (wheels) lines.push_back(LocalizationUtil::Get("ShopOfferWheels"));
    for (const BlueprintItem& blueprint : item->productBlueprints) {
        // Blueprints with no quantity or an unknown part get no line, and so add nothing to the
        // entrance delay computed from the line count.
        if (blueprint.productQuantity <= 0) continue;
        const CarTuningPartData* part = inventory->GetCarTuningPartByIdent(blueprint.productTuningPartIdent);
        if (!part) continue;
        // A quantity of 20 reads "x20 " followed by the part's localised name.
        lines.push_back("x" + std::to_string(blueprint.productQuantity) + " " + LocalizationUtil::Get(part->keyName));
    }
    for (const CurrencyValue& currency : item->productCurrencies)
        lines.push_back(currency.AsText(CurrencyFormat::Spaced));
    if (RectTransform* container = productsContainer.Get(); container && linePrefab) {
        // Removes the lines of an earlier call; the new copies are switched on explicitly, so the
        // prefab itself may be inactive.
        ShopPictures::Clear(*container);
        for (const std::string& line : lines) {
            GameObject& copy = GameObject::Instantiate(*linePrefab.Get(), container);
            copy.SetActive(true);
            if (Label* label = copy.GetComponent<Label>()) label->SetText(line);
        }
    }
    if (offer) {
        Write(topLabel, LocalizationUtil::Get(offer->topText));
        Write(bottomLabel, LocalizationUtil::Get(offer->bottomText));
        // The two strips mirror each other: the top one has the model's colour with text in the
        // pack's, the bottom one the reverse, which keeps each text distinct from its background
        // while the colours differ.
        Paint(topBackground, model);
        Paint(bottomBackground, pack);
        if (Label* l = topLabel.Get()) l->SetColor(pack);
        if (Label* l = bottomLabel.Get()) l->SetColor(model);
    }
    // The offer texts slide in from the left once the products have shown.
    const float productsShown = kProductsDelay + kProductStagger * static_cast<float>(lines.size());
    // With three lines the base delay is 0.3 + 3 * 0.15 = 0.75 s, so the top strip starts at 0.85
    // s and the bottom one at 1.15 s.
    const std::pair<Image*, float> strips[] = {{topBackground.Get(), kTopStripDelay},
                                               {bottomBackground.Get(), kBottomStripDelay}};
    for (const auto& [strip, delay] : strips) {
        if (!strip) continue;
        Transform& t = strip->transform();
        // The present position is taken as the resting place, so the strips must stand at rest
        // when Populate runs.
        const glm::vec3 home = t.LocalPosition();
        // Moved at once rather than by the tween, so that the strip is already out of place while
        // its delay runs.
        t.SetLocalPosition(home - glm::vec3(kStripSlide, 0.0f, 0.0f));
        Tween::LocalPosition(Ref<Transform>(&t), home, kStripSlideSeconds)
            .SetEase(Ease::OutCubic)
            .SetDelay(productsShown + delay)
            .SetRealTime(true);
    }
    DressBuyButton(*item);
}

// Each borrow is paired with ReleaseViewer, which undoes the activation, the animation and the
// camera lock.
void WindowShopItemInfoCar::BorrowViewer(CarStats& stats, const CarSkin* skin, const CarWheelData* wheels) {
    GarageCarPreview* viewer = GarageCarPreview::Main();
    if (!viewer) return;
    // Recorded on the first borrow only; a repeated call would otherwise read the active state set
    // below and lose the viewer's own.
    if (!_viewer) _viewerWasActive = viewer->gameObject().ActiveSelf();
    _viewer = Ref<GarageCarPreview>(viewer);
    viewer->gameObject().SetActive(true);
    if (GarageCamera* camera = viewer->mainCamera()) {
        camera->offsetXType = GarageCamera::OffsetXType::None;
        camera->lookAtOffsetType = GarageCamera::LookAtOffsetType::Shop;
        camera->location = GarageCamera::Location::Shop;
    }
    viewer->Preview(&stats, skin, wheels, true);
    // Locked only after Preview, so the camera can still take up the shop framing set above for
    // this car.
    if (GarageCamera* camera = viewer->mainCamera()) camera->preventUpdating = true;
    viewer->StartCarOfferAnimation();
    if (RawImage* image = raw3D.Get()) image->gameObject().SetActive(true);
}

void WindowShopItemInfoCar::ReleaseViewer() {
    GarageCarPreview* viewer = _viewer.Get();
    // Dropped first, so a second release finds nothing to do and LateUpdate stops drawing from the
    // viewer.
    _viewer = {};
    if (!viewer) return;
    viewer->StopCarOfferAnimation();
    if (GarageCamera* camera = viewer->mainCamera()) camera->preventUpdating = false;
    // The viewer goes back as it was: the garage panels behind the shop still show it.
    viewer->gameObject().SetActive(_viewerWasActive);
}

void WindowShopItemInfoCar::LateUpdate() {
    RawImage* image = raw3D.Get();
    GarageCarPreview* viewer = _viewer.Get();
    if (!image || !viewer) return;
    viewer->ShowTextureOutput(*image);
    std::shared_ptr<RenderTexture> output = viewer->GetTextureOutput();
    // The height is a divisor below, and there may be no output yet; the stage then keeps its last
    // crop.
    if (!output || output->Height() <= 0) return;
    // The viewer renders the whole screen; the stage shows its middle at the stage's own shape.
    const glm::vec2 stage = static_cast<RectTransform&>(image->transform()).Size();
    if (stage.x <= 0.0f || stage.y <= 0.0f) return;
    const float textureAspect = static_cast<float>(output->Width()) / static_cast<float>(output->Height());
    const float stageAspect = stage.x / stage.y;
    Rect crop{0.0f, 0.0f, 1.0f, 1.0f};
    // A stage narrower than the texture loses the sides: aspect 1 against 2 gives width 0.5 and x
    // 0.25. A wider one loses top and bottom: aspect 4 against 2 gives height 0.5 and y 0.25. The
    // picture is cropped, not distorted.
    if (stageAspect < textureAspect) {
        crop.width = stageAspect / textureAspect;
        crop.x = 0.5f * (1.0f - crop.width);
    } else {
        crop.height = textureAspect / stageAspect;
        crop.y = 0.5f * (1.0f - crop.height);
    }
    image->uvRect = crop;
    // The crop lives in the vertices' texture coordinates, so the mesh has to be rebuilt for it to
    // show.
    image->SetVerticesDirty();
}

// Covers every way the window can go away, bought or dismissed; it does nothing when no viewer was
// borrowed.
void WindowShopItemInfoCar::OnDisable() {
    ReleaseViewer();
}

// --- Blueprints --------------------------------------------------------------------------------------------------

void WindowShopItemInfoBlueprints::Populate(std::shared_ptr<const ShopItemData> item, Confirmation callback) {
    _callback = std::move(callback);
    const InventoryData* inventory = InventoryData::instance();
    if (!item || item->productBlueprints.empty() || !inventory) return;
    if (Window* window = GetWindow(); window && window->title) {
        window->title->SetText(LocalizationUtil::Get("WindowShopItemInfoBlueprintsTitle"));
    }
    // Only the first blueprint is described, even if the item holds more.
    const BlueprintItem& product = item->productBlueprints.front();
    const CarData* car = inventory->GetCarByIdent(product.productCarIdent);
    const CarTuningPartData* part = inventory->GetCarTuningPartByIdent(product.productTuningPartIdent);
    if (ShopItem* card = shopItem.Get()) DressEmbeddedCard(*card, item);
    // The description's key is the part's name key with "Description" added, so a new part needs
    // both texts.
    if (part) Write(partDescriptionLabel, LocalizationUtil::Get(part->keyName + "Description"));
    // The brand stands on its own line above the model; a car without a brand shows the model
    // alone, with no empty line.
    if (car) Write(carLabel, (car->brand ? car->brand->brandName + "<br>" : std::string()) + car->modelName);
    if (part) Paint(carStrip, RarityColorOf(part->rarityType));
    DressBuyButton(*item);
}

// --- Soft currency -----------------------------------------------------------------------------------------------

void WindowShopItemInfoSoftCurrency::Populate(std::shared_ptr<const ShopItemData> item, Confirmation callback) {
    _callback = std::move(callback);
    if (!item) return;
    if (Window* window = GetWindow(); window && window->title) {
        window->title->SetText(LocalizationUtil::Get("WindowShopItemInfoSoftCurrencyTitle"));
    }
    if (ShopItem* card = shopItem.Get()) DressEmbeddedCard(*card, item);
    DressBuyButton(*item);
}

// --- Chest -------------------------------------------------------------------------------------------------------

void WindowShopItemInfoChest::Populate(std::shared_ptr<const ShopItemData> item, Confirmation callback) {
    _callback = std::move(callback);
    const InventoryData* inventory = InventoryData::instance();
    if (!item || item->productChests.empty() || !inventory) return;
    // Kept for OnInfoPressed, which runs later and has no access to the item.
    _chestValue = item->productChests.front();
    const ChestData* chest = inventory->GetChestByIdent(_chestValue.chestIdent);
    if (!chest) return;
    Write(chestNameLabel, LocalizationUtil::Get(chest->keyName));
    Paint(chestNameBackground, RarityColorOf(chest->rarityType));
    if (RectTransform* root = prefabRoot.Get()) PlaceChestPicture(_chestValue, *root);
    // Every shop chest counts as bought, the free one too: no hard currency is promised.
    if (ChestPrizeList* list = prizeList.Get()) list->FillGuaranteed(*chest, true);
    DressBuyButton(*item);
}

void WindowShopItemInfoChest::OnInfoPressed() {
    WindowManager* windows = ShopContext::Windows();
    if (!windows) return;
    // True matches the value given to FillGuaranteed, so that the odds and the guaranteed prizes
    // rest on the same assumption.
    if (auto* odds = windows->NewWindow<WindowShopItemInfoChestExtra>()) odds->Populate(_chestValue, true);
}

void WindowShopItemInfoChestExtra::Populate(const ChestValue& chestValue, bool isPurchased) {
    const InventoryData* inventory = InventoryData::instance();
    const ChestData* chest = inventory ? inventory->GetChestByIdent(chestValue.chestIdent) : nullptr;
    if (!chest) return;
    Write(chestNameLabel, LocalizationUtil::Get(chest->keyName));
    Paint(chestNameBackground, RarityColorOf(chest->rarityType));
    // The car ident is left empty on purpose: PlaceChestPicture then skips the conversion, and a
    // car chest shows its plain picture here.
    if (RectTransform* root = prefabRoot.Get()) PlaceChestPicture({chestValue.chestIdent, ""}, *root);
    if (ChestPrizeList* list = prizeList.Get()) list->FillOdds(*chest, isPurchased);
}

}  // namespace sv

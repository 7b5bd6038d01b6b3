/*
 * Keeps the day's offers in the player's progress and builds the shop's cards from them. Each
 * frame Update first tries Initialize, which waits for the progress to be ready and then fills all
 * five containers once, and then polls for the daily renewal. RenewOffersIfDue changes only the
 * saved lists, while the Update...Section methods empty a container and build it again from those
 * lists or from the catalogue. The CreateDynamic... methods stand between the two, turning a short
 * saved offer into the full item that a card shows.
 */
#include "shop/ShopContent.h"

#include <algorithm>

#include "app/assets/AssetBundleManager.h"
#include "core/TimeUtil.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopItem.h"
#include "shop/ShopPictures.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"

namespace sv {

namespace {

// A quantity is the base plus zero or one step, so common parts come in 40 or 60 and rare ones in
// 10 or 15.
constexpr int kCommonBlueprintsBase = 40;
constexpr int kCommonBlueprintsStep = 20;
constexpr int kRareBlueprintsBase = 10;
constexpr int kRareBlueprintsStep = 5;
constexpr int kEpicBlueprints = 5;
constexpr int kLegendaryBlueprints = 1;
// RenewChests offers each of these twice, once plain and once with a car.
constexpr const char* kShopChests[] = {"ChestRare", "ChestEpic", "ChestLegendary"};

// Null when the catalogue, the car or the skin is not found, so callers must check the result.
const CarSkin* OfferSkin(const ShopCars& offer) {
    const InventoryData* inventory = InventoryData::instance();
    const CarData* car = inventory ? inventory->GetCarByIdent(offer.carIdent) : nullptr;
    return car ? car->GetSkinBySkinIdent(offer.skinIdent, true) : nullptr;
}

}  // namespace

// An offer whose skin is not found counts as needing no download.
bool ShopContent::NeedsDownload(const ShopCars& offer) {
    const CarSkin* skin = OfferSkin(offer);
    return skin && skin->bundleConfig.IsDownloadBundleNeeded();
}

void ShopContent::Update() {
    Initialize();
    RenewShop(false);
    if (Label* timer = renewShopTimer.Get()) {
        TimeSpan left = PlayerStats::instance().GetRemainingTimeForTrigger(PlayerStats::GetRenewShopDateTriggerKey());
        // Once the renewal time has passed the difference is negative; the timer then shows zero.
        if (left.ticks < 0) left.ticks = 0;
        timer->SetText(LocalizationUtil::Get("TimeRemaining") + ": " +
                       TimeUtil::FormatTriggerTime(std::chrono::duration<double>(left.TotalSeconds())));
    }
}

void ShopContent::Initialize() {
    if (_initialized) return;
    PlayerStats& player = PlayerStats::instance();
    // The flag stays unset here, so Update tries again on the next frame until the progress is
    // ready.
    if (!player.isInitialized()) return;
    for (const ShopCars& offer : player.currentShopCars) {
        // One offer still to be downloaded is enough to draw all the car offers anew. The break
        // matters, since the loop must not go on over a list that the call may have rebuilt. The
        // renewal date is not moved by this.
        if (NeedsDownload(offer)) {
            player.RenewCarOffers();
            break;
        }
    }
    // A renewal that is due comes first, so that the first cards are the day's offers.
    RenewOffersIfDue(false);
    UpdateCarsSection();
    UpdateBlueprintsSection();
    UpdateChestsSection();
    UpdateHardCurrencySection();
    UpdateSoftCurrencySection();
    if (RectTransform* content = scrollContent.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    _initialized = true;
}

// Returns true when the lists were renewed, which tells the caller to rebuild the cards. It is
// static and touches no cards, so it needs no shop on screen.
bool ShopContent::RenewOffersIfDue(bool force) {
    PlayerStats& player = PlayerStats::instance();
    if (!player.isInitialized()) return false;
    const std::string key = PlayerStats::GetRenewShopDateTriggerKey();
    // A progress with no saved date counts as due, so the first run gets its offers at once.
    if (!force && player.ExistsDateTrigger(key) && !player.IsDateTriggerReached(key)) return false;
    player.RenewCarOffers();
    RenewBlueprintsOffers();
    RenewChests();
    // The date is moved before the save, so the new offers and their next renewal are stored
    // together. Were it left as it was, a date already reached would renew the shop again on every
    // frame.
    player.SetTriggerForNextHourDayDate(key, kRenewHour);
    player.Save(false);
    return true;
}

void ShopContent::RenewShop(bool force) {
    // The currency sections are left alone below, as their cards come from the catalogue and a
    // renewal does not change them.
    if (!RenewOffersIfDue(force)) return;
    UpdateCarsSection();
    UpdateBlueprintsSection();
    UpdateChestsSection();
}

void ShopContent::ForceLayoutRebuild() {
    RectTransform* content = scrollContent.Get();
    if (content) LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    for (const Ref<RectTransform>* c : {&carsItemContainer, &blueprintsItemContainer, &chestsItemContainer,
                                        &hardCurrencyItemContainer, &softCurrencyItemContainer}) {
        if (RectTransform* rect = c->Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    // The content is laid out a second time because its own size can depend on the containers that
    // were just rebuilt.
    if (content) LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
}

// --- Cards -------------------------------------------------------------------------------------------------------

ShopItem* ShopContent::BuildCard(RectTransform& container, std::shared_ptr<const ShopItemData> item,
                                 const std::string& name) {
    GameObject* original = shopItemPrefab.Get();
    // A null item is accepted and gives no card, so callers can pass the result of a
    // CreateDynamic... method without checking it.
    if (!original || !item) return nullptr;
    GameObject& copy = GameObject::Instantiate(*original, &container);
    copy.name = name;
    copy.transform().SetLocalScale(glm::vec3(1.0f));
    copy.SetActive(true);
    ShopItem* card = copy.GetComponent<ShopItem>();
    if (!card) return nullptr;
    // The data must be in place before the card is asked to refresh itself from it.
    card->data = std::move(item);
    card->UpdateResourcesWithData();
    return card;
}

// Looks at direct children only and passes over those without a ShopItem, such as the two spacers
// among the chests.
std::vector<ShopItem*> ShopContent::CardsIn(const Ref<RectTransform>& container) const {
    std::vector<ShopItem*> cards;
    if (RectTransform* rect = container.Get()) {
        for (Transform* child : rect->Children()) {
            if (auto* card = child->gameObject().GetComponent<ShopItem>()) cards.push_back(card);
        }
    }
    return cards;
}

void ShopContent::UpdateCarsSection() {
    RectTransform* container = carsItemContainer.Get();
    if (!container) return;
    ShopPictures::Clear(*container);
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return;
    PlayerStats& player = PlayerStats::instance();
    // An offer missing from the catalogue counts as 0 and so sorts to the front; it gets no card
    // later, because its item cannot be created.
    auto hardOf = [&](const ShopCars& offer) {
        const CarOfferData* data = inventory->GetCarOfferWithCarAndSkinIdent(offer.carIdent, offer.skinIdent);
        return data ? data->hardCurrency : 0;
    };
    // Sorts the player's own list in place, cheapest in hard currency first, so the new order is
    // also what a later save sees. Amounts of 500, 0 and 200 become 0, 200 and 500, and equal
    // amounts keep their order.
    std::stable_sort(player.currentShopCars.begin(), player.currentShopCars.end(),
                     [&](const ShopCars& a, const ShopCars& b) { return hardOf(a) < hardOf(b); });
    for (const ShopCars& offer : player.currentShopCars) {
        if (NeedsDownload(offer)) continue;
        auto item = CreateDynamicCarsShopItemData(offer);
        if (!item) continue;
        ShopItem* card = BuildCard(*container, item, "CarOffer_" + offer.carIdent);
        if (!card) continue;
        // The offer's model is read ahead, so that it is ready when the offer is opened.
        const CarSkin* skin = OfferSkin(offer);
        // The callback is empty because only the loading itself is wanted here; the card does not
        // wait for it.
        if (AssetBundleManager* bundles = AssetBundleManager::instance.Get(); bundles && skin) {
            bundles->LoadBundleAsync(skin->GetBundleName(), AssetBundleManager::GROUPCARMODEL,
                                     [](AssetBundleManager::BundlePtr) {});
        }
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
}

void ShopContent::UpdateBlueprintsSection() {
    RectTransform* container = blueprintsItemContainer.Get();
    if (!container) return;
    ShopPictures::Clear(*container);
    int index = 0;
    for (const ShopBlueprints& offer : PlayerStats::instance().currentShopBlueprints) {
        auto item = CreateDynamicBlueprintsShopItemData(offer);
        // The number keeps the card names apart, since a blueprint item is given no ident of its
        // own.
        BuildCard(*container, item, "BlueprintOffer" + std::to_string(index++));
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
}

void ShopContent::UpdateChestsSection() {
    RectTransform* container = chestsItemContainer.Get();
    if (!container) return;
    ShopPictures::Clear(*container);
    // The free chest is not in the saved offers. It is built here on each rebuild with an empty
    // car ident, which leaves its catalogue price unchanged, and it is the one card whose timer is
    // switched on.
    if (ShopItem* free =
            BuildCard(*container, CreateDynamicChestsShopItemData({kFreeChestIdent, ""}), "ChestFreeCard")) {
        if (auto* timer = free->gameObject().GetComponent<ShopItemFreeChestTimer>()) timer->isEnabled = true;
    }
    for (const char* name : {"emptySpace01", "emptySpace02"}) {
        GameObject& spacer = GameObject::CreateWith<RectTransform>(name, container);
        auto& rect = static_cast<RectTransform&>(spacer.transform());
        rect.SetSizeDelta(spacerSize);
        // The preferred size gives the layout a width and height to reserve, as the spacer has no
        // content that could supply them.
        auto& element = spacer.AddComponent<LayoutElement>();
        element.preferredWidth = spacerSize.x;
        element.preferredHeight = spacerSize.y;
    }
    for (const ShopChests& offer : PlayerStats::instance().currentShopChests) {
        // A plain chest gives a name such as ChestRareCard, and one sold with a car gives
        // ChestRareCarCard.
        BuildCard(*container, CreateDynamicChestsShopItemData(offer),
                  offer.chestIdent + (offer.carIdent.empty() ? "Card" : "CarCard"));
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
}

void ShopContent::UpdateHardCurrencySection() {
    RectTransform* container = hardCurrencyItemContainer.Get();
    const InventoryData* inventory = InventoryData::instance();
    if (!container || !inventory) return;
    ShopPictures::Clear(*container);
    for (const ShopItemData* item : inventory->GetShopItemsWithSection(ShopItemSection::HardCurrency)) {
        // The card shares ownership of its data, while the catalogue hands out plain pointers, so
        // each card gets its own copy of the item.
        BuildCard(*container, std::make_shared<ShopItemData>(*item), item->ident);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
}

void ShopContent::UpdateSoftCurrencySection() {
    RectTransform* container = softCurrencyItemContainer.Get();
    const InventoryData* inventory = InventoryData::instance();
    if (!container || !inventory) return;
    ShopPictures::Clear(*container);
    for (const ShopItemData* item : inventory->GetShopItemsWithSection(ShopItemSection::SoftCurrency)) {
        BuildCard(*container, std::make_shared<ShopItemData>(*item), item->ident);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
}

// --- Marks -------------------------------------------------------------------------------------------------------

void ShopContent::MarkChestFreeItem() {
    for (ShopItem* card : CardsIn(chestsItemContainer)) {
        // The free chest is recognised by its Video type and not by its ident, so any other chest
        // of that type would be marked as well.
        if (card->data && card->data->type == ShopItemData::Type::Video) card->Mark();
    }
}

void ShopContent::MarkCarOfferItems() {
    for (ShopItem* card : CardsIn(carsItemContainer)) card->Mark();
}

// Both idents must match, so another skin of the same car stays unmarked. The loop does not stop
// at the first match.
void ShopContent::MarkCarOfferItem(const std::string& carIdent, const std::string& skinIdent) {
    for (ShopItem* card : CardsIn(carsItemContainer)) {
        if (!card->data) continue;
        const auto& cars = card->data->productCars;
        if (std::any_of(cars.begin(), cars.end(), [&](const CarItem& car) {
                return car.productCarIdent == carIdent && car.productSkinIdent == skinIdent;
            })) {
            card->Mark();
        }
    }
}

// --- Offers ------------------------------------------------------------------------------------------------------

std::shared_ptr<ShopItemData> ShopContent::CreateDynamicCarsShopItemData(const ShopCars& offer) {
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return nullptr;
    const CarOfferData* data = inventory->GetCarOfferWithCarAndSkinIdent(offer.carIdent, offer.skinIdent);
    const CarData* car = inventory->GetCarByIdent(offer.carIdent);
    // The offer's entry and the car are both required; a missing skin is tolerated and only leaves
    // the wheels ident empty.
    if (!data || !car) return nullptr;
    auto item = std::make_shared<ShopItemData>();
    const CarSkin* skin = car->GetSkinBySkinIdent(offer.skinIdent, true);
    item->productCars.push_back({offer.carIdent, offer.skinIdent, skin ? skin->defaultWheelsIdent : ""});
    // These amounts are goods handed over with the car, not its price. A zero amount is left out
    // so that the item does not list an empty currency.
    if (data->softCurrency > 0) item->productCurrencies.emplace_back(CurrencyType::Soft, data->softCurrency);
    if (data->hardCurrency > 0) item->productCurrencies.emplace_back(CurrencyType::Hard, data->hardCurrency);
    for (const CarOfferData::Blueprint& blueprint : data->blueprints) {
        item->productBlueprints.push_back({offer.carIdent, blueprint.ident, blueprint.quantity});
    }
    item->type = ShopItemData::Type::Instant;
    item->section = ShopItemSection::Offer;
    item->ident = data->ident;
    return item;
}

// Common and rare parts are priced in soft currency, epic and legendary ones in hard currency. The
// result is for one blueprint and the caller multiplies it by the quantity.
CurrencyValue ShopContent::GetBlueprintPrice(RarityType rarity) {
    switch (rarity) {
        case RarityType::Common: return {CurrencyType::Soft, 250};
        case RarityType::Rare: return {CurrencyType::Soft, 1000};
        case RarityType::Epic: return {CurrencyType::Hard, 50};
        case RarityType::Legendary: return {CurrencyType::Hard, 500};
    }
    // Reached only by a value outside the four rarities, such as the -1 passed for a part that is
    // not in the catalogue.
    return {CurrencyType::Soft, 0};
}

std::shared_ptr<ShopItemData> ShopContent::CreateDynamicBlueprintsShopItemData(const ShopBlueprints& offer) {
    const InventoryData* inventory = InventoryData::instance();
    const CarTuningPartData* part = inventory ? inventory->GetCarTuningPartByIdent(offer.carTuningPartIdent) : nullptr;
    auto item = std::make_shared<ShopItemData>();
    CurrencyValue unit = GetBlueprintPrice(part ? part->rarityType : static_cast<RarityType>(-1));
    // For example, 60 common blueprints cost 60 * 250 = 15000 soft, and 5 epic ones cost 5 * 50 =
    // 250 hard.
    item->price = {unit.currencyType, unit.quantity * offer.quantity};
    item->productBlueprints.push_back({offer.carIdent, offer.carTuningPartIdent, offer.quantity});
    ShopItemInfoData info;
    info.carIdent = offer.carIdent;
    item->infoDatas.push_back(info);
    item->type = ShopItemData::Type::Priced;
    item->section = ShopItemSection::Offer;
    return item;
}

// The saved offer holds only the chest and the car, so price, type and name key are taken from the
// first catalogue item whose first chest matches. With no match the result is null and the chest
// gets no card.
std::shared_ptr<ShopItemData> ShopContent::CreateDynamicChestsShopItemData(const ShopChests& offer) {
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return nullptr;
    for (const ShopItemData* catalogue : inventory->GetShopItemsWithSection(ShopItemSection::Chest)) {
        if (catalogue->productChests.empty() || catalogue->productChests.front().chestIdent != offer.chestIdent) {
            continue;
        }
        auto item = std::make_shared<ShopItemData>();
        item->price = catalogue->price;
        if (!offer.carIdent.empty()) {
            // The cast drops the fraction: a price of 99 becomes 118.8 and then 118. The currency
            // type stays that of the catalogue.
            item->price.quantity =
                static_cast<int>(static_cast<float>(catalogue->price.quantity) * kCarChestPriceFactor);
        }
        item->productChests.push_back({offer.chestIdent, offer.carIdent});
        item->type = catalogue->type;
        item->section = ShopItemSection::Chest;
        item->keyName = catalogue->keyName;
        return item;
    }
    return nullptr;
}

// Common and rare amounts are drawn anew on each call, so the result has to be stored with the
// offer; calling again for display could show another number.
int ShopContent::GetQuantityForRarity(RarityType rarity) {
    switch (rarity) {
        // The upper bound of Range is exclusive, as its use for picking list indexes below
        // requires, so the factor is 0 or 1.
        case RarityType::Common: return kCommonBlueprintsBase + kCommonBlueprintsStep * Random::Range(0, 2);
        case RarityType::Rare: return kRareBlueprintsBase + kRareBlueprintsStep * Random::Range(0, 2);
        case RarityType::Epic: return kEpicBlueprints;
        case RarityType::Legendary: return kLegendaryBlueprints;
    }
    return 0;
}

void ShopContent::RenewBlueprintsOffers() {
    PlayerStats& player = PlayerStats::instance();
    // The old offers go first, so without a catalogue the list ends up empty rather than out of
    // date.
    player.currentShopBlueprints.clear();
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return;
    std::vector<ShopBlueprints> candidates;
    for (const auto& car : inventory->cars) {
        CarStats* stats = player.GetCarStatsByIdent(car->ident);
        // Only parts of cars the player has unlocked are offered; a car with no saved stats is
        // treated as locked.
        if (!stats || stats->state == CarStats::State::Locked) continue;
        for (const CarTuningPartLevelPath& path : car->tuningParts) {
            if (!path.carTuningPartData) continue;
            candidates.push_back(
                {car->ident, path.carTuningPartData->ident, GetQuantityForRarity(path.carTuningPartData->rarityType)});
        }
    }
    // Draws without putting back, so no candidate is picked twice. With two candidates the loop
    // ends after two offers instead of three.
    for (int i = 0; i < kMaxBlueprintOffers && !candidates.empty(); ++i) {
        const int pick = Random::Range(0, static_cast<int>(candidates.size()));
        player.currentShopBlueprints.push_back(candidates[static_cast<std::size_t>(pick)]);
        // The pick was copied into the offers just before, since erasing moves the later
        // candidates down and the index then means another one.
        candidates.erase(candidates.begin() + pick);
    }
}

void ShopContent::RenewChests() {
    PlayerStats& player = PlayerStats::instance();
    player.currentShopChests.clear();
    const InventoryData* inventory = InventoryData::instance();
    std::vector<std::string> cars;
    if (inventory) {
        // Every car in the catalogue can come with a chest, locked ones included, unlike in the
        // blueprint offers.
        for (const auto& car : inventory->cars) cars.push_back(car->ident);
    }
    for (const char* chest : kShopChests) player.currentShopChests.push_back({chest, ""});
    // With no cars there is no valid index to draw below, so the shop keeps just the three plain
    // chests.
    if (cars.empty()) return;
    for (const char* chest : kShopChests) {
        // Each chest draws its car independently, so the same car may appear with more than one of
        // them.
        player.currentShopChests.push_back(
            {chest, cars[static_cast<std::size_t>(Random::Range(0, static_cast<int>(cars.size())))]});
    }
}

}  // namespace sv

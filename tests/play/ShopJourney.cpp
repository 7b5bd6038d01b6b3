// The shop from the player's side: buying through every window, the shortfall windows, the carousel and the
// header's marks, with pictures of each screen at every screen shape.
#include "ShopJourney.h"

#include "data/progress/PlayerStats.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuManager.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "shop/ShopContent.h"
#include "shop/ShopContext.h"
#include "shop/ShopItem.h"
#include "shop/ShopWindows.h"
#include "ui/Label.h"
#include "ui/Localization.h"
#include "ui/LocalizationUtil.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

constexpr double kWindowSeconds = 1.2;  ///< An opening or closing window with some margin.
/// Taps the menu's arrival prizes may take: their number follows the chests' rolls, and a bought car holds its card
/// through its cinematic.
constexpr int kMaxPrizeTaps = 30;

std::size_t OpenWindows() {
    WindowManager* windows = ShopContext::Windows();
    return windows ? windows->GetWindows().size() : 0;
}

ShopItem* Card(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<ShopItem>() : nullptr;
}

/// Taps a card of the shop, scrolling it into view first when it is not on screen.
bool TapCard(Journey& journey, const std::string& card) {
    if (!journey.WhyNotTappable(card).empty()) ScrollShopTo(journey, card);
    return journey.Tap(card);
}

/// Scrolls the shop with its tab (and on to the card), then taps the card and waits for its window.
bool OpenCard(Journey& journey, const char* tab, const std::string& card) {
    if (!journey.Tap(tab)) return false;
    journey.Seconds(1.5);
    if (!journey.WhyNotTappable(card).empty() && !ScrollShopTo(journey, card)) return false;
    if (!journey.Tap(card)) return false;
    journey.Seconds(kWindowSeconds);
    return true;
}

TEST(ShopJourney, BuysThroughTheWindowsAndNeverTwice) {
    WallClock::Set(DateTime::FromCivil(2026, 3, 14, 12, 0, 0));
    Journey journey("shop-buying", {1280, 720});
    ASSERT_TRUE(EnterShopShowcase(journey));
    PlayerStats& player = PlayerStats::instance();
    player.currencyHard = 1000;
    player.currencySoft = 0;
    ShotsAtEveryShape(journey, "home");

    // The header advertises the free chest; pressing it opens the shop at the chests and marks the free one.
    ASSERT_TRUE(journey.Tap("HeaderShopButton"));
    journey.Seconds(1.5);
    EXPECT_FALSE(TouchesBlocked()) << "the mark gives the touches back";
    ShotsAtEveryShape(journey, "shop-marked");
    ASSERT_TRUE(journey.Tap("TabChests"));
    journey.Seconds(1.5);
    ASSERT_NE(Card("ChestFreeCard"), nullptr);
    ASSERT_TRUE(ScrollShopTo(journey, "ChestFreeCard"));
    ShotsAtEveryShape(journey, "shop-chests");

    // The first free chest needs no video, and the window's Buy pressed twice opens it once.
    ASSERT_TRUE(TapCard(journey, "ChestFreeCard"));
    journey.Seconds(kWindowSeconds);
    ASSERT_EQ(OpenWindows(), 1u);
    ShotsAtEveryShape(journey, "window-free-chest");
    const std::size_t prizesBefore = player.pendingPrizes.size();
    ASSERT_TRUE(journey.Tap("BuyButton"));
    journey.TouchAt({640, 120});
    journey.Seconds(kWindowSeconds);
    EXPECT_EQ(OpenWindows(), 0u);
    EXPECT_TRUE(player.hasOpenedFirstFreeChest);
    EXPECT_GT(player.pendingPrizes.size(), prizesBefore);
    const std::size_t afterFreeChest = player.pendingPrizes.size();
    const int hard = player.currencyHard;

    // A chest after its odds; closing a window buys nothing.
    ASSERT_TRUE(TapCard(journey, "ChestEpicCard"));
    journey.Seconds(kWindowSeconds);
    journey.PressKey(Key::Escape);
    journey.Seconds(kWindowSeconds);
    EXPECT_EQ(OpenWindows(), 0u);
    EXPECT_EQ(player.currencyHard, hard) << "a closed window buys nothing";
    ASSERT_TRUE(ScrollShopTo(journey, "ChestRareCarCard"));
    ASSERT_TRUE(TapCard(journey, "ChestRareCarCard"));
    journey.Seconds(kWindowSeconds);
    ShotsAtEveryShape(journey, "window-chest");
    ASSERT_TRUE(journey.Tap("InfoButton"));
    journey.Seconds(kWindowSeconds);
    ASSERT_EQ(OpenWindows(), 2u);
    ShotsAtEveryShape(journey, "window-chest-odds");
    journey.PressKey(Key::Escape);
    journey.Seconds(kWindowSeconds);
    ASSERT_EQ(OpenWindows(), 1u);
    ASSERT_TRUE(journey.Tap("BuyButton"));
    journey.Seconds(kWindowSeconds);
    EXPECT_EQ(player.currencyHard, hard - 72) << "a car chest costs 1.2 times the plain one";
    EXPECT_GT(player.pendingPrizes.size(), afterFreeChest);

    // Soft currency for gold, after its window.
    const int soft = player.currencySoft;
    const int hardBeforePack = player.currencyHard;
    ASSERT_TRUE(OpenCard(journey, "TabSoft", "SoftPackSmall"));
    ShotsAtEveryShape(journey, "window-soft");
    ASSERT_TRUE(journey.Tap("BuyButton"));
    journey.Seconds(kWindowSeconds);
    EXPECT_EQ(player.currencySoft, soft + 5000);
    EXPECT_EQ(player.currencyHard, hardBeforePack - 50);

    // Blueprints short of coins: the conversion pays the whole price in gold, then the purchase goes through.
    if (!player.currentShopBlueprints.empty()) {
        player.currencySoft = 0;
        const int hardBefore = player.currencyHard;
        auto item = ShopContent::CreateDynamicBlueprintsShopItemData(player.currentShopBlueprints.front());
        ASSERT_TRUE(ScrollShopTo(journey, "BlueprintOffer0"));
        ASSERT_TRUE(journey.Tap("BlueprintOffer0"));
        journey.Seconds(kWindowSeconds);
        WindowManager* windows = ShopContext::Windows();
        Window* window = windows && !windows->GetWindows().empty() ? windows->GetWindows().back() : nullptr;
        auto* info = window ? window->gameObject().GetComponentInChildren<WindowShopItemInfoBlueprints>() : nullptr;
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->shopItem->prefabRoot->Children().empty()) << "the window's card shows the blueprints";
        ShotsAtEveryShape(journey, "window-blueprints");
        ASSERT_TRUE(journey.Tap("BuyButton"));
        journey.Seconds(kWindowSeconds);
        if (item->price.currencyType == CurrencyType::Soft) {
            ASSERT_EQ(OpenWindows(), 1u) << "the conversion window";
            ShotsAtEveryShape(journey, "window-conversion");
            ASSERT_TRUE(journey.Tap("WindowCurrencyConversionOK"));
            journey.Seconds(kWindowSeconds);
            EXPECT_EQ(player.currencySoft, 0) << "converted and spent";
            EXPECT_EQ(player.currencyHard, hardBefore - (item->price.quantity + 99) / 100);
        }
    }

    // Short of gold: the window offers packs; taking one grants it, and the chest is not bought by itself.
    player.currencyHard = 10;
    ASSERT_TRUE(OpenCard(journey, "TabChests", "ChestLegendaryCard"));
    ASSERT_TRUE(journey.Tap("BuyButton"));
    journey.Seconds(kWindowSeconds);
    ASSERT_EQ(OpenWindows(), 1u) << "the packs window";
    ShotsAtEveryShape(journey, "window-no-gold");
    ASSERT_TRUE(journey.Tap("FirstPack"));
    journey.Seconds(kWindowSeconds);
    EXPECT_EQ(OpenWindows(), 0u);
    EXPECT_GT(player.currencyHard, 10);

    // A car offer is granted once; its card shows as sold.
    if (!player.currentShopCars.empty()) {
        const std::string card = "CarOffer_" + player.currentShopCars.front().carIdent;
        ASSERT_TRUE(OpenCard(journey, "TabOffers", card));
        ShotsAtEveryShape(journey, "window-car");
        ASSERT_TRUE(journey.Tap("BuyButton"));
        journey.Seconds(kWindowSeconds);
        ASSERT_EQ(player.purchasedCarOffers.size(), 1u);
        ASSERT_NE(Card(card), nullptr);
        EXPECT_TRUE(Card(card)->soldContainer->gameObject().ActiveInHierarchy()) << "sold";
        journey.Tap(card);
        journey.Seconds(kWindowSeconds);
        EXPECT_EQ(OpenWindows(), 0u) << "a sold offer opens nothing";
        EXPECT_EQ(player.purchasedCarOffers.size(), 1u);
    }
    ShotsAtEveryShape(journey, "shop-offers");
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(ShopJourney, TheMenuCarriesTheShopAndItsHomePieces) {
    WallClock::Set(DateTime::FromCivil(2026, 3, 14, 12, 0, 0));
    Journey journey("shop-menu", {1280, 720});
    ASSERT_TRUE(EnterShopShowcase(journey));
    PlayerStats::instance().isGameTutorialComplete = true;
    PlayerStats::instance().Save(false);
    journey.Seconds(1.0);
    journey.Restart();
    ASSERT_TRUE(journey.WaitForScene("Menu", 90.0));
    journey.Seconds(3.0);
    // The menu first presents what is pending, card by card; a player taps through them.
    for (int tap = 0; tap < kMaxPrizeTaps; ++tap) {
        MenuManager* menu = MenuManager::instance.Get();
        MenuPendingPrizesPanel* prizes = menu ? menu->pendingPrizesPanel.Get() : nullptr;
        if (!prizes || !prizes->IsShowing()) break;
        if (journey.WhyNotTappable("PrizeOk").empty()) {
            journey.Tap("PrizeOk");
        } else {
            journey.TouchAt(glm::vec2(journey.ScreenSize()) * 0.5f);
        }
        journey.Seconds(2.0);
    }
    ShotsAtEveryShape(journey, "menu-home");
    ASSERT_TRUE(journey.Tap("HeaderShopButton"));
    journey.Seconds(2.5);
    ShotsAtEveryShape(journey, "menu-shop");
    EXPECT_NE(GameObject::Find("ChestFreeCard"), nullptr);
    EXPECT_FALSE(TouchesBlocked());

    // In the menu a car offer shows its car in the garage viewer, touring it, and gives the viewer back on closing.
    GarageCarPreview* viewer = GarageCarPreview::Main();
    ASSERT_NE(viewer, nullptr);
    const bool viewerWasActive = viewer->gameObject().ActiveSelf();
    ASSERT_FALSE(PlayerStats::instance().currentShopCars.empty());
    // In another language than English, the window's strips show that language's texts.
    LocalizationUtil::SetCurrentLanguage("de");
    ASSERT_TRUE(Localization::SetActiveLanguage("de"));
    ASSERT_TRUE(OpenCard(journey, "TabOffers", "CarOffer_" + PlayerStats::instance().currentShopCars.front().carIdent));
    EXPECT_TRUE(viewer->IsCarOfferAnimationRunning());
    journey.Seconds(2.0);
    ShotsAtEveryShape(journey, "menu-window-car");
    // The strips' texts are looked up rather than shown as their keys or as English words.
    for (const auto& [strip, key] : {std::pair{"TopLabel", "ShopCarOfferTop"}, {"BottomLabel", "ShopCarOfferBottom"}}) {
        GameObject* label = GameObject::Find(strip);
        ASSERT_NE(label, nullptr) << strip;
        EXPECT_EQ(label->GetComponent<Label>()->GetText(), LocalizationUtil::Get(key)) << strip;
    }
    journey.PressKey(Key::Escape);
    journey.Seconds(kWindowSeconds);
    EXPECT_EQ(OpenWindows(), 0u);
    EXPECT_FALSE(viewer->IsCarOfferAnimationRunning());
    EXPECT_EQ(viewer->gameObject().ActiveSelf(), viewerWasActive);
}

}  // namespace
}  // namespace sv

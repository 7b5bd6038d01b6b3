// The shop's screens in the menu: the shop panel and its header button, the home panel's carousel, daily reward,
// daily missions and chest slots, the new-chest flights and the shop's windows.
#include "content/menu/MenuLayout.h"
#include "content/shop/ShopLayouts.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/MenuManager.h"
#include "shop/NewChestPanel.h"
#include "shop/ShopContent.h"
#include "shop/ShopContext.h"
#include "shop/ShopDeepLinks.h"
#include "shop/ShopPanel.h"
#include "shop/ShopScroll.h"
#include "shop/WindowDailyReward.h"
#include "ui/ButtonCommon.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::Node;

constexpr int kNewChestsSorting = 35;
constexpr glm::vec2 kMissionsOverlaySize{900.0f, 640.0f};
constexpr float kSlotsDesignHeight = 320.0f;

/// A small home slot's button that shows one picture.
kit::ButtonNode SlotButton(Node slot, std::string_view name, const char* glyph) {
    kit::ButtonNode button = slot.IconButton(glyph, GraphicConfig::FullRectBaseDarker, slot.Rect().Size().y);
    button.Object().name = name;
    button.Fill();
    return button;
}

}  // namespace

void BuildShopIntoMenu(MenuLayout& layout) {
    shoplayout::InstallShopPalette();
    GameObject& contextObject = GameObject::Create("ShopContext");
    auto& context = contextObject.AddComponent<ShopContext>();
    context.windowManager = layout.menu.windowManager;
    shoplayout::BuildShopPictures(layout.screen.Rect());

    // The shop panel, switched to by its header button.
    Node root = layout.AddPanelRoot("ShopPanel");
    Node body = root.Child("Body");
    body.Fill({0, menulook::kBannerStrip, 0, menulook::kHeaderHeight});
    shoplayout::ShopPanelParts parts = shoplayout::BuildShopPanel(body);
    auto& panel = root.Object().AddComponent<ShopPanel>();
    panel.shopScroll = Ref<ShopScroll>(parts.scroll);
    context.shopContent = Ref<ShopContent>(parts.content);
    context.shopScroll = Ref<ShopScroll>(parts.scroll);
    kit::ButtonNode headerButton = layout.AddHeaderButton(MenuPanel::Type::Shop, "HeaderShopButton", icons::kCart);
    auto& shopButton = headerButton.Object().AddComponent<ShopHeaderButton>();
    shopButton.button = Ref<ButtonCommon>(&headerButton.Common());
    shopButton.opensPanel = false;  // its panel button switches to the shop
    shopButton.showsText = false;
    headerButton.OnClick(shopButton, &ShopHeaderButton::OnButtonPressed);
    context.openShopPanel = [](std::function<void()> onShown) {
        MenuManager* menu = MenuManager::instance.Get();
        // Already on the shop: no panel change follows, so the deep link acts at once.
        if (!menu || (menu->currentPanel && menu->currentPanel->type == MenuPanel::Type::Shop)) {
            if (onShown) onShown();
            return;
        }
        menu->SetActivePanel(MenuPanel::Type::Shop, std::move(onShown));
    };
    ShopContext::presentPendingPrizes = [](std::function<void()> done) {
        if (MenuManager* menu = MenuManager::instance.Get()) {
            menu->ShowPendingPrizes(std::move(done));
        } else if (done) {
            done();
        }
    };

    // Home: the carousel, the daily reward, the daily missions behind their button, and the chest slots.
    shoplayout::BuildSpecialOffersButton(layout.homeCarousel);
    Ref<WindowManager> windows = layout.menu.windowManager;
    kit::ButtonNode reward = SlotButton(layout.homeDailyReward, "DailyRewardButton", icons::kGift);
    reward.Object().AddComponent<MenuDailyReward>().background =
        Ref<Image>(reward.Object().GetComponentInChildren<Image>(true));
    reward.OnClick(reward.Common(), [windows] {
        if (WindowManager* manager = windows.Get()) manager->NewWindow<WindowDailyReward>();
    });
    Node overlay = layout.screen.Child("DailyMissionsOverlay");
    overlay.Place(Anchor::Center, kMissionsOverlaySize);
    Node missions = overlay.Child("Missions");
    missions.Fill({0, 0, 0, 0});
    shoplayout::BuildDailyMissionsPanel(missions);
    kit::ButtonNode close = overlay.IconButton(icons::kClose, GraphicConfig::FullRectPink, theme::kCloseButtonSize);
    close.Object().name = "DailyMissionsClose";
    close.Place(Anchor::TopRight, {theme::kCloseButtonSize, theme::kCloseButtonSize}, {20, 20});
    Ref<GameObject> overlayRef(&overlay.Object());
    close.OnClick(overlay.Object(), [overlayRef] {
        if (GameObject* o = overlayRef.Get()) o->SetActive(false);
    });
    close.OnBackKey();  // As a window's close: Escape shuts the missions before it leaves the panel.
    overlay.Object().SetActive(false);
    kit::ButtonNode missionsButton = SlotButton(layout.homeDailyMissions, "DailyMissionsButton", icons::kCheck);
    missionsButton.OnClick(missionsButton.Common(), [overlayRef] {
        if (GameObject* o = overlayRef.Get()) o->SetActive(true);
    });
    // The slots are drawn at their design size and scaled into the home's strip.
    Node strip = layout.homeChestSlots;
    const float scale = strip.Rect().Size().y / kSlotsDesignHeight;
    Node slots = strip.Child("Scaled");
    slots.Place(Anchor::Center, strip.Rect().Size() / scale);
    slots.Rect().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    NewChestPanel& newChests = shoplayout::BuildNewChestPanel(kNewChestsSorting);
    context.newChestPanel = Ref<NewChestPanel>(&newChests);
    shoplayout::BuildChestSlots(slots, newChests);
    newChests.Show();
}

std::vector<WindowPanelRecipe> ShopMenuWindowRecipes() {
    return shoplayout::ShopWindowPanels();
}

}  // namespace sv

/*
 * Puts together a self-contained scene around the shop: backdrop, header, a home strip, the shop
 * panel, windows and a touch blocker. ShopContext is created early and filled as the parts appear,
 * so that shop code can reach the content, the scroll, the new chest panel and the window manager.
 * Home and shop share one body area, and two callbacks switch between them by activating one and
 * deactivating the other. The order of building matters: the chest slots need the new chest panel,
 * and the daily reward button needs the window manager.
 */
#include "content/shop/ShopShowcaseScene.h"

#include <memory>

#include "content/shop/ShopLayouts.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "content/ui/UiShowcase.h"
#include "content/ui/WindowShell.h"
#include "core/EventManager.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "shop/NewChestPanel.h"
#include "shop/ShopContent.h"
#include "shop/ShopContext.h"
#include "shop/ShopDeepLinks.h"
#include "shop/ShopScroll.h"
#include "shop/WindowDailyReward.h"
#include "ui/ButtonCommon.h"
#include "ui/window/FrozenBackdrop.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::NewRect;
using kit::Node;
using kit::TextLook;

// Serves both as the header's height and as the body's top inset, so the body starts exactly where
// the header ends.
constexpr float kHeaderHeight = 130.0f;
// The four sorting values form one order from back to front: windows, the menu foreground, the new
// chest panel, then the touch blocker. Keep their relative order when changing a number.
constexpr int kWindowsSorting = 10;
constexpr int kForegroundSorting = 20;
constexpr int kNewChestsSorting = 30;
constexpr int kBlockerSorting = 100;
constexpr glm::ivec2 kBackdropSize{960, 540};
constexpr glm::vec2 kTabButtonSize{260, 100};
constexpr glm::vec2 kHeaderShopSize{360, 100};

FrozenBackdrop& Backdrop(Node screen) {
    Node node = screen.Child("Backdrop");
    auto& frozen = node.Object().AddComponent<FrozenBackdrop>();
    // Makes one full-size picture layer that ignores touches, so that the backdrop never takes a
    // press.
    auto raw = [&](std::string_view name) -> RawImage& {
        RawImage& image = NewRect(name, node.Rect()).gameObject().AddComponent<RawImage>();
        static_cast<RectTransform&>(image.transform()).Stretch();
        image.raycastTarget = false;
        return image;
    };
    frozen.sharp = Ref<RawImage>(&raw("Sharp"));
    RawImage& blurred = raw("Blurred");
    // The blurred layer lies over the sharp one and starts with alpha 0, so the sharp picture is
    // what shows until the alpha is raised.
    blurred.color = {1, 1, 1, 0};
    frozen.blurred = Ref<RawImage>(&blurred);
    // Painted on the first call and kept for the life of the program, so entering the scene again
    // reuses the same bitmap.
    static const Bitmap picture = PaintShowcaseBackdrop(kBackdropSize.x, kBackdropSize.y);
    frozen.SetPicture(picture);
    Node shade = screen.Child("Shade");
    shade.Object().AddComponent<Image>().color = {theme::kNavyDeep.x, theme::kNavyDeep.y, theme::kNavyDeep.z, 0.72f};
    return frozen;
}

void BuildShowcase() {
    UiAssets::Get().InstallWidgetMaterials();
    shoplayout::InstallShopPalette();
    // An event manager may already be current when the scene is built; a second one is not created
    // then.
    if (!EventManager::Current()) GameObject::Create("EventManager").AddComponent<EventManager>();

    GameObject& contextObject = GameObject::Create("ShopContext");
    auto& context = contextObject.AddComponent<ShopContext>();

    Node screen = Node::Screen("ShopShowcase");
    shoplayout::BuildShopPictures(screen.Rect());
    FrozenBackdrop& backdrop = Backdrop(screen);
    Node safe = screen.Child("Safe");
    safe.Object().AddComponent<SafeArea>();

    // The body under the header: the home strip and the shop, one at a time.
    Node body = safe.Child("Body");
    body.Fill({0, 0, 0, kHeaderHeight});
    Node home = body.Child("Home");
    Node shop = body.Child("Shop");
    // The panel is built and handed to the context while its object is still active; switching it
    // off afterwards makes home the first view.
    shoplayout::ShopPanelParts parts = shoplayout::BuildShopPanel(shop);
    context.shopContent = Ref<ShopContent>(parts.content);
    context.shopScroll = Ref<ShopScroll>(parts.scroll);
    shop.Object().SetActive(false);

    Node left = home.Child("Left");
    // The column is filled exactly: offers take 0 to 270, the reward 290 to 410 and the cups 430
    // to 540, with gaps of 20. Changing one height means moving the areas below it.
    left.Place(Anchor::TopLeft, {600, 540}, {40, -24});
    Node offers = left.Child("OffersArea");
    offers.Place(Anchor::Top, {600, 270});
    shoplayout::BuildSpecialOffersButton(offers);
    Node reward = left.Child("DailyRewardArea");
    reward.Place(Anchor::Top, {600, 120}, {0, -290});
    Node cups = left.Child("CupsArea");
    cups.Place(Anchor::Top, {600, 110}, {0, -430});
    shoplayout::BuildChestCupsInfo(cups);
    Node right = home.Child("Right");
    right.Place(Anchor::TopRight, {740, 560}, {-40, -24});
    shoplayout::BuildDailyMissionsPanel(right);
    Node slots = home.Child("SlotsArea");
    slots.Place(Anchor::Bottom, {1000, 330}, {0, 20});
    // Built before the slots because BuildChestSlots takes it as an argument; the context keeps a
    // reference to the same panel.
    NewChestPanel& newChests = shoplayout::BuildNewChestPanel(kNewChestsSorting);
    context.newChestPanel = Ref<NewChestPanel>(&newChests);
    shoplayout::BuildChestSlots(slots, newChests);

    // The header: the game's name, the two panels' buttons and the shop button with its offers.
    Node header = safe.Child("Header");
    header.Rect().SetAnchors({0, 1}, {1, 1});
    header.Rect().SetPivot({0.5f, 1});
    header.Rect().SetSizeDelta({0, kHeaderHeight});
    header.Rect().SetAnchoredPosition({0, 0});
    Image& strip = header.Object().AddComponent<Image>();
    strip.color = {theme::kNavyDeep.x, theme::kNavyDeep.y, theme::kNavyDeep.z, 0.92f};
    strip.raycastTarget = false;
    Node edge = header.Child("Edge");
    edge.Rect().SetAnchors({0, 0}, {1, 0});
    edge.Rect().SetPivot({0.5f, 0});
    edge.Rect().SetSizeDelta({0, 5});
    edge.Object().AddComponent<Image>().color = theme::kTeal;
    TextLook brand = TextLook::Title();
    brand.size = 70;
    brand.horizontal = HorizontalAlignment::Left;
    header.Value("SORVANTA", brand).Place(Anchor::Left, {460, 110}, {50, 0});
    Node tabs = header.Child("Tabs");
    // The width is 260 + 360 + 40 = 660. The buttons and the row's spacing of 24 need 644, which
    // leaves 16 spare.
    tabs.Place(Anchor::Right, {kTabButtonSize.x + kHeaderShopSize.x + 40, kTabButtonSize.y}, {-40, 0});
    Node tabRow = tabs.Row(24);
    kit::ButtonNode homeButton = tabRow.Button(GraphicConfig::FullRectBaseBrighter, "ShowcaseHome", kTabButtonSize);
    homeButton.Object().name = "HomeButton";
    homeButton.WithIcon(icons::kHome);
    // The slot holds the place and size in the row, and the shop button is then stretched over it.
    Node shopSlot(NewRect("ShopSlot", tabRow.Rect()));
    shopSlot.Size(kHeaderShopSize);
    ShopHeaderButton& shopButton = shoplayout::BuildShopHeaderButton(shopSlot, kHeaderShopSize);
    static_cast<RectTransform&>(shopButton.transform()).Stretch();

    // The callbacks outlive this function, so they capture references by value and check each one
    // before use.
    Ref<GameObject> homeRef(&home.Object());
    Ref<GameObject> shopRef(&shop.Object());
    Ref<ButtonCommon> shopCommon = shopButton.button;
    // Home is hidden before the shop appears, so the two are not shown together. The optional
    // onShown runs last, when the shop is active and its button marked, so it can work on a
    // visible panel.
    context.openShopPanel = [homeRef, shopRef, shopCommon](std::function<void()> onShown) {
        if (GameObject* h = homeRef.Get()) h->SetActive(false);
        if (GameObject* s = shopRef.Get()) s->SetActive(true);
        if (ButtonCommon* b = shopCommon.Get()) b->SetMarkAsSelected(true);
        if (onShown) onShown();
    };
    // The reverse switch: the shop goes first, then home returns and the shop button loses its
    // mark.
    homeButton.OnClick(home.Object(), [homeRef, shopRef, shopCommon] {
        if (GameObject* s = shopRef.Get()) s->SetActive(false);
        if (GameObject* h = homeRef.Get()) h->SetActive(true);
        if (ButtonCommon* b = shopCommon.Get()) b->SetMarkAsSelected(false);
    });

    Node windows = Node::Screen("Windows", kWindowsSorting);
    std::vector<WindowPanelRecipe> recipes = shoplayout::ShopWindowPanels();
    // The backdrop is passed along so that the window system can work with the same picture layers
    // that lie behind this screen.
    WindowManager& manager = BuildWindowSystem(windows, recipes, &backdrop);
    Node foreground = Node::Screen("Foreground", kForegroundSorting);
    manager.menuForeground = Ref<Transform>(&foreground.transform());
    context.windowManager = Ref<WindowManager>(&manager);
    Ref<WindowManager> managerRef(&manager);
    // The area for this button was reserved with the home strip, but the button is made here
    // because its press opens a window through the manager.
    shoplayout::BuildDailyRewardButton(reward, [managerRef] {
        if (WindowManager* m = managerRef.Get()) m->NewWindow<WindowDailyReward>();
    });
    BuildTouchBlocker(kBlockerSorting);
    // Chests won meanwhile fly into their slots as soon as the slots ask.
    newChests.Show();
}

}  // namespace

// Registering builds nothing; the callback builds the scene when the scene manager runs it, and
// ignores the Scene it is given.
void RegisterShopShowcaseScene(SceneManager& scenes) {
    scenes.Register(kShopShowcaseScene, [](Scene&) { BuildShowcase(); });
}

}  // namespace sv

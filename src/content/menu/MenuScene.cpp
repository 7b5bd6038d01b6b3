/*
 * Builds the scene "Menu" from code: a background canvas, the menu canvas with its header, panels,
 * windows and overlays, and a canvas for the fade. The steps run in a fixed order because later
 * ones use what earlier ones leave in MenuManager: the header builder stores itself there, its two
 * balances go on to the window stage, and the stage's foreground goes into the MenuLayout that the
 * panel and overlay builders work on. The menu canvas stays inactive until the end. Nothing is
 * built until the scene manager runs the registered callback.
 */
#include "content/menu/MenuScene.h"

#include "app/boot/SceneLoader.h"
#include "app/services/ads/AdBannerManager.h"
#include "content/app/AppLook.h"
#include "content/menu/LeagueLayout.h"
#include "content/menu/MenuLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "menu/MenuHeader.h"
#include "menu/MenuManager.h"
#include "menu/download/WindowDownload.h"
#include "shop/Currency.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/animation/CanvasAnimation.h"
#include "ui/mask/MultiGraphicMaskAnimatorManager.h"
#include "ui/window/WindowManager.h"
#include "visuals/CarVisualLibrary.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

// Canvases, back to front.
constexpr int kBackgroundSorting = 0;
constexpr int kMenuSorting = 5;
constexpr int kScreenChangerSorting = 60;

constexpr float kBackButtonSize = 104.0f;
// At 4:3 the canvas is 1440 x 1080 units. The league button ends at 48 + 104 + 16 + 320 = 488 and
// the balances begin at 1440 - 48 - 210 - 16 - 210 = 956. A row centred on 720 therefore has 232
// units to its left and 236 to its right, while three buttons take 336 plus two gaps. Check these
// sums when changing any size here.
constexpr glm::vec2 kPanelButtonSize{112.0f, 100.0f};  ///< Three fit between the league and the balances at 4:3.
constexpr glm::vec2 kBalanceSize{210.0f, 84.0f};       ///< Two fit beside the panel buttons at 4:3.
constexpr float kBalanceGap = 16.0f;
constexpr glm::vec2 kLeagueButtonSize{320.0f, 104.0f};
constexpr float kBalanceTextSize = 46.0f;
constexpr int kWindowAboveBanner = 8;  ///< Canvas units between a window and the banner's strip.
constexpr float kHeaderEdge = 5.0f;    ///< Teal line under the header, canvas units.
constexpr float kHeaderAlpha = 0.9f;
constexpr float kGlowSeconds = 0.6f;  ///< A balance's flash at a change.
constexpr float kGlowGrowth = 1.35f;  ///< Scale the flash grows to.
constexpr float kBackAppearSeconds = 0.25f;

/// A balance of the header: a counter of one currency with its flash template.
Transform& Balance(Node bar, std::string_view name, CurrencyType type, glm::vec2 offset) {
    Node chip = bar.Child(name);
    chip.Place(Anchor::Right, kBalanceSize, offset);
    Image& back = chip.Object().AddComponent<Image>();
    back.SetSprite(UiAssets::Get().SpriteNamed("button_flat"));
    back.type = ImageType::Sliced;
    back.pixelsPerUnitMultiplier = 1.4f;
    back.color = theme::kNavyLight;
    back.raycastTarget = false;

    // The flash: a soft glow that swells and fades, its clone removing itself at the end.
    Node glow = chip.Child("Glow");
    // Negative insets let the glow overhang the chip by 30 units at each side and 20 above and
    // below: 270 x 124 round a chip of 210 x 84, before the flash scales it by up to 1.35.
    glow.Fill({-30, -20, -30, -20});
    Image& glowImage = glow.Object().AddComponent<Image>();
    glowImage.SetSprite(UiAssets::Get().SpriteNamed("glow_radial"));
    const glm::vec4 tint = CurrencyValue::DefaultColorFromType(type);
    glowImage.SetMaterial(UiAssets::Get().AdditiveMaterial({tint.x, tint.y, tint.z, 0.8f}));
    glowImage.raycastTarget = false;
    CanvasAnimation& flash = glow.Object().AddComponent<CanvasAnimation>();
    // The template must stay idle, so neither enabling it nor its initial state starts the flash;
    // a clone has to be set going.
    flash.isActiveOnEnable = false;
    flash.isActive = false;
    flash.useUnscaledTime = true;
    flash.TimeAniAlpha = kGlowSeconds;
    flash.initial_Alpha = 1.0f;
    flash.target_Alpha = 0.0f;
    flash.TimeAniScale = kGlowSeconds;
    flash.initial_scale = glm::vec3(1.0f);
    flash.target_scale = glm::vec3(kGlowGrowth);
    // The target is the glow's own object, so cloning has to turn it into a reference to the copy;
    // otherwise the first flash would remove the template and leave nothing to clone.
    flash.DestroyObjectOnFinish = Ref<GameObject>(&glow.Object());
    glow.Object().SetActive(false);

    TextLook look = TextLook::Value();
    look.size = kBalanceTextSize;
    look.material = type == CurrencyType::Hard ? "gold" : "light";
    look.horizontal = HorizontalAlignment::Right;
    Label& label = kit::MakeLabel(chip.Rect(), "Amount", look);
    Node(*label.rectTransform).Fill({20, 6, 24, 6});
    Currency& currency = chip.Object().AddComponent<Currency>();
    currency.currencyType = type;
    currency._label = Ref<Label>(&label);
    currency.clonableGlow = Ref<GameObject>(&glow.Object());
    // The size goes both into the label's look and into the counter; keep the two equal by
    // changing only kBalanceTextSize.
    currency.SetFontSize(kBalanceTextSize);
    return chip.transform();
}

/// The top bar: back, panel buttons, balances.
Node BuildHeader(Node screen, MenuManager& menu) {
    // Anchored to both top corners with its pivot on the top edge: a width delta of 0 makes it as
    // wide as the canvas at any aspect ratio, and its 150 units hang down from the edge.
    Node bar = screen.Child("Header");
    bar.Rect().SetAnchors({0, 1}, {1, 1});
    bar.Rect().SetPivot({0.5f, 1});
    bar.Rect().SetSizeDelta({0, menulook::kHeaderHeight});
    bar.Rect().SetAnchoredPosition({0, 0});
    Image& strip = bar.Object().AddComponent<Image>();
    strip.color = {theme::kNavyDeep.x, theme::kNavyDeep.y, theme::kNavyDeep.z, kHeaderAlpha};
    strip.raycastTarget = false;
    Node edge = bar.Child("Edge");
    // The pivot lies on the bar's bottom edge, so the line takes the lowest 5 of the header's 150
    // units and does not reach into the panels.
    edge.Rect().SetAnchors({0, 0}, {1, 0});
    edge.Rect().SetPivot({0.5f, 0});
    edge.Rect().SetSizeDelta({0, kHeaderEdge});
    Image& edgeImage = edge.Object().AddComponent<Image>();
    edgeImage.color = theme::kTeal;
    edgeImage.raycastTarget = false;
    CanvasGroup& group = bar.Object().AddComponent<CanvasGroup>();

    MenuHeader& header = bar.Object().AddComponent<MenuHeader>();
    header.canvasGroup = Ref<CanvasGroup>(&group);

    Node backArea = bar.Child("BackArea");
    backArea.Place(Anchor::Left, {kBackButtonSize, kBackButtonSize}, {menulook::kEdge, 0});
    kit::ButtonNode back = backArea.IconButton(icons::kBack, GraphicConfig::FullRectLight, kBackButtonSize);
    back.Object().name = "BackButton";
    back.Fill();
    back.OnClick(menu, &MenuManager::OnBackButtonPressed);
    back.OnBackKey();
    CanvasAnimation& appear = back.Object().AddComponent<CanvasAnimation>();
    appear.isActiveOnEnable = false;
    appear.isActive = false;
    appear.useUnscaledTime = true;
    appear.TimeAniScale = kBackAppearSeconds;
    appear.initial_scale = glm::vec3(0.6f);
    appear.target_scale = glm::vec3(1.0f);
    // This easing overshoots before it settles, so the button grows from 0.6 to slightly past full
    // size and then returns to 1.
    appear._tipoEase = CanvasAnimation::Ease::easeOutBack;
    header.backButton = Ref<ButtonCommon>(&back.Common());
    header.backButtonAnimation = Ref<CanvasAnimation>(&appear);

    Node profile = bar.Child("ProfileArea");
    // Starts 48 + 104 + 16 = 168 units from the left, just after the back button and a gap.
    profile.Place(Anchor::Left, kLeagueButtonSize, {menulook::kEdge + kBackButtonSize + kBalanceGap, 0});
    header.playerProfileInfoContainer = Ref<RectTransform>(&profile.Rect());
    BuildLeagueHeaderButton(profile, menu);

    Node buttons = bar.Row(theme::kGap);
    buttons.Object().name = "PanelButtons";
    buttons.Place(Anchor::Center, {0, kPanelButtonSize.y});
    // The row is placed with no width because its buttons do not exist yet; the fitter widens it
    // as AddHeaderButton adds them.
    auto& fitter = buttons.Object().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::Fit::PreferredSize;
    header.panelButtonsParent = Ref<Transform>(&buttons.transform());

    Node currencies = bar.Child("Currencies");
    header.currenciesContainer = Ref<Transform>(&currencies.transform());
    Transform& soft = Balance(currencies, "SoftBalance", CurrencyType::Soft, {-menulook::kEdge, 0});
    // The hard balance sits to the left of the soft one: its offset is -(48 + 210 + 16) = -274
    // against -48, which leaves 16 units between the chips.
    Transform& hard =
        Balance(currencies, "HardBalance", CurrencyType::Hard, {-menulook::kEdge - kBalanceSize.x - kBalanceGap, 0});
    header.tempCurrencySoft = Ref<Transform>(&soft);
    header.tempCurrencyHard = Ref<Transform>(&hard);
    MenuHeaderRowFitter& fit = bar.Object().AddComponent<MenuHeaderRowFitter>();
    fit.row = Ref<RectTransform>(&buttons.Rect());
    fit.leftGroup = Ref<RectTransform>(&profile.Rect());
    // The hard balance bounds the row on the right, being the inner of the two. Balance returns a
    // plain Transform, hence the cast.
    fit.rightGroup = Ref<RectTransform>(dynamic_cast<RectTransform*>(&hard));
    // Must be set before returning: BuildMenuScene dereferences menu.header straight after this
    // call.
    menu.header = Ref<MenuHeader>(&header);
    return buttons;
}

/// The black full-screen fade of panel switches; it never catches a touch.
void BuildScreenChanger(MenuManager& menu) {
    // A canvas of its own, sorted at 60 against the menu's 5, so the fade covers the header as
    // well as the panels. It starts fully transparent.
    Node screen = Node::Screen("ScreenChanger", kScreenChangerSorting);
    Node fill = screen.Fill(glm::vec4(0.0f, 0.0f, 0.0f, 0.0f), "Black");
    Image* image = fill.AsImage();
    image->raycastTarget = false;
    menu._screenChanger = Ref<Image>(image);
}

/// The backdrop kept behind the ad banner: the panels never show through the banner's strip, whether an ad has
/// arrived there or not. It sizes itself to the banner every frame.
void BuildBannerBackdrop(Node screen) {
    Node holder = screen.Child("AdBannerBackground");
    Node backdrop = holder.Child("Backdrop");
    // Has no size of its own; the AdBannerBackground component on the holder gives it one.
    backdrop.Place(Anchor::Center, {0, 0});
    Image& image = backdrop.Object().AddComponent<Image>();
    image.color = theme::kNavyDeep;
    image.raycastTarget = false;
    AdBannerBackground& background = holder.Object().AddComponent<AdBannerBackground>();
    background._background = Ref<Image>(&image);
    background._canvas = Ref<Canvas>(screen.Object().GetComponent<Canvas>());
}

}  // namespace

// The root starts inactive, so a builder can add the MenuPanel component and fill its references
// before the panel is first enabled.
Node MenuLayout::AddPanelRoot(std::string_view name) const {
    Node root = panels.Child(name);
    root.Object().SetActive(false);
    return root;
}

// The icon button is made as a 100-unit square and then widened to 112 x 100. The size is set on
// the rectangle and again as the layout size, because the row arranges its children by the latter.
// Buttons join the row in the order of the calls.
kit::ButtonNode MenuLayout::AddHeaderButton(MenuPanel::Type type, std::string_view name, const char* glyph) const {
    kit::ButtonNode button = headerButtons.IconButton(glyph, GraphicConfig::FullRectLight, kPanelButtonSize.y);
    button.Object().name = std::string(name);
    button.Rect().SetSizeDelta(kPanelButtonSize);
    button.LayoutSize(kPanelButtonSize);
    MenuPanelButton& panelButton = button.Object().AddComponent<MenuPanelButton>();
    panelButton.type = type;
    button.OnClick(panelButton, &MenuPanelButton::OnButtonPressed);
    return button;
}

// Creates everything in one pass, with the menu canvas switched off until the last line. When
// adding a step, place it after whatever fills the references it reads and before that final
// activation.
void BuildMenuScene() {
    UiAssets::Get().InstallWidgetMaterials();
    // The race's opponents brought their own bodies, wheels and paints into the car looks' cache; what the menu
    // shows it builds again, and what it does not show is let go.
    CarVisualLibrary::Shipped().ReleaseAssets();

    // The background: the map image behind everything, faded out while pending prizes show.
    Node background = Node::Screen("MenuBackground", kBackgroundSorting);
    // The group sits on the background's own canvas, so fading the map leaves the header and
    // panels untouched.
    CanvasGroup& backgroundGroup = background.Object().AddComponent<CanvasGroup>();
    Node map = background.Child("Map");
    applook::BuildBackdrop(map.transform());

    // Built inactive so that every reference is filled before the first callbacks.
    Node screen = Node::Screen("Menu", kMenuSorting);
    screen.Object().SetActive(false);
    MenuManager& menu = screen.Object().AddComponent<MenuManager>();
    menu.mapContainer = Ref<GameObject>(&map.Object());
    menu.menuBackgroundCanvasGroup = Ref<CanvasGroup>(&backgroundGroup);
    MultiGraphicMaskAnimatorManager& animators = screen.Object().AddComponent<MultiGraphicMaskAnimatorManager>();
    menu.animatorManager = Ref<MultiGraphicMaskAnimatorManager>(&animators);

    BuildLeagueBadges(screen.transform());
    Node panels = screen.Child("PanelsContainer");
    // Activating the canvas at the end does not show the panels, since this container remains off
    // by itself; it has to be switched on through menu.panelsContainer.
    panels.Object().SetActive(false);
    menu.panelsContainer = Ref<RectTransform>(&panels.Rect());
    // Added after the panels container so that, as a later sibling, it is drawn over the panels.
    BuildBannerBackdrop(screen);

    Node headerButtons = BuildHeader(screen, menu);
    MenuHeader& header = *menu.header;
    WindowStage stage = BuildWindowStage(MenuWindowRecipes(), nullptr, "MenuForeground", header.tempCurrencySoft.Get(),
                                         header.tempCurrencyHard.Get());
    menu.menuForeground = Ref<Transform>(&stage.foreground.transform());
    menu.windowManager = Ref<WindowManager>(&stage.windows);
    // Windows keep above the banner's strip, which covers the bottom of the menu.
    stage.windows.windowBottomMargin = static_cast<int>(menulook::kBannerStrip) + kWindowAboveBanner;
    // A static member outlives the scene, so it is set at every build; otherwise it would still
    // refer to the window manager of an earlier menu.
    WindowDownload::windowManager = menu.windowManager;

    // Filled by position in the order of MenuLayout's fields, so a field inserted there shifts all
    // that follow. The last six, the home areas, start out as the panels container. Builders
    // receive the layout by reference, and the home panel is built first, so areas it assigns are
    // seen by the later ones.
    MenuLayout layout{menu,   screen, panels, headerButtons, stage.foreground, panels, panels,
                      panels, panels, panels, panels};
    BuildMenuPanels(layout);
    BuildMenuOverlays(layout);

    BuildScreenChanger(menu);
    // Comes last because activation sets off the first callbacks, which may read any reference
    // filled above.
    screen.Object().SetActive(true);
}

// Stores only the callback, so each load of the scene builds a fresh menu.
void RegisterMenuScene(SceneManager& scenes) {
    scenes.Register(SceneLoader::SCENE_NAME_MENU, [](Scene&) { BuildMenuScene(); });
}

}  // namespace sv

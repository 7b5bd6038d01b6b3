// The garage panel: the chosen car large in the showroom, its name and rating, the league that unlocks it, and by
// its state Play with customise, its price, or the lock. The car list runs along the bottom.
#include "content/menu/MenuLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/CurrentCarInfo.h"
#include "menu/GaragePanel.h"
#include "shop/Currency.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizedBinders.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

/// Room the car list takes above the banner's strip.
constexpr float kCarListHeight = 230.0f;
constexpr float kActionsAbove = menulook::kBannerStrip + kCarListHeight + 24.0f;
constexpr glm::vec2 kPlaySize{440.0f, 150.0f};
constexpr glm::vec2 kCustomizeSize{400.0f, 120.0f};
constexpr glm::vec2 kBuySize{440.0f, 150.0f};
constexpr glm::vec2 kLeagueSize{440.0f, 120.0f};
constexpr float kPriceTextSize = 64.0f;
constexpr float kTop = menulook::kHeaderHeight + 36.0f;

TextLook Look(TextLook base, float size, glm::vec4 color, HorizontalAlignment h = HorizontalAlignment::Left) {
    base.size = size;
    base.color = color;
    base.horizontal = h;
    return base;
}

/// The price on the buy button: a fixed amount that the button drives.
void Price(kit::ButtonNode buy) {
    ButtonCommon& common = buy.Common();
    Node area(*common.customInfoContainer);
    TextLook look = Look(TextLook::Value(), kPriceTextSize, theme::kTextOnLight, HorizontalAlignment::Center);
    look.material = "dark";
    Label& label = kit::MakeLabel(area.Rect(), "Price", look);
    Node(*label.rectTransform).Fill({24, 8, 24, 8});
    Currency& price = label.gameObject().AddComponent<Currency>();
    price.isShowingPlayerCurrency = false;
    price._label = Ref<Label>(&label);
    common.currency = Ref<Component>(&price);
    common.SetFontSize(kPriceTextSize);
    common.SetEnableCurrency(true);
}

}  // namespace

void BuildGaragePanel(MenuLayout& layout) {
    Node panel = layout.AddPanelRoot("GaragePanel");
    GaragePanel& garage = panel.Object().AddComponent<GaragePanel>();
    garage.type = MenuPanel::Type::Garage;
    layout.AddHeaderButton(MenuPanel::Type::Garage, "GarageTab", icons::kCar);

    Node viewer = panel.Child("CarViewer");
    RawImage& raw = viewer.Object().AddComponent<RawImage>();
    raw.raycastTarget = false;
    raw.opaque = true;  // As home's: the backdrop under the showroom's picture is not drawn.
    raw.SetEnabled(false);
    garage._raw3D = Ref<RawImage>(&raw);

    BuildCarInfo(panel);

    // Cars bought over cars known, above the car list.
    Node count = panel.Child("CarCount");
    count.Place(Anchor::BottomLeft, {260, 56}, {menulook::kEdge, menulook::kBannerStrip + kCarListHeight});
    Node glyph = count.Icon(icons::kCar, 44, theme::kTeal);
    glyph.Place(Anchor::Left, {56, 56}, {0, 0});
    Label& countLabel = kit::MakeLabel(count.Rect(), "Count", Look(TextLook::Value(), 40, theme::kTextPrimary));
    Node(*countLabel.rectTransform).Place(Anchor::Left, {190, 56}, {64, 0});
    countLabel.gameObject().AddComponent<NumCarsLabel>()._label = Ref<Label>(&countLabel);

    // The league that unlocks the car, at the top right (a neutral caption: it shows for owned cars too; a locked car
    // shows its lock beside the actions).
    Node league = panel.Panel("UnlockLeague", Anchor::TopRight, kLeagueSize);
    static_cast<RectTransform&>(*league.Rect().Parent()).SetAnchoredPosition({-menulook::kEdge, -kTop});
    Node caption = league.Localized("menu.carLeague", Look(TextLook::Caption(), 28, theme::kTextSecondary));
    caption.Place(Anchor::TopLeft, {260, 36}, {140, -16});
    Label& leagueName = kit::MakeLabel(league.Rect(), "LeagueName", Look(TextLook::Heading(), 48, theme::kTextPrimary));
    Node(*leagueName.rectTransform).Place(Anchor::TopLeft, {280, 60}, {140, -50});
    garage._leagueLabel = Ref<Label>(&leagueName);
    Node badge = league.Child("Badge");
    badge.Place(Anchor::Left, {100, 100}, {24, 0});
    garage._leagueIconContainer = Ref<RectTransform>(&badge.Rect());

    // The actions, bottom right above the car list: one set shows, by the car's state.
    Node actions = panel.Child("Actions");
    actions.Place(Anchor::BottomRight, {kPlaySize.x, kPlaySize.y + kCustomizeSize.y + theme::kGap},
                  {-menulook::kEdge, kActionsAbove});
    Node playArea = actions.Child("PlayArea");
    playArea.Place(Anchor::Bottom, kPlaySize);
    kit::ButtonNode play = playArea.PrimaryButton("menu.play");
    play.Object().name = "GaragePlayButton";
    play.Fill();
    play.WithIcon(icons::kFlag);
    play.Common().SetGlowType(GlowType::Large);
    play.OnClick(garage, &GaragePanel::OnPlayPressed);
    garage._playButton = Ref<ButtonCommon>(&play.Common());
    // While the cup is prepared, waiting dots stand in for the caption and its flag.
    if (RectTransform* caption = play.Common().infoContainer.Get()) garage._playButtonLabel = Ref<Transform>(caption);
    garage._playButtonLoadingDots = Ref<Transform>(&BuildLoadingDots(Node(*play.Common().buttonContainer)).transform());

    Node customizeArea = actions.Child("CustomizeArea");
    customizeArea.Place(Anchor::Top, kCustomizeSize);
    kit::ButtonNode customize = customizeArea.SecondaryButton("menu.customize");
    customize.Object().name = "CustomizeButton";
    customize.Fill();
    customize.WithIcon(icons::kWrench);
    customize.OnClick(garage, &GaragePanel::OnCustomizePressed);
    garage._customizeButton = Ref<ButtonCommon>(&customize.Common());

    Node buyArea = actions.Child("BuyArea");
    buyArea.Place(Anchor::Bottom, kBuySize);
    kit::ButtonNode buy = buyArea.GoldButton("");
    buy.Object().name = "BuyButton";
    buy.Fill();
    buy.OnClick(garage, &GaragePanel::OnBuyPressed);
    Price(buy);
    garage._buyButton = Ref<ButtonCommon>(&buy.Common());

    Node locked = actions.Child("Locked");
    locked.Place(Anchor::Bottom, kBuySize);
    Image& plate = locked.Object().AddComponent<Image>();
    plate.SetSprite(UiAssets::Get().SpriteNamed("button_flat"));
    plate.type = ImageType::Sliced;
    plate.color = theme::kNavyLight;
    plate.raycastTarget = false;
    Node lock = locked.Icon(icons::kLock, 84, theme::kGrey);
    lock.Place(Anchor::Center, {100, 100});
    garage._lockedContainer = Ref<RectTransform>(&locked.Rect());
}

}  // namespace sv

// The home panel: the car at the centre with its name and rating, the next cup and the league on the right, one
// big Play, and the areas that the missions, the offers, the daily reward and the chest slots fill.
#include "content/garagescreen/GarageArt.h"
#include "content/menu/LeagueLayout.h"
#include "content/menu/MenuLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/CurrentCarInfo.h"
#include "menu/MenuManager.h"
#include "menu/MenuTutorialMarker.h"
#include "menu/MultiplayerPanel.h"
#include "shop/progression/CupInfo.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizedBinders.h"
#include "ui/layout/LayoutHelpers.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

constexpr float kTop = menulook::kHeaderHeight + 24.0f;  ///< Content starts below the header.
constexpr float kColumnWidth = 500.0f;
constexpr glm::vec2 kPlaySize{500.0f, 150.0f};
constexpr float kPlayTextSize = 76.0f;
constexpr float kPlayAbove = menulook::kBannerStrip + 18.0f;
constexpr glm::vec2 kCupCardSize{kColumnWidth, 345.0f};
constexpr glm::vec2 kLeagueCardSize{kColumnWidth, 200.0f};
constexpr float kCardGap = 14.0f;
constexpr float kRowGap = 14.0f;  ///< Between the rows of the left column.
constexpr glm::vec2 kCarInfoSize{560.0f, 250.0f};
constexpr float kBrandIconSize = 46.0f;  ///< The brand logo's square, before the brand's name.
constexpr float kBrandIconGap = 10.0f;
constexpr glm::vec2 kSmallSlot{104.0f, 104.0f};
constexpr glm::vec2 kCarouselSize{480.0f, 180.0f};
constexpr glm::vec2 kChestSlotsSize{680.0f, 150.0f};
constexpr int kMaxTracks = 3;
constexpr glm::vec2 kMarkerSize{150.0f, 150.0f};
constexpr float kDotSize = 20.0f;
constexpr float kDotGap = 40.0f;
constexpr int kDotCount = 3;
/// The columns are sized by the screen's height, so at 4:3 they would leave the car a gap well under half of 16:9's:
/// there they shrink to this share, each towards its own corner (the buttons stay over 88 units).
constexpr float kNarrowScale = 0.85f;

TextLook Look(TextLook base, float size, glm::vec4 color, HorizontalAlignment h = HorizontalAlignment::Left) {
    base.size = size;
    base.color = color;
    base.horizontal = h;
    return base;
}

Label& MakeText(Node parent, std::string_view name, const TextLook& look, Anchor anchor, glm::vec2 size,
                glm::vec2 offset) {
    Label& label = kit::MakeLabel(parent.Rect(), name, look);
    Node(*label.rectTransform).Place(anchor, size, offset);
    return label;
}

Image& Plain(Node node, glm::vec4 color) {
    Image& image = node.Object().AddComponent<Image>();
    image.color = color;
    image.raycastTarget = false;
    return image;
}

/// Shrinks a part of a column towards the column's corner `origin` as the screen narrows to 4:3 (see kNarrowScale).
void NarrowTowards(RectTransform& rect, glm::vec2 origin) {
    NarrowScreenBlend& blend = rect.gameObject().AddComponent<NarrowScreenBlend>();
    blend.narrowScale = kNarrowScale;
    blend.wideOffset = rect.AnchoredPosition();
    blend.narrowOffset = origin + (blend.wideOffset - origin) * kNarrowScale;
}

/// An empty area kept for a screen that another part of the menu places there.
Node Slot(Node panel, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    Node slot = panel.Child(name);
    slot.Place(anchor, size, offset);
    return slot;
}

}  // namespace

void BuildCarInfo(Node panel) {
    Node info = panel.Child("CarInfo");
    info.Place(Anchor::TopLeft, kCarInfoSize, {menulook::kEdge, -kTop});
    CurrentCarInfo& car = info.Object().AddComponent<CurrentCarInfo>();
    Node content = info.Child("Content");
    car._carInfoContainer = Ref<RectTransform>(&content.Rect());

    // The maker's logo leads its name.
    Node mark = content.Child("BrandIcon");
    mark.Place(Anchor::TopLeft, {kBrandIconSize, kBrandIconSize}, {0, -(50.0f - kBrandIconSize) / 2.0f});
    Image& logo = Plain(mark, glm::vec4(1.0f));
    logo.preserveAspect = true;
    car._brandIcon = Ref<Image>(&logo);
    car.logoPicture = GarageBrandLogo;
    const float brandLeft = kBrandIconSize + kBrandIconGap;
    Label& brand = MakeText(content, "Brand", Look(TextLook::Heading(), 40, theme::kTeal), Anchor::TopLeft,
                            {kCarInfoSize.x - brandLeft, 50}, {brandLeft, 0});
    Label& model = MakeText(content, "Model", Look(TextLook::Title(), 88, theme::kTextPrimary), Anchor::TopLeft,
                            {kCarInfoSize.x, 100}, {0, -44});
    car._brandNameLabel = Ref<Label>(&brand);
    car._modelLabel = Ref<Label>(&model);

    // Class tag and rating on one line.
    Node tag = content.Child("ClassTag");
    tag.Place(Anchor::TopLeft, {170, 58}, {0, -154});
    Image& tagBack = Plain(tag, theme::kTeal);
    tagBack.SetSprite(UiAssets::Get().SpriteNamed("button_flat"));
    tagBack.type = ImageType::Sliced;
    tagBack.pixelsPerUnitMultiplier = 1.8f;
    TextLook tagLook = Look(TextLook::ButtonText(), 34, theme::kTextOnLight, HorizontalAlignment::Center);
    tagLook.material = "dark";
    Label& carClass = kit::MakeLabel(tag.Rect(), "Class", tagLook);
    Node(*carClass.rectTransform).Fill({10, 4, 10, 4});
    car._classLabel = Ref<Label>(&carClass);

    Node rating = content.Child("Rating");
    rating.Place(Anchor::TopLeft, {360, 64}, {190, -151});
    Node bolt = rating.Icon(icons::kSpeed, 48, theme::kPink);
    bolt.Place(Anchor::Left, {56, 56}, {0, 0});
    Label& pr =
        MakeText(rating, "PR", Look(TextLook::Value(), 54, theme::kTextPrimary), Anchor::Left, {300, 64}, {62, 0});
    CurrentPRLabel& prLabel = pr.gameObject().AddComponent<CurrentPRLabel>();
    prLabel._label = Ref<Label>(&pr);

    // The league's recommendation under the rating.
    Node recommended = content.Child("Recommended");
    recommended.Place(Anchor::TopLeft, {kCarInfoSize.x, 44}, {0, -214});
    TextLook caption = Look(TextLook::Caption(), 30, theme::kTextSecondary);
    Node captionNode = recommended.Localized("menu.recommendedPR", caption);
    captionNode.Place(Anchor::Left, {300, 44}, {0, 0});
    Label& value = MakeText(recommended, "Value", Look(TextLook::Value(), 34, theme::kTextPrimary), Anchor::Left,
                            {160, 44}, {300, 0});
    value.gameObject().AddComponent<RecommendedPRLabel>()._label = Ref<Label>(&value);
}

namespace {

/// The next cup: its name on a band of its colour, best laps, time of day, weather and surfaces.
void CupCard(Node panel) {
    Node card = panel.Panel("NextCup", Anchor::TopRight, kCupCardSize);
    static_cast<RectTransform&>(*card.Rect().Parent()).SetAnchoredPosition({-menulook::kEdge, -kTop});
    CupInfo& cup = card.Object().AddComponent<CupInfo>();
    const float w = kCupCardSize.x;

    Node caption = card.Localized("menu.nextCup", Look(TextLook::Caption(), 30, theme::kTextSecondary));
    caption.Place(Anchor::TopLeft, {w - 80, 40}, {40, -22});
    Node icon = card.Icon(icons::kTrophy, 64, theme::kGold);
    icon.Place(Anchor::TopRight, {72, 72}, {-30, -16});
    cup._icon = Ref<Text>(icon.AsText());
    Label& title = MakeText(card, "Title", Look(TextLook::Title(), 62, theme::kTextPrimary), Anchor::TopLeft,
                            {w - 140, 76}, {40, -58});
    cup._title = Ref<Label>(&title);

    Node band = card.Child("SubtitleBand");
    band.Place(Anchor::TopLeft, {w, 48}, {0, -138});
    cup._subTitleBackground = Ref<Image>(&Plain(band, theme::kTeal));
    TextLook subLook = Look(TextLook::ButtonText(), 30, theme::kTextOnLight);
    subLook.material = "dark";
    Label& sub = MakeText(band, "Subtitle", subLook, Anchor::Left, {w - 80, 44}, {40, 0});
    cup._subTitleLabel = Ref<Label>(&sub);

    // Best laps, one per track, divided by thin bars.
    Label& lapTitle = MakeText(card, "BestLaps", Look(TextLook::Caption(), 28, theme::kTeal), Anchor::TopLeft,
                               {w - 80, 36}, {40, -190});
    lapTitle.gameObject().AddComponent<LocalizedLabel>().SetLocalizedKey("menu.bestLaps");
    cup._fastLapTitleLabel = Ref<Label>(&lapTitle);
    const float lapWidth = (w - 80) / kMaxTracks;
    // A time shrinks to fit inside its column with a gap on each side, clear of the bars.
    constexpr float kLapGap = 10.0f;
    for (int i = 0; i < kMaxTracks; ++i) {
        Label& lap =
            MakeText(card, "Lap", Look(TextLook::Value(), 34, theme::kTextPrimary, HorizontalAlignment::Center),
                     Anchor::TopLeft, {lapWidth - 2 * kLapGap, 44}, {40 + kLapGap + lapWidth * float(i), -222});
        cup._fastLapLabels.emplace_back(&lap);
        if (i + 1 < kMaxTracks) {
            Node separator = card.Child("Separator");
            separator.Place(Anchor::TopLeft, {3, 36}, {40 + lapWidth * float(i + 1) - 1.5f, -226});
            cup._fastLapSeparators.emplace_back(&Plain(separator, theme::kNavyEdge));
        }
    }

    // Conditions along the bottom: time of day and weather, then the surfaces.
    const float rowY = -262;
    auto stat = [&](float x, float width, Ref<Text>& glyph, Ref<Label>& text) {
        Node i = card.Icon(icons::kInfo, 36, theme::kTealBright);
        i.Place(Anchor::TopLeft, {40, 40}, {x, rowY});
        glyph = Ref<Text>(i.AsText());
        Label& l = MakeText(card, "Stat", Look(TextLook::Caption(), 28, theme::kTextSecondary), Anchor::TopLeft,
                            {width, 40}, {x + 46, rowY});
        text = Ref<Label>(&l);
    };
    stat(40, 150, cup._timedayIcon, cup._timedayLabel);
    stat(250, 170, cup._weatherIcon, cup._weatherLabel);
    Node road = card.Icon(icons::kSpeed, 36, theme::kTealBright);
    road.Place(Anchor::TopLeft, {40, 40}, {40, rowY - 38});
    Label& surfaces = MakeText(card, "Surfaces", Look(TextLook::Caption(), 28, theme::kTextSecondary), Anchor::TopLeft,
                               {w - 126, 40}, {86, rowY - 38});
    cup._surfaceLabel = Ref<Label>(&surfaces);
}

}  // namespace

Node BuildLoadingDots(Node parent) {
    Node dots = parent.Child("LoadingDots");
    dots.Place(Anchor::Center, {kDotGap * kDotCount, kDotSize});
    for (int i = 0; i < kDotCount; ++i) {
        Node dot = dots.Child("Dot");
        dot.Place(Anchor::Center, {kDotSize, kDotSize}, {(float(i) - (kDotCount - 1) * 0.5f) * kDotGap, 0});
        Plain(dot, theme::kTextOnLight);
        dot.transform().SetLocalEulerAngles({0, 0, 45});
    }
    dots.Object().SetActive(false);
    return dots;
}

void BuildHomePanel(MenuLayout& layout) {
    Node panel = layout.AddPanelRoot("HomePanel");
    MultiplayerPanel& home = panel.Object().AddComponent<MultiplayerPanel>();
    home.type = MenuPanel::Type::Multiplayer;
    layout.AddHeaderButton(MenuPanel::Type::Multiplayer, "HomeTab", icons::kHome);

    // The car viewer's picture fills the panel behind everything else; it shows once the viewer draws.
    Node viewer = panel.Child("CarViewer");
    RawImage& raw = viewer.Object().AddComponent<RawImage>();
    raw.raycastTarget = false;
    // The showroom's picture has no transparency: the menu's backdrop under it is not drawn.
    raw.opaque = true;
    raw.SetEnabled(false);
    home._raw3D = Ref<RawImage>(&raw);

    BuildCarInfo(panel);
    CupCard(panel);
    Node league = panel.Panel("League", Anchor::TopRight, kLeagueCardSize);
    static_cast<RectTransform&>(*league.Rect().Parent())
        .SetAnchoredPosition({-menulook::kEdge, -kTop - kCupCardSize.y - kCardGap});
    layout.homeLeague = league;
    BuildLeagueCard(league);

    // One obvious action: Play, at the bottom right above the banner's strip.
    Node playArea = panel.Child("PlayArea");
    playArea.Place(Anchor::BottomRight, kPlaySize, {-menulook::kEdge, kPlayAbove});
    kit::ButtonNode play = playArea.PrimaryButton("menu.play");
    play.Object().name = "PlayButton";
    play.Fill();
    play.WithIcon(icons::kFlag);
    play.Common().SetFontSize(kPlayTextSize);
    play.Common().SetGlowType(GlowType::Large);
    play.OnClick(home, &MultiplayerPanel::OnPlayPressed);
    // While the cup is prepared, waiting dots stand in for the caption and its flag.
    if (RectTransform* caption = play.Common().infoContainer.Get()) home._playButtonLabel = Ref<Transform>(caption);
    home._playButtonLoadingDots = Ref<Transform>(&BuildLoadingDots(Node(*play.Common().buttonContainer)).transform());

    // While the player is new, a pulsing ring shows what to press.
    Node marker = panel.Child("TutorialMarker");
    marker.Place(Anchor::Center, kMarkerSize);  // Centred: it pulses out around the button it sits on.
    Image& ring = Plain(marker, theme::kTealBright);
    ring.SetSprite(UiAssets::Get().SpriteNamed("ring"));
    ring.preserveAspect = true;
    marker.Object().AddComponent<MenuTutorialMarker>()._centerHere = Ref<RectTransform>(&play.Rect());

    layout.homeDailyReward = Slot(panel, "DailyRewardSlot", Anchor::TopLeft, kSmallSlot,
                                  {menulook::kEdge + kSmallSlot.x + theme::kGap, -kTop - kCarInfoSize.y - kRowGap});
    layout.homeDailyMissions =
        Slot(panel, "DailyMissionsSlot", Anchor::TopLeft, kSmallSlot,
             {menulook::kEdge + 2 * (kSmallSlot.x + theme::kGap), -kTop - kCarInfoSize.y - kRowGap});
    layout.homeGarageButton = Slot(panel, "GarageButtonSlot", Anchor::TopLeft, kSmallSlot,
                                   {menulook::kEdge, -kTop - kCarInfoSize.y - kRowGap});
    // The way to the cars, which also shows the cars that a new league made available.
    kit::ButtonNode garage =
        layout.homeGarageButton.IconButton(icons::kCar, GraphicConfig::FullRectBaseDarker, kSmallSlot.y);
    garage.Object().name = "HomeGarageButton";
    garage.Fill();
    garage.OnClick(home, &MultiplayerPanel::OnGaragePressed);
    layout.homeCarousel = Slot(panel, "CarouselSlot", Anchor::TopLeft, kCarouselSize,
                               {menulook::kEdge, -kTop - kCarInfoSize.y - kSmallSlot.y - 2 * kRowGap});
    layout.homeChestSlots =
        Slot(panel, "ChestSlotsSlot", Anchor::BottomLeft, kChestSlotsSize, {menulook::kEdge, kPlayAbove});

    // On a narrow screen each column shrinks towards its corners, out of the car's way.
    const glm::vec2 topLeft{menulook::kEdge, -kTop};
    const glm::vec2 topRight{-menulook::kEdge, -kTop};
    for (const char* name : {"CarInfo", "DailyRewardSlot", "DailyMissionsSlot", "GarageButtonSlot", "CarouselSlot"}) {
        if (auto* part = dynamic_cast<RectTransform*>(panel.transform().Find(name))) NarrowTowards(*part, topLeft);
    }
    for (const char* name : {"NextCup", "League"}) {
        if (auto* card = dynamic_cast<RectTransform*>(panel.transform().Find(name))) NarrowTowards(*card, topRight);
    }
    NarrowTowards(playArea.Rect(), playArea.Rect().AnchoredPosition());
    NarrowTowards(layout.homeChestSlots.Rect(), layout.homeChestSlots.Rect().AnchoredPosition());
}

void BuildEventsPanel(MenuLayout& layout) {
    Node panel = layout.AddPanelRoot("EventsPanel");
    panel.Object().AddComponent<EventsPanel>().type = MenuPanel::Type::Events;
}

}  // namespace sv

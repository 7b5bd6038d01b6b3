#include "content/prizes/PendingPrizesLayout.h"

#include "content/garagescreen/GarageArt.h"
#include "content/menu/LeagueLayout.h"
#include "content/menu/MenuLayout.h"
#include "content/shop/ShopArt.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "menu/prizes/PendingPrize.h"
#include "menu/prizes/PrizePanelTouchArea.h"
#include "shop/progression/CupInfo.h"
#include "shop/progression/LeagueInfo.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/effects/UIEffects.h"
#include "ui/layout/LayoutHelpers.h"

namespace sv {

namespace {

constexpr glm::vec2 kCardSize{560.0f, 660.0f};
constexpr glm::vec2 kPromptSize{900.0f, 80.0f};
/// The prompts and the summary's button stand just above the ad banner's strip, which covers the bottom edge in the
/// menu; the prizes and the car's names stand above the prompts.
constexpr float kPromptY = menulook::kBannerStrip + 8.0f;
constexpr float kAbovePrompts = kPromptY + kPromptSize.y;
constexpr float kPrizeRootTop = menulook::kHeaderHeight + 16.0f;  ///< The prizes keep clear of the header.
constexpr glm::vec2 kNamesSize{1400.0f, 260.0f};                  ///< A car's names under its picture.
constexpr float kLogoSize = 52.0f;
constexpr float kBrandHeight = 60.0f;
constexpr float kModelHeight = 130.0f;
constexpr glm::vec2 kPurchasedNamesSize{1400.0f, kBrandHeight + kModelHeight};
constexpr float kPrizeRootSide = 120.0f;
/// The room a flat card asks for, with a margin round it: a card scales down evenly where it has less, so that the
/// summary's cards stand apart in their cells and above its button, which rises over the prompts' row.
constexpr glm::vec2 kCardRoom{600.0f, 760.0f};

const char* GlyphOf(PrizeType type) {
    switch (type) {
        case PrizeType::CommonBlueprints:
        case PrizeType::RareBlueprints:
        case PrizeType::EpicBlueprints:
        case PrizeType::LegendaryBlueprints: return icons::kWrench;
        case PrizeType::Skin:
        case PrizeType::CarWheel: return icons::kCar;
        case PrizeType::Chest: return icons::kGift;
        case PrizeType::CupPoints: return icons::kTrophy;
        case PrizeType::LeaguePoints: return icons::kCrown;
        default: return icons::kStar;
    }
}

/// The picture of a currency prize, or none for the kinds that show a glyph.
const char* CurrencyPictureOf(PrizeType type) {
    switch (type) {
        case PrizeType::SoftCurrency: return "coins_medium";
        case PrizeType::HardCurrency: return "gems_medium";
        default: return nullptr;
    }
}

constexpr float kCurrencyPictureSide = 320.0f;      ///< The art leaves a margin round its pile.
constexpr glm::vec2 kReflexShort{120.0f, 1100.0f};  ///< The shine's bars, tilted, taller than the card.
constexpr glm::vec2 kReflexLong{48.0f, 1100.0f};
constexpr float kReflexTilt = 22.0f;  ///< Degrees.
constexpr float kReflexAlpha = 0.35f;
constexpr float kTransitionBleed = 60.0f;                ///< The transition glow reaches past the card's edges.
constexpr std::string_view kSoftPanel = "panel_shadow";  ///< A soft-edged card shape, for glows.
constexpr float kBallGlowSize = 900.0f;
constexpr glm::vec2 kChestSize{520.0f, 520.0f};
constexpr float kChestRise = 80.0f;
constexpr float kChestGlowSize = 260.0f;
constexpr glm::vec2 kCupsChestSize{400.0f, 400.0f};
constexpr float kCupsChestRise = 150.0f;
constexpr glm::vec2 kCupsCounterSize{620.0f, 150.0f};
constexpr float kCupsCounterDrop = -170.0f;
constexpr float kCupIconSize = 110.0f;
constexpr float kCupsCountGap = 30.0f;
constexpr glm::vec2 kCupsBarSize{420.0f, 28.0f};
constexpr glm::vec4 kChestLight{1.0f, 0.86f, 0.45f, 1.0f};
constexpr glm::vec2 kLeaguePanelSize{760.0f, 240.0f};

/// An additive glow of `size` at the centre of `parent`, hidden.
Image& Glow(kit::Node parent, std::string_view name, glm::vec2 size, glm::vec4 color, std::string_view sprite) {
    kit::Node node = parent.Child(name).Place(kit::Anchor::Center, size);
    Image& image = node.Object().AddComponent<Image>();
    image.SetSprite(UiAssets::Get().SpriteNamed(sprite));
    image.SetMaterial(UiAssets::Get().AdditiveMaterial(glm::vec4(1.0f)));
    image.color = color;
    image.raycastTarget = false;
    image.type = sprite == kSoftPanel ? ImageType::Sliced : ImageType::Simple;
    node.Object().SetActive(false);
    return image;
}

/// The lines and bars that burst out of a card or a chest.
UIEffects& Effects(kit::Node parent, std::string_view name, glm::vec2 size, glm::vec4 color) {
    kit::Node node = parent.Child(name).Place(kit::Anchor::Center, size);
    UIEffects& effects = node.Object().AddComponent<UIEffects>();
    effects.effectType = UIEffects::EffectType::Lines;
    effects.lineColor = color;
    effects.lineIsAdditive = true;
    effects.interferenceColor = color;
    effects.interferenceIsAdditive = true;
    effects.additiveMaterial = UiAssets::Get().AdditiveMaterial(glm::vec4(1.0f));
    return effects;
}

RectTransform& FrameOf(kit::Node body) {
    return static_cast<RectTransform&>(*body.Rect().Parent());
}

/// The flat card: its back, its face with the kind's glyph in its rarity colour, a title, the amount, a caption and
/// the shine's clip, and the glows that carry the turn.
void BuildFlatCard(kit::Node root, PendingPrize& card) {
    kit::Node back = root.Panel("CardBack", kit::Anchor::Center, kCardSize);
    card.cardBack = FrameOf(back);
    kit::Node stripes = back.Picture("stripes", {theme::kTeal.x, theme::kTeal.y, theme::kTeal.z, 0.25f});
    stripes.AsImage()->preserveAspect = false;
    stripes.AsImage()->raycastTarget = false;
    back.Child("Mark").Place(kit::Anchor::Center, {300.0f, 300.0f}).Icon(icons::kStar, 240.0f, theme::kTeal);
    FrameOf(back).gameObject().SetActive(false);

    kit::Node face = root.Panel("Card", kit::Anchor::Center, kCardSize);
    card.cardContainer = FrameOf(face);
    kit::Node glow = face.Picture("glow_radial", theme::kTeal);
    glow.Place(kit::Anchor::Center, {520.0f, 520.0f}, {0.0f, 90.0f});
    glow.AsImage()->raycastTarget = false;
    card.cardGlow = *glow.AsImage();
    card.cardIcon = *glow.AsImage();
    kit::Node icon = face.Child("IconSlot")
                         .Place(kit::Anchor::Center, {400.0f, 260.0f}, {0.0f, 110.0f})
                         .Icon(icons::kStar, 220.0f, theme::kTextPrimary);
    kit::TextLook title = kit::TextLook::Heading();
    title.upperCase = true;
    card.cardTitle =
        *face.Child("Title").Place(kit::Anchor::Center, {460.0f, 80.0f}, {0.0f, -90.0f}).Value("", title).AsLabel();
    kit::TextLook amount = kit::TextLook::Value();
    amount.size = theme::kDisplaySize;
    amount.color = theme::kGold;
    card.cardAmount =
        *face.Child("Amount").Place(kit::Anchor::Center, {460.0f, 130.0f}, {0.0f, -190.0f}).Value("", amount).AsLabel();
    kit::TextLook caption = kit::TextLook::Caption();
    caption.color = theme::kTextSecondary;
    card.cardCaption = *face.Child("Caption")
                            .Place(kit::Anchor::Center, {460.0f, 60.0f}, {0.0f, -280.0f})
                            .Value("", caption)
                            .AsLabel();
    // Coins and gems show their own picture, as the shop sells them; every other kind shows its glyph (the icon is
    // a glyph of the icon font, not a label).
    kit::Node moneySlot =
        face.Child("CurrencySlot").Place(kit::Anchor::Center, glm::vec2(kCurrencyPictureSide), {0.0f, 110.0f});
    Image& money = moneySlot.Object().AddComponent<Image>();
    money.preserveAspect = true;
    money.raycastTarget = false;
    moneySlot.Object().SetActive(false);
    Ref<Image> moneyRef(money);
    Text* glyph = icon.AsText();
    Ref<Text> glyphRef = glyph ? Ref<Text>(*glyph) : Ref<Text>();
    card.iconForPrize = [glyphRef, moneyRef](Image&, const PrizeValue& prize) {
        const char* picture = CurrencyPictureOf(prize.type);
        if (Image* m = moneyRef.Get()) {
            m->gameObject().SetActive(picture != nullptr);
            if (picture) m->SetSprite(ShopArt().SpriteNamed(picture));
        }
        if (Text* t = glyphRef.Get()) {
            t->gameObject().SetActive(picture == nullptr);
            t->SetText(GlyphOf(prize.type));
        }
    };

    // The shine: two tilted bars that cross the face inside its clip.
    kit::Node clip = face.Child("Reflex");
    clip.Fill();
    clip.Object().AddComponent<RectMask2D>();
    card.reflexMask = clip.Rect();
    auto bar = [&](std::string_view name, glm::vec2 size) -> Image& {
        kit::Node node = clip.Child(name).Place(kit::Anchor::Center, size);
        node.transform().SetLocalEulerAngles({0.0f, 0.0f, kReflexTilt});
        Image& image = node.Object().AddComponent<Image>();
        image.SetMaterial(UiAssets::Get().AdditiveMaterial(glm::vec4(1.0f)));
        image.color = {1.0f, 1.0f, 1.0f, kReflexAlpha};
        image.raycastTarget = false;
        return image;
    };
    card.shortReflex = bar("ShortReflex", kReflexShort);
    card.longReflex = bar("LongReflex", kReflexLong);
    clip.Object().SetActive(false);

    card.cardGlowTransition =
        Glow(root, "GlowTransition", kCardSize + glm::vec2(kTransitionBleed), theme::kTealBright, kSoftPanel);
    card.backBallGlow = Glow(root, "BallGlow", glm::vec2(kBallGlowSize), theme::kTeal, "glow_radial");
    card.backEffects = Effects(root, "BackEffects", kCardSize, theme::kTealBright);
}

/// The chest: its picture rising out of a ball of light, and the glow that swallows it when it opens.
void BuildChest(kit::Node root, PendingPrize& card) {
    kit::Node group = root.Child("Chest");
    group.Fill();
    card.chestContainer = group.Rect();
    card.chestBallGlow = Glow(group, "BallGlow", glm::vec2(kBallGlowSize), kChestLight, "glow_radial");
    card.chestEffects = Effects(group, "Effects", {kChestSize.x * 1.4f, kChestSize.y}, kChestLight);
    kit::Node picture = group.Child("Picture").Place(kit::Anchor::Center, kChestSize, {0.0f, kChestRise});
    picture.Object().AddComponent<CanvasGroup>();
    card.chest = picture.Rect();
    card.chestGlow = Glow(group, "OpenGlow", glm::vec2(kChestGlowSize), kChestLight, "glow_radial");
    kit::TextLook title = kit::TextLook::Title();
    group.Child("Title")
        .Place(kit::Anchor::Center, {900.0f, 110.0f}, {0.0f, kChestRise - kChestSize.y * 0.5f - 60.0f})
        .Localized("PrizeChest", title);
    group.Object().SetActive(false);
}

/// The cups: the cups chest above its counter of a cup glyph, the count and a bar.
void BuildCups(kit::Node root, PendingPrize& card) {
    kit::Node group = root.Child("Cups");
    group.Fill();
    card.cupPointsContainer = group.Rect();
    card.cupsChestBallGlow = Glow(group, "BallGlow", glm::vec2(kBallGlowSize), kChestLight, "glow_radial");
    card.cupsChestEffects = Effects(group, "Effects", {kCupsChestSize.x * 1.5f, kCupsChestSize.y}, kChestLight);
    kit::Node chest = group.Child("CupsChest").Place(kit::Anchor::Center, kCupsChestSize, {0.0f, kCupsChestRise});
    card.cupsChestCanvasGroup = chest.Object().AddComponent<CanvasGroup>();
    card.cupsChest = chest.Rect();
    card.cupsChestGlow = Glow(group, "OpenGlow", glm::vec2(kChestGlowSize), kChestLight, "glow_radial");

    kit::Node counter = group.Child("Counter").Place(kit::Anchor::Center, kCupsCounterSize, {0.0f, kCupsCounterDrop});
    card.cupsUnlockContainerCanvasGroup = counter.Object().AddComponent<CanvasGroup>();
    kit::Node icon = counter.Child("CupSlot")
                         .Place(kit::Anchor::Left, glm::vec2(kCupIconSize))
                         .Icon(icons::kTrophy, kCupIconSize, theme::kGold);
    card.cupsIcon = Ref<Graphic>(icon.AsText());
    kit::TextLook count = kit::TextLook::Value();
    count.size = theme::kDisplaySize;
    count.horizontal = HorizontalAlignment::Left;
    const float textX = kCupIconSize + kCupsCountGap;
    card.cupsLabel = *counter.Child("Count")
                          .Place(kit::Anchor::Left, {kCupsCounterSize.x - textX, 90.0f}, {textX, 22.0f})
                          .Value("", count)
                          .AsLabel();
    kit::Node track = counter.Child("BarTrack").Place(kit::Anchor::Left, kCupsBarSize, {textX, -48.0f});
    Image& back = track.Object().AddComponent<Image>();
    back.color = theme::kNavyDeep;
    back.raycastTarget = false;
    kit::Node fill = track.Child("Fill");
    fill.Fill();
    Image& bar = fill.Object().AddComponent<Image>();
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.color = theme::kGold;
    bar.raycastTarget = false;
    CupsBar& cups = fill.Object().AddComponent<CupsBar>();
    cups._bar = bar;
    card.cupsBar = cups;
    kit::TextLook ready = kit::TextLook::Title();
    ready.color = theme::kPistachio;
    kit::Node open = group.Child("OpenLabel")
                         .Place(kit::Anchor::Center, {1000.0f, 110.0f}, {0.0f, kCupsCounterDrop})
                         .Localized("PrizeChestReady", ready);
    card.cupsOpenLabel = *open.AsLabel();
    group.Object().SetActive(false);
}

/// The league points: the league panel in its prize mode, under the card's title.
void BuildLeague(kit::Node root, PendingPrize& card) {
    kit::Node group = root.Child("League");
    group.Fill();
    card.leaguePointsContainer = group.Rect();
    kit::TextLook title = kit::TextLook::Title();
    group.Child("Title")
        .Place(kit::Anchor::Center, {1000.0f, 110.0f}, {0.0f, kLeaguePanelSize.y * 0.5f + 90.0f})
        .Localized("PrizeLeaguePoints", title);
    kit::Node panel = group.Panel("LeaguePanel", kit::Anchor::Center, kLeaguePanelSize);
    BuildLeagueCard(panel);
    BuildLeagueCardPrizeParts(panel);
    LeagueInfo* info = panel.Object().GetComponent<LeagueInfo>();
    info->_isPendingPrize = true;
    // The window button has no place on a prize.
    if (ButtonCommon* button = info->_leagueButton.Get()) GameObject::DestroyImmediate(button->gameObject());
    info->_leagueButton = {};
    card.leagueInfo = *info;
    group.Object().SetActive(false);
}

/// One card with a group per kind: the flat card, the chest, the cups, and the car group, the viewer's picture
/// over the whole panel with the car's names.
GameObject& BuildCard(Transform& holder, GarageCarPreview* viewer) {
    kit::Node root(
        static_cast<RectTransform&>(GameObject::CreateWith<RectTransform>("PendingPrize", &holder, false).transform()));
    root.Fill();
    PendingPrize& card = root.Object().AddComponent<PendingPrize>();
    if (viewer) card.carPreview = *viewer;
    card.additiveMaterial = UiAssets::Get().AdditiveMaterial(glm::vec4(1.0f));

    kit::Node flat = root.Child("Flat");
    flat.Fill();
    flat.Object().AddComponent<ScaleToFitParent>().designSize = kCardRoom;
    BuildFlatCard(flat, card);
    BuildChest(root, card);
    BuildCups(root, card);
    BuildLeague(root, card);

    kit::Node car = root.Child("Car");
    card.carContainer = car.Rect();
    RawImage& picture = car.Object().AddComponent<RawImage>();
    picture.raycastTarget = false;
    card.raw3D = picture;
    kit::Node info = car.Child("Info").Place(kit::Anchor::Bottom, kNamesSize, {0.0f, kAbovePrompts});
    CanvasGroup& unlocked = info.Object().AddComponent<CanvasGroup>();
    card.unlockedCarInfoCanvasGroup = unlocked;
    kit::Node infoColumn = info.Column(0.0f);
    kit::TextLook brand = kit::TextLook::Caption();
    brand.color = theme::kTeal;
    brand.upperCase = true;
    card.carBrandLabel = *infoColumn.Value("", brand).LayoutSize({1200.0f, 60.0f}).AsLabel();
    kit::TextLook model = kit::TextLook::Title();
    model.size = theme::kDisplaySize;
    card.carModelLabel = *infoColumn.Value("", model).LayoutSize({1200.0f, 130.0f}).AsLabel();
    kit::TextLook cls = kit::TextLook::Body();
    cls.color = theme::kTextSecondary;
    card.carClassLabel = *infoColumn.Value("", cls).LayoutSize({1200.0f, 60.0f}).AsLabel();
    // The bought car's group says what happened above the car and names it, with its maker's logo, where an
    // unlocked car's names stand.
    kit::Node purchased = car.Child("Purchased").Fill();
    CanvasGroup& bought = purchased.Object().AddComponent<CanvasGroup>();
    card.purchasedCarInfoCanvasGroup = bought;
    kit::TextLook headline = kit::TextLook::Title();
    headline.color = theme::kPistachio;
    purchased.Child("Headline")
        .Place(kit::Anchor::Top, {1200.0f, 120.0f}, {0.0f, -150.0f})
        .Localized("PrizeNewCar", headline);
    // The maker's logo leads its name on the first line (the card places it by the name's width), the model below.
    kit::Node names = purchased.Child("Names").Place(kit::Anchor::Bottom, kPurchasedNamesSize, {0.0f, kAbovePrompts});
    card.purchaseCarBrandLabel = *names.Value("", brand).Place(kit::Anchor::Top, {1200.0f, kBrandHeight}).AsLabel();
    kit::Node logo = names.Child("BrandLogo")
                         .Place(kit::Anchor::Top, {kLogoSize, kLogoSize}, {0.0f, -(kBrandHeight - kLogoSize) * 0.5f});
    Image& logoImage = logo.Object().AddComponent<Image>();
    logoImage.preserveAspect = true;
    logoImage.raycastTarget = false;
    card.purchaseCarBrandIcon = logoImage;
    card.logoPicture = GarageBrandLogo;
    card.purchaseCarModelLabel = *names.Value("", model).Place(kit::Anchor::Bottom, {1200.0f, kModelHeight}).AsLabel();

    ButtonCommon& button = root.Object().AddComponent<ButtonCommon>();
    card.buttonCommon = button;
    return root.Object();
}

GameObject& BuildSummary(Transform& holder, GameObject& cardTemplate) {
    GameObject& object = GameObject::CreateWith<RectTransform>("PendingPrizesSummary", &holder, false);
    PendingPrizesSummary& summary = object.AddComponent<PendingPrizesSummary>();
    summary.cardTemplate = cardTemplate;
    return object;
}

}  // namespace

MenuPendingPrizesPanel& BuildPendingPrizesPanel(kit::Node parent, GarageCarPreview* viewer) {
    kit::Node root = parent.Child("PendingPrizesPanel");
    MenuPendingPrizesPanel& panel = root.Object().AddComponent<MenuPendingPrizesPanel>();
    kit::Node body = root.Child("Panel");
    panel.panel = body.transform();
    kit::Node dim = body.Fill(theme::kDim, "Backdrop");
    dim.AsImage()->raycastTarget = true;
    dim.Object().AddComponent<PrizePanelTouchArea>().panel = panel;

    kit::Node templates = root.Child("Templates");
    templates.Active(false);
    GameObject& card = BuildCard(templates.transform(), viewer);
    panel.cardTemplate = card;
    panel.summaryTemplate = BuildSummary(templates.transform(), card);

    kit::Node prizeRoot = body.Child("PrizeRoot").Fill({kPrizeRootSide, kAbovePrompts, kPrizeRootSide, kPrizeRootTop});
    panel.prizeRoot = prizeRoot.Rect();
    kit::Node flashes = body.Child("Flashes");
    panel.flashContainer = flashes.Rect();
    panel.menuContainer = {};

    kit::Node prompts = body.Child("Prompts").Place(kit::Anchor::Bottom, kPromptSize, {0.0f, kPromptY});
    CanvasGroup& group = prompts.Object().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    panel.labelsCanvasGroup = group;
    kit::TextLook prompt = kit::TextLook::Heading();
    prompt.color = theme::kTealBright;
    panel.tapToOpenLabel = *prompts.Localized("PrizeTapToOpen", prompt).AsLabel();
    panel.tapToGetLabel = *prompts.Localized("PrizeTapToGet", prompt).AsLabel();
    panel.tapToContinueLabel = *prompts.Localized("PrizeTapToContinue", prompt).AsLabel();
    kit::ButtonNode ok = body.PrimaryButton("PrizeOk");
    ok.Place(kit::Anchor::Bottom, {theme::kButtonWidth, theme::kButtonHeight}, {0.0f, kPromptY});
    ok.OnClick(panel, &MenuPendingPrizesPanel::ShowNext);
    panel.okButton = ok.Common();
    ok.Active(false);
    body.Active(false);
    return panel;
}

GameObject& BuildPendingPrizeCard(Transform& holder, GarageCarPreview* viewer) {
    return BuildCard(holder, viewer);
}

}  // namespace sv

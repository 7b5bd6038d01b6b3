#include "content/prizes/PendingPrizesLayout.h"

#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "menu/prizes/PendingPrize.h"
#include "menu/prizes/PrizePanelTouchArea.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"

namespace sv {

namespace {

constexpr glm::vec2 kCardSize{560.0f, 720.0f};
constexpr glm::vec2 kPromptSize{900.0f, 80.0f};
constexpr float kPromptY = 70.0f;

const char* GlyphOf(PrizeType type) {
    switch (type) {
        case PrizeType::SoftCurrency:
        case PrizeType::HardCurrency: return icons::kStar;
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

/// One card: a slanted panel with the kind's glyph in its rarity colour, a title, the amount and a caption; and
/// the car group, the viewer's picture over the whole panel with the car's names.
GameObject& BuildCard(Transform& holder, GarageCarPreview* viewer) {
    kit::Node root(
        static_cast<RectTransform&>(GameObject::CreateWith<RectTransform>("PendingPrize", &holder, false).transform()));
    root.Fill();
    PendingPrize& card = root.Object().AddComponent<PendingPrize>();
    if (viewer) card.carPreview = *viewer;

    kit::Node face = root.Panel("Card", kit::Anchor::Center, kCardSize);
    card.cardContainer = face.Rect();
    kit::Node glow = face.Picture("glow_radial", theme::kTeal);
    glow.Place(kit::Anchor::Center, {520.0f, 520.0f}, {0.0f, 90.0f});
    glow.AsImage()->raycastTarget = false;
    card.cardGlow = *glow.AsImage();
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
    Label* iconLabel = icon.AsLabel();
    Ref<Label> iconRef = iconLabel ? Ref<Label>(*iconLabel) : Ref<Label>();
    card.iconForPrize = [iconRef](Image&, const PrizeValue& prize) {
        if (Label* l = iconRef.Get()) l->SetText(GlyphOf(prize.type));
    };
    card.cardIcon = *glow.AsImage();

    kit::Node car = root.Child("Car");
    card.carContainer = car.Rect();
    RawImage& picture = car.Object().AddComponent<RawImage>();
    picture.raycastTarget = false;
    card.raw3D = picture;
    kit::Node info = car.Child("Info").Place(kit::Anchor::Bottom, {1400.0f, 260.0f}, {0.0f, 160.0f});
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
    // The bought car's caption shares the names; its own group says what happened.
    kit::Node purchased = car.Child("Purchased").Place(kit::Anchor::Top, {1200.0f, 120.0f}, {0.0f, -150.0f});
    CanvasGroup& bought = purchased.Object().AddComponent<CanvasGroup>();
    card.purchasedCarInfoCanvasGroup = bought;
    kit::TextLook headline = kit::TextLook::Title();
    headline.color = theme::kPistachio;
    purchased.Localized("PrizeNewCar", headline);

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

    kit::Node prizeRoot = body.Child("PrizeRoot").Fill({120.0f, 200.0f, 120.0f, 120.0f});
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
    ok.Place(kit::Anchor::Bottom, {theme::kButtonWidth, theme::kButtonHeight}, {0.0f, 60.0f});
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

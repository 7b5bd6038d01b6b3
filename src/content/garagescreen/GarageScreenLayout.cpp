/*
 * Builds the garage screen: skill rows, rating plate, tuning and customise panels, and a footer
 * with their mode buttons, joined under one MenuGarage. Both entry points share
 * BuildGarageScreenRoot; BuildGarageScreen leaves the car view on the given stage, while
 * BuildGarageScreenOverlay sends the viewer's calls to the menu's own car preview. The build order
 * matters: the panels come before the footer, which reads the tuning panel, and the mode buttons
 * and shortcut are joined afterwards. Core part buttons and skill rows are counted from
 * InventoryData during the build, so it has to be loaded first.
 */
#include "content/garagescreen/GarageScreenLayout.h"

#include <algorithm>

#include "content/garagescreen/GarageArt.h"
#include "content/garagescreen/GarageLayoutParts.h"
#include "content/garagescreen/GarageStage.h"
#include "content/menu/MenuLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "data/catalogue/InventoryData.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "menu/MenuHeader.h"
#include "menu/MenuManager.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/garage/Notification.h"
#include "menu/garagescreen/CorePartButton.h"
#include "menu/garagescreen/CustomizePanel.h"
#include "menu/garagescreen/GarageFooter.h"
#include "menu/garagescreen/GarageParts.h"
#include "menu/garagescreen/MenuGarage.h"
#include "menu/garagescreen/StatBar.h"
#include "menu/garagescreen/StatRow.h"
#include "menu/garagescreen/StatsPanel.h"
#include "menu/garagescreen/TuningPanel.h"
#include "menu/garagescreen/TuningPartConfigButton.h"
#include "menu/garagescreen/TuningPartDescriptionPanel.h"
#include "menu/garagescreen/TuningPartPanelButton.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizedBinders.h"
#include "ui/animation/CanvasAnimation.h"
#include "ui/effects/UIEffects.h"
#include "ui/mask/MultiGraphicMaskAnimatorManager.h"

namespace sv {
namespace {

using garagelayout::AddBadge;
using garagelayout::AddMaskWrapper;
using garagelayout::At;
using garagelayout::Fill;
using garagelayout::Look;
using garagelayout::Text;
using kit::Anchor;
using kit::Node;
using kit::TextLook;
using Dir = GraphicMaskAnimator::Direction;

// Canvas units of the 1920 x 1080 design.
constexpr float kTopInset = 150.0f;  ///< Below the menu header's strip.
constexpr float kSideInset = 40.0f;
/// The skill rows fit beside the footer's middle row at 16:9, where a selected core part rises; narrower screens
/// shrink them (GarageFooterResizerOnAspectRatio).
constexpr glm::vec2 kStatsSize{400.0f, 600.0f};
constexpr float kStatsHeader = 120.0f;
constexpr float kLogoSize = 44.0f;  ///< The brand logo's square, before the brand's name.
constexpr float kLogoGap = 10.0f;
constexpr float kRowGap = 4.0f;
constexpr float kRowPadding = 22.0f;
/// A row's columns from its right end: the gain box, then the value, with the skill's name and its bar on the left.
constexpr glm::vec2 kGainSize{100.0f, 50.0f};
constexpr float kGainInset = 10.0f;
constexpr float kValueWidth = 56.0f;
// 10 + 100 + 10 = 120 units from the row's right end. The value column then covers 120 to 176, and
// the name and the bar stop at these edges, so widening the gain box moves the other columns with
// it.
constexpr float kValueRight = kGainInset + kGainSize.x + kGainInset;
constexpr glm::vec2 kPrSize{360.0f, 150.0f};
constexpr glm::vec2 kShortcutSize{420.0f, 270.0f};
constexpr float kFooterHeight = 200.0f;
constexpr float kFooterGrowth = 600.0f;  ///< Room above the footer for a selected core part.
constexpr float kCoreButtonHeight = 190.0f;
constexpr float kCoreButtonGap = 10.0f;
constexpr float kPartIconSize = 84.0f;
constexpr glm::vec2 kListSize{440.0f, 720.0f};
constexpr glm::vec2 kDescriptionSize{560.0f, 720.0f};
constexpr float kListRowHeight = 120.0f;
constexpr float kLevelColumnWidth = 90.0f;  ///< The level caption and number at the right of a part's row.
// Two columns of 250 and a gap of 20 make 520, which fits the 540 units left in the 600-wide
// customise list after its 30-unit side margins. An item wider than 260 would no longer fit two to
// a row.
constexpr glm::vec2 kItemSize{250.0f, 170.0f};
constexpr glm::vec2 kCustomizeListSize{600.0f, 760.0f};
constexpr float kModeCaptionClosed = 50.0f;
constexpr float kSlotFrame = 110.0f;
constexpr float kItemFadeSeconds = 0.25f;

glm::vec4 WithAlpha(glm::vec4 c, float a) {
    return {c.x, c.y, c.z, a};
}

/// Places the picture of a part under a holder (the design data names the picture).
void PlacePartPicture(std::string_view name, Transform& parent) {
    // Registered as GarageParts::pictureBuilder when a screen is built. A name with no icon leaves
    // the holder empty. The picture is stretched over the holder with its aspect kept, and lets
    // touches through to the button it sits on.
    std::string icon = GaragePartIcon(name);
    if (icon.empty()) return;
    GameObject& go = GameObject::CreateWith<RectTransform>("PartPicture", &parent);
    auto& rect = static_cast<RectTransform&>(go.transform());
    rect.Stretch();
    Image& image = go.AddComponent<Image>();
    image.SetSprite(GarageArt().SpriteNamed(icon));
    image.preserveAspect = true;
    image.raycastTarget = false;
}

// --- Skill rows ------------------------------------------------------------------------------------------------------

StatRow& BuildStatRow(Node layout, int index) {
    // Makes one skill row: name and value in the upper half, bar in the lower half, gain box at
    // the right end. The parts are handed to StatRow and StatBar as they are made. Sibling order
    // matters, because later children draw over earlier ones.
    Node row = layout.Child("StatRow" + std::to_string(index));
    row.LayoutSize({-1.0f, -1.0f}, {1.0f, StatRow::HEIGHT_DEFAULT});
    StatRow& stat = row.Object().AddComponent<StatRow>();
    stat._layoutElement = row.Object().GetComponent<LayoutElement>();
    Node back = row.Child("Background");
    // The 4-unit margin is at the bottom, where it separates this row's plate from the next; the
    // separator line lies in that gap.
    back.Fill({0, kRowGap, 0, 0});
    stat._background = Fill(back, "button_flat", theme::kNavy, true);
    stat._backgroundNormalColor = WithAlpha(theme::kNavyDeep, 0.72f);
    stat._backgroundHighlightedColor = WithAlpha(theme::kNavyLight, 0.92f);
    stat._labelNormalColor = theme::kTextSecondary;
    stat._labelHighlightedColor = theme::kTextPrimary;

    Node name = back.Child("Skill");
    // On a 400-wide row the name box runs from 22 to 400 - 176 = 224, so a long skill name has 202
    // units to shrink into before it reaches the value.
    name.Rect().SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
    name.Rect().SetOffsetMin({kRowPadding, 0});
    name.Rect().SetOffsetMax({-(kValueRight + kValueWidth), -4});
    Label& skillLabel =
        Text(name, "SkillLabel", Look(TextLook::Face::Strong, 30, theme::kTextSecondary, HorizontalAlignment::Left));
    stat._skillLabel = skillLabel;
    stat._skillLocalization = skillLabel.gameObject().AddComponent<LocalizedLabel>();

    Node value = back.Child("Value");
    value.Rect().SetAnchors({1.0f, 0.5f}, {1.0f, 1.0f});
    value.Rect().SetOffsetMin({-(kValueRight + kValueWidth), 0});
    value.Rect().SetOffsetMax({-kValueRight, -4});
    stat._valueLabel =
        Text(value, "ValueLabel", Look(TextLook::Face::Number, 40, theme::kTextPrimary, HorizontalAlignment::Right));

    Node barHolder = back.Child("Bar");
    barHolder.Rect().SetAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
    barHolder.Rect().SetOffsetMin({kRowPadding, 12});
    barHolder.Rect().SetOffsetMax({-kValueRight, -4});
    Node track = barHolder.Child("Track");
    Image& trackImage = Fill(track, "", WithAlpha(theme::kNavyEdge, 0.35f), false);
    // Fill looks names up in UiAssets, but this sprite belongs to the garage's art folder, so the
    // name is passed empty and the sprite set afterwards. The fill bar and the padlocks further
    // down do the same.
    trackImage.SetSprite(GarageArt().SpriteNamed("stat_bar"));
    StatBar& bar = barHolder.Object().AddComponent<StatBar>();
    bar.color = theme::kTeal;
    Node fill = barHolder.Child("Fill");
    Image& fillImage = Fill(fill, "", theme::kTeal, false);
    fillImage.SetSprite(GarageArt().SpriteNamed("stat_bar"));
    bar.bar = fillImage;
    // The three zones are plain colour strips laid over the track and the fill. They start hidden,
    // and StatBar gets their rectangles along with a colour for each.
    auto zone = [&](std::string_view zoneName, glm::vec4 color) {
        Node z = barHolder.Child(zoneName);
        Fill(z, "", color, false);
        z.Object().SetActive(false);
        return Ref<RectTransform>(&z.Rect());
    };
    bar.currentZone = zone("CurrentZone", theme::kGold);
    bar.SetCurrentZoneColor(theme::kGold);
    bar.upgradeZone = zone("UpgradeZone", theme::kPistachio);
    bar.SetUpgradeColor(theme::kPistachio);
    bar.animateZone = zone("AnimateZone", theme::kTealBright);
    bar.SetAnimateColor(glm::vec4(1.0f));
    stat._statBar = bar;

    // The gain box: what the next level adds, in pistachio, at the row's right end.
    Node gain = At(back, "Gain", Anchor::Right, kGainSize, {-kGainInset, 0});
    Fill(gain, "button_flat", theme::kPistachio, true);
    stat._upgradeLabel = Text(gain, "GainLabel", Look(TextLook::Face::Number, 36, theme::kTextOnLight));
    stat._upgradeLabel->SetTextMaterial(UiAssets::Get().TextMaterial("dark"));
    stat._upgradeContainer = gain.Rect();
    gain.Object().SetActive(false);

    Node line = At(row, "Separator", Anchor::Bottom, {0, 2});
    // Anchored from 4% to 96% of the row's width, so on a 400-wide row the line is 368 units long
    // and follows the row if its width changes; the size given above adds just the height of 2.
    line.Rect().SetAnchors({0.04f, 0.0f}, {0.96f, 0.0f});
    Fill(line, "", WithAlpha(theme::kNavyEdge, 0.5f), false);
    stat.separator = line.Rect();
    UIEffects& effect = back.Object().AddComponent<UIEffects>();
    effect.effectType = UIEffects::EffectType::Rect;
    stat._upgradeEffect = effect;
    return stat;
}

// Builds the maker's logo and name, the model name under them, and a fixed number of rows below.
// The row count comes from GarageStatRowCount at build time, so the inventory has to be loaded
// before this runs; without it a single row is made.
StatsPanel& BuildStats(Node root) {
    Node panel = At(root, "StatsPanel", Anchor::TopLeft, kStatsSize, {kSideInset, -kTopInset});
    StatsPanel& stats = panel.Object().AddComponent<StatsPanel>();
    // The maker's logo leads its name; the model's name below keeps the panel's whole width, so that a long one
    // stays clear of the panels beside it on narrow screens.
    Node mark = At(panel, "BrandMark", Anchor::TopLeft, {kLogoSize, kLogoSize}, {4, 0});
    Image& logo = mark.Object().AddComponent<Image>();
    logo.preserveAspect = true;
    logo.raycastTarget = false;
    stats.brandImage = logo;
    // The panel is given the lookup itself, not a picture, so it can ask for the logo of whichever
    // car it shows.
    stats.logoPicture = GarageBrandLogo;
    const float brandLeft = 4 + kLogoSize + kLogoGap;
    Node brand = At(panel, "Brand", Anchor::TopLeft, {kStatsSize.x - brandLeft, 44}, {brandLeft, 0});
    stats.brandName =
        Text(brand, "BrandName", Look(TextLook::Face::Strong, 34, theme::kTeal, HorizontalAlignment::Left));
    Node model = At(panel, "Model", Anchor::TopLeft, {kStatsSize.x, 80}, {6, -40});
    TextLook title = TextLook::Title();
    title.size = 76;
    title.horizontal = HorizontalAlignment::Left;
    stats.modelName = Text(model, "ModelName", title);

    Node rows = panel.Child("Rows");
    rows.Fill({0, 0, 0, kStatsHeader});
    auto& layout = rows.Object().AddComponent<VerticalLayoutGroup>();
    layout.controlChildHeight = true;
    layout.controlChildWidth = true;
    layout.childForceExpandWidth = true;
    layout.childAlignment = TextAnchor::UpperLeft;
    stats.statsLayout = layout;
    for (int i = 0; i < GarageStatRowCount(); ++i) BuildStatRow(rows, i);
    return stats;
}

// --- PR and the configuration shortcut -------------------------------------------------------------------------------

GraphicMaskAnimatorInOutWrapper& BuildPr(Node root) {
    Node pr = At(root, "PerformanceRating", Anchor::TopRight, kPrSize, {-kSideInset, -kTopInset});
    auto& wrapper = AddMaskWrapper(pr.Object(), Dir::LEFT, Dir::RIGHT);
    // Set on the out sweep alone, so the plate is switched off once it has been swept away and
    // stays on after the in sweep.
    wrapper.outAnimator->disableOnFinish = true;
    Node plate = pr.Child("Plate");
    Fill(plate, "button_edged_full", WithAlpha(theme::kNavyDeep, 0.8f), true);
    Node caption = At(plate, "Caption", Anchor::Left, {110, 100}, {24, 0});
    Text(caption, "PR", Look(TextLook::Face::Heading, 52, theme::kTeal)).SetText("PR");
    Node value = At(plate, "Value", Anchor::Right, {220, 130}, {-20, 0});
    TextLook big = Look(TextLook::Face::Number, 104, theme::kTextPrimary, HorizontalAlignment::Right);
    big.glow = WithAlpha(theme::kTealBright, 0.45f);
    Label& label = Text(value, "PRValue", big);
    pr.Object().AddComponent<GaragePerformanceLabel>().value = label;
    return wrapper;
}

// Builds the small panel at the right edge with a row of tuning configurations above a row of part
// slots. It makes one config button and one slot as templates for the shortcut component. The
// footer reference is left to the caller, and BuildGarageScreenRoot sets it.
TuningPartConfigShortcut& BuildShortcut(Node root) {
    // The holder reaches the screen's right edge (the footer gives it its width); the plate keeps the side inset
    // and is shrunk on narrow screens to stay clear of a selected core part (GarageFooterResizerOnAspectRatio).
    Node holder = At(root, "ConfigShortcut", Anchor::Right, kShortcutSize, {0, 10});
    AddMaskWrapper(holder.Object(), Dir::LEFT, Dir::RIGHT).outAnimator->disableOnFinish = true;
    TuningPartConfigShortcut& shortcut = holder.Object().AddComponent<TuningPartConfigShortcut>();
    Node plate = At(holder, "Plate", Anchor::Right, kShortcutSize, {-kSideInset, 0});
    Fill(plate, "panel", WithAlpha(theme::kNavy, 0.85f), true);
    Node title = At(plate, "Title", Anchor::Top, {kShortcutSize.x - 40, 50}, {0, -12});
    Text(title, "Caption", Look(TextLook::Face::Heading, 34, theme::kTextSecondary))
        .gameObject()
        .AddComponent<LocalizedLabel>()
        .SetLocalizedKey("garage.tuningConfigs");
    Node buttons = At(plate, "Configs", Anchor::Top, {kShortcutSize.x - 40, 88}, {0, -64});
    auto& row = buttons.Object().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 10;
    row.childAlignment = TextAnchor::MiddleCenter;
    ButtonCommon& first =
        kit::MakeButtonCommon(buttons.Rect(), "ShortcutConfig", GraphicConfig::FullRectDark, {120, 88});
    first.SetGraphicConfigOnSelected(GraphicConfig::FullRectBase);
    first.SetFontSize(30);
    TuningPartConfigButton& config = first.gameObject().AddComponent<TuningPartConfigButton>();
    config.isShortcutButton = true;
    first.callback.Subscribe(&config, &TuningPartConfigButton::OnButtonPressed);
    shortcut.tuningPartConfigButtonTemplate = config;

    // Three slots of 110 with two gaps of 14 need 358 units, inside the row's 380.
    Node slots = At(plate, "Slots", Anchor::Bottom, {kShortcutSize.x - 40, kSlotFrame}, {0, 14});
    auto& slotRow = slots.Object().AddComponent<HorizontalLayoutGroup>();
    slotRow.spacing = 14;
    slotRow.childAlignment = TextAnchor::MiddleCenter;
    shortcut._tuningPartsParent = slotRow;
    Node slot = At(slots, "Slot", Anchor::Center, {kSlotFrame, kSlotFrame});
    auto& container = slot.Object().AddComponent<TuningPartConfigShortcutPartContainer>();
    Node back = slot.Child("Back");
    Fill(back, "button_flat", WithAlpha(theme::kNavyDeep, 0.9f), true);
    Node edge = At(slot, "Edge", Anchor::Bottom, {kSlotFrame, 8});
    container.edge = Fill(edge, "", glm::vec4(1.0f), false);
    Node corner = At(slot, "Corner", Anchor::TopRight, {28, 28}, {-4, -4});
    container.corner = Fill(corner, "corner", glm::vec4(1.0f), false);
    Node picture = slot.Child("Picture");
    picture.Fill({14, 14, 14, 14});
    container.partContainer = picture.Rect();
    shortcut._partContainerTemplate = container;
    return shortcut;
}

// --- Footer ----------------------------------------------------------------------------------------------------------

CorePartButton& BuildCorePartButton(Node row, int index, float width) {
    // One footer button with two faces, a compact one for the unselected state and a taller one
    // for upgrading, plus a video button and a badge. CorePartButton gets references to both
    // faces. The upgrade face, its Max box and the video button start hidden, so a fresh button
    // shows the compact face.
    ButtonCommon& common = kit::MakeButtonCommon(row.Rect(), "CorePart" + std::to_string(index),
                                                 GraphicConfig::FullRectDark, {width, kCoreButtonHeight});
    common.SetGraphicConfigOnSelected(GraphicConfig::FullRectBaseDarker);
    common.SetText("");
    auto& rect = static_cast<RectTransform&>(common.transform());
    // Pivot at the bottom centre, so extra height goes upwards into the room above the footer.
    rect.SetPivot({0.5f, 0.0f});
    Node node(rect);
    // An inactive child that holds the plain height of 190. It has a fixed size and so keeps that
    // height while the button grows, which gives the button a steady base to measure from.
    Node base = At(node, "BaseHeight", Anchor::Bottom, {width, kCoreButtonHeight});
    base.Object().SetActive(false);
    common.originalHeightFromTransform = base.Rect();
    common.heightAdder = CorePartButton::kHeightPlain;
    CorePartButton& button = common.gameObject().AddComponent<CorePartButton>();
    common.callback.Subscribe(&button, &CorePartButton::OnButtonPressed);

    Node face = node.Child("Unselected");
    button.unselectedContainer = face.Rect();
    Node icon = At(face, "Icon", Anchor::Top, {kPartIconSize, kPartIconSize}, {0, -14});
    button.unselectedPartIconRoot = icon.Rect();
    Node title = At(face, "Title", Anchor::Bottom, {width - 16, 40}, {0, 52});
    button.unselectedTitle = Text(title, "Title", Look(TextLook::Face::Strong, 28, theme::kTextPrimary));
    Node level = At(face, "Level", Anchor::Bottom, {width - 16, 36}, {0, 14});
    button.unselectedLevelLabel = Text(level, "Level", Look(TextLook::Face::Number, 28, theme::kTextSecondary));

    // The upgrade face keeps the height of a selected button without a video; with one it rises to make room.
    Node up = At(node, "Upgrade", Anchor::Bottom, {width, kCoreButtonHeight + CorePartButton::kHeightPlain});
    button.upgradeContainer = up.Rect();
    Node upTitle = At(up, "Title", Anchor::Top, {width - 16, 44}, {0, -16});
    button.upgradeTitle = Text(upTitle, "Title", Look(TextLook::Face::Heading, 32, theme::kTextPrimary));
    Node upIcon = At(up, "Icon", Anchor::Top, {kPartIconSize * 1.5f, kPartIconSize * 1.5f}, {0, -66});
    button.upgradePartIconRoot = upIcon.Rect();
    Node upLevel = At(up, "Level", Anchor::Top, {width - 16, 40}, {0, -200});
    button.upgradeLevelLabel = Text(upLevel, "Level", Look(TextLook::Face::Number, 32, theme::kTextPrimary));
    Node price = At(up, "Price", Anchor::Bottom, {width - 20, 96}, {0, 70});
    Fill(price, "button_flat", theme::kGold, true);
    TextLook priceLook = Look(TextLook::Face::Number, 40, theme::kTextOnLight);
    priceLook.material = "dark";
    button.upgradePrice = Text(price, "PriceValue", priceLook);
    button.upgradePriceContainer = price.Rect();
    // Max and Price fill the same box, 70 to 166 units above the bottom, so one has to be hidden
    // while the other shows; Price is the one left on at first.
    Node max = At(up, "Max", Anchor::Bottom, {width - 20, 96}, {0, 70});
    Fill(max, "button_flat", theme::kPistachio, true);
    TextLook maxLook = Look(TextLook::Face::Heading, 40, theme::kTextOnLight);
    maxLook.material = "dark";
    Text(max, "MaxLabel", maxLook).gameObject().AddComponent<LocalizedLabel>().SetLocalizedKey("garage.max");
    button.upgradeMaxContainer = max.Rect();
    max.Object().SetActive(false);
    Node hint = At(up, "Hint", Anchor::Bottom, {width - 16, 40}, {0, 20});
    Text(hint, "HintLabel", Look(TextLook::Face::Body, 26, theme::kTextSecondary))
        .gameObject()
        .AddComponent<LocalizedLabel>()
        .SetLocalizedKey("garage.tapToUpgrade");
    up.Object().SetActive(false);
    // The video button is a child of the whole button, not of the upgrade face, so it stays at the
    // bottom when that face rises. It covers 16 to 106 units, which overlaps the price box
    // starting at 70 unless the face has been lifted.
    Node videoHolder = At(node, "Video", Anchor::Bottom, {width - 20, 90}, {0, 16});
    ButtonCommon& video = kit::MakeButtonCommon(videoHolder.Rect(), "CoreVideoButton", GraphicConfig::FullRectPistachio,
                                                {width - 20, 90});
    static_cast<RectTransform&>(video.transform()).Stretch();
    video.gameObject().AddComponent<LocalizedButtonCommon>().SetLocalizedKey("garage.watch");
    video.SetFontSize(34);
    video.callback.Subscribe(&button, &CorePartButton::OnVideoButtonPressed);
    button.videoButton = videoHolder.Rect();
    videoHolder.Object().SetActive(false);
    button.notification = AddBadge(node, {-6, -6});
    return button;
}

// Builds a tuning slot with three faces, Locked, Empty and Installed, stacked in the same area.
// None is hidden here; TuningPartButton receives the three rectangles. Its tuning panel is not set
// here but by BuildFooter.
TuningPartButton& BuildTuningSlot(Node row, int index, float width, GarageFooter& footer) {
    ButtonCommon& common = kit::MakeButtonCommon(row.Rect(), "TuningSlot" + std::to_string(index),
                                                 GraphicConfig::FullRectDark, {width, kCoreButtonHeight});
    common.SetText("");
    TuningPartButton& slot = common.gameObject().AddComponent<TuningPartButton>();
    common.callback.Subscribe(&slot, &TuningPartButton::OnButtonPressed);
    slot.garageFooter = footer;
    Node node(static_cast<RectTransform&>(common.transform()));
    Node locked = node.Child("Locked");
    locked.Icon(icons::kLock, 70, theme::kGrey).Fill();
    slot.locked = locked.Rect();
    Node empty = node.Child("Empty");
    Node plus = At(empty, "Plus", Anchor::Center, {120, 120}, {0, 12});
    Fill(plus, "ring", WithAlpha(theme::kNavyEdge, 0.8f), false);
    Node emptyText = At(empty, "Caption", Anchor::Bottom, {width - 16, 40}, {0, 12});
    Text(emptyText, "EmptyLabel", Look(TextLook::Face::Strong, 28, theme::kTextSecondary))
        .gameObject()
        .AddComponent<LocalizedLabel>()
        .SetLocalizedKey("garage.emptySlot");
    slot.empty = empty.Rect();
    Node installed = node.Child("Installed");
    Node picture = At(installed, "Picture", Anchor::Top, {kPartIconSize, kPartIconSize}, {0, -12});
    slot.partPictureParent = picture.Rect();
    Node title = At(installed, "Title", Anchor::Bottom, {width - 16, 40}, {0, 50});
    slot.title = Text(title, "Title", Look(TextLook::Face::Strong, 28, theme::kTextPrimary));
    Node level = At(installed, "Level", Anchor::Bottom, {width - 16, 34}, {0, 14});
    slot.levelLabel = Text(level, "Level", Look(TextLook::Face::Number, 26, theme::kTextSecondary));
    slot.installed = installed.Rect();
    return slot;
}

// Both tabs come from this builder and differ in name, text key and customizeType, the field by
// which BuildGarageScreenRoot later finds the skins tab. The height is 190 * 0.8 = 152, so the
// tabs are lower than the core part buttons.
CustomizeButton& BuildCustomizeTab(Node row, CustomizeType type, float width) {
    const char* key = type == CustomizeType::Skin ? "garage.skins" : "garage.wheels";
    ButtonCommon& common = kit::MakeButtonCommon(row.Rect(), type == CustomizeType::Skin ? "SkinsTab" : "WheelsTab",
                                                 GraphicConfig::FullRectDark, {width, kCoreButtonHeight * 0.8f});
    common.SetGraphicConfigOnSelected(GraphicConfig::FullRectBase);
    common.gameObject().AddComponent<LocalizedButtonCommon>().SetLocalizedKey(key);
    common.SetFontSize(40);
    CustomizeButton& tab = common.gameObject().AddComponent<CustomizeButton>();
    tab.customizeType = type;
    common.callback.Subscribe(&tab, &CustomizeButton::OnButtonPressed);
    tab.notification = AddBadge(Node(static_cast<RectTransform&>(common.transform())), {-6, -6});
    return tab;
}

// Carries the footer's pieces from BuildFooter to BuildGarageScreenRoot, which joins the buttons
// and captions to their panels. The pointers do not own anything; the scene objects do. They are
// null until BuildFooter fills them, and it fills all five before it returns.
struct FooterParts {
    GarageFooter* footer = nullptr;
    ButtonCommon* tuningButton = nullptr;
    ButtonCommon* customizeButton = nullptr;
    Label* tuningCaption = nullptr;
    Label* customizeCaption = nullptr;
};

// Builds one of the two large mode buttons. The caption label goes back through the `caption`
// pointer, because the panels take it separately from the button. BottomLeft pins the button to
// the left corner; any other anchor puts it in the right corner.
ButtonCommon& BuildModeButton(Node footer, std::string_view name, const char* key, const char* glyph, Anchor anchor,
                              Label*& caption) {
    ButtonCommon& common = kit::MakeButtonCommon(footer.Rect(), name, GraphicConfig::FullRectLight, {400, 150});
    common.SetGraphicConfigOnSelected(GraphicConfig::FullRectBase);
    common.SetGlowTypeOnSelected(GlowType::Standard);
    common.SetText("");
    auto& rect = static_cast<RectTransform&>(common.transform());
    // The same point serves as anchor and pivot, so the offset is measured from the matching
    // corner: 24 units in from the side and 22 up. At 400 wide the button ends 424 units in, just
    // short of the middle row's margin of 440.
    glm::vec2 p = anchor == Anchor::BottomLeft ? glm::vec2(0, 0) : glm::vec2(1, 0);
    rect.SetAnchors(p, p);
    rect.SetPivot(p);
    rect.SetAnchoredPosition({anchor == Anchor::BottomLeft ? 24.0f : -24.0f, 22.0f});
    Node node(rect);
    Node icon = At(node, "Icon", Anchor::Left, {90, 90}, {26, 0});
    icon.Icon(glyph, 76, theme::kTextPrimary).Fill();
    Node text = node.Child("Caption");
    text.Fill({110, 10, 20, 10});
    TextLook look = Look(TextLook::Face::Heading, kModeCaptionClosed, theme::kTextPrimary, HorizontalAlignment::Left);
    caption = &Text(text, "ModeCaption", look);
    caption->gameObject().AddComponent<LocalizedLabel>().SetLocalizedKey(key);
    return common;
}

// Builds the footer and returns the pieces that the caller has to join. `garage.tuningPanel` must
// already be set, since the tuning slots take it below. `middleWidth`, 1020 at the 1920-wide
// design, sets the button widths, while the row's real rectangle comes from the mask's margins.
FooterParts BuildFooter(Node root, MenuGarage& garage, float middleWidth) {
    FooterParts parts;
    Node footerNode = root.Child("Footer");
    footerNode.Rect().SetAnchors({0, 0}, {1, 0});
    footerNode.Rect().SetPivot({0.5f, 0});
    // Tall enough for a selected core part, which grows upwards out of the row; only the buttons catch touches.
    footerNode.Rect().SetSizeDelta({0, kFooterHeight + kFooterGrowth});
    footerNode.Rect().SetAnchoredPosition({0, 0});
    // Sweeps the whole footer. The middle row has a wrapper of its own below, so a mode change can
    // sweep the row while the mode buttons stay.
    AddMaskWrapper(footerNode.Object(), Dir::UP, Dir::DOWN);
    GarageFooter& footer = footerNode.Object().AddComponent<GarageFooter>();
    footer.maskAnimatorInOutWrapper = footerNode.Object().GetComponent<GraphicMaskAnimatorInOutWrapper>();
    parts.footer = &footer;
    Node shade = At(footerNode, "Shade", Anchor::Bottom, {0, kFooterHeight + 40});
    shade.Rect().SetAnchors({0, 0}, {1, 0});
    Fill(shade, "vignette", WithAlpha(theme::kNavyDeep, 0.7f), false);

    parts.tuningButton = &BuildModeButton(footerNode, "TuningButton", "garage.tuning", icons::kWrench,
                                          Anchor::BottomLeft, parts.tuningCaption);
    parts.customizeButton = &BuildModeButton(footerNode, "CustomizeButton", "garage.customize", icons::kCar,
                                             Anchor::BottomRight, parts.customizeCaption);

    auto tabBadge = [&](ButtonCommon& button, GarageType type, bool second) {
        Node node(static_cast<RectTransform&>(button.transform()));
        GarageFooterNotification& badge = button.gameObject().AddComponent<GarageFooterNotification>();
        badge._garageType = type;
        badge._notification = AddBadge(node, {-8, -8});
        if (second) badge._notification2 = AddBadge(node, {-8, -8});
        return &badge;
    };
    footer.tuningButtonFooterNotification = tabBadge(*parts.tuningButton, GarageType::Tuning, false);
    footer.customizeButtonFooterNotification = tabBadge(*parts.customizeButton, GarageType::Customize, true);

    // The middle row: clipped and swept as the mode changes; grows upwards for a selected core part.
    Node mask = footerNode.Child("MiddleButtonsMask");
    // Margins of 440 on both sides keep the row between the mode buttons and leave 1920 - 880 =
    // 1040 units at the design width.
    mask.Fill({440, 0, 440, 0});
    auto& rowWrapper = AddMaskWrapper(mask.Object(), Dir::UP, Dir::DOWN, 0.2f);
    footer.buttonLayoutMaskAnimatorInOutWrapper = rowWrapper;
    Node middle = mask.Child("MiddleButtons");
    // Shrunk about its bottom left corner on narrow screens (GarageFooterResizerOnAspectRatio): a row wider than
    // its rectangle is laid out from the left edge.
    middle.Rect().SetPivot({0.0f, 0.0f});
    middle.Fill({0, 12, 0, 0});
    auto& row = middle.Object().AddComponent<HorizontalLayoutGroup>();
    row.spacing = kCoreButtonGap;
    row.childAlignment = TextAnchor::LowerCenter;
    footer.buttonsParent = middle.Rect();
    // Five buttons with four gaps: (1020 - 40) / 5 = 196 units each. The divisor is fixed at five,
    // so a higher button count makes the row wider, not the buttons narrower.
    float coreWidth = (middleWidth - 4 * kCoreButtonGap) / 5.0f;
    int coreCount = 0;
    // The buttons are made once for the whole inventory, so their number is that of the car with
    // the most core parts: cars with 4 and 5 parts give 5. An empty or absent inventory still
    // gives one button.
    if (const InventoryData* inventory = InventoryData::instance()) {
        for (const auto& car : inventory->cars) coreCount = std::max(coreCount, int(car->coreParts.size()));
    }
    for (int i = 0; i < std::max(coreCount, 1); ++i) BuildCorePartButton(middle, i, coreWidth);
    float slotWidth = (middleWidth - 2 * kCoreButtonGap) / 3.0f;
    for (int i = 0; i < CarTuningPartConfig::MAX_PARTS; ++i) {
        TuningPartButton& slot = BuildTuningSlot(middle, i, slotWidth, footer);
        slot.tuningPanel = garage.tuningPanel;
    }
    // Core parts, tuning slots and tabs end up in one row under one parent. GarageFooter gathers
    // its buttons in BuildButtonArrays, which the caller runs once this function is done.
    BuildCustomizeTab(middle, CustomizeType::Skin, slotWidth);
    BuildCustomizeTab(middle, CustomizeType::Wheels, slotWidth);

    // The resizer gets the footer's own parts here; the shortcut, its plate and the skill panel
    // are set by BuildGarageScreenRoot, as the shortcut does not exist yet.
    GarageFooterResizerOnAspectRatio& resizer = footerNode.Object().AddComponent<GarageFooterResizerOnAspectRatio>();
    resizer._tuningButton = static_cast<RectTransform&>(parts.tuningButton->transform());
    resizer._customizeButton = static_cast<RectTransform&>(parts.customizeButton->transform());
    resizer._middleButtons = mask.Rect();
    resizer._middleButtonsMaskRectangle = mask.Rect();
    resizer._buttonRow = middle.Rect();
    return parts;
}

// --- Tuning ----------------------------------------------------------------------------------------------------------

TuningPartPanelButton& BuildPartEntry(Node parent, bool description) {
    // Builds a part's row for two uses. In the list it is a button with a fitted mark and a badge;
    // at the head of the description it is for display, with no press handler and neither of those
    // two marks. Code that touches `installed` or `notification` has to allow for them being unset
    // on the description's row.
    ButtonCommon& common = kit::MakeButtonCommon(parent.Rect(), description ? "DescriptionPart" : "PartEntry",
                                                 GraphicConfig::FullRectDark, {kListSize.x - 40, kListRowHeight});
    common.SetGraphicConfigOnSelected(GraphicConfig::FullRectBaseDarker);
    common.SetText("");
    Node node(static_cast<RectTransform&>(common.transform()));
    node.LayoutSize({kListSize.x - 40, kListRowHeight});
    TuningPartPanelButton& entry = common.gameObject().AddComponent<TuningPartPanelButton>();
    entry.isDescription = description;
    if (!description) common.callback.Subscribe(&entry, &TuningPartPanelButton::OnButtonPressed);
    Node edge = At(node, "Rarity", Anchor::Left, {10, kListRowHeight - 16}, {8, 0});
    entry.rarityEdge = Fill(edge, "", theme::kRarityCommon, false);
    Node picture = At(node, "Picture", Anchor::Left, {96, 96}, {28, 0});
    entry.partContainer = picture.Rect();
    // The name stops short of the level column and shrinks to fit there (German names run long).
    Node title = At(node, "Title", Anchor::TopLeft, {kListSize.x - 40 - 136 - kLevelColumnWidth - 24, 48}, {136, -10});
    // The title box is 400 - 136 - 90 - 24 = 150 units wide and ends at 286, ten short of the
    // level column, which starts at 400 - 14 - 90 = 296. Wrapping is off, so a long name shrinks
    // on one line.
    entry.title = Text(title, "Name", Look(TextLook::Face::Strong, 32, theme::kTextPrimary, HorizontalAlignment::Left));
    entry.title->SetWrapping(false);
    entry.title->SetAutoSize(true);
    Node prints = At(node, "Blueprints", Anchor::BottomLeft, {220, 44}, {136, 12});
    entry.blueprints = Text(prints, "BlueprintsLabel",
                            Look(TextLook::Face::Number, 26, theme::kTextSecondary, HorizontalAlignment::Left));
    // The level sits low enough on the right that the badge in the corner above it leaves it readable.
    Node level = At(node, "Level", Anchor::Right, {kLevelColumnWidth, 36}, {-14, 8});
    entry.level =
        Text(level, "LevelCaption", Look(TextLook::Face::Strong, 24, glm::vec4(1.0f), HorizontalAlignment::Right));
    entry.level->gameObject().AddComponent<LocalizedLabel>().SetLocalizedKey("garage.level");
    Node number = At(node, "LevelNumber", Anchor::Right, {kLevelColumnWidth, 52}, {-14, -30});
    entry.levelNumber =
        Text(number, "LevelNumber", Look(TextLook::Face::Number, 48, glm::vec4(1.0f), HorizontalAlignment::Right));
    // The darkener is added after the picture and the texts so that it dims them; the lock, the
    // fitted mark and the badge come after it and keep their full brightness.
    Node dim = node.Child("Darkener");
    entry.darkener = Fill(dim, "button_flat", WithAlpha(theme::kNavyDeep, 0.55f), true);
    Node lock = At(node, "Lock", Anchor::Right, {70, 70}, {-24, 0});
    Image& lockImage = Fill(lock, "", glm::vec4(1.0f), false);
    lockImage.SetSprite(GarageArt().SpriteNamed("lock"));
    entry.locked = lockImage;
    if (!description) {
        // The fitted mark sits on the picture's corner, clear of the level and the badge.
        Node installed = At(node, "Installed", Anchor::BottomLeft, {44, 44}, {84, 6});
        Fill(installed, "circle", theme::kPistachio, false);
        installed.Icon(icons::kCheck, 34, theme::kTextOnLight).Fill();
        entry.installed = installed.Rect();
        installed.Object().SetActive(false);
        // Raised 16 units past the row's top edge, so the 44-unit badge reaches 28 units down and
        // stays above the level caption, which begins 34 units from the top.
        entry.notification = AddBadge(node, {-6, 16});
    }
    return entry;
}

// Builds the panel for the chosen part, placed left of the parts list: 40 + 440 + 20 = 500 units
// from the right edge. The body holds two blocks in the same area, a hint to choose a part and the
// Info block with title, part row, texts and buttons. `tuning` is stored in the panel, so it has
// to exist first.
TuningPartDescriptionPanel& BuildDescription(Node root, TuningPanel& tuning) {
    Node holder =
        At(root, "TuningDescription", Anchor::Right, kDescriptionSize, {-(kSideInset + kListSize.x + 20), 30});
    auto& mainWrapper = AddMaskWrapper(holder.Object(), Dir::LEFT, Dir::RIGHT);
    // Both wrappers of this panel opt out of automatic play. They are handed to the panel, one for
    // the whole holder and a faster one of 0.2 seconds for the Info block alone.
    mainWrapper.isAutoAnimable = false;
    TuningPartDescriptionPanel& panel = holder.Object().AddComponent<TuningPartDescriptionPanel>();
    panel.graphicMaskAnimatorInOutWrapper = mainWrapper;
    panel._tuningPanel = tuning;
    Node body = holder.Panel("Body", Anchor::Center, kDescriptionSize);
    Node pre = body.Child("PreInfo");
    pre.Fill({40, 40, 40, 40});
    TextLook preLook = Look(TextLook::Face::Body, 36, theme::kTextSecondary);
    preLook.wrapping = true;
    panel.preinfoLabel = Text(pre, "PreInfo", preLook);
    panel.preinfoLabel->gameObject().AddComponent<LocalizedLabel>().SetLocalizedKey("garage.choosePart");
    Node info = body.Child("Info");
    auto& refresh = AddMaskWrapper(info.Object(), Dir::UP, Dir::DOWN, 0.2f);
    refresh.isAutoAnimable = false;
    panel.refreshGraphicMaskAnimatorInOutWrapper = refresh;
    panel.info = info.Rect();
    Node title = At(info, "Title", Anchor::Top, {kDescriptionSize.x - 60, 70}, {0, -20});
    panel.title = Text(title, "PartTitle", Look(TextLook::Face::Heading, 54, theme::kTextPrimary));
    Node copy = At(info, "Entry", Anchor::Top, {kListSize.x - 40, kListRowHeight}, {0, -100});
    panel._tuningPart = BuildPartEntry(copy, true);
    static_cast<RectTransform&>(panel._tuningPart->transform()).Stretch();
    Node texts = At(info, "Texts", Anchor::Top, {kDescriptionSize.x - 70, 250}, {0, -236});
    auto& column = texts.Object().AddComponent<VerticalLayoutGroup>();
    column.spacing = 6;
    column.controlChildWidth = true;
    // Each gain line takes its own height under the description, whatever rectangle its copy started with.
    column.controlChildHeight = true;
    column.childForceExpandWidth = true;
    column.childAlignment = TextAnchor::UpperLeft;
    panel.descriptionAndSkillsLayout = texts.Rect();
    TextLook descLook = Look(TextLook::Face::Body, 30, theme::kTextSecondary, HorizontalAlignment::Left);
    descLook.wrapping = true;
    Node desc = texts.Child("Description");
    desc.LayoutSize({-1, 110});
    panel.descriptionLabel = Text(desc, "DescriptionLabel", descLook);
    // This node serves to give the label a rectangle 44 units high. The label is then moved
    // straight under Info and gets a layout height of its own, since the node's does not go with
    // it into copies. Both are switched off, so the template itself does not show.
    Node templateNode = At(info, "SkillLineTemplate", Anchor::Top, {kDescriptionSize.x - 70, 44});
    templateNode.LayoutSize({-1, 44});
    Label& line = Text(templateNode, "SkillLine",
                       Look(TextLook::Face::Strong, 40, theme::kTextPrimary, HorizontalAlignment::Left));
    // The template is the label's own object; lines are copies of it.
    static_cast<RectTransform&>(line.transform()).SetParentKeepingPlace(&info.Rect());
    line.gameObject().AddComponent<LayoutElement>().preferredHeight = 44;
    line.gameObject().SetActive(false);
    panel.labelTemplate = line;
    templateNode.Object().SetActive(false);

    // The strip holds Equip on the left and, on the right, the pre-upgrade button and the upgrade
    // group. Those two cover the same area, so showing both at once would lay one over the other.
    Node controls = At(info, "Controls", Anchor::Bottom, {kDescriptionSize.x - 60, 130}, {0, 26});
    ButtonCommon& equip =
        kit::MakeButtonCommon(controls.Rect(), "EquipButton", GraphicConfig::FullRectLight, {210, 120});
    static_cast<RectTransform&>(equip.transform()).SetAnchoredPosition({-150, 0});
    equip.callback.Subscribe(&panel, &TuningPartDescriptionPanel::OnEquipButtonPressed);
    panel.equipButton = equip;
    ButtonCommon& pre2 =
        kit::MakeButtonCommon(controls.Rect(), "PreupgradeButton", GraphicConfig::FullRectBase, {250, 120});
    static_cast<RectTransform&>(pre2.transform()).SetAnchoredPosition({110, 0});
    pre2.gameObject().AddComponent<LocalizedButtonCommon>().SetLocalizedKey("garage.upgrade");
    pre2.callback.Subscribe(&panel, &TuningPartDescriptionPanel::OnPreupgradeButtonPressed);
    panel.preupgradeButton = pre2;
    Node upgrades = At(controls, "UpgradeButtons", Anchor::Right, {270, 120});
    panel.upgradeButtonsLayout = upgrades.Rect();
    ButtonCommon& upgrade =
        kit::MakeButtonCommon(upgrades.Rect(), "UpgradeButton", GraphicConfig::FullRectYellow, {260, 120});
    upgrade.SetEnableCurrency(true);
    upgrade.SetText("");
    upgrade.callback.Subscribe(&panel, &TuningPartDescriptionPanel::OnUpgradeButtonPressed);
    panel.upgradeButton = upgrade;
    ButtonCommon& video =
        kit::MakeButtonCommon(upgrades.Rect(), "VideoButton", GraphicConfig::FullRectPistachio, {120, 120});
    static_cast<RectTransform&>(video.transform()).SetAnchoredPosition({-200, 0});
    video.SetText("");
    Node(*video.customInfoContainer).Icon(icons::kPlay, 64, theme::kTextOnLight);
    video.callback.Subscribe(&panel, &TuningPartDescriptionPanel::OnVideoButtonPressed);
    panel.videoButton = video.transform();
    video.gameObject().SetActive(false);
    panel.videoButtonEffects = video.gameObject().AddComponent<UIEffects>();
    return panel;
}

// Builds the parts list and, through BuildDescription, the panel beside it, and hangs both on
// TuningPanel. The mode button and caption are left unset: they belong to the footer, which is
// built later, and BuildGarageScreenRoot fills them in.
TuningPanel& BuildTuning(Node root, MenuGarage& garage) {
    Node node = root.Child("TuningPanel");
    TuningPanel& tuning = node.Object().AddComponent<TuningPanel>();
    tuning.garage = garage;
    Node listHolder = At(node, "PartsList", Anchor::Right, kListSize, {-kSideInset, 30});
    AddMaskWrapper(listHolder.Object(), Dir::LEFT, Dir::RIGHT);
    Node list = listHolder.Panel("Body", Anchor::Center, kListSize);
    Node configs = At(list, "Configs", Anchor::Top, {kListSize.x - 40, 96}, {0, -22});
    auto& configRow = configs.Object().AddComponent<HorizontalLayoutGroup>();
    configRow.spacing = 10;
    configRow.childAlignment = TextAnchor::MiddleCenter;
    ButtonCommon& config =
        kit::MakeButtonCommon(configs.Rect(), "TuningConfig", GraphicConfig::FullRectDark, {124, 92});
    config.SetGraphicConfigOnSelected(GraphicConfig::FullRectBase);
    config.SetFontSize(30);
    TuningPartConfigButton& configButton = config.gameObject().AddComponent<TuningPartConfigButton>();
    config.callback.Subscribe(&configButton, &TuningPartConfigButton::OnButtonPressed);
    tuning.tuningPartConfigButtonTemplate = configButton;
    Node entries = list.Child("Entries");
    // The top margin of 130 clears the config row, which ends 22 + 96 = 118 units down.
    entries.Fill({20, 20, 20, 130});
    auto& column = entries.Object().AddComponent<VerticalLayoutGroup>();
    column.spacing = 10;
    column.childAlignment = TextAnchor::UpperCenter;
    TuningPartsPanel& parts = node.Object().AddComponent<TuningPartsPanel>();
    parts._buttonTemplate = BuildPartEntry(entries, false);
    tuning.tuningPartsPanel = parts;
    tuning.tuningPartDescriptionPanel = BuildDescription(node, tuning);
    return tuning;
}

// --- Customise -------------------------------------------------------------------------------------------------------

CustomizePanelButton& BuildItem(Node parent) {
    // Builds the template tile of the customise grid. One tile serves skins and wheel sets alike,
    // so it carries a picture for each. The selected and normal frames are set to the same style,
    // so selection does not swap the frame.
    ButtonCommon& common =
        kit::MakeButtonCommon(parent.Rect(), "CustomizeItem", GraphicConfig::EdgedFullWhite, kItemSize);
    common.SetGraphicConfigOnSelected(GraphicConfig::EdgedFullWhite);
    common.SetText("");
    Node node(static_cast<RectTransform&>(common.transform()));
    CustomizePanelButton& item = common.gameObject().AddComponent<CustomizePanelButton>();
    common.callback.Subscribe(&item, &CustomizePanelButton::OnButtonPressed);
    Node back = node.Child("PictureBack");
    back.Fill({10, 10, 10, 10});
    Fill(back, "button_flat", WithAlpha(theme::kNavyDeep, 0.9f), true);
    Node car = back.Child("SkinPicture");
    RawImage& carImage = car.Object().AddComponent<RawImage>();
    carImage.raycastTarget = false;
    item.snapshotCar = carImage;
    Node wheel = back.Child("WheelPicture");
    wheel.Fill({30, 4, 30, 4});
    RawImage& wheelImage = wheel.Object().AddComponent<RawImage>();
    wheelImage.raycastTarget = false;
    item.snapshotWheel = wheelImage;
    // The fades change this group's alpha, so it has to be on the same object as they are. It
    // covers the plate and the pictures; the darkener, lock, tick and badge are outside it and do
    // not fade.
    back.Object().AddComponent<CanvasGroup>();
    // Makes one direction of the fade over 0.25 seconds: in goes from 0 to 1, out from 1 to 0.
    // Both animations sit on one object and drive the same alpha, so they start inactive and do
    // not work against each other. Unscaled time keeps them running when game time is slowed or
    // stopped.
    auto fade = [&](bool in) -> CanvasAnimation& {
        CanvasAnimation& a = back.Object().AddComponent<CanvasAnimation>();
        a.isActiveOnEnable = false;
        a.isActive = false;
        a.useUnscaledTime = true;
        a.AffectCanvasGroup = true;
        a.TimeAniAlpha = kItemFadeSeconds;
        a.initial_Alpha = in ? 0.0f : 1.0f;
        a.target_Alpha = in ? 1.0f : 0.0f;
        a._tipoEaseAlpha = CanvasAnimation::Ease::linear;
        return a;
    };
    auto& fades = back.Object().AddComponent<CanvasAnimationInOutWrapper>();
    fades.inAnimation = fade(true);
    fades.outAnimation = fade(false);
    item.snapshotFadeInOutWrapper = fades;
    Node dim = node.Child("Darkener");
    item.darkener = Fill(dim, "button_edged_full", WithAlpha(theme::kNavyDeep, 0.45f), true);
    Node lock = At(node, "Lock", Anchor::BottomRight, {64, 64}, {-10, 10});
    Image& lockImage = Fill(lock, "", glm::vec4(1.0f), false);
    lockImage.SetSprite(GarageArt().SpriteNamed("lock"));
    item.lockedIcon = lockImage;
    Node fitted = At(node, "Installed", Anchor::TopLeft, {48, 48}, {10, -10});
    Fill(fitted, "circle", theme::kPistachio, false);
    fitted.Icon(icons::kCheck, 36, theme::kTextOnLight).Fill();
    item.installed = fitted.Rect();
    item.notification = AddBadge(node, {-4, -4});
    return item;
}

// Builds the customise list. As in BuildTuning, the mode button and caption are set once the
// footer exists, and so is the default tab.
CustomizePanel& BuildCustomize(Node root, MenuGarage& garage) {
    Node node = root.Child("CustomizePanel");
    CustomizePanel& customize = node.Object().AddComponent<CustomizePanel>();
    customize.garage = garage;
    Node holder = At(node, "Items", Anchor::Right, kCustomizeListSize, {-kSideInset, 40});
    AddMaskWrapper(holder.Object(), Dir::LEFT, Dir::RIGHT);
    Node body = holder.Panel("Body", Anchor::Center, kCustomizeListSize);
    Node grid = body.Child("Grid");
    grid.Fill({30, 30, 30, 40});
    auto& layout = grid.Object().AddComponent<GridLayoutGroup>();
    layout.cellSize = kItemSize;
    layout.spacing = {20, 16};
    layout.childAlignment = TextAnchor::UpperCenter;
    CustomizeButtonsPanel& list = grid.Object().AddComponent<CustomizeButtonsPanel>();
    list._buttonTemplate = BuildItem(grid);
    UIEffects& effects = body.Object().AddComponent<UIEffects>();
    effects.effectType = UIEffects::EffectType::Rect;
    list.effects = effects;
    customize.customizeButtonsPanel = list;
    return customize;
}

}  // namespace

// Counts the rows the stats panel needs for whichever car it shows, as the panel makes them once.
// Each car's ordered skill list is measured with both values of the flag and the longest wins:
// lists of 5 and 6 for one car and 4 and 4 for another give 6. With no inventory or no cars the
// result is 1, so the panel has at least one row.
int GarageStatRowCount() {
    std::size_t rows = 0;
    if (const InventoryData* inventory = InventoryData::instance()) {
        for (const auto& car : inventory->cars) {
            rows = std::max(
                {rows, car->GetSkillListByPartsOrdered(true).size(), car->GetSkillListByPartsOrdered(false).size()});
        }
    }
    return int(std::max<std::size_t>(rows, 1));
}

namespace {

// Builds the whole screen under a switched-off root and leaves it off, so nothing in it runs half
// wired. The order follows the references: the stage is connected to the viewer first, the panels
// come next, the footer reads the tuning panel, and the shortcut takes the footer. Child order
// also sets drawing order, from the car view at the back to the shortcut in front.
MenuGarage& BuildGarageScreenRoot(Node screen, GarageStage& stage, MultiGraphicMaskAnimatorManager& animators) {
    // A shared static hook, set to the same function again if a second screen is built. It goes
    // first so that it is in place before part pictures are wanted.
    GarageParts::pictureBuilder = PlacePartPicture;
    Node root = screen.Child("Garage");
    root.Object().SetActive(false);
    MenuGarage& garage = root.Object().AddComponent<MenuGarage>();
    garage.animatorManager = animators;
    stage.Connect(garage.viewer);

    Node view = root.Child("CarView");
    RawImage& picture = view.Object().AddComponent<RawImage>();
    picture.texture = stage.output;
    picture.raycastTarget = false;
    garage.raw3D = picture;
    stage.view = picture;

    StatsPanel& stats = BuildStats(root);
    garage.statsPanel = stats;
    garage.prMaskAnimatorInOutWrapper = BuildPr(root);
    TuningPanel& tuning = BuildTuning(root, garage);
    garage.tuningPanel = tuning;
    CustomizePanel& customize = BuildCustomize(root, garage);
    garage.customizePanel = customize;
    // 1920 - 900 = 1020 at the design width. This stays a fixed value, because narrower screens
    // shrink the finished row instead.
    float middleWidth = theme::kReference.x - 2.0f * 450.0f;
    FooterParts footer = BuildFooter(root, garage, middleWidth);
    garage.footer = *footer.footer;
    // The mode buttons are joined to the panels here, where both sides exist: the panel gets its
    // button and caption, and the button gets the panel's handler.
    tuning.modeButton = *footer.tuningButton;
    tuning._caption = *footer.tuningCaption;
    footer.tuningButton->callback.Subscribe(&tuning, &TuningPanel::OnTuningButtonPressed);
    customize.modeButton = *footer.customizeButton;
    customize._caption = *footer.customizeCaption;
    footer.customizeButton->callback.Subscribe(&customize, &CustomizePanel::OnCustomizePanelPressed);
    GarageFooter& footerComponent = *footer.footer;
    // Has to run after BuildFooter has made the buttons and before the loop below, which reads
    // customizeButtons.
    footerComponent.BuildButtonArrays();
    for (const auto& ref : footerComponent.customizeButtons) {
        // Picks the skins tab as the one to open with; if none is found the default stays unset.
        if (CustomizeButton* tab = ref.Get(); tab && tab->customizeType == CustomizeType::Skin) {
            customize.defaultCustomizeButtonOnOpen = *tab;
        }
    }
    TuningPartConfigShortcut& shortcut = BuildShortcut(root);
    shortcut.footer = footerComponent;
    garage._configShortcut = shortcut;
    // Completes the resizer that BuildFooter made before the shortcut existed. The plate is found
    // by the name BuildShortcut gives it, so the two names must match.
    if (GarageFooterResizerOnAspectRatio* resizer =
            footerComponent.gameObject().GetComponent<GarageFooterResizerOnAspectRatio>()) {
        resizer->_tuningConfigsShortcut = static_cast<RectTransform&>(shortcut.transform());
        resizer->_tuningConfigsShortcutPlate = dynamic_cast<RectTransform*>(shortcut.transform().Find("Plate"));
        resizer->_statsPanel = static_cast<RectTransform&>(stats.transform());
    }
    return garage;
}

// Looks the menu's viewer up afresh on each call, because it can load after the screen is built. A
// missing menu, object or component gives null, which the callbacks below treat as nothing to do.
GarageCarPreview* MenuViewer() {
    MenuManager* menu = MenuManager::instance.Get();
    GameObject* object = menu ? menu->garageCarPreviewObject() : nullptr;
    return object ? object->GetComponent<GarageCarPreview>() : nullptr;
}

}  // namespace

// For a garage that shows the car on its own stage: the viewer stays connected to it. The root
// comes back switched off.
MenuGarage& BuildGarageScreen(Node screen, GarageStage& stage, MultiGraphicMaskAnimatorManager& animators) {
    return BuildGarageScreenRoot(screen, stage, animators);
}

// Builds the garage into the menu. The shared builder first connects the viewer to the booth; four
// of its callbacks are then replaced so that these calls go to the menu's viewer. The replacements
// capture nothing and fetch the viewer at call time, so they keep working if it is loaded later
// and do nothing while it is missing.
void BuildGarageScreenOverlay(MenuLayout& layout) {
    MenuManager& menu = layout.menu;
    MultiGraphicMaskAnimatorManager* animators = menu.animatorManager.Get();
    if (!animators) animators = &layout.screen.Object().AddComponent<MultiGraphicMaskAnimatorManager>();
    GarageStage& booth = BuildGaragePictureBooth();
    MenuGarage& garage = BuildGarageScreenRoot(layout.screen, booth, *animators);
    // The menu's viewer shows the car; the booth only takes the customise list's pictures.
    garage.viewer.preview = [](CarStats& car, const CarSkin* skin, const CarWheelData* wheels) {
        if (GarageCarPreview* viewer = MenuViewer()) viewer->Preview(&car, skin, wheels, true);
    };
    garage.viewer.clear = [] {
        if (GarageCarPreview* viewer = MenuViewer()) viewer->Clear();
    };
    // The car is not passed on, so the snapshot is of whatever the viewer already shows.
    garage.viewer.takeSnapshot = [](CarStats& /*car*/) {
        if (GarageCarPreview* viewer = MenuViewer()) viewer->TakeSnapshot({});
    };
    garage.viewer.showPicture = [](RawImage& picture) {
        GarageCarPreview* viewer = MenuViewer();
        if (viewer) viewer->ShowTextureOutput(picture);
    };
    if (MenuHeader* header = menu.header.Get()) {
        garage.header = header->gameObject().GetComponent<CanvasGroup>();
        // The menu's header, with its back button, stays over the garage screen (it fades only in full screen):
        // the screen draws just before it, under whatever the menu lays over both.
        if (header->transform().Parent() == garage.transform().Parent()) {
            // The garage was just added and so sits after the header. Taking the header's index
            // pushes the header one place on: with the header at 2 and the garage at 5, the garage
            // becomes 2 and the header 3. Under different parents the two indices would have
            // nothing to do with each other, hence the check above.
            garage.transform().SetSiblingIndex(header->transform().GetSiblingIndex());
        }
    }
    garage.mapContainer = menu.mapContainer.Get() ? &menu.mapContainer->transform() : nullptr;
    menu.garage = garage.gameObject();
}

}  // namespace sv

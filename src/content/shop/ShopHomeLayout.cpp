/*
 * Builds the shop's pieces of the home screen as trees of nodes and hands the components on them
 * Refs to the images, labels and rects they work on. The functions only lay out and wire; texts
 * and states that change at run time are left to those components. The carousel, the missions
 * panel and the chest slots also keep hidden templates for the pages, dots, rows or slots they
 * show. Proportions are computed from rect sizes read while a function runs, so a parent needs its
 * final size beforehand. The new-chest panel has to exist before the chest slots, which keep a Ref
 * to it.
 */
#include <algorithm>

#include "content/shop/ShopArt.h"
#include "content/shop/ShopLayoutParts.h"
#include "content/shop/ShopLayouts.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "shop/ChestSlot.h"
#include "shop/DailyMissionsPanel.h"
#include "shop/NewChestPanel.h"
#include "shop/SpecialOffersScrollButton.h"
#include "shop/WindowDailyReward.h"
#include "shop/progression/CupInfo.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"

namespace sv::shoplayout {

using kit::Anchor;
using kit::NewRect;
using kit::Node;
using kit::TextLook;

namespace {

constexpr float kDotSize = 22.0f;
// The height equals the 320 unit design height by which the menu scales the slots' strip: a strip
// 160 units high gives a scale of 0.5, and a slot then fills it exactly. Change the two together.
constexpr glm::vec2 kSlotSize{290.0f, 320.0f};
constexpr float kRowGap = 14.0f;
// The width is tied to the missions row: the button stands 14 units in from the right edge, so it
// reaches 14 + 214 = 228 units in, just short of the progress label that ends at 230.
constexpr glm::vec2 kClaimSize{214.0f, 90.0f};
/// The home's missions overlay puts its close button over the top right corner, reaching 84 units in.
constexpr float kTimerRightInset = 100.0f;

// An empty sprite name skips the lookup and leaves a plain block of colour. Sliced images keep
// their corners unstretched at any size, so one small sprite serves bars, cards and borders alike.
// Raycasts are off so that a decoration laid over a button does not take its press.
Image& AddImage(Node node, std::string_view sprite, glm::vec4 color, bool sliced = false) {
    Image& image = node.Object().AddComponent<Image>();
    if (!sprite.empty()) image.SetSprite(UiAssets::Get().SpriteNamed(sprite));
    image.type = sliced ? ImageType::Sliced : ImageType::Simple;
    image.pixelsPerUnitMultiplier = sliced ? 1.6f : 1.0f;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// Takes its sprite from the shop's art, not from the UI assets, and keeps the picture's
// proportions: the rect given to the node is the room the art may use, not the shape it is
// stretched to.
Image& ArtImage(Node node, std::string_view art, glm::vec4 color = glm::vec4(1.0f)) {
    Image& image = node.Object().AddComponent<Image>();
    image.SetSprite(ShopArt().SpriteNamed(art));
    image.preserveAspect = true;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

}  // namespace

// Makes one large button whose masked viewport scrolls sideways through pages. No page is added to
// the content here; the carousel component receives page and dot templates, the scroll, the grid
// and the dots' container to work with.
void BuildSpecialOffersButton(Node parent) {
    Node frame = parent.Child("SpecialOffers");
    kit::ButtonNode button = frame.Button(GraphicConfig::FullRectDark, "", frame.Rect().Size());
    button.Object().name = "SpecialOffersButton";
    button.Fill();
    button.Common().SetEnableScaler(true);
    auto& carousel = button.Object().AddComponent<SpecialOffersScrollButton>();
    carousel.buttonContainer = Ref<RectTransform>(&frame.Rect());
    carousel.indexSelectedColor = theme::kTeal;
    carousel.indexUnselectedColor = {1, 1, 1, 0.35f};
    button.OnClick(carousel, &SpecialOffersScrollButton::OnButtonPressed);
    Node view = Node(button.Rect()).Child("Viewport");
    view.Fill({10, 10, 10, 10});
    view.Object().AddComponent<RectMask2D>();
    RectTransform& content = NewRect("Content", view.Rect());
    // Pinned to the viewport's left edge and stretched to its height, with the pivot on the left,
    // so the content grows to the right as pages are added. The width of 100 is only a start
    // value, since the size fitter sets it from the grid.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({100, 0});
    auto& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraintCount = 1;
    grid.startAxis = 1;
    auto& fitter = content.gameObject().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::Fit::PreferredSize;
    auto& scroll = view.Object().AddComponent<ScrollRect>();
    scroll.content = Ref<RectTransform>(&content);
    scroll.viewport = Ref<RectTransform>(&view.Rect());
    // Pages lie in a single row, so only sideways dragging makes sense. Without inertia the
    // content does not glide on after a drag is released.
    scroll.vertical = false;
    scroll.inertia = false;
    carousel.scroll = Ref<ScrollRect>(&scroll);
    carousel.gridLayout = Ref<GridLayoutGroup>(&grid);

    // The holder starts switched off while the templates are put together and wired. It is
    // switched on again at the end, once its children are inactive themselves.
    Node templates(NewRect("Templates", button.Rect(), false));
    // The free chest's page.
    Node freePage(NewRect("FreeChestPage", templates.Rect()));
    AddImage(freePage, "glow_radial", {0.55f, 0.86f, 0.27f, 0.45f});
    const glm::vec2 size = frame.Rect().Size();
    Node freeChest = freePage.Child("Chest");
    // The layout is proportional to the frame. In a frame of 800 x 250 the chest is 200 square and
    // starts at 24, so it ends at 224; the title's left inset is 200 + 48 = 248, which leaves a
    // gap of 24.
    freeChest.Place(Anchor::Left, {size.y * 0.8f, size.y * 0.8f}, {size.x * 0.03f, 0});
    ArtImage(freeChest, "chest_free");
    TextLook title = TextLook::Heading();
    // The cap holds on tall frames and the share of the height on low ones: 250 high gives 47.5,
    // 300 high would give 57 and is held at 52.
    title.size = std::min(52.0f, size.y * 0.19f);
    title.horizontal = HorizontalAlignment::Left;
    title.wrapping = true;
    Node freeTitle = freePage.Localized("SpecialOfferFreeChest", title);
    freeTitle.Fill({size.y * 0.8f + size.x * 0.06f, size.y * 0.2f, 20, size.y * 0.2f});
    carousel.freeChestPrefab = Ref<GameObject>(&freePage.Object());
    // A car offer's page.
    Node carPage(NewRect("CarOfferPage", templates.Rect()));
    auto& page = carPage.Object().AddComponent<ScrollItemCarShopOffer>();
    page.backgroundImage = Ref<Image>(&AddImage(carPage, "stripes", {1, 1, 1, 0.25f}));
    // The stripes are a backdrop, so they stretch over the whole page whatever its proportions.
    page.backgroundImage->preserveAspect = false;
    Node car = carPage.Child("Car");
    car.Place(Anchor::BottomLeft, {size.x * 0.62f, size.y * 0.62f}, {size.x * 0.02f, size.y * 0.06f});
    page.snapshotImage = Ref<Image>(&ArtImage(car, "car_offer"));
    Node tag = carPage.Child("Tag");
    // Both limits keep the tag from covering a small page: at 800 x 250 it is 260 x 60, while at
    // 500 wide it shrinks to 200.
    tag.Place(Anchor::TopLeft, {std::min(260.0f, size.x * 0.4f), std::min(60.0f, size.y * 0.24f)}, {16, -16});
    AddImage(tag, "button_flat", theme::kPink, true);
    TextLook tagLook = TextLook::ButtonText();
    tagLook.size = 34;
    tag.Localized("SpecialOfferCarTag", tagLook).Fill({10, 2, 10, 2});
    TextLook carTitle = TextLook::Heading();
    carTitle.size = std::min(44.0f, size.y * 0.17f);
    // Aligned to the right because the car stands at the left; the label itself starts at 60% of
    // the page's width.
    carTitle.horizontal = HorizontalAlignment::Right;
    carTitle.wrapping = true;
    page.titleLabel = Ref<Label>(&ValueLabel(carPage, "Title", carTitle, {size.x * 0.6f, 40, 20, 40}));
    carousel.carOfferPrefab = Ref<GameObject>(&carPage.Object());
    Node dot(NewRect("Dot", templates.Rect()));
    dot.Size({kDotSize, kDotSize});
    AddImage(dot, "circle", {1, 1, 1, 1});
    // The layout element states the same size as the rect, so a layout group that asks for a
    // preferred size gets the dot's real one.
    auto& dotElement = dot.Object().AddComponent<LayoutElement>();
    dotElement.preferredWidth = kDotSize;
    dotElement.preferredHeight = kDotSize;
    carousel.indexPrefab = Ref<GameObject>(&dot.Object());
    // Has to follow the last template added. The holder becomes active right after, and a child
    // added later would show on the button.
    for (Transform* child : templates.Rect().Children()) child->gameObject().SetActive(false);
    templates.Object().SetActive(true);

    Node dots = Node(button.Rect()).Child("Dots");
    dots.Place(Anchor::Bottom, {300, 36}, {0, 14});
    // The row has room for nine dots: 9 x 22 + 8 x 12 = 294 of its 300 units. A tenth would reach
    // beyond its rect.
    auto& row = dots.Object().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 12;
    row.childAlignment = TextAnchor::MiddleCenter;
    // The carousel lights the dots from the last child for the first page: laid out from the right, the lit dot
    // runs from left to right with the pages.
    row.reverseArrangement = true;
    carousel.indexContainer = Ref<RectTransform>(&dots.Rect());
}

// Builds the heading, the timer and an empty column, plus one hidden row template with its prize
// label. The panel component gets the column as the rows' parent and the template to fill it with.
// In the menu the parent is the 900 x 640 overlay, the size used in the examples below.
void BuildDailyMissionsPanel(Node parent) {
    Node panel = parent.Panel("DailyMissions", Anchor::Center, parent.Rect().Size());
    // The rect stretched here is the panel's direct parent, not the panel. The cast is unchecked,
    // so that parent has to be a RectTransform.
    static_cast<RectTransform&>(*panel.Rect().Parent()).Stretch();
    auto& missions = panel.Object().AddComponent<DailyMissionsPanel>();
    const glm::vec2 size = parent.Rect().Size();
    TextLook title = TextLook::Heading();
    title.size = 46;
    title.horizontal = HorizontalAlignment::Left;
    Node heading = panel.Localized("DailyMissionsTitle", title);
    heading.Place(Anchor::TopLeft, {size.x * 0.55f, 70}, {30, -14});
    TextLook timer = TextLook::Value();
    timer.size = 30;
    timer.horizontal = HorizontalAlignment::Right;
    timer.color = theme::kTextSecondary;
    timer.autoSize = true;  // The longer languages' "new missions in" shrink rather than run under the heading.
    // At 900 wide the box is 405 - 80 = 325 units and ends at 800, which leaves 16 units before
    // the close button's left edge at 816.
    Node timerNode = panel.Value("", timer);
    // Clear of the close button that stands over the panel's top right corner.
    timerNode.Place(Anchor::TopRight, {size.x * 0.45f - 80, 70}, {-kTimerRightInset, -14});
    missions.rollTimer = Ref<Label>(timerNode.AsLabel());
    Node rows = panel.Child("Rows");
    // The top inset of 96 clears the heading, which ends 14 + 70 = 84 units down. The side insets
    // add up to the 44 that the row template's width leaves out.
    rows.Fill({22, 22, 22, 96});
    auto& column = rows.Object().AddComponent<VerticalLayoutGroup>();
    column.spacing = kRowGap;
    // The column sets the rows' sizes, so the template's height of 110 is only a design value.
    // With equal flexible heights the rows share the space evenly: three rows in 640 - 22 - 96 =
    // 522 units get (522 - 28) / 3, about 165 each.
    column.controlChildWidth = true;
    column.controlChildHeight = true;
    column.childForceExpandWidth = true;
    column.childForceExpandHeight = true;
    missions.dailyMissionInfosParent = Ref<RectTransform>(&rows.Rect());

    // The row template.
    Node templates(NewRect("Templates", panel.Rect(), false));
    Node row(NewRect("MissionRow", templates.Rect()));
    row.Place(Anchor::Center, {size.x - 44, 110});
    auto& info = row.Object().AddComponent<DailyMissionInfo>();
    auto& element = row.Object().AddComponent<LayoutElement>();
    element.flexibleHeight = 1.0f;
    // The three backgrounds cover the same area and are stacked in the order they are created, the
    // translucent tints over the navy one. They are all left switched on here, so choosing between
    // them falls to the row's component.
    Node backgroundNode = row.Child("Background");
    info.background = Ref<Image>(&AddImage(backgroundNode, "button_flat", theme::kNavyLight, true));
    Node pistachio = row.Child("PistachioBackground");
    info.pistachioBackground = Ref<Image>(&AddImage(pistachio, "button_flat", {0.55f, 0.86f, 0.27f, 0.35f}, true));
    Node pink = row.Child("PinkBackground");
    info.pinkBackground = Ref<Image>(&AddImage(pink, "button_flat", {1.0f, 0.29f, 0.55f, 0.35f}, true));
    Node borderNode = row.Child("Border");
    borderNode.Place(Anchor::Left, {10, 60}, {10, 0});
    info.border = Ref<Image>(&AddImage(borderNode, "", theme::kNavyEdge));
    Node claimBorder = row.Child("ClaimBorder");
    // Negative insets push the border 4 units out on each side, so it frames the row from outside.
    claimBorder.Fill({-4, -4, -4, -4});
    info.claimBorder = Ref<Image>(&AddImage(claimBorder, "button_glow", theme::kPistachio, true));
    Node tickNode = row.Child("Tick");
    tickNode.Place(Anchor::Right, {80, 80}, {-30, 0});
    Node tickIcon = tickNode.Icon(icons::kCheck, 70, theme::kPistachio);
    tickIcon.Fill();
    // The disc sits on the tick's own node and the check icon is its child, so the icon draws over
    // the disc although it was made first. The Ref goes to the disc; hiding its object hides the
    // icon too.
    Image& tickBack = AddImage(tickNode, "circle", {1, 1, 1, 0.08f});
    info.tick = Ref<Image>(&tickBack);
    TextLook combo = TextLook::Caption();
    combo.face = TextLook::Face::Heading;
    combo.upperCase = true;
    combo.horizontal = HorizontalAlignment::Left;
    combo.size = 26;
    Node comboNode = row.Localized("DailyMissionCombo", combo);
    comboNode.Place(Anchor::TopLeft, {400, 34}, {34, -6});
    info.comboLabel = Ref<Label>(comboNode.AsLabel());
    TextLook missionLook = TextLook::Body();
    missionLook.size = 34;
    missionLook.horizontal = HorizontalAlignment::Left;
    missionLook.wrapping = true;
    // The right inset keeps long mission texts off the progress label, which begins 230 + 160 =
    // 390 units from the right edge; 420 leaves a gap of 30. The left inset lines the text up with
    // the combo label above.
    info.missionLabel = Ref<Label>(&ValueLabel(row, "MissionLabel", missionLook, {34, 8, 420, 30}));
    TextLook percent = TextLook::Value();
    percent.size = 36;
    info.percentageLabel = Ref<Label>(&ValueLabel(row, "Progress", percent));
    // Replaces the fill that ValueLabel has just applied, so these calls must come after it. The
    // label is fixed to the right edge and stretched in height, 16 units less than the row, or 8
    // at the top and bottom. With its pivot on the right it covers 230 to 390 units from that
    // edge.
    static_cast<RectTransform&>(info.percentageLabel->transform()).SetAnchors({1, 0}, {1, 1});
    static_cast<RectTransform&>(info.percentageLabel->transform()).SetPivot({1, 0.5f});
    static_cast<RectTransform&>(info.percentageLabel->transform()).SetSizeDelta({160, -16});
    static_cast<RectTransform&>(info.percentageLabel->transform()).SetAnchoredPosition({-230, 0});
    Node currencies = row.Child("CurrencyPrize");
    // The currency prize, the chest prize, the tick and the claim button all use the row's right
    // end and overlap. The claim button is created last, so it draws over the others where they
    // show together.
    currencies.Place(Anchor::Right, {200, 70}, {-20, 0});
    info.currenciesPrizeRoot = Ref<RectTransform>(&currencies.Rect());
    Node chest = row.Child("ChestPrize");
    chest.Place(Anchor::Right, {110, 110}, {-60, 0});
    info.chestPrizeRoot = Ref<RectTransform>(&chest.Rect());
    Node extra = row.Child("ClaimExtraGlow");
    // Reaches 14 units beyond the row, further than the claim border's 4, and its additive
    // material brightens what lies under it instead of covering it.
    extra.Fill({-14, -14, -14, -14});
    Image& extraGlow = AddImage(extra, "button_glow", theme::kPistachio, true);
    extraGlow.SetMaterial(UiAssets::Get().AdditiveMaterial({1, 1, 1, 1}));
    info.claimExtraGlow = Ref<Image>(&extraGlow);
    // Right of the progress label, which stays readable while the claim button shows.
    kit::ButtonNode claim = row.Button(GraphicConfig::FullRectPistachio, "", kClaimSize);
    claim.Object().name = "ClaimButton";
    claim.Place(Anchor::Right, kClaimSize, {-14, 0});
    claim.OnClick(info, &DailyMissionInfo::OnClaimPressed);
    info.claimButton = Ref<ButtonCommon>(&claim.Common());
    // The button has chest and currency holders of its own, apart from the row's, because it
    // covers the place where the row shows its prize. Both are empty here.
    Node claimContent = Node(claim.Rect()).Child("Prize");
    claimContent.Fill({16, 6, 16, 6});
    Node claimChest = claimContent.Child("Chest");
    claimChest.Place(Anchor::Center, {90, 80});
    info.claimButtonChestPrizeRoot = Ref<RectTransform>(&claimChest.Rect());
    Node claimCurrency = claimContent.Child("Currency");
    info.claimButtonCurrenciesPrizeRoot = Ref<RectTransform>(&claimCurrency.Rect());
    Node glowArea = Node(claim.Rect()).Child("Glow");
    // Clips the streak to the button. The start and end marks have their centres 58 units outside
    // its edges and the streak is 35 units to either side of its own centre, so it is fully hidden
    // when centred on either mark.
    glowArea.Object().AddComponent<RectMask2D>();
    Node start = glowArea.Child("Start");
    start.Place(Anchor::Left, {4, 4}, {-60, 0});
    Node end = glowArea.Child("End");
    end.Place(Anchor::Right, {4, 4}, {60, 0});
    Node streak = glowArea.Child("Streak");
    streak.Place(Anchor::Center, {70, 200});
    Image& glow = AddImage(streak, "shine", {1, 1, 1, 0.5f});
    glow.SetMaterial(UiAssets::Get().AdditiveMaterial({1, 1, 1, 1}));
    // Off from the start, so that no still streak is seen in the middle of the button.
    streak.Object().SetActive(false);
    info.claimGlow = Ref<Image>(&glow);
    info.claimGlowStart = Ref<RectTransform>(&start.Rect());
    info.claimGlowEnd = Ref<RectTransform>(&end.Rect());
    TextLook prizeLook = TextLook::Value();
    prizeLook.size = 40;
    // Made under the templates holder so that the loop below switches it off together with the
    // row. It stays a separate object that the row can reach through its Ref.
    Label& prizeLabel = kit::MakeLabel(templates.Rect(), "PrizeLabel", prizeLook);
    prizeLabel.SetText("");
    info.labelTemplate = Ref<GameObject>(&prizeLabel.gameObject());
    missions.rowTemplate = Ref<GameObject>(&row.Object());
    // Runs after the row and the prize label are in place, since whatever is still active in the
    // holder shows once the holder is switched on.
    for (Transform* child : templates.Rect().Children()) child->gameObject().SetActive(false);
    templates.Object().SetActive(true);
}

// The reward component gets the background and label to work on, while the press goes straight to
// `onPress`, which is moved into the click handler tied to the button.
void BuildDailyRewardButton(Node parent, std::function<void()> onPress) {
    kit::ButtonNode button = parent.Button(GraphicConfig::FullRectBaseDarker, "", parent.Rect().Size());
    button.Object().name = "DailyRewardButton";
    button.Fill();
    auto& look = button.Object().AddComponent<MenuDailyReward>();
    Node back = Node(button.Rect()).Child("Background");
    look.background = Ref<Image>(&AddImage(back, "button_flat", theme::kPistachio, true));
    Node gift = Node(button.Rect()).Child("Gift");
    gift.Place(Anchor::Left, {120, 120}, {20, 0});
    ArtImage(gift, "chest_free");
    TextLook text = TextLook::ButtonText();
    text.size = 40;
    text.wrapping = true;
    Node label = Node(button.Rect()).Localized("DailyRewardButton", text);
    // The left inset clears the gift, which ends at 20 + 120 = 140, by 10 units.
    label.Fill({150, 10, 16, 10});
    look.label = Ref<Label>(label.AsLabel());
    button.OnClick(button.Common(), std::move(onPress));
}

// Leaves the row empty and prepares one slot template for the initializer, which also gets the
// panel that new chests fly across. The panel is held by Ref only, so it is not kept or created
// here.
void BuildChestSlots(Node parent, NewChestPanel& newChestPanel) {
    Node row = parent.Child("ChestSlots");
    auto& layout = row.Object().AddComponent<HorizontalLayoutGroup>();
    layout.spacing = 24;
    layout.childAlignment = TextAnchor::MiddleCenter;
    auto& initializer = row.Object().AddComponent<ChestSlotInitializer>();
    initializer.slotsContainer = Ref<RectTransform>(&row.Rect());
    initializer.newChestPanel = Ref<NewChestPanel>(&newChestPanel);

    // Placed beside the row, not in it, so the layout group does not reserve room for the
    // template. This holder is never switched on: the slot template stays active in itself and is
    // hidden only by its parent, unlike the carousel's and the missions' templates.
    Node templates(NewRect("ChestSlotTemplates", parent.Rect(), false));
    kit::ButtonNode button = templates.Button(GraphicConfig::FullRectDark, "", kSlotSize);
    button.Object().name = "ChestSlot";
    auto& slot = button.Object().AddComponent<ChestSlot>();
    auto& element = button.Object().AddComponent<LayoutElement>();
    // Gives the layout group the card's design size. Four slots, for example, take 4 x 290 + 3 x
    // 24 = 1232 units.
    element.preferredWidth = kSlotSize.x;
    element.preferredHeight = kSlotSize.y;
    button.OnClick(slot, &ChestSlot::OnButtonPressed);
    slot.button = Ref<ButtonCommon>(&button.Common());
    Node card(button.Rect());
    Node backgroundNode = card.Child("Background");
    slot.background = Ref<Image>(&AddImage(backgroundNode, "button_flat", theme::kNavyLight, true));
    Node open = card.Child("OpenGlow");
    Image& openGlow = AddImage(open, "glow_radial", {0.55f, 0.86f, 0.27f, 0.6f});
    openGlow.SetMaterial(UiAssets::Get().AdditiveMaterial({1, 1, 1, 1}));
    slot.openAdditiveBackground = Ref<Image>(&openGlow);
    Node chest = card.Child("Chest");
    // The chest reaches 108 units above the card's centre and the title comes down to 94, so they
    // overlap slightly. The title and the bottom bars are created later and therefore draw in
    // front.
    chest.Place(Anchor::Center, {220, 200}, {0, 8});
    slot.chestContainer = Ref<RectTransform>(&chest.Rect());
    Node title = card.Child("Title");
    title.Place(Anchor::Top, {kSlotSize.x - 20, 56}, {0, -10});
    // One alpha for the title's background and text together, so they can fade as a unit.
    slot.titleCanvasGroup = Ref<CanvasGroup>(&title.Object().AddComponent<CanvasGroup>());
    slot.titleContainer = Ref<RectTransform>(&title.Rect());
    slot.titleNameBackground = Ref<Image>(&AddImage(title, "button_flat", theme::kRarityRare, true));
    TextLook titleLook = TextLook::ButtonText();
    titleLook.size = 30;
    slot.titleLabel = Ref<Label>(&ValueLabel(title, "TitleLabel", titleLook, {10, 2, 10, 2}));
    // The four states' bars share this one rect at the foot of the card, and all of them are left
    // on in the template. The slot therefore has to show one container at a time, or their texts
    // lie on top of each other.
    auto bottom = [&](std::string_view name) {
        Node node = card.Child(name);
        node.Place(Anchor::Bottom, {kSlotSize.x - 20, 66}, {0, 10});
        return node;
    };
    TextLook bottomLook = TextLook::Value();
    bottomLook.size = 30;
    Node empty = bottom("Empty");
    AddImage(empty, "button_flat", {1, 1, 1, 0.06f}, true);
    empty.Localized("ChestSlotEmpty", bottomLook).Fill({8, 2, 8, 2});
    slot.emptyContainer = Ref<RectTransform>(&empty.Rect());
    Node locked = bottom("Locked");
    // White leaves the sprite's own colours as they are. The Ref lets the slot tint the bar, which
    // the empty, unlocking and open bars do not offer.
    slot.lockedBackground = Ref<Image>(&AddImage(locked, "button_flat", {1, 1, 1, 1}, true));
    slot.lockedLabel = Ref<Label>(&ValueLabel(locked, "LockedLabel", bottomLook, {8, 2, 8, 2}));
    slot.lockedContainer = Ref<RectTransform>(&locked.Rect());
    Node unlocking = bottom("Unlocking");
    AddImage(unlocking, "button_flat", theme::kNavyDeep, true);
    slot.unlockingLabel = Ref<Label>(&ValueLabel(unlocking, "UnlockingLabel", bottomLook, {8, 2, 8, 2}));
    slot.unlockingContainer = Ref<RectTransform>(&unlocking.Rect());
    Node openBottom = bottom("Open");
    AddImage(openBottom, "button_flat", theme::kTextOnLight, true);
    openBottom.Localized("ChestSlotOpenNow", bottomLook).Fill({8, 2, 8, 2});
    slot.openContainer = Ref<RectTransform>(&openBottom.Rect());
    // Set last, when the template is complete. The initializer was added before its Refs were
    // filled, so it cannot rely on them at the moment it is added.
    initializer.slotTemplate = Ref<GameObject>(&button.Object());
}

// Lays out three views in the same space right of the chest: the progress with its bar, a waiting
// text and the open button. The component gets a Ref to each of them so that it can switch between
// them.
void BuildChestCupsInfo(Node parent) {
    Node frame = parent.Child("CupsChest");
    Image& back = AddImage(frame, "button_flat", theme::kNavyDeep, true);
    // The shared theme colour is copied into the image, so only this panel becomes slightly
    // see-through.
    back.color.w = 0.9f;
    auto& info = frame.Object().AddComponent<ChestCupsInfo>();
    const glm::vec2 size = parent.Rect().Size();
    Node chest = frame.Child("Chest");
    chest.Place(Anchor::Left, {size.y - 20, size.y - 20}, {10, 0});
    ArtImage(chest, "chest_cups");
    Node unlock = frame.Child("Progress");
    unlock.Fill({size.y + 10, 10, 20, 10});
    info.unlockContainer = Ref<RectTransform>(&unlock.Rect());
    TextLook caption = TextLook::Caption();
    caption.horizontal = HorizontalAlignment::Left;
    Node what = unlock.Localized("ChestCupsUnlock", caption);
    // The width matches the progress area exactly. With a parent of 700 x 140 that area runs from
    // 150 to 680, or 530 units, and 700 - 140 - 30 is 530 as well.
    what.Place(Anchor::TopLeft, {size.x - size.y - 30, 40});
    info.unlockCupsLabel = Ref<Label>(what.AsLabel());
    Node barBack = unlock.Child("BarBack");
    // Leaves 130 units for the count at the right: in the same 700 x 140 example the bar is 400
    // long and the count fills the remaining 130 of 530.
    barBack.Place(Anchor::BottomLeft, {size.x - size.y - 160, 28}, {0, 12});
    AddImage(barBack, "", theme::kNavyLight);
    Node bar = barBack.Child("Bar");
    Image& fill = AddImage(bar, "", theme::kGold);
    // Must follow AddImage, which sets the type to Simple. Filled draws a share of the bar from
    // one side, so progress changes no rect.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    CupsBar& cups = bar.Object().AddComponent<CupsBar>();
    cups._bar = Ref<Image>(&fill);
    info.cupsBar = Ref<CupsBar>(&cups);
    TextLook count = TextLook::Value();
    count.size = 40;
    Node countNode = unlock.Value("", count);
    countNode.Place(Anchor::BottomRight, {130, 50}, {0, 0});
    info.cupsLabel = Ref<Label>(countNode.AsLabel());
    TextLook wait = TextLook::Value();
    wait.size = 32;
    wait.color = theme::kTextSecondary;
    // A child of the frame, not of the progress container, so it can still show while that
    // container is hidden. Its insets are the same, so the text takes the progress's place.
    Node waitNode = frame.Value("", wait);
    waitNode.Fill({size.y + 10, 10, 20, 10});
    info.waitLabel = Ref<Label>(waitNode.AsLabel());
    kit::ButtonNode open = frame.ReadyButton("ChestCupsOpen");
    open.Object().name = "CupsChestButton";
    open.Place(Anchor::Right, {size.x - size.y - 40, size.y - 30}, {-16, 0});
    open.OnClick(info, &ChestCupsInfo::ChestCupsButtonPressed);
    info.chestCupsButton = Ref<ButtonCommon>(&open.Common());
}

// Creates a screen of its own, so `sortingOrder` decides what it draws over. Its children stack as
// dark, glow, flights, which keeps flying chests in front of both effects. The caller shows the
// panel after the chest slots are wired to it.
NewChestPanel& BuildNewChestPanel(int sortingOrder) {
    Node screen = Node::Screen("NewChests", sortingOrder);
    auto& panel = screen.Object().AddComponent<NewChestPanel>();
    Node dark = screen.Child("Dark");
    // Alpha starts at zero here and on the glow, so the layer is invisible until the panel raises
    // it. Neither image takes raycasts, so presses pass through them to the screens below.
    panel.darkBackground = Ref<Image>(&AddImage(dark, "", {0.01f, 0.02f, 0.06f, 0.0f}));
    Node glow = screen.Child("Glow");
    Image& glowImage = AddImage(glow, "vignette", {1, 1, 1, 0});
    glowImage.preserveAspect = false;
    glowImage.SetMaterial(UiAssets::Get().AdditiveMaterial({1, 1, 1, 1}));
    panel.glow = Ref<Image>(&glowImage);
    Node flights = screen.Child("Flights");
    panel.flightLayer = Ref<RectTransform>(&flights.Rect());
    return panel;
}

}  // namespace sv::shoplayout

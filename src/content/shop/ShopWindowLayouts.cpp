/*
 * Builds the insides of the shop's windows and lists them as recipes for the window system.
 * ShopWindowPanels registers each window class under its type and pairs that type with a size, a
 * title key and a builder function. Each builder adds the window's content component to the panel
 * it is given, creates the nodes and stores references to them in the component's fields, which
 * the window fills in later. Shared helpers make the chest column, the prize groups, the buy
 * button and the embedded shop cards. Sizes come from the panel's own rect, so fractions of it
 * have to leave room for the fixed button heights.
 */
#include "content/shop/ShopArt.h"
#include "content/shop/ShopLayoutParts.h"
#include "content/shop/ShopLayouts.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "core/AndroidBackButtonBinding.h"
#include "data/catalogue/InventoryData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "shop/ChestPrizeList.h"
#include "shop/ShopItem.h"
#include "shop/ShopWindows.h"
#include "shop/ShortfallWindows.h"
#include "shop/WindowChestSlotUnlock.h"
#include "shop/WindowDailyReward.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/effects/MenuShine.h"

namespace sv::shoplayout {

using kit::Anchor;
using kit::NewRect;
using kit::Node;
using kit::TextLook;

namespace {

constexpr float kLineFont = 40.0f;
constexpr float kOddsFont = 44.0f;
constexpr float kPlateHeight = 84.0f;
// Also decides how much room the windows keep free at the bottom: the chest window's columns stop
// 190 above it, which leaves 70 over a button 120 tall.
constexpr glm::vec2 kBuyButtonSize{480.0f, 120.0f};
constexpr glm::vec2 kInfoButtonSize{96.0f, 96.0f};
constexpr glm::vec2 kSlotButtonSize{420.0f, 110.0f};
constexpr float kSlotLineFont = 34.0f;
constexpr float kClockSize = 210.0f;      ///< The speed-up clock's face.
constexpr float kClockFlashSize = 60.0f;  ///< Its vanishing ring before it grows (22 times, by the clock).
constexpr float kClockNeedleWidth = 12.0f;
constexpr float kClockFaceAlpha = 0.92f;  ///< The chest shows faintly through the face.

/// A column whose children take its width and their preferred heights.
void Column(Node node, float spacing, TextAnchor alignment) {
    // The group goes on the node itself, so anything later added under that node becomes a row of
    // the column. Templates and overlays therefore belong elsewhere.
    auto& column = node.Object().AddComponent<VerticalLayoutGroup>();
    column.spacing = spacing;
    column.controlChildWidth = true;
    column.controlChildHeight = true;
    column.childForceExpandWidth = true;
    column.childAlignment = alignment;
}

/// A rarity-coloured name plate with a heading label.
struct Plate {
    // Both point at components in the scene and own nothing; they are null until NamePlate sets
    // them.
    Image* background = nullptr;
    Label* label = nullptr;
};
// Creates the plate in a neutral navy. The parts are returned so that the caller can store them in
// its window, which can then change colour and text.
Plate NamePlate(Node parent, glm::vec2 size, glm::vec2 offset, Anchor anchor = Anchor::Bottom) {
    Node plate = parent.Child("NamePlate");
    plate.Place(anchor, size, offset);
    Plate parts;
    parts.background = &Flat(plate, theme::kNavyLight);
    TextLook look = TextLook::Heading();
    look.size = 50;
    look.glow = glm::vec4(0.0f);
    parts.label = &ValueLabel(plate, "Name", look, {20, 4, 20, 4});
    return parts;
}

/// The chest's guaranteed prizes in four groups, each a header and a column of lines.
ChestPrizeList& GuaranteedGroups(Node parent, GameObject& line) {
    // The list component and the column share the parent object. Headers and line containers are
    // added to it in turn, so each group's lines stand directly under its header.
    auto& list = parent.Object().AddComponent<ChestPrizeList>();
    list.labelPrefab = Ref<GameObject>(&line);
    list.lineFontSize = kSlotLineFont;
    Column(parent, 8.0f, TextAnchor::UpperLeft);
    // The last two parameters are references to fields of the list, so one call both builds a
    // group and fills in the two fields that belong to it. Swapping them would make the list treat
    // a header as its line container.
    auto group = [&](std::string_view key, Ref<RectTransform>& header, Ref<RectTransform>& body) {
        Node head(NewRect("Header", parent.Rect()));
        head.LayoutSize({-1, 46});
        TextLook look = TextLook::Heading();
        look.size = 34;
        look.horizontal = HorizontalAlignment::Left;
        look.color = theme::kTextSecondary;
        look.glow = glm::vec4(0.0f);
        head.Localized(key, look).Fill();
        header = Ref<RectTransform>(&head.Rect());
        // Starts empty and gets its height from the lines added later. The lines are indented by
        // 24 against the header.
        RectTransform& lines = NewRect("Lines", parent.Rect());
        auto& linesColumn = lines.gameObject().AddComponent<VerticalLayoutGroup>();
        linesColumn.controlChildWidth = true;
        linesColumn.controlChildHeight = true;
        linesColumn.childForceExpandWidth = true;
        linesColumn.padding = {24, 0, 0, 0};
        body = Ref<RectTransform>(&lines);
    };
    // The order of these calls is the order of the groups on screen.
    group("ChestGroupCurrencies", list.currenciesHeader, list.currenciesContainer);
    group("ChestGroupBlueprints", list.blueprintsHeader, list.blueprintsContainer);
    group("ChestGroupSkins", list.skinsHeader, list.skinsContainer);
    group("ChestGroupWheels", list.wheelsHeader, list.wheelsContainer);
    return list;
}

/// The window's buy button, which asks the window to confirm the purchase.
void BuyButton(Node parent, WindowShopConfirmation& content, glm::vec2 offset = {0, 0}) {
    // Takes the window as its WindowShopConfirmation base, which lets the car, chest, blueprint
    // and soft currency windows share one button and one press handler. The caption is empty here
    // and the window gets a reference to the button to set it up.
    kit::ButtonNode buy = parent.Button(GraphicConfig::FullRectBase, "", kBuyButtonSize);
    buy.Object().name = "BuyButton";
    buy.Common().SetGlowType(GlowType::Standard);
    buy.Common().SetWeaveType(WeaveType::WeaveSide);
    buy.Place(Anchor::Bottom, kBuyButtonSize, offset);
    buy.OnClick(content, &WindowShopConfirmation::OnBuyPressed);
    content.buyButton = Ref<ButtonCommon>(&buy.Common());
}

/// The info button in the window's top left corner.
template <class Content>
void InfoButton(Node panel, Content& content, void (Content::*onPressed)()) {
    // The member pointer lets windows without a common base use the same button: the chest window
    // and the slot unlock window each pass their own handler.
    kit::ButtonNode info = panel.IconButton(icons::kInfo, GraphicConfig::FullRectLight, kInfoButtonSize.x);
    info.Object().name = "InfoButton";
    info.Place(Anchor::TopLeft, kInfoButtonSize, {10, -10});
    info.OnClick(content, onPressed);
}

/// The chest's picture over its name plate, in the window's left column.
template <class Content>
void ChestColumn(Node left, Content& content, float pictureBottom, glm::vec2 plateSize, float plateLift,
                 float pictureSides = 20.0f, float pictureTop = 0.0f) {
    // The picture must end above the plate, so pictureBottom has to be larger than plateLift plus
    // the plate's height. In the chest window that is 114 against 10 + 84 = 94, a gap of 20; the
    // other two callers keep the same gap.
    Node picture = left.Child("Picture");
    picture.Fill({pictureSides, pictureBottom, pictureSides, pictureTop});
    // Content may be any window type with the fields prefabRoot, chestNameBackground and
    // chestNameLabel; a type without them fails to compile.
    content.prefabRoot = Ref<RectTransform>(&picture.Rect());
    Plate plate = NamePlate(left, plateSize, {0, plateLift});
    content.chestNameBackground = Ref<Image>(plate.background);
    content.chestNameLabel = Ref<Label>(plate.label);
}

/// A card of the shop inside a window, shown only (its button is switched off by the window).
ShopItem& EmbeddedCard(Node parent, glm::vec2 offset, Anchor anchor = Anchor::Center, std::string_view name = "Card") {
    // The template comes under a holder object of its own. The card is taken out of it, placed in
    // the window and used directly, not copied.
    GameObject& card = BuildShopItemTemplate(parent.Rect());
    card.name = name;
    // The holder has to be read before SetParent, because afterwards Parent() gives the window's
    // node.
    Transform* holder = card.transform().Parent();
    auto& rect = static_cast<RectTransform&>(card.transform());
    rect.SetParent(&parent.Rect());
    Node(rect).Place(anchor, kCardSize, offset);
    // Destroyed only after the card has moved out, since destroying the holder first would take
    // the card with it. It goes at once, so no empty holder stays in the panel.
    if (holder) GameObject::DestroyImmediate(holder->gameObject());
    return *card.GetComponent<ShopItem>();
}

void ChestWindow(Node panel) {
    // Chest on the left, guaranteed prizes on the right. The columns take 0.42 and 0.55 of the
    // width, so a panel 1000 wide has 420 and 550 with 30 between them.
    auto& content = panel.Object().AddComponent<WindowShopItemInfoChest>();
    const glm::vec2 size = panel.Rect().Size();
    Node left = panel.Child("Left");
    // The column leaves the buy button its room also when the frame is fitted between the header and the banner.
    left.Place(Anchor::TopLeft, {size.x * 0.42f, size.y - 190.0f});
    ChestColumn(left, content, kPlateHeight + 30, {size.x * 0.42f - 40, kPlateHeight}, 10);
    Node right = panel.Child("Prizes");
    right.Place(Anchor::TopRight, {size.x * 0.55f, size.y - 190.0f});
    // Built under the panel and not under the prize column, which would otherwise lay the template
    // out as a row.
    GameObject& line = BuildLineTemplate(panel.Rect(), kSlotLineFont);
    content.prizeList = Ref<ChestPrizeList>(&GuaranteedGroups(right, line));
    InfoButton(panel, content, &WindowShopItemInfoChest::OnInfoPressed);
    BuyButton(panel, content);
}

// The chest's picture beside a column of odds. It has no buy button, so the columns can use nearly
// the full height.
void OddsWindow(Node panel) {
    auto& content = panel.Object().AddComponent<WindowShopItemInfoChestExtra>();
    const glm::vec2 size = panel.Rect().Size();
    Node left = panel.Child("Left");
    left.Place(Anchor::Left, {size.x * 0.34f, size.y});
    // The picture ends at 124 and the plate reaches 20 + 84 = 104, which keeps the gap of 20 used
    // in the other chest windows.
    ChestColumn(left, content, kPlateHeight + 40, {size.x * 0.34f - 20, kPlateHeight}, 20, 10, 40);
    Node odds = panel.Child("Odds");
    odds.Place(Anchor::Right, {size.x * 0.62f, size.y - 40});
    Column(odds, 10, TextAnchor::MiddleLeft);
    // The list sits on the panel and is pointed at the odds column through oddsContainer. The
    // group headers and containers filled by GuaranteedGroups are not set here, so this list must
    // be used for odds.
    auto& list = panel.Object().AddComponent<ChestPrizeList>();
    list.labelPrefab = Ref<GameObject>(&BuildLineTemplate(panel.Rect(), kOddsFont));
    list.oddsFontSize = kOddsFont;
    list.oddsContainer = Ref<RectTransform>(&odds.Rect());
    content.prizeList = Ref<ChestPrizeList>(&list);
}

// The car's stage takes the left 0.6 of the width and the pack's contents 0.37 of it on the right.
// Both stop 150 above the bottom, which leaves 30 over the buy button.
void CarWindow(Node panel) {
    auto& content = panel.Object().AddComponent<WindowShopItemInfoCar>();
    const glm::vec2 size = panel.Rect().Size();
    Node stage = panel.Child("Stage");
    stage.Place(Anchor::TopLeft, {size.x * 0.6f, size.y - 150});
    // Created before the car so that it lies behind it; without preserveAspect the round glow
    // stretches over the whole stage.
    Node glow = stage.Picture("glow_radial", {0.4f, 0.6f, 1.0f, 0.35f});
    glow.AsImage()->preserveAspect = false;
    Node picture = stage.Child("Car");
    // The lower 150 are kept for the names, whose block is 130 tall and lifted by 10, so it ends
    // at 140, just under the picture.
    picture.Fill({20, 150, 20, 20});
    content.pictureRoot = Ref<RectTransform>(&picture.Rect());
    // The menu's 3D viewer, shown when the window borrows it.
    Node viewer = stage.Child("Car3D");
    viewer.Fill({8, 8, 8, 8});
    // Takes no touches and starts switched off, so the flat picture is what the window shows
    // unless the viewer is turned on.
    RawImage& raw = viewer.Object().AddComponent<RawImage>();
    raw.raycastTarget = false;
    content.raw3D = Ref<RawImage>(&raw);
    viewer.Object().SetActive(false);
    // Brand over model, on the offer's colours.
    Node names = stage.Child("Names");
    // The block's height is the sum of its two strips, 54 for the brand and 76 for the model, so
    // they meet without a gap. Change the three numbers together.
    names.Place(Anchor::BottomLeft, {size.x * 0.5f, 130}, {20, 10});
    Node brand = names.Child("Brand");
    brand.Place(Anchor::TopLeft, {size.x * 0.3f, 54});
    content.packBackground = Ref<Image>(&Flat(brand, theme::kPink, 2.4f));
    TextLook small = TextLook::Caption();
    small.face = TextLook::Face::Heading;
    small.upperCase = true;
    small.size = 32;
    small.material = "dark";
    content.brandLabel = Ref<Label>(&ValueLabel(brand, "BrandLabel", small, {14, 2, 14, 2}));
    Node model = names.Child("Model");
    model.Place(Anchor::BottomLeft, {size.x * 0.5f, 76});
    content.modelBackground = Ref<Image>(&Flat(model, {1, 1, 1, 1}));
    TextLook big = TextLook::Heading();
    big.size = 58;
    big.material = "dark";
    big.glow = glm::vec4(0.0f);
    content.modelLabel = Ref<Label>(&ValueLabel(model, "ModelLabel", big, {18, 2, 18, 2}));
    // What the pack holds, and the two offer texts.
    Node right = panel.Child("Pack");
    right.Place(Anchor::TopRight, {size.x * 0.37f, size.y - 150});
    // The offer texts slide in from behind the column's left edge.
    right.Object().AddComponent<RectMask2D>();
    Node top = right.Child("TopText");
    top.Place(Anchor::Top, {size.x * 0.37f, 80});
    content.topBackground = Ref<Image>(&Flat(top, {1, 1, 1, 1}));
    // One look serves both offer texts, so a change here affects the top and the bottom strip
    // alike.
    TextLook offer = TextLook::Heading();
    offer.size = 46;
    offer.glow = glm::vec4(0.0f);
    content.topLabel = Ref<Label>(&ValueLabel(top, "TopLabel", offer, {14, 2, 14, 2}));
    Node products = right.Child("Products");
    products.Fill({10, 100, 10, 100});
    Column(products, 8, TextAnchor::MiddleLeft);
    content.productsContainer = Ref<RectTransform>(&products.Rect());
    // Kept under the panel, outside the masked column and the products' layout, so the template is
    // neither clipped nor counted as a line.
    content.linePrefab = Ref<GameObject>(&BuildLineTemplate(panel.Rect(), kLineFont));
    Node bottom = right.Child("BottomText");
    bottom.Place(Anchor::Bottom, {size.x * 0.37f, 80});
    content.bottomBackground = Ref<Image>(&Flat(bottom, theme::kPink));
    content.bottomLabel = Ref<Label>(&ValueLabel(bottom, "BottomLabel", offer, {14, 2, 14, 2}));
    BuyButton(panel, content);
}

// An embedded card on the left and the part's description on the right. The card starts at 40 and
// the description at the card's width plus 120, which leaves 80 between them.
void BlueprintsWindow(Node panel) {
    auto& content = panel.Object().AddComponent<WindowShopItemInfoBlueprints>();
    const glm::vec2 size = panel.Rect().Size();
    content.shopItem = Ref<ShopItem>(&EmbeddedCard(panel, {40, 60}, Anchor::Left));
    Node right = panel.Child("Description");
    right.Place(Anchor::TopRight, {size.x - kCardSize.x - 120, size.y - 160});
    Node strip = right.Child("Car");
    strip.Place(Anchor::Top, {size.x - kCardSize.x - 120, 130});
    content.carStrip = Ref<Image>(&Flat(strip, theme::kRarityRare));
    TextLook car = TextLook::Heading();
    car.size = 44;
    car.glow = glm::vec4(0.0f);
    car.horizontal = HorizontalAlignment::Left;
    content.carLabel = Ref<Label>(&ValueLabel(strip, "CarLabel", car, {24, 6, 24, 6}));
    TextLook body = TextLook::Body();
    body.wrapping = true;
    body.horizontal = HorizontalAlignment::Left;
    body.vertical = VerticalAlignment::Top;
    Node text = right.Value("", body);
    // The inset at the top clears the car strip: the strip is 130 tall, so the text starts 30
    // below it.
    text.Fill({0, 0, 0, 160});
    content.partDescriptionLabel = Ref<Label>(text.AsLabel());
    // Shifted right to sit under the description and not under the card. The description's centre
    // is half a card plus 60 right of the panel's centre, so an offset of half a card plus 40
    // lands close to it.
    BuyButton(panel, content, {kCardSize.x * 0.5f + 40, 0});
}

void SoftCurrencyWindow(Node panel) {
    auto& content = panel.Object().AddComponent<WindowShopItemInfoSoftCurrency>();
    // Raised by 70 from the centre to make room for the buy button at the bottom edge.
    content.shopItem = Ref<ShopItem>(&EmbeddedCard(panel, {0, 70}, Anchor::Center));
    BuyButton(panel, content);
}

// Offers two packs next to each other and a button to the shop. The window has no buy button of
// its own.
void NoHardCurrencyWindow(Node panel) {
    auto& content = panel.Object().AddComponent<WindowNoHardCurrency>();
    const glm::vec2 size = panel.Rect().Size();
    TextLook body = TextLook::Body();
    body.wrapping = true;
    Node text = panel.Localized("WindowNoHardCurrencyBody", body);
    text.Place(Anchor::Top, {size.x, 110});
    // The centres lie half a card plus 30 to each side of the middle, so the gap between the cards
    // is 60 whatever the card's width.
    content.firstShopItem =
        Ref<ShopItem>(&EmbeddedCard(panel, {-kCardSize.x * 0.5f - 30, 0}, Anchor::Center, "FirstPack"));
    content.secondShopItem =
        Ref<ShopItem>(&EmbeddedCard(panel, {kCardSize.x * 0.5f + 30, 0}, Anchor::Center, "SecondPack"));
    // Set per card, after both fields hold their cards. The cards embedded in the other windows
    // keep the value their template gives them.
    content.firstShopItem->showPendingPrizePanelWhenSuccess = false;
    content.secondShopItem->showPendingPrizePanelWhenSuccess = false;
    kit::ButtonNode shop = panel.SecondaryButton("WindowNoHardCurrencyGoToShop");
    shop.WithIcon(icons::kCart);
    shop.Place(Anchor::Bottom, {520, 110});
    shop.OnClick(content, &WindowNoHardCurrency::OnShopButtonPressed);
}

// Shows what is paid on the left and what is received on the right, with an arrow between. One OK
// button confirms, handled by the window itself and not by the shared BuyButton.
void ConversionWindow(Node panel) {
    auto& content = panel.Object().AddComponent<WindowCurrencyConversion>();
    const glm::vec2 size = panel.Rect().Size();
    TextLook body = TextLook::Body();
    body.wrapping = true;
    Node text = panel.Localized("WindowCurrencyConversionBody", body);
    text.Place(Anchor::Top, {size.x, 110});
    // Offsets of half a card plus 80 leave 160 between the cards, enough for the arrow's 140-wide
    // box with 10 on each side. The arrow shares the cards' lift of 10, which keeps all three on
    // one line.
    content.fromShopItem =
        Ref<ShopItem>(&EmbeddedCard(panel, {-kCardSize.x * 0.5f - 80, 10}, Anchor::Center, "PayCard"));
    content.toShopItem = Ref<ShopItem>(&EmbeddedCard(panel, {kCardSize.x * 0.5f + 80, 10}, Anchor::Center, "GetCard"));
    panel.Icon(icons::kNext, 120, theme::kTeal).Place(Anchor::Center, {140, 140}, {0, 10});
    kit::ButtonNode ok = panel.ReadyButton("WindowCurrencyConversionOK");
    ok.Place(Anchor::Bottom, kBuyButtonSize);
    ok.OnClick(content, &WindowCurrencyConversion::OnOKButtonPressed);
}

/// A clock face whose needles spin while a watched video speeds the unlock up, over the chest's picture; it hides
/// until the clock shows itself and vanishes in a widening ring.
Clock& UnlockClock(Node parent) {
    Node root = parent.Child("SpeedUpClock");
    root.Place(Anchor::Center, {kClockSize, kClockSize});
    Clock& clock = root.Object().AddComponent<Clock>();
    // The ring lies outside the icon's group: it is still growing after the face has gone.
    Node flash = root.Child("Flash");
    // Created before the icon, so the ring lies behind the face.
    flash.Place(Anchor::Center, {kClockFlashSize, kClockFlashSize});
    Image& ring = flash.Object().AddComponent<Image>();
    ring.SetSprite(UiAssets::Get().SpriteNamed("ring"));
    ring.color = theme::kTealBright;
    ring.raycastTarget = false;
    clock._removeEffects = Ref<Image>(&ring);
    Node icon = root.Child("Icon");
    icon.Fill();
    // The group covers the whole face, so the clock can fade disc, marks and needles together
    // through one alpha. The flash is not under it and keeps its own.
    clock._canvasGroup = Ref<CanvasGroup>(&icon.Object().AddComponent<CanvasGroup>());
    icon.Picture("circle", theme::kNavyLight);
    icon.Picture("ring", theme::kTeal);
    // A mark at every quarter, and the needles, which turn about the face's centre: each stands on its pivot there.
    auto bar = [&](std::string_view name, glm::vec2 size, float pivotY, float from, float degrees, glm::vec4 color) {
        // The piece is what turns and the shape inside it is what shows. Rotation goes on the
        // piece, whose pivot sits on the face's centre, so turning it swings the shape round the
        // centre.
        Node piece = icon.Child(name);
        piece.Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        piece.Rect().SetPivot({0.5f, pivotY});
        piece.Rect().SetSizeDelta(size);
        piece.Rect().SetAnchoredPosition({0, 0});
        piece.transform().SetLocalEulerAngles({0, 0, degrees});
        Node shape = piece.Child("Shape");
        // The inset at the foot moves the visible part away from the centre without moving the
        // pivot: the marks start far out, while the needles pass 0 and are drawn over their full
        // length.
        shape.Fill({0, from, 0, 0});
        Flat(shape, color, 4.0f).raycastTarget = false;
        return Ref<RectTransform>(&piece.Rect());
    };
    const float radius = kClockSize * 0.5f;
    // With a radius of 105, each mark's piece is 73.5 long and its first 54.6 stay empty, so an
    // 18.9 long dash shows near the rim. The angles are 0, 90, 180 and 270 degrees.
    for (int quarter = 0; quarter < 4; ++quarter) {
        bar("Mark", {kClockNeedleWidth, radius * 0.7f}, 0.0f, radius * 0.52f, 90.0f * float(quarter),
            theme::kTextSecondary);
    }
    const float shortLength = radius * 0.52f;
    const float longLength = radius * 0.74f;
    const float shortWidth = kClockNeedleWidth * 1.6f;
    // The pivot lies half the needle's width from its foot, so the needle reaches a little past
    // the centre. The short one is 19.2 wide and 54.6 long, giving a pivot of 9.6 / 54.6, or about
    // 0.18.
    clock._shortNeedle =
        bar("ShortNeedle", {shortWidth, shortLength}, shortWidth * 0.5f / shortLength, 0, 0, theme::kTextPrimary);
    clock._longNeedle = bar("LongNeedle", {kClockNeedleWidth, longLength}, kClockNeedleWidth * 0.5f / longLength, 0, 0,
                            theme::kPistachio);
    // Created after the needles to lie over them. Its diameter of 31.2 covers their square feet:
    // the short needle's corners are about 13.6 from the centre, inside the radius of 15.6.
    Node hub = icon.Child("Hub");
    hub.Place(Anchor::Center, {kClockNeedleWidth * 2.6f, kClockNeedleWidth * 2.6f});
    hub.Picture("circle", theme::kTextPrimary);
    root.Object().SetActive(false);
    return clock;
}

// Like the chest window, with a clock over the picture, a line for the unlocking time and two
// buttons in place of one.
void UnlockWindow(Node panel) {
    auto& content = panel.Object().AddComponent<WindowChestSlotUnlock>();
    const glm::vec2 size = panel.Rect().Size();
    Node left = panel.Child("Left");
    left.Place(Anchor::TopLeft, {size.x * 0.42f, size.y - 190});  // Clear of the buttons in a fitted frame.
    // The plate is lifted by 70 to free a strip below it, and the picture ends at 174, again 20
    // above the plate's top at 154.
    ChestColumn(left, content, kPlateHeight + 90, {size.x * 0.42f - 40, kPlateHeight}, 70);
    TextLook timer = TextLook::Value();
    timer.size = 40;
    timer.color = theme::kTextSecondary;
    Node unlocking = left.Value("", timer);
    // The label takes 4 to 60 from the column's foot, which leaves 10 under the name plate.
    unlocking.Place(Anchor::Bottom, {size.x * 0.42f, 56}, {0, 4});
    content.unlockingLabel = Ref<Label>(unlocking.AsLabel());
    // Over the chest's picture, outside it: placing the picture empties its area.
    Node clockArea = left.Child("ClockArea");
    // The insets repeat those of the picture in ChestColumn (20 at the sides, 174 below, 0 above),
    // so the clock is centred on the chest. If the picture's area changes, this one has to follow.
    clockArea.Fill({20, kPlateHeight + 90, 20, 0});
    content.clock = Ref<Clock>(&UnlockClock(clockArea));
    Node right = panel.Child("Prizes");
    right.Place(Anchor::TopRight, {size.x * 0.55f, size.y - 190});
    content.prizeList = Ref<ChestPrizeList>(&GuaranteedGroups(right, BuildLineTemplate(panel.Rect(), kSlotLineFont)));
    InfoButton(panel, content, &WindowChestSlotUnlock::OnInfoButtonPressed);
    kit::ButtonNode buy = panel.Button(GraphicConfig::FullRectYellow, "", kSlotButtonSize);
    buy.Object().name = "BuyButton";
    // The two buttons stand half a button plus 20 to each side of the middle, so there are 40
    // between them and the pair is 880 wide.
    buy.Place(Anchor::Bottom, kSlotButtonSize, {kSlotButtonSize.x * 0.5f + 20, 0});
    buy.OnClick(content, &WindowChestSlotUnlock::OnBuyButtonPressed);
    content.buyButton = Ref<ButtonCommon>(&buy.Common());
    kit::ButtonNode video = panel.Button(GraphicConfig::FullRectPistachio, "ChestSlotVideo", kSlotButtonSize);
    video.Object().name = "VideoButton";
    video.Place(Anchor::Bottom, kSlotButtonSize, {-kSlotButtonSize.x * 0.5f - 20, 0});
    // This sprite comes from the shop's own art, not from the shared set in UiAssets.
    video.Common().SetIcon(ShopArt().SpriteNamed("video"));
    video.OnClick(content, &WindowChestSlotUnlock::OnVideoButtonPressed);
    content.videoButton = Ref<ButtonCommon>(&video.Common());
}

/// One calendar tile.
DailyReward& DailyTile(Node parent, std::string_view name, bool big) {
    // Builds the parts for a calendar tile or for the large tile of today and stores them in one
    // DailyReward. The big flag changes sizes and positions, not the set of parts, so the
    // component can treat both alike. The tile gets no size here: the grid sizes the small ones
    // and the caller stretches the large one.
    Node tile(NewRect(name, parent.Rect()));
    auto& reward = tile.Object().AddComponent<DailyReward>();
    Node back = tile.Child("Background");
    reward.background = Ref<Image>(&Flat(back, theme::kNavyDeep));
    Node frame = tile.Child("Border");
    // Negative insets push the border 8 beyond the tile on each side. Two neighbours use 16 of the
    // calendar's spacing of 20, so their borders stay 4 apart.
    frame.Fill({-8, -8, -8, -8});
    Image& border = frame.Object().AddComponent<Image>();
    border.SetSprite(UiAssets::Get().SpriteNamed("button_glow"));
    border.type = ImageType::Sliced;
    border.color = theme::kPistachio;
    border.raycastTarget = false;
    reward.border = Ref<Image>(&border);
    TextLook day = TextLook::Heading();
    day.size = big ? 64 : 44;
    day.glow = glm::vec4(0.0f);
    Node dayNode = tile.Value("", day);
    // A small tile keeps its day in the corner, so that the prize's picture takes most of the tile.
    if (big) {
        dayNode.Place(Anchor::Top, {200, 80}, {0, -8});
    } else {
        dayNode.Place(Anchor::TopLeft, {64, 56}, {6, -2});
    }
    reward.dayLabel = Ref<Label>(dayNode.AsLabel());
    Node prize = tile.Child("Prize");
    if (big) {
        // The large tile keeps text and picture apart: the day's box ends 88 from the top and the
        // bottom text's box 76 from the foot, both within the insets of 90.
        prize.Fill({12, 90, 12, 90});
    } else {
        // Here the picture starts at 28 although the bottom text's box reaches up to 58, so they
        // overlap by 30. The text is created after the prize to lie over it.
        prize.Fill({10, 28, 10, 64});
    }
    reward.prizeRoot = Ref<RectTransform>(&prize.Rect());
    TextLook bottom = TextLook::Value();
    bottom.size = big ? 40 : 30;
    Node bottomNode = tile.Value("", bottom);
    bottomNode.Place(Anchor::Bottom, {big ? 360.0f : 190.0f, big ? 70.0f : 52.0f}, {0, 6});
    reward.bottomLabel = Ref<Label>(bottomNode.AsLabel());
    // Comes after the day, the prize and the bottom text, so the veil darkens all of them and the
    // check mark stands on top. It is hidden until a reward counts as claimed.
    Node claimed = tile.Child("Claimed");
    Image& veil = claimed.Object().AddComponent<Image>();
    veil.color = {0.01f, 0.02f, 0.06f, 0.55f};
    veil.raycastTarget = false;
    claimed.Icon(icons::kCheck, big ? 140.0f : 96.0f, theme::kPistachio);
    claimed.Object().SetActive(false);
    reward.claimedContainer = Ref<RectTransform>(&claimed.Rect());
    Node glowArea = tile.Child("ClaimGlow");
    // The mask clips the streak to the tile, so it shows just while it crosses.
    glowArea.Object().AddComponent<RectMask2D>();
    Node start = glowArea.Child("Start");
    // Start and end are bare markers, each 80 beyond its edge of the tile. Since they are anchored
    // to the edges, the path of the streak fits both the small tiles and the large one.
    start.Place(Anchor::Left, {10, 10}, {-80, 0});
    Node end = glowArea.Child("End");
    end.Place(Anchor::Right, {10, 10}, {80, 0});
    Node streak = glowArea.Child("Glow");
    streak.Place(Anchor::Center, {120, 600});
    streak.Rect().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, -18))));
    Image& glow = streak.Object().AddComponent<Image>();
    glow.SetSprite(UiAssets::Get().SpriteNamed("shine"));
    // Additive blending lets the streak brighten what is under it and not cover it.
    glow.SetMaterial(UiAssets::Get().AdditiveMaterial({1, 1, 1, 1}));
    glow.raycastTarget = false;
    streak.Object().SetActive(false);
    reward.claimGlowContainer = Ref<RectTransform>(&glowArea.Rect());
    reward.claimGlow = Ref<Image>(&glow);
    reward.claimGlowStart = Ref<RectTransform>(&start.Rect());
    reward.claimGlowEnd = Ref<RectTransform>(&end.Rect());
    return reward;
}

// The calendar takes 0.64 of the width and today's reward 0.33. The number of tiles comes from the
// catalogue at the time of building, so InventoryData must be loaded before this runs to get a
// filled calendar.
void DailyRewardWindow(Node panel) {
    auto& content = panel.Object().AddComponent<WindowDailyReward>();
    const glm::vec2 size = panel.Rect().Size();
    const InventoryData* inventory = InventoryData::instance();
    // Without an inventory the count is 0: the window is still built, with an empty calendar.
    const int rewards = inventory ? static_cast<int>(inventory->dailyRewards.size()) : 0;
    Node calendar = panel.Child("Calendar");
    const float calendarWidth = size.x * 0.64f;
    calendar.Place(Anchor::TopLeft, {calendarWidth, size.y - 30});
    auto& grid = calendar.Object().AddComponent<GridLayoutGroup>();
    // Between 1 and 4 columns: 3 rewards give 3, 7 give 4 and fill two rows. The lower bound
    // matters for an empty list, as the cell size below divides by this number.
    const int columns = std::min(std::max(rewards, 1), 4);
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = columns;
    grid.spacing = {20, 20};
    // Square tiles take the smaller of two limits: their share of the width, or half the height
    // for two rows. For a panel of 1320 by 920 with 4 columns, the width gives (844.8 - 60) / 4 =
    // 196.2 and the height 430, so a tile is 196.2.
    const float cell = std::min((calendarWidth - 20.0f * (columns - 1)) / columns, (size.y - 60.0f) / 2.0f);
    grid.cellSize = {cell, cell};
    grid.childAlignment = TextAnchor::MiddleCenter;
    // Exactly one tile per reward of the catalogue, in calendar order.
    for (int i = 0; i < rewards; ++i) DailyTile(calendar, "Day" + std::to_string(i + 1), false);
    // The window gets the grid and not the tiles, which it can reach as the grid's children in
    // calendar order. Add nothing but tiles to this node.
    content.dailyRewardContainer = Ref<RectTransform>(&calendar.Rect());

    Node side = panel.Child("Today");
    side.Place(Anchor::TopRight, {size.x * 0.33f, size.y - 30});
    Node bigHolder = side.Child("BigTile");
    // The free 170 at the foot hold the claim button, up to 110, and the timer, from 120 to 170,
    // where the large tile begins.
    bigHolder.Fill({0, 170, 0, 0});
    DailyReward& big = DailyTile(bigHolder, "BigReward", true);
    // No layout group sizes this tile, so it has to be stretched over its holder.
    static_cast<RectTransform&>(big.transform()).Stretch();
    content.bigDailyReward = Ref<DailyReward>(&big);
    TextLook timer = TextLook::Value();
    timer.size = 38;
    timer.color = theme::kTextSecondary;
    Node timerNode = side.Value("", timer);
    timerNode.Place(Anchor::Bottom, {size.x * 0.33f, 50}, {0, 120});
    content.timerLabel = Ref<Label>(timerNode.AsLabel());
    kit::ButtonNode claim = side.ReadyButton("DailyRewardClaim");
    claim.Object().name = "ClaimButton";
    claim.Place(Anchor::Bottom, {size.x * 0.33f - 20, 110});
    claim.OnClick(content, &WindowDailyReward::OnButtonPressed);
    content.claimButton = Ref<ButtonCommon>(&claim.Common());
    // Sits on the button's own object, so the window can fade the button as a whole, with its
    // caption.
    content.claimButtonCanvasGroup = Ref<CanvasGroup>(&claim.Object().AddComponent<CanvasGroup>());
    Node inhibitor = panel.Child("BackKeyInhibitor");
    auto& inhibit = inhibitor.Object().AddComponent<AndroidBackButtonInhibitor>();
    // Starts disabled, so the back key keeps working until the window turns the inhibitor on.
    inhibit.SetEnabled(false);
    content.backKeyInhibitor = Ref<AndroidBackButtonInhibitor>(&inhibit);
}

}  // namespace

// Registers the types first and then returns the recipes. It has to run before a window is opened
// by its class, as the showcase does with NewWindow<WindowDailyReward>, because that needs the
// link from class to type.
std::vector<WindowPanelRecipe> ShopWindowPanels() {
    WindowTypes::Register<WindowShopItemInfoCar>(WindowType::ShopItemInfoCar);
    WindowTypes::Register<WindowShopItemInfoBlueprints>(WindowType::ShopItemInfoBlueprints);
    WindowTypes::Register<WindowShopItemInfoChest>(WindowType::ShopItemInfoChest);
    WindowTypes::Register<WindowShopItemInfoChestExtra>(WindowType::ShopItemInfoChestExtra);
    WindowTypes::Register<WindowShopItemInfoSoftCurrency>(WindowType::ShopItemInfoSoftCurrency);
    WindowTypes::Register<WindowNoHardCurrency>(WindowType::NoHardCurrency);
    WindowTypes::Register<WindowCurrencyConversion>(WindowType::CurrencyConversion);
    WindowTypes::Register<WindowChestSlotUnlock>(WindowType::ChestSlotUnlock);
    WindowTypes::Register<WindowDailyReward>(WindowType::DailyReward);
    // Each entry's builder must add the same component class that is registered for its type
    // above. A new window therefore needs three things that agree: a Register call, a recipe and a
    // builder.
    return {
        {WindowType::ShopItemInfoCar, {1320, 900}, "WindowShopItemInfoCarTitle", true, true, true, CarWindow},
        {WindowType::ShopItemInfoBlueprints,
         {1300, 860},
         "WindowShopItemInfoBlueprintsTitle",
         true,
         true,
         true,
         BlueprintsWindow},
        {WindowType::ShopItemInfoChest, {1320, 900}, "WindowShopItemInfoChestTitle", true, true, true, ChestWindow},
        {WindowType::ShopItemInfoChestExtra,
         {1240, 860},
         "WindowShopItemInfoChestExtraTitle",
         true,
         true,
         false,
         OddsWindow},
        {WindowType::ShopItemInfoSoftCurrency,
         {900, 900},
         "WindowShopItemInfoSoftCurrencyTitle",
         true,
         true,
         true,
         SoftCurrencyWindow},
        {WindowType::NoHardCurrency, {1240, 960}, "WindowNoHardCurrencyTitle", true, true, true, NoHardCurrencyWindow},
        {WindowType::CurrencyConversion,
         {1240, 940},
         "WindowCurrencyConversionTitle",
         true,
         true,
         true,
         ConversionWindow},
        {WindowType::ChestSlotUnlock, {1320, 900}, "WindowChestSlotUnlockTitle", true, true, true, UnlockWindow},
        {WindowType::DailyReward, {1320, 920}, "WindowDailyRewardTitle", true, true, false, DailyRewardWindow},
    };
}

}  // namespace sv::shoplayout

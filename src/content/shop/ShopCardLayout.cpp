/*
 * Builds the shop's reusable pieces in code: the shared palette, the registry of picture
 * templates, a text line and the item card. Each builder creates its objects under the parent it
 * is given and wires them by storing Ref handles in components such as ShopPictures, ShopItem and
 * ChestCarConverter. Those components reach the parts through the handles, so a part that is
 * replaced here needs its handle filled again. Optional parts are mostly left inactive, and the
 * card sits in a holder that is itself created inactive.
 */
#include "content/shop/ShopArt.h"
#include "content/shop/ShopLayoutParts.h"
#include "content/shop/ShopLayouts.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "shop/ChestCarConverter.h"
#include "shop/ShopContext.h"
#include "shop/ShopItem.h"
#include "shop/ShopPictures.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizedBinders.h"

namespace sv::shoplayout {

using kit::Anchor;
using kit::NewRect;
using kit::Node;
using kit::TextLook;

namespace {

// The card's vertical layout is derived from these heights. The price strip starts kInset above
// the bottom edge, and the name plate starts 8 units above the strip, so a change to kPriceHeight
// also moves both name plates and the backgrounds.
constexpr float kPictureHeight = 270.0f;
constexpr float kPlateHeight = 96.0f;
constexpr float kPriceHeight = 84.0f;
constexpr float kInset = 18.0f;
constexpr float kCarBadgeHeight = 70.0f;
constexpr float kThinStreakWidth = 36.0f;  ///< The second light streak, narrower than the first (90).

// Sliced images stretch to their rect while simple ones keep their aspect, so a caller that wants
// a simple image stretched clears preserveAspect afterwards. Raycasts are off so that decoration
// does not take the touches meant for the button it lies on.
Image& AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, glm::vec4 color, bool sliced = false) {
    Image& image = rect.gameObject().AddComponent<Image>();
    image.SetSprite(std::move(sprite));
    image.type = sliced ? ImageType::Sliced : ImageType::Simple;
    image.preserveAspect = !sliced;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

/// A picture template: one image filling its root.
GameObject& Picture(Transform& templates, std::string_view name, std::string_view art,
                    glm::vec4 color = glm::vec4(1.0f)) {
    RectTransform& root = NewRect(name, templates, false);
    root.Stretch();
    RectTransform& image = NewRect("Image", root);
    image.Stretch();
    AddImage(image, ShopArt().SpriteNamed(art), color);
    return root.gameObject();
}

/// A chest with its car-chest variant: the same chest under a ribbon with the car's name.
GameObject& CarChestPicture(Transform& templates, std::string_view name, std::string_view art) {
    // Both variants are built with the same art, and the converter gets a handle to each container
    // and to the name label.
    RectTransform& root = NewRect(name, templates, false);
    root.Stretch();
    auto& converter = root.gameObject().AddComponent<ChestCarConverter>();
    RectTransform& plain = NewRect("Chest", root);
    plain.Stretch();
    RectTransform& plainImage = NewRect("Image", plain);
    plainImage.Stretch();
    AddImage(plainImage, ShopArt().SpriteNamed(art), glm::vec4(1.0f));
    // Created inactive, so the plain chest is the one that shows until the variant is switched on.
    RectTransform& variant = NewRect("CarChest", root, false);
    variant.Stretch();
    RectTransform& chestImage = NewRect("Image", variant);
    chestImage.Stretch();
    AddImage(chestImage, ShopArt().SpriteNamed(art), glm::vec4(1.0f));
    RectTransform& badge = NewRect("Badge", variant);
    // Pinned to the bottom edge across the full width: the zero width delta means exactly the
    // parent's width. With a height of 70 and an offset of 6, the ribbon covers 6 to 76 units
    // above the bottom.
    badge.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    badge.SetPivot({0.5f, 0.0f});
    badge.SetSizeDelta({0.0f, kCarBadgeHeight});
    badge.SetAnchoredPosition({0.0f, 6.0f});
    Image& ribbon = AddImage(badge, ShopArt().SpriteNamed("chest_car_badge"), glm::vec4(1.0f));
    ribbon.preserveAspect = false;
    TextLook look = TextLook::Caption();
    look.face = TextLook::Face::Heading;
    look.size = 30;
    look.upperCase = true;
    // White with a dark edge: the pale caption colour vanishes on the pink ribbon.
    look.color = theme::kTextPrimary;
    look.material = "heading";
    Label& carName = ValueLabel(Node(badge), "CarName", look, {60, 6, 34, 6});
    carName.SetHorizontalAlignment(HorizontalAlignment::Right);
    converter.chestContainer = Ref<RectTransform>(&plain);
    converter.carChestContainer = Ref<RectTransform>(&variant);
    converter.carLabel = Ref<Label>(&carName);
    return root.gameObject();
}

}  // namespace

// Overwrites the palette held in ShopContext, which is shared state: code that reads it before
// this call sees whatever it held earlier.
void InstallShopPalette() {
    ShopPalette& palette = ShopContext::palette;
    palette.dark = theme::kTextOnLight;
    palette.base = theme::kNavy;
    palette.baseDarker = theme::kNavyDeep;
    palette.light = theme::kNavyLight;
    palette.white = {1, 1, 1, 1};
    palette.pistachio = theme::kPistachio;
    palette.pink = theme::kPink;
    palette.gold = theme::kGold;
    palette.textLight = theme::kTextPrimary;
    palette.textDark = theme::kTextOnLight;
    palette.videoIcon = ShopArt().SpriteNamed("video");
}

// Registers one template per picture name. The root is created inactive and is switched on only
// after the registry has been filled.
void BuildShopPictures(Transform& parent) {
    RectTransform& root = NewRect("ShopPictures", parent, false);
    auto& pictures = root.gameObject().AddComponent<ShopPictures>();
    // Appends without checking for duplicates, so a repeated name would leave two entries in the
    // list.
    auto add = [&](std::string_view name, GameObject& picture) {
        pictures.pictures.push_back({std::string(name), Ref<GameObject>(&picture)});
    };
    add("ChestFree", Picture(root, "ChestFree", "chest_free"));
    add("ChestCommon", Picture(root, "ChestCommon", "chest_common"));
    // These three chests are built with the car variant; the free and cups chests, like the common
    // one, are plain pictures.
    add("ChestRare", CarChestPicture(root, "ChestRare", "chest_rare"));
    add("ChestEpic", CarChestPicture(root, "ChestEpic", "chest_epic"));
    add("ChestLegendary", CarChestPicture(root, "ChestLegendary", "chest_legendary"));
    add("ChestCups", Picture(root, "ChestCups", "chest_cups"));
    add("HardPackSmall", Picture(root, "HardPackSmall", "gems_small"));
    add("HardPackMedium", Picture(root, "HardPackMedium", "gems_medium"));
    add("HardPackLarge", Picture(root, "HardPackLarge", "gems_large"));
    add("SoftPackSmall", Picture(root, "SoftPackSmall", "coins_small"));
    add("SoftPackMedium", Picture(root, "SoftPackMedium", "coins_medium"));
    add("SoftPackLarge", Picture(root, "SoftPackLarge", "coins_large"));
    add(ShopPictures::kBlueprints, Picture(root, "Blueprints", "blueprints"));
    add(ShopPictures::kCarOffer, Picture(root, "CarOffer", "car_offer"));
    add(ShopPictures::kEmptySlot, Picture(root, "EmptySlot", "slot_empty"));
    RectTransform& glow = NewRect("LandingGlow", root, false);
    glow.Stretch();
    RectTransform& glowImage = NewRect("Image", glow);
    // Negative insets push the glow 60 units past each side of its root, which makes it 120 units
    // wider and taller than the slot.
    glowImage.Stretch({-60, -60, -60, -60});
    AddImage(glowImage, UiAssets::Get().SpriteNamed("glow_radial"), glm::vec4(1.0f))
        .SetMaterial(UiAssets::Get().AdditiveMaterial({1, 1, 1, 1}));
    add(ShopPictures::kLandingGlow, glow.gameObject());
    root.gameObject().SetActive(true);
    // The templates stay inactive under an active root, so that the registry is found.
    for (Transform* child : root.Children()) child->gameObject().SetActive(false);
}

// Makes a left-aligned text line whose height follows the font: size 30 gives 30 * 1.4 = 42 units.
// The result is empty and inactive, so whoever uses it has to set the text and switch it on.
GameObject& BuildLineTemplate(Transform& parent, float fontSize) {
    TextLook look = TextLook::Body();
    look.size = fontSize;
    look.horizontal = HorizontalAlignment::Left;
    look.face = TextLook::Face::Strong;
    Label& label = kit::MakeLabel(parent, "Line", look);
    label.rectTransform->SetSizeDelta({600.0f, fontSize * 1.4f});
    auto& element = label.gameObject().AddComponent<LayoutElement>();
    // Repeats the rect's height for layout groups, which size children from the layout element;
    // the flexible width lets the line take up the spare room in a row.
    element.preferredHeight = fontSize * 1.4f;
    element.flexibleWidth = 1.0f;
    label.SetText("");
    label.gameObject().SetActive(false);
    return label.gameObject();
}

// Puts the parts for every kind of item on one card and hands them to ShopItem. The two name
// plates share one spot, and so do the four price areas and the free chest's timer, so parts of
// the same group would cover each other if shown together. Sibling order matters as well: what is
// added later lies over what came before.
GameObject& BuildShopItemTemplate(Transform& parent) {
    Node holder(NewRect("ShopItemTemplate", parent, false));
    kit::ButtonNode button = holder.Button(GraphicConfig::FullRectDark, "", kCardSize);
    button.Object().name = "ShopItem";
    // The card is the button's own object seen as a plain node, so everything added below becomes
    // a child of the button.
    Node card = button;
    ButtonCommon& common = button.Common();
    common.SetEnableHighlighter(true);
    auto& item = card.Object().AddComponent<ShopItem>();
    item.button = Ref<ButtonCommon>(&common);
    button.OnClick(item, &ShopItem::OnButtonPressed);

    // Backgrounds by kind, over the button's dark face.
    auto background = [&](std::string_view name, std::string_view sprite, glm::vec4 color) {
        Node node = card.Child(name);
        // The lower inset is 84 + 18 = 102 units, which ends the background where the price strip
        // begins.
        node.Fill({kInset, kPriceHeight + kInset, kInset, kInset});
        Image& image = AddImage(node.Rect(), UiAssets::Get().SpriteNamed(sprite), color);
        image.preserveAspect = false;
        return Ref<Image>(&image);
    };
    item.backgroundChests = background("BackgroundChests", "glow_radial", {0.35f, 0.5f, 1.0f, 0.55f});
    item.backgroundBlueprints = background("BackgroundBlueprints", "stripes", {0.3f, 0.55f, 1.0f, 0.35f});
    item.backgroundCurrencies = background("BackgroundCurrencies", "glow_radial", {1.0f, 0.8f, 0.3f, 0.45f});

    // The light streak, clipped to the card.
    Node sweep = card.Child("Sweep");
    sweep.Fill({8, 8, 8, 8});
    // Cuts off whatever part of the streaks lies outside this rect, which is 8 units smaller than
    // the card on each side.
    sweep.Object().AddComponent<RectMask2D>();
    Node streak = sweep.Child("Streak");
    // The extra length makes up for the tilt. On a card 500 units high the streak is 650 long, and
    // at 18 degrees it still spans about 618 vertically, so its ends stay out of sight.
    streak.Place(Anchor::Center, {90, kCardSize.y * 1.3f});
    streak.Rect().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, -18))));
    Image& streakImage = AddImage(streak.Rect(), UiAssets::Get().SpriteNamed("shine"), {1, 1, 1, 0.16f});
    streakImage.preserveAspect = false;
    streak.Object().SetActive(false);
    item.shortReflex = Ref<Image>(&streakImage);
    Node thin = sweep.Child("LongStreak");
    thin.Place(Anchor::Center, {kThinStreakWidth, kCardSize.y * 1.3f});
    thin.Rect().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, -18))));
    Image& thinImage = AddImage(thin.Rect(), UiAssets::Get().SpriteNamed("shine"), {1, 1, 1, 0.12f});
    thinImage.preserveAspect = false;
    thin.Object().SetActive(false);
    item.longReflex = Ref<Image>(&thinImage);

    // Pictures.
    auto pictureRoot = [&](std::string_view name) {
        // Both holders get the same rect, from 24 to 294 units below the card's top, and start
        // empty.
        Node node = card.Child(name);
        node.Place(Anchor::Top, {kCardSize.x - 40.0f, kPictureHeight}, {0, -24});
        return Ref<RectTransform>(&node.Rect());
    };
    item.prefabRoot = pictureRoot("Picture");
    item.chestPrefabRoot = pictureRoot("ChestPicture");

    // Name plate of cars, blueprints and chests.
    Node plate = card.Child("NamePlate");
    // The offset is 84 + 18 + 8 = 110, so the plate covers 110 to 206 units above the card's
    // bottom, just clear of the price strip, which ends at 102.
    plate.Place(Anchor::Bottom, {kCardSize.x - 2 * kInset, kPlateHeight}, {0, kPriceHeight + kInset + 8});
    item.nameContainer = Ref<RectTransform>(&plate.Rect());
    Node plateBack = plate.Child("Background");
    item.nameBackground = Ref<Image>(&Flat(plateBack, theme::kNavyLight));
    TextLook upper = TextLook::Caption();
    upper.face = TextLook::Face::Heading;
    upper.upperCase = true;
    upper.size = 28;
    upper.horizontal = HorizontalAlignment::Left;
    // The insets split the 96-unit plate into two lines: this one gets the upper 36 units (96 - 54
    // - 6) and the name the lower 58 (96 - 4 - 34). The two areas overlap by 8 units, so larger
    // fonts need new insets.
    item.upperTitleLabel = Ref<Label>(&ValueLabel(plate, "UpperTitle", upper, {22, 54, 16, 6}));
    TextLook name = TextLook::Heading();
    name.size = 44;
    name.horizontal = HorizontalAlignment::Left;
    name.glow = glm::vec4(0.0f);
    item.nameLabel = Ref<Label>(&ValueLabel(plate, "Name", name, {22, 4, 16, 34}));

    // Name plate of currency packs: the amount, large.
    Node amount = card.Child("Amount");
    // Uses the same rect as NamePlate; currency packs have this plate in its place.
    amount.Place(Anchor::Bottom, {kCardSize.x - 2 * kInset, kPlateHeight}, {0, kPriceHeight + kInset + 8});
    item.hardSoftNameContainer = Ref<RectTransform>(&amount.Rect());
    TextLook amountLook = TextLook::Value();
    amountLook.size = 64;
    amountLook.glow = {1, 1, 1, 0.25f};
    item.hardSoftNameLabel = Ref<Label>(&ValueLabel(amount, "AmountLabel", amountLook));

    // The strip that names the car of a blueprint or car-chest offer.
    Node info = card.Child("Info");
    // Covers 18 to 68 units below the top, which overlaps the picture's upper part; it is added
    // after the picture holders so that it lies over them.
    info.Place(Anchor::Top, {kCardSize.x - 2 * kInset, 50}, {0, -kInset});
    Flat(info, {0, 0, 0, 0.55f}, 2.4f);
    TextLook infoLook = TextLook::Caption();
    infoLook.face = TextLook::Face::Strong;
    infoLook.size = 28;
    item.infoContainer = Ref<RectTransform>(&info.Rect());
    item.infoLabel = Ref<Label>(&ValueLabel(info, "InfoLabel", infoLook, {12, 2, 12, 2}));

    // Price areas, one per item type.
    auto priceArea = [&](std::string_view areaName, glm::vec4 color) {
        Node area = card.Child(areaName);
        // All the price areas share this rect, so only the one that fits the item should be
        // active.
        area.Place(Anchor::Bottom, {kCardSize.x - 2 * kInset, kPriceHeight}, {0, kInset});
        Flat(area, color);
        return area;
    };
    TextLook price = TextLook::ButtonText();
    price.size = 46;
    Node instant = priceArea("InstantPrice", theme::kPistachio);
    // Copied after the size is set, so it keeps 46 and differs from the price look only in its
    // material.
    TextLook dark = price;
    dark.material = "dark";
    item.instantPrizeContainer = Ref<RectTransform>(&instant.Rect());
    item.instantLabel = Ref<Label>(&ValueLabel(instant, "InstantLabel", dark));
    Node priced = priceArea("PricedPrice", theme::kTeal);
    item.pricedPrizeContainer = Ref<RectTransform>(&priced.Rect());
    item.pricedLabel = Ref<Label>(&ValueLabel(priced, "PricedLabel", price));
    Node video = priceArea("VideoPrice", theme::kPistachio);
    item.videoPrizeContainer = Ref<RectTransform>(&video.Rect());
    Node videoIcon = video.Child("VideoIcon");
    videoIcon.Place(Anchor::Left, {64, 64}, {28, 0});
    AddImage(videoIcon.Rect(), ShopArt().SpriteNamed("video"), {1, 1, 1, 1});
    Node videoLabel = video.Localized("Free", dark);
    // Inset on the left alone, to make room for the icon. The wording is the same key as the free
    // price, so the icon is what tells the two apart.
    videoLabel.Fill({80, 0, 0, 0});
    Node free = priceArea("FreePrice", theme::kPistachio);
    item.freePrizeContainer = Ref<RectTransform>(&free.Rect());
    free.Localized("Free", dark).Fill();

    // The free chest's wait for its next video, over the price.
    auto& timer = card.Object().AddComponent<ShopItemFreeChestTimer>();
    // Copies the handle from the item, so this has to come after item.button is filled.
    timer.button = item.button;
    Node wait = card.Child("FreeChestTimer");
    // Same rect as the price areas and added after them, so while active it covers whichever price
    // is showing.
    wait.Place(Anchor::Bottom, {kCardSize.x - 2 * kInset, kPriceHeight}, {0, kInset});
    Flat(wait, theme::kNavyDeep);
    TextLook waitLook = TextLook::Value();
    waitLook.size = 36;
    timer.container = Ref<RectTransform>(&wait.Rect());
    timer.label = Ref<Label>(&ValueLabel(wait, "TimerLabel", waitLook, {12, 4, 12, 4}));
    wait.Object().SetActive(false);

    // Sold: the card darkens under a stamp.
    Node sold = card.Child("Sold");
    // Has no sprite, only a near-black tint at 60 percent alpha that dims the parts added before
    // it.
    Image& shade = AddImage(sold.Rect(), nullptr, {0.01f, 0.02f, 0.06f, 0.6f});
    shade.preserveAspect = false;
    Node stamp = sold.Child("Stamp");
    stamp.Place(Anchor::Center, {300, 90}, {0, 30});
    stamp.Rect().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 0, 10))));
    Image& stampImage = AddImage(stamp.Rect(), ShopArt().SpriteNamed("sold"), {1, 1, 1, 1});
    stampImage.preserveAspect = false;
    TextLook soldLook = TextLook::ButtonText();
    soldLook.size = 48;
    stamp.Localized("ShopSold", soldLook).Fill({10, 4, 10, 4});
    sold.Object().SetActive(false);
    item.soldContainer = Ref<RectTransform>(&sold.Rect());

    // The highlight of a deep link.
    Node mark = card.Child("Mark");
    // Reaches 30 units past the card on each side, so the glow frames the card from outside. The
    // image is sliced, which keeps its corners in shape at the card's size.
    mark.Fill({-30, -30, -30, -30});
    Image& markImage = AddImage(mark.Rect(), UiAssets::Get().SpriteNamed("button_glow"), theme::kTealBright, true);
    markImage.SetMaterial(UiAssets::Get().AdditiveMaterial({1, 1, 1, 1}));
    mark.Object().SetActive(false);
    item.markRect = Ref<Image>(&markImage);

    // Cards lie in the shop's grid at their design size.
    auto& element = card.Object().AddComponent<LayoutElement>();
    element.preferredWidth = kCardSize.x;
    element.preferredHeight = kCardSize.y;
    // Returns the card itself, not the inactive holder around it.
    return card.Object();
}

}  // namespace sv::shoplayout

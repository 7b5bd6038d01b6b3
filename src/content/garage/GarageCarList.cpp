/*
 * Builds the garage's horizontal strip of cars: a clipped scroll area, one car button that serves
 * as the template, and the marker for new players. The parts are made first and the CarSelector
 * last, because it receives references to the template, the scroll area and the row. Each button
 * carries its own CarSelectorButton, which holds the pieces that vary from car to car, such as the
 * picture, the rating, the lock and the badge.
 */
#include "content/garage/GarageCarList.h"

#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "menu/MenuTutorialMarker.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/garage/Notification.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"

namespace sv {

namespace {
constexpr glm::vec2 kCarButtonSize{300.0f, 210.0f};
constexpr glm::vec2 kMarkerSize{180.0f, 180.0f};
constexpr float kBadgeSize = 44.0f;  ///< The pink alert dot every badge of the garage shows.
}  // namespace

CarSelector& BuildCarSelector(kit::Node parent, GarageCarPreview* preview, glm::vec2 size, float bottom) {
    kit::Node strip = parent.Child("CarSelector").Place(kit::Anchor::Bottom, size, {0.0f, bottom});
    strip.Object().AddComponent<RectMask2D>();
    Image& catcher = strip.Object().AddComponent<Image>();
    // Fully transparent, but still a target for the pointer, so a drag that starts in a gap
    // between two buttons scrolls the strip as well.
    catcher.color = glm::vec4(0.0f);
    ScrollRect& scroll = strip.Object().AddComponent<ScrollRect>();
    scroll.vertical = false;
    kit::Node content = strip.Child("Content");
    RectTransform& contentRect = content.Rect();
    // Anchored to the left edge over the full height, with the pivot on the left, so the content
    // grows to the right as it widens and its first button stays put.
    contentRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    contentRect.SetPivot({0.0f, 0.5f});
    HorizontalLayoutGroup& row = content.Object().AddComponent<HorizontalLayoutGroup>();
    row.spacing = theme::kGap;
    row.padding = {theme::kGap, theme::kGap, 0.0f, 0.0f};
    // The width follows the row: three buttons need 900 plus two gaps and the padding at the ends.
    // Without the fitter the scroll area would not know how far it can go.
    content.Object().AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::Fit::PreferredSize;
    scroll.content = contentRect;
    scroll.viewport = strip.Rect();

    kit::ButtonNode button = content.Button(GraphicConfig{}, "", kCarButtonSize);
    button.LayoutSize(kCarButtonSize);
    CarSelectorButton& car = button.Object().AddComponent<CarSelectorButton>();
    // The preview may be null; the button's reference is then left unset.
    if (preview) car.carPreview = *preview;
    // Children are drawn in the order they are made, so this background has to come before the
    // picture and the rating, and the flash after everything else.
    kit::Node selected = button.Fill(theme::kTeal, "Selected");
    selected.AsImage()->raycastTarget = false;
    car.selectedBackground = *selected.AsImage();
    // The margins leave 280 by 164 of the 300 by 210 button, and the picture keeps its proportions
    // inside that.
    kit::Node shot = button.Child("Snapshot").Fill({10.0f, 40.0f, 10.0f, 6.0f});
    Image& snapshot = shot.Object().AddComponent<Image>();
    snapshot.preserveAspect = true;
    snapshot.raycastTarget = false;
    car.carSnapshot = snapshot;
    kit::TextLook rating = kit::TextLook::Value();
    rating.size = theme::kCaptionSize;
    kit::Node label = button.Child("Rating").Place(kit::Anchor::Bottom, {280.0f, 44.0f}, {0.0f, 4.0f});
    car.performanceLabel = *label.Value("", rating).AsLabel();
    kit::Node lock = button.Child("Lock").Place(kit::Anchor::TopRight, {64.0f, 64.0f}, {-8.0f, -8.0f});
    kit::Node lockIcon = lock.Fill(theme::kNavyDeep, "LockBack");
    lockIcon.AsImage()->raycastTarget = false;
    // The glyph lies on its backing, so that the lock leaves as a whole when the car is no longer locked.
    lockIcon.Icon(icons::kLock, 44.0f, theme::kTextSecondary);
    car.lockedIcon = *lockIcon.AsImage();
    kit::Node badge = button.Child("Badge").Place(kit::Anchor::TopLeft, {kBadgeSize, kBadgeSize}, {10.0f, -10.0f});
    kit::Node dot = badge.Picture("circle", theme::kPink);
    dot.AsImage()->raycastTarget = false;
    dot.Icon(icons::kAlert, kBadgeSize * 0.7f, theme::kTextPrimary).Fill();
    Notification& notification = button.Object().AddComponent<Notification>();
    // The container is the node around the dot and its glyph, so both come and go together. The
    // Notification sits on the button and not on the badge, so hiding the badge does not switch
    // the component off.
    notification.container = badge.Rect();
    car.notification = notification;
    // The flash that swaps in a renewed look, as when a car is unlocked.
    kit::Node flash = button.Fill(glm::vec4(1.0f), "Renewal");
    flash.AsImage()->raycastTarget = false;
    // Starts switched off, since an opaque white sheet on top would otherwise hide the whole
    // button.
    flash.Object().SetActive(false);
    car.renewAnimationRect = *flash.AsImage();
    button.OnClick(car, &CarSelectorButton::OnButtonPressed);

    // While the player is new, a pulsing ring over the owned car's button; the list moves it there.
    kit::Node marker = strip.Child("TutorialMarker").Place(kit::Anchor::Center, kMarkerSize);
    // The marker belongs to the strip and not to Content, so the row gives it no slot and it adds
    // nothing to the scroll width, while the strip's mask still clips it.
    Image& ring = marker.Object().AddComponent<Image>();
    ring.SetSprite(UiAssets::Get().SpriteNamed("ring"));
    ring.preserveAspect = true;
    ring.color = theme::kTealBright;
    ring.raycastTarget = false;
    MenuTutorialMarker& tutorial = marker.Object().AddComponent<MenuTutorialMarker>();

    CarSelector& selector = strip.Object().AddComponent<CarSelector>();
    selector._tutorialMarker = tutorial;
    selector.buttonTemplate = car;
    selector.scroll = scroll;
    selector.scrollViewport = strip.Rect();
    selector.scrollContent = contentRect;
    selector.layout = row;
    return selector;
}

}  // namespace sv

#include "content/racehud/RaceHudLayout.h"

#include "content/racehud/HudArt.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "content/ui/WidgetKit.h"
#include "engine/math/Quaternions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "racehud/hud/Countdown.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDBar.h"
#include "racehud/hud/HUDBoost.h"
#include "racehud/hud/HUDCarOverlay.h"
#include "racehud/hud/HUDCarTrick.h"
#include "racehud/hud/HUDCrossLine.h"
#include "racehud/hud/HUDDamage.h"
#include "racehud/hud/HUDFlash.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDPause.h"
#include "racehud/hud/HUDPosition.h"
#include "racehud/hud/HUDRaceProgression.h"
#include "racehud/hud/HUDRoadSignal.h"
#include "racehud/hud/HUDStartTachometer.h"
#include "racehud/hud/HUDTextGauges.h"
#include "racehud/hud/HUDTouchSwallow.h"
#include "racehud/hud/HUDTricks.h"
#include "racehud/hud/HUDTricksSide.h"
#include "racehud/hud/HUDTutorial.h"
#include "racehud/hud/PlayerInfoBillboard.h"
#include "racehud/hud/PlayerInfoCanvases.h"
#include "racehud/hud/PlayerInfoPoleContainer.h"
#include "racehud/hud/PlayerInfoRacePosition.h"
#include "racehud/results/LeaderboardResume.h"
#include "racehud/results/ResultWorldCanvas.h"
#include "racehud/results/TricksResume.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/animation/CanvasAnimation.h"
#include "ui/mask/GraphicMaskAnimator.h"
#include "ui/mask/GraphicMaskRect.h"

namespace sv {

namespace {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

// The HUD's layout, canvas units at 1920 x 1080.
constexpr int kHudSortingOrder = 10;
constexpr float kEdge = 36.0f;  ///< Inset of every corner group from the screen's edges.
constexpr glm::vec2 kPositionPlate{330.0f, 150.0f};
constexpr glm::vec2 kClockPlate{300.0f, 96.0f};
constexpr glm::vec2 kProgressSize{720.0f, 40.0f};
constexpr float kProgressGap = 40.0f;  ///< Between the strip and the plates beside it.
constexpr glm::vec2 kSpeedPlate{420.0f, 190.0f};
constexpr float kBoostButtonSize = 230.0f;
constexpr glm::vec2 kNitroPlate{450.0f, 110.0f};
constexpr glm::vec2 kTrickRow{470.0f, 70.0f};
constexpr int kTrickRows = 4;
constexpr glm::vec2 kDialSize{420.0f, 420.0f};
constexpr float kTachometerFadeSeconds = 0.35f;
constexpr glm::vec2 kDamagePlate{450.0f, 96.0f};
constexpr float kCountdownSize = 230.0f;
constexpr glm::vec2 kCardSize{620.0f, 190.0f};
constexpr glm::vec2 kStandingsSize{1280.0f, 800.0f};
constexpr float kStandingsRaise = 60.0f;  ///< Canvas units above the centre, clear of the buttons below.
constexpr glm::vec2 kRowSize{1180.0f, 96.0f};
constexpr glm::vec2 kTrickResumeRow{560.0f, 86.0f};
constexpr int kTrickResumeSlots = 8;

constexpr const char* kMusicGlyph = "\uF387";  ///< A note, in the icon font.
constexpr float kWorldCanvasScale = 0.02f;
constexpr float kGridCardScale = 0.006f;  ///< Units per canvas unit of the cards over the grid.     ///< Units per
                                          ///< canvas unit of the finishing-position sign.
constexpr glm::vec4 kPlaceGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr glm::vec4 kPlaceSilver{0.86f, 0.9f, 0.98f, 1.0f};
constexpr glm::vec4 kPlaceBronze{1.0f, 0.6f, 0.33f, 1.0f};

RectTransform& NewRect(std::string_view name, Transform& parent, bool active = true) {
    GameObject& go = GameObject::CreateWith<RectTransform>(name, &parent, active);
    return static_cast<RectTransform&>(go.transform());
}

Node At(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset = {0, 0}) {
    Node n(NewRect(name, parent.Rect()));
    n.Place(anchor, size, offset);
    return n;
}

Image& AddImage(Node node, std::string_view sprite, glm::vec4 color = glm::vec4(1.0f), bool sliced = false) {
    Image& image = node.Object().AddComponent<Image>();
    image.raycastTarget = false;
    if (!sprite.empty()) image.SetSprite(HudArt::Get().SpriteNamed(sprite));
    image.type = sliced ? ImageType::Sliced : ImageType::Simple;
    image.color = color;
    return image;
}

/// The slanted navy plate that carries a group of gauges.
Node Plate(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    Node n = At(parent, name, anchor, size, offset);
    AddImage(n, "hud_plate", glm::vec4(1.0f), true);
    return n;
}

Label& MakeText(Node parent, std::string_view name, TextLook look, Anchor anchor, glm::vec2 size,
                glm::vec2 offset = {0, 0}) {
    Label& label = kit::MakeLabel(parent.Rect(), name, look);
    Node(*label.rectTransform).Place(anchor, size, offset);
    return label;
}

TextLook Figures(float size, glm::vec4 color = theme::kTextPrimary) {
    TextLook l = TextLook::Value();
    l.size = size;
    l.color = color;
    l.autoSize = false;
    return l;
}

TextLook Heading(float size, glm::vec4 color = theme::kTextPrimary) {
    TextLook l = TextLook::Heading();
    l.size = size;
    l.color = color;
    l.autoSize = true;
    return l;
}

/// A bar gauge: its empty segments, its glow and its fill, the fill cut by the gauge's share.
HUDBar& MakeBar(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    Node n = At(parent, name, anchor, size, offset);
    AddImage(At(n, "Track", Anchor::Stretch, {}), "hud_bar_track");
    HUDBar& bar = n.Object().AddComponent<HUDBar>();
    Node glow = At(n, "Glow", Anchor::Stretch, {});
    glow.Rect().Stretch({-6, -6, -6, -6});
    bar.glow = AddImage(glow, "hud_bar");
    bar.filledBars = AddImage(At(n, "Fill", Anchor::Stretch, {}), "hud_bar");
    return bar;
}

/// Every graphic of a subtree that is not part of a button stops catching touches.
void PassTouches(Transform& root) {
    for (Graphic* g : root.gameObject().GetComponentsInChildren<Graphic>(true)) {
        if (!g->GetComponentInParent<Selectable>(true)) g->raycastTarget = false;
    }
}

/// A triggered fade of an object's canvas group, sliding in from (or out to) an offset.
CanvasAnimation& AddFade(GameObject& object, bool in, glm::vec3 slide, float seconds) {
    if (!object.GetComponent<CanvasGroup>()) object.AddComponent<CanvasGroup>();
    CanvasAnimation& a = object.AddComponent<CanvasAnimation>();
    a.isActiveOnEnable = false;
    a.isActive = false;
    a.useUnscaledTime = false;
    a.AffectCanvasGroup = true;
    a.TimeAniAlpha = seconds;
    a.initial_Alpha = in ? 0.0f : 1.0f;
    a.target_Alpha = in ? 1.0f : 0.0f;
    a._tipoEaseAlpha = CanvasAnimation::Ease::linear;
    if (slide != glm::vec3(0.0f)) {
        a.TimeAniPosition = seconds;
        a.isOffsetPosition = true;
        a.initial_Position = in ? slide : glm::vec3(0.0f);
        a.target_Position = in ? glm::vec3(0.0f) : slide;
        a._tipoEasePosition = in ? CanvasAnimation::Ease::easeOutCubic : CanvasAnimation::Ease::easeInCubic;
    }
    if (!in) a.HideObjectOnFinish = object;
    return a;
}

/// An in and an out fade for one object.
CanvasAnimationInOutWrapper& AddInOut(GameObject& object, glm::vec3 slide, float seconds) {
    CanvasAnimationInOutWrapper& w = object.AddComponent<CanvasAnimationInOutWrapper>();
    w.inAnimation = AddFade(object, true, slide, seconds);
    w.outAnimation = AddFade(object, false, slide, seconds);
    return w;
}

void PlaceStyles(PlayerInfoRacePosition& badge, int numberSize, int suffixSize) {
    const glm::vec4 tops[4] = {kPlaceGold, kPlaceSilver, kPlaceBronze, theme::kTextPrimary};
    for (int i = 0; i < 4; ++i) {
        auto& p = badge.places[static_cast<std::size_t>(i)];
        p.sizeLabel = numberSize;
        p.sizeSuffixLabel = suffixSize;
        p.gradientText = {tops[i], tops[i] * glm::vec4(0.78f, 0.78f, 0.78f, 1.0f)};
        p.gradientGlow = {tops[i], tops[i]};
    }
}

PlayerInfoRacePosition& MakeBadge(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset,
                                  int numberSize, int suffixSize) {
    Node root = At(parent, name, anchor, size, offset);
    PlayerInfoRacePosition& badge = root.Object().AddComponent<PlayerInfoRacePosition>();
    TextLook look = Heading(static_cast<float>(numberSize));
    look.autoSize = false;
    look.glow = {0.0f, 0.0f, 0.0f, 0.6f};
    look.horizontal = HorizontalAlignment::Left;
    look.upperCase = false;
    Label& label = MakeText(root, "Label", look, Anchor::Stretch, {});
    badge.label = label;
    badge.root = root.Rect();
    PlaceStyles(badge, numberSize, suffixSize);
    return badge;
}

// The in-race groups.

void BuildTopBar(Node panel, HUD& hud) {
    Node bar = At(panel, "TopBar", Anchor::Stretch, {});
    bar.Object().SetActive(false);
    hud.topBar = bar.Rect();

    Node plate = Plate(bar, "Position", Anchor::TopLeft, kPositionPlate, {kEdge, -kEdge});
    hud.carRacePosition = MakeBadge(plate, "Badge", Anchor::Left, {200, 130}, {40, 4}, 110, 54);
    HUDPosition& position = plate.Object().AddComponent<HUDPosition>();
    position.totalPlayers =
        MakeText(plate, "Total", Figures(48, theme::kTextSecondary), Anchor::BottomRight, {100, 64}, {-34, 22});
    HUDPercentage& percentage = plate.Object().AddComponent<HUDPercentage>();
    percentage.label =
        MakeText(plate, "Percentage", Figures(34, theme::kTealBright), Anchor::TopRight, {110, 44}, {-30, -22});

    // The strip fills the room between the position and the clock, whatever the screen's width.
    Node progress = At(bar, "Progress", Anchor::Top, kProgressSize, {0, -kEdge - 8});
    progress.Rect().SetAnchors({0, 1}, {1, 1});
    progress.Rect().SetOffsetMin({kEdge + kPositionPlate.x + kProgressGap, -kEdge - 8 - kProgressSize.y});
    progress.Rect().SetOffsetMax({-(kEdge + theme::kCloseButtonSize + 24 + kClockPlate.x + kProgressGap), -kEdge - 8});
    AddImage(At(progress, "Background", Anchor::Stretch, {}), "hud_plate", glm::vec4(1.0f), true);
    Node strip = At(progress, "Strip", Anchor::Stretch, {});
    strip.Rect().Stretch({40, 12, 40, 12});
    AddImage(At(strip, "Line", Anchor::Stretch, {}), "", {0.24f, 0.43f, 0.69f, 0.7f});
    Node marker = At(strip, "Marker", Anchor::Stretch, {});
    Slider& slider = marker.Object().AddComponent<Slider>();
    slider.interactable = false;
    Node fillArea = At(marker, "FillArea", Anchor::Stretch, {});
    Node fill = At(fillArea, "Fill", Anchor::Stretch, {});
    AddImage(fill, "", theme::kTeal);
    slider.fillRect = fill.Rect();
    Node handle = At(marker, "Handle", Anchor::Stretch, {});
    handle.Rect().SetSizeDelta({34, 34});
    AddImage(handle, "hud_ring", theme::kTealBright);
    slider.handleRect = handle.Rect();
    HUDRaceProgression& progression = progress.Object().AddComponent<HUDRaceProgression>();
    progression.slider = slider;
    progression.ghostCarColor = theme::kPink;

    Node clock = Plate(bar, "Clock", Anchor::TopRight, kClockPlate, {-kEdge - theme::kCloseButtonSize - 24, -kEdge});
    HUDCronometer& cronometer = clock.Object().AddComponent<HUDCronometer>();
    cronometer.label = MakeText(clock, "Time", Figures(50), Anchor::Stretch, {});

    // The pause button comes with the race view, in the corner beside the clock.
    kit::ButtonNode pause = bar.IconButton(icons::kPause, GraphicConfig::FullRectBase, theme::kCloseButtonSize);
    pause.Place(Anchor::TopRight, {theme::kCloseButtonSize, theme::kCloseButtonSize}, {-kEdge, -kEdge});
    pause.OnClick(hud, &HUD::OnPauseButtonPressed);
    hud.pauseButton = pause.Common().button;
}

void BuildLeftBar(Node panel, HUD& hud) {
    Node bar = At(panel, "LeftBar", Anchor::Left, {kTrickRow.x, kTrickRow.y * kTrickRows + 30.0f}, {kEdge, 60});
    bar.Object().SetActive(false);
    hud.leftBar = bar.Rect();
    HUDTricksSide& side = bar.Object().AddComponent<HUDTricksSide>();
    for (int i = 0; i < kTrickRows; ++i) {
        Node row = At(bar, "Row", Anchor::Top, kTrickRow, {0, -static_cast<float>(i) * (kTrickRow.y + 10.0f)});
        row.Object().AddComponent<GraphicMaskRect>();
        HUDTrickSideRow& r = row.Object().AddComponent<HUDTrickSideRow>();
        Node plate = At(row, "Plate", Anchor::Stretch, {});
        r.maskRectangle = AddImage(plate, "hud_plate", glm::vec4(1.0f), true);
        Node accent = At(row, "Accent", Anchor::Left, {10, kTrickRow.y - 16}, {14, 0});
        r.sideImage = AddImage(accent, "", theme::kTeal);
        TextLook look = Heading(36);
        look.horizontal = HorizontalAlignment::Left;
        look.glow.w = 0.0f;
        r.label = MakeText(row, "Label", look, Anchor::Stretch, {});
        r.label->rectTransform->Stretch({44, 6, 20, 6});
        r.label->GetTextMesh()->SetSpriteSheet(UiAssets::Get().InlineSprites());
        auto animator = [&](GraphicMaskAnimator::Action action, GraphicMaskAnimator::Direction direction) {
            auto& a = row.Object().AddComponent<GraphicMaskAnimator>();
            a.animateOnEnable = false;
            a.action = action;
            a.direction = direction;
            a.fillDuration = 0.3f;
            a.fadeDuration = 0.3f;
            a.disableOnFinish = action == GraphicMaskAnimator::Action::Hide;
            a.maskEnabledOnFinish = action == GraphicMaskAnimator::Action::Hide;
            return Ref<GraphicMaskAnimator>(&a);
        };
        r.startAnimator = animator(GraphicMaskAnimator::Action::Show, GraphicMaskAnimator::Direction::RIGHT);
        r.prizeAnimator = animator(GraphicMaskAnimator::Action::Show, GraphicMaskAnimator::Direction::UP);
        r.hideAnimator = animator(GraphicMaskAnimator::Action::Hide, GraphicMaskAnimator::Direction::LEFT);
        r.trickMaterial = UiAssets::Get().UiMaterial(glm::vec4(1.0f));
        r.prizeMaterial = UiAssets::Get().UiMaterial(theme::kGold);
        row.Object().SetActive(false);
        side.rows.emplace_back(r);
    }
}

void BuildBottomBar(Node panel, HUD& hud) {
    Node bar = At(panel, "BottomBar", Anchor::Stretch, {});
    bar.Object().SetActive(false);
    hud.bottomBar = bar.Rect();

    Node speedo = Plate(bar, "Speed", Anchor::BottomLeft, kSpeedPlate, {kEdge, kEdge});
    HUDTextSpeed& speed = speedo.Object().AddComponent<HUDTextSpeed>();
    TextLook big = Figures(112);
    big.horizontal = HorizontalAlignment::Right;
    speed.label = MakeText(speedo, "Value", big, Anchor::TopLeft, {210, 120}, {30, -10});
    TextLook unit = Heading(30, theme::kTextSecondary);
    unit.horizontal = HorizontalAlignment::Left;
    unit.glow.w = 0.0f;
    unit.upperCase = false;
    speed.unitLabel = MakeText(speedo, "Unit", unit, Anchor::TopLeft, {90, 40}, {248, -74});
    HUDGears& gears = speedo.Object().AddComponent<HUDGears>();
    Node gearBox = At(speedo, "Gear", Anchor::TopRight, {74, 74}, {-40, -24});
    AddImage(gearBox, "hud_ring", theme::kTeal);
    gears.label = MakeText(gearBox, "Value", Figures(50, theme::kTealBright), Anchor::Stretch, {});
    HUDBarTachometer& tacho = speedo.Object().AddComponent<HUDBarTachometer>();
    HUDBar& rpm = MakeBar(speedo, "Rpm", Anchor::Bottom, {330, 34}, {-6, 24});
    rpm.barsFirstColor = theme::kTeal;
    rpm.barsSecondColor = theme::kTeal;
    rpm.barsThirdColor = theme::kGold;
    rpm.barsFourthColor = theme::kPink;
    rpm.glowFirstColor = rpm.glowSecondColor = rpm.glowThirdColor = rpm.glowFourthColor = {1, 1, 1, 0.15f};
    tacho.bar = rpm;

    Node boost =
        At(bar, "Boost", Anchor::BottomRight, {kBoostButtonSize, kBoostButtonSize}, {-kEdge - 20, kEdge + 130});
    HUDBoostButton& button = boost.Object().AddComponent<HUDBoostButton>();
    button.canvasGroup = boost.Object().AddComponent<CanvasGroup>();
    AddImage(At(boost, "Face", Anchor::Stretch, {}), "hud_boost");
    Node ring = At(boost, "Fill", Anchor::Stretch, {});
    Image& fill = AddImage(ring, "hud_ring", theme::kTealBright);
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = 2;
    button.fillImage = fill;
    // The bolt's two looks are texts of the icon font; the button shows one or the other.
    Node empty = boost.Icon(icons::kBolt, 110, theme::kGrey);
    Node full = boost.Icon(icons::kBolt, 110, theme::kGold);
    empty.Object().name = "Empty";
    full.Object().name = "Full";
    button.emptyImage = empty.Object().GetComponent<Text>();
    button.fullImage = full.Object().GetComponent<Text>();
    button.labelPercentage =
        MakeText(boost, "Percentage", Figures(34, theme::kTextSecondary), Anchor::Bottom, {120, 44}, {0, 22});
    Button& press = boost.Object().AddComponent<Button>();
    press.pressedScale = 0.92f;
    Image& hit = boost.Object().AddComponent<Image>();
    hit.color = {0, 0, 0, 0};
    press.targetGraphic = hit;
    button.button = press;
    press.onClick.Subscribe(&hud, &HUD::OnBoostButtonPressed);
    hud.boostButton = button;

    Node nitro = Plate(bar, "Nitro", Anchor::BottomRight, kNitroPlate, {-kEdge, kEdge});
    nitro.Icon(icons::kBolt, 76, theme::kTealBright).Place(Anchor::Left, {80, 80}, {34, 0});
    HUDBoost& tank = nitro.Object().AddComponent<HUDBoost>();
    tank.bar = MakeBar(nitro, "Tank", Anchor::Right, {300, 40}, {-40, 0});
    tank.bar->barsFirstColor = tank.bar->barsSecondColor = theme::kTeal;
    tank.bar->barsThirdColor = tank.bar->barsFourthColor = theme::kTealBright;
    tank.bar->glowFirstColor = tank.bar->glowSecondColor = tank.bar->glowThirdColor =
        tank.bar->glowFourthColor = {0.45f, 0.97f, 0.86f, 0.3f};
    tank.bar->redAdder = tank.bar->greenAdder = tank.bar->blueAdder = -0.35f;

    // The damage indicator above it: hidden while the car is intact.
    Node damage = Plate(bar, "Damage", Anchor::BottomRight, kDamagePlate, {-kEdge, kEdge + kNitroPlate.y + 16});
    HUDDamage& indicator = damage.Object().AddComponent<HUDDamage>();
    indicator.canvasGroup = damage.Object().AddComponent<CanvasGroup>();
    Node icon = At(damage, "Icon", Anchor::Left, {76, 76}, {30, 0});
    indicator.iconBackground = AddImage(icon, "hud_ring", theme::kTextPrimary);
    icon.Icon(icons::kWrench, 46, theme::kTextPrimary);
    indicator.startColor = theme::kTextPrimary;
    indicator.endColor = theme::kPink;
    indicator.iconBackgroundBlinkColor = {0.35f, 0.05f, 0.12f, 1.0f};
    HUDBar& damageBar = MakeBar(damage, "Bar", Anchor::Right, {300, 36}, {-40, 0});
    damageBar.barsFirstColor = theme::kGold;
    damageBar.barsSecondColor = theme::kGold;
    damageBar.barsThirdColor = {1.0f, 0.5f, 0.1f, 1.0f};
    damageBar.barsFourthColor = theme::kPink;
    damageBar.glowFirstColor = damageBar.glowSecondColor = damageBar.glowThirdColor =
        damageBar.glowFourthColor = {1.0f, 0.4f, 0.4f, 0.2f};
    indicator.bar = damageBar;
    CanvasAnimation& in = AddFade(damage.Object(), true, {200, 0, 0}, 0.3f);
    CanvasAnimation& out = AddFade(damage.Object(), false, {200, 0, 0}, 0.3f);
    out.HideObjectOnFinish.Reset();  // It stays in place, see-through, ready to come in again.
    in.OnFinished.Subscribe(&indicator, &HUDDamage::CanvasAnimationDidFinished);
    out.OnFinished.Subscribe(&indicator, &HUDDamage::CanvasAnimationDidFinished);
    indicator.inAnimation = in;
    indicator.outAnimation = out;
}

void BuildStartTachometer(Node panel, HUD& hud) {
    Node root = At(panel, "StartTachometer", Anchor::BottomRight, kDialSize, {-kEdge - 20, kEdge});
    Node background = At(root, "Background", Anchor::Stretch, {});
    AddImage(background, "hud_dial");
    Node dial = At(root, "Dial", Anchor::Stretch, {});
    HUDStartTachometer& tacho = dial.Object().AddComponent<HUDStartTachometer>();
    tacho.needleMinAngle = -120.0f;
    tacho.needleMaxAngle = 120.0f;
    auto zone = [&](const char* name, glm::vec4 color) {
        Node z = At(dial, name, Anchor::Stretch, {});
        z.Rect().Stretch({4, 4, 4, 4});
        Image& i = AddImage(z, "hud_ring", color);
        i.type = ImageType::Filled;
        i.fillMethod = FillMethod::Radial360;
        i.fillOrigin = 2;
        return Ref<Image>(&i);
    };
    tacho.imageFastStartGoodLow = zone("GoodLow", {1.0f, 0.5f, 0.0f, 0.9f});
    tacho.imageFastStartPerfect = zone("Perfect", {0.2f, 1.0f, 0.4f, 1.0f});
    tacho.imageFastStartGoodHigh = zone("GoodHigh", {1.0f, 0.5f, 0.0f, 0.9f});
    Node numbers = At(dial, "Scale", Anchor::Stretch, {});
    tacho.imageNumbers = AddImage(numbers, "hud_dial_7000");
    tacho.spriteNumbers7000 = HudArt::Get().SpriteNamed("hud_dial_7000");
    tacho.spriteNumbers8000 = HudArt::Get().SpriteNamed("hud_dial_8000");
    tacho.spriteNumbers9000 = HudArt::Get().SpriteNamed("hud_dial_9000");
    Node bright = At(dial, "Bright", Anchor::Stretch, {});
    bright.Rect().Stretch({110, 110, 110, 110});
    bright.Rect().SetLocalRotation(EulerToQuat({0.0f, 0.0f, -tacho.needleMinAngle}));
    Image& curved = AddImage(bright, "hud_ring", glm::vec4(1.0f));
    curved.type = ImageType::Filled;
    curved.fillMethod = FillMethod::Radial360;
    curved.fillOrigin = 2;
    tacho.curvedBright = curved;
    tacho.curvedBar = curved;
    tacho.curvedBarMinFillAmount = 0.0f;
    tacho.curvedBarMaxFillAmount = 240.0f / 360.0f;
    Node needle = At(dial, "Needle", Anchor::Center, {0, 0});
    Node needleArt = At(needle, "Art", Anchor::Bottom, {26, 180}, {0, -14});
    AddImage(needleArt, "hud_needle");
    tacho.needleRoot = needle.Rect();
    TextLook rpm = Figures(64);
    tacho.text = MakeText(dial, "Rpm", rpm, Anchor::Center, {260, 80}, {0, -96});
    TextLook guide = Heading(40);
    tacho.guide = MakeText(dial, "Guide", guide, Anchor::Top, {520, 64}, {0, 70});
    // A glow round the dial while the gas is held.
    Node held = At(dial, "GasGlow", Anchor::Stretch, {});
    held.Rect().Stretch({-14, -14, -14, -14});
    AddImage(held, "hud_ring", {0.45f, 0.97f, 0.86f, 0.8f});
    held.Rect().SetAsFirstSibling();
    tacho.gasPedalGlow = held.Rect();
    // The hint beside the dial, shown until the player first holds the gas.
    Node pedal = At(root, "GasPedal", Anchor::Left, {300, 96}, {-320, -120});
    Node warning = At(pedal, "Warning", Anchor::Stretch, {});
    AddImage(warning, "hud_plate", glm::vec4(1.0f), true);
    TextLook hold = Heading(36, theme::kTealBright);
    MakeText(warning, "Hint", hold, Anchor::Stretch, {}).SetText(LocalizationUtil::Get("hud.holdToRev"));
    hud.startTachometerGasPedalGlowWarning = warning.Rect();
    hud.startTachometerBackgroundAnimations = AddInOut(background.Object(), {0, -120, 0}, kTachometerFadeSeconds);
    hud.startTachometerAnimations = AddInOut(dial.Object(), {0, -120, 0}, kTachometerFadeSeconds);
    hud.startTachometerGasPedalAnimations = AddInOut(pedal.Object(), {160, 0, 0}, kTachometerFadeSeconds);
}

void BuildCarGroups(Node panel, HUD& hud) {
    Node overlay = At(panel, "CarOverlay", Anchor::BottomLeft, {180, 60});
    overlay.Rect().SetAnchors({0, 0}, {0, 0});
    overlay.Rect().SetPivot({0.5f, 0.0f});
    HUDCarOverlay& carOverlay = overlay.Object().AddComponent<HUDCarOverlay>();
    carOverlay.offset = {0.0f, 0.6f, 0.0f};
    HUDBoostOverlay& boostOverlay = overlay.Object().AddComponent<HUDBoostOverlay>();
    boostOverlay.rootCanvasGroup = overlay.Object().AddComponent<CanvasGroup>();
    boostOverlay.bar = MakeBar(overlay, "Bar", Anchor::Bottom, {170, 22}, {0, 0});
    boostOverlay.bar->overrideBarColor = true;
    boostOverlay.bar->filledBarsColor = theme::kTealBright;
    boostOverlay.bar->glowColor = {0.45f, 0.97f, 0.86f, 0.3f};
    boostOverlay.readyLabel =
        MakeText(overlay, "Ready", Heading(34, theme::kPistachio), Anchor::Top, {240, 44}, {0, 8});
    hud.carOverlay = carOverlay;

    Node trick = At(panel, "CarTrick", Anchor::Center, {420, 150});
    HUDCarTrick& carTrick = trick.Object().AddComponent<HUDCarTrick>();
    carTrick.canvasGroup = trick.Object().AddComponent<CanvasGroup>();
    carTrick.labelTitle = MakeText(trick, "Title", Heading(40), Anchor::Top, {420, 56}, {0, -140});
    carTrick.labelValue = MakeText(trick, "Value", Figures(64), Anchor::Top, {420, 76}, {0, -190});
    hud.carTrick = carTrick;

    Node banner = At(panel, "StartBanner", Anchor::Top, {640, 110}, {0, -kEdge - 70});
    HUDTricks& tricks = panel.Object().AddComponent<HUDTricks>();
    banner.Object().AddComponent<CanvasGroup>();
    tricks.root = banner.Rect();
    tricks.imageBackground = AddImage(banner, "hud_plate", glm::vec4(1.0f), true);
    tricks.textTrickName = MakeText(banner, "Name", Heading(54), Anchor::Left, {440, 90}, {40, 0});
    tricks.textTrickQuantity =
        MakeText(banner, "Quantity", Figures(54, theme::kGold), Anchor::Right, {150, 90}, {-30, 0});
}

/// A mask sweep of the pause panel: in from the left, out to the right, on real time.
GraphicMaskAnimator& AddPanelSweep(GameObject& frame, GraphicMaskAnimator::Action action) {
    auto& a = frame.AddComponent<GraphicMaskAnimator>();
    a.animateOnEnable = false;
    a.action = action;
    a.direction = action == GraphicMaskAnimator::Action::Show ? GraphicMaskAnimator::Direction::RIGHT
                                                              : GraphicMaskAnimator::Direction::LEFT;
    a.fillDuration = theme::kWindowSweepSeconds;
    a.fadeDuration = theme::kWindowWipeFadeSeconds;
    a.fillEase = action == GraphicMaskAnimator::Action::Show ? Ease::OutCubic : Ease::InCubic;
    a.maskEnabledOnFinish = action == GraphicMaskAnimator::Action::Hide;
    return a;
}

void BuildPause(Node screen, HUDManager& manager) {
    Node root = At(screen, "Pause", Anchor::Stretch, {});
    Node dim = root.Fill(theme::kDim, "Dim");
    dim.AsImage()->raycastTarget = true;  // The race under the pause takes no taps.
    HUDPause& pause = root.Object().AddComponent<HUDPause>();
    Node frame = At(root, "Frame", Anchor::Center, theme::kDialogSize);
    frame.Object().AddComponent<GraphicMaskRect>();
    auto& sweeps = frame.Object().AddComponent<GraphicMaskAnimatorInOutWrapper>();
    sweeps.inAnimator = AddPanelSweep(frame.Object(), GraphicMaskAnimator::Action::Show);
    sweeps.outAnimator = AddPanelSweep(frame.Object(), GraphicMaskAnimator::Action::Hide);
    pause.maskAnimator = sweeps;
    Node body = frame.Panel("Panel", Anchor::Stretch, {0, 0});

    Node page = At(body, "Main", Anchor::Stretch, {});
    pause._pauseContainer = page.Rect();
    Node title = page.Title("hud.paused");
    title.Place(Anchor::Top, {900, 100}, {0, -40});
    auto option = [&](const char* glyph, float y, auto method, Ref<Image>& icon, Ref<Label>& label) {
        kit::ButtonNode b = page.Button(GraphicConfig::FullRectBase, "", {760, 110});
        b.Place(Anchor::Top, {760, 110}, {0, y});
        b.OnClick(pause, method);
        Node glyphNode = b.Icon(glyph, 64, theme::kTextPrimary);
        glyphNode.Place(Anchor::Left, {90, 90}, {30, 0});
        Node iconBack = At(b, "Back", Anchor::Left, {90, 90}, {30, 0});
        icon = AddImage(iconBack, "hud_ring", theme::kTeal);
        iconBack.Rect().SetAsFirstSibling();
        TextLook look = Heading(44);
        look.horizontal = HorizontalAlignment::Left;
        look.upperCase = false;
        label = MakeText(b, "Value", look, Anchor::Left, {560, 90}, {150, 0});
    };
    option(kMusicGlyph, -170, &HUDPause::OnMusicPressed, pause._musicIcon, pause._musicLabel);
    option(icons::kSound, -295, &HUDPause::OnSoundPressed, pause._soundIcon, pause._soundLabel);
    Ref<Image> unitsIcon;
    option(icons::kSpeed, -420, &HUDPause::OnUnitSystemPressed, unitsIcon, pause._unitSystemLabel);
    Node buttons = At(page, "Buttons", Anchor::Bottom, {1000, theme::kButtonHeight}, {0, 50});
    kit::ButtonNode quit = buttons.SecondaryButton("hud.quit");
    quit.Place(Anchor::Left, {theme::kButtonWidth, theme::kButtonHeight}, {20, 0});
    quit.WithIcon(icons::kQuit).OnClick(pause, &HUDPause::OnQuitPressed);
    kit::ButtonNode resume = buttons.PrimaryButton("hud.resume");
    resume.Place(Anchor::Right, {theme::kButtonWidth, theme::kButtonHeight}, {-20, 0});
    resume.WithIcon(icons::kPlay).OnClick(pause, &HUDPause::OnResumePressed).OnBackKey();

    Node confirm = At(body, "Confirm", Anchor::Stretch, {});
    pause._exitConfirmationContainer = confirm.Rect();
    confirm.Title("hud.quitTitle").Place(Anchor::Top, {900, 100}, {0, -60});
    Node text = confirm.Body("hud.quitBody");
    text.Place(Anchor::Center, {860, 180}, {0, 40});
    Node confirmButtons = At(confirm, "Buttons", Anchor::Bottom, {1000, theme::kButtonHeight}, {0, 50});
    kit::ButtonNode ok = confirmButtons.WarningButton("hud.quit");
    ok.Place(Anchor::Left, {theme::kButtonWidth, theme::kButtonHeight}, {20, 0});
    ok.OnClick(pause, &HUDPause::OnQuitOKPressed);
    kit::ButtonNode cancel = confirmButtons.PrimaryButton("hud.quitCancel");
    cancel.Place(Anchor::Right, {theme::kButtonWidth, theme::kButtonHeight}, {-20, 0});
    cancel.OnClick(pause, &HUDPause::OnQuitCancelPressed).OnBackKey();
    confirm.Object().SetActive(false);

    root.Object().SetActive(false);
    manager.hudPauseRoot = root.Rect();
}

void BuildTutorial(Node screen, HUDManager& manager) {
    Node root = At(screen, "Tutorial", Anchor::Stretch, {});
    HUDTutorial& tutorial = root.Object().AddComponent<HUDTutorial>();
    Node message = Plate(root, "Message", Anchor::Top, {1100, 150}, {0, -200});
    TextLook look = Heading(50);
    look.wrapping = true;
    tutorial.messageLabel = MakeText(message, "Text", look, Anchor::Stretch, {});
    tutorial.messageLabel->rectTransform->Stretch({70, 16, 70, 16});
    tutorial.messageRoot = message.Rect();
    message.Object().SetActive(false);
    Node steer = At(root, "Steer", Anchor::Center, {1100, 412}, {0, -80});
    AddImage(steer, "hud_steer", {1, 1, 1, 0.92f});
    tutorial.tutorialSteerRoot = steer.Rect();
    steer.Object().SetActive(false);
    Node nitro = At(root, "Nitro", Anchor::Center, {240, 400}, {0, -60});
    AddImage(nitro, "hud_swipe", {1, 1, 1, 0.92f});
    tutorial.tutorialNitroRoot = nitro.Rect();
    nitro.Object().SetActive(false);
    root.Object().SetActive(false);
    manager.hudTutorialRoot = root.Rect();
}

void BuildTricksResume(Node screen, HUDManager& manager) {
    Node panel = screen.Panel("TricksResume", Anchor::Center, kStandingsSize);
    GameObject& object = panel.Rect().Parent()->gameObject();
    dynamic_cast<RectTransform&>(object.transform()).SetAnchoredPosition({0, kStandingsRaise});
    TricksResume& tricks = object.AddComponent<TricksResume>();
    panel.Title("hud.tricksTitle").Place(Anchor::Top, {900, 100}, {0, -40});
    TextLook rank = Heading(110, theme::kGold);
    rank.autoSize = false;
    rank.upperCase = false;
    tricks._positionLabel = MakeText(panel, "Rank", rank, Anchor::TopLeft, {260, 140}, {60, -30});

    // The row template and one slot per row, in two columns.
    Node rowTemplate = At(panel, "RowTemplate", Anchor::Center, kTrickResumeRow);
    rowTemplate.Object().AddComponent<GraphicMaskRect>();
    TrickRow& row = rowTemplate.Object().AddComponent<TrickRow>();
    AddImage(At(rowTemplate, "Plate", Anchor::Stretch, {}), "hud_plate", glm::vec4(1.0f), true);
    row._icon = AddImage(At(rowTemplate, "Icon", Anchor::Left, {70, 70}, {30, 0}), "hud_ring", theme::kTeal);
    TextLook name = Heading(38);
    name.horizontal = HorizontalAlignment::Left;
    name.glow.w = 0.0f;
    row._text = MakeText(rowTemplate, "Name", name, Anchor::Left, {300, 80}, {110, 0});
    TextLook money = Figures(44, theme::kTealBright);
    money.horizontal = HorizontalAlignment::Right;
    row._currency = MakeText(rowTemplate, "Money", money, Anchor::Right, {150, 80}, {-30, 0});
    auto& reveal = rowTemplate.Object().AddComponent<GraphicMaskAnimator>();
    reveal.animateOnEnable = false;
    reveal.direction = GraphicMaskAnimator::Direction::RIGHT;
    reveal.fillDuration = 0.35f;
    reveal.fadeDuration = 0.45f;
    row._animator = reveal;
    rowTemplate.Object().SetActive(false);
    tricks.rowTemplate = row;
    for (int i = 0; i < kTrickResumeSlots; ++i) {
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kTrickResumeRow.x * 0.5f + 14.0f);
        float y = 190.0f - static_cast<float>(i / 2) * (kTrickResumeRow.y + 18.0f);
        tricks._trickRowContainers.emplace_back(At(panel, "Slot", Anchor::Center, kTrickResumeRow, {x, y}).Rect());
    }

    // The total, and the offer to triple it.
    Node total = At(panel, "Total", Anchor::Bottom, {kStandingsSize.x - 120, 130}, {0, 180});
    TextLook caption = Heading(40, theme::kTextSecondary);
    caption.horizontal = HorizontalAlignment::Left;
    MakeText(total, "Caption", caption, Anchor::Left, {260, 60}, {20, 0}).SetText(LocalizationUtil::Get("hud.total"));
    TextLook big = Figures(96, theme::kGold);
    big.horizontal = HorizontalAlignment::Left;
    tricks._quantityLabel = MakeText(total, "Quantity", big, Anchor::Left, {360, 120}, {260, 0});
    Node triple = At(total, "Triple", Anchor::Right, {540, 130}, {0, 0});
    tricks._x3CanvasGroup = triple.Object().AddComponent<CanvasGroup>();
    TextLook x3 = Figures(72, theme::kPistachio);
    x3.horizontal = HorizontalAlignment::Right;
    tricks._x3quantityLabel = MakeText(triple, "Tripled", x3, Anchor::Left, {260, 100}, {0, 0});
    kit::ButtonNode video = triple.ReadyButton("");
    video.Place(Anchor::Right, {240, theme::kButtonHeight}, {0, 0});
    video.WithIcon(icons::kPlay).OnClick(tricks, &TricksResume::OnVideoButtonPressed);
    TextLook add = Figures(40, theme::kTextOnLight);
    tricks._addQuantityLabel = MakeText(video, "Add", add, Anchor::Center, {160, 60}, {30, 0});
    tricks._videoButton = video.Common();
    for (int i = 0; i < 3; ++i) {
        Node arrow = At(triple, "Arrow", Anchor::Right, {40, 40}, {-250.0f - static_cast<float>(i) * 30.0f, 0});
        Image& a = AddImage(arrow, "hud_marker", theme::kPistachio);
        tricks._arrows.emplace_back(a);
    }
    kit::ButtonNode next = panel.PrimaryButton("hud.continue");
    next.Place(Anchor::Bottom, {theme::kButtonWidth, theme::kButtonHeight}, {0, 40});
    next.OnClick(tricks, &TricksResume::OnContinuePressed);
    tricks._continueButton = next.Common();
    object.SetActive(false);
    manager.tricksResume = tricks;
}

}  // namespace

GameObject& BuildResultWorldCanvas(Transform* parent) {
    GameObject& go = GameObject::CreateWith<RectTransform>("ResultWorldCanvas", parent, false);
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    Node root(static_cast<RectTransform&>(go.transform()));
    root.Rect().SetSizeDelta({900, 520});
    root.Rect().SetLocalScale(glm::vec3(kWorldCanvasScale));
    ResultWorldCanvas& sign = go.AddComponent<ResultWorldCanvas>();
    sign._canvasGroup = go.AddComponent<CanvasGroup>();
    Node masks = At(root, "Masks", Anchor::Stretch, {});
    masks.Object().AddComponent<GraphicMaskRect>();
    auto& wrapper = masks.Object().AddComponent<GraphicMaskAnimatorInOutWrapper>();
    auto sweep = [&](GraphicMaskAnimator::Action action) {
        auto& a = masks.Object().AddComponent<GraphicMaskAnimator>();
        a.animateOnEnable = false;
        a.action = action;
        a.direction = GraphicMaskAnimator::Direction::UP;
        a.fillDuration = 0.4f;
        a.fadeDuration = 0.5f;
        return Ref<GraphicMaskAnimator>(&a);
    };
    wrapper.inAnimator = sweep(GraphicMaskAnimator::Action::Show);
    wrapper.outAnimator = sweep(GraphicMaskAnimator::Action::Hide);
    sign._masksWrapper = wrapper;
    auto side = [&](const char* name, Ref<RectTransform>& container, Ref<Label>& label, Ref<Label>& suffix,
                    Ref<RectTransform>& squares) {
        Node c = At(masks, name, Anchor::Stretch, {});
        container = c.Rect();
        AddImage(c, "hud_plate", glm::vec4(1.0f), true);
        TextLook big = Heading(360);
        big.autoSize = false;
        big.glow = {theme::kTealBright.x, theme::kTealBright.y, theme::kTealBright.z, 0.7f};
        big.horizontal = HorizontalAlignment::Right;
        label = MakeText(c, "Position", big, Anchor::Left, {460, 460}, {40, 0});
        TextLook small = Heading(150, theme::kTealBright);
        small.autoSize = false;
        small.upperCase = false;
        small.horizontal = HorizontalAlignment::Left;
        suffix = MakeText(c, "Suffix", small, Anchor::Left, {300, 200}, {520, 70});
        Node sq = At(c, "Squares", Anchor::Bottom, {820, 60}, {0, 40});
        squares = sq.Rect();
        for (int i = 0; i < 6; ++i) {
            AddImage(At(sq, "Square", Anchor::Left, {44, 44}, {static_cast<float>(i) * 140.0f + 30.0f, 0}), "",
                     i % 2 == 0 ? theme::kTeal : theme::kGold);
        }
    };
    side("Left", sign._leftContainer, sign._leftLabel, sign._leftSuffixLabel, sign._leftSquaresContainer);
    side("Right", sign._rightContainer, sign._rightLabel, sign._rightSuffixLabel, sign._rightSquaresContainer);
    sign._effectsContainer = At(root, "Effects", Anchor::Stretch, {}).Rect();
    sign._squareEffect = HudArt::Get().SpriteNamed("hud_ring");
    return go;
}

GameObject& BuildPlayerInfoCanvases(Transform* parent) {
    GameObject& root = GameObject::Create("PlayerInfoCanvases", parent, false);
    PlayerInfoCanvases& canvases = root.AddComponent<PlayerInfoCanvases>();
    GameObject& go = GameObject::CreateWith<RectTransform>("PlayerInfoCanvas", &root.transform(), false);
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    Node card(static_cast<RectTransform&>(go.transform()));
    card.Rect().SetSizeDelta(kCardSize);
    card.Rect().SetLocalScale(glm::vec3(kGridCardScale));
    PlayerInfoCanvas& info = go.AddComponent<PlayerInfoCanvas>();
    AddImage(At(card, "Plate", Anchor::Stretch, {}), "hud_plate", glm::vec4(1.0f), true);
    auto text = [&](const char* name, float size, glm::vec4 color, glm::vec2 offset) {
        Text& t = At(card, name, Anchor::TopLeft, {420, size * 1.3f}, offset).Object().AddComponent<Text>();
        t.SetFont(UiAssets::Get().HeadingFont());
        t.SetMaterial(UiAssets::Get().TextMaterial("light"));
        t.SetFontSize(size);
        t.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
        t.SetWrapping(false);
        t.color = color;
        return Ref<Text>(&t);
    };
    info.textPlayerName = text("Name", 54, theme::kTextPrimary, {190, -24});
    info.textCarBrand = text("Brand", 34, theme::kTealBright, {190, -100});
    info.textCarModel = text("Model", 34, theme::kTextSecondary, {190, -140});
    info.imagePlayerCountryFlag = AddImage(At(card, "Flag", Anchor::Left, {110, 74}, {40, 0}), "");
    info.imageCarBrand = AddImage(At(card, "Logo", Anchor::TopRight, {60, 60}, {-30, -110}), "");
    canvases.infoTemplate = info;
    return root;
}

GameObject& BuildPlayerInfoBillboardTemplate(Transform* parent) {
    GameObject& go = GameObject::CreateWith<RectTransform>("PlayerInfoBillboard", parent, false);
    Node node(static_cast<RectTransform&>(go.transform()));
    node.Place(Anchor::BottomLeft, {300, 90});
    node.Rect().SetPivot({0.5f, 0.0f});
    PlayerInfoBillboard& billboard = go.AddComponent<PlayerInfoBillboard>();
    billboard.rootCanvasGroup = go.AddComponent<CanvasGroup>();
    Node root = At(node, "Root", Anchor::Stretch, {});
    billboard.root = root.Rect();
    Node names = At(root, "Name", Anchor::Top, {300, 44});
    billboard.nameAndCountryCanvasGroup = names.Object().AddComponent<CanvasGroup>();
    Node flag = At(names, "Flag", Anchor::Left, {52, 36}, {0, 0});
    billboard.imagePlayerCountry = AddImage(flag, "");
    Text& name = At(names, "Text", Anchor::Left, {240, 44}, {60, 0}).Object().AddComponent<Text>();
    name.SetFont(UiAssets::Get().HeadingFont());
    name.SetMaterial(UiAssets::Get().TextMaterial("light"));
    name.SetFontSize(34);
    name.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    name.SetWrapping(false);
    billboard.textPlayerName = name;
    billboard.racePosition = MakeBadge(root, "Position", Anchor::Bottom, {160, 50}, {0, 0}, 46, 26);
    return go;
}

HUDManager& BuildRaceHud() {
    Node screen = Node::Screen("HUD", kHudSortingOrder);
    GameObject& root = screen.Object();
    root.SetActive(false);
    HUDManager& manager = root.AddComponent<HUDManager>();

    Node game = At(screen, "Game", Anchor::Stretch, {});
    CanvasGroup& gameGroup = game.Object().AddComponent<CanvasGroup>();
    gameGroup.SetEnabled(false);
    manager.hudGameRoot = game.Rect();
    manager.hudGameCanvasGroup = gameGroup;

    Node panel = At(game, "RaceHUD", Anchor::Stretch, {});
    HUD& hud = panel.Object().AddComponent<HUD>();
    manager.hud = hud;
    Node billboards = At(panel, "Billboards", Anchor::Stretch, {});
    hud.playerInfoBillboardContainer = billboards.Rect();
    BuildCarGroups(panel, hud);
    BuildTopBar(panel, hud);
    BuildLeftBar(panel, hud);
    BuildBottomBar(panel, hud);
    BuildStartTachometer(panel, hud);

    // The road sign floats in the world ahead of the car.
    GameObject& sign = GameObject::Create("RoadSignal");
    HUDRoadSignal& signal = sign.AddComponent<HUDRoadSignal>();
    signal.container = GameObject::Create("Container", &sign.transform()).transform();
    hud.roadSignal = signal;

    // The grid card.
    Node cards = At(game, "GridCard", Anchor::Bottom, {screen.Rect().Size().x, kCardSize.y}, {0, kEdge});
    cards.Rect().SetAnchors({0, 0}, {1, 0});
    cards.Rect().SetSizeDelta({-2 * kEdge, kCardSize.y});
    HorizontalLayoutGroup& row = cards.Object().AddComponent<HorizontalLayoutGroup>();
    PlayerInfoPoleContainer& pole = cards.Object().AddComponent<PlayerInfoPoleContainer>();
    pole.layout = row;
    Node card = Plate(cards, "Card", Anchor::BottomLeft, kCardSize, {0, 0});
    card.LayoutSize(kCardSize);
    PlayerInfoPole& info = card.Object().AddComponent<PlayerInfoPole>();
    auto cardText = [&](const char* name, TextLook look, glm::vec2 size, glm::vec2 offset) {
        look.horizontal = HorizontalAlignment::Left;
        look.glow.w = 0.0f;
        return Ref<Text>(MakeText(card, name, look, Anchor::TopLeft, size, offset).GetTextMesh());
    };
    Node photo = At(card, "Photo", Anchor::Left, {130, 130}, {40, 0});
    photo.Icon(icons::kAccount, 92, theme::kTextSecondary);  // Seen through the ring when the racer has no photo.
    info.imagePhoto = AddImage(At(photo, "Picture", Anchor::Stretch, {}), "hud_ring", theme::kTeal);
    info.imagePlayerCountryFlag = AddImage(At(card, "Flag", Anchor::TopLeft, {66, 44}, {190, -34}), "");
    info.textPlayerName = cardText("Name", Heading(54), {360, 64}, {268, -24});
    info.textCarBrand = cardText("Brand", Heading(34, theme::kTealBright), {380, 44}, {194, -100});
    info.textCarModel = cardText("Model", Heading(34, theme::kTextSecondary), {380, 44}, {194, -140});
    info.imageCarBrand = AddImage(At(card, "Logo", Anchor::TopRight, {60, 60}, {-30, -110}), "");
    pole.infoRoot = card.Rect();
    pole.info = info;
    card.Object().SetActive(false);
    manager.poleContainer = pole;

    // The countdown.
    Node count = At(game, "Countdown", Anchor::Center, {900, 300}, {0, 250});
    Countdown& countdown = count.Object().AddComponent<Countdown>();
    TextLook numbers = Heading(kCountdownSize, theme::kTextPrimary);
    numbers.autoSize = false;
    numbers.glow = {theme::kTealBright.x, theme::kTealBright.y, theme::kTealBright.z, 0.7f};
    countdown.label = MakeText(count, "Label", numbers, Anchor::Center, {900, 300});
    countdown.animationLabelColorFrom = theme::kTealBright;
    countdown.animationLabelColorTo = theme::kTextPrimary;
    Node clockRing = At(count, "Clock", Anchor::Center, {360, 360});
    Image& clock = AddImage(clockRing, "hud_ring", theme::kTeal);
    clock.type = ImageType::Filled;
    clock.fillMethod = FillMethod::Radial360;
    clock.fillOrigin = 2;
    countdown.radialCounter = clock;
    clockRing.Object().SetActive(false);

    // The finish banner.
    Node cross = At(game, "CrossLine", Anchor::Center, {900, 240}, {0, 180});
    HUDCrossLine& crossLine = cross.Object().AddComponent<HUDCrossLine>();
    AddImage(At(cross, "Chequer", Anchor::Top, {900, 40}), "hud_finish", {1, 1, 1, 0.9f});
    crossLine.racePosition = MakeBadge(cross, "Position", Anchor::Center, {420, 170}, {80, -20}, 160, 70);
    crossLine.finishLabel = MakeText(cross, "Finish", Heading(110), Anchor::Center, {900, 170}, {0, -20});
    crossLine.finishLabel->SetText(LocalizationUtil::Get("hud.finish"));
    cross.Object().SetActive(false);
    manager.crossLine = crossLine;

    Node boostFlash = At(game, "BoostFlash", Anchor::BottomLeft, {260, 260});
    manager.boostFlash = AddImage(boostFlash, "hud_ring", theme::kTealBright);
    boostFlash.Object().SetActive(false);

    // The start and continue buttons.
    kit::ButtonNode start = screen.PrimaryButton("hud.start");
    start.Place(Anchor::Bottom, {theme::kButtonWidth, theme::kButtonHeight}, {0, kEdge - 12});
    start.OnClick(manager, &HUDManager::OnStartGameTap);
    start.Object().SetActive(false);
    manager.startGameButton = start.Object();
    kit::ButtonNode next = screen.PrimaryButton("hud.continue");
    next.Place(Anchor::BottomRight, {theme::kButtonWidth, theme::kButtonHeight}, {-kEdge, kEdge - 12});
    next.OnClick(manager, &HUDManager::OnContinueTap);
    next.Object().SetActive(false);
    manager.continueButton = next.Object();

    // The standings.
    Node standings = screen.Panel("Standings", Anchor::Center, kStandingsSize);
    GameObject& standingsObject = standings.Rect().Parent()->gameObject();
    dynamic_cast<RectTransform&>(standingsObject.transform()).SetAnchoredPosition({0, kStandingsRaise});
    LeaderboardResume& board = standingsObject.AddComponent<LeaderboardResume>();
    Node header = At(standings, "Header", Anchor::Top, {kStandingsSize.x - 80, 150}, {0, -30});
    board.textHeaderCupTitle =
        MakeText(header, "Title", TextLook::Title(), Anchor::TopLeft, {800, 90}, {150, 0}).GetTextMesh();
    board.textHeaderCupSubtitle =
        MakeText(header, "Subtitle", Heading(40, theme::kTextSecondary), Anchor::BottomLeft, {800, 56}, {150, 0})
            .GetTextMesh();
    board.imageCupLogo = AddImage(At(header, "Logo", Anchor::Left, {130, 130}), "");
    Node columns = At(standings, "Columns", Anchor::Top, {kRowSize.x, 50}, {0, -190});
    auto column = [&](const char* key, float x, float width) {
        TextLook look = Heading(30, theme::kTextSecondary);
        look.glow.w = 0.0f;
        Label& l = MakeText(columns, key, look, Anchor::Left, {width, 50}, {x, 0});
        l.SetText(LocalizationUtil::Get(key));
        return l.GetTextMesh();
    };
    board.textHeaderPlayerRank = column("hud.columnRank", 20, 110);
    board.textHeaderPlayerName = column("hud.columnName", 230, 360);
    board.textHeaderPlayerCar = column("hud.columnCar", 600, 300);
    board.textHeaderPlayerTime = column("hud.columnTime", 600, 300);
    board.textHeaderPlayerPoints = column("hud.columnPoints", 940, 220);
    Node rows = At(standings, "Rows", Anchor::Top, {kRowSize.x, kRowSize.y * 6}, {0, -250});
    VerticalLayoutGroup& list = rows.Object().AddComponent<VerticalLayoutGroup>();
    list.spacing = 10;
    list.childAlignment = TextAnchor::UpperCenter;
    board.playersContent = rows.Rect();

    Node rowTemplate = At(standings, "RowTemplate", Anchor::Top, kRowSize);
    rowTemplate.LayoutSize(kRowSize);
    rowTemplate.Object().AddComponent<GraphicMaskRect>();
    LeaderboardPlayerRow& rowBehaviour = rowTemplate.Object().AddComponent<LeaderboardPlayerRow>();
    rowBehaviour.backgroundEven =
        AddImage(At(rowTemplate, "Even", Anchor::Stretch, {}), "hud_plate", {0.6f, 0.75f, 1.0f, 0.9f}, true);
    rowBehaviour.backgroundOdd =
        AddImage(At(rowTemplate, "Odd", Anchor::Stretch, {}), "hud_plate", {0.45f, 0.55f, 0.8f, 0.9f}, true);
    rowBehaviour.backgroundPlayer =
        AddImage(At(rowTemplate, "Player", Anchor::Stretch, {}), "hud_plate", {0.55f, 1.6f, 1.45f, 1.0f}, true);
    auto rowText = [&](const char* name, TextLook look, float x, float width) {
        look.glow.w = 0.0f;
        look.horizontal = HorizontalAlignment::Left;
        return Ref<Text>(MakeText(rowTemplate, name, look, Anchor::Left, {width, kRowSize.y}, {x, 0}).GetTextMesh());
    };
    rowBehaviour.textPlayerPosition = rowText("Position", Figures(58), 40, 100);
    rowBehaviour.playerFlag = AddImage(At(rowTemplate, "Flag", Anchor::Left, {66, 44}, {150, 0}), "");
    rowBehaviour.textPlayerName = rowText("Name", Heading(44), 230, 360);
    rowBehaviour.playerCarBrand = AddImage(At(rowTemplate, "Brand", Anchor::Left, {60, 60}, {560, 0}), "");
    rowBehaviour.textPlayerCar = rowText("Car", Heading(34, theme::kTextSecondary), 600, 320);
    rowBehaviour.textPlayerTime = rowText("Time", Figures(46), 600, 320);
    rowBehaviour.textPlayerCurrentPoints = rowText("Points", Figures(46), 940, 120);
    rowBehaviour.textPlayerPointsToAdd = rowText("PointsToAdd", Figures(46, theme::kPistachio), 1060, 120);
    rowBehaviour.playerPhoto = AddImage(At(rowTemplate, "Photo", Anchor::Right, {80, 80}, {-10, 0}), "");
    auto& reveal = rowTemplate.Object().AddComponent<GraphicMaskAnimator>();
    reveal.animateOnEnable = true;
    reveal.action = GraphicMaskAnimator::Action::Show;
    reveal.direction = GraphicMaskAnimator::Direction::RIGHT;
    reveal.fillDuration = 0.35f;
    reveal.fadeDuration = 0.35f;
    reveal.delay = 0.2f;
    rowBehaviour.animator = reveal;
    rowTemplate.Object().SetActive(false);
    board.rowTemplate = rowBehaviour;
    standingsObject.SetActive(false);
    manager.leaderboardResume = board;

    BuildTricksResume(screen, manager);

    // The buttons lie over the panels they lead on from.
    start.Object().transform().SetAsLastSibling();
    next.Object().transform().SetAsLastSibling();
    BuildPause(screen, manager);
    BuildTutorial(screen, manager);
    // The race's pictures and texts let touches through to the touch driver below; only buttons take them.
    PassTouches(game.Rect());
    PassTouches(*manager.hudTutorialRoot);

    // Full-screen layers: the tap catcher, then the flash over everything.
    Node catcher = At(screen, "TouchSwallow", Anchor::Stretch, {});
    Image& catchImage = AddImage(catcher, "", {0, 0, 0, 0});
    catchImage.raycastTarget = true;
    manager.touchSwallow = catcher.Object().AddComponent<HUDTouchSwallow>();
    catcher.Object().SetActive(false);
    Node flash = At(screen, "Flash", Anchor::Stretch, {});
    HUDFlash& flashBehaviour = flash.Object().AddComponent<HUDFlash>();
    flashBehaviour.image = AddImage(flash, "", {0, 0, 0, 1});
    flashBehaviour.fade = flash.Object().AddComponent<CanvasGroup>();
    flashBehaviour.fade->blocksRaycasts = false;
    flash.Object().SetActive(false);
    manager.flash = flashBehaviour;
    return manager;
}

}  // namespace sv

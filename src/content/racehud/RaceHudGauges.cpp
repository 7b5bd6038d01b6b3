/*
 * Builds the gauges seen during a race as a tree of UI nodes and gives the HUD the references it
 * runs them by. BuildRaceGauges is the way in: it calls one builder per group, and each hangs its
 * nodes under the same panel, adds the gauge components, fills in their labels, bars and images,
 * and stores handles in `hud`. No speed, damage or nitro level is read here. The top, left and
 * bottom bars are left inactive. The nitro tank takes two steps: its bar first, then the effects
 * laid over that bar.
 */
#include "content/racehud/RaceHudParts.h"

#include "app/audio/SoundBank.h"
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
#include "engine/ui/UIParticles.h"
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

namespace sv::hudlayout {

namespace {

// The in-race groups.

void BuildTopBar(Node panel, HUD& hud) {
    Node bar = At(panel, "TopBar", Anchor::Stretch, {});
    // Hidden from the start; the HUD gets the rect below as its handle on the whole bar, so the
    // gauges inside appear and vanish together.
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
    // Anchored to both top corners, the strip takes its width from the two offsets below. The x of
    // kProgressSize no longer counts, while its y still gives the height.
    progress.Rect().SetAnchors({0, 1}, {1, 1});
    progress.Rect().SetOffsetMin({kEdge + kPositionPlate.x + kProgressGap, -kEdge - 8 - kProgressSize.y});
    // The right margin adds up what stands there: the edge, the pause button, 24 units, the clock
    // plate and a gap. The clock's own offset uses the same button size and 24, so a change to one
    // has to be made in the other.
    progress.Rect().SetOffsetMax({-(kEdge + theme::kCloseButtonSize + 24 + kClockPlate.x + kProgressGap), -kEdge - 8});
    AddImage(At(progress, "Background", Anchor::Stretch, {}), "hud_plate", glm::vec4(1.0f), true);
    Node strip = At(progress, "Strip", Anchor::Stretch, {});
    strip.Rect().Stretch({40, 12, 40, 12});
    AddImage(At(strip, "Line", Anchor::Stretch, {}), "", {0.24f, 0.43f, 0.69f, 0.7f});
    Node marker = At(strip, "Marker", Anchor::Stretch, {});
    Slider& slider = marker.Object().AddComponent<Slider>();
    // The slider only displays progress: the player can't drag it.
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
    // Ghost cars get a colour of their own, apart from the teal of the strip's fill and handle.
    progression.ghostCarColor = theme::kPink;

    Node clock = Plate(bar, "Clock", Anchor::TopRight, kClockPlate, {-kEdge - theme::kCloseButtonSize - 24, -kEdge});
    HUDCronometer& cronometer = clock.Object().AddComponent<HUDCronometer>();
    cronometer.label = MakeText(clock, "Time", Figures(50), Anchor::Stretch, {});

    // The pause button comes with the race view, in the corner beside the clock; the back key presses it while it
    // shows (the pause panel's own buttons take the key once it opens).
    kit::ButtonNode pause = bar.IconButton(icons::kPause, GraphicConfig::FullRectBase, theme::kCloseButtonSize);
    // Button and clock hang from the same corner: the button fills the first kCloseButtonSize
    // units in from the edge, and the clock starts 24 units further in.
    pause.Place(Anchor::TopRight, {theme::kCloseButtonSize, theme::kCloseButtonSize}, {-kEdge, -kEdge});
    pause.OnClick(hud, &HUD::OnPauseButtonPressed).OnBackKey();
    hud.pauseButton = pause.Common().button;
}

void BuildLeftBar(Node panel, HUD& hud) {
    // The extra 30 units hold the 10-unit gaps between up to four rows; a fifth row would reach
    // below the bar.
    Node bar = At(panel, "LeftBar", Anchor::Left, {kTrickRow.x, kTrickRow.y * kTrickRows + 30.0f}, {kEdge, 60});
    bar.Object().SetActive(false);
    hud.leftBar = bar.Rect();
    HUDTricksSide& side = bar.Object().AddComponent<HUDTricksSide>();
    for (int i = 0; i < kTrickRows; ++i) {
        // Rows are stacked downwards from the top, each a row height plus 10 further down. With
        // rows 60 high, for instance, the third (i = 2) would sit at -140.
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
        // The wider inset on the left keeps the text clear of the accent stripe, which stands 14
        // units in and is 10 wide.
        r.label->rectTransform->Stretch({44, 6, 20, 6});
        // Lets the label draw the UI's inline sprites amid its text.
        r.label->GetTextMesh()->SetSpriteSheet(UiAssets::Get().InlineSprites());
        // Makes one mask animation on the row. Three of them end up on the same object, so looking
        // one up by type could not tell them apart; the row keeps a reference to each instead.
        auto animator = [&](GraphicMaskAnimator::Action action, GraphicMaskAnimator::Direction direction) {
            auto& a = row.Object().AddComponent<GraphicMaskAnimator>();
            // Activating the row must not set off its three animations at once, so each waits to
            // be started.
            a.animateOnEnable = false;
            a.action = action;
            a.direction = direction;
            a.fillDuration = 0.3f;
            a.fadeDuration = 0.3f;
            // Both finish flags are true for the hide animation alone; the start and prize
            // animations, being of the Show kind, get false for both.
            a.disableOnFinish = action == GraphicMaskAnimator::Action::Hide;
            a.maskEnabledOnFinish = action == GraphicMaskAnimator::Action::Hide;
            return Ref<GraphicMaskAnimator>(&a);
        };
        r.startAnimator = animator(GraphicMaskAnimator::Action::Show, GraphicMaskAnimator::Direction::RIGHT);
        r.prizeAnimator = animator(GraphicMaskAnimator::Action::Show, GraphicMaskAnimator::Direction::UP);
        r.hideAnimator = animator(GraphicMaskAnimator::Action::Hide, GraphicMaskAnimator::Direction::LEFT);
        // Two materials made up front, white for the trick and gold for its prize, so the row can
        // change its look without building one.
        r.trickMaterial = UiAssets::Get().UiMaterial(glm::vec4(1.0f));
        r.prizeMaterial = UiAssets::Get().UiMaterial(theme::kGold);
        // Deactivated only after its parts are in place; a row stays out of sight until a trick
        // needs it.
        row.Object().SetActive(false);
        // Added from top to bottom, so an index in `rows` is also the row's place on the screen.
        side.rows.emplace_back(r);
    }
}

/// Sparks that a moving emitter sheds behind it: soft additive dots that shrink and fade.
UIParticles& AddSparks(Node parent, std::string_view name, std::string_view sprite, glm::vec4 color) {
    // The emitter is a point without size. Only what both kinds of sparks share is set here; rate,
    // lifetime, speed and the area of birth are left to the caller.
    Node n = At(parent, name, Anchor::Center, {0, 0});
    UIParticles& sparks = n.Object().AddComponent<UIParticles>();
    // Sparks fly over the HUD and must not take touches meant for what lies beneath.
    sparks.raycastTarget = false;
    sparks.sprite = UiAssets::Get().SpriteNamed(sprite);
    sparks.SetMaterial(UiAssets::Get().AdditiveMaterial(glm::vec4(1.0f)));
    sparks.color = color;
    sparks.maxParticles = kTankSparksMax;
    return sparks;
}

/// What the nitro tank plays over its bar: sparks at the bar's end while the level moves, a flash of the whole bar
/// and a glint at its end when the nitro becomes available or full, and a pulse of the bar while it is full.
void BuildTankEffects(Node plate, HUDBoost& tank) {
    // Needs `tank.bar` to be set already. The cast is unchecked, so the bar has to be a UI object
    // with a RectTransform.
    Node bar(static_cast<RectTransform&>(tank.bar->transform()));
    auto overBar = [&](const char* name, glm::vec4 color) {
        Node n = At(bar, name, Anchor::Stretch, {});
        // Negative insets let the overlay stand out 6 units past the bar on each side, so that it
        // reads as a glow round it.
        n.Rect().Stretch({-6, -6, -6, -6});
        Image& image = AddImage(n, "hud_bar", color);
        image.SetMaterial(UiAssets::Get().AdditiveMaterial(glm::vec4(1.0f)));
        // Created switched off, so the bar looks plain until the tank turns the overlay on.
        image.SetEnabled(false);
        return Ref<Image>(&image);
    };
    tank.blink = overBar("Blink", theme::kTeal);
    tank.barFlash = overBar("Flash", theme::kTextPrimary);

    UIParticles& fill = AddSparks(plate, "FillSparks", "sparkle", theme::kTealBright);
    // 26 sparks a second, each living half a second, make about 13 alive at once; each shrinks
    // from 28 to about 8.4 units.
    fill.emissionRate = 26.0f;
    fill.lifetime = 0.5f;
    fill.startSize = 28.0f;
    fill.endSizeFactor = 0.3f;
    fill.startSpeed = {40.0f, 60.0f};  // Up and ahead, the way the level goes.
    fill.speedSpread = 45.0f;
    // Narrow and tall: sparks are born along the height of the bar's end, within its 40 units.
    fill.shapeScale = {8.0f, 30.0f};
    tank.particlesFill = fill;
    UIParticles& empty = AddSparks(plate, "EmptySparks", "glow_radial", theme::kTextPrimary);
    // Denser but shorter-lived than the fill sparks: 40 a second for 0.45 s make about 18 alive at
    // once.
    empty.emissionRate = 40.0f;
    empty.lifetime = 0.45f;
    empty.startSize = 26.0f;
    empty.endSizeFactor = 0.2f;
    empty.startSpeed = {120.0f, -10.0f};  // Spilled over the segments just burnt.
    empty.speedSpread = 40.0f;
    empty.shapeScale = {6.0f, 30.0f};
    // The colour runs to bright teal while the alpha runs to zero, so a spark takes on the bar's
    // tint as it fades out.
    empty.endColor = {theme::kTealBright.x, theme::kTealBright.y, theme::kTealBright.z, 0.0f};
    tank.particlesEmpty = empty;

    Node glint = At(plate, "EndFlash", Anchor::Center, {kTankGlintSize, kTankGlintSize});
    Image& flash = AddImage(glint, "", theme::kTealBright);
    flash.SetSprite(UiAssets::Get().SpriteNamed("sparkle"));
    flash.SetMaterial(UiAssets::Get().AdditiveMaterial(glm::vec4(1.0f)));
    flash.SetEnabled(false);
    tank.flash = flash;
}

void BuildBottomBar(Node panel, HUD& hud) {
    Node bar = At(panel, "BottomBar", Anchor::Stretch, {});
    bar.Object().SetActive(false);
    hud.bottomBar = bar.Rect();

    Node speedo = Plate(bar, "Speed", Anchor::BottomLeft, kSpeedPlate, {kEdge, kEdge});
    HUDTextSpeed& speed = speedo.Object().AddComponent<HUDTextSpeed>();
    TextLook big = Figures(112);
    // Aligned right so that the digits grow to the left, away from the unit. The value's box ends
    // at 30 + 210 = 240 and the unit starts at 248, whatever the number of digits.
    big.horizontal = HorizontalAlignment::Right;
    speed.label = MakeText(speedo, "Value", big, Anchor::TopLeft, {210, 120}, {30, -10});
    TextLook unit = Heading(30, theme::kTextSecondary);
    unit.horizontal = HorizontalAlignment::Left;
    unit.glow.w = 0.0f;
    // The unit keeps its own upper and lower case.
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
    // The last two colours leave the teal, so that high revs stand out.
    rpm.barsThirdColor = theme::kGold;
    rpm.barsFourthColor = theme::kPink;
    rpm.glowFirstColor = rpm.glowSecondColor = rpm.glowThirdColor = rpm.glowFourthColor = {1, 1, 1, 0.15f};
    tacho.bar = rpm;
    // The rpm figure sits over the bar's right end, between the speed and the bar.
    HUDTextTachometer& rpmText = speedo.Object().AddComponent<HUDTextTachometer>();
    TextLook figure = Heading(26, theme::kTextSecondary);
    figure.horizontal = HorizontalAlignment::Right;
    figure.glow.w = 0.0f;
    // The bar below is 34 high and starts at 24, so it ends at 58; the figure at 62 clears it by 4
    // units.
    rpmText.label = MakeText(speedo, "RpmValue", figure, Anchor::BottomRight, {200, 30}, {-50, 62});

    Node boost =
        At(bar, "Boost", Anchor::BottomRight, {kBoostButtonSize, kBoostButtonSize}, {-kEdge - 20, kEdge + 130});
    HUDBoostButton& button = boost.Object().AddComponent<HUDBoostButton>();
    button.audioClipBoostFull = SoundBank::Shipped().Effect(SoundBank::kHudBoostFull);
    button.canvasGroup = boost.Object().AddComponent<CanvasGroup>();
    AddImage(At(boost, "Face", Anchor::Stretch, {}), "hud_boost");
    Node ring = At(boost, "Fill", Anchor::Stretch, {});
    Image& fill = AddImage(ring, "hud_ring", theme::kTealBright);
    // Drawn as a partial ring, so the fill amount can show the nitro level as an arc round the
    // button.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = 2;
    button.fillImage = fill;
    // While the nitro can be fired the ring glows up to white and back, once a second.
    CanvasAnimation& pulse = ring.Object().AddComponent<CanvasAnimation>();
    pulse.TimeAniColor = kBoostReadyPulseSeconds;
    pulse.isLoopColor = true;
    pulse._tipoEaseColor = CanvasAnimation::Ease::customValues;
    // The curve starts and ends at 0, the bright teal, and reaches the target colour halfway, so
    // one round of the loop runs into the next without a jump.
    pulse.customCurveColor = AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    pulse.initial_color = theme::kTealBright;
    pulse.target_color = theme::kTextPrimary;
    // Switched off until the button has nitro to fire; the button reaches it through
    // `canvasAnimation`.
    pulse.SetEnabled(false);
    button.canvasAnimation = pulse;
    // The bolt's two looks are texts of the icon font; the button shows one or the other.
    Node empty = boost.Icon(icons::kBolt, 110, theme::kGrey);
    Node full = boost.Icon(icons::kBolt, 110, theme::kGold);
    // Both bolts come from the same call with the same icon, so names are given to tell them apart
    // in the tree.
    empty.Object().name = "Empty";
    full.Object().name = "Full";
    button.emptyImage = empty.Object().GetComponent<Text>();
    button.fullImage = full.Object().GetComponent<Text>();
    button.labelPercentage =
        MakeText(boost, "Percentage", Figures(34, theme::kTextSecondary), Anchor::Bottom, {120, 44}, {0, 22});
    Button& press = boost.Object().AddComponent<Button>();
    press.pressedScale = 0.92f;
    Image& hit = boost.Object().AddComponent<Image>();
    // Fully transparent: the image draws nothing but gives the press a target over the button's
    // whole square, not just over the visible ring and bolt.
    hit.color = {0, 0, 0, 0};
    press.targetGraphic = hit;
    button.button = press;
    // The press goes to the HUD rather than to the button's own component, which is left to show
    // the nitro's state.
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
    // Comes after the bar is made, because the effects hang on it and are sized from it.
    BuildTankEffects(nitro, tank);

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
    // Both directions report to the same handler, so the indicator hears of the end of either
    // move.
    in.OnFinished.Subscribe(&indicator, &HUDDamage::CanvasAnimationDidFinished);
    out.OnFinished.Subscribe(&indicator, &HUDDamage::CanvasAnimationDidFinished);
    indicator.inAnimation = in;
    indicator.outAnimation = out;
}

void BuildStartTachometer(Node panel, HUD& hud) {
    Node root = At(panel, "StartTachometer", Anchor::BottomRight, kDialSize, {-kEdge - 20, kEdge});
    // Background, dial and pedal hint are separate children because each gets its own pair of in
    // and out animations further down.
    Node background = At(root, "Background", Anchor::Stretch, {});
    AddImage(background, "hud_dial");
    Node dial = At(root, "Dial", Anchor::Stretch, {});
    HUDStartTachometer& tacho = dial.Object().AddComponent<HUDStartTachometer>();
    // The needle sweeps 240 degrees, from -120 to 120. The bright arc's start angle is taken from
    // this value, but its largest fill is written out by hand below and has to match.
    tacho.needleMinAngle = -120.0f;
    tacho.needleMaxAngle = 120.0f;
    // The three zones are full-size rings laid on one another. Only name, colour and fill kind are
    // set here; how much of the ring each covers is not.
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
    // The scales are handed over together so the tachometer can swap the picture; the 7000 one is
    // merely what the dial starts with.
    tacho.spriteNumbers7000 = HudArt().SpriteNamed("hud_dial_7000");
    tacho.spriteNumbers8000 = HudArt().SpriteNamed("hud_dial_8000");
    tacho.spriteNumbers9000 = HudArt().SpriteNamed("hud_dial_9000");
    Node bright = At(dial, "Bright", Anchor::Stretch, {});
    bright.Rect().Stretch({110, 110, 110, 110});
    // Turned by +120 degrees, the negated lowest needle angle, so that the arc begins where the
    // needle rests at its lowest.
    bright.Rect().SetLocalRotation(EulerToQuat({0.0f, 0.0f, -tacho.needleMinAngle}));
    Image& curved = AddImage(bright, "hud_ring", glm::vec4(1.0f));
    curved.type = ImageType::Filled;
    curved.fillMethod = FillMethod::Radial360;
    curved.fillOrigin = 2;
    tacho.curvedBright = curved;
    // One image serves both roles, so a change made through either reference shows in the other.
    tacho.curvedBar = curved;
    tacho.curvedBarMinFillAmount = 0.0f;
    // The needle's 240-degree sweep as a share of the full circle, about 0.667: a full arc ends at
    // the needle's highest angle.
    tacho.curvedBarMaxFillAmount = 240.0f / 360.0f;
    // A point at the dial's centre, so that turning it swings the art round the hub. The art
    // starts 14 units behind that point and, being 180 long, reaches 166 beyond it.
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
    // Made last but moved to the front of the child list, so that it is drawn behind the zones,
    // scale and needle.
    held.Rect().SetAsFirstSibling();
    tacho.gasPedalGlow = held.Rect();
    // The hint beside the dial, shown until the player first holds the gas.
    Node pedal = At(root, "GasPedal", Anchor::Left, {300, 96}, {-320, -120});
    Node warning = At(pedal, "Warning", Anchor::Stretch, {});
    AddImage(warning, "hud_plate", glm::vec4(1.0f), true);
    TextLook hold = Heading(36, theme::kTealBright);
    MakeText(warning, "Hint", hold, Anchor::Stretch, {}).SetText(LocalizationUtil::Get("hud.holdToRev"));
    // The HUD gets the inner node here, while the animations below move the outer one, so the hint
    // can be hidden without touching them.
    hud.startTachometerGasPedalGlowWarning = warning.Rect();
    // Background and dial share one offset and duration, so they move as a single picture; the
    // pedal hint moves sideways instead.
    hud.startTachometerBackgroundAnimations = AddInOut(background.Object(), {0, -120, 0}, kTachometerFadeSeconds);
    hud.startTachometerAnimations = AddInOut(dial.Object(), {0, -120, 0}, kTachometerFadeSeconds);
    hud.startTachometerGasPedalAnimations = AddInOut(pedal.Object(), {160, 0, 0}, kTachometerFadeSeconds);
}

void BuildCarGroups(Node panel, HUD& hud) {
    Node overlay = At(panel, "CarOverlay", Anchor::BottomLeft, {180, 60});
    overlay.Rect().SetAnchors({0, 0}, {0, 0});
    // With both anchors in the panel's corner, the position is a plain panel coordinate, and this
    // pivot puts it at the bottom middle. Placed at x = 500, the 180-wide overlay spans 410 to
    // 590.
    overlay.Rect().SetPivot({0.5f, 0.0f});
    HUDCarOverlay& carOverlay = overlay.Object().AddComponent<HUDCarOverlay>();
    carOverlay.offset = {0.0f, 0.6f, 0.0f};
    HUDBoostOverlay& boostOverlay = overlay.Object().AddComponent<HUDBoostOverlay>();
    boostOverlay.audioClipBoostFull = SoundBank::Shipped().Effect(SoundBank::kHudBoostFull);
    boostOverlay.rootCanvasGroup = overlay.Object().AddComponent<CanvasGroup>();
    boostOverlay.bar = MakeBar(overlay, "Bar", Anchor::Bottom, {170, 22}, {0, 0});
    // One colour for the whole bar instead of the four steps that the bottom bar's gauges use.
    boostOverlay.bar->overrideBarColor = true;
    boostOverlay.bar->filledBarsColor = theme::kTealBright;
    boostOverlay.bar->glowColor = {0.45f, 0.97f, 0.86f, 0.3f};
    boostOverlay.readyLabel =
        MakeText(overlay, "Ready", Heading(34, theme::kPistachio), Anchor::Top, {240, 44}, {0, 8});
    hud.carOverlay = carOverlay;

    Node trick = At(panel, "CarTrick", Anchor::Center, {420, 150});
    HUDCarTrick& carTrick = trick.Object().AddComponent<HUDCarTrick>();
    carTrick.canvasGroup = trick.Object().AddComponent<CanvasGroup>();
    // The group is 150 high, so its centre lies 75 below its top; a title starting 140 down hangs
    // 65 units under the centre and leaves the middle free.
    carTrick.labelTitle = MakeText(trick, "Title", Heading(40), Anchor::Top, {420, 56}, {0, -140});
    carTrick.labelValue = MakeText(trick, "Value", Figures(64), Anchor::Top, {420, 76}, {0, -190});
    hud.carTrick = carTrick;

    Node banner = At(panel, "StartBanner", Anchor::Top, {640, 110}, {0, -kEdge - 70});
    // The component sits on the panel and reaches the banner through `root`, so the banner can be
    // hidden without switching off the component that shows it.
    HUDTricks& tricks = panel.Object().AddComponent<HUDTricks>();
    banner.Object().AddComponent<CanvasGroup>();
    tricks.root = banner.Rect();
    tricks.imageBackground = AddImage(banner, "hud_plate", glm::vec4(1.0f), true);
    tricks.textTrickName = MakeText(banner, "Name", Heading(54), Anchor::Left, {440, 90}, {40, 0});
    tricks.textTrickQuantity =
        MakeText(banner, "Quantity", Figures(54, theme::kGold), Anchor::Right, {150, 90}, {-30, 0});
}

/// A mask sweep of the pause panel: in from the left, out to the right, on real time.

}  // namespace

// The car groups come first so that they lie beneath the bars and the tachometer: later children
// of a panel are drawn over earlier ones.
void BuildRaceGauges(Node panel, HUD& hud) {
    BuildCarGroups(panel, hud);
    BuildTopBar(panel, hud);
    BuildLeftBar(panel, hud);
    BuildBottomBar(panel, hud);
    BuildStartTachometer(panel, hud);
}

}  // namespace sv::hudlayout

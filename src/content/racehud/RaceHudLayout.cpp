#include "content/racehud/RaceHudLayout.h"
#include "content/racehud/RaceHudParts.h"

#include <array>
#include <cmath>

#include "app/audio/SoundBank.h"
#include "content/racehud/CrossLineBannerTrigger.h"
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

using namespace hudlayout;

namespace {

/// How one step of the countdown bursts behind its text.
struct BurstLook {
    glm::vec4 ring{0.0f};               ///< The ring that widens from the clock's size; alpha 0 leaves it out.
    float ringTo = 1.0f;                ///< Its final scale.
    std::array<glm::vec4, 2> shards{};  ///< Alternate colours of the glints thrown outward.
    int shardCount = 0;
    float reach = 0.0f;    ///< Canvas units the glints fly.
    float turn = 0.0f;     ///< Degrees by which the glints' star is turned, so that steps differ.
    bool streaks = false;  ///< Two lines of light widening above and below the text.
};

/// A one-shot animation of an object's own graphic, run when the object first comes on.
CanvasAnimation& PlayOnce(GameObject& object, float seconds) {
    CanvasAnimation& a = object.AddComponent<CanvasAnimation>();
    a.isActiveOnEnable = true;
    a.isActive = true;
    a.useUnscaledTime = false;
    a.TimeAniAlpha = seconds;
    a.initial_Alpha = 1.0f;
    a.target_Alpha = 0.0f;
    a._tipoEaseAlpha = CanvasAnimation::Ease::easeInCubic;  // Bright for most of its life, then gone.
    a.TimeAniScale = seconds;
    a._tipoEase = CanvasAnimation::Ease::easeOutCubic;
    return a;
}

Image& Additive(Node node, std::string_view sprite, glm::vec4 color) {
    Image& image = AddImage(node, "", color);
    image.SetSprite(UiAssets::Get().SpriteNamed(sprite));
    image.SetMaterial(UiAssets::Get().AdditiveMaterial(glm::vec4(1.0f)));
    return image;
}

/// The effect that the countdown switches on with one of its steps: it plays once, behind the text, and hides
/// itself when done.
Ref<GameObject> BuildCountdownBurst(Node parent, std::string_view name, const BurstLook& look) {
    Node root = At(parent, name, Anchor::Center, {0, 0});
    GameObject& self = root.Object();
    if (look.streaks) {
        for (float y : {kCountdownStreakGap, -kCountdownStreakGap}) {
            Node streak = At(root, y > 0 ? "StreakTop" : "StreakBottom", Anchor::Center, kCountdownStreakSize, {0, y});
            Additive(streak, "glow_radial", look.shards[0]);
            CanvasAnimation& a = PlayOnce(streak.Object(), kCountdownBurstSeconds * 1.3f);
            a.initial_scale = {0.15f, 1.0f, 1.0f};
            a.target_scale = glm::vec3(1.0f);
            a.HideObjectOnFinish = self;
        }
    }
    if (look.ring.w > 0.0f) {
        Node ring = At(root, "Ring", Anchor::Center, {kCountdownRingSize, kCountdownRingSize});
        AddImage(ring, "hud_ring", look.ring);
        CanvasAnimation& a = PlayOnce(ring.Object(), kCountdownBurstSeconds);
        a._tipoEaseAlpha = CanvasAnimation::Ease::linear;
        a.initial_scale = glm::vec3(0.9f);
        a.target_scale = glm::vec3(look.ringTo);
        if (!look.streaks) a.HideObjectOnFinish = self;
    }
    for (int i = 0; i < look.shardCount; ++i) {
        float angle = glm::radians(look.turn + 360.0f * static_cast<float>(i) / static_cast<float>(look.shardCount));
        Node shard = At(root, "Glint", Anchor::Center, {kCountdownGlintSize, kCountdownGlintSize});
        Additive(shard, "sparkle", look.shards[static_cast<std::size_t>(i % 2)]);
        CanvasAnimation& a = PlayOnce(shard.Object(), kCountdownBurstSeconds * 0.9f);
        a.initial_scale = glm::vec3(1.0f);
        a.target_scale = glm::vec3(0.35f);
        a.TimeAniPosition = kCountdownBurstSeconds * 0.9f;
        a.isOffsetPosition = true;
        a.initial_Position = glm::vec3(0.0f);
        a.target_Position = glm::vec3(std::cos(angle), std::sin(angle), 0.0f) * look.reach;
        a._tipoEasePosition = CanvasAnimation::Ease::easeOutCubic;
    }
    self.SetActive(false);
    return self;
}

}  // namespace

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
    // Under the gauges: a marker that reaches a corner passes behind the plates there, which stay readable.
    BuildEdgeMarkers(panel);
    BuildRaceGauges(panel, hud);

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
    countdown.audioClipCountdownFull = SoundBank::Shipped().Effect(SoundBank::kCountdownFull);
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
    // One burst a step, behind the text: lines of light for "get ready!", a ring and glints for each number, and
    // a bigger one in the colour of "ready" for "GO".
    Node bursts = At(count, "Effects", Anchor::Center, {0, 0});
    bursts.Rect().SetAsFirstSibling();
    countdown.effectsGR =
        BuildCountdownBurst(bursts, "GetReady", {.shards = {theme::kTealBright, theme::kTealBright}, .streaks = true});
    Ref<GameObject>* steps[] = {&countdown.effects01, &countdown.effects02, &countdown.effects03};
    const char* names[] = {"Three", "Two", "One"};
    for (int i = 0; i < 3; ++i) {
        *steps[i] = BuildCountdownBurst(bursts, names[i],
                                        {.ring = theme::kTealBright,
                                         .ringTo = 1.7f,
                                         .shards = {theme::kTealBright, theme::kTextPrimary},
                                         .shardCount = 8,
                                         .reach = kCountdownReach,
                                         .turn = 22.5f * static_cast<float>(i)});
    }
    countdown.effectsGO = BuildCountdownBurst(bursts, "Go",
                                              {.ring = theme::kPistachio,
                                               .ringTo = 2.4f,
                                               .shards = {theme::kPistachio, theme::kGold},
                                               .shardCount = 12,
                                               .reach = kCountdownReach * 1.5f,
                                               .turn = 15.0f});

    // The finish banner.
    // High on the screen: the finish camera shows the car crossing below it.
    Node cross = At(game, "CrossLine", Anchor::Top, {900, 240}, {0, -50});
    HUDCrossLine& crossLine = cross.Object().AddComponent<HUDCrossLine>();
    AddImage(At(cross, "Chequer", Anchor::Top, {900, 40}), "hud_finish", {1, 1, 1, 0.9f});
    // A plate under the chequered strip keeps the place readable over a bright sky.
    Node crossPlate = Plate(cross, "Plate", Anchor::Top, {560, 180}, {0, -50});
    crossLine.racePosition = MakeBadge(crossPlate, "Position", Anchor::Center, {360, 170}, {50, 0}, 160, 70);
    crossLine.racePosition->setAutoLocalPlayer = true;
    crossLine.finishLabel = MakeText(crossPlate, "Finish", Heading(110), Anchor::Center, {540, 170});
    crossLine.finishLabel->SetText(LocalizationUtil::Get("hud.finish"));
    cross.Object().SetActive(false);
    manager.crossLine = crossLine;
    game.Object().AddComponent<CrossLineBannerTrigger>().banner = cross.Object();

    Node boostFlash = At(game, "BoostFlash", Anchor::BottomLeft, {260, 260});
    manager.boostFlash = AddImage(boostFlash, "hud_ring", theme::kTealBright);
    // Shown by the car as its nitro fires; it fades out and hides itself.
    CanvasAnimation& boostFade = AddFade(boostFlash.Object(), false, {}, kBoostFlashSeconds);
    boostFade.isActiveOnEnable = true;
    boostFade.isActive = true;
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

    BuildStandings(screen, manager);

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

/*
 * Supplies the small builders from which the HUD's layouts are put together. At makes and places a
 * rect, and the builders for images, plates, texts, bars and badges add components to such rects
 * and return the part a caller has to keep. The fade helpers add animations that wait to be
 * triggered. Siblings are drawn in the order they are made, so the order of calls in a builder
 * decides what covers what.
 */
#include "content/racehud/RaceHudParts.h"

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

namespace sv::hudlayout {

// The rect is parented first and placed second, because anchor and offset are relative to the
// parent. An offset of {30, 0} at the left anchor, for example, sits 30 units in from the parent's
// left edge.
Node At(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    Node n(NewRect(name, parent.Rect()));
    n.Place(anchor, size, offset);
    return n;
}

Image& AddImage(Node node, std::string_view sprite, glm::vec4 color, bool sliced) {
    Image& image = node.Object().AddComponent<Image>();
    // Images are decoration by default and let touches through. A caller that wants one to block
    // input has to switch this back on.
    image.raycastTarget = false;
    // An empty name skips the art lookup, which suits pictures such as flags that are chosen
    // later.
    if (!sprite.empty()) image.SetSprite(HudArt().SpriteNamed(sprite));
    image.type = sliced ? ImageType::Sliced : ImageType::Simple;
    image.color = color;
    return image;
}

Node Plate(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    Node n = At(parent, name, anchor, size, offset);
    AddImage(n, "hud_plate", glm::vec4(1.0f), true);
    return n;
}

// The label's maker takes no position, so the finished label's rect is wrapped in a node and
// placed afterwards.
Label& MakeText(Node parent, std::string_view name, TextLook look, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    Label& label = kit::MakeLabel(parent.Rect(), name, look);
    Node(*label.rectTransform).Place(anchor, size, offset);
    return label;
}

TextLook Figures(float size, glm::vec4 color) {
    TextLook l = TextLook::Value();
    l.size = size;
    l.color = color;
    // Figures keep a fixed size, so a counter does not change its height as digits come and go.
    // Heading does the reverse and lets its text adapt to the box; callers that need an exact size
    // switch that off.
    l.autoSize = false;
    return l;
}

TextLook Heading(float size, glm::vec4 color) {
    TextLook l = TextLook::Heading();
    l.size = size;
    l.color = color;
    l.autoSize = true;
    return l;
}

// Stacks track, glow and fill in that order, so the fill is drawn on top. HUDBar keeps the glow
// and the fill; the track does not change and is not stored.
HUDBar& MakeBar(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    Node n = At(parent, name, anchor, size, offset);
    AddImage(At(n, "Track", Anchor::Stretch, {}), "hud_bar_track");
    HUDBar& bar = n.Object().AddComponent<HUDBar>();
    Node glow = At(n, "Glow", Anchor::Stretch, {});
    // Negative insets push the glow 6 units past each side, so a bar of 300 x 40 gets a glow of
    // 312 x 52.
    glow.Rect().Stretch({-6, -6, -6, -6});
    bar.glow = AddImage(glow, "hud_bar");
    bar.filledBars = AddImage(At(n, "Fill", Anchor::Stretch, {}), "hud_bar");
    return bar;
}

void PassTouches(Transform& root) {
    // Inactive children are included, so hidden panels and templates are covered as well. Graphics
    // added after this call are not, so it belongs after the subtree is built. A blocker such as
    // the pause dim would lose its effect if it were in the subtree with no Selectable above it.
    for (Graphic* g : root.gameObject().GetComponentsInChildren<Graphic>(true)) {
        if (!g->GetComponentInParent<Selectable>(true)) g->raycastTarget = false;
    }
}

CanvasAnimation& AddFade(GameObject& object, bool in, glm::vec3 slide, float seconds) {
    // AddInOut calls this twice for one object; the check makes both fades share a single canvas
    // group.
    if (!object.GetComponent<CanvasGroup>()) object.AddComponent<CanvasGroup>();
    CanvasAnimation& a = object.AddComponent<CanvasAnimation>();
    a.isActiveOnEnable = false;
    a.isActive = false;
    // The fade follows scaled time, so it stands still while the time scale is zero.
    a.useUnscaledTime = false;
    a.AffectCanvasGroup = true;
    a.TimeAniAlpha = seconds;
    a.initial_Alpha = in ? 0.0f : 1.0f;
    a.target_Alpha = in ? 1.0f : 0.0f;
    a._tipoEaseAlpha = CanvasAnimation::Ease::linear;
    // Without a slide the position part is left unset, so the fade does not touch where the object
    // stands.
    if (slide != glm::vec3(0.0f)) {
        a.TimeAniPosition = seconds;
        a.isOffsetPosition = true;
        // With a slide of {0, -40, 0} the way in runs from 40 units below up to the resting place
        // as alpha goes from 0 to 1. The way out retraces it.
        a.initial_Position = in ? slide : glm::vec3(0.0f);
        a.target_Position = in ? glm::vec3(0.0f) : slide;
        a._tipoEasePosition = in ? CanvasAnimation::Ease::easeOutCubic : CanvasAnimation::Ease::easeInCubic;
    }
    // A finished fade out switches the object off, so it has to be activated again before the next
    // fade in.
    if (!in) a.HideObjectOnFinish = object;
    return a;
}

CanvasAnimationInOutWrapper& AddInOut(GameObject& object, glm::vec3 slide, float seconds) {
    CanvasAnimationInOutWrapper& w = object.AddComponent<CanvasAnimationInOutWrapper>();
    w.inAnimation = AddFade(object, true, slide, seconds);
    w.outAnimation = AddFade(object, false, slide, seconds);
    return w;
}

void PlaceStyles(PlayerInfoRacePosition& badge, int numberSize, int suffixSize) {
    const glm::vec4 tops[4] = {kPlaceGold, kPlaceSilver, kPlaceBronze, theme::kTextPrimary};
    // The index is the place less one: 0 to 2 are gold, silver and bronze, and 3 is the plain
    // style for the rest. The badge must have at least four entries.
    for (int i = 0; i < 4; ++i) {
        auto& p = badge.places[static_cast<std::size_t>(i)];
        p.sizeLabel = numberSize;
        p.sizeSuffixLabel = suffixSize;
        // The second gradient colour is 78 percent of the first with alpha unchanged, so gold {1,
        // 0.82, 0.2} goes to about {0.78, 0.64, 0.16}.
        p.gradientText = {tops[i], tops[i] * glm::vec4(0.78f, 0.78f, 0.78f, 1.0f)};
        p.gradientGlow = {tops[i], tops[i]};
    }
}

// The look set here is a starting point. PlaceStyles then stores the sizes and colours for each
// place in the badge, which needs its label and root to apply them.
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

}  // namespace sv::hudlayout

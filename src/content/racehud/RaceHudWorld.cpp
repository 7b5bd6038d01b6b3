/*
 * Builds the parts of the HUD that belong to cars and places in the world: the finishing sign, the
 * cards on the grid, the name board over a car and the markers at the screen's edge. The sign and
 * the cards get canvases of their own in world space, laid out in canvas units and shrunk by a
 * scale on their root. The name board and the edge marker are laid out in their parent's canvas.
 * The builders fill a behaviour's references and leave the moving, fading and copying to it.
 */
#include "content/racehud/RaceHudLayout.h"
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

// Returns the sign's root, which holds its canvas and its behaviour. The rect of 900 x 520 at a
// scale of 0.02 comes to 18 x 10.4 world units, so sizes further down can be thought of in canvas
// units.
GameObject& BuildResultWorldCanvas(Transform* parent) {
    GameObject& go = GameObject::CreateWith<RectTransform>("ResultWorldCanvas", parent, false);
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    Node root(static_cast<RectTransform&>(go.transform()));
    root.Rect().SetSizeDelta({900, 520});
    root.Rect().SetLocalScale(glm::vec3(kWorldCanvasScale));
    ResultWorldCanvas& sign = go.AddComponent<ResultWorldCanvas>();
    // The loop is bounded by the sign's own array, so the bank's list of jingles must have at
    // least as many entries. The index pairs them one to one.
    for (std::size_t i = 0; i < sign._sfx.size(); ++i) {
        sign._sfx[i] = SoundBank::Shipped().Effect(SoundBank::kResultJingles[i]);
    }
    sign._canvasGroup = go.AddComponent<CanvasGroup>();
    Node masks = At(root, "Masks", Anchor::Stretch, {});
    masks.Object().AddComponent<GraphicMaskRect>();
    auto& wrapper = masks.Object().AddComponent<GraphicMaskAnimatorInOutWrapper>();
    // Adds one sweep to the masked object and returns a reference to it, as two animators of the
    // same type end up there. Both go upward, so the sign is uncovered from below and later wiped
    // away in the same direction, where the pause dialog goes back the way it came.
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
    // Builds one face of the sign and returns its parts through the reference parameters. The two
    // faces are alike and fill the same rect under one mask, so a single sweep covers both, and
    // what sets them apart is left to ResultWorldCanvas.
    auto side = [&](const char* name, Ref<RectTransform>& container, Ref<Label>& label, Ref<Label>& suffix,
                    Ref<RectTransform>& squares) {
        Node c = At(masks, name, Anchor::Stretch, {});
        container = c.Rect();
        AddImage(c, "hud_plate", glm::vec4(1.0f), true);
        TextLook big = Heading(360);
        big.autoSize = false;
        // The glow borrows the bright teal's red, green and blue but has its own alpha of 0.7.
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
        // Six squares stand 140 apart, from x 30 to x 730. With 44 for the last one they end at
        // 774, inside the strip's 820. Even ones are teal and odd ones gold.
        for (int i = 0; i < 6; ++i) {
            AddImage(At(sq, "Square", Anchor::Left, {44, 44}, {static_cast<float>(i) * 140.0f + 30.0f, 0}), "",
                     i % 2 == 0 ? theme::kTeal : theme::kGold);
        }
    };
    side("Left", sign._leftContainer, sign._leftLabel, sign._leftSuffixLabel, sign._leftSquaresContainer);
    side("Right", sign._rightContainer, sign._rightLabel, sign._rightSuffixLabel, sign._rightSquaresContainer);
    // The effects are a sibling of the masked object, made after it, so they are drawn over the
    // faces and are not cut by the sweep.
    sign._effectsContainer = At(root, "Effects", Anchor::Stretch, {}).Rect();
    sign._squareEffect = HudArt().SpriteNamed("hud_ring");
    return go;
}

// The returned root is a plain object that holds the behaviour; the world canvas is its child and
// serves as the template for the cards. At a scale of 0.0042 a card of 620 x 190 measures about
// 2.6 x 0.8 world units.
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
    // These are bare texts, not labels, so font, material and alignment are set by hand. The box
    // is 1.3 times the font size high: the name at 54 gets 70.2, and starting 24 down it ends at
    // 94.2, just above the brand at 100.
    auto text = [&](const char* name, float size, glm::vec4 color, glm::vec2 offset) {
        Text& t = At(card, name, Anchor::TopLeft, {420, size * 1.3f}, offset).Object().AddComponent<Text>();
        t.SetFont(UiAssets::Get().HeadingFont());
        t.SetMaterial(UiAssets::Get().TextMaterial("light"));
        t.SetFontSize(size);
        t.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
        // A long name stays on one line, as a second line would run into the brand below it.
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
    // Anchored to the corner, the board's position counts from the parent's bottom left. The pivot
    // set next is the middle of the lower edge, so the board stands on the point it is given.
    node.Place(Anchor::BottomLeft, {300, 90});
    node.Rect().SetPivot({0.5f, 0.0f});
    PlayerInfoBillboard& billboard = go.AddComponent<PlayerInfoBillboard>();
    billboard.rootCanvasGroup = go.AddComponent<CanvasGroup>();
    Node root = At(node, "Root", Anchor::Stretch, {});
    billboard.root = root.Rect();
    Node names = At(root, "Name", Anchor::Top, {300, 44});
    // The name and flag have a canvas group of their own inside the board's, so they can fade away
    // while the position badge stays. The two alphas multiply.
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
    // The badge hangs from the root and not from the name row, which keeps it out of the inner
    // fade.
    billboard.racePosition = MakeBadge(root, "Position", Anchor::Bottom, {160, 50}, {0, 0}, 46, 26);
    return go;
}

namespace hudlayout {

// Makes the container and one marker for it to copy. The marker has three levels: its own rect for
// the position on screen, a root that can be switched off, and within that a pointer that turns
// apart from the plate.
void BuildEdgeMarkers(Node panel) {
    Node markers = At(panel, "EdgeMarkers", Anchor::Stretch, {});
    HUDOutOfCameraMarkersContainer& container = markers.Object().AddComponent<HUDOutOfCameraMarkersContainer>();
    Node marker = At(markers, "EdgeMarker", Anchor::BottomLeft, glm::vec2(kEdgeMarkerSize));
    // The pivot is the middle, so a position given to the marker is the centre that the arrow
    // circles.
    marker.Rect().SetPivot({0.5f, 0.5f});
    HUDOutOfCameraMarker& behaviour = marker.Object().AddComponent<HUDOutOfCameraMarker>();
    CanvasGroup& fade = marker.Object().AddComponent<CanvasGroup>();
    // The marker starts fully transparent, so a copy does not flash up before its behaviour raises
    // the alpha.
    fade.alpha = 0.0f;
    behaviour.canvasGroup = fade;
    Node root = At(marker, "Root", Anchor::Stretch, {});
    behaviour.root = root.Rect();
    // The arrow turns with the pointer about the plate's centre; the plate and its badge stay upright.
    Node pointer = At(root, "Pointer", Anchor::Stretch, {});
    // The arrow's middle is 86 from the centre and half its size is 32, so its inner edge is at
    // 54, within the plate's half width of 60. The pointer is made before the plate, which
    // therefore covers that overlap when the arrow points sideways.
    AddImage(At(pointer, "Arrow", Anchor::Center, glm::vec2(kEdgeArrowSize), {kEdgeArrowRadius, 0}), "hud_marker");
    behaviour.markerParent = pointer.Rect();
    AddImage(At(root, "Plate", Anchor::Center, {kEdgeMarkerSize, kEdgeMarkerSize * 0.64f}), "hud_plate",
             glm::vec4(1.0f), true);
    behaviour.racePosition = MakeBadge(root, "Position", Anchor::Center, {kEdgeMarkerSize, 60}, {14, 0}, 46, 24);
    // Both the root and the marker are off. Activating a copy lets its behaviour run, and the
    // graphics stay hidden until the root is switched on too.
    root.Object().SetActive(false);
    marker.Object().SetActive(false);
    container.markerTemplate = behaviour;
}

}  // namespace hudlayout

}  // namespace sv

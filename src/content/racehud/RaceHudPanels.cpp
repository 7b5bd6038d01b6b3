/*
 * Builds the pause dialog, the tutorial prompts, the tricks money screen and the standings as
 * trees of widgets under the HUD's screen node. A builder first creates the objects, then puts a
 * behaviour component on them and fills its fields with the labels, images and buttons it is to
 * drive. Rows that repeat are made as an inactive template, handed over together with the place
 * where copies belong. Each panel ends up inactive with its handle stored in HUDManager, so
 * nothing shows until other code activates it. A reference that is not assigned here leaves the
 * behaviour without that widget.
 */
#include "content/racehud/RaceHudParts.h"

#include "app/audio/SoundBank.h"
#include "app/boot/NavigationManager.h"
#include "content/racehud/HudArt.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "content/ui/WidgetKit.h"
#include "data/progress/CupConfig.h"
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

namespace {

// Adds one wipe to the frame and returns it for the caller to wire. BuildPause calls this twice on
// the same object, so the frame carries two animators of one type and the returned references are
// what tells them apart. Showing runs rightward and slows at its end; hiding runs leftward and
// gathers speed.
GraphicMaskAnimator& AddPanelSweep(GameObject& frame, GraphicMaskAnimator::Action action) {
    auto& a = frame.AddComponent<GraphicMaskAnimator>();
    // The show and the hide sit on one object, so starting on enable would set both going at once.
    // They wait for the wrapper instead.
    a.animateOnEnable = false;
    a.action = action;
    a.direction = action == GraphicMaskAnimator::Action::Show ? GraphicMaskAnimator::Direction::RIGHT
                                                              : GraphicMaskAnimator::Direction::LEFT;
    a.fillDuration = theme::kWindowSweepSeconds;
    a.fadeDuration = theme::kWindowWipeFadeSeconds;
    a.fillEase = action == GraphicMaskAnimator::Action::Show ? Ease::OutCubic : Ease::InCubic;
    // After a hide the mask stays on, so the panel remains cut away; after a show it goes off and
    // the panel draws whole.
    a.maskEnabledOnFinish = action == GraphicMaskAnimator::Action::Hide;
    return a;
}

}  // namespace

// Makes one dialog with two pages that fill the same body, the options and the question whether to
// quit. HUDPause receives both containers so that it can swap them, and every button calls back
// into that one component.
void BuildPause(Node screen, HUDManager& manager) {
    Node root = At(screen, "Pause", Anchor::Stretch, {});
    Node dim = root.Fill(theme::kDim, "Dim");
    dim.AsImage()->raycastTarget = true;  // The race under the pause takes no taps.
    HUDPause& pause = root.Object().AddComponent<HUDPause>();
    Node frame = At(root, "Frame", Anchor::Center, theme::kDialogSize);
    // The mask and its sweeps belong to the frame and not to the root. The dim is a sibling of the
    // frame, so it stays whole while the dialog is wiped.
    frame.Object().AddComponent<GraphicMaskRect>();
    auto& sweeps = frame.Object().AddComponent<GraphicMaskAnimatorInOutWrapper>();
    sweeps.inAnimator = AddPanelSweep(frame.Object(), GraphicMaskAnimator::Action::Show);
    sweeps.outAnimator = AddPanelSweep(frame.Object(), GraphicMaskAnimator::Action::Hide);
    // The wrapper is handed over after both animators are set, so HUDPause starts either sweep
    // through this one reference.
    pause.maskAnimator = sweeps;
    Node body = frame.Panel("Panel", Anchor::Stretch, {0, 0});

    Node page = At(body, "Main", Anchor::Stretch, {});
    pause._pauseContainer = page.Rect();
    Node title = page.Title("hud.paused");
    title.Place(Anchor::Top, {900, 100}, {0, -40});
    // Builds one option row and passes its ring and its value label back through the reference
    // parameters, so HUDPause can restyle them when the setting changes. The image handed back is
    // the ring behind the glyph, not the glyph itself. Rows are 110 high and stand 125 apart
    // (-170, -295, -420), which leaves a gap of 15.
    auto option = [&](const char* glyph, float y, auto method, Ref<Image>& icon, Ref<Label>& label) {
        // A navy plate, so that the teal of a switch that is on reads against it as well as the white of one off.
        kit::ButtonNode b = page.Button(GraphicConfig::FullRectLight, "", {760, 110});
        b.Place(Anchor::Top, {760, 110}, {0, y});
        b.OnClick(pause, method);
        Node glyphNode = b.Icon(glyph, 64, theme::kTextPrimary);
        glyphNode.Place(Anchor::Left, {90, 90}, {30, 0});
        Node iconBack = At(b, "Back", Anchor::Left, {90, 90}, {30, 0});
        icon = AddImage(iconBack, "hud_ring", theme::kTeal);
        // The ring is created after the glyph and would be drawn over it. Moving it to the front
        // of the sibling order puts it underneath.
        iconBack.Rect().SetAsFirstSibling();
        TextLook look = Heading(44);
        look.horizontal = HorizontalAlignment::Left;
        // The value keeps the case in which it is written, while the glyph and ring to its left
        // take up the first 120 units; the text starts at 150.
        look.upperCase = false;
        label = MakeText(b, "Value", look, Anchor::Left, {560, 90}, {150, 0});
    };
    option(kMusicGlyph, -170, &HUDPause::OnMusicPressed, pause._musicIcon, pause._musicLabel);
    option(icons::kSound, -295, &HUDPause::OnSoundPressed, pause._soundIcon, pause._soundLabel);
    // The helper needs an image reference to fill, but HUDPause is given just the label for the
    // units. This local takes the ring and is dropped, so the ring keeps its teal.
    Ref<Image> unitsIcon;
    option(icons::kSpeed, -420, &HUDPause::OnUnitSystemPressed, unitsIcon, pause._unitSystemLabel);
    Node buttons = At(page, "Buttons", Anchor::Bottom, {1000, theme::kButtonHeight}, {0, 50});
    kit::ButtonNode quit = buttons.SecondaryButton("hud.quit");
    quit.Place(Anchor::Left, {theme::kButtonWidth, theme::kButtonHeight}, {20, 0});
    quit.WithIcon(icons::kQuit).OnClick(pause, &HUDPause::OnQuitPressed);
    kit::ButtonNode resume = buttons.PrimaryButton("hud.resume");
    resume.Place(Anchor::Right, {theme::kButtonWidth, theme::kButtonHeight}, {-20, 0});
    // The back key resumes the race from this page. On the confirmation page it is bound to the
    // cancel button, so on neither page does it quit.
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
    // Both pages stretch over the same body and would overprint each other, so the dialog starts
    // on the options.
    confirm.Object().SetActive(false);

    // HUDPause sits on this root, so the behaviour goes inactive together with the dim and the
    // frame. The manager gets the root's rect as its handle for showing them all.
    root.Object().SetActive(false);
    manager.hudPauseRoot = root.Rect();
}

// Makes three prompts, a text plate and two gesture pictures, each with its own root. Both the
// prompt and the tutorial root start inactive, so a prompt becomes visible once both levels are
// switched on.
void BuildTutorial(Node screen, HUDManager& manager) {
    Node root = At(screen, "Tutorial", Anchor::Stretch, {});
    HUDTutorial& tutorial = root.Object().AddComponent<HUDTutorial>();
    Node message = Plate(root, "Message", Anchor::Top, {1100, 150}, {0, -200});
    TextLook look = Heading(50);
    look.wrapping = true;
    tutorial.messageLabel = MakeText(message, "Text", look, Anchor::Stretch, {});
    // Insets the text by 70 at the sides and 16 above and below, which leaves 960 x 118 of the
    // 1100 x 150 plate. The wide side insets keep wrapped lines off the plate's slanted ends.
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

// Builds the money screen in three parts: the row template with its slots, the total with the
// offer to triple it, and the continue button. TricksResume gets references to them all and does
// the filling in and the timing.
void BuildTricksResume(Node screen, HUDManager& manager) {
    Node panel = screen.Panel("TricksResume", Anchor::Center, kStandingsSize);
    // Panel returns the inner content node, whose parent is the panel's outer object. The offset,
    // the behaviour and the active state go on that parent so that the frame moves and hides along
    // with its content.
    GameObject& object = panel.Rect().Parent()->gameObject();
    dynamic_cast<RectTransform&>(object.transform()).SetAnchoredPosition({0, kStandingsRaise});
    TricksResume& tricks = object.AddComponent<TricksResume>();
    tricks._sfx = SoundBank::Shipped().Effect(SoundBank::kTrickOffer);
    tricks._sfxTotal = SoundBank::Shipped().Effect(SoundBank::kTrickTotal);
    panel.Title("hud.tricksTitle").Place(Anchor::Top, {900, 100}, {0, -40});
    TextLook rank = Heading(110, theme::kGold);
    // With automatic sizing off the rank is drawn at its full 110, and with upper case off any
    // letters in it keep their own case.
    rank.autoSize = false;
    rank.upperCase = false;
    tricks._positionLabel = MakeText(panel, "Rank", rank, Anchor::TopLeft, {260, 140}, {60, -30});

    // The row template and one slot per row, in two columns.
    Node rowTemplate = At(panel, "RowTemplate", Anchor::Center, kTrickResumeRow);
    // Gives the reveal animator added further down a mask to sweep across the row.
    rowTemplate.Object().AddComponent<GraphicMaskRect>();
    TrickRow& row = rowTemplate.Object().AddComponent<TrickRow>();
    row._sfx = SoundBank::Shipped().Effect(SoundBank::kTrickRow);
    AddImage(At(rowTemplate, "Plate", Anchor::Stretch, {}), "hud_plate", glm::vec4(1.0f), true);
    row._icon = AddImage(At(rowTemplate, "Icon", Anchor::Left, {70, 70}, {30, 0}), "hud_ring", theme::kTeal);
    row._icon->preserveAspect = true;
    // Each trick's picture, from the HUD's own art: the gesture or gauge that earned it.
    ArtFolder& art = HudArt();
    // Nine tricks share seven pictures. The collision and money box rows both use the ring, and
    // the two kinds of good start both use the finish picture, so in those pairs the row's text is
    // what tells them apart.
    row._driftSprite = art.SpriteNamed("hud_steer");
    row._airTimeSprite = art.SpriteNamed("hud_swipe");
    row._boostClearSprite = art.SpriteNamed("hud_bolt");
    row._maxSpeedSprite = art.SpriteNamed("hud_speed");
    row._nearMissSprite = art.SpriteNamed("hud_marker");
    row._collisionClearSprite = art.SpriteNamed("hud_ring");
    row._moneyBoxSprite = art.SpriteNamed("hud_ring");
    row._goodStartSprite = art.SpriteNamed("hud_finish");
    row._perfectStartSprite = art.SpriteNamed("hud_finish");
    TextLook name = Heading(38);
    name.horizontal = HorizontalAlignment::Left;
    // The fourth component is the glow's alpha, so zero takes the glow off this small text.
    name.glow.w = 0.0f;
    row._text = MakeText(rowTemplate, "Name", name, Anchor::Left, {300, 80}, {110, 0});
    TextLook money = Figures(44, theme::kTealBright);
    money.horizontal = HorizontalAlignment::Right;
    row._currency = MakeText(rowTemplate, "Money", money, Anchor::Right, {150, 80}, {-30, 0});
    auto& reveal = rowTemplate.Object().AddComponent<GraphicMaskAnimator>();
    // The row does not reveal itself when it is activated; the sweep has to be started through the
    // row's animator reference. The standings rows below do the opposite.
    reveal.animateOnEnable = false;
    reveal.direction = GraphicMaskAnimator::Direction::RIGHT;
    reveal.fillDuration = 0.35f;
    reveal.fadeDuration = 0.45f;
    row._animator = reveal;
    // The template is there to be copied. Left active, it would show as an empty row in the middle
    // of the panel.
    rowTemplate.Object().SetActive(false);
    tricks.rowTemplate = row;
    // Slots fill from left to right, then downward, and the list keeps that order. The columns
    // stand at -294 and 294 (half of 560, plus 14), 28 apart. The integer division i / 2 gives the
    // line, and lines are 104 apart: slots 0 and 1 are at y 190, slots 2 and 3 at 86, and slots 6
    // and 7 at -122.
    for (int i = 0; i < kTrickResumeSlots; ++i) {
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kTrickResumeRow.x * 0.5f + 14.0f);
        float y = 190.0f - static_cast<float>(i / 2) * (kTrickResumeRow.y + 18.0f);
        tricks._trickRowContainers.emplace_back(At(panel, "Slot", Anchor::Center, kTrickResumeRow, {x, y}).Rect());
    }

    // The total, and the offer to triple it.
    Node total = At(panel, "Total", Anchor::Bottom, {kStandingsSize.x - 120, 130}, {0, 180});
    TextLook caption = Heading(40, theme::kTextSecondary);
    caption.horizontal = HorizontalAlignment::Left;
    // This caption has no field in TricksResume, so its translation is looked up once, as the
    // panel is built.
    MakeText(total, "Caption", caption, Anchor::Left, {260, 60}, {20, 0}).SetText(LocalizationUtil::Get("hud.total"));
    TextLook big = Figures(96, theme::kGold);
    big.horizontal = HorizontalAlignment::Left;
    tricks._quantityLabel = MakeText(total, "Quantity", big, Anchor::Left, {360, 120}, {260, 0});
    Node triple = At(total, "Triple", Anchor::Right, {540, 130}, {0, 0});
    // One canvas group over the tripled figure, the button and the arrows lets the whole offer
    // fade as a unit while the plain total beside it stays.
    tricks._x3CanvasGroup = triple.Object().AddComponent<CanvasGroup>();
    TextLook x3 = Figures(72, theme::kPistachio);
    x3.horizontal = HorizontalAlignment::Right;
    tricks._x3quantityLabel = MakeText(triple, "Tripled", x3, Anchor::Left, {260, 100}, {0, 0});
    kit::ButtonNode video = triple.ReadyButton("");
    video.Place(Anchor::Right, {240, theme::kButtonHeight}, {0, 0});
    video.WithIcon(icons::kPlay).OnClick(tricks, &TricksResume::OnVideoButtonPressed);
    // The offer is the button's own caption, so that the button centres the play glyph and the figure together
    // and keeps them apart however long the figure is.
    video.Common().SetText("+0");  // Shown from the start: the screen writes its figure into the caption.
    tricks._addQuantityLabel = video.Common().label;
    tricks._videoButton = video.Common();
    // The arrows run leftward from the button, at -250, -280 and -310. Index 0 is the one nearest
    // the button, which matters to code that lights them in sequence.
    for (int i = 0; i < 3; ++i) {
        Node arrow = At(triple, "Arrow", Anchor::Right, {40, 40}, {-250.0f - static_cast<float>(i) * 30.0f, 0});
        Image& a = AddImage(arrow, "hud_marker", theme::kPistachio);
        tricks._arrows.emplace_back(a);
    }
    kit::ButtonNode next = panel.PrimaryButton("hud.continue");
    next.Place(Anchor::Bottom, {theme::kButtonWidth, theme::kButtonHeight}, {0, 40});
    next.OnClick(tricks, &TricksResume::OnContinuePressed);
    tricks._continueButton = next.Common();
    // The outer object is switched off, not the inner node, so that the frame is hidden as well.
    object.SetActive(false);
    manager.tricksResume = tricks;
}

// Builds one board that carries the columns for a time as well as those for points.
// LeaderboardResume receives the header texts, the container for the rows and the row template,
// and has to choose which columns to show.
void BuildStandings(Node screen, HUDManager& manager) {
    // The standings.
    Node standings = screen.Panel("Standings", Anchor::Center, kStandingsSize);
    GameObject& standingsObject = standings.Rect().Parent()->gameObject();
    // As with the tricks screen, the outer object is what is raised, by 60 units, so the frame
    // goes with its content.
    dynamic_cast<RectTransform&>(standingsObject.transform()).SetAnchoredPosition({0, kStandingsRaise});
    LeaderboardResume& board = standingsObject.AddComponent<LeaderboardResume>();
    Node header = At(standings, "Header", Anchor::Top, {kStandingsSize.x - 80, 150}, {0, -30});
    board.textHeaderCupTitle =
        MakeText(header, "Title", TextLook::Title(), Anchor::TopLeft, {800, 90}, {150, 0}).GetTextMesh();
    board.textHeaderCupSubtitle =
        MakeText(header, "Subtitle", Heading(40, theme::kTextSecondary), Anchor::BottomLeft, {800, 56}, {150, 0})
            .GetTextMesh();
    board.imageCupLogo = AddImage(At(header, "Logo", Anchor::Left, {130, 130}), "");
    board.imageCupLogo->preserveAspect = true;
    // The scene is built for the cup being played, so its logo is set once here.
    const std::shared_ptr<CupConfig>& cup = NavigationManager::instance().cupConfig();
    // There may be no cup, or a cup without data. The test covers both, and in either case no logo
    // is set here.
    if (const CupData* data = cup ? cup->data() : nullptr) board.imageCupLogo->SetSprite(CupIcon(*data));
    Node columns = At(standings, "Columns", Anchor::Top, {kRowSize.x, 50}, {0, -190});
    // The key serves both as the object's name and as the entry looked up for the header's text,
    // so changing a key renames the object too.
    auto column = [&](const char* key, float x, float width) {
        TextLook look = Heading(30, theme::kTextSecondary);
        look.glow.w = 0.0f;
        // Flush left, as the rows' texts below it are.
        look.horizontal = HorizontalAlignment::Left;
        Label& l = MakeText(columns, key, look, Anchor::Left, {width, 50}, {x, 0});
        l.SetText(LocalizationUtil::Get(key));
        return l.GetTextMesh();
    };
    board.textHeaderPlayerRank = column("hud.columnRank", 40, 110);
    board.textHeaderPlayerName = column("hud.columnName", 230, 360);
    // The car and time headers take the same place, x 600 and 300 wide, and so do the two texts in
    // a row. Showing both at once would print one over the other.
    board.textHeaderPlayerCar = column("hud.columnCar", 600, 300);
    board.textHeaderPlayerTime = column("hud.columnTime", 600, 300);
    board.textHeaderPlayerPoints = column("hud.columnPoints", 940, 220);
    Node rows = At(standings, "Rows", Anchor::Top, {kRowSize.x, kRowSize.y * 6}, {0, -250});
    VerticalLayoutGroup& list = rows.Object().AddComponent<VerticalLayoutGroup>();
    list.spacing = 10;
    list.childAlignment = TextAnchor::UpperCenter;
    board.playersContent = rows.Rect();

    Node rowTemplate = At(standings, "RowTemplate", Anchor::Top, kRowSize);
    // The rows' container is a vertical layout group, which arranges its children by their layout
    // size. This states that size, since the rect's own placement does not count there.
    rowTemplate.LayoutSize(kRowSize);
    rowTemplate.Object().AddComponent<GraphicMaskRect>();
    LeaderboardPlayerRow& rowBehaviour = rowTemplate.Object().AddComponent<LeaderboardPlayerRow>();
    // Three backgrounds are stacked over the same area, for even rows, odd rows and the player's
    // own. They are siblings, so the player's plate, made last, lies on top when it is active
    // along with another.
    rowBehaviour.backgroundEven =
        AddImage(At(rowTemplate, "Even", Anchor::Stretch, {}), "hud_plate", {0.6f, 0.75f, 1.0f, 0.9f}, true);
    rowBehaviour.backgroundOdd =
        AddImage(At(rowTemplate, "Odd", Anchor::Stretch, {}), "hud_plate", {0.45f, 0.55f, 0.8f, 0.9f}, true);
    // The green and blue factors are above 1, so this tint brightens the plate's art, while the
    // other two have no factor above 1.
    rowBehaviour.backgroundPlayer =
        AddImage(At(rowTemplate, "Player", Anchor::Stretch, {}), "hud_plate", {0.55f, 1.6f, 1.45f, 1.0f}, true);
    // Places one text over the row's full height and returns its mesh. The x values follow the
    // column headers (40, 230, 600, 940), so moving a column means changing both places. The look
    // is taken by value, so the edits here do not reach the caller.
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
    // The points take 120 units from 940 and the points still to add start right after them at
    // 1060. Together they stand under the one points header.
    rowBehaviour.textPlayerCurrentPoints = rowText("Points", Figures(46), 940, 120);
    rowBehaviour.textPlayerPointsToAdd = rowText("PointsToAdd", Figures(46, theme::kPistachio), 1060, 120);
    rowBehaviour.playerPhoto = AddImage(At(rowTemplate, "Photo", Anchor::Right, {80, 80}, {-10, 0}), "");
    // Unlike the tricks rows, this one plays as soon as it is enabled: it waits 0.2 seconds, then
    // fills over 0.35. Activating a copy is therefore enough to reveal it, and the inactive
    // template does not play.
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
    // The behaviour was added to the outer object, so switching that off also keeps the board
    // itself from running until it is shown.
    standingsObject.SetActive(false);
    manager.leaderboardResume = board;
}

}  // namespace sv::hudlayout

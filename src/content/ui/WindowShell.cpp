/*
 * Builds the object tree for a screen's pop-up windows in code, leaving behaviour to the
 * components it attaches. BuildWindowStage is the outer entry: it makes the windows canvas, has
 * BuildWindowSystem put a manager on it, then adds the foreground canvas and the touch blocker.
 * BuildWindowSystem in turn calls BuildWindowShell, which makes one inactive shell that the
 * manager holds as its template, with a panel inside it for each recipe. Order matters in two
 * ways: objects are wired while inactive and switched on afterwards, and later siblings are placed
 * to draw over earlier ones.
 */
#include "content/ui/WindowShell.h"

#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
#include "ui/mask/GraphicMaskAnimator.h"
#include "ui/mask/GraphicMaskRect.h"
#include "ui/window/GenericTestWindows.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

using kit::Anchor;
using kit::NewRect;
using kit::Node;

constexpr float kTitleTabWidth = 620.0f;
constexpr float kTitleTabRise = 34.0f;  ///< The tab stands this far above the frame.
/// The close button stands on the frame's right edge this far below its top, clear of the header's currencies that
/// the shop's windows bring in front of themselves along the top of the screen.
constexpr float kCloseDrop = 80.0f;
// Used twice, as the top inset of the panels' container and in the design height of each panel.
// Both uses must agree, or content is laid out for a height that differs from the room it gets.
constexpr float kContentTop = 96.0f;  ///< Room the title tab takes inside the frame.

// Called once per direction on the same frame, with both animators driving the one wipe image.
// Show runs to the right and Hide to the left, so closing mirrors opening.
GraphicMaskAnimator& AddSweep(GameObject& frame, Image& wipe, GraphicMaskAnimator::Action action) {
    auto& a = frame.AddComponent<GraphicMaskAnimator>();
    // Neither sweep may start by itself: both live on the frame, so enabling it would otherwise
    // set the two going at once on the same wipe.
    a.animateOnEnable = false;
    a.action = action;
    a.direction = action == GraphicMaskAnimator::Action::Show ? GraphicMaskAnimator::Direction::RIGHT
                                                              : GraphicMaskAnimator::Direction::LEFT;
    a.fillDuration = theme::kWindowSweepSeconds;
    a.fadeDuration = theme::kWindowWipeFadeSeconds;
    // Opening starts fast and settles gently; closing starts slowly and speeds up.
    a.fillEase = action == GraphicMaskAnimator::Action::Show ? Ease::OutCubic : Ease::InCubic;
    a.color = {0.18f, 0.5f, 0.46f, 1.0f};  // Added over the frame: a bright teal flash that fades.
    // Only the closing sweep ends with the mask on, so that the frame stays clipped once it has
    // been wiped away. The opening sweep ends with the mask off.
    a.maskEnabledOnFinish = action == GraphicMaskAnimator::Action::Hide;
    a.rectangle = Ref<Image>(&wipe);
    return a;
}

}  // namespace

// Each part is stored in a Window field as soon as it exists, so the Window never has to search
// for its parts by name. The shell is returned still inactive, and callers should keep it so,
// since it serves as a template.
GameObject& BuildWindowShell(Transform& parent, const std::vector<WindowPanelRecipe>& panels) {
    RectTransform& shellRect = NewRect("WindowShell", parent, false);
    shellRect.Stretch();
    GameObject& shell = shellRect.gameObject();
    auto& group = shell.AddComponent<CanvasGroup>();
    Window& window = shell.AddComponent<Window>();
    window.alphaGroup = Ref<CanvasGroup>(&group);

    // The dimming image is created before the frame so that it lies behind it; swapping the two
    // would dim the window itself.
    Node root(shellRect);
    Node dark = root.Fill(theme::kDim, "Dark");
    dark.AsImage()->raycastTarget = true;  // Nothing behind an open window takes a tap.
    window.darkPanel = Ref<Image>(dark.AsImage());

    RectTransform& frameRect = NewRect("Frame", shellRect);
    frameRect.SetSizeDelta(theme::kDialogSize);
    window.windowContainer = Ref<RectTransform>(&frameRect);
    GameObject& frame = frameRect.gameObject();
    frame.AddComponent<GraphicMaskRect>();
    Node frameNode(frameRect);
    Node body = frameNode.Panel("Panel", Anchor::Stretch, {0, 0});
    // The frame's own panel takes taps as well, so a tap between the content's buttons stops here
    // and does not fall through to the dimming panel.
    body.Object().GetComponent<Image>()->raycastTarget = true;

    RectTransform& containerRect = NewRect("SubWindows", body.Rect());
    // The insets run left, bottom, right, top, so only the top one differs, leaving room for the
    // title tab.
    containerRect.Stretch({theme::kPadding, theme::kPadding, theme::kPadding, kContentTop});
    window.subWindowContainer = Ref<RectTransform>(&containerRect);

    // The title tab, standing over the top edge.
    RectTransform& tab = NewRect("TitleBar", frameRect);
    // Anchor and pivot are both the top left corner, so the position below is the offset between
    // the tab's corner and the frame's. A y of 34 lifts the tab's top edge 34 units above the
    // frame, and the rest of its height overlaps the frame.
    tab.SetAnchors({0, 1}, {0, 1});
    tab.SetPivot({0, 1});
    tab.SetSizeDelta({kTitleTabWidth, theme::kTitleBarHeight});
    tab.SetAnchoredPosition({theme::kPanelCut - 8.0f, kTitleTabRise});
    Image& tabImage = tab.gameObject().AddComponent<Image>();
    tabImage.SetSprite(UiAssets::Get().SpriteNamed("title_bar"));
    tabImage.type = ImageType::Sliced;
    tabImage.color = theme::kTeal;
    tabImage.raycastTarget = false;
    window.titleBackground = Ref<Image>(&tabImage);
    kit::TextLook titleLook = kit::TextLook::Title();
    titleLook.size = theme::kHeadingSize;
    titleLook.glow = {1, 1, 1, 0.35f};
    Label& title = kit::MakeLabel(tab, "Title", titleLook);
    title.rectTransform->Stretch({56, 6, 56, 6});
    window.title = Ref<Label>(&title);

    // The close button, astride the right edge near the top; Escape presses it too.
    RectTransform& closeRect = NewRect("Close", frameRect);
    // Anchored to the frame's top right corner with the pivot at the middle of the button's own
    // top edge: half its width lies on each side of the frame's edge, and its top is 80 units
    // below the frame's top.
    closeRect.SetAnchors({1, 1}, {1, 1});
    closeRect.SetPivot({0.5f, 1});
    closeRect.SetSizeDelta({theme::kCloseButtonSize, theme::kCloseButtonSize});
    closeRect.SetAnchoredPosition({0.0f, -kCloseDrop});
    // The group sits on a holder around the button, so the Window can control the close button as
    // a whole, apart from the group on the shell.
    auto& closeGroup = closeRect.gameObject().AddComponent<CanvasGroup>();
    window.closeButtonCanvasGroup = Ref<CanvasGroup>(&closeGroup);
    kit::ButtonNode close =
        Node(closeRect).IconButton(icons::kClose, GraphicConfig::FullRectPink, theme::kCloseButtonSize);
    // Stretches the button over its holder, so the holder's rectangle alone decides size and
    // place.
    close.Fill();
    close.OnClick(window, &Window::Close).OnBackKey();

    // The wipe that leads the sweeps, over everything in the frame.
    RectTransform& wipeRect = NewRect("Wipe", frameRect);
    wipeRect.Stretch();
    Image& wipe = wipeRect.gameObject().AddComponent<Image>();
    wipe.SetSprite(UiAssets::Get().SpriteNamed("button_flat"));
    wipe.type = ImageType::Sliced;
    // The wipe covers the whole frame and is its last child, so as a tap target it would block the
    // close button and the panels' content.
    wipe.raycastTarget = false;
    wipe.SetMaterial(UiAssets::Get().AdditiveMaterial({1, 1, 1, 1}));
    auto& pair = frame.AddComponent<GraphicMaskAnimatorInOutWrapper>();
    // Two components of the same type share the frame, and a lookup by type could not tell them
    // apart, so the pair keeps a reference to each.
    pair.inAnimator = Ref<GraphicMaskAnimator>(&AddSweep(frame, wipe, GraphicMaskAnimator::Action::Show));
    pair.outAnimator = Ref<GraphicMaskAnimator>(&AddSweep(frame, wipe, GraphicMaskAnimator::Action::Hide));
    window.graphicMaskAnimatorInOutWrapper = Ref<GraphicMaskAnimatorInOutWrapper>(&pair);

    // Panels overlap in the one container, each filling it. A recipe without a build function
    // still gets its SubWindow, only with no content.
    for (const WindowPanelRecipe& recipe : panels) {
        RectTransform& panelRect = NewRect("Panel", containerRect);
        panelRect.Stretch();
        auto& sub = panelRect.gameObject().AddComponent<SubWindow>();
        sub.windowType = recipe.type;
        sub.size = recipe.size;
        sub.titleKey = recipe.titleKey;
        sub.useOriginalTitle = recipe.useOriginalTitle;
        sub.useCloseButton = recipe.useCloseButton;
        sub.moveHeaderCurrenciesToTheFront = recipe.moveHeaderCurrenciesToTheFront;
        if (recipe.build) {
            // Built at the panel's design size, so that the kit sizes texts and rows for it.
            panelRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            // Takes off the same insets as the container has. For a recipe of 820 by 520 the
            // height becomes 520 - 96 = 424, less one padding, and the width 820 less two
            // paddings.
            panelRect.SetSizeDelta(recipe.size - glm::vec2(2.0f * theme::kPadding, theme::kPadding + kContentTop));
            recipe.build(Node(panelRect));
            // Back to filling the container, so that the panel follows the frame's real size from
            // here on.
            panelRect.Stretch();
        }
    }
    return shell;
}

WindowManager& BuildWindowSystem(kit::Node screen, const std::vector<WindowPanelRecipe>& panels,
                                 Component* background) {
    // Starts inactive so that the manager has its container, template and background before it is
    // switched on at the end. Activating earlier would run it with empty references.
    RectTransform& systemRect = NewRect("Windows", screen.Rect(), false);
    systemRect.Stretch();
    auto& manager = systemRect.gameObject().AddComponent<WindowManager>();
    RectTransform& container = NewRect("WindowContainer", systemRect);
    container.Stretch();
    manager.windowContainer = Ref<Transform>(&container);
    RectTransform& templates = NewRect("Templates", systemRect);
    templates.Stretch();
    GameObject& shell = BuildWindowShell(templates, panels);
    manager.windowTemplate = Ref<GameObject>(&shell);
    manager.backgroundCamera = Ref<Component>(background);
    systemRect.gameObject().SetActive(true);
    return manager;
}

void BuildTouchBlocker(int sortingOrder) {
    Node screen = Node::Screen("TouchBlocker", sortingOrder);
    GameObject& go = screen.Object();
    // Switched off while it is assembled, so that the singleton already has its swallower when the
    // object comes alive.
    go.SetActive(false);
    auto& graphic = go.AddComponent<NonDrawingGraphic>();
    // Starts out letting taps through; a full-screen graphic in front of the other canvases would
    // otherwise block the screen from the first frame.
    graphic.raycastTarget = false;
    auto& swallower = go.AddComponent<TouchSwallower>();
    auto& singleton = go.AddComponent<LoadingAndTouchSwallower>();
    singleton.touchSwallower = Ref<TouchSwallower>(&swallower);
    go.SetActive(true);
}

WindowStage BuildWindowStage(const std::vector<WindowPanelRecipe>& panels, Component* background,
                             std::string_view foregroundName, Transform* headerSoft, Transform* headerHard) {
    Node windowsScreen = Node::Screen("Windows", stage::kWindowsSorting);
    WindowManager& manager = BuildWindowSystem(windowsScreen, panels, background);
    Node foreground = Node::Screen(foregroundName, stage::kForegroundSorting);
    // These three are set after BuildWindowSystem has already activated the manager, so nothing
    // that runs on its activation can count on them.
    manager.headerSoftCurrency = Ref<Transform>(headerSoft);
    manager.headerHardCurrency = Ref<Transform>(headerHard);
    manager.menuForeground = Ref<Transform>(&foreground.transform());
    BuildTouchBlocker(stage::kBlockerSorting);
    return {manager, foreground};
}

std::vector<WindowPanelRecipe> GenericTestWindowPanels() {
    // Registration ties each window type to its content class, and happens here so that whoever
    // asks for the recipes has the types registered too.
    WindowTypes::Register<WindowGenericBigTest>(WindowType::GenericBigTest);
    WindowTypes::Register<WindowGenericMediumTest>(WindowType::GenericMediumTest);
    WindowTypes::Register<WindowGenericSmallTest>(WindowType::GenericSmallTest);
    auto buttons = [](Node column, WindowGenericTest& content) {
        Node row = column.Row(theme::kGap);
        // The width is read from the column while building, which works because the panel has its
        // fixed design size at that moment.
        row.Size({column.Rect().Size().x, theme::kButtonHeight + 20.0f});
        row.SecondaryButton("window.test.openBig").OnClick(content, &WindowGenericTest::OpenGenericBigTest);
        row.SecondaryButton("window.test.openMedium").OnClick(content, &WindowGenericTest::OpenGenericMediumTest);
        row.PrimaryButton("window.test.openSmall").OnClick(content, &WindowGenericTest::OpenGenericSmallTest);
    };
    std::vector<WindowPanelRecipe> panels;
    // The three flags are positional: original title, close button, header currencies to the
    // front. The shared lambda is captured by copy because the recipe outlives this function.
    panels.push_back(
        {WindowType::GenericBigTest, {1500, 860}, "window.test.bigTitle", true, true, false, [buttons](Node panel) {
             auto& content = panel.Object().AddComponent<WindowGenericBigTest>();
             Node column = panel.Column(theme::kGapLarge);
             column.Heading("window.test.bigHeading");
             column.Body("window.test.bigBody");
             buttons(column, content);
         }});
    panels.push_back({WindowType::GenericMediumTest,
                      {1150, 680},
                      "window.test.mediumTitle",
                      true,
                      true,
                      false,
                      [buttons](Node panel) {
                          auto& content = panel.Object().AddComponent<WindowGenericMediumTest>();
                          Node column = panel.Column(theme::kGapLarge);
                          column.Body("window.test.mediumBody");
                          buttons(column, content);
                      }});
    // The only one of the three that asks for the header currencies in front. It opens no further
    // window; its one button closes it.
    panels.push_back(
        {WindowType::GenericSmallTest, {820, 520}, "window.test.smallTitle", true, true, true, [](Node panel) {
             auto& content = panel.Object().AddComponent<WindowGenericSmallTest>();
             Node column = panel.Column(theme::kGapLarge);
             column.Body("window.test.smallBody");
             column.ReadyButton("window.test.ok").OnClick(content, &WindowGenericTest::CloseWindow);
         }});
    return panels;
}

}  // namespace sv

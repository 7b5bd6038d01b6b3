/*
 * Builds a scene that runs the garage screen on its own, under a header strip, and registers it by
 * name with the scene manager. The build goes from back to front: the stage that draws the car,
 * the garage screen over it, the window system, and then the header, whose buttons need both the
 * garage and the window manager. Clicks in the header go to the garage for back and race, and to
 * the window manager for the profile.
 */
#include "content/garagescreen/GarageScreenScene.h"

#include "content/garagescreen/GarageLayoutParts.h"
#include "content/garagescreen/GarageScreenLayout.h"
#include "content/garagescreen/GarageStage.h"
#include "content/menu/MenuLayout.h"
#include "content/profile/ProfileLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "content/ui/WindowShell.h"
#include "engine/platform/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "menu/garagescreen/MenuGarage.h"
#include "menu/profile/WindowPlayerProfile.h"
#include "ui/ButtonCommon.h"
#include "ui/mask/MultiGraphicMaskAnimatorManager.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

using garagelayout::At;
using garagelayout::Fill;
using kit::Anchor;
using kit::Node;

// The garage canvas sorts at 0, so windows at 10 come above it and its header, and the touch
// blocker at 100 comes above both.
constexpr int kWindowsSorting = 10;
constexpr int kBlockerSorting = 100;
constexpr float kHeaderHeight = 120.0f;

/// The header strip of this scene: profile, race and back on the left and right.
CanvasGroup& BuildHeader(Node screen, MenuGarage& garage, WindowManager& windows) {
    Node bar = screen.Child("Header");
    bar.Rect().SetAnchors({0, 1}, {1, 1});
    bar.Rect().SetPivot({0.5f, 1});
    bar.Rect().SetSizeDelta({0, kHeaderHeight});
    bar.Rect().SetAnchoredPosition({0, 0});
    CanvasGroup& group = bar.Object().AddComponent<CanvasGroup>();
    Fill(bar, "", {theme::kNavyDeep.x, theme::kNavyDeep.y, theme::kNavyDeep.z, 0.85f}, false);
    // The anchors set next stretch the strip across the bar, so the 0 in its size means "no wider
    // than the bar" and 5 is its height.
    Node edge = At(bar, "Edge", Anchor::Bottom, {0, 5});
    edge.Rect().SetAnchors({0, 0}, {1, 0});
    Fill(edge, "", theme::kTeal, false);

    Node back = At(bar, "Back", Anchor::Left, {104, 104}, {20, 0});
    kit::ButtonNode backButton = back.IconButton(icons::kBack, GraphicConfig::FullRectLight, 104);
    backButton.Fill();
    backButton.OnBackKey();
    // The handlers hold a Ref and look the garage up at each click, so a click after the garage is
    // gone does nothing.
    Ref<MenuGarage> garageRef(garage);
    backButton.OnClick(garage, [garageRef] {
        if (MenuGarage* g = garageRef.Get()) g->OnBackButtonPressed();
    });

    // Offsets along the bar add up from the left: back starts at 20 and is 104 wide, so a gap of
    // 20 puts this button at 144.
    Node profile = At(bar, "Profile", Anchor::Left, {104, 104}, {144, 0});
    kit::ButtonNode profileButton = profile.IconButton(icons::kAccount, GraphicConfig::FullRectBase, 104);
    profileButton.Fill();
    Ref<WindowManager> windowsRef(windows);
    profileButton.OnClick(windows, [windowsRef] {
        WindowManager* manager = windowsRef.Get();
        // NewWindow opens the window as well.
        if (WindowPlayerProfile* content = manager ? manager->NewWindow<WindowPlayerProfile>() : nullptr) {
            content->windowManager = windowsRef;
        }
    });

    kit::TextLook title = kit::TextLook::Title();
    title.size = 70;
    title.horizontal = HorizontalAlignment::Left;
    Node name = At(bar, "Title", Anchor::Left, {600, 100}, {280, 0});
    name.Localized("garage.title", title).Fill();

    Node race = At(bar, "Race", Anchor::Right, {340, 100}, {-20, 0});
    kit::ButtonNode raceButton = race.PrimaryButton("garage.race").WithIcon(icons::kFlag);
    raceButton.Fill();
    raceButton.OnClick(garage, [garageRef] {
        if (MenuGarage* g = garageRef.Get()) g->OnPlayButtonPressed();
    });
    // While the cup is prepared, waiting dots stand in for the caption and its flag.
    if (RectTransform* caption = raceButton.Common().infoContainer.Get())
        garage.playButtonLabel = Ref<Transform>(caption);
    // The dots go in the button's outer container, not in the caption's, so they can show while
    // the caption is hidden.
    garage.playButtonLoadingDots =
        Ref<Transform>(&BuildLoadingDots(Node(*raceButton.Common().buttonContainer)).transform());
    return group;
}

void BuildGarageScreenScene() {
    UiAssets::Get().InstallWidgetMaterials();
    GarageStage& stage = BuildGarageStage({Screen::Width(), Screen::Height()});
    GameObject& animatorsObject = GameObject::Create("MaskAnimators");
    MultiGraphicMaskAnimatorManager& animators = animatorsObject.AddComponent<MultiGraphicMaskAnimatorManager>();

    Node screen = Node::Screen("GarageScreenCanvas", 0);
    MenuGarage& garage = BuildGarageScreen(screen, stage, animators);
    Node windowsScreen = Node::Screen("Windows", kWindowsSorting);
    WindowManager& windows = BuildWindowSystem(windowsScreen, ProfileWindowPanels(), nullptr);
    garage.header = BuildHeader(screen, garage, windows);
    // This scene switches the screen on directly instead of going through Open, and does so only
    // after the header and the race button's fields are filled in.
    garage.gameObject().SetActive(true);
    BuildTouchBlocker(kBlockerSorting);
}

}  // namespace

void RegisterGarageScreenScene(SceneManager& scenes) {
    scenes.Register(kGarageScreenSceneName, [](Scene&) { BuildGarageScreenScene(); });
}

}  // namespace sv

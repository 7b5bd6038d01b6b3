// The test scenes that exercise one feature each: window stacking and league points.
#include "content/devtools/DevToolsKit.h"
#include "content/devtools/RaceProbesLayout.h"
#include "content/devtools/ToolSceneBuilders.h"
#include "content/prizes/PendingPrizesLayout.h"
#include "content/ui/Theme.h"
#include "content/ui/WindowShell.h"
#include "devtools/TestDownload.h"
#include "devtools/TestLeague.h"
#include "devtools/TestLoader.h"
#include "devtools/TestPendingPrize.h"
#include "devtools/TestUIImagePostPro.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/window/GenericTestWindows.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

using kit::Node;

// The width of each of the league scene's three rows. In the two value rows a caption of 400 and a
// value label of 300 take 700 of it, which leaves 200 for the gap between them.
constexpr float kColumnWidth = 900.0f;

}  // namespace

// The hint and the button sit in the tool frame, while the windows get a screen node of their own,
// so opening and closing them leaves the frame's column alone. The button knows the window system
// only through the manager reference.
void BuildTestWindowsScene() {
    devkit::ToolFrame frame = devkit::BuildToolFrame("TestWindows", "devtools.scene.windows", true);
    Node column = frame.content.Column(theme::kGapLarge);
    column.Body("devtools.windows.hint");
    kit::ButtonNode open = column.PrimaryButton("window.test.openBig");
    open.Object().name = "OpenWindowButton";
    Node windows = Node::Screen("TestWindowsWindows", 10);
    WindowManager& manager = BuildWindowSystem(windows, GenericTestWindowPanels(), nullptr);
    Ref<WindowManager> managerRef(manager);
    // The handler keeps a Ref and asks it again at each press instead of holding the manager's
    // address. A manager that is gone gives null, and so does a window that could not be made; in
    // both cases the press ends without touching anything.
    open.OnClick(manager, [managerRef] {
        WindowManager* m = managerRef.Get();
        WindowGenericBigTest* content = m ? m->NewWindow<WindowGenericBigTest>() : nullptr;
        if (!content) return;
        // This is set after NewWindow has returned, so code that runs while the window is being
        // made cannot count on it yet.
        content->windowManager = managerRef;
    });
}

// One TestLeague on the frame's content object serves the whole scene. It is made before the rows
// because the value labels are stored in it and the buttons are bound to its methods as they are
// built.
void BuildTestLeagueScene() {
    devkit::ToolFrame frame = devkit::BuildToolFrame("TestLeague", "devtools.scene.league", true);
    auto& league = frame.content.Object().AddComponent<TestLeague>();
    Node column = frame.content.Column(theme::kGap);
    Node current = column.Row(theme::kGap);
    current.Size({kColumnWidth, devkit::kButtonSize.y});
    devkit::Caption(current, "devtools.league.current", {400, devkit::kButtonSize.y});
    // Both value labels are handed to the component, which needs them to show its numbers; the
    // captions beside them are fixed texts that nothing refers to later.
    league.currentLeaguePointsLabel = devkit::ValueLabel(current, "CurrentLeaguePoints", {300, devkit::kButtonSize.y});
    Node target = column.Row(theme::kGap);
    target.Size({kColumnWidth, devkit::kButtonSize.y});
    devkit::Caption(target, "devtools.league.target", {400, devkit::kButtonSize.y});
    league.targetLeaguePointsLabel = devkit::ValueLabel(target, "TargetLeaguePoints", {300, devkit::kButtonSize.y});
    Node buttons = column.Row(theme::kGap);
    buttons.Size({kColumnWidth, theme::kButtonHeight});
    devkit::Button(buttons, "AddPointsButton", "devtools.league.add").OnClick(league, &TestLeague::AddPoints);
    devkit::Button(buttons, "RemovePointsButton", "devtools.league.remove").OnClick(league, &TestLeague::RemovePoints);
    devkit::Button(buttons, "GoToMenuButton", "devtools.league.menu").OnClick(league, &TestLeague::GoToMenu);
}

// The scene itself shows only a line of text and leaves the work to the host.
void BuildRaceProbesScene() {
    devkit::ToolFrame frame = devkit::BuildToolFrame("RaceProbes", "devtools.scene.probes", true);
    frame.content.Column(theme::kGap).Body("devtools.probes.starting");
    // Attach makes a host only when there is none, so this may switch the flag on for a host that
    // already exists. The flag is what sets this scene apart from the other callers: without it
    // the host waits for races and launches none.
    RaceProbesHost::Attach().launchCup = true;
}

// The component gets three things from this scene: the root where cards go, a hidden card to use
// as the template, and the object of the first button. The other five buttons are only bound to
// its methods.
void BuildTestPendingPrizeScene() {
    devkit::ToolFrame frame = devkit::BuildToolFrame("TestPendingPrize", "devtools.scene.prizes", true);
    auto& test = frame.content.Object().AddComponent<TestPendingPrize>();
    Node cards = frame.content.Child("PrizeRoot");
    // The 140 keeps the cards clear of the button strip: that is 110 high and raised by 20, so it
    // ends at 130 and 10 units stay free between the two.
    cards.Fill({0, 140, 0, 0});
    test.prizeRoot = cards.transform();
    Node templates = frame.content.Child("Templates");
    // The parent is switched off before the card is built under it, so the template is not active
    // in the scene even for a moment. Building the card first would let it show up as a stray
    // prize.
    templates.Object().SetActive(false);
    test.cardTemplate = BuildPendingPrizeCard(templates.transform(), nullptr);
    Node strip = frame.content.Child("Buttons");
    strip.Place(kit::Anchor::Bottom, {1700, 110}, {0, 20});
    Node row = strip.Row(theme::kGap);
    kit::ButtonNode all = row.PrimaryButton("devtools.prizes.all");
    all.Object().name = "TestCardButton";
    all.OnClick(test, &TestPendingPrize::TestCard);
    test.testCardButton = all.Object();
    devkit::Button(row, "TestSkinButton", "devtools.prizes.skin").OnClick(test, &TestPendingPrize::TestSkin);
    devkit::Button(row, "TestWheelsButton", "devtools.prizes.wheels").OnClick(test, &TestPendingPrize::TestWheels);
    devkit::Button(row, "TestCurrencyButton", "devtools.prizes.currency")
        .OnClick(test, &TestPendingPrize::TestCurrency);
    devkit::Button(row, "TestChestButton", "devtools.prizes.chest").OnClick(test, &TestPendingPrize::TestChest);
    devkit::Button(row, "TestBlueprintButton", "devtools.prizes.blueprint")
        .OnClick(test, &TestPendingPrize::TestBlueprint);
}

// The four lettered buttons each have a component of their own on the row's object. The last
// button needs none: its handler is a plain lambda tied to the frame's content object.
void BuildTestLoaderScene() {
    devkit::ToolFrame frame = devkit::BuildToolFrame("TestLoader", "devtools.scene.loader", true);
    Node column = frame.content.Column(theme::kGapLarge);
    column.Body("devtools.loader.hint");
    Node row = column.Row(theme::kGap);
    row.Size({1400, theme::kButtonHeight});
    auto& a = row.Object().AddComponent<TestLoaderSceneAButton>();
    auto& b = row.Object().AddComponent<TestLoaderSceneBButton>();
    auto& e = row.Object().AddComponent<TestLoaderSceneEButton>();
    auto& f = row.Object().AddComponent<TestLoaderSceneFButton>();
    devkit::Button(row, "SceneAButton", "devtools.loader.a").OnClick(a, &TestLoaderSceneAButton::OnPressed);
    devkit::Button(row, "SceneBButton", "devtools.loader.b").OnClick(b, &TestLoaderSceneBButton::OnPressed);
    devkit::Button(row, "SceneEButton", "devtools.loader.e").OnClick(e, &TestLoaderSceneEButton::OnPressed);
    devkit::Button(row, "SceneFButton", "devtools.loader.f").OnClick(f, &TestLoaderSceneFButton::OnPressed);
    kit::ButtonNode open = column.PrimaryButton("devtools.loader.open");
    open.Object().name = "OpenSceneBButton";
    // The name has to match the one under which RegisterToolScenes registers
    // BuildTestLoaderBScene; it is a plain string, so renaming one side alone still compiles.
    open.OnClick(frame.content.Object(), [] { SceneManager::Current().LoadSceneAsync("TestLoaderB"); });
}

// This scene builds no tool frame, so it makes its own camera, which also gives the background its
// colour.
void BuildTestLoaderBScene() {
    GameObject::Create("TestLoaderBCamera").AddComponent<Camera>().backgroundColor = theme::kNavyDeep;
    GameObject::Create("TestLoaderB").AddComponent<TestLoaderB>();
}

// There is neither a camera nor a frame here, because the scene is meant to come beside
// TestLoaderB and be seen through that scene's camera. Its registered name comes from
// TestLoaderB::kAdditiveScene.
void BuildTestLoaderCAdditiveScene() {
    GameObject::Create("TestLoaderCAdditive").AddComponent<TestLoaderCAdditive>();
}

void BuildTestGaragePostProScene() {
    // The garage scene comes beside this one; its viewer and camera are what the switches work on.
    SceneManager::Current().LoadSceneAsync("Garage", LoadSceneMode::Additive);
    // The garage is loaded asynchronously, so its objects cannot be counted on while the rest of
    // this builder runs. That is why nothing of the garage is passed to the component; it receives
    // only the picture and the label made here.
    devkit::ToolFrame frame = devkit::BuildToolFrame("TestGaragePostPro", "devtools.scene.garagePost", false);
    auto& test = frame.content.Object().AddComponent<TestUIImagePostPro>();
    Node picture = frame.content.Child("GarageOutput");
    picture.Fill({0, 140, 0, 0});
    // The image gets no texture here. The component holds the reference through which the garage's
    // output can be put on it.
    test.image = picture.Object().AddComponent<RawImage>();
    Node strip = frame.content.Child("Buttons");
    strip.Place(kit::Anchor::Bottom, {1700, 110}, {0, 20});
    Node row = strip.Row(theme::kGap);
    devkit::Button(row, "ToggleGarageButton", "devtools.garagePost.garage")
        .OnClick(test, &TestUIImagePostPro::ToggleGarage);
    devkit::Button(row, "ToggleCarButton", "devtools.garagePost.car").OnClick(test, &TestUIImagePostPro::ToggleCar);
    devkit::Button(row, "TogglePostproButton", "devtools.garagePost.post")
        .OnClick(test, &TestUIImagePostPro::TogglePostpro);
    devkit::Button(row, "ToggleDownsamplingButton", "devtools.garagePost.half")
        .OnClick(test, &TestUIImagePostPro::ToggleDownsampling);
    // This button is built by hand because its caption is a literal that changes with the setting,
    // whereas the other four take a text key through devkit::Button.
    kit::ButtonNode aa = row.Button(GraphicConfig::FullRectLight, "", devkit::kButtonSize);
    aa.Object().name = "AntialiasingButton";
    aa.Common().SetText("AA 1");
    aa.OnClick(test, &TestUIImagePostPro::NextAntialiasing);
    // The label is looked up among the button's children, so it is the same one that SetText has
    // just filled, and the component can rewrite it in place.
    test.antialiasingLabel = aa.Object().GetComponentInChildren<Label>();
}

// The column stacks its children in the order they are made: the pack name, the three buttons, the
// progress bar and the console line. Moving a block here moves it on screen too.
void BuildTestDownloadScene() {
    devkit::ToolFrame frame = devkit::BuildToolFrame("TestDownload", "devtools.scene.download", true);
    auto& test = frame.content.Object().AddComponent<TestDownload>();
    Node column = frame.content.Column(theme::kGap);
    Node nameRow = column.Row(theme::kGap);
    nameRow.Size({1200, devkit::kFieldSize.y});
    devkit::Caption(nameRow, "devtools.download.pack", {300, devkit::kFieldSize.y});
    // The caption's 300 and the field's 600 take 900 of the row's 1200. The component keeps the
    // field itself and not its text, so it can read the name as it stands when a button is
    // pressed.
    test.inputText = devkit::MakeTextField(nameRow, "PackNameInput", {600, devkit::kFieldSize.y});
    Node buttons = column.Row(theme::kGap);
    buttons.Size({1200, theme::kButtonHeight});
    devkit::Button(buttons, "RequestSizeButton", "devtools.download.size")
        .OnClick(test, &TestDownload::OnRequestSizeButtonClicked);
    devkit::Button(buttons, "DownloadButton", "devtools.download.download")
        .OnClick(test, &TestDownload::OnDownloadButtonClicked);
    devkit::Button(buttons, "LoadButton", "devtools.download.load").OnClick(test, &TestDownload::OnLoadButtonClicked);
    test.slider = devkit::MakeSlider(column, "DownloadProgress", {900, 36});
    test.consoleText = devkit::ValueLabel(column, "Console", {1200, 80}, 40);
}

}  // namespace sv

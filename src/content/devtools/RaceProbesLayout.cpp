// The probes over a race: the frame-rate label at the top left, the drift bars under it, and the measuring panel
// down the right edge, clear of the road.
#include "content/devtools/RaceProbesLayout.h"

#include <memory>

#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "content/devtools/DevToolsKit.h"
#include "content/garagescreen/GarageLayoutParts.h"
#include "content/ui/Theme.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Leagues.h"
#include "devtools/FPSLabel.h"
#include "devtools/HUDDebug.h"
#include "devtools/TestGamePerfomance.h"
#include "devtools/ToolSceneStarter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "race/GameManager.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"

namespace sv {
namespace {

using garagelayout::At;
using garagelayout::Fill;
using garagelayout::Look;
using kit::Anchor;
using kit::Node;
using kit::TextLook;

// Puts measuring tools over a running race. The host object outlives scene changes and checks each
// frame whether a race is up without the loading scene, then builds the overlay once for it. The
// overlay is one screen canvas with three parts, the frame rate, the drift bars and a panel of
// switches, whose controls call TestGamePerfomance directly. On request the host also starts a cup
// itself, once the progress is ready.
constexpr int kProbesSorting = 60;  ///< Over the race HUD.
constexpr glm::vec2 kPanelSize{330.0f, 740.0f};
constexpr glm::vec2 kControl{300.0f, 40.0f};
/// Canvas units below the screen's top edge: clear of the race clock and the pause button.
constexpr float kPanelTop = 160.0f;
constexpr glm::vec2 kBar{300.0f, 26.0f};

// Adds a switch that passes its new state to `method`, so the bool the panel receives is the state
// of the toggle.
Toggle& Switch(Node column, std::string_view name, std::string_view key, TestGamePerfomance& panel,
               void (TestGamePerfomance::*method)(bool)) {
    Toggle& toggle = devkit::MakeToggle(column, name, key, kControl);
    toggle.onValueChanged.Subscribe(&panel, method);
    return toggle;
}

// Adds a button whose text is plain and not a localized key, which is why the key is left empty
// and the text set afterwards. The label is returned so that the panel can rewrite it; the search
// skips inactive objects, so the label has to be active here.
Ref<Label> Stepper(Node column, std::string_view name, std::string_view text, TestGamePerfomance& panel,
                   void (TestGamePerfomance::*method)()) {
    kit::ButtonNode button = column.Button(GraphicConfig::FullRectLight, "", kControl);
    button.Object().name = std::string(name);
    button.OnClick(panel, method);
    button.Common().SetText(text);
    return Ref<Label>(button.Object().GetComponentInChildren<Label>());
}

}  // namespace

GameObject& BuildRaceProbesOverlay() {
    Node screen = Node::Screen("RaceProbes", kProbesSorting);

    Node rate = At(screen, "FrameRate", Anchor::TopLeft, {260, 56}, {24, -170});
    Fill(rate, "button_flat", glm::vec4(theme::kNavyDeep.x, theme::kNavyDeep.y, theme::kNavyDeep.z, 0.75f), true);
    auto& fps = rate.Object().AddComponent<FPSLabel>();
    Node rateText = rate.Child("Text");
    rateText.Fill({16, 2, 16, 2});
    fps.label = garagelayout::Text(rateText, "FPSLabel",
                                   Look(TextLook::Face::Number, 38, theme::kTealBright, HorizontalAlignment::Left));

    // The rate box starts 170 units down and is 56 high, so it ends at 226 and these bars begin 14
    // units below it. Two bars and their gap need 2 * 26 + 12 = 64 units of height.
    Node drift = At(screen, "DriftBars", Anchor::TopLeft, {kBar.x, 2 * kBar.y + 12}, {24, -240});
    auto& debug = drift.Object().AddComponent<HUDDebug>();
    Node driftColumn = drift.Column(12);
    debug.sliderYaw = devkit::MakeSlider(driftColumn, "DriftYaw", kBar);
    debug.sliderYawAcceleration = devkit::MakeSlider(driftColumn, "DriftYawAcceleration", kBar);
    // The bar is put at its resting value without notifying listeners. Both bars are readouts, so
    // dragging is turned off below.
    debug.sliderYaw->SetValue(HUDDebug::kRestingYaw, false);
    debug.sliderYaw->interactable = false;
    debug.sliderYawAcceleration->interactable = false;

    Node panelNode = At(screen, "MeasuringPanel", Anchor::TopRight, kPanelSize, {-16, -kPanelTop});
    Fill(panelNode, "button_flat", glm::vec4(theme::kNavy.x, theme::kNavy.y, theme::kNavy.z, 0.85f), true);
    auto& panel = panelNode.Object().AddComponent<TestGamePerfomance>();
    // Eleven switches and four buttons take 15 * 40 + 14 * 6 + 2 * 14 = 712 of the panel's 740
    // units. One more row needs 46, so the panel would have to grow.
    Node column = panelNode.Column(6, {14, 14, 14, 14});
    Switch(column, "PauseToggle", "devtools.probes.pause", panel, &TestGamePerfomance::PauseValueChanged);
    Switch(column, "HideUIToggle", "devtools.probes.hideUI", panel, &TestGamePerfomance::HideUIChanged);
    Switch(column, "DisableShadowsToggle", "devtools.probes.shadows", panel, &TestGamePerfomance::DisableVSM);
    Switch(column, "HideCarsToggle", "devtools.probes.cars", panel, &TestGamePerfomance::HideCars);
    Switch(column, "HideTerrainToggle", "devtools.probes.terrain", panel, &TestGamePerfomance::HideTerrain);
    Switch(column, "HideSurfaceToggle", "devtools.probes.surface", panel, &TestGamePerfomance::HideSurface);
    Switch(column, "HideDefaultToggle", "devtools.probes.default", panel, &TestGamePerfomance::HideDefault);
    Switch(column, "HideSkyToggle", "devtools.probes.sky", panel, &TestGamePerfomance::HideSkybox);
    Switch(column, "SurfaceLowToggle", "devtools.probes.reflections", panel,
           &TestGamePerfomance::SurfaceLowQualityChanged);
    Switch(column, "TerrainLightmapToggle", "devtools.probes.lightmap", panel,
           &TestGamePerfomance::TerrainLightmapChanged);
    Switch(column, "EngineSoundToggle", "devtools.probes.engine", panel, &TestGamePerfomance::EngineSoundChanged);
    // The starting texts are fixed here and not read from the panel, so they must agree with the
    // settings it starts from.
    panel.rtScaleLabel = Stepper(column, "RTScaleButton", "RT Scale: 1", panel, &TestGamePerfomance::OnRTScaleClicked);
    panel.antialiasingLabel =
        Stepper(column, "AntialiasingButton", "Antialiasing: x1", panel, &TestGamePerfomance::OnAntialiasingClicked);
    panel.anisotropicLabel =
        Stepper(column, "AnisotropicButton", "Anisotropic", panel, &TestGamePerfomance::OnAnisotropicClicked);
    Stepper(column, "UnloadBundlesButton", "Unload bundles", panel, &TestGamePerfomance::OnUnloadBundlesClicked);
    return screen.Object();
}

// Returns the existing host if there is one, so repeated calls do not stack up hosts. A new host
// is kept across scene loads, which lets it start a cup in one scene and add the overlay in the
// next.
RaceProbesHost& RaceProbesHost::Attach() {
    if (GameObject* existing = GameObject::Find("RaceProbesHost")) {
        if (RaceProbesHost* host = existing->GetComponent<RaceProbesHost>()) return *host;
    }
    GameObject& object = GameObject::Create("RaceProbesHost");
    GameObject::DontDestroyOnLoad(object);
    return object.AddComponent<RaceProbesHost>();
}

void RaceProbesHost::Update() {
    if (launchCup && !_launched && ToolSceneStarter::IsProgressReady() && SceneLoader::instance) {
        // Set before the lookup, so the launch is tried once: with no league or no cup, nothing
        // loads and later frames do not retry.
        _launched = true;
        const LeagueData* league = LeagueManager::GetCurrentLeague();
        const CupData* cup = league ? league->GetConveyorBeltCup() : nullptr;
        if (cup) {
            // The cup has to be in place before the game scenes start loading.
            NavigationManager::instance().SetCupConfig(std::make_shared<CupConfig>(CupConfig::CreateBotCupConfig(cup)));
            SceneLoader::instance->LoadGameScenes();
        }
    }
    // Built once the race scene stands alone, so that it joins the race scene and leaves with it.
    GameManager* race = GameManager::Current();
    bool loading = SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_LOADING) != nullptr;
    // `_overlay` stops a second build during the same race. Once the overlay is destroyed with its
    // scene the Ref is empty again, and the next race gets a new one.
    if (race && !loading && !_overlay) _overlay = Ref<GameObject>(&BuildRaceProbesOverlay());
}

}  // namespace sv

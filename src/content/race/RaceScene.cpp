#include "content/race/RaceScene.h"

#include "app/analytics/FPSDisplay.h"
#include "app/audio/SoundBank.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "content/app/AppLook.h"
#include "content/race/CarTemplate.h"
#include "content/race/RaceTouchArea.h"
#include "content/racehud/CarCameraRig.h"
#include "content/racehud/RaceHudLayout.h"
#include "content/ui/UiAssets.h"
#include "data/progress/Cups.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "race/GamePrefabsManager.h"
#include "race/RaceConfig.h"
#include "race/RaceEffectTemplates.h"
#include "race/RacerEntry.h"
#include "race/TimeManager.h"
#include "race/car/Car.h"
#include "race/ghosts/RaceRecorder.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/SkidMeter.h"
#include "track/Road.h"
#include "track/RoadTrack.h"
#include "track/TrackData.h"
#include "track/tools/TrackContent.h"

namespace sv {

namespace {

constexpr int kTouchCanvasOrder = -10;  ///< Under every HUD canvas, so that buttons take their taps first.

void BuildTouchArea() {
    Transform& canvas = applook::CreateCanvas("RaceTouchCanvas", kTouchCanvasOrder);
    GameObject& area = GameObject::CreateWith<RectTransform>("RaceTouchArea", &canvas);
    dynamic_cast<RectTransform&>(area.transform()).Stretch();
    Image& image = area.AddComponent<Image>();
    image.color = glm::vec4(0.0f);  // Catches touches, draws nothing.
    area.AddComponent<RaceTouchArea>();
}

}  // namespace

void BuildRaceScene() {
    // The race's buttons and texts take their glows and accents from these, as the menu's do: a fresh start races
    // the tutorial before any menu has installed them.
    UiAssets::Get().InstallWidgetMaterials();
    // Templates live under an inactive holder: they never run, their clones do.
    GameObject& templates = GameObject::Create("RaceTemplates", nullptr, false);
    GameObject& carTemplate = BuildCarTemplate(templates.transform());
    GameObject& prefabsObject = GameObject::Create("GamePrefabsManager", nullptr, false);
    GamePrefabsManager& prefabs = prefabsObject.AddComponent<GamePrefabsManager>();
    prefabs.car = carTemplate;
    InstallCarLooks(prefabs, templates.transform());
    InstallRaceEffectTemplates(prefabs, templates.transform());
    prefabs.playerInfoBillboard = BuildPlayerInfoBillboardTemplate(&templates.transform());
    prefabsObject.SetActive(true);

    // The rig exists before the race flow's first state, which chooses the rig's first view, and before the screen
    // layer: components of one order update in the order they were made, so the rig moves its camera and its post
    // process chooses the picture the frame shows before the HUD places anything over that picture.
    CarCamera& rig = BuildCarCameraRig(nullptr);

    GameObject& gameObject = GameObject::Create("GameManager", nullptr, false);
    gameObject.AddComponent<TimeManager>();
    GameManager& game = gameObject.AddComponent<GameManager>();
    game.raceConfig = NavigationManager::instance().GetCurrentRaceConfig();
    if (game.raceConfig) {
        game.race = MakeRaceSetup(*game.raceConfig);
        GiveSurfacesTheirWheelEffects(game.race.surfaces, templates.transform());
    } else {
        Log::Warning("[RaceScene] No cup hands a race over: the race has no racers");
    }
    game.race.gamesPlayed = PlayerStats::instance().playerStatistics.gamesPlayed;
    GameObject& roadObject = GameObject::Create("Road");
    Road& road = roadObject.AddComponent<Road>();
    road.jumpMeter = roadObject.AddComponent<JumpMeter>();
    road.skidMeter = roadObject.AddComponent<SkidMeter>();
    game.road = road;
    game.carCamera = rig;
    gameObject.SetActive(true);

    // The screen layer reads the race flow as it wakes; the cars hang their billboards under it when they start.
    HUDManager& hud = BuildRaceHud();
    hud.carCamera = rig;
    hud.gameObject().SetActive(true);
    rig.gameObject().SetActive(true);
    BuildResultWorldCanvas(nullptr).SetActive(true);
    BuildPlayerInfoCanvases(nullptr).SetActive(true);

    BuildTouchArea();
    GameObject::Create("FPSDisplay").AddComponent<FPSDisplay>();

    // The player's drive becomes a ghost record that the cup offers to the backend at its end.
    RaceRecorder::SetHandOver(
        [](std::shared_ptr<RaceRecord> record) { NavigationManager::instance().AddRaceRecord(std::move(record)); });
    GameObject::Create("RaceRecorder").AddComponent<RaceRecorder>().enableRecording = true;
}

RaceSetup MakeRaceSetup(const RaceConfig& config) {
    RaceSetup setup;
    setup.isTutorial = config.isTutorial;
    if (config.track) setup.trackSceneName = config.track->GetSceneName();
    for (const std::shared_ptr<RacePlayerInfo>& entry : config.players) {
        if (!entry) continue;
        setup.racers.push_back({entry, ReadRacerProfile(*entry)});
    }
    if (std::shared_ptr<const TrackContent> content = TrackContent::Shipped()) {
        setup.surfaces.resize(RoadSurfaceData::kSurfaceTypeCount);
        for (int type = 0; type < RoadSurfaceData::kSurfaceTypeCount; ++type) {
            setup.surfaces[static_cast<std::size_t>(type)] =
                SoundBank::Shipped().WithSounds(content->FindSurface(static_cast<RoadSurfaceData::SurfaceType>(type)));
        }
    }
    return setup;
}

void RegisterRaceScene(SceneManager& scenes) {
    scenes.Register(SceneLoader::SCENE_NAME_GAME, [](Scene&) { BuildRaceScene(); });
}

}  // namespace sv

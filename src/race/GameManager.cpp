#include "race/GameManager.h"

#include <cmath>

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/FPSDisplay.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "core/EventManager.h"
#include "core/UnitSystem.h"
#include "data/save/PlayerPrefsHelper.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "race/GamePrefabsManager.h"
#include "race/RaceConfig.h"
#include "race/RaceMath.h"
#include "race/RacerEntry.h"
#include "race/TimeManager.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "race/car/CarBuilder.h"
#include "race/car/CarWheelSystem.h"
#include "race/drivers/ControlHandler.h"
#include "race/drivers/ControlHandlerAI.h"
#include "race/drivers/ControlHandlerBot.h"
#include "race/drivers/ControlHandlerKeyboard.h"
#include "race/drivers/ControlHandlerScreen.h"
#include "race/ghosts/ControlHandlerGhost.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDPause.h"
#include "track/RoadLayers.h"
#include "track/RoadSkidmarks.h"
#include "track/RoadSurfaceData.h"
#include "track/RoadTrack.h"
#include "visuals/CarVisualLibrary.h"

namespace sv {

Ref<GameManager> GameManager::instance;
Ref<GamePrefabsManager> GamePrefabsManager::instance;

void GamePrefabsManager::Awake() {
    if (!instance) instance = *this;
}
void GamePrefabsManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameManagerStateType GameManager::stateType() const {
    GameManagerState* s = _stateMachine ? _stateMachine->state() : nullptr;
    return s ? s->type() : GameManagerStateType::Intro;
}

bool GameManager::IsGameIntro() const {
    GameManagerStateType t = stateType();
    return t == GameManagerStateType::Intro || t == GameManagerStateType::TutorialIntro;
}
bool GameManager::IsGameOnRace() const {
    GameManagerStateType t = stateType();
    return t == GameManagerStateType::Race || t == GameManagerStateType::TutorialRace;
}
bool GameManager::IsGameOver() const {
    return stateType() == GameManagerStateType::GameOver;
}
bool GameManager::IsGameFinishedWithVictory() const {
    return stateType() == GameManagerStateType::Victory;
}
bool GameManager::IsRaceViewShown() const {
    return IsGameOnRace() || IsGameOver() || IsGameFinishedWithVictory();
}

Car* GameManager::GetLocalPlayerCar() const {
    for (const Ref<Car>& ref : cars) {
        Car* car = ref.Get();
        if (car && car->IsLocalPlayer()) return car;
    }
    return nullptr;
}

Car* GameManager::GetCar(int playerNumber) const {
    for (const Ref<Car>& ref : cars) {
        Car* car = ref.Get();
        if (car && car->GetPlayerNumber() == playerNumber) return car;
    }
    return nullptr;
}

std::shared_ptr<Trick> GameManager::GetUnfinishedTrick(Trick::TrickType type) const {
    for (auto it = performedTricks.rbegin(); it != performedTricks.rend(); ++it) {
        if ((*it)->type == type && !(*it)->isFinished) return *it;
    }
    return nullptr;
}

namespace {
constexpr const char* kGameSceneKeyword = "GAME_SCENE";  ///< Shaders draw the race's variants while it is set.

/// The race's place in the frame: the controller first, then the engines, wheels and sounds, the cars, and their
/// drivers, which read what the cars did. A component takes its order when it is added, and the race scene builds
/// its car template before the controller wakes, so the table is filled as the program starts: were it filled by
/// the first race, that race's cars would step in another order than every later one's.
bool RegisterExecutionOrder() {
    ExecutionOrder::Set<GameManager>(-100);
    ExecutionOrder::Set<TimeManager>(-100);
    ExecutionOrder::Set<CarEngine>(-50);
    ExecutionOrder::Set<CarAudio>(-50);
    ExecutionOrder::Set<CarWheelSystem>(-50);
    ExecutionOrder::Set<Car>(0);
    ExecutionOrder::Set<ControlHandlerScreen>(10);
    ExecutionOrder::Set<ControlHandlerKeyboard>(10);
    ExecutionOrder::Set<ControlHandlerAI>(10);
    ExecutionOrder::Set<ControlHandlerBot>(10);
    ExecutionOrder::Set<ControlHandlerGhost>(10);
    return true;
}
[[maybe_unused]] const bool kExecutionOrderRegistered = RegisterExecutionOrder();

/// Each surface that names a colour for its tyre marks gets their material, made once the race can draw.
void GiveSurfacesTheirSkidmarks(std::vector<std::shared_ptr<const RoadSurfaceData>>& surfaces) {
    for (std::shared_ptr<const RoadSurfaceData>& record : surfaces) {
        if (!record || record->skidMarksMaterial || !record->skidMarksColor) continue;
        auto marked = std::make_shared<RoadSurfaceData>(*record);
        marked->skidMarksMaterial = RoadSkidmarks::CreateMaterial(*record->skidMarksColor);
        record = std::move(marked);
    }
}
/// Cars meet neither each other nor the road and verge below them: the wheels read the ground by rays, and no
/// component acts on those contacts, which would cost every car's box a sweep and a test of the road's triangles at
/// each step.
void IgnoreContactsOfCarsWithRoadAndCars() {
    if (!PhysicsModule::Active()) return;
    constexpr int kCarLayers[] = {layers::kCar, layers::kCarGhost2, layers::kCarGhost3, layers::kCarGhost4};
    for (int car : kCarLayers) {
        Physics::IgnoreLayerCollision(car, layers::kRoadSurface);
        for (int other : kCarLayers) Physics::IgnoreLayerCollision(car, other);
    }
}
}  // namespace

void GameManager::Awake() {
    if (instance && instance.Get() != this) {
        _duplicate = true;
        GameObject::Destroy(gameObject());
        return;
    }
    instance = *this;
    _random.Seed(randomSeed);
    // The shared source too, so that the crowd and the effects also come out alike; the race draws from its own.
    Random::Seed(randomSeed);

    PlayerPrefsHelper::SetDefaultValuesIfNotExists();
    _unitSystem = std::make_unique<UnitSystem>();
    _unitSystem->SetPreset(PlayerPrefsHelper::GetInt(PlayerPrefsHelper::PrefType::UnitSystemPreset));
    if (raceConfig && race.racers.empty()) {
        if (!raceConfigFromCup) UsePlayersOwnCar(*raceConfig);
        RaceSetup read = ReadRaceSetup(*raceConfig);
        read.surfaces = race.surfaces;
        race = std::move(read);
    }

    GiveSurfacesTheirSkidmarks(race.surfaces);
    IgnoreContactsOfCarsWithRoadAndCars();

    if (!race.trackSceneName.empty()) {
        // The track's scene comes beside the race scene when it is not loaded yet.
        SceneManager& scenes = SceneManager::Current();
        if (scenes.IsRegistered(race.trackSceneName) && !scenes.GetSceneByName(race.trackSceneName)) {
            scenes.LoadSceneAsync(race.trackSceneName, LoadSceneMode::Additive);
        }
    }
    _isTutorial = race.isTutorial;
    EventManager::Raise(&EventManager::onGameManagerAwaked);

    if (TimeManager* time = GetComponent<TimeManager>()) timeManager = *time;
    _stateMachine = std::make_unique<GameManagerStateMachine>(*this);
    _stateMachine->SetState(_isTutorial ? GameManagerStateType::TutorialIntro : GameManagerStateType::Intro);
    CreateCars();
}

RandomStream& RaceRandom() {
    static RandomStream outsideARace;
    GameManager* game = GameManager::Current();
    return game ? game->random() : outsideARace;
}

void GameManager::CreateCars() {
    cars.clear();
    _raceCurrentStatus = RaceCurrentStatus();
    GamePrefabsManager* prefabs = GamePrefabsManager::instance.Get();
    GameObject* carTemplate = prefabs ? prefabs->car.Get() : nullptr;
    // A parsed model file goes as soon as no car still to build is made from it: those the menu's cars left go
    // before the first car, and each car's own after the last car that takes it, so that no car is built beside
    // the files of cars already built.
    auto keepLookFilesForCarsAfter = [&](std::size_t built) {
        if (prefabs && prefabs->keepLookFilesFor)
            prefabs->keepLookFilesFor(std::span<const Racer>(race.racers).subspan(built));
    };
    keepLookFilesForCarsAfter(0);
    int index = 0;
    for (Racer& racer : race.racers) {
        racer.profile.playerNumber = ++index;
        GameObject& object =
            carTemplate ? GameObject::Instantiate(*carTemplate, &transform()) : BuildCarObject(&transform());
        object.transform().SetParent(nullptr);
        Car* car = object.GetComponent<Car>();
        if (!car) continue;
        car->Initialize(racer);
        cars.emplace_back(*car);
        _raceCurrentStatus.PlayerStartedRace(*car);
        keepLookFilesForCarsAfter(std::size_t(index));
    }
    // Every car has its body and wheels now: whatever parsed model file is left (all of them when no registry
    // lets them go car by car) would only wait for the menu, which builds what it shows afresh.
    CarVisualLibrary::ReleaseShippedModelFiles();
    // The menu's scene went before this one was built, but the looks of a showroom car that no racer drives (its
    // body texture of 1024 pixels with the mipmaps, its meshes and wheels) stayed in the cache through the race,
    // which never draws them; the menu builds its car again when it comes back. Looks that a racer drives, the
    // one the menu showed included, are held by the cars and stay shared.
    CarVisualLibrary::ReleaseShippedUnshownAssets();
}

void GameManager::Start() {
    // The player's sound options hold in the race from its first frame.
    ApplySoundPreferences();
    EventManager::Raise(&EventManager::onGameManagerStarted);
}

void GameManager::OnEnable() {
    if (_duplicate) return;
    Shader::EnableKeyword(kGameSceneKeyword);
    EventManager::Subscribe(&EventManager::onCarCrossedFinishLine, this, &GameManager::OnCarCrossedFinishLine);
    EventManager::Subscribe(&EventManager::onCarFatalDamaged, this, &GameManager::OnCarFatalDamaged);
}

void GameManager::OnDisable() {
    if (!_duplicate) Shader::DisableKeyword(kGameSceneKeyword);
    EventManager::Unsubscribe(&EventManager::onCarCrossedFinishLine, this, &GameManager::OnCarCrossedFinishLine);
    EventManager::Unsubscribe(&EventManager::onCarFatalDamaged, this, &GameManager::OnCarFatalDamaged);
}

void GameManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void GameManager::Update() {
    if (!_stateMachine) return;
    _stateMachine->Update();
    _raceCurrentStatus.UpdateRacePositions();
    float dt = Time::DeltaTime();
    for (const std::shared_ptr<Trick>& trick : performedTricks) {
        if (trick->isFinished || trick->autoFinishTime <= 0.0f) continue;
        trick->autoFinishTime = race::MoveTowards(trick->autoFinishTime, 0.0f, dt);
        if (race::Approximately(trick->autoFinishTime, 0.0f)) trick->isFinished = true;
    }
}

void GameManager::FixedUpdate() {
    if (_stateMachine) _stateMachine->FixedUpdate();
}

void GameManager::OnApplicationPause(bool paused) {
    // Sent to the background mid-race, the player comes back to the pause screen rather than a race run on.
    if (!paused || stateType() != GameManagerStateType::Race) return;
    if (HUDManager* hud = HUDManager::Current()) hud->EnablePause(true);
}

void GameManager::StartGame() {
    EventManager::Raise(&EventManager::onGameStart);
    _stateMachine->SetState(_isTutorial ? GameManagerStateType::TutorialStart : GameManagerStateType::Start);
}

void GameManager::StartRace() {
    EventManager::Raise(&EventManager::onGameRace);
    _stateMachine->SetState(_isTutorial ? GameManagerStateType::TutorialRace : GameManagerStateType::Race);
}

void GameManager::PauseRace() {
    _stateMachine->SetState(GameManagerStateType::Pause);
}

void GameManager::ResumeRace() {
    _stateMachine->SetState(_isTutorial ? GameManagerStateType::TutorialRace : GameManagerStateType::Race);
}

void GameManager::RebuildResult() {
    RaceResult::Inputs inputs;
    inputs.racers = &race.racers;
    inputs.status = &_raceCurrentStatus;
    inputs.localVictory = IsGameFinishedWithVictory();
    std::shared_ptr<RaceConfig> config = raceConfig;
    if (config) inputs.setFastLap = [config](float time) { return SetFastLap(*config, time); };
    _raceResult.Populate(inputs);
}

void GameManager::Victory() {
    _stateMachine->SetState(GameManagerStateType::Victory);
    if (_isTutorial) {
        Car* local = GetLocalPlayerCar();
        const RacePlayerCurrentStatus* status = local ? _raceCurrentStatus.GetPlayerCurrentStatus(*local) : nullptr;
        FPSDisplay* fps = FPSDisplay::instance.Get();
        AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::ftue_tutorial_race_end,
                                               AnalyticsParameters::Create()
                                                   .Append("position", status ? status->racePosition : 0)
                                                   .Append("time", status ? status->raceFinishTime : 0.0f)
                                                   .Append("turbo_used", NavigationManager::instance().boostsLastRace)
                                                   .Append("fps", fps ? fps->fpsAvgResult() : 0.0f));
        GrantTutorialPrizes();
    } else {
        RebuildResult();
    }
    EventManager::Raise(&EventManager::onGameVictory);
}

void GameManager::GameOver() {
    _stateMachine->SetState(GameManagerStateType::GameOver);
    RebuildResult();
    EventManager::Raise(&EventManager::onGameOver);
}

void GameManager::Restart() {
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadGameScenes();
}

void GameManager::OnCarCrossedFinishLine(Car* car) {
    if (!car) return;
    _raceCurrentStatus.PlayerCrossedFinishLine(*car, elapsedPlayedTime);
    RebuildResult();
}

void GameManager::OnCarFatalDamaged(Car* car) {
    if (!car) return;
    _raceCurrentStatus.PlayerDamaged(*car);
    RebuildResult();
}

void GameManager::PlaceTutorialOpponents() {
    Car* local = GetLocalPlayerCar();
    if (!local) return;
    glm::vec3 p = local->transform().Position();
    struct Placement {
        glm::vec3 offset;
        float speed;  ///< Units per second.
        float holdSeconds;
    };
    for (const Ref<Car>& ref : cars) {
        Car* car = ref.Get();
        if (!car || car == local) continue;
        Placement placement{{0, 0, 0}, 0.0f, 0.0f};
        bool moved = true;
        switch (car->GetPlayerNumber()) {
            case 2: placement = {{-2, 0, 10}, 21.0f, kTutorialReleaseSeconds[0]}; break;
            case 3: placement = {{-9, 0, 60}, 14.0f, kTutorialReleaseSeconds[1]}; break;
            case 4: placement = {{6, 0, 40}, 17.5f, kTutorialReleaseSeconds[2]}; break;
            default: moved = false; break;
        }
        if (moved) car->transform().SetPosition(p + placement.offset);
        if (car->engine) car->engine->SetSpeedUnits(placement.speed);
        ControlHandler* driver = car->controlHandler();
        if (!driver) continue;
        driver->isControlEnabled = false;
        Ref<ControlHandler> held = *driver;
        Invoke(
            [held] {
                if (ControlHandler* d = held.Get()) d->isControlEnabled = true;
            },
            placement.holdSeconds);
    }
}

}  // namespace sv

namespace sv {

std::shared_ptr<const RoadSurfaceData> GameManager::SurfaceRecord(int surfaceType) const {
    if (surfaceType >= 0 && surfaceType < static_cast<int>(race.surfaces.size())) {
        if (const auto& record = race.surfaces[static_cast<std::size_t>(surfaceType)]) return record;
    }
    static const std::shared_ptr<const RoadSurfaceData> fallback = std::make_shared<RoadSurfaceData>();
    return fallback;
}

std::shared_ptr<const RoadSurfaceData> GameManager::TerrainSurfaceRecord() const {
    RoadTrack* track = roadTrack.Get();
    auto type = track ? track->terrainSurfaceType() : RoadSurfaceData::SurfaceType::Grass;
    return SurfaceRecord(static_cast<int>(type));
}

}  // namespace sv

// The states that bring a car from creation to the race start, and the ghost replay's own states.
#include <memory>

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/FPSDisplay.h"
#include "app/boot/NavigationManager.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Leagues.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/RaceMath.h"
#include "race/RacerEntry.h"
#include "race/Trick.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "race/car/CarEngine.h"
#include "race/car/CarStates.h"
#include "race/car/CarWheelSystem.h"
#include "race/drivers/ControlHandler.h"
#include "track/RoadSurfaceData.h"
#include "visuals/CarModel.h"

namespace sv {

namespace {
constexpr float kGridVolumeRatePerSecond = 2.0f;  ///< Engine volume change per second on the grid.
constexpr float kStartSkidmarkSeconds = 1.5f;     ///< Length of the wheel-spin start's marks.

// Lays one mark per frame on each wheel for the first 1.5 seconds of a wheel-spin launch, with the
// intensity falling from 1 to 0. Halfway, at 0.75 seconds, the intensity is 0.5. The index is
// reset first, so these marks form a run of their own instead of being joined to the last mark
// laid before.
Routine StartSkidmarks(Car& car) {
    CarWheelSystem* wheels = car.wheelSystem.Get();
    if (!wheels) co_return;
    wheels->ResetSkidmarkIndex();
    float elapsed = 0.0f;
    while (elapsed < kStartSkidmarkSeconds) {
        // The wheel system is fetched anew after each wait, because a pointer taken before the
        // wait may no longer be valid in a later frame. A frame without one lays no mark, but the
        // time still runs on.
        if (CarWheelSystem* w = car.wheelSystem.Get())
            w->AddSkidMark(race::Lerp(1.0f, 0.0f, elapsed / kStartSkidmarkSeconds));
        co_await NextFrame{};
        // The time is added after the wait, so the first mark is laid at full intensity in the
        // frame the routine starts.
        elapsed += Time::DeltaTime();
    }
}
}  // namespace

// Init: straight on to the grid.
CarStateInit::CarStateInit(Car& car) : CarState(car, CarStateType::Init) {
    // Keeps the front wheels straight on the grid: while this is set, CarWheelSystem::SetSteer
    // aims for 0 whatever the driver does. CarStateRevStart::OnGameRace clears it at the launch.
    if (CarWheelSystem* wheels = car.wheelSystem.Get()) wheels->blockWheelsDirection = true;
}
void CarStateInit::OnEnter() {
    _car.stateMachine()->SetState(CarStateType::StartingLine);
}

CarStateGhostInit::CarStateGhostInit(Car& car) : CarState(car, CarStateType::GhostInit) {}
void CarStateGhostInit::OnEnter() {
    _car.stateMachine()->SetState(CarStateType::GhostStartingLine);
}

// StartingLine.
CarStateStartingLine::CarStateStartingLine(Car& car, CarStateType type) : CarState(car, type) {
    _canGhostByProximity = false;
    _canHideByCameraOcclusion = false;
    // Taken here in the constructor, because OnEnter sets the volume to 0. OnExit puts this value
    // back for the race.
    if (CarAudio* audio = car.carAudio.Get()) _defaultEngineVolume = audio->engineVolume;
    float maxRPM = car.engine ? car.engine->skillMaxRPM() : 0.0f;
    // Each car draws its own pair of limits, so the engines on the grid do not rev in step. With a
    // maximum of 8000 the low limit falls between 4800 and 5600 and the high one between 6640 and
    // 7200. The two ranges do not overlap, which keeps the low limit below the high one.
    _lowRPM = maxRPM * RaceRandom().Range(0.6f, 0.7f);
    _highRPM = maxRPM * RaceRandom().Range(0.83f, 0.9f);
}

// The lambdas hold this state's pointer, so OnDisable has to remove them before the state goes
// away. The car is passed as the owner under which they are found again.
void CarStateStartingLine::OnEnable() {
    // The handlers go through the virtual slot, so a ghost subclass's override is the one that runs.
    EventManager::Subscribe(&EventManager::onGameStart, _car, [this] { OnGameStart(); });
    EventManager::Subscribe(&EventManager::onShowingPlayerGridInfo, _car,
                            [this](int player) { OnShowingPlayerGridInfo(player); });
    EventManager::Subscribe(&EventManager::onFinishPlayerGridInfo, _car, [this] { OnFinishPlayerGridInfo(); });
}

void CarStateStartingLine::OnDisable() {
    // Handlers are removed by event and car, not one by one. A new subscription in OnEnable needs
    // its own line here.
    EventManager::UnsubscribeAll(&EventManager::onGameStart, _car);
    EventManager::UnsubscribeAll(&EventManager::onShowingPlayerGridInfo, _car);
    EventManager::UnsubscribeAll(&EventManager::onFinishPlayerGridInfo, _car);
}

void CarStateStartingLine::OnEnter() {
    _car.transform().SetPosition(_car.GetStartLinePosition(true));
    // The grid begins silent; Update raises the volume once the grid show reaches this car.
    if (CarAudio* audio = _car.carAudio.Get()) audio->engineVolume = 0.0f;
}

void CarStateStartingLine::Update() {
    // After ForceEngineStop nothing below may run, otherwise the volume step would work against
    // the fade that is under way.
    if (_forcedEngineStop) return;
    CarEngine* engine = _car.engine.Get();
    if (!engine) return;
    // Gas and coasting alternate between the two limits. With limits of 5000 and 7000 the gas
    // stays on until the revs pass 7000, then off until they drop below 5000. The gap between the
    // limits keeps the gas from flickering on and off around a single value.
    if (_revUp) {
        engine->gas = true;
        if (engine->rpm() > _highRPM) _revUp = false;
    } else {
        engine->gas = false;
        if (engine->rpm() < _lowRPM) _revUp = true;
    }
    if (CarModel* look = _car.model.Get()) look->EnableBodyworkJolting(true);
    if (CarAudio* audio = _car.carAudio.Get()) {
        float rate = kGridVolumeRatePerSecond * Time::DeltaTime();
        // The volume moves by 2.0 per second, up while the car is shown and down otherwise: a
        // frame of 0.02 seconds changes it by 0.04, and a full fade takes half a second. The clamp
        // ends the fall at exactly 0, which the comparison on the next line depends on.
        audio->engineVolume = race::Clamp01(audio->engineVolume + (_focused ? rate : -rate));
        // The engine is stopped when the fade has reached silence, not when the car loses the
        // focus, so its sound does not break off.
        if (audio->engineVolume == 0.0f && engine->started()) engine->SetStarted(false);
    }
}

// The event carries the number of the player now shown, and each subscribed car compares it with
// its own. Showing the next player therefore also takes the focus from the one before.
void CarStateStartingLine::OnShowingPlayerGridInfo(int player) {
    _focused = player == _car.GetPlayerNumber();
    // The engine starts at once while its sound is still faded in by Update.
    if (_focused && _car.engine) _car.engine->SetStarted(true);
}

void CarStateStartingLine::OnFinishPlayerGridInfo() {
    _focused = false;
}

void CarStateStartingLine::ForceEngineStop(float duration) {
    // Set before the check for a sound, so that the revving in Update ends for a car without one
    // too.
    _forcedEngineStop = true;
    CarAudio* audio = _car.carAudio.Get();
    if (!audio) return;
    // A value tween with the default out-quadratic ease, owned by the car's sound so that it ends with it.
    audio->FadeEngineVolume(0.0f, duration);
}

void CarStateStartingLine::OnGameStart() {
    _car.stateMachine()->SetState(CarStateType::RevStart);
}

void CarStateStartingLine::OnExit() {
    // The engine is stopped between the grid and the launch; OnGameRace in the RevStart state
    // starts it again.
    if (_car.engine) _car.engine->SetStarted(false);
    if (CarAudio* audio = _car.carAudio.Get()) {
        // Undoes the grid's fades, including one that ended at 0. It is done for the other racers
        // as well, so the right volume is in place if their sound is switched on later.
        audio->engineVolume = _defaultEngineVolume;
        if (!_car.IsLocalPlayer()) {
            audio->SetEnabled(false);
            audio->EnableEngineSound(false);
        }
    }
}

// GhostStartingLine: a recorded ghost has its sound and engine off; the grid switches them on for its show.
CarStateGhostStartingLine::CarStateGhostStartingLine(Car& car)
    : CarStateStartingLine(car, CarStateType::GhostStartingLine) {}

// Sound and engine are enabled before the shared entry code runs, which then sets the position and
// mutes the volume as for any other car.
void CarStateGhostStartingLine::OnEnter() {
    if (CarAudio* audio = _car.carAudio.Get()) audio->SetEnabled(true);
    if (CarEngine* engine = _car.engine.Get()) engine->SetEnabled(true);
    CarStateStartingLine::OnEnter();
}

// The sound is switched off without asking for the local player, unlike in the base exit. The base
// call still has to follow, since it stops the engine and restores the volume.
void CarStateGhostStartingLine::OnExit() {
    if (CarAudio* audio = _car.carAudio.Get()) {
        audio->SetEnabled(false);
        audio->EnableEngineSound(false);
    }
    if (CarEngine* engine = _car.engine.Get()) engine->SetEnabled(false);
    CarStateStartingLine::OnExit();
}

void CarStateGhostStartingLine::OnGameStart() {
    _car.stateMachine()->SetState(CarStateType::GhostEntryRace);
}

// RevStart.
CarStateRevStart::CarStateRevStart(Car& car, CarStateType type) : CarState(car, type) {
    _canGhostByProximity = false;
}

void CarStateRevStart::OnEnable() {
    // The call goes through the virtual OnGameRace, so the ghost's state can use this subscription
    // and still skip the launch.
    EventManager::Subscribe(&EventManager::onGameRace, _car, [this] { OnGameRace(); });
}

void CarStateRevStart::OnDisable() {
    EventManager::UnsubscribeAll(&EventManager::onGameRace, _car);
}

void CarStateRevStart::OnEnter() {
    _car.ghostOpacity = 0.0f;
    Transform& root = _car.transform();
    glm::vec3 start = _car.startingLineOffset();
    CarWheelSystem* wheels = _car.wheelSystem.Get();
    const RoadSurfaceData* surface = _car.lastRoadSurfaceVisited();
    // The marks behind the start are laid for the local player alone, and only on a surface that
    // is marked by mere driving. Without a known surface there is nothing to decide this by, so
    // none are laid.
    bool strips = _car.IsLocalPlayer() && wheels && surface && surface->isSkidMarksOnMove;
    if (strips) {
        // Two marks behind the start point, so that the launch's marks join a run from the grid.
        wheels->ResetSkidmarkIndex();
        // A wheel lays its mark at its own world position, so the whole car is moved before each
        // one. The marks end up 20 and 10 units behind the start point and, below, at the start
        // point itself.
        root.SetPosition(start - root.Forward() * 20.0f);
        // Intensity 0 gives the run its points without a visible strength. On a surface where the
        // intensity sets the width, CarWheel uses the minimum width at full intensity instead.
        wheels->AddSkidMark(0.0f);
        root.SetPosition(start - root.Forward() * 10.0f);
        wheels->AddSkidMark(0.0f);
    }
    // Every racer leaves the grid and starts from the one start point.
    root.SetPosition(start);
    // Has to come after the car is back on the start point, because this mark closes the run laid
    // behind it.
    if (strips) wheels->AddSkidMark(0.0f);
}

void CarStateRevStart::Update() {
    ControlHandler* driver = _car.controlHandler();
    // The gas follows the driver in each frame until the race event. Without a driver it keeps its
    // last value.
    if (_car.engine && driver) _car.engine->gas = driver->IsFastStartGas();
}

namespace {

/// The start of a cup's race: its analytics, and the daily missions that count races in a car.
void StartCupRace(const CupConfig& cup, const char* startResult) {
    // Any link of this chain may be absent. Each value then falls back to an empty string or 0, so
    // the event is still sent with the same set of parameters.
    std::shared_ptr<PlayerConfig> local = cup.GetLocalPlayer();
    CarStats* car = local ? local->carStats.get() : nullptr;
    const CarData* data = car ? car->GetCarData() : nullptr;
    std::shared_ptr<RaceConfig> race = NavigationManager::instance().GetCurrentRaceConfig();
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const std::string carIdent = car ? car->carIdent : std::string();
    AnalyticsManager::instance().SendEvent(
        AnalyticsManager::Event::start_race,
        AnalyticsParameters::Create()
            .Append("start_result", startResult)
            .Append("cup_id", cup.data() ? cup.data()->ident : std::string())
            .Append("car_id", carIdent)
            .Append("car_class", data && data->carClass ? data->carClass->className : std::string())
            .Append("car_pr", car ? car->GetCurrentPerformance() : 0)
            .Append("track_id", race && race->track ? race->track->name : std::string())
            .Append("league_id", league ? league->ident : std::string()));
    NotifyDailyMission(DailyMissionType::RaceWithCar, 1, carIdent, 0);
}

}  // namespace

// Rates the start, reports it for the local player, and then launches the car. The order matters:
// the rating comes before the engine is changed, and the boost comes after the change of state.
// Without an engine none of this happens and the car stays in its present state.
void CarStateRevStart::OnGameRace() {
    CarEngine* engine = _car.engine.Get();
    if (!engine) return;
    // Read before the engine is started, taken out of neutral and given gas below, as those calls
    // change the state that the start is rated on.
    CarEngine::StartType start = engine->CheckStart();
    if (_car.IsLocalPlayer()) {
        GameManager* game = GameManager::Current();
        auto addTrick = [&](Trick::TrickType type, int money) {
            if (game) game->AddTrick(std::make_shared<Trick>(type, 0, money, true));
        };
        // These are string literals, so the pointer stays valid wherever it is passed on. It
        // remains empty for a start type that the switch does not list.
        const char* result = "";
        switch (start) {
            case CarEngine::StartType::Normal:
                addTrick(Trick::TrickType::SlowStart, 0);
                result = "normal";
                break;
            case CarEngine::StartType::Nice:
                addTrick(Trick::TrickType::GoodStart, Trick::moneyGoodStart);
                result = "mid";
                break;
            case CarEngine::StartType::Best:
                addTrick(Trick::TrickType::PerfectStart, Trick::moneyPerfectStart);
                NotifyDailyMission(DailyMissionType::FastStart, 1);
                result = "good";
                break;
            case CarEngine::StartType::Skid:
                addTrick(Trick::TrickType::WheelspinStart, 0);
                result = "bad";
                break;
        }
        NavigationManager& navigation = NavigationManager::instance();
        navigation.lastStartResult = result;
        FPSDisplay* fps = FPSDisplay::instance.Get();
        AnalyticsManager::instance().SendEvent(
            AnalyticsManager::Event::ftue_tutorial_race_start,
            AnalyticsParameters::Create().Append("result", result).Append("fps", fps ? fps->fpsAvgResult() : 0.0f));
        // A race outside a cup has no cup configuration and sends only the event above.
        if (const std::shared_ptr<CupConfig>& cup = navigation.cupConfig()) StartCupRace(*cup, result);
        navigation.boostsLastRace = 0;
    }
    engine->SetStarted(true);
    engine->EnableNeutral(false, false, false);
    engine->gas = true;
    // Ends the lock set by CarStateInit, so the front wheels follow the driver from the next
    // steering update.
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) wheels->blockWheelsDirection = false;
    Car& car = _car;
    // Both effects of a wheel-spin start run on past this state: the wheels' skid effects for one
    // second and the fading marks for 1.5 seconds. The marks' routine belongs to the car, not to
    // the state, and so outlives the switch below.
    if (start == CarEngine::StartType::Skid) {
        if (CarWheelSystem* wheels = car.wheelSystem.Get()) wheels->PlayAccelerationEffects();
        car.StartRoutine(StartSkidmarks(car));
    }
    // This state is replaced here; only locals are used from now on.
    car.stateMachine()->SetState(CarStateType::Move);
    // After the switch, so that the start boost finds a state that allows boosting.
    engine->SetPerfectStartAcceleration(start);
}

// GhostEntryRace: the ghost does not rev; the race event hands it to its replay.
CarStateGhostRevStart::CarStateGhostRevStart(Car& car) : CarStateRevStart(car, CarStateType::GhostEntryRace) {}

// Replaces the whole launch: no rating, tricks or analytics, and no change to the engine or the
// steering lock.
void CarStateGhostRevStart::OnGameRace() {
    _car.stateMachine()->SetState(CarStateType::GhostRace);
}

// GhostRace.
CarStateGhostRace::CarStateGhostRace(Car& car) : CarState(car, CarStateType::GhostRace) {}

void CarStateGhostRace::OnEnter() {
    // Cleared before the check, because Check returns early when the flag is already set. If the
    // race view is up by now, the flag is set again at once.
    _canGhostByProximity = false;
    Check();
}

// Works as a latch: once the race view has been seen the flag stays on, even if the view changes
// later, until the state is entered again.
void CarStateGhostRace::Check() {
    if (_canGhostByProximity) return;
    // Ghosting by proximity is allowed once the race camera shows the race.
    GameManager* game = GameManager::Current();
    if (game && game->IsRaceViewShown()) _canGhostByProximity = true;
}

void CarStateGhostRace::Update() {
    Check();
    if (CarWheelSystem* wheels = _car.wheelSystem.Get()) {
        float speed = _car.engine ? _car.engine->speedUnits() : 0.0f;
        // The distance is speed times frame time, so 30 units per second over 0.02 seconds rolls
        // the wheel by 0.6 units. Passing false leaves out the extra turn of a wheel-spin start.
        wheels->AddSpinRotation(speed * Time::DeltaTime(), false);
    }
}

}  // namespace sv

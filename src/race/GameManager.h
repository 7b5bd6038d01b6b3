#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/StateMachine.h"
#include "race/RaceCurrentStatus.h"
#include "race/RaceResult.h"
#include "race/RacerProfile.h"
#include "race/Trick.h"

namespace sv {

class Car;
class CarCamera;
class GameObject;
class GameManager;
class Road;
class RoadSurfaceData;
class RoadTrack;
class TimeManager;
class UnitSystem;
struct RaceConfig;

enum class GameManagerStateType {
    Intro = 0,
    Start = 1,
    Race = 2,
    Pause = 3,
    GameOver = 4,
    Victory = 5,
    TutorialIntro = 6,
    TutorialStart = 7,
    TutorialRace = 8,
};

std::string_view GameManagerStateTypeName(GameManagerStateType type);

/// The race as the controller runs it: read from the race configuration at set-up, or set by the scene.
struct RaceSetup {
    bool isTutorial = false;
    std::string trackSceneName;  ///< The track's scene, loaded beside the race scene when it is not there.
    std::vector<Racer> racers;   ///< In grid order.
    int gamesPlayed = 0;         ///< The player's games so far; the AI's section handicap fades out with them.
    /// The catalogue's surface records by surface type; a missing one reads as the default surface.
    std::vector<std::shared_ptr<const RoadSurfaceData>> surfaces;
};

/// One step of the race flow. Every change makes a new state object, so per-state fields start afresh.
class GameManagerState : public StateBase<GameManagerStateType> {
public:
    GameManagerState(GameManager& game, GameManagerStateType type) : _gameManager(game), _stateType(type) {}
    GameManagerState(const GameManagerState&) = delete;
    GameManagerState& operator=(const GameManagerState&) = delete;

    GameManagerStateType type() const { return _stateType; }
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}

    /// The machine's hooks: the controller's object is named after the state.
    void Enter() final;
    void Exit() final { OnExit(); }

protected:
    GameManager& _gameManager;
    GameManagerStateType _stateType;
};

/// The race flow's machine. It accepts any change, the current type again included.
class GameManagerStateMachine {
public:
    explicit GameManagerStateMachine(GameManager& game);
    void SetState(GameManagerStateType type) { _machine.ChangeState(type); }
    GameManagerState* state() const { return _machine.Current(); }
    void Update();
    void FixedUpdate();

private:
    StateMachine<GameManagerState, GameManagerStateType> _machine;
};

/// The controller of the race scene: it takes the race configuration, creates one car per racer, runs the race
/// flow from the grid to victory or game over, keeps the live standings and the race clock, and classifies the
/// result. Other race objects reach it through `instance`.
class GameManager : public Component {
public:
    static Ref<GameManager> instance;
    static GameManager* Current() { return instance.Get(); }

    /// Seconds of the tutorial opponents' hold before they drive, by player number 2 to 4.
    static constexpr float kTutorialReleaseSeconds[3] = {3.0f, 2.5f, 3.4f};

    std::shared_ptr<RaceConfig> raceConfig;  ///< The race being run; the scene's own when no cup hands one over.
    RaceSetup race;                          ///< What the set-up reads from it.
    /// The configuration came from the cup being played; without a cup the player drives their own car.
    bool raceConfigFromCup = false;
    std::vector<Ref<Car>> cars;  ///< One per racer, in the order of the configuration's players.
    Ref<Road> road;
    Ref<CarCamera> carCamera;  ///< The race camera rig; the intro states choose its first view.
    Ref<RoadTrack> roadTrack;  ///< The race's track, with its sections and its terrain surface.
    int collisions = 0;        ///< Collisions of the local player's car.
    Ref<TimeManager> timeManager;
    float elapsedPlayedTime = 0.0f;                       ///< The race clock, seconds.
    std::vector<std::shared_ptr<Trick>> performedTricks;  ///< In order of creation.
    std::uint64_t randomSeed = 0x5EED5EEDu;               ///< Seeds the race's random draws at set-up.

    GameManager();
    ~GameManager() override;

    RaceCurrentStatus& raceCurrentStatus() { return _raceCurrentStatus; }
    /// The draws that decide the race (drivers, grid revs), seeded with `randomSeed` and drawn by nothing else.
    RandomStream& random() { return _random; }
    RaceResult& raceResult() { return _raceResult; }
    bool isTutorial() const { return _isTutorial; }
    GameManagerStateMachine& stateMachine() { return *_stateMachine; }
    GameManagerStateType stateType() const;
    UnitSystem* unitSystem() const { return _unitSystem.get(); }
    /// The surface record of a type; a default record when the race has none for it.
    std::shared_ptr<const RoadSurfaceData> SurfaceRecord(int surfaceType) const;
    /// The surface a car is on off the road: the track's terrain surface.
    std::shared_ptr<const RoadSurfaceData> TerrainSurfaceRecord() const;

    bool IsGameIntro() const;
    bool IsGameStarted() const { return !IsGameIntro(); }
    bool IsGameOnRace() const;
    bool IsGameOver() const;
    bool IsGameFinishedWithVictory() const;
    /// Whether the race view of the camera has begun; without a race camera, once the race is on.
    bool IsRaceViewShown() const;
    Car* GetLocalPlayerCar() const;
    Car* GetCar(int playerNumber) const;
    std::shared_ptr<Trick> GetUnfinishedTrick(Trick::TrickType type) const;
    void AddTrick(std::shared_ptr<Trick> trick) { performedTricks.push_back(std::move(trick)); }

    void StartGame();
    void StartRace();
    void PauseRace();
    void ResumeRace();
    void GameOver();
    void Victory();
    /// Loads the race scenes of the race that the navigation points at again; the race screens offer no restart.
    void Restart();
    void RebuildResult();

    void OnCarCrossedFinishLine(Car* car);
    void OnCarFatalDamaged(Car* car);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    /// The tutorial race places the opponents around the player and holds them for a moment.
    void PlaceTutorialOpponents();

private:
    void CreateCars();

    RaceCurrentStatus _raceCurrentStatus;
    RaceResult _raceResult;
    bool _isTutorial = false;
    std::unique_ptr<GameManagerStateMachine> _stateMachine;
    std::unique_ptr<UnitSystem> _unitSystem;
    RandomStream _random;
    bool _duplicate = false;
};

/// The random draws of the race being run; outside a race (a driver tried on its own) a stream of their own.
RandomStream& RaceRandom();

}  // namespace sv

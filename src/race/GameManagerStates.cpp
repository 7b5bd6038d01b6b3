// The race flow's states: intro, start (countdown), race, pause, game over and victory, and their tutorial forms.
#include "app/audio/AudioManager.h"
#include "core/EventManager.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/TimeManager.h"
#include "race/car/Car.h"
#include "race/drivers/ControlHandler.h"
#include "racehud/camera/CarCamera.h"

namespace sv {

// The views point at string literals, so a returned name stays valid for the whole run and may be
// kept.
std::string_view GameManagerStateTypeName(GameManagerStateType type) {
    switch (type) {
        case GameManagerStateType::Intro: return "Intro";
        case GameManagerStateType::Start: return "Start";
        case GameManagerStateType::Race: return "Race";
        case GameManagerStateType::Pause: return "Pause";
        case GameManagerStateType::GameOver: return "GameOver";
        case GameManagerStateType::Victory: return "Victory";
        case GameManagerStateType::TutorialIntro: return "TutorialIntro";
        case GameManagerStateType::TutorialStart: return "TutorialStart";
        case GameManagerStateType::TutorialRace: return "TutorialRace";
    }
    // Reached only with a value outside the enumerators, as each of those returns above; the name
    // is then empty.
    return {};
}

namespace {

constexpr float kSnapshotSeconds = 0.01f;

// Takes a pointer to member, so a caller can name the snapshot before knowing whether an audio
// manager exists; without one the call does nothing.
void Snapshot(Ref<AudioMixerSnapshot> AudioManager::*which) {
    if (AudioManager* audio = AudioManager::instance.Get())
        audio->TransitionToSnapshot(audio->*which, kSnapshotSeconds);
}

/// The race clock runs in every physics step of the race, victory and game over, while time runs.
void AdvanceRaceClock(GameManager& game) {
    // Adds one fixed step per call, so it belongs in `FixedUpdate`; called per frame, the clock
    // would follow the frame rate. At time scale 0 the clock stands still.
    if (Time::TimeScale() != 0.0f) game.elapsedPlayedTime += Time::FixedDeltaTime();
}

// Serves both intro types; `_stateType` tells them apart where the camera's view differs.
class StateIntro : public GameManagerState {
public:
    using GameManagerState::GameManagerState;
    void OnEnter() override {
        // The rig starts with the view the intro asks for, so this runs before the rig's first frame.
        if (CarCamera* rig = _gameManager.carCamera.Get()) {
            rig->firstStateType = _stateType == GameManagerStateType::TutorialIntro ? CameraStateType::TutorialIntro
                                                                                    : CameraStateType::Intro;
        }
        AudioManager::PlayGameMusic(AudioManager::GameMusicStep::PreTrack);
    }
};

class StateStart : public GameManagerState {
public:
    using GameManagerState::GameManagerState;
    void Update() override {
        // Once the countdown has been announced this state has nothing left to do. The flag lives
        // in the state object, so entering a start state again allows a new announcement.
        if (_countDown) return;
        Car* local = _gameManager.GetLocalPlayerCar();
        // A missing car or driver is no error here: the check simply repeats on the next frame.
        ControlHandler* driver = local ? local->controlHandler() : nullptr;
        if (driver && driver->CanStartCountdown()) {
            // Set before the event goes out, so a listener that leads back into this method can't
            // raise it a second time.
            _countDown = true;
            EventManager::Raise(&EventManager::onGameRaceCountdownStarted);
        }
    }

private:
    bool _countDown = false;
};

class StateRace : public GameManagerState {
public:
    using GameManagerState::GameManagerState;
    void OnEnter() override {
        // Held only while racing: the pause screen and the results give the system its dimming back.
        Screen::SetKeepAwake(true);
        AudioManager::PlayGameMusic(AudioManager::GameMusicStep::Track);
        // Also undoes the paused mix when the race resumes, since the pause state doesn't restore
        // it on exit.
        Snapshot(&AudioManager::defaultMixer);
    }
    void OnExit() override { Screen::SetKeepAwake(false); }
    void FixedUpdate() override { AdvanceRaceClock(_gameManager); }
};

// Inherits the exit and the clock of the ordinary race and adds only to the entry, so opponents
// are placed at every entry into this state.
class StateTutorialRace : public StateRace {
public:
    using StateRace::StateRace;
    void OnEnter() override {
        StateRace::OnEnter();
        _gameManager.PlaceTutorialOpponents();
    }
};

class StatePause : public GameManagerState {
public:
    using GameManagerState::GameManagerState;
    void OnEnter() override {
        Snapshot(&AudioManager::pausedMixer);
        if (TimeManager* time = _gameManager.timeManager.Get()) time->EnablePause(true);
    }
    // Gives back time only. The mixer is left to the next state: the race and race-end states both
    // select the default snapshot on entry.
    void OnExit() override {
        if (TimeManager* time = _gameManager.timeManager.Get()) time->EnablePause(false);
    }
};

/// Game over and victory: time runs again and the race clock keeps going for the opponents still racing.
class StateRaceEnd : public GameManagerState {
public:
    using GameManagerState::GameManagerState;
    void OnEnter() override {
        Snapshot(&AudioManager::defaultMixer);
        // Repeats what leaving a pause already did, so that time runs here whichever state came
        // before.
        if (TimeManager* time = _gameManager.timeManager.Get()) time->EnablePause(false);
    }
    void FixedUpdate() override { AdvanceRaceClock(_gameManager); }
};

// Makes a fresh object per call. Types that share a class still keep their own value:
// `TutorialStart` yields a `StateStart` whose `type()` is `TutorialStart`. A new enumerator needs
// a case here and in `GameManagerStateTypeName`.
std::unique_ptr<GameManagerState> CreateState(GameManager& game, GameManagerStateType type) {
    switch (type) {
        case GameManagerStateType::Intro:
        case GameManagerStateType::TutorialIntro: return std::make_unique<StateIntro>(game, type);
        case GameManagerStateType::Start:
        case GameManagerStateType::TutorialStart: return std::make_unique<StateStart>(game, type);
        case GameManagerStateType::Race: return std::make_unique<StateRace>(game, type);
        case GameManagerStateType::TutorialRace: return std::make_unique<StateTutorialRace>(game, type);
        case GameManagerStateType::Pause: return std::make_unique<StatePause>(game, type);
        case GameManagerStateType::GameOver:
        case GameManagerStateType::Victory: return std::make_unique<StateRaceEnd>(game, type);
    }
    return nullptr;
}

}  // namespace

// The factory holds `game` by reference, as do the states it makes, so the controller must outlive
// this machine.
GameManagerStateMachine::GameManagerStateMachine(GameManager& game)
    : _machine([&game](GameManagerStateType type) { return CreateState(game, type); }) {}

// The rename comes before `OnEnter`, so code run by the entry already sees the new name, such as
// "GameManager - TutorialRace".
void GameManagerState::Enter() {
    _gameManager.gameObject().name = fmt::format("GameManager - {}", GameManagerStateTypeName(_stateType));
    OnEnter();
}

void GameManagerStateMachine::Update() {
    // Without a current state the frame passes with no effect.
    if (GameManagerState* s = _machine.Current()) s->Update();
}

void GameManagerStateMachine::FixedUpdate() {
    if (GameManagerState* s = _machine.Current()) s->FixedUpdate();
}

}  // namespace sv

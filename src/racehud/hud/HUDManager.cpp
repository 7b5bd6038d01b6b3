#include "racehud/hud/HUDManager.h"

#include "app/audio/AudioManager.h"
#include "app/boot/SceneLoader.h"
#include "core/EventManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDRoadSignal.h"
#include "racehud/results/LeaderboardResume.h"
#include "racehud/results/TricksResume.h"

namespace sv {

namespace {

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void SetActive(Transform* t, bool active) {
    if (t) t->gameObject().SetActive(active);
}

}  // namespace

void HUDManager::Awake() {
    if (instance && instance.Get() != this) {
        _duplicate = true;
        GameObject::Destroy(gameObject());
        return;
    }
    instance = *this;
    GameManager* game = GameManager::Current();
    SetActive(hudTutorialRoot.Get(), game && game->isTutorial());
}

void HUDManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void HUDManager::OnEnable() {
    if (_duplicate) return;
    EventManager::Subscribe(&EventManager::onGameRaceCountdownStarted, this, &HUDManager::OnGameRaceCountdown);
    EventManager::Subscribe(&EventManager::onGameRace, this, &HUDManager::OnGameRace);
    EventManager::Subscribe(&EventManager::onGameVictory, this, &HUDManager::OnGameVictory);
    EventManager::Subscribe(&EventManager::onGameOver, this, &HUDManager::OnGameOver);
    EventManager::Subscribe(&EventManager::onCarCrossedFinishLine, this, &HUDManager::OnCarCrossedFinishLine);
    EventManager::Subscribe(&EventManager::onCarFatalDamaged, this, &HUDManager::OnCarFatalDamaged);
}

void HUDManager::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onGameRaceCountdownStarted, this, &HUDManager::OnGameRaceCountdown);
    EventManager::Unsubscribe(&EventManager::onGameRace, this, &HUDManager::OnGameRace);
    EventManager::Unsubscribe(&EventManager::onGameVictory, this, &HUDManager::OnGameVictory);
    EventManager::Unsubscribe(&EventManager::onGameOver, this, &HUDManager::OnGameOver);
    EventManager::Unsubscribe(&EventManager::onCarCrossedFinishLine, this, &HUDManager::OnCarCrossedFinishLine);
    EventManager::Unsubscribe(&EventManager::onCarFatalDamaged, this, &HUDManager::OnCarFatalDamaged);
}

Routine HUDManager::NextFrameThen(std::function<void()> action) {
    if (action) action();
    co_await NextFrame{};
}

void HUDManager::OnGameRaceCountdown() {
    StartRoutine(NextFrameThen([this] {
        if (HUD* panel = hud.Get()) panel->gameObject().SetActive(true);
    }));
}

void HUDManager::OnGameRace() {
    StartRoutine(NextFrameThen([this] {
        if (HUD* panel = hud.Get()) panel->DisableStartTachometer();
    }));
}

void HUDManager::EnablePause(bool enable) {
    GameManager* game = GameManager::Current();
    if (enable) {
        if (game) game->PauseRace();
        if (CanvasGroup* g = hudGameCanvasGroup.Get()) {
            g->alpha = 0.0f;
            g->SetEnabled(true);
        }
        SetActive(hudPauseRoot.Get(), true);
    } else {
        if (CanvasGroup* g = hudGameCanvasGroup.Get()) g->SetEnabled(false);
        SetActive(hudPauseRoot.Get(), false);
        if (game) game->ResumeRace();
    }
}

void HUDManager::OnStartGameTap() {
    SetActive(startGameButton.Get(), false);
    if (GameManager* game = GameManager::Current()) game->StartGame();
}

void HUDManager::OnGameVictory() {
    GameManager* game = GameManager::Current();
    if (game && game->isTutorial()) {
        StartRoutine(TutorialResultsSequence());
        return;
    }
    StartRoutine(RaceResultsSequence());
    SendEndRaceAnalytics("end_race");
}

void HUDManager::OnGameOver() {
    StartRoutine(RaceResultsSequence());
    SendEndRaceAnalytics("car_crash");
}

Routine HUDManager::RaceResultsSequence() {
    if (HUD* panel = hud.Get()) {
        if (HUDRoadSignal* signal = panel->roadSignal.Get()) signal->gameObject().SetActive(false);
        panel->gameObject().SetActive(false);
    }
    co_await WaitSeconds{kResultsHideSeconds};
    if (AudioManager* audio = AudioManager::instance.Get()) {
        AudioManager::PlayOneShot(audio->audioClipCameraCarPassingBy, audio->guiSource.Get(),
                                  AudioManager::AudioGroup::None);
    }
    co_await WaitSeconds{kResultsPassBySeconds};
    co_await WaitSeconds{kResultsWaitSeconds};
    if (LeaderboardResume* board = leaderboardResume.Get()) board->ShowRaceResults(-1);
}

Routine HUDManager::TutorialResultsSequence() {
    if (HUD* panel = hud.Get()) {
        if (HUDRoadSignal* signal = panel->roadSignal.Get()) signal->gameObject().SetActive(false);
        panel->gameObject().SetActive(false);
    }
    co_await WaitSeconds{kResultsHideSeconds};
    if (AudioManager* audio = AudioManager::instance.Get()) {
        AudioManager::PlayOneShot(audio->audioClipCameraCarPassingBy, audio->guiSource.Get(),
                                  AudioManager::AudioGroup::None);
    }
    co_await WaitSeconds{kResultsPassBySeconds};
    co_await WaitSeconds{kResultsWaitSeconds};
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadMenuScenes();
}

void HUDManager::OnCarCrossedFinishLine(Car* car) {
    if (!car || car->IsLocalPlayer()) return;
    StartRoutine(RefreshStandings(*car));
}

void HUDManager::OnCarFatalDamaged(Car* car) {
    if (!car) return;
    StartRoutine(RefreshStandings(*car));
}

Routine HUDManager::RefreshStandings(Ref<Car> car) {
    co_await NextFrame{};
    Car* c = car.Get();
    LeaderboardResume* board = leaderboardResume.Get();
    if (c && board && board->IsShowingRaceResults()) board->ShowRaceResults(c->GetPlayerNumber());
}

void HUDManager::OnContinueTap() {
    SetActive(continueButton.Get(), false);
    // Without a cup (a race scene played on its own) the race ends on its standings.
}

void HUDManager::ShowTricksResume() {
    if (LeaderboardResume* board = leaderboardResume.Get()) board->gameObject().SetActive(false);
    SetActive(continueButton.Get(), false);
    if (TricksResume* tricks = tricksResume.Get()) tricks->Show();
    _showTricksResume = false;
}

void HUDManager::SendEndRaceAnalytics(std::string_view /*type*/) {
    // The event describes the cup being played; a race played on its own sends nothing.
}

}  // namespace sv

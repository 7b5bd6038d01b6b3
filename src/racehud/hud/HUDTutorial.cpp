/*
 * Drives two prompts by the local car's share of the track. Start takes away the pause button,
 * nitro and brake; Update then fills the boost tank and runs the steer check and the nitro check
 * each frame. A prompt opens in its ShowTutorial method and closes in its DidTutorial method,
 * which go through ShowCommon and HideCommon for the slow motion, message, HUD dimming and sound.
 * The two shown flags latch, so a prompt opens once per component.
 */
#include "racehud/hud/HUDTutorial.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/FPSDisplay.h"
#include "app/audio/AudioManager.h"
#include "engine/math/Maths.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDCarOverlay.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDRoadSignal.h"
#include "racehud/hud/HUDTouchSwallow.h"
#include "track/RoadTrack.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"

namespace sv {

namespace {

// The sound blends into the prompt but returns from it almost at once.
constexpr float kShowSnapshotSeconds = 0.4f;
constexpr float kHideSnapshotSeconds = 0.01f;

// Adds the average frame rate to the event, or 0 when there is no FPS display.
void Send(AnalyticsManager::Event e) {
    FPSDisplay* fps = FPSDisplay::instance.Get();
    AnalyticsManager::instance().SendEvent(
        e, AnalyticsParameters::Create().Append("fps", fps ? fps->fpsAvgResult() : 0.0f));
}

void SetShown(const Ref<Transform>& t, bool shown) {
    if (Transform* transform = t.Get()) transform->gameObject().SetActive(shown);
}

HUD* PanelOf(HUDManager* manager) {
    return manager ? manager->hud.Get() : nullptr;
}

}  // namespace

void HUDTutorial::Start() {
    _hudManager = HUDManager::Current();
    if (HUD* panel = PanelOf(_hudManager.Get())) {
        if (Button* pause = panel->pauseButton.Get()) pause->gameObject().SetActive(false);
    }
    GameManager* game = GameManager::Current();
    // The car is looked up once, so it must exist by now: without it Update does nothing.
    _car = game ? game->GetLocalPlayerCar() : nullptr;
    if (Car* car = _car.Get()) {
        car->canNitro = false;
        car->canBrake = false;
    }
}

void HUDTutorial::Update() {
    Car* car = _car.Get();
    GameManager* game = GameManager::Current();
    RoadTrack* track = game ? game->roadTrack.Get() : nullptr;
    if (!car || !track) return;
    float p = track->GetTrackPercentage(car->raceLocation());
    // The tank is written only until the nitro prompt, after which the player's boost may drain
    // it. With the defaults it holds (0.37 + 0.03) / 0.74, or about 0.54, at share 0.37 and is
    // full at 0.71, just before the prompt at 0.74. The test for a positive share also avoids a
    // division by zero.
    if (!_tutorialNitroShown && car->engine && boostTrackPercentage > 0.0f) {
        car->engine->SetBoostPercentage(Clamp01((p + kTankLead) / boostTrackPercentage));
    }
    CheckTutorialSteer(p);
    CheckTutorialNitro(p);
}

void HUDTutorial::CheckTutorialSteer(float progress) {
    if (_tutorialSteerShown) {
        // Unscaled time, because the game's clock almost stands still during the prompt. The count
        // runs on after the prompt closes, which does no harm as OnPointerUp checks the prompt's
        // root first.
        _tutorialSteerElapsed += Time::UnscaledDeltaTime();
        // A steering key let go answers the prompt as a lifted finger does: the keys reach the car's driver, not the
        // touch catcher that waits for the finger.
        if (Input::GetKeyUp(Key::LeftArrow) || Input::GetKeyUp(Key::RightArrow)) OnPointerUp();
        return;
    }
    if (progress < steerTrackPercentage) return;
    ShowTutorialSteer();
    if (HUD* panel = PanelOf(_hudManager.Get())) {
        if (HUDRoadSignal* signal = panel->roadSignal.Get()) signal->HideSignal();
    }
    _tutorialSteerShown = true;
}

void HUDTutorial::CheckTutorialNitro(float progress) {
    Car* car = _car.Get();
    if (!_tutorialNitroShown) {
        if (progress <= boostTrackPercentage) return;
        ShowTutorialNitro();
        // Nitro is unlocked together with the prompt, as only a boost can dismiss it.
        if (car) car->canNitro = true;
        _tutorialNitroShown = true;
        return;
    }
    // A boost of whatever type answers the prompt, not just one from the player's input.
    if (car && car->engine && car->engine->GetEnabledBoost() != CarEngine::BoostType::None) DidTutorialNitroFinish();
}

void HUDTutorial::ShowCommon() {
    GameManager* game = GameManager::Current();
    if (TimeManager* time = game ? game->timeManager.Get() : nullptr) {
        // Both prompts share this one config object, so it is reset before each use.
        _slowMo->Reset();
        time->AddSlowMotion(_slowMo);
    }
    SetShown(messageRoot, true);
    if (HUDManager* manager = _hudManager.Get()) {
        if (CanvasGroup* group = manager->hudGameCanvasGroup.Get()) {
            // The dimming is switched by enabling the group: HideCommon only disables it and
            // leaves the alpha as it is.
            group->alpha = kHudDimAlpha;
            group->SetEnabled(true);
        }
    }
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->TransitionToSnapshot(audio->pausedMixer, kShowSnapshotSeconds);
    }
}

void HUDTutorial::HideCommon() {
    GameManager* game = GameManager::Current();
    // The hold of 1e9 seconds will not run out in a race, so the slow motion ends only by this
    // removal.
    if (TimeManager* time = game ? game->timeManager.Get() : nullptr) time->RemoveSlowMotion(_slowMo);
    SetShown(messageRoot, false);
    if (HUDManager* manager = _hudManager.Get()) {
        if (CanvasGroup* group = manager->hudGameCanvasGroup.Get()) group->SetEnabled(false);
    }
    if (AudioManager* audio = AudioManager::instance.Get()) {
        audio->TransitionToSnapshot(audio->defaultMixer, kHideSnapshotSeconds);
    }
}

void HUDTutorial::ShowTutorialSteer() {
    Send(AnalyticsManager::Event::ftue_tutorial_race_steer_start);
    ShowCommon();
    if (HUDManager* manager = _hudManager.Get()) {
        if (HUDTouchSwallow* catcher = manager->touchSwallow.Get()) {
            // The catcher is active and subscribed only during the steer prompt;
            // DidTutorialSteerFinish undoes both.
            catcher->gameObject().SetActive(true);
            catcher->onPointerUp.Subscribe(this, &HUDTutorial::OnPointerUp);
        }
    }
    SetShown(tutorialSteerRoot, true);
    if (Label* l = messageLabel.Get()) l->SetText(LocalizationUtil::Get("TutorialSteer"));
}

// Called by the touch catcher and by Update for the arrow keys. Only the release is timed: a
// finger lifted after 1.5 seconds is ignored and has to tap again, while one pressed early and
// lifted after 2.1 seconds counts. The check of the root makes a key let go outside the prompt do
// nothing.
void HUDTutorial::OnPointerUp() {
    Transform* steer = tutorialSteerRoot.Get();
    if (!steer || !steer->gameObject().ActiveSelf() || _tutorialSteerElapsed <= kSteerTapGuardSeconds) return;
    DidTutorialSteerFinish();
}

void HUDTutorial::DidTutorialSteerFinish() {
    Send(AnalyticsManager::Event::ftue_tutorial_race_steer_complete);
    HideCommon();
    if (HUDManager* manager = _hudManager.Get()) {
        if (HUDTouchSwallow* catcher = manager->touchSwallow.Get()) {
            // Left active, the full-screen catcher would go on taking the taps meant for the rest
            // of the HUD.
            catcher->gameObject().SetActive(false);
            catcher->onPointerUp.Unsubscribe(this, &HUDTutorial::OnPointerUp);
        }
    }
    SetShown(tutorialSteerRoot, false);
}

void HUDTutorial::ShowTutorialNitro() {
    Send(AnalyticsManager::Event::ftue_tutorial_race_nitro_start);
    ShowCommon();
    SetShown(tutorialNitroRoot, true);
    // The car's overlay (the boost gauge over the car) stays in full view under the dimmed HUD.
    if (HUD* panel = PanelOf(_hudManager.Get())) {
        if (HUDCarOverlay* overlay = panel->carOverlay.Get()) {
            CanvasGroup* group = overlay->gameObject().GetComponent<CanvasGroup>();
            // A group added here must not take touches or input, as it serves only the alpha. One
            // that is already there keeps its own settings.
            if (!group) {
                group = &overlay->gameObject().AddComponent<CanvasGroup>();
                group->blocksRaycasts = false;
                group->interactable = false;
            }
            group->alpha = 1.0f;
            group->ignoreParentGroups = true;
        }
    }
    if (Label* l = messageLabel.Get()) l->SetText(LocalizationUtil::Get("TutorialNitro"));
    if (AnalyticsManager::IsEmulator()) StartRoutine(EmulatorBoost());
}

// Stands in for the player on an emulator; CheckTutorialNitro then sees the boost and closes the
// prompt. The wait is in real seconds, since 2 game seconds at a scale of 0.005 would last 400.
Routine HUDTutorial::EmulatorBoost() {
    co_await WaitRealSeconds{kEmulatorBoostSeconds};
    if (Car* car = _car.Get()) car->TryEnableBoostCoroutine(CarEngine::BoostType::Input);
}

// There is no listener to remove, because the nitro prompt is answered by polling the engine's
// boost and not through the touch catcher.
void HUDTutorial::DidTutorialNitroFinish() {
    Send(AnalyticsManager::Event::ftue_tutorial_race_nitro_complete);
    HideCommon();
    SetShown(tutorialNitroRoot, false);
}

}  // namespace sv

/*
 * Takes the camera from the countdown into the chase view. During the countdown the travel path
 * sets the pose, and a tick starts a routine that narrows the field of view. The race event stops
 * that routine, takes control from the driver and lets LateUpdate blend the rig from its captured
 * pose toward the live targets of CameraStateRace. When the blend is done, LateUpdate requests the
 * race state, and OnExit gives control back.
 */
#include "racehud/camera/CameraStateRevStart.h"

#include "app/audio/AudioManager.h"
#include "core/Assertion.h"
#include "core/EventManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/drivers/ControlHandler.h"
#include "racehud/camera/CameraStateRace.h"
#include "racehud/camera/CameraTravelPath.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDManager.h"

namespace sv {

namespace {

HUD* Panel() {
    HUDManager* hud = HUDManager::Current();
    return hud ? hud->hud.Get() : nullptr;
}

/// Narrows the field of view to `to` with a springy overshoot. It runs after the frame's updates, so its write
/// follows the countdown path's; it ends in the first frame whose elapsed time is no longer below the duration.
Routine TickAnimation(Ref<Camera> camera, float from, float to, float seconds) {
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        // Looked up again on every pass, since the camera may be destroyed while the routine waits
        // for the next frame.
        Camera* c = camera.Get();
        if (!c) co_return;
        // Unclamped because OutBack passes 1 before it settles: going from 40 to 38 degrees, the
        // view dips below 38 and comes back.
        c->fieldOfView = LerpUnclamped(from, to, EaseValue(Ease::OutBack, elapsed / seconds));
        elapsed = std::min(elapsed + Time::DeltaTime(), seconds);
        co_await NextFrame{};
    }
}

}  // namespace

CameraStateRevStart::CameraStateRevStart(CarCamera& carCamera) : CameraState(carCamera, CameraStateType::RevStart) {
    _revStartTravelPath = carCamera.GetTravelPathWithId(kRevStartPath);
    Assertion::Default(bool(_revStartTravelPath), "'RevStart' Camera travel path not found");
}

void CameraStateRevStart::OnEnable() {
    // Both handlers capture this state and are registered under the rig, so OnDisable has to drop
    // them by that same owner.
    EventManager::Subscribe(&EventManager::onGameRaceCountdownChanged, _carCamera,
                            [this] { OnGameRaceCountdownChanged(); });
    EventManager::Subscribe(&EventManager::onGameRace, _carCamera, [this] { OnGameRace(); });
}

void CameraStateRevStart::OnDisable() {
    EventManager::UnsubscribeAll(&EventManager::onGameRaceCountdownChanged, _carCamera);
    EventManager::UnsubscribeAll(&EventManager::onGameRace, _carCamera);
}

void CameraStateRevStart::SetControlEnabled(bool enabled) const {
    Car* car = _carCamera.car();
    if (ControlHandler* driver = car ? car->controlHandler() : nullptr) driver->isControlEnabled = enabled;
}

void CameraStateRevStart::OnEnter() {
    SetControlEnabled(true);
    _carCamera.EnableRevShaking(true);
    CameraTravelPath* path = _revStartTravelPath.Get();
    if (path) path->StartTravelling();
    // Ticks count down from the fov of the path's last chunk: 40 there gives targets of 38, 36 and
    // 34 after three ticks.
    if (path && !path->chunks.empty()) {
        _fovAnimationTarget = path->chunks.back().fov;
    } else if (Camera* camera = _carCamera.childCamera.Get()) {
        // Without a countdown path the view narrows from where it stands.
        _fovAnimationTarget = camera->fieldOfView;
    }
    if (HUD* panel = Panel()) panel->ActivateStartTachometer();
    if (GameManager* game = GameManager::Current()) {
        for (const Ref<Car>& ref : game->cars) {
            Car* car = ref.Get();
            if (CarEngine* engine = car ? car->engine.Get() : nullptr) engine->StartEngine();
        }
    }
}

void CameraStateRevStart::OnGameRaceCountdownChanged() {
    if (_raceStarted) return;
    // Lowered from the last target, not from the camera's present value, so a tick that cuts the
    // previous animation short loses no step.
    _fovAnimationTarget -= kTickFOVStep;
    if (_fovAnimation) _carCamera.StopRoutine(_fovAnimation);
    _fovAnimation = {};
    Camera* camera = _carCamera.childCamera.Get();
    if (!camera) return;
    _fovAnimation =
        _carCamera.StartRoutine(TickAnimation(*camera, camera->fieldOfView, _fovAnimationTarget, kTickSeconds));
}

void CameraStateRevStart::OnGameRace() {
    // Stopped here so that no routine rewrites the field of view during the hand-over.
    if (_fovAnimation) _carCamera.StopRoutine(_fovAnimation);
    _fovAnimation = {};
    _raceStarted = true;
    SetControlEnabled(false);
    if (AudioManager* audio = AudioManager::instance.Get()) {
        AudioManager::PlayOneShot(audio->audioClipCameraRace, audio->guiSource.Get(), AudioManager::AudioGroup::None);
    }
}

void CameraStateRevStart::Update() {
    // Forgets a finished routine, so that isTickAnimating turns false.
    if (_fovAnimation && !Engine::Current().Routines().IsRunning(_fovAnimation)) _fovAnimation = {};
}

void CameraStateRevStart::LateUpdate() {
    if (!_raceStarted) return;
    Camera* camera = _carCamera.childCamera.Get();
    Transform& rig = _carCamera.transform();
    // Zero elapsed time marks the first blend frame; the start pose is taken before dt is added
    // and stays fixed once time advances.
    if (_elapsedSinceStart == 0.0f) {
        _initialPos = rig.Position();
        _initialRot = rig.Rotation();
        _initialFOV = camera ? camera->fieldOfView : 0.0f;
        _carCamera.EnableRevShaking(false);
    }
    float dt = Time::DeltaTime();
    _elapsedSinceStart += dt;

    glm::vec3 d = CameraStateRace::CalculateTargetOffsetDirection(_carCamera);
    CameraStateRace::autoOffsetY =
        MoveTowards(CameraStateRace::autoOffsetY, CameraStateRace::CalculateTargetOffsetY(_carCamera), dt);
    float f = CameraStateRace::CalculateTargetFOV(_carCamera);
    glm::vec3 p = CameraStateRace::CalculateTargetPosition(_carCamera, d, CameraStateRace::autoOffsetY);
    glm::quat q = CameraStateRace::CalculateTargetRotation(_carCamera);

    float t = Clamp01(_elapsedSinceStart / kHandOverSeconds);
    if (camera) {
        // Goal and step both grow with t: from 30 to 50 degrees at 0.85 s, t is 0.5, the goal is
        // 40 and the view may move 15 degrees in this frame.
        camera->fieldOfView =
            MoveTowards(camera->fieldOfView, _initialFOV + (f - _initialFOV) * t, kHandOverFOVRate * t);
    }
    // The target is computed afresh each frame, so at t = 1 the rig sits exactly on the moving
    // chase pose.
    rig.SetPositionAndRotation(_initialPos + (p - _initialPos) * t, Slerp(_initialRot, q, t));

    bool fovSettled = !camera || std::abs(camera->fieldOfView - f) <= kHandOverFOVTolerance;
    if (_elapsedSinceStart >= kHandOverSeconds && fovSettled) {
        if (HUD* panel = Panel()) panel->ShowRaceHUD();
        if (CameraStateMachine* machine = _carCamera.stateMachine()) machine->SetState(CameraStateType::Race);
        if (GameManager* game = GameManager::Current()) game->raceCurrentStatus().StartOvertakingSystem();
    }
}

void CameraStateRevStart::OnExit() {
    if (_fovAnimation) _carCamera.StopRoutine(_fovAnimation);
    _fovAnimation = {};
    SetControlEnabled(true);
}

}  // namespace sv

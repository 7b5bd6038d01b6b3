/*
 * Builds a camera path past the starting grid, plays it with timed racer cards, and then hands
 * over to the game start or to a waiting view. OnEnable subscribes to the events, and OnEnter
 * fills the path from the cars' positions and starts it. The path's finish event and Skip both
 * lead to OnIntroSideFinish, which covers the screen in black and starts HandOver on the HUD.
 * HandOver and the state share a Progress object, through which OnExit learns whether a white
 * flash is due. The game start event replaces the state with RevStart.
 */
#include "racehud/camera/CameraStateIntro.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/FPSDisplay.h"
#include "app/audio/AudioManager.h"
#include "app/boot/NavigationManager.h"
#include "core/Assertion.h"
#include "core/EventManager.h"
#include "data/progress/CupConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarState.h"
#include "race/car/CarStates.h"
#include "racehud/camera/CameraTravelPath.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDFlash.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDTouchSwallow.h"
#include "racehud/hud/PlayerInfoPoleContainer.h"
#include "racehud/results/LeaderboardResume.h"
#include "visuals/CameraPostProcess.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

namespace {

constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kApproachHeight = 1.2f;                ///< Units above the car's centre.
constexpr float kApproachAhead = 3.0f;                 ///< Units ahead of the car's front.
constexpr glm::vec3 kStartOffset{-1.5f, 3.3f, 10.0f};  ///< From the first approach point.
// Like the approach values, these are units above the car's centre and ahead of its front, so the
// sweep ends lower and closer than it began.
constexpr float kSweepHeight = 0.5f;
constexpr float kSweepAhead = 1.5f;
constexpr float kSweepSide = 1.25f;         ///< Half widths to the car's other side.
constexpr float kSweepBulge = 1.3f;         ///< Units of sideways swing of the sweep's first control point.
constexpr float kDofNearFocusRange = 6.0f;  ///< Units.
constexpr float kDofFarFocusRange = 12.0f;  ///< Units.

HUDManager* Hud() {
    return HUDManager::Current();
}

HUDFlash* Flash() {
    HUDManager* hud = Hud();
    return hud ? hud->flash.Get() : nullptr;
}

/// The euler angles of the rig placed at `from` and turned to look at `target`.
glm::vec3 LookEuler(Transform& rig, glm::vec3 from, glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f}) {
    // The rig is really moved and stays at `from`. BuildFlyBy relies on this: it reads the rig's
    // position as the starting point of the next approach.
    rig.SetPosition(from);
    glm::vec3 d = target - from;
    // A target on top of the viewpoint gives no direction to look in, so the rig then keeps its
    // previous rotation.
    if (glm::dot(d, d) > kNormalizeEpsilon * kNormalizeEpsilon) rig.SetRotation(LookRotation(d, up));
    return QuatToEuler(rig.Rotation());
}

/// A tutorial step reported with the average frame rate of the moment.
void SendTutorialEvent(AnalyticsManager::Event e) {
    FPSDisplay* fps = FPSDisplay::instance.Get();
    AnalyticsManager::instance().SendEvent(
        e, AnalyticsParameters::Create().Append("fps", fps ? fps->fpsAvgResult() : 0.0f));
}

/// The opponents fade in over the first second: a warm-up of their drawing before the race.
Routine WarmUpFade(float seconds) {
    // Starts just above zero, so with a fade of one second the first opacity written is 0.01.
    float elapsed = 0.01f;
    while (true) {
        GameManager* game = GameManager::Current();
        if (!game) co_return;
        for (const Ref<Car>& ref : game->cars) {
            Car* car = ref.Get();
            if (car && !car->IsLocalPlayer()) car->ghostOpacity = Clamp01(elapsed / seconds);
        }
        // Checked after the opacities are written, so the last pass has already clamped them to
        // exactly 1.
        if (elapsed >= seconds) co_return;
        elapsed += Time::DeltaTime();
        co_await NextFrame{};
    }
}

}  // namespace

CameraStateIntro::CameraStateIntro(CarCamera& carCamera, CameraStateType type) : CameraState(carCamera, type) {
    // A path that is not found leaves an empty reference, so the methods below test the path
    // before they use it.
    _introSideTravelPath = carCamera.GetTravelPathWithId(kIntroSidePath);
    _introStaticTravelPath = carCamera.GetTravelPathWithId(kIntroStaticPath);
    Assertion::Default(bool(_introSideTravelPath), "'IntroSide' Camera travel path not found");
    Assertion::Default(bool(_introStaticTravelPath), "'IntroStatic' Camera travel path not found");
}

CameraTravelPath* CameraStateIntro::introSideTravelPath() const {
    return _introSideTravelPath.Get();
}

CameraTravelPath* CameraStateIntro::introStaticTravelPath() const {
    return _introStaticTravelPath.Get();
}

void CameraStateIntro::OnEnable() {
    // The rig is the subscriber but the lambdas capture this state, so OnDisable has to remove
    // them before the state is destroyed.
    EventManager::Subscribe(&EventManager::onGameStart, _carCamera, [this] { OnGameStart(); });
    if (CameraTravelPath* path = _introSideTravelPath.Get()) {
        path->onFinishEvent.Subscribe(_carCamera, [this] { OnIntroSideFinish(); });
    }
}

void CameraStateIntro::OnDisable() {
    EventManager::UnsubscribeAll(&EventManager::onGameStart, _carCamera);
    if (CameraTravelPath* path = _introSideTravelPath.Get()) path->onFinishEvent.UnsubscribeAll(_carCamera);
}

void CameraStateIntro::OnEnter() {
    HUDManager* hud = Hud();
    if (HUDTouchSwallow* catcher = hud ? hud->touchSwallow.Get() : nullptr) {
        // Kept so that the finish and the exit unsubscribe from this same catcher, without looking
        // it up through the HUD again.
        _touchSwallow = *catcher;
        catcher->gameObject().SetActive(true);
        catcher->onPointerUp.Subscribe(_carCamera, [this] { OnTouchSwallowPointerUp(); });
    }
    if (CameraTravelPath* path = _introSideTravelPath.Get()) path->StartTravelling();
    if (HUDFlash* flash = Flash()) flash->FlashOut(kOpeningFlashSeconds, kBlack, false);
    if (HUD* panel = hud ? hud->hud.Get() : nullptr) panel->EnablePlayerInfoBillboards(false);
    BuildFlyBy();
    if (Camera* camera = _carCamera.childCamera.Get()) {
        Scene* scene = SceneManager::Current().GetActiveScene();
        if (scene && scene->renderSettings.skybox) camera->clearFlags = CameraClearFlags::Skybox;
    }
    // BuildFlyBy has replaced the path's chunks and put the rig at the opening pose, so travel
    // begins here on the new fly-by.
    if (CameraTravelPath* path = _introSideTravelPath.Get()) path->StartTravelling();
    // The routine is started on the rig and holds nothing of this state, so it does not depend on
    // the state staying current.
    _carCamera.StartRoutine(WarmUpFade(kWarmUpSeconds));
    // The fly-by plays only on the first track of a cup.
    if (NavigationManager::instance().trackIndex > 0) Skip();
}

// Adds two chunks per car, an approach and a sweep across its front, and notes when its card is
// due. The first car takes 1 + 3 seconds and later ones 0.6 + 3, so with three cars the cards are
// due at 1.0, 4.0 and 7.6 seconds. The rig serves as a scratch transform for the look rotations on
// the way.
void CameraStateIntro::BuildFlyBy() {
    CameraTravelPath* path = _introSideTravelPath.Get();
    if (path) path->chunks.clear();
    Transform& rig = _carCamera.transform();
    glm::vec3 startPosition{0.0f};
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    GameManager* game = GameManager::Current();
    int i = 0;
    float total = 0.0f;
    for (const Ref<Car>& ref : game ? game->cars : std::vector<Ref<Car>>{}) {
        Car* car = ref.Get();
        if (!car) continue;
        // Alternates the side from car to car. For a first car at x = 0 with a half width of 1,
        // the approach ends at x = 0.5 and the sweep at x = -1.25; the next car mirrors this.
        float v = i % 2 == 0 ? 1.0f : -1.0f;
        glm::vec3 q = car->transform().Position();
        Bounds bounds = car->GetLocalCarBounds();
        glm::vec3 c = bounds.center;
        glm::vec3 x = bounds.extents;

        _nextPlayerInfoTimes.push_back(total + (i == 0 ? kFirstCardSeconds : 0.0f));
        // The extents of the car's local box are added along the world axes, which relies on the
        // cars facing along +Z on the grid.
        glm::vec3 p{q.x + v * x.x * 0.5f, q.y + c.y + kApproachHeight, q.z + x.z + kApproachAhead};
        if (i == 0) {
            LookEuler(rig, p + kStartOffset, q);
            // The opening pose is remembered here because the look calculations below move the rig
            // on.
            startPosition = rig.Position();
            startRotation = rig.Rotation();
            // Depth of field starts on the first car; Update moves the focus to the next car along
            // with its card.
            if (CameraPostProcess* post = _carCamera.postProcess.Get()) {
                post->dofAutoFocus = car->transform();
                post->dofNearFocusRange = kDofNearFocusRange;
                post->dofFarFocusRange = kDofFarFocusRange;
                post->enableDOF = GameQualitySettings::IsDepthOfFieldEnabled();
                post->enableVignette = true;
                post->vignettePower = _carCamera.vignettePowerIntro;
            }
        }
        CameraTravelPath::Chunk approach;
        // For the first car this is the opening position, and later it is the end of the previous
        // sweep, where LookEuler left the rig. It must be read before the rotation below moves the
        // rig to `p`.
        glm::vec3 r = rig.Position();
        approach.type = CameraTravelPath::Chunk::Type::Bezier;
        // Control points at about a third and two thirds of the straight line keep the approach
        // practically straight, leaving the easing to shape the motion.
        approach.controlPoint1 = r + (p - r) * 0.33f;
        approach.controlPoint2 = r + (p - r) * 0.66f;
        approach.endPoint = p;
        approach.fov = kFlyByFOV;
        approach.delay = 0.0f;
        approach.time = i == 0 ? kFirstApproachSeconds : kApproachSeconds;
        approach.ease = i == 0 ? Ease::Linear : Ease::InOutCirc;
        // Aims a little ahead of the car's position, by 0.3 of its half length.
        approach.rotation = LookEuler(rig, p, q + glm::vec3(0.0f, 0.0f, x.z * 0.3f));

        CameraTravelPath::Chunk sweep;
        glm::vec3 e{q.x - kSweepSide * v * x.x, q.y + c.y + kSweepHeight, q.z + x.z + kSweepAhead};
        sweep.type = CameraTravelPath::Chunk::Type::Bezier;
        // The bulge pushes the curve outwards before it crosses over. In the example above, going
        // from 0.5 to -1.25, this point lies at x = 0.5 - 0.58 + 1.3 = 1.22.
        sweep.controlPoint1 = p + (e - p) * 0.33f + glm::vec3(kSweepBulge * v, 0.0f, 0.0f);
        sweep.controlPoint2 = p + (e - p) * 0.66f;
        sweep.endPoint = e;
        sweep.fov = kFlyByFOV;
        sweep.time = kSweepSeconds;
        sweep.delay = 0.0f;
        sweep.ease = Ease::Linear;
        // The camera looks diagonally at the car here, so an up vector leaning along Z rolls the
        // view. The roll changes direction with the side.
        sweep.rotation = LookEuler(rig, e, q, Normalized(glm::vec3(0.0f, 1.0f, -0.5f)));

        // Must add up exactly what the two chunks take, since Update compares these sums with the
        // path's elapsed time.
        total += approach.time + approach.delay + sweep.time + sweep.delay;
        if (path) {
            path->chunks.push_back(approach);
            path->chunks.push_back(sweep);
        }
        ++i;
    }
    // Puts the rig back from the last car to the opening pose. With no cars that is the origin,
    // unrotated.
    rig.SetPositionAndRotation(startPosition, startRotation);
}

// Shows at most one card per call: if a long frame passes two due times, the second card follows
// on the next update.
void CameraStateIntro::Update() {
    CameraTravelPath* path = _introSideTravelPath.Get();
    GameManager* game = GameManager::Current();
    if (!path || !path->isRunning() || !game) return;
    if (_nextPlayerInfoIndex >= static_cast<int>(_nextPlayerInfoTimes.size())) return;
    if (path->elapsed() < _nextPlayerInfoTimes[static_cast<std::size_t>(_nextPlayerInfoIndex)]) return;
    // The index moves on before the car is looked up, so a car that has gone uses up its turn and
    // does not block the later cards.
    int index = _nextPlayerInfoIndex++;
    Car* car =
        index < static_cast<int>(game->cars.size()) ? game->cars[static_cast<std::size_t>(index)].Get() : nullptr;
    HUDManager* hud = Hud();
    if (PlayerInfoPoleContainer* pole = hud ? hud->poleContainer.Get() : nullptr) {
        if (car) pole->ShowPlayer(*car, index % 2 == 0);
    }
    // Listeners get a number counted from 1, and they get it even when the car or the card
    // container is missing.
    EventManager::Raise(&EventManager::onShowingPlayerGridInfo, index + 1);
    if (CameraPostProcess* post = _carCamera.postProcess.Get(); post && car) post->dofAutoFocus = car->transform();
    if (AudioManager* audio = AudioManager::instance.Get()) {
        AudioManager::PlayOneShot(_carCamera.audioClipWoosh, audio->gameSource.Get(), AudioManager::AudioGroup::None);
    }
}

void CameraStateIntro::OnTouchSwallowPointerUp() {
    Skip();
}

void CameraStateIntro::Skip() {
    // Stopping the path also ends the cards, because Update does nothing unless the path is
    // running.
    if (CameraTravelPath* path = _introSideTravelPath.Get()) path->StopTravelling();
    OnIntroSideFinish();
}

// Reached from the path's finish event as well as from a skip.
void CameraStateIntro::OnIntroSideFinish() {
    if (HUDTouchSwallow* catcher = _touchSwallow.Get()) {
        // Dropping the handler and hiding the catcher keeps a further tap from starting a second
        // hand-over.
        catcher->onPointerUp.UnsubscribeAll(_carCamera);
        catcher->gameObject().SetActive(false);
    }
    if (HUDFlash* flash = Flash()) flash->FlashIn(kExitFlashSeconds, kBlack, false);
    HUDManager* hud = Hud();
    if (PlayerInfoPoleContainer* pole = hud ? hud->poleContainer.Get() : nullptr) pole->HidePlayer();
    if (GameManager* game = GameManager::Current()) {
        for (const Ref<Car>& ref : game->cars) {
            Car* car = ref.Get();
            CarStateMachine* machine = car ? car->stateMachine() : nullptr;
            // Cars in a state other than the starting line are left alone.
            if (auto* grid = machine ? dynamic_cast<CarStateStartingLine*>(machine->state()) : nullptr) {
                grid->ForceEngineStop(kEngineStopSeconds);
            }
        }
    }
    // HandOver waits for the same time as the flash into black, so the two durations have to stay
    // equal.
    if (hud) hud->StartRoutine(HandOver(_progress, _introStaticTravelPath, kExitFlashSeconds));
}

// The parameters are taken by value and so live in the coroutine's own frame. Nothing here may
// reach for the state, which StartGame can replace while the routine is still waiting.
Routine CameraStateIntro::HandOver(std::shared_ptr<Progress> progress, Ref<CameraTravelPath> waitingView,
                                   float halfFlashSeconds) {
    // Waits out the flash into black and one frame more, so that the change of view below happens
    // behind a covered screen.
    co_await WaitSeconds{halfFlashSeconds};
    co_await NextFrame{};
    EventManager::Raise(&EventManager::onFinishPlayerGridInfo);
    progress->travellingGrid = false;
    NavigationManager& navigation = NavigationManager::instance();
    // The shared pointer keeps the cup's data alive across the waits below.
    std::shared_ptr<CupConfig> cup = navigation.cupConfig();
    if (!cup || cup->IsOneTrackCup()) {
        // Without a cup, or in a cup of one track, the game starts at once.
        if (GameManager* game = GameManager::Current()) game->StartGame();
        co_await NextFrame{};
    } else {
        // The waiting view with the standings so far and the start button.
        progress->showExitFlash = true;
        if (CameraTravelPath* path = waitingView.Get()) {
            // Removes the first chunk's delay so that the waiting view takes hold while the screen
            // is still black. An empty path has no first chunk to change.
            if (!path->chunks.empty()) path->chunks.front().delay = 0.0f;
            path->StartTravelling();
        }
        if (GameManager* game = GameManager::Current()) {
            for (const Ref<Car>& ref : game->cars) {
                if (Car* car = ref.Get()) car->Move(car->GetStartLinePosition(false));
            }
        }
        co_await NextFrame{};
        // The game is looked up again because a frame has passed since the last lookup.
        if (GameManager* game = GameManager::Current()) {
            for (const Ref<Car>& ref : game->cars) {
                Car* car = ref.Get();
                if (car && !car->IsLocalPlayer()) car->ghostOpacity = 1.0f;
            }
        }
        HUDManager* hud = Hud();
        if (GameObject* start = hud ? hud->startGameButton.Get() : nullptr) start->SetActive(true);
        if (LeaderboardResume* board = hud ? hud->leaderboardResume.Get() : nullptr) {
            board->ShowIntro(cup->IsFirstTrack(navigation.trackIndex));
        }
        // Gives the button and the standings a frame before the black lifts.
        co_await NextFrame{};
    }
    // Both branches end here, lifting the black that OnIntroSideFinish laid over the screen.
    if (HUDFlash* flash = Flash()) flash->FlashOut(halfFlashSeconds, kBlack, false);
}

void CameraStateIntro::OnGameStart() {
    HUDManager* hud = Hud();
    if (LeaderboardResume* board = hud ? hud->leaderboardResume.Get() : nullptr) board->gameObject().SetActive(false);
    // Comes last because it replaces the state whose method is still running. The machine keeps
    // the replaced state until the frame ends, so returning from here is still valid.
    if (CarCamera* rig = &_carCamera; rig->stateMachine()) rig->stateMachine()->SetState(CameraStateType::RevStart);
}

void CameraStateIntro::OnExit() {
    if (CameraPostProcess* post = _carCamera.postProcess.Get()) {
        post->dofAutoFocus.Reset();
        post->enableDOF = false;
    }
    // Needed when the state is left in the middle of the fly-by, before OnIntroSideFinish has
    // removed this handler.
    if (HUDTouchSwallow* catcher = _touchSwallow.Get()) catcher->onPointerUp.UnsubscribeAll(_carCamera);
    if (CameraTravelPath* path = _introSideTravelPath.Get()) path->StopTravelling();
    if (CameraTravelPath* path = _introStaticTravelPath.Get()) path->StopTravelling();
    // Set once the waiting view has begun. When the game starts directly, the flag stays false and
    // HandOver's black flash is the one seen.
    if (_progress->showExitFlash) {
        if (HUDFlash* flash = Flash()) flash->FlashOut(kExitFlashSeconds, kWhite, false);
    }
}

// The tutorial's grid presentation.

CameraStateTutorialIntro::CameraStateTutorialIntro(CarCamera& carCamera)
    : CameraStateIntro(carCamera, CameraStateType::TutorialIntro) {}

void CameraStateTutorialIntro::OnEnter() {
    CameraStateIntro::OnEnter();
    SendTutorialEvent(AnalyticsManager::Event::ftue_tutorial_race_intro_start);
}

void CameraStateTutorialIntro::OnIntroSideFinish() {
    // Sent for a skipped fly-by too, since Skip ends in this method.
    SendTutorialEvent(AnalyticsManager::Event::ftue_tutorial_race_intro_complete);
    CameraStateIntro::OnIntroSideFinish();
}

void CameraStateTutorialIntro::Update() {
    CameraStateIntro::Update();
    _introElapsed += Time::DeltaTime();
}

void CameraStateTutorialIntro::Skip() {
    // The skip that OnEnter makes on a later track of a cup arrives with zero seconds elapsed, so
    // it is ignored as well and the tutorial's fly-by plays.
    if (_introElapsed <= kSkipGuardSeconds) return;
    if (CameraTravelPath* path = _introSideTravelPath.Get()) path->StopTravelling();
    OnIntroSideFinish();
}

}  // namespace sv

/*
 * Holds the race camera rig together: it finds the local car, sizes its offsets to it, and runs
 * the state machine that moves the rig. Shakes act on the child camera's local position instead,
 * so they add to the state's motion without disturbing it. Start has to build the shakes and the
 * machine before either does anything, and calls that come earlier are ignored or return -1. Each
 * frame Update runs the state and refreshes the frustum planes, then LateUpdate applies the rev
 * shake, lets the state place the rig and publishes a gloss value from the resulting height.
 */
#include "racehud/camera/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "app/audio/AudioManager.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/camera/CameraTravelPath.h"
#include "visuals/CameraPostProcess.h"

namespace sv {

namespace {

struct ShakeSettings {
    float seconds;
    float strength;  ///< Units.
    int vibrato;
};
constexpr ShakeSettings kSmallShake{0.3f, 0.12f, 15};
constexpr ShakeSettings kMediumShake{0.5f, 0.4f, 10};
constexpr ShakeSettings kBigShake{1.0f, 0.6f, 10};
constexpr float kShakeRandomness = 90.0f;  ///< Degrees.
constexpr float kRingSectorDegrees = 45.0f;

}  // namespace

// Shakes.

CarCamera::CameraShake::CameraShake(const Object& owner, Ref<Transform> shaken, float duration, float strength,
                                    int vibrato)
    : _owner(owner.Id()), _transform(shaken), _duration(duration), _strength(strength), _vibrato(vibrato) {}

// Each call takes a new ident, even when a shake is already playing and no tween is started. A
// looping request made during a one-shot isn't lost: it waits in the queue, and OnTweenComplete
// starts the loop when the one-shot ends.
int CarCamera::CameraShake::Play(bool loop) {
    int ident = _identCount++;
    if (!IsPlaying()) StartTween(loop);
    if (loop) _loopQueue.push_back(ident);
    return ident;
}

void CarCamera::CameraShake::StartTween(bool loop) {
    // The owner is kept as an id and looked up for each tween, so a loop ends by itself once the
    // owner or the shaken transform is gone.
    Object* owner = Object::Find(_owner);
    if (!owner || !_transform) {
        _lastTween = Tween();
        return;
    }
    // The completion callback captures this shake, which therefore has to outlive the tween;
    // KillTweener exists for the case where it can't.
    _lastTween = Tween::ShakePosition(_transform, _duration, glm::vec3(_strength), _vibrato, kShakeRandomness, !loop)
                     .SetEase(Ease::Linear)
                     .SetOwner(*owner)
                     .OnComplete([this] { OnTweenComplete(); });
}

// A loop is a chain of single tweens, restarted here as long as some ident is queued. With idents
// 4 and 5 looping, stopping 4 changes nothing; stopping 5 as well, 0.1 s into a 0.3 s round, lets
// the last 0.2 s play out.
void CarCamera::CameraShake::OnTweenComplete() {
    if (!_loopQueue.empty()) {
        StartTween(true);
    } else {
        _lastTween = Tween();
    }
}

// Removes only a looping request. One-shots are never queued, so their idents, like unknown ones,
// are ignored.
void CarCamera::CameraShake::Stop(int ident) {
    auto it = std::find(_loopQueue.begin(), _loopQueue.end(), ident);
    if (it != _loopQueue.end()) _loopQueue.erase(it);
}

void CarCamera::CameraShake::StopAll() {
    // Emptied before Complete, since a completion callback that still found an ident queued would
    // start the next round.
    _loopQueue.clear();
    if (IsPlaying()) _lastTween.Complete();
    _lastTween = Tween();
}

// For teardown: the tween is killed rather than completed, and the queue is emptied so that
// nothing can restart it.
void CarCamera::CameraShake::KillTweener() {
    _loopQueue.clear();
    _lastTween.Kill(false);
    _lastTween = Tween();
}

// The rig.

CarCamera::CarCamera() = default;
CarCamera::~CarCamera() = default;

// Copies settings and scene references only. The car, the shakes, the state machine and the
// frustum planes stay at their defaults, and the copy's own Start and Update fill them in. A new
// setting has to be added to this list too, or copies will silently carry its default.
CarCamera::CarCamera(const CarCamera& other)
    : Component(other),
      autoCarCameraOffset(other.autoCarCameraOffset),
      autoCarCameraOffsetY(other.autoCarCameraOffsetY),
      autoCarCameraOffsetZ(other.autoCarCameraOffsetZ),
      carDirectionCameraOffset(other.carDirectionCameraOffset),
      upCameraOffset(other.upCameraOffset),
      lookAtCameraOffsetZ(other.lookAtCameraOffsetZ),
      smoothOffsetTime(other.smoothOffsetTime),
      straightRoadWeight(other.straightRoadWeight),
      skiddingYawWeight(other.skiddingYawWeight),
      smoothRotationTimeStraight(other.smoothRotationTimeStraight),
      smoothRotationTimeCurve(other.smoothRotationTimeCurve),
      smoothHorizonRotationTimeStraight(other.smoothHorizonRotationTimeStraight),
      smoothHorizonRotationTimeCurve(other.smoothHorizonRotationTimeCurve),
      maxHorizonRotation(other.maxHorizonRotation),
      minSpeedFOV(other.minSpeedFOV),
      maxSpeedFOV(other.maxSpeedFOV),
      enabledBoostFOV(other.enabledBoostFOV),
      smoothFOVTime(other.smoothFOVTime),
      fovPositionCorrectionForward(other.fovPositionCorrectionForward),
      fovPositionCorrectionUp(other.fovPositionCorrectionUp),
      horizonRotator(other.horizonRotator),
      childCamera(other.childCamera),
      listener(other.listener),
      postProcess(other.postProcess),
      overrideFarClippingDistance(other.overrideFarClippingDistance),
      terrainFarClipDistance(other.terrainFarClipDistance),
      otherFarClipDistance(other.otherFarClipDistance),
      terrainLayer(other.terrainLayer),
      cameraRight(other.cameraRight),
      cameraUpRight(other.cameraUpRight),
      cameraUp(other.cameraUp),
      cameraUpLeft(other.cameraUpLeft),
      cameraLeft(other.cameraLeft),
      cameraDownLeft(other.cameraDownLeft),
      cameraDown(other.cameraDown),
      cameraDownRight(other.cameraDownRight),
      audioClipWoosh(other.audioClipWoosh),
      vignettePowerIntro(other.vignettePowerIntro),
      vignettePowerRace(other.vignettePowerRace),
      vignettePowerBoost(other.vignettePowerBoost),
      radialBlurStepMaxSpeed(other.radialBlurStepMaxSpeed),
      radialBlurMinDistance(other.radialBlurMinDistance),
      radialBlurMinDistanceBoost(other.radialBlurMinDistanceBoost),
      radialBlurMaxDistance(other.radialBlurMaxDistance),
      radialBlurMaxDistanceBoost(other.radialBlurMaxDistanceBoost),
      radialBlurVerticalFactor(other.radialBlurVerticalFactor),
      radialBlurVerticalFactorBoost(other.radialBlurVerticalFactorBoost),
      radialBlurAutoCenterScreenCoords(other.radialBlurAutoCenterScreenCoords),
      radialBlurAutoCenterScreenCoordsBoost(other.radialBlurAutoCenterScreenCoordsBoost),
      radialBlurCenterScreenCoords(other.radialBlurCenterScreenCoords),
      radialBlurCenterScreenCoordsBoost(other.radialBlurCenterScreenCoordsBoost),
      minGlossinessDistance(other.minGlossinessDistance),
      maxGlossinessDistance(other.maxGlossinessDistance),
      firstStateType(other.firstStateType) {}

// The rig registered with the game comes first, then the one that woke last. Without a running
// game the result is null, even if a rig exists.
CarCamera* CarCamera::GetCarCamera() {
    GameManager* game = GameManager::Current();
    if (!game) return nullptr;
    if (CarCamera* rig = game->carCamera.Get()) return rig;
    return _current.Get();
}

// Post-processing answers first when present, so the point matches the image it shows. With
// neither it nor a camera the result is zero, which a caller can't tell from a real point.
glm::vec3 CarCamera::ShownWorldToViewportPoint(glm::vec3 world) const {
    if (const CameraPostProcess* post = postProcess.Get()) return post->ShownWorldToViewportPoint(world);
    const Camera* camera = childCamera.Get();
    return camera ? camera->WorldToViewportPoint(world) : glm::vec3(0.0f);
}

glm::vec3 CarCamera::ShownWorldToScreenPoint(glm::vec3 world) const {
    // Pixels need the camera itself, so post-processing alone still gives zero.
    const Camera* camera = childCamera.Get();
    return camera ? camera->ViewportToScreenPoint(ShownWorldToViewportPoint(world)) : glm::vec3(0.0f);
}

Car* CarCamera::car() const {
    return _car.Get();
}

void CarCamera::Awake() {
    _current = *this;
}

void CarCamera::Start() {
    GameManager* game = GameManager::Current();
    Car* local = game ? game->GetLocalPlayerCar() : nullptr;
    _car = local;
    // The rig follows the car once a frame while the car moves once a physics step: at frame rates that are not
    // a multiple of the step, only a car drawn between its steps keeps the chase from juddering.
    if (Rigidbody* body = local ? local->GetComponent<Rigidbody>() : nullptr) {
        body->interpolation = RigidbodyInterpolation::Interpolate;
    }
    if (local && autoCarCameraOffset) {
        Bounds box = local->GetCarBounds();
        // Longer and taller cars get larger offsets: half extents of 2.2 in z with an automatic
        // offset of -3 give -5.2, and a height of 1.4 with an offset of 0.6 gives 2.0. This
        // overwrites the values set by hand.
        carDirectionCameraOffset = autoCarCameraOffsetZ - box.extents.z;
        upCameraOffset = box.Size().y + autoCarCameraOffsetY;
    }
    Ref<Transform> shaken = childCamera ? Ref<Transform>(childCamera->transform()) : Ref<Transform>();
    _smallShake =
        std::make_unique<CameraShake>(*this, shaken, kSmallShake.seconds, kSmallShake.strength, kSmallShake.vibrato);
    _mediumShake =
        std::make_unique<CameraShake>(*this, shaken, kMediumShake.seconds, kMediumShake.strength, kMediumShake.vibrato);
    _bigShake = std::make_unique<CameraShake>(*this, shaken, kBigShake.seconds, kBigShake.strength, kBigShake.vibrato);
    _stateMachine = std::make_unique<CameraStateMachine>(*this);
    // Entered only now because a first state may use the car, the offsets and the shakes at once;
    // CameraStateRevStart, for one, reads the car as it enters.
    _stateMachine->SetState(firstStateType);
    UpdateLayerCullDistances();
}

void CarCamera::Update() {
    if (_stateMachine) _stateMachine->Update();
    if (Camera* camera = childCamera.Get()) {
        // Taken before LateUpdate moves the rig, so visibility tests use the pose the camera has
        // at this point of the frame.
        _frustumPlanes = camera->GetFrustumPlanes();
        hasFrustumPlanes = true;
    }
}

void CarCamera::LateUpdate() {
    // Runs before the state's LateUpdate, so a state that ends the rev shake there also recentres
    // the camera in the same frame.
    if (_revShaking) {
        Camera* camera = childCamera.Get();
        Car* local = _car.Get();
        CarEngine* engine = local ? local->engine.Get() : nullptr;
        if (camera && engine) {
            float best = engine->rpmBestStart();
            // The shake grows with the revs up to the best start rpm: 3000 of 6000 gives half the
            // amplitude, and anything above 6000 gives the full one.
            float fraction = best > 0.0f ? Clamp01(engine->rpm() / best) : 0.0f;
            // A point inside the unit sphere, by rejection.
            std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
            glm::vec3 p;
            // The sphere fills about 52 percent of the cube, so two tries are enough on average.
            do {
                p = {unit(_revShakeRandom), unit(_revShakeRandom), unit(_revShakeRandom)};
            } while (glm::dot(p, p) > 1.0f);
            // Set from the fixed source position, not added to the last offset, so the shake can't
            // drift.
            camera->transform().SetLocalPosition(_shakeSrcPosition + kRevShakeAmplitude * fraction * p);
        }
    }
    if (_stateMachine) _stateMachine->LateUpdate();
    float height = transform().Position().y;
    float span = maxGlossinessDistance - minGlossinessDistance;
    // Uses the height the state has just set: between distances 10 and 30, a height of 15 gives
    // 0.25. Equal distances give 0 instead of a division by zero.
    float value = span != 0.0f ? Clamp01((height - minGlossinessDistance) / span) : 0.0f;
    UpdateSurfaceSpecularGlossShaderAttributes(value);
}

namespace {

/// The audio service's own listener gives way to the race camera's while the rig is enabled.
void EnableServiceListener(bool enable) {
    AudioManager* audio = AudioManager::instance.Get();
    if (AudioListener* l = audio ? audio->listener.Get() : nullptr) l->SetEnabled(enable);
}

}  // namespace

void CarCamera::OnEnable() {
    EnableServiceListener(false);
    // The first enabling can come before Start, when there is no machine yet.
    if (_stateMachine) _stateMachine->OnEnable();
}

void CarCamera::OnDisable() {
    EnableServiceListener(true);
    if (_stateMachine) _stateMachine->OnDisable();
}

void CarCamera::OnDestroy() {
    // Tweens still running hold callbacks into these shakes, which are destroyed with the rig.
    for (CameraShake* shake : {_smallShake.get(), _mediumShake.get(), _bigShake.get()}) {
        if (shake) shake->KillTweener();
    }
    // Another rig may have woken since and taken the place, so only the rig's own entry is
    // cleared.
    if (_current.Get() == this) _current.Reset();
}

int CarCamera::SmallShake(bool loop) {
    return _smallShake ? _smallShake->Play(loop) : -1;
}
int CarCamera::MediumShake(bool loop) {
    return _mediumShake ? _mediumShake->Play(loop) : -1;
}
int CarCamera::BigShake(bool loop) {
    return _bigShake ? _bigShake->Play(loop) : -1;
}

void CarCamera::StopShake(int ident) {
    for (CameraShake* shake : {_smallShake.get(), _mediumShake.get(), _bigShake.get()}) {
        if (shake) shake->Stop(ident);
    }
}

void CarCamera::StopAllShakes() {
    for (CameraShake* shake : {_smallShake.get(), _mediumShake.get(), _bigShake.get()}) {
        if (shake) shake->StopAll();
    }
    _revShaking = false;
    // The rev shake writes the local position directly, with no tween to bring it back, so the
    // camera is recentred here.
    if (Camera* camera = childCamera.Get()) camera->transform().SetLocalPosition(glm::vec3(0.0f));
}

void CarCamera::EnableRevShaking(bool enable) {
    StopAllShakes();
    // Set after StopAllShakes, which clears the flag. Turning the rev shake off therefore ends the
    // other shakes as well.
    _revShaking = enable;
}

CameraTravelPath* CarCamera::GetTravelPathWithId(std::string_view id) const {
    Camera* camera = childCamera.Get();
    if (!camera) return nullptr;
    // Paths are components on the child camera's object; if two share an id, the first one found
    // wins.
    for (CameraTravelPath* path : camera->gameObject().GetComponents<CameraTravelPath>()) {
        if (path->id == id) return path;
    }
    return nullptr;
}

bool CarCamera::IsCameraOnRace() const {
    CameraState* s = _stateMachine ? _stateMachine->state() : nullptr;
    return s && s->type() == CameraStateType::Race;
}

void CarCamera::UpdateLayerCullDistances() {
    Camera* camera = childCamera.Get();
    if (!camera) return;
    // Zero leaves a layer to the far plane. Without the override the method stops here, and the
    // far plane keeps whatever value it has.
    camera->layerCullDistances.fill(0.0f);
    if (!overrideFarClippingDistance) return;
    // With terrain at 1000 and the rest at 300, the far plane goes to 1000, the other layers are
    // cut at 300 and the terrain layer keeps 0. If terrain isn't the larger one, a single far
    // plane at the other distance serves all layers.
    if (terrainFarClipDistance > otherFarClipDistance) {
        camera->layerCullDistances.fill(otherFarClipDistance);
        if (terrainLayer >= 0 && terrainLayer < Camera::kLayerCount) {
            camera->layerCullDistances[static_cast<std::size_t>(terrainLayer)] = 0.0f;
        }
        camera->farClipPlane = terrainFarClipDistance;
    } else {
        camera->farClipPlane = otherFarClipDistance;
    }
}

void CarCamera::UpdateSurfaceSpecularGlossShaderAttributes(float value) {
    Shader::SetGlobalFloat(kSurfaceGlossShaderValue, value);
}

bool CarCamera::TestBoundsOnCamera(const Bounds& bounds) const {
    // Nothing counts as visible until the first Update with a camera has supplied the planes.
    return hasFrustumPlanes && TestPlanesAABB(_frustumPlanes, bounds);
}

CarCamera::OffsetAndRotation CarCamera::GetOffsetAndRotationWithAngle(float angle) const {
    // Neighbours in the ring are 45 degrees apart, starting with cameraUpRight at angle 0.
    const std::array<const Ref<Transform>*, 8> ring{&cameraUpRight,  &cameraRight, &cameraDownRight, &cameraDown,
                                                    &cameraDownLeft, &cameraLeft,  &cameraUpLeft,    &cameraUp};
    // An angle of 100 falls in sector 2 with f = 10/45, about 0.22 of the way from cameraDownRight
    // to cameraDown. Angles outside 0 to 360 aren't wrapped: -10 and 400 both end on
    // cameraUpRight.
    int sector = std::clamp(static_cast<int>(std::floor(angle / kRingSectorDegrees)), 0, 7);
    float f = Clamp01((angle - kRingSectorDegrees * static_cast<float>(sector)) / kRingSectorDegrees);
    Transform* from = ring[static_cast<std::size_t>(sector)]->Get();
    // The modulo closes the ring, so sector 7 blends from cameraUp back to cameraUpRight.
    Transform* to = ring[static_cast<std::size_t>((sector + 1) % 8)]->Get();
    OffsetAndRotation out;
    // If either neighbour is missing, the default offset and rotation are returned rather than a
    // half blend.
    if (!from || !to) return out;
    out.offset = Lerp(from->Position(), to->Position(), f);
    out.rotation = Slerp(from->Rotation(), to->Rotation(), f);
    return out;
}

}  // namespace sv

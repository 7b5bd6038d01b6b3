// The camera shows of the garage viewer: the car purchase, the endless car-offer tour and a single move.
#include <algorithm>

#include "engine/math/Quaternions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"
#include "visuals/CarModel.h"

namespace sv {

namespace {

constexpr float kPurchaseFlashSeconds = 0.7f;
constexpr float kPurchaseLastFlashSeconds = 0.5f;
constexpr float kSingleMoveSeconds = 5.0f;

/// Half of the path in the first fifth of the time, then the rest evenly.
float PurchaseSweep(float t) {
    // Both pieces meet at half the path, so the sweep has no jump: t 0.1 gives 0.25, t 0.2 gives
    // 0.5, t 0.6 gives 0.75 and t 1 gives 1.
    constexpr float kFastShare = 0.2f;
    return t < kFastShare ? 0.5f * t / kFastShare : 0.5f + 0.5f * (t - kFastShare) / (1.0f - kFastShare);
}

// Positions are local to the camera's parent, the pivot, after it has been turned by `yawDegrees`
// from the car's rotation. `aim` only fixes the view direction; the camera then travels from
// `from` to `to`.
struct PurchaseShot {
    float sweepSeconds;
    float yawDegrees;
    glm::vec3 aim;
    glm::vec3 from;
    glm::vec3 to;
};

struct OfferMove {
    float yawDegrees;
    glm::vec3 from;
    glm::vec3 to;
    // A pace rather than a duration, so a larger value is a slower move and a bigger car gets a
    // longer one.
    float secondsPerUnit;
    Ease ease;
};

}  // namespace

// Gives zero without a model, a car root or opaque bodywork.
glm::vec3 GarageCarPreview::MeasureBodySize() const {
    const CarModel* model = _model.Get();
    Transform* root = carRoot();
    if (!model || !root || !model->opaqueBodywork) return glm::vec3(0.0f);
    const glm::quat noted = root->Rotation();
    // Callers read x as width and z as length, which holds only while the car stands unturned. The
    // noted rotation goes back before returning, so the turn lasts only for the measurement.
    root->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const glm::vec3 size = MeshRendererBounds(model->opaqueBodywork->gameObject()).Size();
    root->SetRotation(noted);
    return size;
}

// Puts the pivot on the camera's target, if it has one, and turns it with the car, so that local
// camera positions follow the car's own axes. A car yawed 30 degrees with an offset of -90 gives a
// pivot yaw of -60. Call it before placing the camera, which moves along with its parent.
void GarageCarPreview::ReaimPivot(glm::vec3 offsetDegrees) {
    GarageCamera* camera = mainCamera();
    Transform* root = carRoot();
    if (!camera || !root) return;
    Transform* pivot = camera->transform().Parent();
    if (!pivot) return;
    if (Transform* target = camera->carPreview.Get()) pivot->SetPosition(target->Position());
    pivot->SetRotation(EulerToQuat(QuatToEuler(root->Rotation()) + offsetDegrees));
}

void GarageCarPreview::PerformPurchaseCarAnimation(std::function<void(float)> flash, std::function<void()> end) {
    GarageCamera* camera = mainCamera();
    // Without a car or a camera there is nothing to film: the show ends at once, so that its caller goes on.
    if (!camera || !_model) {
        if (end) end();
        return;
    }
    const glm::vec3 s = MeasureBodySize();
    SetSteer(0.0f);
    // Distances grow with the body: for a car 2 wide and 4.5 long, the first shot stays 3 units
    // out along the pivot's z and slides from -1.35 to 1.35.
    const PurchaseShot shots[] = {
        {2.5f, -90.0f, {0.0f, s.y, s.x + 1.0f}, {-0.3f * s.z, s.y, s.x + 1.0f}, {0.3f * s.z, s.y, s.x + 1.0f}},
        {2.0f, 180.0f, {0.0f, s.y, s.z - 1.0f}, {0.35f * s.x, s.y, s.z - 1.0f}, {-0.15f * s.x, s.y, s.z - 1.0f}},
        {2.0f, 0.0f, {0.0f, s.y, s.z - 1.0f}, {0.0f, 2.0f * s.y, s.z - 1.0f}, {0.0f, s.y, s.z - 1.0f}},
    };
    Ref<Transform> cameraTransform = camera->transform();
    Sequence show = Sequence::Create(*this);
    for (const PurchaseShot& shot : shots) {
        // Each step copies its shot, because the array is gone by the time the sequence runs.
        show.AppendCallback([this, shot, flash, cameraTransform] {
            PlayInterfaceClip(false);
            if (flash) flash(kPurchaseFlashSeconds);
            ReaimPivot({0.0f, shot.yawDegrees, 0.0f});
            Transform* t = cameraTransform.Get();
            if (!t || !t->Parent()) return;
            // The view direction is taken at `aim` and kept for the whole sweep, so the camera
            // glides past the car instead of turning to follow it. Moving to `from` before the
            // rotation is set would tilt the shot.
            t->SetLocalPosition(shot.aim);
            t->SetRotation(LookRotation(t->Parent()->Position() - t->Position()));
            t->SetLocalPosition(shot.from);
        });
        show.Append(Tween::Value(*this, 0.0f, 1.0f, shot.sweepSeconds, [shot, cameraTransform](float t) {
                        if (Transform* c = cameraTransform.Get()) {
                            c->SetLocalPosition(glm::mix(shot.from, shot.to, PurchaseSweep(t)));
                        }
                    }).SetEase(Ease::Linear));
    }
    // Runs after the last sweep and undoes the straightened wheels before `end` hands control back
    // to the caller.
    show.AppendCallback([this, flash, end] {
        PlayInterfaceClip(true);
        SetSteer(defaultSteerDegrees);
        if (flash) flash(kPurchaseLastFlashSeconds);
        if (end) end();
    });
}

// Replaces a tour already running. The body is measured once here, so a car of another size needs
// a new start; the car's rotation is read again at each move.
void GarageCarPreview::StartCarOfferAnimation() {
    _carOfferAnimation.Kill();
    GarageCamera* camera = mainCamera();
    if (!camera) return;
    Sequence tour = Sequence::Create(*this);
    const glm::vec3 s = MeasureBodySize();
    const OfferMove moves[] = {
        {-10.0f, {s.x, s.y, s.z - 1.8f}, {0.5f * s.x, s.y, s.z - 1.8f}, 5.0f, Ease::Linear},
        {-90.0f, {s.x, 0.4f * s.y, s.z - 1.5f}, {0.4f * s.x, 1.2f * s.y, s.z - 2.0f}, 5.0f, Ease::Linear},
        {180.0f, {-s.x, 0.4f * s.y, s.z - 1.5f}, {-0.4f * s.x, 1.2f * s.y, s.z - 2.0f}, 4.0f, Ease::Linear},
        {0.0f, {0.0f, 1.1f * s.y, s.z + 1.0f}, {0.0f, s.y, s.z - 0.5f}, 6.0f, Ease::Linear},
        {180.0f, {0.2f * s.x, 0.8f * s.y, s.z - 0.5f}, {-0.2f * s.x, 0.8f * s.y, s.z - 1.0f}, 6.0f, Ease::Linear},
        {0.0f, {-2.0f * s.x, s.y, 2.0f * s.z}, {2.0f * s.x, 3.0f * s.y, -0.5f * s.z}, 0.5f, Ease::InOutQuad},
    };
    Ref<Transform> cameraTransform = camera->transform();
    for (const OfferMove& move : moves) {
        tour.AppendCallback([this, move] { ReaimPivot({0.0f, move.yawDegrees, 0.0f}); });
        // For a car 2 wide, the first move covers 1 unit and takes 5 seconds.
        const float seconds = glm::length(move.from - move.to) * move.secondsPerUnit;
        tour.Append(Tween::Value(*this, 0.0f, 1.0f, seconds, [move, cameraTransform](float p) {
                        Transform* c = cameraTransform.Get();
                        if (!c || !c->Parent()) return;
                        c->SetLocalPosition(glm::mix(move.from, move.to, std::clamp(p, 0.0f, 1.0f)));
                        // Worked out anew at every step, after the position, so the pivot stays in
                        // the middle of the picture throughout the move.
                        c->SetRotation(LookRotation(c->Parent()->Position() - c->Position()));
                    }).SetEase(move.ease));
    }
    tour.SetLoops(-1);
    _carOfferAnimation = tour;
}

// Leaves the camera where it is; returning it to its orbit is up to the caller.
void GarageCarPreview::StopCarOfferAnimation() {
    if (_carOfferAnimation.IsActive()) _carOfferAnimation.Kill();
    _carOfferAnimation = Tween();
}

void GarageCarPreview::DoAnimation() {
    _tween.Kill();
    GarageCamera* camera = mainCamera();
    if (!camera) return;
    const glm::vec3 s = MeasureBodySize();
    // `_init` and `_end` are multiples of the body size per axis: an x of 0.5 on a car 2 wide is 1
    // unit. The move lasts the same time whatever its length.
    const glm::vec3 start = _init * s;
    const glm::vec3 finish = _end * s;
    ReaimPivot(_rot);
    Ref<Transform> cameraTransform = camera->transform();
    _tween = Tween::Value(*this, 0.0f, 1.0f, kSingleMoveSeconds, [start, finish, cameraTransform](float p) {
                 Transform* c = cameraTransform.Get();
                 if (!c || !c->Parent()) return;
                 c->SetLocalPosition(glm::mix(start, finish, std::clamp(p, 0.0f, 1.0f)));
                 c->SetRotation(LookRotation(c->Parent()->Position() - c->Position()));
             }).SetEase(Ease::Linear);
}

void GarageCarPreview::EndAnimation() {
    _tween.Kill();
    _tween = Tween();
}

}  // namespace sv

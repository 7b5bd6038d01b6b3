#include "track/Pickups.h"

#include "engine/math/Quaternions.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "race/GamePrefabsManager.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "race/car/CarDamage.h"
#include "race/car/CarEngine.h"
#include "track/Obstacle.h"
#include "visuals/MatrixShadowLight.h"

namespace sv {

namespace {
constexpr float kCoinJumpHeight = 6.0f;  ///< Units above the car.
constexpr float kCoinJumpHalf = 0.25f;   ///< Seconds up, and again down.
constexpr float kCoinJumpTurn = 540.0f;  ///< Degrees turned over the whole jump.
constexpr float kWrenchTurnsPerSecond = 360.0f;

/// The shadow under a pick-up, which the pick-up moves after itself instead of the shadow watching it each frame.
FloorShadow* OwnShadow(Component& pickup) {
    FloorShadow* shadow = pickup.GetComponentInChildren<FloorShadow>(true);
    if (shadow) shadow->SetTicking(false);
    return shadow;
}

/// The shadow a pick-up's turns carry along: none for one drawn through the batch of the pick-ups' still parts (as
/// the track builder lays every one), where following the turn would change nothing on screen, at every drawn frame
/// of every pick-up in view.
Ref<FloorShadow> ShadowToFollow(FloorShadow* shadow) {
    return shadow && !shadow->DrawsFromBatch() ? Ref<FloorShadow>(shadow) : Ref<FloorShadow>();
}

void Spin(Transform& t, float degreesPerSecond, const Ref<FloorShadow>& shadow) {
    glm::vec3 euler = t.LocalEulerAngles();
    euler.y -= degreesPerSecond * Time::DeltaTime();
    t.SetLocalEulerAngles(euler);
    if (FloorShadow* s = shadow.Get()) s->Follow();
}
}  // namespace

// --- Spinning pick-ups ---

void SpinningPickup::Start() {
    _look = GetComponent<Renderer>();
}

void SpinningPickup::OnSectionShown() {
    if (_turns) SetTicking(true);
}

bool SpinningPickup::TurnsThisFrame() {
    const Renderer* look = _look.Get();
    const bool drawn = look && look->IsVisible();
    // A renderer switched off is drawn by no camera until the road switches it on again and wakes this.
    if (look && !look->IsEnabled() && !drawn) SetTicking(false);
    return _turns && drawn;
}

void pickups::Collect(Component& pickup, Car& car, const std::shared_ptr<AudioClip>& clip) {
    GamePrefabsManager* prefabs = GamePrefabsManager::instance.Get();
    if (GameObject* particles = prefabs ? prefabs->collectableParticles.Get() : nullptr) {
        GameObject& copy = GameObject::Instantiate(*particles);
        copy.transform().SetPositionAndRotation(pickup.transform().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy.SetActive(true);
    }
    if (CarAudio* audio = car.carAudio.Get(); audio && clip) audio->PlayOneShot(clip);
    GameObject::Destroy(pickup.gameObject());
}

// --- Coin ---

void Coin::Start() {
    SpinningPickup::Start();
    _shadow = ShadowToFollow(OwnShadow(*this));
    _turns = !isFloorCoin;
    // Still until taken; its trigger still takes it.
    if (!_turns) SetTicking(false);
}

void Coin::Update() {
    if (TurnsThisFrame()) Spin(transform(), kSpinDegreesPerSecond, _shadow);
}

void Coin::OnTriggerEnter(Collider& other) {
    // Two colliders entering in one step take the coin once.
    if (_taken) return;
    Car* car = roadcar::CarAbove(&other);
    if (!car) return;
    _taken = true;
    CoinOverCar(*car);
    pickups::Collect(*this, *car, audioClipCollect);
}

void Coin::CoinOverCar(Car& car) {
    GameObject* model = coinModel.Get();
    if (!model) return;
    GameObject& copy = GameObject::Instantiate(*model, &car.transform());
    copy.transform().SetLocalPosition(glm::vec3(0.0f));
    copy.SetActive(true);
    Ref<Transform> t = copy.transform();
    Ref<GameObject> jumper = copy;
    Sequence::Create(copy)
        .Append(Tween::LocalPosition(t, {0.0f, kCoinJumpHeight, 0.0f}, kCoinJumpHalf).SetEase(Ease::OutCubic))
        .Append(Tween::LocalPosition(t, glm::vec3(0.0f), kCoinJumpHalf).SetEase(Ease::InCubic))
        .Insert(0.0f,
                Tween::LocalRotation(t, {0.0f, kCoinJumpTurn, 0.0f}, 2.0f * kCoinJumpHalf, RotateMode::FastBeyond360)
                    .SetRelative())
        .OnComplete([jumper] {
            if (GameObject* go = jumper.Get()) GameObject::Destroy(*go);
        });
}

// --- Money ---

void RoadColliderMoney::Start() {
    SpinningPickup::Start();
    FloorShadow* shadow = OwnShadow(*this);
    glm::vec3 p = transform().Position();
    transform().SetPosition({p.x, height, p.z});
    // Back on the road under the risen bundle, whether or not it draws from a batch.
    if (shadow) shadow->Follow();
    _shadow = ShadowToFollow(shadow);
}

void RoadColliderMoney::Update() {
    if (TurnsThisFrame()) Spin(transform(), Coin::kSpinDegreesPerSecond, _shadow);
}

void RoadColliderMoney::OnTriggerEnter(Collider& other) {
    if (_taken) return;
    Car* car = roadcar::CarAbove(&other);
    if (!car) return;
    _taken = true;
    pickups::Collect(*this, *car, audioClipCollect);
}

// --- Boost crate ---

void BoostCrate::OnTriggerEnter(Collider& other) {
    if (_taken) return;
    Car* car = roadcar::CarAbove(&other);
    if (!car) return;
    _taken = true;
    if (CarEngine* engine = car->engine.Get()) {
        engine->RefillBoost(boostRefill * car->profile().skills.engine.boostRefill);
    }
    pickups::Collect(*this, *car, audioClipCollect);
}

// --- Floor boost ---

void FloorBoost::OnTriggerEnter(Collider& other) {
    if (Car* car = roadcar::CarAbove(&other)) car->TryEnableBoostCoroutine(CarEngine::BoostType::Floor);
}

// --- Wrench ---

void RepairWrench::Update() {
    if (!TurnsThisFrame()) return;
    glm::vec3 euler = transform().EulerAngles();
    transform().SetRotation(EulerToQuat(euler + glm::vec3(0.0f, kWrenchTurnsPerSecond * Time::DeltaTime(), 0.0f)));
}

void RepairWrench::OnTriggerEnter(Collider& other) {
    if (_taken) return;
    Car* car = roadcar::CarAbove(&other);
    if (!car) return;
    _taken = true;
    if (CarDamage* damage = car->carDamage.Get()) damage->Repair(CarDamage::DamageType::Mid);
    pickups::Collect(*this, *car, audioClipCollect);
}

}  // namespace sv

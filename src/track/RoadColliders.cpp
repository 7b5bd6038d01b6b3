/*
 * Turns physics contacts and trigger entries on roadside objects into effects on the race: bounces
 * for cars, broken or knocked props, jumps, tricks and the finish. The handlers first resolve the
 * collider or collision to a car and leave when there is none, so debris and loose props do not
 * set them off. Rails and big obstacles work out an escape direction and a contact point, then
 * leave the actual response to the car. Missions, money and the finish view are kept for the local
 * player, while rivals still break props, jump and cross the line. Several handlers latch a flag
 * so that one object reacts once.
 */
#include "track/RoadColliders.h"

#include <algorithm>
#include <cmath>

#include "app/audio/AudioManager.h"
#include "core/EventManager.h"
#include "core/UnitSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/GamePrefabsManager.h"
#include "race/RacerEntry.h"
#include "race/Trick.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/car/CarState.h"
#include "racehud/camera/CameraStateRace.h"
#include "racehud/camera/CameraTravelPath.h"
#include "track/EffectsGroup.h"
#include "track/Obstacle.h"
#include "track/RoadChunk.h"

namespace sv {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kMoneyBoxGatherSeconds = 2.0f;  ///< Boxes broken within this time pile into one trick.

// Clones the template at the first contact point. Does nothing without a template or a contact,
// since there would be no place to show it.
void ShowCollisionEffects(const Ref<EffectsGroup>& templateRef, const Collision& collision, bool isLocal,
                          bool parentToCar) {
    EffectsGroup* original = templateRef.Get();
    if (!original || collision.contacts.empty()) return;
    GameObject& copy = GameObject::Instantiate(original->gameObject());
    copy.transform().SetPositionAndRotation(collision.contacts.front().point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* effects = copy.GetComponent<EffectsGroup>()) effects->enableAudio = isLocal;
    if (parentToCar) {
        if (Transform* body = collision.transform()) copy.transform().SetParent(body, true);
    }
    // Activation comes last, so a template kept inactive wakes up with its position, audio flag
    // and parent already set.
    copy.SetActive(true);
}
}  // namespace

// --- Guardrail ---

void RoadColliderGuardrail::SolveCollision(Car& car, const Collision* collision) {
    // The road frame comes from the last piece the car visited; a car that has visited none gets
    // no response.
    RoadChunk* piece = car.lastRoadChunkVisited();
    if (!piece) return;
    glm::vec3 p = car.physicsPosition();
    glm::vec3 forward = roadmath::SafeNormalize(piece->GetForwardDirectionAtWorldPoint(p));
    // Removes from the vertical its share along the road, leaving an up axis square to the road
    // direction for the projection below.
    glm::vec3 up = roadmath::SafeNormalize(kUp - glm::dot(kUp, forward) * forward);
    glm::vec3 side = piece->GetMidWorldPositionAtWorldPoint(p) - p;
    glm::vec3 colliderPosition = piece->GetNearestEdgeWorldPositionAtWorldPoint(p);
    auto orthogonal = [&](glm::vec3 v) {
        v -= glm::dot(v, forward) * forward;
        v -= glm::dot(v, up) * up;
        return roadmath::SafeNormalize(v);
    };
    // Keeps just the sideways part of the way to the middle. With forward (0,0,1) and up (0,1,0),
    // an offset of (3,0.5,2) becomes (1,0,0), so the push adds neither lift nor speed along the
    // road.
    side = orthogonal(side);
    // A car exactly on the centre line escapes away from its nearest edge, and failing that, back along the road.
    if (side == glm::vec3(0.0f)) side = orthogonal(p - colliderPosition);
    // The exact comparison with zero works because SafeNormalize returns a true zero vector for
    // nearly zero input.
    if (side == glm::vec3(0.0f)) side = -forward;
    // The collision may be null or carry no contacts; the nearest edge point then stands in for
    // the touch point.
    glm::vec3 point = collision && !collision->contacts.empty() ? collision->contacts.front().point : colliderPosition;
    car.SolveCollision(colliderPosition, side, point, true, false);
}

void RoadColliderGuardrail::OnCollisionEnter(const Collision& collision) {
    if (Car* car = roadcar::CarAbove(collision.collider.Get())) SolveCollision(*car, &collision);
}

void RoadColliderGuardrail::OnCollisionStay(const Collision& collision) {
    if (Car* car = roadcar::CarAbove(collision.collider.Get())) SolveCollision(*car, &collision);
}

// --- Big obstacle ---

void RoadColliderObstacle::OnCollisionEnter(const Collision& collision) {
    // The latch is set at the end of a hit by a car, so contacts with other bodies do not use it
    // up.
    if (justOneCollision && _didCollide) return;
    Car* car = roadcar::CarAbove(collision.collider.Get());
    if (!car) return;
    glm::vec3 position;
    glm::vec3 normal;
    if (!collision.contacts.empty()) {
        position = collision.contacts.front().point;
        // Contact normals are negated so that the sum points from the obstacle toward the car, the
        // same sense as the contactless branch below. Normals (-1,0,0) and (0,0,-1) add up to
        // (1,0,1), which normalizes to about (0.71,0,0.71).
        normal = -collision.contacts.front().normal;
        for (std::size_t i = 1; i < collision.contacts.size(); ++i) {
            normal -= collision.contacts[i].normal;
            // A running average that favours later contacts: three contacts weigh 1/4, 1/4 and
            // 1/2.
            position = (position + collision.contacts[i].point) * 0.5f;
        }
    } else {
        glm::vec3 c = car->physicsPosition();
        glm::vec3 o = transform().Position();
        // Height is dropped so that a car above or below the obstacle's origin is still pushed
        // level.
        normal = {c.x - o.x, 0.0f, c.z - o.z};
        position = (c + o) * 0.5f;
    }
    normal = roadmath::SafeNormalize(normal);
    // Reached when opposing contact normals cancel out, or when the car is straight above or below
    // the obstacle's origin without contacts.
    if (normal == glm::vec3(0.0f)) {
        // No direction to escape by: back along the road, against the car's travel.
        RoadChunk* piece = car->lastRoadChunkVisited();
        normal = piece ? -piece->GetForwardDirectionAtWorldPoint(car->physicsPosition()) : -car->transform().Forward();
    }
    glm::vec3 point = collision.contacts.empty() ? position : collision.contacts.front().point;
    car->SolveCollision(position, normal, point, false, forceCrashCollision);
    _didCollide = true;
}

// --- Breakable prop ---

bool RoadColliderDestructible::TransformIsOnScreen(const Transform& t) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    glm::vec3 v = camera->WorldToViewportPoint(t.Position());
    // Tests a single point, not the model's extent: a large prop whose origin is just outside the
    // view counts as off screen. The z test rejects points behind the camera, which could
    // otherwise project into the 0 to 1 range.
    return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f && v.z >= 0.0f;
}

// Starts from the intact model, whichever of the two was left active in the scene.
void RoadColliderDestructible::Awake() {
    if (Transform* idle = idleTransform.Get()) idle->gameObject().SetActive(true);
    if (Transform* broken = destructionTransform.Get()) broken->gameObject().SetActive(false);
}

void RoadColliderDestructible::OnCollisionEnter(const Collision& collision) {
    Car* car = roadcar::CarOfBody(collision);
    if (!car) return;
    if (Transform* idle = idleTransform.Get()) idle->gameObject().SetActive(false);
    Transform* broken = destructionTransform.Get();
    if (broken) broken->gameObject().SetActive(true);
    bool isLocal = car->IsLocalPlayer();
    // A prop broken by a rival outside the view stays silent; the local player's own hits are
    // heard even when the pieces are off screen.
    if (broken && !isLocal && !TransformIsOnScreen(*broken)) {
        for (AudioSource* source : broken->gameObject().GetComponentsInChildren<AudioSource>(true)) {
            source->SetEnabled(false);
        }
    }
    // The model swap above stands in either case, but a prop without explosion force, or a hit
    // without contacts, ends here, before effects, mission progress and money.
    if (!addExplosionForce || collision.contacts.empty()) return;
    glm::vec3 at = collision.contacts.front().point;
    if (broken) {
        // The broken model was activated above, so its bodies are in the simulation when the force
        // reaches them.
        for (Rigidbody* body : broken->gameObject().GetComponentsInChildren<Rigidbody>(true)) {
            body->AddExplosionForce(explosionPower, at, explosionRadius);
        }
    }
    ShowCollisionEffects(collisionEffects, collision, isLocal, setCollisionEffectsParentToCar);
    if (isLocal) NotifyDailyMission(DailyMissionType::ObjectCollisions, 1);
    if (!isMoneyBox || !isLocal) return;
    GameManager* game = GameManager::Current();
    if (!game) return;
    // An unfinished MoneyBox trick is reused, so a quick run of boxes grows one trick. The money
    // particles are attached to the car just once, when that trick is created.
    std::shared_ptr<Trick> trick = game->GetUnfinishedTrick(Trick::TrickType::MoneyBox);
    if (!trick) {
        trick = std::make_shared<Trick>(Trick::TrickType::MoneyBox, 0, 0, false);
        game->AddTrick(trick);
        GamePrefabsManager* prefabs = GamePrefabsManager::instance.Get();
        GameObject* money = prefabs ? prefabs->moneyParticles.Get() : nullptr;
        if (Transform* body = collision.transform(); money && body) {
            GameObject& copy = GameObject::Instantiate(*money, body);
            copy.transform().SetLocalPosition(glm::vec3(0.0f));
            copy.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            copy.transform().SetLocalScale(glm::vec3(1.0f));
            copy.SetActive(true);
        }
    }
    trick->quantity += 1;
    // Set again for each box, which renews the gathering time instead of letting the first box fix
    // it.
    trick->autoFinishTime = kMoneyBoxGatherSeconds;
    trick->money += Trick::moneyMoneyBox;
}

// --- Knocked prop ---

void RoadColliderDynamic::OnCollisionEnter(const Collision& collision) {
    // Set on the first hit by a car, so the prop counts once for the mission and is launched once.
    if (_didCollide) return;
    Car* car = roadcar::CarOfBody(collision);
    if (!car) return;
    if (car->IsLocalPlayer()) NotifyDailyMission(DailyMissionType::ObjectCollisions, 1);
    _didCollide = true;
    Rigidbody* body = GetComponent<Rigidbody>();
    if (addExplosionForce && !collision.contacts.empty() && body) {
        float speed = car->engine ? car->engine->speedUnits() : 0.0f;
        float kmh = UnitSystem::GetSpeed(speed, UnitSystem::Speed::Kmh);
        // Scales linearly with speed: at 150 km/h a power of 100 gives 50, and from 300 km/h the
        // full 100. A car without an engine counts as standing still.
        float force = explosionPower * std::clamp(kmh / kFullForceKmh, 0.0f, 1.0f);
        // Forces do not move a kinematic body, so it has to be released before the push.
        body->SetKinematic(false);
        body->AddExplosionForce(force, transform().Position(), explosionRadius);
    }
    ShowCollisionEffects(collisionEffects, collision, car->IsLocalPlayer(), setCollisionEffectsParentToCar);
}

// --- Ramp ---

void RoadColliderJump::OnTriggerEnter(Collider& other) {
    Car* car = roadcar::CarAbove(&other);
    CarStateMachine* machine = car ? car->stateMachine() : nullptr;
    CarState* state = machine ? machine->state() : nullptr;
    // A car already jumping is left alone, so overlapping ramp triggers do not restart its jump.
    if (state && state->type() != CarStateType::Jump) state->Jump();
}

// --- Near-miss gate ---

void RoadColliderPassingBy::OnEnable() {
    _used = false;
}

void RoadColliderPassingBy::OnTriggerEnter(Collider& other) {
    if (_used) return;
    Car* car = other.GetComponent<Car>();
    if (!car || !car->IsLocalPlayer()) return;
    if (car->engine && car->engine->speedUnits() > kMinSpeedUnits) {
        if (AudioManager* audio = AudioManager::instance.Get()) {
            AudioManager::PlayOneShot(audio->audioClipPassingBy, audio->gameSource.Get(),
                                      AudioManager::AudioGroup::None);
        }
        if (GameManager* game = GameManager::Current()) {
            game->AddTrick(std::make_shared<Trick>(Trick::TrickType::NearMiss, 0, Trick::moneyNearMiss, true));
        }
    }
    // Reached by a slow pass too: the local player's first entry uses up the gate, whether or not
    // it was rewarded. Rivals return earlier and leave it open.
    _used = true;
}

// --- Finish line ---

void RoadColliderFinish::Start() {
    if (auto* box = GetComponent<BoxCollider>()) box->SetCenter(box->Center() - glm::vec3(0.0f, 0.0f, kTriggerShift));
}

Camera* RoadColliderFinish::ChooseCamera(bool cameraOnLeft, bool closeFinish) const {
    Camera* tight = (cameraOnLeft ? cameraTightVictoryLeft : cameraTightVictoryRight).Get();
    Camera* chosen = tight;
    if (!closeFinish) {
        const std::vector<Ref<Camera>>& list = cameraOnLeft ? cameraRandomLeft : cameraRandomRight;
        if (!list.empty()) {
            // The upper bound has to be exclusive, as the result indexes the list directly.
            int index = Random::Range(0, static_cast<int>(list.size()));
            chosen = list[static_cast<std::size_t>(index)].Get();
        }
        if (!chosen) chosen = tight;
    }
    return chosen ? chosen : Camera::Main();
}

void RoadColliderFinish::OnTriggerEnter(Collider& other) {
    Car* car = roadcar::CarAbove(&other);
    if (!car) return;
    CarStateMachine* machine = car->stateMachine();
    CarState* state = machine ? machine->state() : nullptr;
    // Cars already in a final state, or in the Damaged one, do not cross.
    if (state && (state->IsFinal() || state->type() == CarStateType::Damaged)) return;
    if (!car->IsLocalPlayer()) {
        car->CrossFinishLine();
        return;
    }
    RoadChunk* piece = car->lastRoadChunkVisited();
    bool closeFinish = false;
    bool cameraOnLeft = false;
    if (piece) {
        float a = piece->GetPercentageAtWorldPoint(car->physicsPosition());
        if (GameManager* game = GameManager::Current()) {
            for (const Ref<Car>& otherRef : game->cars) {
                Car* rival = otherRef.Get();
                if (!rival || rival == car || rival->IsLocalPlayer() || rival->lastRoadChunkVisited() != piece)
                    continue;
                // Shares are compared within one piece: 0.2 against 0.6 differs by 0.4 and is
                // close, 0.1 against 0.7 is not. Rivals on another piece were skipped above,
                // however near they are.
                if (std::abs(piece->GetPercentageAtWorldPoint(rival->physicsPosition()) - a) < kCloseFinishShare) {
                    closeFinish = true;
                    break;
                }
            }
        }
        // A car on the right half of the road, say at 0.7, is filmed from the left.
        cameraOnLeft = piece->GetPerpendicularPercentageAtWorldPoint(car->physicsPosition()) > 0.5f;
    }
    Camera* camera = ChooseCamera(cameraOnLeft, closeFinish);
    // Stored before the event is raised, so that listeners can already read it. Without a camera
    // the earlier state stays and the event carries null.
    if (camera) CameraStateFinish::finishCameraState = CameraTravelPath::State(*camera);
    EventManager::Raise(&EventManager::onRoadColliderFinishEnter, cameraOnLeft, car->GetRacePosition(), camera);
    // Comes last, so the race position sent with the event is the one held before crossing.
    car->CrossFinishLine();
}

}  // namespace sv

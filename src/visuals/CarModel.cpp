/*
 * Prepares a car's look once and then drives its exhaust effects, body shake and fading. Start
 * lists the exhaust points, makes the looping particles that share their indices, collects the
 * opacity groups, batches the bodywork and last of all finds the Car, whose engine feeds both the
 * shake in Update and the idle smoke routine. The exhaust play methods do nothing while the
 * exhaust root is hidden, which SetGhostOpacity controls. The wheel positions and bodywork bounds
 * only read state, and CarShadow uses them to size, place and fade its patches.
 */
#include "visuals/CarModel.h"

#include "core/TransformExtension.h"
#include "engine/math/Maths.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "race/GamePrefabsManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "track/RoadLayers.h"
#include "visuals/CarSpoiler.h"
#include "visuals/MaterialOpacityGroup.h"

namespace sv {

namespace {

/// Instantiates a registry template under `parent` at the local origin, or nothing when the template is unset.
GameObject* SpawnAt(const Ref<GameObject>& templateRef, Transform& parent) {
    GameObject* original = templateRef.Get();
    if (!original) return nullptr;
    GameObject& copy = GameObject::Instantiate(*original, &parent);
    copy.transform().SetLocalPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation: the copy faces the way its parent does,
    // whatever turn the template had.
    copy.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return &copy;
}

/// Plays a one-shot effect at an exhaust point. The first time, a copy of the template is made there and kept in
/// `slot`; every later time that copy starts over (the particles of its last burst still flying) instead of a new one
/// being made and removed again. It plays only if the template plays when it wakes, and it never starts on its own
/// again: the exhausts shown once more after a fade do not fire it.
void ReplayAt(Ref<ParticleSystem>& slot, const Ref<GameObject>& templateRef, Transform& point) {
    GameObject* original = templateRef.Get();
    if (!original) return;
    // Whether to play is read from the template, because the kept copy has its own playOnAwake
    // cleared below and can no longer tell.
    const ParticleSystem* look = original->GetComponentInChildren<ParticleSystem>(true);
    if (!look) return;
    ParticleSystem* particles = slot.Get();
    if (!particles) {
        GameObject* copy = SpawnAt(templateRef, point);
        particles = copy ? copy->GetComponentInChildren<ParticleSystem>(true) : nullptr;
        if (!particles) return;
        particles->playOnAwake = false;
        slot = particles;
    }
    particles->Stop();
    if (look->playOnAwake) particles->Play();
}

// An unset reference is skipped, so a model without a ghost, shadow or exhaust root needs no
// checks at the call.
void SetActive(const Ref<Transform>& t, bool active) {
    if (Transform* tr = t.Get()) tr->gameObject().SetActive(active);
}

}  // namespace

// Copies settings and references only. Exhaust lists, particles, tweens, the car and the shown
// opacity start empty, so a copy has to go through its own Start. A new setting must be added to
// this list too, or copies silently get its default.
CarModel::CarModel(const CarModel& other)
    : Component(other),
      maxBodyworkPitch(other.maxBodyworkPitch),
      maxBodyworkRoll(other.maxBodyworkRoll),
      wheelRadius(other.wheelRadius),
      wheelWidth(other.wheelWidth),
      wheelZOffset(other.wheelZOffset),
      wheelZSpacing(other.wheelZSpacing),
      wheelXSpacingFront(other.wheelXSpacingFront),
      wheelXSpacingRear(other.wheelXSpacingRear),
      wheelExtraAxlesZ(other.wheelExtraAxlesZ),
      driverOffset(other.driverOffset),
      lightSystem(other.lightSystem),
      carCollider(other.carCollider),
      bodyworkRoot(other.bodyworkRoot),
      opaqueBodywork(other.opaqueBodywork),
      opaqueBody(other.opaqueBody),
      ghostBodywork(other.ghostBodywork),
      shadowRoot(other.shadowRoot),
      exhaustsRoot(other.exhaustsRoot) {}

// The four anchors differ only in signs and in the axle's track width. With the default sizes the
// front left is (-1.5, 0.4, 2.25) and the rear right (1.5, 0.4, -2.25). Axles in wheelExtraAxlesZ
// are not covered.
glm::vec3 CarModel::GetFrontLeftWheelLocalPosition() const {
    return {-wheelXSpacingFront * 0.5f, wheelRadius, wheelZOffset + wheelZSpacing * 0.5f};
}
glm::vec3 CarModel::GetFrontRightWheelLocalPosition() const {
    return {wheelXSpacingFront * 0.5f, wheelRadius, wheelZOffset + wheelZSpacing * 0.5f};
}
glm::vec3 CarModel::GetRearLeftWheelLocalPosition() const {
    return {-wheelXSpacingRear * 0.5f, wheelRadius, wheelZOffset - wheelZSpacing * 0.5f};
}
glm::vec3 CarModel::GetRearRightWheelLocalPosition() const {
    return {wheelXSpacingRear * 0.5f, wheelRadius, wheelZOffset - wheelZSpacing * 0.5f};
}
// Goes through the model's current transform, so the height follows the car's pitch, roll and
// jumps. CarShadow compares that height with wheelRadius to fade each wheel's patch.
glm::vec3 CarModel::GetFrontLeftWheelWorldPosition() const {
    return transform().TransformPoint(GetFrontLeftWheelLocalPosition());
}
glm::vec3 CarModel::GetFrontRightWheelWorldPosition() const {
    return transform().TransformPoint(GetFrontRightWheelLocalPosition());
}
glm::vec3 CarModel::GetRearLeftWheelWorldPosition() const {
    return transform().TransformPoint(GetRearLeftWheelLocalPosition());
}
glm::vec3 CarModel::GetRearRightWheelWorldPosition() const {
    return transform().TransformPoint(GetRearRightWheelLocalPosition());
}

Transform& CarModel::GetExhaust(int index) const {
    // A bad index throws std::out_of_range; a negative one turns into a huge unsigned value and
    // throws as well.
    return *_exhausts.at(std::size_t(index));
}

// Null until Start has run, and afterwards when no parent holds a Car.
Car* CarModel::OwningCar() const {
    return _car.Get();
}

void CarModel::Start() {
    // Both bodyworks are on during set-up: PopulateOpacityGroups collects from active objects
    // only, so a ghost switched off earlier would lose its groups and never fade. The ghost is
    // hidden again near the end.
    SetActive(opaqueBodywork, true);
    SetActive(ghostBodywork, true);
    GamePrefabsManager* registry = GamePrefabsManager::instance.Get();
    if (registry && opaqueBodywork) {
        if (GameObject* driver = registry->driver.Get()) {
            GameObject& copy = GameObject::Instantiate(*driver, nullptr);
            // Under the opaque bodywork the driver takes part in the layer change and batching
            // below, and disappears with that body when the ghost is shown.
            copy.transform().SetParent(opaqueBodywork.Get(), true);
            copy.transform().SetPosition(transform().TransformPoint(driverOffset));
        }
    }
    PopulateExhausts();
    // Both lists run parallel to _exhausts. An entry stays null when there is no registry, point
    // or template, so every user checks it.
    _exhaustBoostParticles.assign(_exhausts.size(), nullptr);
    _exhaustIdleParticles.assign(_exhausts.size(), nullptr);
    if (registry) {
        for (std::size_t i = 0; i < _exhausts.size(); ++i) {
            Transform* point = _exhausts[i].Get();
            if (!point) continue;
            auto take = [&](const Ref<GameObject>& source) -> Ref<ParticleSystem> {
                GameObject* made = SpawnAt(source, *point);
                if (!made) return nullptr;
                ParticleSystem* ps = made->GetComponentInChildren<ParticleSystem>(true);
                // Stopped straight away, so that the loops wait for the boost and idle calls.
                if (ps) ps->Stop(true);
                return ps;
            };
            _exhaustBoostParticles[i] = take(registry->exhaustBoostFlameLoop);
            _exhaustIdleParticles[i] = take(registry->engineIdleSmokeParticles);
        }
    }
    if (Transform* root = bodyworkRoot.Get()) _bodyworkInitialLocalPosition = root->LocalPosition();
    PopulateOpacityGroups();
    // A spoiler takes its moving part out of the bodywork before the bodywork is batched.
    for (CarSpoiler* spoiler : gameObject().GetComponentsInChildren<CarSpoiler>(true)) spoiler->Initialize();
    TransformExtension::ReplaceChildrenLayer(transform(), layers::kDefault, layers::kCar);
    if (Transform* opaque = opaqueBodywork.Get()) StaticBatch::Combine(opaque->gameObject());
    if (Transform* ghost = ghostBodywork.Get()) StaticBatch::Combine(ghost->gameObject());
    SetActive(ghostBodywork, false);
    _shownGhostOpacity.reset();
    _car = GetComponentInParent<Car>(true);
}

// Gives 0 without a car or engine, which also keeps the bodywork still. With a range of 1000 to
// 8000, 4500 rpm gives 0.5, which is not yet above kJoltRpmThreshold.
float CarModel::RpmFraction() const {
    Car* car = _car.Get();
    if (!car || !car->engine) return 0.0f;
    const CarEngine& engine = *car->engine;
    return InverseLerp(engine.minRPM(), engine.GetCurrentMaxRPM(), engine.rpm());
}

void CarModel::Update() {
    if (!_car.Get()) return;
    bool hasShake = _bodyworkJoltingTweener.Id() != 0;
    // While jolting is enabled, a running shake is ended and begun anew on each update, so its
    // strength follows the rpm. Once jolting is disabled, the last shake runs out first and the
    // next update then cleans up.
    if (hasShake && (!_bodyworkJoltingTweener.IsActive() || _enableBodyworkJolting)) {
        _bodyworkJoltingTweener.Kill();
        // Killing a shake can leave the root displaced; from the rest position the next one starts
        // without drift adding up.
        if (Transform* root = bodyworkRoot.Get()) root->SetLocalPosition(_bodyworkInitialLocalPosition);
        _bodyworkJoltingTweener = Tween();
        hasShake = false;
    }
    if (_enableBodyworkJolting && !hasShake && bodyworkRoot) {
        float t = RpmFraction();
        if (t > kJoltRpmThreshold) {
            _bodyworkJoltingTweener =
                Tween::ShakePosition(bodyworkRoot, kJoltSeconds, kJoltStrength * t, 10, 90.0f, true);
        }
    }
}

void CarModel::PlayExhaustSpitFlameParticles() {
    if (!exhaustsRoot || !exhaustsRoot->gameObject().ActiveInHierarchy()) return;
    GamePrefabsManager* registry = GamePrefabsManager::instance.Get();
    if (!registry) return;
    // Existing slots keep their copies; only added ones are null, and ReplayAt fills them on first
    // use.
    _exhaustSpitFlames.resize(_exhausts.size());
    for (std::size_t i = 0; i < _exhausts.size(); ++i) {
        if (Transform* p = _exhausts[i].Get()) ReplayAt(_exhaustSpitFlames[i], registry->exhaustSpitFlame, *p);
    }
}

void CarModel::PlayExhaustBoostParticles() {
    if (!exhaustsRoot || !exhaustsRoot->gameObject().ActiveInHierarchy()) return;
    GamePrefabsManager* registry = GamePrefabsManager::instance.Get();
    _exhaustBoostFlames.resize(_exhaustBoostParticles.size());
    for (std::size_t i = 0; i < _exhaustBoostParticles.size(); ++i) {
        ParticleSystem* loop = _exhaustBoostParticles[i].Get();
        // Makes repeated calls harmless to a running boost: the one-shot flame fires only when its
        // loop starts, not on every call.
        if (!loop || loop->IsPlaying()) continue;
        loop->Play();
        // The loop list is sized in Start, while PopulateExhausts can rebuild the points later, so
        // the two lengths may differ.
        Transform* point = i < _exhausts.size() ? _exhausts[i].Get() : nullptr;
        if (registry && point) ReplayAt(_exhaustBoostFlames[i], registry->exhaustBoostFlame, *point);
    }
}

// Has no visibility check, unlike the play methods, so a boost can also be ended while the
// exhausts are hidden.
void CarModel::StopExhaustBoostParticles() {
    for (const Ref<ParticleSystem>& ref : _exhaustBoostParticles) {
        if (ParticleSystem* loop = ref.Get(); loop && loop->IsPlaying()) loop->Stop();
    }
}

void CarModel::PlayExhaustEngineStartParticles() {
    if (!exhaustsRoot || !exhaustsRoot->gameObject().ActiveInHierarchy()) return;
    if (GamePrefabsManager* registry = GamePrefabsManager::instance.Get()) {
        if (GameObject* smoke = registry->engineStartSmokeParticles.Get()) {
            for (const Ref<Transform>& point : _exhausts) {
                Transform* p = point.Get();
                if (!p) continue;
                // Made without a parent, so the smoke stays where the pipe was when the car pulls
                // away.
                GameObject& copy = GameObject::Instantiate(*smoke, nullptr);
                copy.transform().SetPosition(p->Position());
                copy.transform().SetRotation(p->Rotation());
            }
        }
    }
    StartRoutine(IdleExhaustSequence());
}

Routine CarModel::IdleExhaustSequence() {
    if (_exhausts.empty()) {
        co_await NextFrame{};
        co_return;
    }
    // The first pipe's values serve as the base for all pipes. They are read before the loop, so
    // each frame scales the same numbers instead of the previous frame's result.
    ParticleSystem* first = _exhaustIdleParticles.empty() ? nullptr : _exhaustIdleParticles.front().Get();
    float speed = first ? first->velocitySpeedModifier : 1.0f;
    float lifetime = first ? first->startLifetimeMultiplier : 1.0f;
    float size = first ? first->startSizeMultiplier : 1.0f;
    for (const Ref<ParticleSystem>& ref : _exhaustIdleParticles) {
        if (ParticleSystem* ps = ref.Get()) ps->Play();
    }
    // Asked anew each frame: the smoke ends when a gear is engaged, and also when the car or its
    // engine is gone.
    auto inNeutral = [this] {
        Car* car = _car.Get();
        return car && car->engine && car->engine->neutral();
    };
    while (inNeutral()) {
        co_await NextFrame{};
        float t = RpmFraction();
        for (const Ref<ParticleSystem>& ref : _exhaustIdleParticles) {
            ParticleSystem* ps = ref.Get();
            if (!ps) continue;
            // Higher revs give faster, shorter and smaller puffs. At t = 0.5 the speed is 2 times
            // the base, the lifetime 0.55 times and the size 0.85 times.
            ps->velocitySpeedModifier = Lerp(speed, 3.0f * speed, t);
            ps->startLifetimeMultiplier = Lerp(lifetime, 0.1f * lifetime, t);
            ps->startSizeMultiplier = Lerp(size, 0.7f * size, t);
        }
    }
    for (const Ref<ParticleSystem>& ref : _exhaustIdleParticles) {
        if (ParticleSystem* ps = ref.Get()) ps->Stop();
    }
    co_await NextFrame{};
}

// The box is aligned to the world axes, so a turned car reports a larger one. CarShadow sets the
// model's rotation to identity before asking, to get the car's true width and length.
Bounds CarModel::GetBodyworkBounds() const {
    Transform* root = opaqueBodywork.Get();
    if (!root || !root->gameObject().ActiveInHierarchy()) root = ghostBodywork.Get();
    if (!root) return Bounds{};
    bool any = false;
    Bounds bounds{};
    for (Renderer* r : root->gameObject().GetComponentsInChildren<Renderer>(false)) {
        if (!r->IsEnabled()) continue;
        Bounds b = r->WorldBounds();
        // The first box replaces the empty one. Growing from the zero box would pull in the world
        // origin: a renderer spanning x 10 to 12 would report 0 to 12.
        if (!any) {
            bounds = b;
            any = true;
        } else {
            bounds.Encapsulate(b);
        }
    }
    return any ? bounds : Bounds{};
}

void CarModel::SetGhostOpacity(float opacity) {
    // An empty optional equals no float, so the first call after a reset always applies.
    if (_shownGhostOpacity == opacity) return;
    bool opaque = opacity >= 1.0f;
    bool ghost = opacity > 0.0f && opacity < 1.0f;
    bool visible = opacity > 0.0f;
    SetActive(opaqueBodywork, opaque);
    SetActive(ghostBodywork, ghost);
    SetActive(shadowRoot, visible);
    SetActive(exhaustsRoot, visible);
    if (Component* lights = lightSystem.Get()) lights->gameObject().SetActive(visible);
    if (ghost) {
        for (const Ref<MaterialOpacityGroup>& ref : _opacityGroups) {
            if (MaterialOpacityGroup* group = ref.Get()) group->SetOpacity(opacity);
        }
    }
    _shownGhostOpacity = opacity;
}

void CarModel::PopulateOpacityGroups() {
    // The new groups have not received any opacity yet; forgetting the last one lets the next
    // SetGhostOpacity reach them even with an unchanged value.
    _shownGhostOpacity.reset();
    _opacityGroups.clear();
    for (MaterialOpacityGroup* group : gameObject().GetComponentsInChildren<MaterialOpacityGroup>(false)) {
        _opacityGroups.emplace_back(*group);
    }
}

void CarModel::PopulateExhausts() {
    _exhausts.clear();
    // The kept flames sit at the old points and are found by index, so they are dropped along with
    // those points.
    _exhaustSpitFlames.clear();
    _exhaustBoostFlames.clear();
    Transform* root = exhaustsRoot.Get();
    if (!root) return;
    for (Transform* child : root->Children()) _exhausts.emplace_back(*child);
}

void CarModel::PlayGarageAnimation(float distance, float duration) {
    // Comes before the rest position is read: a position taken in mid-bounce would become the new
    // place to settle.
    StopGarageAnimation();
    glm::vec3 rest = transform().LocalPosition();
    // Starts the model displaced and lets it spring back. With a distance of 2 and a rest height
    // of 0 it begins at 2, and the elastic ease swings past 0 before it settles.
    transform().SetLocalPosition(rest + glm::vec3(0.0f, distance, 0.0f));
    _garageAnimationTweener = Tween::LocalPosition(transform(), rest, duration).SetEase(Ease::OutElastic);
}

void CarModel::StopGarageAnimation() {
    // An id of 0 marks a handle with no tween, so stopping twice or before any bounce does
    // nothing.
    if (_garageAnimationTweener.Id() == 0) return;
    _garageAnimationTweener.Complete();
    _garageAnimationTweener = Tween();
}

}  // namespace sv

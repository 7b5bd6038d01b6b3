// What happens to a car when something acts on it: boosts, collisions, damage and the finish line.
#include <cmath>
#include <memory>

#include "app/boot/NavigationManager.h"
#include "core/EventManager.h"
#include "core/UnitSystem.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "race/GameManager.h"
#include "race/RaceMath.h"
#include "race/RacerEntry.h"
#include "race/TimeManager.h"
#include "race/Trick.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "race/car/CarDamage.h"
#include "race/car/CarFeedback.h"
#include "race/car/CarState.h"
#include "race/car/CarStates.h"
#include "race/car/CarWheelSystem.h"
#include "racehud/ScreenPlacement.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUDManager.h"
#include "track/EffectsGroup.h"
#include "track/RoadChunk.h"
#include "track/RoadSurfaceData.h"
#include "visuals/CarModel.h"

namespace sv {

namespace {
// Rows are the angle class 0 to 4, columns the speed class 0 to 3, and each entry is one of
// kScrape, kSpin or kCrash below. A hit at 45 degrees and speed 80 is row 3, column 2, which gives
// 2, a crash. At speed 40 or less every row gives a scrape.
constexpr int kCollisionOutcomes[5][4] = {
    {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 2, 2}, {0, 1, 2, 2},
};
constexpr int kScrape = 0;
constexpr int kSpin = 1;
constexpr int kCrash = 2;
constexpr float kImpactEffectMinSpeed = 10.0f;  ///< Units per second.
constexpr float kCarHitSupressSeconds = 0.5f;
constexpr const char* kCarHitSupressor = "SupressorCarHit";
// The lead grows with the distance from the centre line. A car 4 units off it at speed 50 aims 4 *
// 0.1 * 50 = 20 units further along the road, so a faster car is sent back at a shallower angle.
constexpr float kEscapeAimPerSpeed = 0.1f;  ///< How far ahead along the road the escape aims, per speed unit.
}  // namespace

// Classes outside the table fall back to a scrape, the mildest outcome, instead of reading past
// its ends.
int Car::CollisionOutcome(int angleClass, int speedClass) {
    if (angleClass < 0 || angleClass > 4 || speedClass < 0 || speedClass > 3) return kScrape;
    return kCollisionOutcomes[angleClass][speedClass];
}

// Upper bounds are inclusive: exactly 10 degrees is still class 0, and anything above 60 is class
// 4, which SolveCollision treats as frontal.
int Car::AngleClass(float a) {
    if (a <= 10.0f) return 0;
    if (a <= 20.0f) return 1;
    if (a <= 40.0f) return 2;
    if (a <= 60.0f) return 3;
    return 4;
}

int Car::SpeedClass(float v) {
    if (v <= 40.0f) return 0;
    if (v <= 70.0f) return 1;
    if (v <= 100.0f) return 2;
    return 3;
}

// Boost.

bool Car::TryEnableBoostCoroutine(CarEngine::BoostType type) {
    // The state, the engine and the boost rules must all agree before the routine starts. A false
    // result means that nothing was changed.
    CarState* state = _stateMachine ? _stateMachine->state() : nullptr;
    if (!state || !state->canBoost() || !engine || !engine->CanEnableBoost(type)) return false;
    StartRoutine(BoostRoutine(type));
    return true;
}

// Runs for as long as the engine reports a boost of whatever type, not just the one it was started
// with. The engine ends a boost by time or empty reserve, and this loop ends it when the car's
// state forbids boosting.
Routine Car::BoostRoutine(CarEngine::BoostType type) {
    engine->EnableBoost(type);
    EnableBoostEffects(true, type);
    GameManager* game = GameManager::Current();
    // The handle is kept so that this routine can stop its own shake at the end. Other cars hold
    // kNoShake and never reach StopShake.
    int shake = IsLocalPlayer() ? carfeedback::ShakeCamera(carfeedback::Shake::Small, true) : carfeedback::kNoShake;
    if (IsLocalPlayer() && type != CarEngine::BoostType::Start && game && game->timeManager) {
        game->timeManager->AddSlowMotion(
            std::make_shared<TimeManager::SlowMotionConfig>(0.15f, 0.05f, 0.1f, Ease::InExpo));
    }
    if (IsLocalPlayer() && type == CarEngine::BoostType::Input) {
        ++NavigationManager::instance().boostsLastRace;
        NotifyDailyMission(DailyMissionType::UseNitro, 1);
    }
    // Assume a clean boost until proven otherwise: SolveCollision clears the flag on a hit, and
    // the trick below is given only if it is still set when the boost ends.
    _isBoostClear = true;
    co_await NextFrame{};
    float nitroDistance = 0.0f;
    // The engine is looked up again on each pass because it may have gone away while the routine
    // was waiting.
    while (engine && engine->GetEnabledBoost() != CarEngine::BoostType::None) {
        // Only stretches driven on the Input boost count towards the nitro distance, summed as
        // speed times frame time.
        if (engine->GetEnabledBoost() == CarEngine::BoostType::Input) {
            nitroDistance += engine->speedUnits() * Time::DeltaTime();
        }
        CarState* state = _stateMachine ? _stateMachine->state() : nullptr;
        if (!state || !state->canBoost()) engine->EnableBoost(CarEngine::BoostType::None);
        co_await NextFrame{};
    }
    if (IsLocalPlayer() && nitroDistance > 0.0f) {
        float metres =
            UnitSystem::GetDistanceConversion(nitroDistance, UnitSystem::Distance::Units, UnitSystem::Distance::Meters);
        NotifyDailyMission(DailyMissionType::NitroMeters, race::RoundToInt(metres));
    }
    if (IsLocalPlayer()) {
        // Fetched anew, since the pointer taken at the start may no longer be valid after the
        // waits.
        game = GameManager::Current();
        if (type == CarEngine::BoostType::Input && _isBoostClear && game) {
            game->AddTrick(std::make_shared<Trick>(Trick::TrickType::BoostClear, 0, Trick::moneyBoostClear, true));
        }
        carfeedback::StopShake(shake);
    }
    EnableBoostEffects(false, type);
}

// Calls that repeat the current setting do nothing, so overlapping boost routines cannot start the
// loop sound twice. A Start boost gets exhaust particles and sound but neither trails nor the
// screen flash.
void Car::EnableBoostEffects(bool enable, CarEngine::BoostType type) {
    if (enable == _isBoostEffectsEnabled) return;
    CarAudio* audio = carAudio.Get();
    CarModel* look = model.Get();
    if (enable) {
        if (look) look->PlayExhaustBoostParticles();
        if (audio && audio->IsEnabled()) audio->StartBoostLoop();
        if (type != CarEngine::BoostType::Start) {
            _boostTrailsRequested = true;
            if (IsLocalPlayer()) ShowBoostFlash();
        }
    } else {
        if (look) look->StopExhaustBoostParticles();
        _boostTrailsRequested = false;
        if (audio && audio->IsEnabled()) audio->StopBoostLoop();
    }
    _isBoostEffectsEnabled = enable;
}

void Car::ShowBoostFlash() {
    HUDManager* hud = HUDManager::Current();
    Image* flash = hud ? hud->boostFlash.Get() : nullptr;
    CarModel* look = model.Get();
    CarCamera* rig = CarCamera::GetCarCamera();
    Camera* camera = rig ? rig->childCamera.Get() : nullptr;
    // A flash already on screen is left to finish. The exhaust count must be above zero because
    // the average below divides by it.
    if (!flash || flash->gameObject().ActiveSelf() || !look || look->GetExhaustsCount() == 0 || !camera) return;
    glm::vec3 exhausts{0.0f};
    for (int i = 0; i < look->GetExhaustsCount(); ++i) exhausts += look->GetExhaust(i).Position();
    exhausts /= static_cast<float>(look->GetExhaustsCount());
    // The averaged world position of the exhausts becomes a screen point, and the flash is placed
    // there before it is switched on.
    glm::vec3 screen = rig->ShownWorldToScreenPoint(exhausts);
    if (auto* rect = dynamic_cast<RectTransform*>(&flash->transform())) SetScreenPosition(*rect, glm::vec2(screen));
    // The flash fades and hides itself.
    flash->gameObject().SetActive(true);
}

// Shares the brake light flag with EnableBrakeEffects, so whichever of the two is called last
// decides the lights.
void Car::EnablePrepareSkidEffects(bool enable) {
    _brakeLightsRequested = enable;
}

// The light request is set before the audio check, so a car without enabled audio still shows its
// brake lights.
void Car::EnableBrakeEffects(bool enable) {
    _brakeLightsRequested = enable;
    CarAudio* audio = carAudio.Get();
    if (!audio || !audio->IsEnabled()) return;
    if (enable) {
        audio->UpdateAudioClipBraking();
        audio->PlayAudioClipBraking();
    } else {
        audio->StopAudioClipBraking();
    }
}

// Switches the brake on and then follows it frame by frame. CarEngine::Step switches the brake off
// after its fixed duration, which ends the loop here and with it the lights and sound.
Routine Car::BrakeCoroutine() {
    if (!engine) co_return;
    engine->EnableBrake(true);
    if (CarWheelSystem* wheels = wheelSystem.Get()) wheels->ResetSkidmarkIndex();
    EnableBrakeEffects(true);
    while (engine && engine->IsBrakeEnabled()) {
        // One value drives both the braking volume and the skid mark: speed 10 maps to 0, 42.5 to
        // 0.5 and 75 to 1.
        float v = race::InverseLerp(10.0f, 75.0f, engine->speedUnits());
        if (CarAudio* audio = carAudio.Get()) audio->SetAudioClipBrakingVolume(v);
        if (CarWheelSystem* wheels = wheelSystem.Get()) wheels->AddSkidMark(v);
        co_await NextFrame{};
    }
    EnableBrakeEffects(false);
}

// Collisions and damage.

void Car::SolveCollision(glm::vec3 colliderPosition, glm::vec3 colliderNormal, glm::vec3 collisionPoint,
                         bool preventFrontalCollisionBreakThrough, bool forceCrashCollision) {
    (void)colliderPosition;
    // The heading on impact. It is kept in f because the car may be turned further down, while the
    // angle test and the impact effect need the direction it was travelling in.
    glm::vec3 f = transform().Forward();
    // Moving away from the surface: nothing to answer.
    if (glm::dot(f, colliderNormal) > 0.0f) return;

    float speed = engine ? engine->speedUnits() : 0.0f;
    glm::vec3 position = transform().Position();
    // Without a known road chunk the escape direction stays equal to the heading. The angle is
    // then 0 and the result a scrape, unless a crash is forced.
    RoadChunk* chunk = _lastRoadChunkVisited.Get();
    glm::vec3 road = f;
    glm::vec3 e = f;
    if (chunk) {
        glm::vec3 centre = chunk->GetMidWorldPositionAtWorldPoint(position);
        road = chunk->GetForwardDirectionAtWorldPoint(position);
        float d = glm::length(centre - position);
        glm::vec3 aim = centre + road * d * kEscapeAimPerSpeed * speed;
        e = race::SafeNormalize(aim - position);
        // On the centre line at a standstill the aim is the car itself: escape along the road.
        if (e == glm::vec3(0.0f)) e = race::SafeNormalize(road);
    }
    if (e == glm::vec3(0.0f)) e = f;

    // The severity comes from the angle between the heading and the way back to the road, not from
    // the collider's normal, which only rejects departing cars and scales the speed loss.
    float angle = race::Angle(f, e);
    int angleClass = AngleClass(angle);
    int speedClass = SpeedClass(speed);
    GameManager* game = GameManager::Current();
    // In the tutorial each hit stays a scrape, even when the caller forces a crash.
    int outcome = kScrape;
    if (!(game && game->isTutorial()))
        outcome = forceCrashCollision ? kCrash : CollisionOutcome(angleClass, speedClass);

    // Both flags describe the car before this hit and are still used for the effect below. A
    // repeated crash, or a spin during a spin or crash, is reduced to a scrape, while a crash may
    // still interrupt a spin.
    bool inSpin = HasState(CarStateType::Spin);
    bool inCrash = HasState(CarStateType::Crash);
    if (outcome == kCrash && inCrash) outcome = kScrape;
    if (outcome == kSpin && (inSpin || inCrash)) outcome = kScrape;

    // The car is turned towards the escape direction except in a hit above 60 degrees and faster
    // than 40, where it keeps its heading unless the caller prevents breaking through.
    if (!(angleClass == 4 && speedClass > 0 && !preventFrontalCollisionBreakThrough)) {
        // Dropping the height keeps the turn about the vertical axis. A direction that is almost
        // vertical has no usable heading, so the rotation is then left alone.
        glm::vec3 flat(e.x, 0.0f, e.z);
        if (glm::dot(flat, flat) > 1e-12f) transform().SetRotation(race::YawRotation(race::Heading(flat)));
    }

    // Contacts can repeat in quick succession, so the suppressor allows one impact effect per half
    // second. It is also added when the car is too slow for the effect to be shown.
    if (IsLocalPlayer() && !inSpin && !inCrash && !Supressor::IsSupressed(kCarHitSupressor)) {
        Supressor::AddSupressor(Supressor(kCarHitSupressor, kCarHitSupressSeconds));
        if (speed > kImpactEffectMinSpeed) {
            if (GameObject* effect = effectsGroupImpactGuardrail.Get()) {
                GameObject& instance = GameObject::Instantiate(*effect);
                instance.transform().SetPosition(collisionPoint);
                instance.transform().SetRotation(LookRotation(-f));
                instance.transform().SetParent(&transform());
            }
        }
    }

    // Read after the turn above, so with the yaw node under the car's root it reflects the new
    // heading.
    Transform* yawTransform = yaw.Get();
    glm::vec3 fYaw = yawTransform ? yawTransform->Forward() : f;
    // With a resistance of 0, facing straight into the surface gives 0 and running along it gives
    // 1. Used as the blend weight below, this keeps 0.3 to 0.7 of the speed in a spin and 0.8 to
    // 0.95 in a scrape.
    float h = (glm::dot(fYaw, colliderNormal) + 1.0f) * (1.0f - profile().skills.obstacleResistance);

    if (IsMovingOrSkidding() && engine) {
        CarDamage* damage = carDamage.Get();
        if (outcome == kSpin) {
            // Damage comes before the state change because DoDamage can end in FatalDamage, which
            // puts the car in the Damaged state. The check below then keeps a spin from replacing
            // it, and the crash branch does the same.
            if (damage) damage->DoDamage(CarDamage::DamageType::Mid);
            engine->SetSpeedUnits(engine->speedUnits() * race::Lerp(0.3f, 0.7f, h));
            if (!HasState(CarStateType::Damaged)) _stateMachine->SetState(CarStateType::Spin);
        } else if (outcome == kCrash) {
            if (damage) damage->DoDamage(CarDamage::DamageType::VeryHigh);
            if (!HasState(CarStateType::Damaged)) {
                _stateMachine->SetState(CarStateType::Crash);
                // The cast yields null if the machine did not enter the crash state, so the
                // rotation setting is simply skipped.
                if (auto* crash = dynamic_cast<CarStateCrash*>(_stateMachine->state())) crash->setRotateSign(false);
            }
        } else {
            if (damage) damage->DoDamage(CarDamage::DamageType::VeryLow);
            engine->SetSpeedUnits(engine->speedUnits() * race::Lerp(0.8f, 0.95f, h));
        }
    }

    // Reached for each hit that was not rejected at the top, so even a light scrape spoils a clean
    // boost and adds to the collision count.
    _isBoostClear = false;
    if (IsLocalPlayer() && game) ++game->collisions;
}

// Called by CarDamage when health reaches 0. It only changes the state; sounds and particles are
// left to PlayCarDestroyedEffects.
void Car::FatalDamage() {
    if (_stateMachine) _stateMachine->SetState(CarStateType::Damaged);
}

void Car::PlayCarDestroyedEffects() {
    if (CarAudio* audio = carAudio.Get(); audio && audio->IsEnabled()) {
        audio->PlayOneShot(audio->audioClipExplosion);
        audio->PlayAudioClipFire();
    }
    CarDamage* damage = carDamage.Get();
    if (!damage) return;
    // Each template is optional and an empty one is skipped. The copies are children of the car,
    // so they stay with it.
    for (const Ref<GameObject>* particles :
         {&damage->damagedFireBaseParticlesPrefab, &damage->damagedFireAdditiveParticlesPrefab,
          &damage->damagedSmokeParticlesPrefab}) {
        GameObject* original = particles->Get();
        if (!original) continue;
        GameObject& instance = GameObject::Instantiate(*original, &transform());
        instance.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        instance.transform().SetLocalRotation(EulerToQuat({-90.0f, 0.0f, 0.0f}));
    }
}

void Car::CrossFinishLine() {
    if (_isFinishLineCrossed) return;
    // Set before the event is raised, so a handler that leads back here cannot report the finish
    // twice. From this point CarDamage::DoDamage also ignores hits on this car.
    _isFinishLineCrossed = true;
    EventManager::Raise(&EventManager::onCarCrossedFinishLine, this);
    if (IsLocalPlayer()) {
        if (GameManager* game = GameManager::Current()) game->Victory();
    }
}

void Car::PlayBackfireExhaustEffect() {
    if (CarModel* look = model.Get()) look->PlayExhaustBoostParticles();
}

// Effects of the motion states: the current surface's effect group at the front wheels, local player only.
void Car::PlaySurfaceEffect(int which) {
    // The argument selects the group: 0 for jump, 1 for landing, anything else for spin.
    if (!IsLocalPlayer() || !_lastRoadChunkVisited) return;
    const RoadSurfaceData* surface = lastRoadSurfaceVisited();
    if (!surface) return;
    const Ref<EffectsGroup>& group =
        which == 0 ? surface->jumpEffects : (which == 1 ? surface->landingEffects : surface->spinEffects);
    EffectsGroup* original = group.Get();
    if (!original) return;
    CarWheelSystem* wheels = wheelSystem.Get();
    glm::vec3 at = wheels ? wheels->GetFrontWheelsWorldPosition() : transform().Position();
    GameObject& instance = GameObject::Instantiate(original->gameObject());
    instance.transform().SetPosition(at);
    // Jump and landing effects are turned to the heading of the visible body, which includes its
    // yaw and spin. Spin effects keep the template's own rotation.
    if (which != 2) {
        float heading = race::Heading(pitchAndRoll ? pitchAndRoll->Forward() : transform().Forward());
        instance.transform().SetRotation(race::YawRotation(heading));
    }
    // Only the landing effect follows the car; the other two stay where they were spawned.
    if (which == 1) instance.transform().SetParent(&transform());
}

void Car::PlayJumpEffects() {
    PlaySurfaceEffect(0);
}
void Car::PlayLandingEffects() {
    PlaySurfaceEffect(1);
}
void Car::PlaySpinEffects() {
    PlaySurfaceEffect(2);
}

}  // namespace sv

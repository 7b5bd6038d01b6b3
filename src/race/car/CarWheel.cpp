/*
 * Turns steering, distance driven, ghost opacity and road surface into what one wheel shows.
 * Initialize should come before spinning or effects, since it stores the radius that gives the
 * circumference and the point of contact. Each frame Update takes over the car's surface record,
 * and the surface effects and skidmarks work from that stored copy instead of asking the car.
 * Effect instances and strips of marks are kept by surface type, made on first need and used again
 * when the car returns to that surface.
 */
#include "race/car/CarWheel.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/RaceMath.h"
#include "race/car/Car.h"
#include "visuals/MaterialOpacityGroup.h"

namespace sv {

namespace {
constexpr float kTwoPi = 2.0f * 3.1415927f;
}

void CarWheel::Initialize(float wheelRadius, float wheelWidth) {
    _wheelRadius = wheelRadius;
    _wheelWidth = wheelWidth;
    // A radius of 0.5 gives a circumference of about 3.14 units, the distance of one full turn.
    _wheelLength = kTwoPi * wheelRadius;
    if (Transform* opaque = opaqueRoot.Get()) opaque->gameObject().SetActive(true);
    if (Transform* ghost = ghostRoot.Get()) {
        if (MaterialOpacityGroup* group = ghost->GetComponent<MaterialOpacityGroup>()) _ghostOpacityGroup = *group;
        ghost->gameObject().SetActive(false);
    }
    // The roots have just been switched by hand, so the remembered opacity no longer describes
    // them. Clearing it makes the next SetGhostOpacity take effect even with the same value as
    // before.
    _shownGhostOpacity.reset();
    _initialized = true;
}

// Replaces the whole local rotation of the wheel. That does not disturb the spin, which is set on
// separate transforms.
void CarWheel::SetSteerDegrees(float degrees) {
    // Left wheels are turned half round so that their face looks out.
    transform().SetLocalRotation(race::YawRotation(isLeftWheel ? degrees + 180.0f : degrees));
}

void CarWheel::AddSpinRotation(float distance, bool useGripLoss) {
    // With a circumference of 3.14, a distance of 1.57 gives 180 degrees. A wheel without a length
    // does not turn, which avoids dividing by zero.
    float degrees = _wheelLength > 0.0f ? distance * 360.0f / _wheelLength : 0.0f;
    // The half turn of a left wheel also reverses its axle, so the sign is swapped to make both
    // sides roll the same way over the road.
    _spinDegrees += isLeftWheel ? -degrees : degrees;
    if (useGripLoss) {
        Car* car = OwnerCar();
        if (car && car->engine) {
            _spinDegrees += car->engine->wheelSpinGripLoss() * kGripLossSpinDegreesPerSecond * Time::DeltaTime();
        }
    }
    // The rotation is built from the summed angle each time, not added to the last one, so
    // rounding errors do not pile up in it. Both bodies get it, so the wheel does not jump when
    // the ghost body replaces the opaque one.
    glm::quat spin = EulerToQuat({_spinDegrees, 0.0f, 0.0f});
    if (Transform* t = opaqueSpinning.Get()) t->SetLocalRotation(spin);
    if (Transform* t = ghostSpinning.Get()) t->SetLocalRotation(spin);
}

void CarWheel::SetGhostOpacity(float opacity) {
    // An empty value equals no number, so the first call after Initialize passes through.
    if (_shownGhostOpacity == opacity) return;
    Transform* opaque = opaqueRoot.Get();
    Transform* ghost = ghostRoot.Get();
    // One body at most is shown: 1 or more shows the opaque one, 0.4 the see-through one at that
    // opacity, and 0 or less neither.
    if (opaque) opaque->gameObject().SetActive(opacity >= 1.0f);
    bool seeThrough = opacity > 0.0f && opacity < 1.0f;
    if (ghost) ghost->gameObject().SetActive(seeThrough);
    if (MaterialOpacityGroup* group = _ghostOpacityGroup.Get(); group && seeThrough) group->SetOpacity(opacity);
    _shownGhostOpacity = opacity;
}

glm::vec3 CarWheel::GetEffectsWorldPosition() const {
    return transform().TransformPoint(GetEffectsLocalPosition());
}

}  // namespace sv

// Surface effects and skidmarks.
#include "race/GameManager.h"
#include "track/EffectsGroup.h"
#include "track/Road.h"
#include "track/RoadSkidmarks.h"
#include "track/RoadSurfaceData.h"
#include "track/RoadTrack.h"

namespace sv {

Car* CarWheel::OwnerCar() const {
    // Asked several times a frame by every wheel; the search casts each component on the way up. The car found
    // stands while the wheel is still below it (a copy of the wheel, or one moved elsewhere, looks again).
    if (Car* car = _car.Get(); car && transform().IsChildOf(car->transform())) return car;
    Car* car = GetComponentInParent<Car>(true);
    // A failed search is stored too, but an empty reference does not pass the check above, so the
    // next call looks again.
    _car = Ref<Car>(car);
    return car;
}

// The pointer returned goes into a std::map, whose entries stay in place when others are added.
// UpdateEffects relies on this when it compares addresses.
CarWheelSurfaceEffects* CarWheel::GetOrCreateEffects() {
    const RoadSurfaceData* surface = _lastSurfaceData.get();
    if (!surface) return nullptr;
    int type = static_cast<int>(surface->type);
    auto found = _surfaceEffects.find(type);
    if (found != _surfaceEffects.end()) return &found->second;
    CarWheelSurfaceEffects effects;
    effects.surfaceType = type;
    // Under the wheel where it meets the road, not turned with a left wheel's half turn.
    glm::quat unturn = race::YawRotation(-QuatToEuler(transform().LocalRotation()).y);
    auto make = [&](const Ref<EffectsGroup>& group) -> Ref<EffectsGroup> {
        EffectsGroup* original = group.Get();
        // A surface may lack any of the three groups. The empty reference is then skipped by Play
        // and Stop.
        if (!original) return {};
        GameObject& copy = GameObject::Instantiate(original->gameObject(), &transform());
        copy.transform().SetLocalPosition(GetEffectsLocalPosition());
        copy.transform().SetLocalRotation(unturn);
        EffectsGroup* instance = copy.GetComponent<EffectsGroup>();
        return instance ? Ref<EffectsGroup>(*instance) : Ref<EffectsGroup>();
    };
    effects.skidEffects = make(surface->skidEffects);
    effects.skidStartEffects = make(surface->skidStartEffects);
    effects.moveEffects = make(surface->moveEffects);
    // Stored even when all three groups are absent, so the instances are not looked for again on
    // each call.
    return &_surfaceEffects.emplace(type, effects).first->second;
}

namespace {
void Play(const Ref<EffectsGroup>& group) {
    // A group that is already playing is left alone, so callers may repeat the call each frame
    // without restarting it.
    if (EffectsGroup* g = group.Get(); g && !g->IsPlaying()) g->Play(false);
}
void Stop(const Ref<EffectsGroup>& group) {
    if (EffectsGroup* g = group.Get(); g && g->IsPlaying()) g->Stop();
}
}  // namespace

// This and the five methods below act on the instances of the wheel's current surface. Effects
// still running on a surface the wheel has left are dealt with by UpdateEffects.
void CarWheel::PlaySkidEffects() {
    if (!enableEffects) return;
    if (CarWheelSurfaceEffects* e = GetOrCreateEffects()) Play(e->skidEffects);
}
void CarWheel::StopSkidEffects() {
    if (!enableEffects) return;
    if (CarWheelSurfaceEffects* e = GetOrCreateEffects()) Stop(e->skidEffects);
}
void CarWheel::PlaySkidStartEffects() {
    if (!enableEffects) return;
    if (CarWheelSurfaceEffects* e = GetOrCreateEffects()) Play(e->skidStartEffects);
}
void CarWheel::StopSkidStartEffects() {
    if (!enableEffects) return;
    if (CarWheelSurfaceEffects* e = GetOrCreateEffects()) Stop(e->skidStartEffects);
}
void CarWheel::PlayMoveEffects() {
    if (!enableEffects) return;
    if (CarWheelSurfaceEffects* e = GetOrCreateEffects()) Play(e->moveEffects);
}
void CarWheel::StopMoveEffects() {
    if (!enableEffects) return;
    if (CarWheelSurfaceEffects* e = GetOrCreateEffects()) Stop(e->moveEffects);
}

void CarWheel::PlayPuddleEffects(GameObject* effectsTemplate) {
    if (!enableEffects) return;
    // Keeps one puddle instance per wheel at most. A null template gets this far too, so it clears
    // the old effect and puts nothing in its place.
    if (EffectsGroup* previous = _puddleEffects.Get()) {
        previous->Stop();
        GameObject::Destroy(previous->gameObject());
        _puddleEffects.Reset();
    }
    if (!effectsTemplate) return;
    GameObject& copy = GameObject::Instantiate(*effectsTemplate, &transform());
    copy.transform().SetPosition(GetEffectsWorldPosition() + transform().Forward() * 2.0f * _wheelRadius);
    copy.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (EffectsGroup* group = copy.GetComponent<EffectsGroup>()) {
        _puddleEffects = *group;
        group->Play(false);
    }
}

void CarWheel::StopPuddleEffects() {
    // The instance is stopped but kept; the next PlayPuddleEffects destroys it.
    if (EffectsGroup* group = _puddleEffects.Get()) group->Stop();
}

bool CarWheel::IsPuddleEffectsPlaying() const {
    EffectsGroup* group = _puddleEffects.Get();
    return group && group->IsPlaying();
}

void CarWheel::UpdateEffects() {
    Car* car = OwnerCar();
    if (!car) return;
    const std::shared_ptr<const RoadSurfaceData>& current = car->lastRoadSurfaceRecord();
    // A missing record is ignored, so the wheel keeps its last surface while the car reports none.
    // Records are compared by pointer, not by surface type.
    if (current && current != _lastSurfaceData) {
        _lastSurfaceData = current;
        _dirtyEffects = true;
    }
    if (enableEffects && _dirtyEffects && _lastSurfaceData) {
        CarWheelSurfaceEffects* now = GetOrCreateEffects();
        // Hands running effects over to the new surface: if the skid effect of the old one is
        // playing, it is stopped and the new one's is started. The move effects are handled the
        // same way, so whoever started them need not know of the change.
        for (auto& [type, other] : _surfaceEffects) {
            if (&other == now) continue;
            EffectsGroup* skid = other.skidEffects.Get();
            if (skid && skid->IsPlaying()) {
                skid->Stop();
                if (now) Play(now->skidEffects);
            }
            EffectsGroup* move = other.moveEffects.Get();
            if (move && move->IsPlaying()) {
                move->Stop();
                if (now) Play(now->moveEffects);
            }
        }
        // Cleared only inside this branch, so a change of surface that comes while effects are
        // disabled is caught up on once they are enabled.
        _dirtyEffects = false;
    }
    if (enableSkidmarks && car->engine) {
        float driven = car->engine->distanceDrivenInUnits();
        for (auto& [type, strip] : _skidmarks) {
            if (RoadSkidmarks* marks = strip.skidmarks.Get()) {
                // A strip last marked at 250 units is hidden once the car has driven 350. It keeps
                // its marks and shows again when the wheel adds to it.
                marks->gameObject().SetActive(driven - strip.lastDistanceDrivenInUnits < kSkidmarkVisibleUnits);
            }
        }
    }
}

void CarWheel::AddSkidMark(float intensity) {
    if (!enableSkidmarks) return;
    const RoadSurfaceData* surface = _lastSurfaceData.get();
    auto current = _skidmarks.find(_lastSkidmark);
    if (!surface || !surface->skidMarksMaterial) {
        // A surface without a material breaks the run. Otherwise the next mark would be joined to
        // the last one right across the unmarked stretch.
        if (current != _skidmarks.end()) current->second.lastIndex = -1;
        return;
    }
    int type = static_cast<int>(surface->type);
    if (current == _skidmarks.end() || _lastSkidmark != type) {
        auto strip = _skidmarks.find(type);
        if (strip != _skidmarks.end()) {
            // Back on a surface marked earlier, the old strip is used again but with a new run, so
            // nothing is drawn between the old place and this one.
            strip->second.lastIndex = -1;
        } else {
            GameManager* game = GameManager::Current();
            Road* road = game ? game->road.Get() : nullptr;
            // Leaves before anything is recorded, so the next call tries again to create the
            // strip.
            if (!road) return;
            RoadSkidmarks* marks = road->CreateSkidmarks();
            if (!marks) return;
            marks->skidmarksMaterial = surface->skidMarksMaterial;
            marks->Initialize();
            CarWheelSurfaceSkidmarks record;
            record.surfaceData = _lastSurfaceData;
            record.skidmarks = *marks;
            strip = _skidmarks.emplace(type, record).first;
        }
        _lastSkidmark = type;
        current = strip;
    }
    CarWheelSurfaceSkidmarks& strip = current->second;
    RoadSkidmarks* marks = strip.skidmarks.Get();
    if (!marks) return;
    glm::vec3 p = transform().Position();
    float width = _wheelWidth;
    if (surface->isSkidMarksIntensityAffectsWidth) {
        // With multipliers of 0.5 and 1.5, an intensity of 0.25 gives 0.75, which makes a wheel
        // width of 0.4 a mark 0.3 wide. The intensity is then used up and set to 1, so the mark is
        // not faded as well.
        width *= race::Lerp(surface->skidMarksMinIntensityWidthMultiplier,
                            surface->skidMarksMaxIntensityWidthMultiplier, intensity);
        intensity = 1.0f;
    }
    // Marks lie on the ground plane.
    strip.lastIndex = marks->AddSkidMark({p.x, 0.0f, p.z}, {0.0f, 1.0f, 0.0f}, intensity, width, strip.lastIndex);
    Car* car = OwnerCar();
    // UpdateEffects measures from this distance when it decides whether to hide the strip.
    strip.lastDistanceDrivenInUnits = car && car->engine ? car->engine->distanceDrivenInUnits() : 0.0f;
}

void CarWheel::ResetSkidmarkIndex() {
    if (!enableSkidmarks) return;
    auto current = _skidmarks.find(_lastSkidmark);
    if (current != _skidmarks.end()) current->second.lastIndex = -1;
}

void CarWheel::Update() {
    UpdateEffects();
}

}  // namespace sv

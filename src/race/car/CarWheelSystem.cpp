/*
 * Builds a car's wheels from its geometry and passes steering, spin, ghost opacity, skidmarks and
 * effects on to them. EnsureWheels fills the wheel lists once, and later calls walk those lists,
 * skipping references whose wheel is gone. Each frame Update reduces the driver's input or the
 * drift to a steer of -1, 0 or 1, moves the shared front wheel angle towards it, and then spins
 * the wheels by the distance covered. Before the wheels exist the lists are empty and the calls
 * passed on reach nothing.
 */
#include "race/car/CarWheelSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/RaceMath.h"
#include "race/car/Car.h"
#include "race/car/CarState.h"
#include "race/drivers/ControlHandler.h"
#include "track/RoadChunk.h"

namespace sv {

void CarWheelSystem::Start() {
    EnsureWheels();
}

void CarWheelSystem::EnsureWheels() {
    if (_isInitialized) return;
    InstantiateWheels(geometry);
    Car* car = GetComponent<Car>();
    // Effects and marks stay on for the local player's car, and also for wheels on an object
    // without a Car. For other racers the effect and skidmark calls still arrive but end in the
    // wheel.
    if (car && !car->IsLocalPlayer()) {
        for (CarWheel* wheel : GetAllWheels()) {
            wheel->enableEffects = false;
            wheel->enableSkidmarks = false;
        }
    }
    _isInitialized = true;
}

void CarWheelSystem::InstantiateWheels(const WheelGeometry& g) {
    constexpr std::ptrdiff_t kBaseWheels = 4;  // The two axles every car has; further ones follow.
    Transform* parent = root.Get();
    if (!parent) parent = &transform();
    struct Place {
        const char* name;
        bool left;
        bool front;
        float z;
    };
    // The axles lie half the spacing before and behind the offset: an offset of 0.1 with a spacing
    // of 2.4 puts them at 1.3 and -1.1. The order counts, because the code below tells extra
    // wheels by their position in this list and takes the left wheel of each axle as the first.
    std::vector<Place> places = {{"Front left", true, true, g.zOffset + 0.5f * g.zSpacing},
                                 {"Front right", false, true, g.zOffset + 0.5f * g.zSpacing},
                                 {"Rear left", true, false, g.zOffset - 0.5f * g.zSpacing},
                                 {"Rear right", false, false, g.zOffset - 0.5f * g.zSpacing}};
    for (float z : g.extraAxlesZ) {
        places.push_back({"Middle left", true, false, z});
        places.push_back({"Middle right", false, false, z});
    }
    _frontWheels.clear();
    _rearWheels.clear();
    _extraWheels.clear();
    _allWheels.clear();
    for (const Place& place : places) {
        float spacing = place.front ? g.xSpacingFront : g.xSpacingRear;
        // The centre is raised by the radius, so the wheel's lowest point is at height 0 of the
        // parent.
        glm::vec3 local{(place.left ? -0.5f : 0.5f) * spacing, g.radius, place.z};
        GameObject& object =
            wheelTemplate ? GameObject::Instantiate(*wheelTemplate, parent) : GameObject::Create(place.name, parent);
        object.name = place.name;
        object.transform().SetLocalPosition(local);
        CarWheel* wheel = object.GetComponent<CarWheel>();
        if (!wheel) wheel = &object.AddComponent<CarWheel>();
        // The side has to be set before SetSteerDegrees, which reads it to give a left wheel its
        // half turn.
        wheel->isLeftWheel = place.left;
        wheel->isFrontWheel = place.front;
        wheel->SetSteerDegrees(0.0f);
        wheel->Initialize(g.radius, g.width);
        // The index comes from the element's address, so the loop has to go over the list by
        // reference; a copy would have an unrelated address.
        bool extra = &place - places.data() >= kBaseWheels;
        (extra ? _extraWheels : place.front ? _frontWheels : _rearWheels).emplace_back(*wheel);
        _allWheels.emplace_back(*wheel);
    }
    frontLeftWheel = _frontWheels[0];
    frontRightWheel = _frontWheels[1];
    rearLeftWheel = _rearWheels[0];
    rearRightWheel = _rearWheels[1];
}

// The pointers are a snapshot for use at once. Holding them for later would lose the check for
// wheels that are gone.
std::vector<CarWheel*> CarWheelSystem::GetAllWheels() const {
    std::vector<CarWheel*> wheels;
    for (const Ref<CarWheel>& ref : _allWheels) {
        if (CarWheel* w = ref.Get()) wheels.push_back(w);
    }
    return wheels;
}

std::optional<Bounds> CarWheelSystem::WorldBounds() const {
    std::optional<Bounds> box;
    for (CarWheel* wheel : GetAllWheels()) {
        glm::vec3 p = wheel->transform().Position();
        // Half the size of the box: half the width along world X and the radius along Y and Z. The
        // wheel's rotation is not taken into account. Without wheels the result stays empty.
        glm::vec3 r(wheel->wheelWidth() * 0.5f, wheel->wheelRadius(), wheel->wheelRadius());
        if (!box) {
            box = Bounds::FromMinMax(p - r, p + r);
        } else {
            box->Encapsulate(p - r);
            box->Encapsulate(p + r);
        }
    }
    return box;
}

glm::vec3 CarWheelSystem::GetFrontWheelsWorldPosition() const {
    CarWheel* left = frontLeftWheel.Get();
    CarWheel* right = frontRightWheel.Get();
    // If either front wheel is missing, the position of this object stands in for the midpoint.
    if (!left || !right) return transform().Position();
    return (left->transform().Position() + right->transform().Position()) * 0.5f;
}

void CarWheelSystem::SetSteerDegrees(float degrees) {
    // Remembered because SetSteer continues from this angle in the next frame, and SteerFromDriver
    // compares it with the drift. Rear and extra wheels are left as they were built.
    _wheelYawDegrees = degrees;
    for (const Ref<CarWheel>& ref : _frontWheels) {
        if (CarWheel* w = ref.Get()) w->SetSteerDegrees(degrees);
    }
}

void CarWheelSystem::SetSteer(int steer) {
    // Blocking sets the target to 0 but not the angle, so wheels that are already turned go back
    // at the steering rate instead of snapping straight.
    float target =
        blockWheelsDirection ? 0.0f : (steer < 0 ? -kMaxSteerDegrees : (steer > 0 ? kMaxSteerDegrees : 0.0f));
    float rate = kSteerRate;
    Car* car = GetComponent<Car>();
    if (car && car->IsSkidding()) {
        ControlHandler* driver = car->controlHandler();
        // The drift rate applies in a skid when there is no driver, or when a driver in control
        // gives no steering. With control disabled the normal rate stays in use.
        if (!driver || (driver->isControlEnabled && driver->IsSteerNeutral())) rate = kDriftSteerRate;
    }
    SetSteerDegrees(race::MoveTowards(_wheelYawDegrees, target, rate * Time::DeltaTime()));
}

void CarWheelSystem::AddSpinRotation(float distance, bool useGripLoss) {
    if (blockWheelsSpin) return;
    // Only the driven rear axle spins up in a wheel-spin start; the six-wheeler's middle pair rolls freely.
    for (const Ref<CarWheel>& ref : _allWheels) {
        CarWheel* w = ref.Get();
        if (!w) continue;
        bool rear = std::find(_rearWheels.begin(), _rearWheels.end(), ref) != _rearWheels.end();
        w->AddSpinRotation(distance, useGripLoss && rear);
    }
}

void CarWheelSystem::SetGhostOpacity(float opacity) {
    for (CarWheel* w : GetAllWheels()) w->SetGhostOpacity(opacity);
}

// Returns -1 for left, 1 for right and 0 for straight. The driver's input comes first; the drift
// is looked at only when there is none.
int CarWheelSystem::SteerFromDriver(const Car& car) const {
    ControlHandler* driver = car.controlHandler();
    bool input = driver && driver->isControlEnabled && !driver->IsSteerNeutral();
    if (input) {
        int steer = driver->IsSteerLeft() ? -1 : 1;
        // On a straight the wheels straighten once the heading has reached the full deviation from the road.
        RoadChunk* chunk = car.lastRoadChunkVisited();
        if (chunk && chunk->IsStraight()) {
            float heading = race::Fold180(QuatToEuler(transform().Rotation()).y);
            float road = chunk->GetForwardAngleAtWorldPoint(transform().Position());
            // With the road at 170 degrees and a deviation of 30 to the right, the sum of 200
            // folds to -160. The heading is folded in the same way, so the two can be compared
            // across the half turn.
            float limit = race::Fold180(road + static_cast<float>(steer) * car.rotationMaxRoadDeviationAngle);
            if (heading == limit) steer = 0;
        }
        return steer;
    }
    if (!car.IsSkidding()) return 0;
    // A drift without input counter-steers towards the body's angle.
    Transform* yaw = car.yaw.Get();
    float y = yaw ? race::Fold180(QuatToEuler(yaw->LocalRotation()).y) : 0.0f;
    // With the body at -20 degrees the wheels are steered right until they stand at 20 or more,
    // and then 0 lets them come back. The next line does the same for the other side.
    if (y < 0.0f) return _wheelYawDegrees < -y ? 1 : 0;
    if (y > 0.0f) return _wheelYawDegrees > -y ? -1 : 0;
    return 0;
}

void CarWheelSystem::Update() {
    Car* car = GetComponent<Car>();
    if (!car || _allWheels.empty()) return;
    // The steer is turned into a limited step of the angle here, so a change of input shows over
    // several frames.
    SetSteer(SteerFromDriver(*car));
    // Grip loss is always allowed here; how much extra spin it adds depends on the engine's
    // wheelSpinGripLoss, read by each wheel.
    if (car->engine) AddSpinRotation(car->engine->speedUnits() * Time::DeltaTime(), true);
}

}  // namespace sv

#include "race/car/CarAudio.h"

namespace sv {

// Walks the stored references directly, without building the list that GetAllWheels returns. Being
// a template defined in this source file, it can be used only here.
template <class F>
void CarWheelSystem::ForEachWheel(F f) const {
    for (const Ref<CarWheel>& ref : _allWheels) {
        if (CarWheel* w = ref.Get()) f(*w);
    }
}

// Each wheel decides for itself whether to act, by its own enableEffects flag and the surface it
// has recorded. The same holds for the five methods below.
void CarWheelSystem::PlaySkidEffects() {
    ForEachWheel([](CarWheel& w) { w.PlaySkidEffects(); });
}
void CarWheelSystem::StopSkidEffects() {
    ForEachWheel([](CarWheel& w) { w.StopSkidEffects(); });
}
void CarWheelSystem::PlaySkidStartEffects() {
    ForEachWheel([](CarWheel& w) { w.PlaySkidStartEffects(); });
}
void CarWheelSystem::StopSkidStartEffects() {
    ForEachWheel([](CarWheel& w) { w.StopSkidStartEffects(); });
}
void CarWheelSystem::PlayMoveEffects() {
    ForEachWheel([](CarWheel& w) { w.PlayMoveEffects(); });
}
void CarWheelSystem::StopMoveEffects() {
    ForEachWheel([](CarWheel& w) { w.StopMoveEffects(); });
}
void CarWheelSystem::AddSkidMark(float intensity) {
    // Each wheel lays the mark at its own position and in its own strip, so one call leaves as
    // many marks as there are wheels able to lay one.
    ForEachWheel([intensity](CarWheel& w) { w.AddSkidMark(intensity); });
}
void CarWheelSystem::ResetSkidmarkIndex() {
    ForEachWheel([](CarWheel& w) { w.ResetSkidmarkIndex(); });
}

void CarWheelSystem::PlayPuddleEffects(GameObject* effectsTemplate, const std::shared_ptr<AudioClip>& clip) {
    ForEachWheel([effectsTemplate](CarWheel& w) { w.PlayPuddleEffects(effectsTemplate); });
    Car* car = GetComponent<Car>();
    // The sound is played once for the car, not once per wheel. A missing clip leaves the effects
    // silent.
    if (CarAudio* audio = car ? car->carAudio.Get() : nullptr; audio && clip) audio->PlayAudioClipPuddle(clip);
}

void CarWheelSystem::StopPuddleEffects() {
    ForEachWheel([](CarWheel& w) { w.StopPuddleEffects(); });
    Car* car = GetComponent<Car>();
    if (CarAudio* audio = car ? car->carAudio.Get() : nullptr) audio->StopAudioClipPuddle();
}

void CarWheelSystem::PlayAccelerationEffects() {
    // Returns at once; the routine stops the effects later, so the caller need not keep track of
    // them.
    StartRoutine(AccelerationEffects());
}

Routine CarWheelSystem::AccelerationEffects() {
    PlaySkidEffects();
    // The skid effects run for one second. The stop that follows applies to the skid effects as
    // such, including any that another caller has asked for in the meantime.
    co_await WaitSeconds{1.0f};
    StopSkidEffects();
}

}  // namespace sv

/*
 * Runs a set of behaviours and turns their answers into the driver's requests. Start fills the
 * empty slots, links the behaviours to this driver and its car, and starts them. Each physics step
 * then advances the behaviours, picks the one that steers from the chunk and the car's state, and
 * copies its wishes into the steering flags. Nitro and start gas come from their own behaviours,
 * whoever steers.
 */
#include "race/drivers/ControlHandlerAI.h"
#include "engine/scene/GameObject.h"

#include "race/car/Car.h"
#include "race/car/CarState.h"
#include "track/RoadChunk.h"

namespace sv {

// Copies of a driver template start without behaviours: each gets its own defaults when it starts.
ControlHandlerAI::ControlHandlerAI(const ControlHandlerAI& other) : ControlHandler(other) {}

void ControlHandlerAI::EnsureBehaviours() {
    if (!_fastStart) _fastStart = std::make_unique<AIBehaviourFastStartDefault>();
    if (!_straight) _straight = std::make_unique<AIBehaviourStraightDefault>();
    if (!_curve) _curve = std::make_unique<AIBehaviourCurveDefault>();
    if (!_obstacle) _obstacle = std::make_unique<AIBehaviourObstacleDefault>();
    if (!_nitroBehaviour) _nitroBehaviour = std::make_unique<AIBehaviourNitroDefault>();
    if (!_adaptative) _adaptative = std::make_unique<AIBehaviourAdaptativeDefault>();
    if (!_localPlayer) _localPlayer = std::make_unique<AIBehaviourLocalPlayerDefault>();
    // The list holds raw pointers into the slots, so it is rebuilt from nothing: a repeated call
    // adds no duplicates and picks up a behaviour put into a slot before it.
    _behaviours.clear();
    for (AIBehaviour* b :
         std::initializer_list<AIBehaviour*>{_fastStart.get(), _straight.get(), _curve.get(), _obstacle.get(),
                                             _nitroBehaviour.get(), _adaptative.get(), _localPlayer.get()}) {
        if (b) _behaviours.push_back(b);
    }
}

// The strength reaches listed behaviours only, so EnsureBehaviours has to run before this.
void ControlHandlerAI::PresetByStrength(AIBehaviour::Strength strength, bool nitroAggressive) {
    for (AIBehaviour* b : _behaviours) b->SetStrength(strength);
    if (_nitroBehaviour) _nitroBehaviour->SetAggressiveOverride(nitroAggressive);
}

void ControlHandlerAI::Start() {
    EnsureBehaviours();
    _canStartCountdown = true;
    for (AIBehaviour* b : _behaviours) {
        b->SetControlHandlerAI(*this);
        b->SetCar(car.Get());
    }
    // The adaptive behaviour rates the others first.
    _adaptative->Start();
    for (AIBehaviour* b : _behaviours) {
        if (b != _adaptative.get()) b->Start();
    }
}

void ControlHandlerAI::Update() {
    for (AIBehaviour* b : _behaviours) b->Update();
    CalculateSteerSensitivity();
}

void ControlHandlerAI::FixedUpdate() {
    Car* c = car.Get();
    // An empty list means that the slots have not been filled yet; the code below uses the nitro
    // and fast start slots without testing them.
    if (!c || _behaviours.empty()) return;
    RoadChunk* chunk = c->lastRoadChunkVisited();
    bool moving = c->HasState(CarStateType::Move) || c->HasState(CarStateType::Skid);
    if (chunk) {
        for (AIBehaviour* b : _behaviours) b->FixedUpdate(*chunk);
    } else if (moving) {
        return;  // The requests keep their values until the car is back over the road.
    }

    // This stays null on the grid or in any other state that is neither Move nor Skid, which turns
    // both steering requests off below.
    AIBehaviourSteering* steering = nullptr;
    auto type = AIBehaviourNitro::SteeringBehaviourType::Straight;
    if (moving && chunk) {
        // A chunk without data is driven as a curve.
        if (chunk->data && chunk->data->IsStraight()) {
            steering = _straight.get();
            // Asking chooses the target that the obstacle behaviour steers for in its next step.
            if (c->HasState(CarStateType::Move) && _obstacle && _obstacle->ObstacleForeseen()) {
                steering = _obstacle.get();
                type = AIBehaviourNitro::SteeringBehaviourType::Obstacle;
            }
        } else {
            steering = _curve.get();
            type = AIBehaviourNitro::SteeringBehaviourType::Curve;
        }
    }
    // The nitro behaviour must learn the kind of steering before its answer is read below.
    _nitroBehaviour->NitroFixedUpdate(type);
    _steerLeft = steering && steering->SteerLeft();
    _steerRight = steering && steering->SteerRight();
    _nitro = _nitroBehaviour->Nitro();
    _fastStartGas = _fastStart->FastStartGas();
}

}  // namespace sv

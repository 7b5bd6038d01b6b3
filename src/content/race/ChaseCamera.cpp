/*
 * Each late update finds the local player's car, eases a level heading towards the car's own, and
 * places and aims the camera from that heading.
 */
#include "content/race/ChaseCamera.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "race/GameManager.h"
#include "race/car/Car.h"

namespace sv {

void ChaseCamera::LateUpdate() {
    GameManager* game = GameManager::Current();
    Car* car = game ? game->GetLocalPlayerCar() : nullptr;
    if (!car) return;
    Transform* body = car->yaw ? car->yaw.Get() : &car->transform();
    glm::vec3 forward = body->Forward();
    forward.y = 0.0f;
    // A car pointing straight up or down has no level direction to normalize, so the last heading
    // stands in.
    if (glm::length(forward) < 1e-4f) forward = _heading;
    forward = glm::normalize(forward);
    glm::vec3 target = car->transform().Position();

    float dt = Time::DeltaTime();
    if (!_placed) {
        _heading = forward;
    } else {
        // Frame-rate independent easing: the same share of the gap closes in the same time.
        _heading = glm::normalize(glm::mix(_heading, forward, 1.0f - std::exp(-headingSharpness * dt)));
    }
    glm::vec3 wanted = target - _heading * distance + glm::vec3(0.0f, height, 0.0f);
    // At 60 frames a second and a sharpness of 6, 1 - exp(-0.1) closes about 9.5% of the gap per
    // frame; the first placement jumps.
    glm::vec3 position =
        _placed ? glm::mix(transform().Position(), wanted, 1.0f - std::exp(-positionSharpness * dt)) : wanted;
    _placed = true;
    transform().SetPosition(position);
    glm::vec3 aim = target + _heading * lookAhead + glm::vec3(0.0f, lookHeight, 0.0f);
    if (glm::length(aim - position) > 1e-4f) transform().LookAt(aim);
}

}  // namespace sv

// The AI's obstacle look-ahead and the lane it takes past the nearest obstacle.
#include <cmath>

#include "engine/scene/GameObject.h"
#include "race/car/Car.h"
#include "race/drivers/AIBehaviour.h"
#include "track/RoadChunk.h"
#include "track/RoadColliders.h"
#include "track/RoadSection.h"

namespace sv {

// Searches one section only: the car's own if it is marked as having obstacles, otherwise the next
// one, and that only from the last chunk of the current section. A car without a chunk or section
// gets the empty result.
AIObstacleAhead FindObstacleAhead(const Car& car, bool lookIntoNextSection) {
    AIObstacleAhead found;
    RoadChunk* chunk = car.lastRoadChunkVisited();
    RoadSection* current = chunk ? chunk->section.Get() : nullptr;
    if (!current) return found;
    auto obstacleType = [](const RoadSection& s) {
        return s.value.data ? s.value.data->obstacleType : RoadSectionData::ObstacleType::None;
    };
    RoadSection* look = nullptr;
    if (obstacleType(*current) != RoadSectionData::ObstacleType::None) {
        look = current;
    } else if (current->GetLastChunk() == chunk && lookIntoNextSection) {
        RoadSection* next = current->nextSection.Get();
        if (next && obstacleType(*next) != RoadSectionData::ObstacleType::None) look = next;
    }
    if (!look) return found;
    // This comes from the section's type alone, so it can be true while no obstacle is returned,
    // for instance once they all lie behind the car.
    found.bothSides = obstacleType(*look) == RoadSectionData::ObstacleType::Both;
    glm::vec3 position = car.transform().Position();
    // Ahead is judged along the road chunk, not along the car's nose, so a car turned sideways
    // still finds the same obstacles.
    glm::vec3 forward = chunk->transform().Forward();
    float nearest = 1e8f;
    for (const Ref<RoadColliderObstacle>& ref : look->Obstacles()) {
        const RoadColliderObstacle* obstacle = ref.Get();
        if (!obstacle) continue;
        glm::vec3 to = obstacle->transform().Position() - position;
        float distance = glm::length(to);
        // The zero test must come first, because the direction is found by dividing by the
        // distance.
        if (distance <= 0.0f || glm::dot(forward, to / distance) < 0.0f) continue;
        if (distance < nearest) {
            nearest = distance;
            found.obstacle = obstacle->transform();
        }
    }
    return found;
}

bool AIBehaviourObstacleDefault::ObstacleForeseen() {
    _targetObstacle.Reset();
    _isBothSidesObstacle = false;
    Car* c = car();
    if (!c) return false;
    AIObstacleAhead ahead = FindObstacleAhead(*c, _strength != Strength::Weak);
    _targetObstacle = ahead.obstacle;
    _isBothSidesObstacle = ahead.bothSides;
    return bool(_targetObstacle);
}

// Steers for the target stored by the last ObstacleForeseen call; without a target both requests
// stay off.
void AIBehaviourObstacleDefault::FixedUpdate(RoadChunk& chunk) {
    _steerLeft = false;
    _steerRight = false;
    Car* c = car();
    Transform* obstacle = _targetObstacle.Get();
    if (!c || !obstacle) return;
    float p = chunk.GetPerpendicularPercentageAtWorldPoint(c->transform().Position());
    // Both positions are measured across the same chunk, even when the obstacle stands in the next
    // section, so that the two fractions can be compared.
    float q = chunk.GetPerpendicularPercentageAtWorldPoint(obstacle->transform().Position());
    SteerTowardsLane(chunk, p, TargetLane(q, _isBothSidesObstacle));
}

}  // namespace sv

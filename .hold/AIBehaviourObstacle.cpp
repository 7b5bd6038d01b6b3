// The AI's obstacle look-ahead and the lane it takes past the nearest obstacle.
#include <cmath>

#include "race/car/Car.h"
#include "race/drivers/AIBehaviour.h"
#include "engine/scene/GameObject.h"
#include "track/RoadChunk.h"
#include "track/RoadColliderObstacle.h"
#include "track/RoadSection.h"

namespace sv {

// Picks the obstacle that FixedUpdate later steers past. The target and the both-sides flag are
// cleared first, so an early return leaves nothing from the previous call.
bool AIBehaviourObstacleDefault::ObstacleForeseen() {
    _targetObstacle.Reset();
    _isBothSidesObstacle = false;
    Car* c = car();
    RoadChunk* chunk = c ? c->lastRoadChunkVisited() : nullptr;
    RoadSection* current = chunk ? chunk->section.Get() : nullptr;
    if (!current) return false;
    auto obstacleType = [](const RoadSection& s) {
        return s.value.data ? s.value.data->obstacleType : RoadSectionData::ObstacleType::None;
    };
    RoadSection* look = nullptr;
    // An obstacle in the car's own section wins. The next section counts only from the last chunk
    // of this one, and not for a Weak driver.
    if (obstacleType(*current) != RoadSectionData::ObstacleType::None) {
        look = current;
    } else if (current->GetLastChunk() == chunk && _strength != Strength::Weak) {
        RoadSection* next = current->nextSection.Get();
        if (next && obstacleType(*next) != RoadSectionData::ObstacleType::None) look = next;
    }
    if (!look) return false;
    glm::vec3 position = c->transform().Position();
    // Ahead is judged by the direction of the road chunk, not by where the car points.
    glm::vec3 forward = chunk->transform().Forward();
    float nearest = 1e8f;
    for (RoadColliderObstacle* obstacle : look->gameObject().GetComponentsInChildren<RoadColliderObstacle>(true)) {
        glm::vec3 to = obstacle->transform().Position() - position;
        float distance = glm::length(to);
        // The zero test comes first because the direction is divided by the distance. With forward
        // (0,0,1), an obstacle at offset (3,0,4) has distance 5 and dot 0.8 and stays; at (3,0,-4)
        // the dot is -0.8 and it is skipped.
        if (distance <= 0.0f || glm::dot(forward, to / distance) < 0.0f) continue;
        if (distance < nearest) {
            nearest = distance;
            _targetObstacle = *obstacle;
        }
    }
    _isBothSidesObstacle = obstacleType(*look) == RoadSectionData::ObstacleType::Both;
    return bool(_targetObstacle);
}

// Steers by the target and flag that ObstacleForeseen left. Both steer flags drop first, so
// without a car or target neither stays set.
void AIBehaviourObstacleDefault::FixedUpdate(RoadChunk& chunk) {
    _steerLeft = false;
    _steerRight = false;
    Car* c = car();
    auto* obstacle = dynamic_cast<RoadColliderObstacle*>(_targetObstacle.Get());
    if (!c || !obstacle) return;
    // Car and obstacle are measured across the same chunk, which keeps the two percentages
    // comparable.
    float p = chunk.GetPerpendicularPercentageAtWorldPoint(c->transform().Position());
    float q = chunk.GetPerpendicularPercentageAtWorldPoint(obstacle->transform().Position());
    SteerTowardsLane(chunk, p, TargetLane(q, _isBothSidesObstacle));
}

}  // namespace sv

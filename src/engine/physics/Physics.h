#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Object.h"

namespace sv {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders. `UseGlobal` follows `Physics::QueriesHitTriggers()`.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  ///< Unit surface normal at the hit, facing the ray's origin side.
    float distance = 0.0f;   ///< Units from the ray's origin.
    Ref<Collider> collider;
    int triangleIndex = -1;  ///< Triangle of a mesh collider (index into its indices / 3); -1 for other shapes.

    /// The body the hit collider moves with, or nullptr.
    Rigidbody* rigidbody() const;
    /// The hit body's transform when it has one, else the collider's; nullptr once gone.
    Transform* transform() const;
};

/// Scene queries and world-wide settings. Everything acts on the running PhysicsModule; without one, queries find
/// nothing. Queries see colliders at the poses of their transforms (moved bodies at their exact, not their drawn
/// pose).
class Physics {
public:
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The first hit along the ray within `maxDistance`. Rays that start inside a collider do not hit it; mesh
    /// colliders are hit on their front faces only (clockwise winding seen from the ray's origin).
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                        RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Every collider along the ray, one hit each (its nearest), sorted by distance.
    static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Colliders that overlap a box of the given half extents (units) at the given pose.
    static std::vector<Collider*> OverlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                             glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             std::uint32_t layerMask = kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// The layer collision matrix, symmetric; every pair collides until told otherwise. Takes effect at the next
    /// physics step, also for colliders already touching.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Units per second squared; (0, -9.81, 0) by default.
    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);

    /// Whether queries with `UseGlobal` report triggers; true by default.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace sv

// Rays and overlaps, and the static face of the module.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

/// Units; rays are cut here, far beyond any track.
constexpr float kMaximumRayLength = 100000.0f;
// Units; the least half extent OverlapBox uses, so that a box given with a zero side still has
// some thickness.
constexpr float kMinimumExtent = 1e-4f;

// Looked up anew for each call, because the current engine and its module can change; nullptr
// without either, which every caller has to handle.
PhysicsWorld* ActiveWorld() {
    PhysicsModule* m = PhysicsModule::Active();
    return m ? &m->World() : nullptr;
}

bool HitTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

/// Admits colliders by layer mask and trigger rule; children of a body's compound are sorted out per hit.
bool ProxyAccepted(const PhysicsWorld& w, btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
    // This runs before Bullet's exact test, once per candidate object. A body passes whatever the
    // mask says, since its children can differ in layer and trigger flag; both collectors
    // therefore ask QueryAccepts again once Resolve has named the collider. Objects with any other
    // owner index are skipped.
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object) return false;
    if (object->getUserIndex() == kOwnerCollider) {
        return w.QueryAccepts(*static_cast<const ColliderState*>(object->getUserPointer()), mask, triggers);
    }
    return object->getUserIndex() == kOwnerBody;
}

// A hit in Bullet's terms: `fraction` is the share of the cut ray's length, and `normal` is in
// world space but not yet normalised. MakeHit turns it into units.
struct RayFind {
    ColliderState* collider;
    float fraction;
    glm::vec3 normal;
    int triangle;
};

// Collects ray hits in one of two ways. For the nearest hit it shortens the ray at every accepted
// hit, so `found` holds one entry at most; with `all` it leaves the ray at full length and keeps
// one entry per collider.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsWorld& world, std::uint32_t mask, bool triggers, bool all)
        : _world(world), _mask(mask), _triggers(triggers), _all(all) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ProxyAccepted(_world, proxy, _mask, _triggers);
    }

    // Bullet goes on with the returned fraction as the ray's new end. A rejected hit must return
    // the old value, or it would hide the colliders behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A ray that starts inside a shape does not hit it.
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        // Bullet uses this one field both for the triangle of a mesh and for the child of a
        // compound, so its meaning depends on the shape that was hit.
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = _world.Resolve(r.m_collisionObject, part);
        if (!c || !_world.QueryAccepts(*c, _mask, _triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Only for a mesh is `part` a triangle; for a child of a compound it would report the
        // child's index as one.
        RayFind hit{c, r.m_hitFraction, ToGlm(n), c->shape.kind == ColliderShapeKind::Mesh ? part : -1};
        m_collisionObject = r.m_collisionObject;
        // A mesh can report several triangles in no fixed order: after 0.6, a hit at 0.3 replaces
        // it, while one at 0.8 is dropped.
        if (_all) {
            auto it = std::find_if(found.begin(), found.end(), [&](const RayFind& f) { return f.collider == c; });
            if (it == found.end()) {
                found.push_back(hit);
            } else if (hit.fraction < it->fraction) {
                *it = hit;
            }
            return m_closestHitFraction;
        }
        if (found.empty() || hit.fraction < found[0].fraction) found.assign(1, hit);
        m_closestHitFraction = hit.fraction;
        return hit.fraction;
    }

    std::vector<RayFind> found;

private:
    const PhysicsWorld& _world;
    std::uint32_t _mask;
    bool _triggers;
    bool _all;
};

/// The front-face normal of a mesh triangle at the collider's pose, exact under any scale.
glm::vec3 TriangleNormal(const ColliderState& c, int triangle, glm::vec3 fallback) {
    // Also keeps the index lookups below within the mesh.
    if (!c.mesh || triangle < 0 || triangle >= c.mesh->TriangleCount()) return fallback;
    const auto& idx = c.mesh->Indices();
    const auto& pos = c.mesh->Positions();
    const glm::mat4& m = c.collider->transform().LocalToWorld();
    std::size_t i = static_cast<std::size_t>(triangle) * 3;
    // The corners are moved to world space before the cross product, because a normal does not
    // scale like a point. A face with its normal along (1, 1, 0), stretched twofold in x, gets one
    // along (1, 2, 0); scaling the normal itself would give (2, 1, 0).
    glm::vec3 a = glm::vec3(m * glm::vec4(pos[idx[i]], 1.0f));
    glm::vec3 b = glm::vec3(m * glm::vec4(pos[idx[i + 1]], 1.0f));
    glm::vec3 d = glm::vec3(m * glm::vec4(pos[idx[i + 2]], 1.0f));
    glm::vec3 n = glm::cross(b - a, d - a);
    float length = glm::length(n);
    // The cross product's length is twice the triangle's area, so a triangle collapsed to a line
    // or point has no direction to give.
    return length > 1e-12f ? n / length : fallback;
}

std::vector<RayFind> CastRay(PhysicsWorld& w, btDiscreteDynamicsWorld& bt, glm::vec3 origin, glm::vec3 direction,
                             float maxDistance, std::uint32_t mask, QueryTriggerInteraction q, bool all, float& length,
                             glm::vec3& unit) {
    // The default distance is infinite, which would give the ray no usable end point. Callers need
    // the cut length to turn fractions back into units.
    length = std::min(maxDistance, kMaximumRayLength);
    float d = glm::length(direction);
    // Written as a negation so that a NaN distance is turned away too. A zero direction would
    // divide by zero below.
    if (!(length > 0.0f) || d <= 0.0f) return {};
    unit = direction / d;
    RayCollector collector(w, mask, HitTriggers(w, q), all);
    bt.rayTest(ToBt(origin), ToBt(origin + unit * length), collector);
    return std::move(collector.found);
}

RaycastHit MakeHit(const RayFind& f, glm::vec3 origin, glm::vec3 unit, float length) {
    RaycastHit hit;
    // `length` must be the one CastRay set: with an unlimited ray cut to 100000 units, a fraction
    // of 0.0005 is a hit at 50 units.
    hit.distance = f.fraction * length;
    hit.point = origin + unit * hit.distance;
    glm::vec3 n = f.normal;
    float l = glm::length(n);
    // Without a usable normal, the one that faces straight back along the ray stands in.
    hit.normal = l > 0.0f ? n / l : -unit;
    if (f.triangle >= 0) hit.normal = TriangleNormal(*f.collider, f.triangle, hit.normal);
    hit.collider = Ref<Collider>(f.collider->collider);
    hit.triangleIndex = f.triangle;
    return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    // Must come before the cast, so that transforms written since the last step count.
    SyncForQuery();
    float length = 0.0f;
    glm::vec3 unit(0.0f);
    auto found = CastRay(*this, *_world, origin, direction, maxDistance, layerMask, triggers, false, length, unit);
    if (found.empty()) return false;
    hit = MakeHit(found[0], origin, unit, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    SyncForQuery();
    float length = 0.0f;
    glm::vec3 unit(0.0f);
    auto found = CastRay(*this, *_world, origin, direction, maxDistance, layerMask, triggers, true, length, unit);
    // Hits arrive in Bullet's traversal order. Equal fractions are ordered by collider key, which
    // keeps the result repeatable where two surfaces coincide.
    std::sort(found.begin(), found.end(), [](const RayFind& a, const RayFind& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->id.Key() < b.collider->id.Key();
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const RayFind& f : found) hits.push_back(MakeHit(f, origin, unit, length));
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    SyncForQuery();
    // Bullet calls this once per contact point, so one collider can turn up several times; the
    // search in `found` keeps it to one entry.
    struct Collector : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* world;
        const btCollisionObject* probe;
        std::uint32_t mask;
        bool triggers;
        std::vector<Collider*> found;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ProxyAccepted(*world, proxy, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            // A positive distance is a gap; surfaces that just touch, at 0, count as overlapping.
            if (cp.getDistance() > 0.0f) return 0.0f;
            // The probe can be on either side of the pair; the collider and its child index come
            // from the opposite one.
            bool probeIsA = a->getCollisionObject() == probe;
            ColliderState* c = world->Resolve(probeIsA ? b->getCollisionObject() : a->getCollisionObject(),
                                              probeIsA ? indexB : indexA);
            if (!c || !world->QueryAccepts(*c, mask, triggers)) return 0.0f;
            if (std::find(found.begin(), found.end(), c->collider) == found.end()) found.push_back(c->collider);
            return 0.0f;
        }
    };
    // Negative extents count as positive: (-2, 0, 1) is tested as (2, 0.0001, 1).
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), glm::vec3(kMinimumExtent))));
    box.setMargin(0.0f);
    // Lives on the stack and is never added to the world, so other queries and the simulation do
    // not see it.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(ToBt(glm::normalize(rotation)), ToBt(center)));
    Collector collector;
    collector.world = this;
    collector.probe = &probe;
    collector.mask = layerMask;
    collector.triggers = HitTriggers(*this, triggers);
    _world->contactTest(&probe, collector);
    return std::move(collector.found);
}

// ---- Physics ---------------------------------------------------------------------------------------------------

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    // Cleared first, so a miss or an absent module leaves an empty hit and not the result of an
    // earlier call.
    hit = RaycastHit{};
    PhysicsWorld* w = ActiveWorld();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapBox(center, halfExtents, rotation, layerMask, triggers) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Nothing is stored for later: a pair set before the module exists still collides once it
    // does.
    if (PhysicsWorld* w = ActiveWorld()) {
        w->IgnoreLayerCollision(layerA, layerB, ignore);
    } else {
        Log::Warning("[Physics] IgnoreLayerCollision without a physics module does nothing");
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = ActiveWorld();
    return w && !w->LayersCollide(layerA, layerB);
}

glm::vec3 Physics::Gravity() {
    PhysicsWorld* w = ActiveWorld();
    // Without a module this is the default, whatever SetGravity was given, as that call is then
    // dropped without a warning.
    return w ? w->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(glm::vec3 gravity) {
    if (PhysicsWorld* w = ActiveWorld()) w->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* w = ActiveWorld();
    // Without a module this reports the default, true.
    return !w || w->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = ActiveWorld()) w->queriesHitTriggers = hit;
}

}  // namespace sv

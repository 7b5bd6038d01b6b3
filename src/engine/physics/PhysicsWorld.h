// The physics module's machinery. Included only by the physics .cpp files: it is the one header that sees Bullet.
#pragma once

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace sv {

class CollisionMesh;
class GameObject;
class Rigidbody;
class Transform;

/// A world pose as read back from a transform.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    friend bool operator==(const Pose&, const Pose&) = default;
};

struct BodyState;

/// Tags stored in btCollisionObject::getUserIndex() to tell what its user pointer is.
enum : int { kOwnerCollider = 1, kOwnerBody = 2 };

/// One registered collider and the Bullet objects made for it.
struct ColliderState {
    Collider* collider = nullptr;  ///< Valid while registered: colliders leave the world before they are freed.
    ObjectId id;
    BodyState* body = nullptr;  ///< The registered body it moves with, or nullptr when static.
    int childIndex = -1;        ///< Index in the body's compound shape, or -1 for a standalone object.
    std::size_t listIndex = 0;  ///< Place in PhysicsWorld::_colliderList.

    // The shape as last built.
    ColliderShape shape;
    glm::vec3 scale{1.0f};
    bool isTrigger = false;
    int layer = 0;
    std::shared_ptr<const CollisionMesh> mesh;  ///< Keeps the triangles alive for Bullet.
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;
    std::unique_ptr<btCollisionShape> btShape;  ///< nullptr for a mesh without triangles.
    glm::vec3 offset{0.0f};  ///< Shape centre from the object's origin, in the object's rotated frame, units.

    std::unique_ptr<btRigidBody> object;  ///< The standalone object; nullptr as a compound child or without shape.
    /// The transform's pose as last synced. A static sphere's Bullet object keeps the rotation it had when its centre
    /// last moved (see PhysicsWorld::SyncColliderPose).
    Pose pose;
    Transform* transform = nullptr;  ///< The collider's own transform.
    bool poseDirty = false;          ///< Its transform moved since the last sync.
    bool settingsDirty = false;      ///< Its shape, trigger flag or layer changed since the last step.
    /// The standalone object takes part in Bullet's contact tests until this step has run (see PhysicsWorld::Wake).
    std::uint64_t awakeUntilStep = 0;
    bool awake = false;
    bool fresh = false;  ///< Added since the last step: its settings are still being filled.
    /// Whether its lasting contacts reach a component that may act on them, as worked out at that activity version
    /// (Component::ActivityVersion) with that body: a resting prop is asked at every step.
    bool stayHeard = false;
    std::uint64_t stayHeardVersion = ~std::uint64_t(0);
    const BodyState* stayHeardBody = nullptr;

    /// Solid convex shapes of a simulated body become children of its compound; the rest stand alone.
    bool WantsCompound() const;
    btTransform ShapeWorld() const;
};

/// One registered rigid body.
struct BodyState {
    Rigidbody* body = nullptr;
    Transform* transform = nullptr;  ///< The body's own transform.
    ObjectId id;
    std::size_t listIndex = 0;
    bool simulated = false;                 ///< Not kinematic: Bullet integrates it.
    std::vector<ColliderState*> colliders;  ///< Every collider that moves with it.
    std::vector<ColliderState*> children;   ///< Those in the compound, by child index.

    // Bullet objects of a simulated body.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> object;
    glm::vec3 centerOfMass{0.0f};  ///< In the body's rotated frame, units from its origin.

    std::uint64_t knownVersion = 0;  ///< The transform's pose version as we last left or saw it.
    std::uint64_t shownVersion = 0;  ///< Its version right after the blend was written.
    Pose exact;                      ///< The pose of the last step.
    Pose previous;                   ///< The pose of the step before, for drawing in between.
    bool showing = false;
    bool moved = false;       ///< A kinematic move was applied this step.
    bool teleported = false;  ///< The transform was written directly since the last step.
    bool poseDirty = false;   ///< Added, or its transform moved, since queries last took it in.

    // Settings as last applied.
    bool kinematic = false;
    float mass = 1.0f;
    bool useGravity = true;
    float drag = 0.0f;
    float angularDrag = 0.0f;
};

/// A pair of colliders in contact, keyed by their ids in ascending order (first, second).
struct PairKey {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(const Collider& collider);
    /// Takes in a changed shape at once.
    void RefreshCollider(const Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(const Rigidbody& body);
    /// Colliders below a reparented transform may now move with another body.
    void OnParentChanged(Transform& moved);
    /// A transform that colliders follow has moved.
    void OnPoseChanged(const Transform& t);
    /// A collider's shape or trigger flag changed: it is rebuilt at the next step.
    void OnColliderChanged(const Collider& collider);
    /// An object's layer changed: its colliders are filtered anew at the next step.
    void OnLayerChanged(const GameObject& object);
    /// A body was asked to move or changed its kind: the steps take it in again if it was at rest.
    void WakeBody(const Rigidbody& body);

    Rigidbody* AttachedBody(const Collider& collider) const;
    /// World centre of mass of a registered simulated body; otherwise its transform's position.
    glm::vec3 CenterOfMass(const Rigidbody& body) const;
    const BodyState* FindBody(const Rigidbody& body) const;
    /// The pose steps and queries use for a body: its exact pose, or what the game wrote to its transform since.
    Pose BodyPose(const Rigidbody& body) const;

    /// One physics step of `dt` seconds: moves, simulation, contacts and their callbacks.
    void Step(float dt);
    /// Writes blended poses for drawing; `alpha` 0 is the step before the last, 1 the last.
    void ShowInterpolated(float alpha);
    /// Puts the exact poses back before the next steps, keeping any pose the game wrote meanwhile.
    void RestoreExact();
    /// Takes in transforms written since the last step, so that queries see them.
    void SyncForQuery();

    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       std::uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                      std::uint32_t layerMask, QueryTriggerInteraction triggers);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool LayersCollide(int layerA, int layerB) const;
    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(glm::vec3 gravity);
    bool queriesHitTriggers = true;

    // Used by the Bullet callbacks.
    /// Whether two objects can ever meet, whatever the layers: not two static ones, nor two parts of one body.
    bool PairMayMeet(const btCollisionObject& a, const btCollisionObject& b) const;
    /// Whether they meet under the layer matrix as it stands.
    bool PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const;
    bool PairAllowed(const ColliderState& a, const ColliderState& b) const;
    /// The collider behind a Bullet object; `childIndex` picks the child of a body's compound.
    ColliderState* Resolve(const btCollisionObject* object, int childIndex) const;
    bool QueryAccepts(const ColliderState& c, std::uint32_t layerMask, bool hitTriggers) const;
    /// Whether Bullet's step is running and tests only the pairs with a proxy of `_moving` (see StepBullet).
    bool InBulletStep() const { return _inBulletStep; }
    /// During Bullet's step, whether the proxy belongs to an object it tests.
    bool ProxyTested(const btBroadphaseProxy* proxy) const {
        return std::binary_search(_testedProxies.begin(), _testedProxies.end(), proxy);
    }

private:
    struct Contact {
        glm::vec3 point;
        glm::vec3 normal;  ///< From the pair's second collider into its first.
        float separation;
    };
    /// A point of contact found after a step, with the pair it belongs to.
    struct FoundContact {
        PairKey key;
        std::uint32_t order = 0;  ///< Place among the points found, so that a pair keeps Bullet's order of them.
        ColliderState* first = nullptr;
        ColliderState* second = nullptr;
        Contact contact;
    };
    /// A pair in contact. Its states stay valid while it is listed: a collider leaving the world drops its pairs.
    struct PairRecord {
        PairKey key;
        bool trigger = false;
        ColliderState* first = nullptr;
        ColliderState* second = nullptr;
    };
    /// A point of a contact manifold as GatherContacts took it, before the layer matrix: what the rules and the
    /// pair's key are read from when the manifold is taken again untouched.
    struct ManifoldPoint {
        ColliderState* a = nullptr;
        ColliderState* b = nullptr;
        std::uint64_t keyA = 0;
        std::uint64_t keyB = 0;
        const BodyState* bodyA = nullptr;
        const BodyState* bodyB = nullptr;
        int layerA = 0;
        int layerB = 0;
        Contact contact;  ///< `normal` from b into a.
    };
    /// The points GatherContacts took from one manifold, in _manifoldPoints.
    struct ManifoldRecord {
        const btPersistentManifold* manifold = nullptr;
        const btCollisionObject* body0 = nullptr;
        const btCollisionObject* body1 = nullptr;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    struct SweepRequest {
        ColliderState* mover;
        btTransform from;
        btTransform to;
    };
    struct SweepHit {
        ColliderState* mover;
        ColliderState* other;
        glm::vec3 point;
        glm::vec3 normal;  ///< From `other` toward `mover`.
    };

    /// The colliders on a followed transform and the body on it, if any.
    struct WatchedTransform {
        const PhysicsWorld* world = nullptr;
        std::vector<ColliderState*> colliders;
        BodyState* body = nullptr;
    };

    ColliderState* FindCollider(const Collider& collider) const;
    /// The record of a transform that this world follows, or nullptr.
    WatchedTransform* FindWatched(const Transform& t);
    WatchedTransform& Watch(Transform& t);
    /// Forgets the record once nothing follows its transform.
    void Unwatch(Transform& t);
    BodyState* FindBodyState(const Rigidbody& body) const;
    BodyState* FindBodyFor(const Collider& collider) const;

    void BuildShape(ColliderState& c);
    void Reattach(ColliderState& c);
    void Detach(ColliderState& c);
    void CreateStandalone(ColliderState& c);
    void RemoveStandalone(ColliderState& c);
    void RebuildBody(BodyState& b);
    void DestroyBodyObject(BodyState& b);

    /// Takes in what the game changed on a body since the last step and applies its pending move.
    void SyncBody(BodyState& b, float dt, bool atStep);
    /// Forgets which bodies moved since queries last looked: the step has taken in every body.
    void ClearDirtyBodies();
    void Wake(BodyState& b) { _bodyResting[b.listIndex] = 0; }
    void Rebuild(ColliderState& c);
    void SyncColliderSettings(ColliderState& c);
    void MarkSettingsDirty(ColliderState& c);
    void SyncColliderPose(ColliderState& c, std::vector<SweepRequest>* sweeps);
    void SyncDirtyPoses(std::vector<SweepRequest>* sweeps);
    void Sweep(const SweepRequest& request, std::vector<SweepHit>& out);
    void MoveStandalone(ColliderState& c, bool motion);
    /// Has Bullet test a standalone object's pairs again, from the next step until one step after it stands still.
    void Wake(ColliderState& c);
    /// Sends the objects that stood still through a step back to sleep.
    void SleepSettled();
    /// Bullet's pose of a simulated body: its transform's pose moved to the centre of mass.
    btTransform CenterOfMassTransform(const BodyState& b, const Pose& pose) const;
    void AfterStep(float dt);
    /// Bullet's step, and the bounds of the bodies it moved, with its walks over the objects that are not static
    /// limited to those that can change in it (see `_moving`).
    void StepBullet(float dt);
    void UpdateMovedBounds();
    /// Fills _found with the points of contact after a step, sorted by pair.
    void GatherContacts(const std::vector<SweepHit>& sweeps);
    /// Compares the pairs of _found with those of the step before and calls back what began, lasted and ended.
    void ReportContacts();

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btEmptyShape> _emptyShape;  ///< Stands in for a simulated body without a solid collider.

    std::unordered_map<std::uint64_t, std::unique_ptr<ColliderState>> _colliders;
    std::vector<ColliderState*> _colliderList;  ///< Same states, for iteration.
    std::unordered_map<std::uint64_t, std::unique_ptr<BodyState>> _bodies;
    std::vector<BodyState*> _bodyList;
    /// Beside _bodyList, whether each body is at rest: kinematic, left by the last step where it stood, with nothing
    /// pending and no write to its transform since. A step's and a frame's walks over the bodies pass over
    /// such a one on this flag alone, without reading its state, its component or its transforms, as the track's
    /// resting props are many and every walk would leave them as they are. A write to its transform or to one above
    /// it, a new parent among them (OnPoseChanged), a move request or a change of kind (WakeBody) wake it.
    std::vector<std::uint8_t> _bodyResting;
    /// Bodies added or moved since queries last took them in.
    std::vector<BodyState*> _dirtyBodies;
    std::vector<PairRecord> _pairs;      ///< Pairs in contact after the last step, sorted by key.
    std::vector<PairRecord> _nextPairs;  ///< Kept between steps, as _found is, so that a step allocates nothing.
    std::vector<FoundContact> _found;
    /// The points of each manifold at the last step, by the manifold's place in the dispatcher's list, and the lists
    /// the step fills next. A manifold whose two objects were both left out of the step's contact tests (neither is
    /// among `_moving`) holds the points it held then: they are taken from here rather than from the manifold and
    /// the colliders, which a resting prop's pair would read at every step from memory that drawing has emptied.
    std::vector<ManifoldRecord> _manifolds;
    std::vector<ManifoldPoint> _manifoldPoints;
    std::vector<ManifoldRecord> _nextManifolds;
    std::vector<ManifoldPoint> _nextManifoldPoints;
    /// What follows each watched transform. Each transform holds its record (Transform::PoseWatchRecord), which
    /// stays in place until erased, so that a move reaches its colliders and body without a search.
    std::unordered_map<const Transform*, WatchedTransform> _watched;
    std::vector<ColliderState*> _dirtyPoses;     ///< Colliders whose transform moved since the last sync.
    std::vector<ColliderState*> _dirtySettings;  ///< Colliders whose shape, trigger flag or layer changed.
    std::vector<ColliderState*> _fresh;
    /// Standalone objects Bullet tests. The others stand where their contacts were last found: a pair of two of them
    /// keeps its contacts as they were, so resting props cost the step nothing.
    std::vector<ColliderState*> _awake;
    /// This step's Bullet objects that are not static and may change in it: the simulated bodies and the awake
    /// kinematic objects, by address. Bullet walks every object that is not static several times a step (forces,
    /// gravity, motion, deactivation, islands), reading and writing each; a kinematic one asleep, as a resting prop's
    /// collider is, has no forces, no motion of its own and stays asleep, so those walks leave it as it was.
    std::vector<btRigidBody*> _moving;
    /// The broadphase proxies of `_moving`, by address, while Bullet's step runs. Every other object is a static or
    /// kinematic one asleep, so a pair of two such has nothing to test: Bullet's walks over all the pairs of the world
    /// pass over it on its proxies' addresses, without reading the objects, which a track's resting props would have
    /// them read at every step from memory that drawing has emptied.
    std::vector<const btBroadphaseProxy*> _testedProxies;
    bool _inBulletStep = false;
    /// Storage for the lists a step or a query works through, kept between them so that neither allocates: each
    /// is taken for the length of one pass and handed back empty (a pass begun inside another finds it taken, and
    /// makes do with a list of its own).
    std::vector<BodyState*> _spareBodies;
    std::vector<ColliderState*> _spareColliders;
    std::vector<SweepRequest> _spareRequests;
    std::vector<SweepHit> _spareSweeps;
    std::uint64_t _steps = 0;  ///< Steps begun.

    std::array<std::uint32_t, Physics::kLayerCount> _layerRows{};  ///< Bit b of row a: layers a and b collide.
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    /// Steps until the broadphase trees are rebuilt after many objects came in (0: none due). Objects added one by
    /// one along a track make lopsided trees; Bullet moves new ones into its static tree a step or two later.
    int _rebalanceCountdown = 0;
    int _addedSinceRebalance = 0;
    float _lastDt = 0.02f;
};

}  // namespace sv

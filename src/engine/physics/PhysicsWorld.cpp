#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

constexpr float kConvexMargin = 0.04f;       ///< Units; Bullet's usual margin, kept inside box shapes.
constexpr float kMinimumExtent = 1e-4f;      ///< Units; shapes are never thinner than this.
constexpr float kMinimumMass = 1e-4f;        ///< Kilograms.
constexpr int kRebalanceAfterAdds = 64;      ///< Static objects added before the broadphase trees are rebuilt...
constexpr std::size_t kRebalanceShare = 10;  ///< ...and at least one in this many of all colliders.
constexpr int kContactPoolSize = 256;        ///< Manifolds and pair algorithms each, before the heap is used.
constexpr int kRebalanceDelaySteps = 3;      ///< Bullet settles new objects into its static tree within two steps.

float MinComponent(glm::vec3 v) {
    return std::min({v.x, v.y, v.z});
}
float MaxComponent(glm::vec3 v) {
    return std::max({v.x, v.y, v.z});
}

/// Rejects the pairs that can never meet before Bullet keeps them. Those the layer matrix ignores are kept, and left
/// to the dispatcher.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        return a && b && _world.PairMayMeet(*a, *b);
    }

private:
    const PhysicsWorld& _world;
};

/// Checks the rules, the layer matrix among them, at every step: a pair the matrix ignores gets no contact algorithm,
/// and one made before a rule changed is not processed after it.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, const PhysicsWorld& world)
        : btCollisionDispatcher(configuration), _world(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->isActive() && !b->isActive()) return false;
        return _world.PairAllowed(*a, *b);
    }

    /// Bullet's walk over every pair, calling back only for those with an object the step tests: the others are two
    /// objects asleep, which needsCollision would turn down, so the pair's proxies are read and not its objects.
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        if (!_world.InBulletStep() || info.m_deterministicOverlappingPairs) {
            btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
            return;
        }
        // The near callback neither adds nor removes pairs.
        btBroadphasePairArray& array = pairs->getOverlappingPairArray();
        btNearCallback nearCallback = getNearCallback();
        for (int i = 0; i < array.size(); ++i) {
            btBroadphasePair& pair = array[i];
            if (!_world.ProxyTested(pair.m_pProxy0) && !_world.ProxyTested(pair.m_pProxy1)) continue;
            nearCallback(pair, *this, info);
        }
    }

private:
    const PhysicsWorld& _world;
};

/// Bullet's island pass over the simulated bodies alone. Bullet's own walks every object of the world twice a step
/// to number the simulated ones and to mark the rest as outside any island; static objects keep the marks they were
/// made with and need no walk, and the bodies that can change their kind are marked each step. The simulated
/// bodies are numbered in the order of the world's array, as Bullet numbers them, so the islands and the order the
/// solver takes them in stay as they were.
class IslandManager : public btSimulationIslandManager {
public:
    IslandManager(const btAlignedObjectArray<btRigidBody*>& nonStatic, const PhysicsWorld& world)
        : _nonStatic(nonStatic), _world(world) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher*) override {
        _simulated.clear();
        for (int i = 0; i < _nonStatic.size(); ++i) {
            btRigidBody* body = _nonStatic[i];
            if (!body->isStaticOrKinematicObject()) {
                _simulated.push_back(body);
            } else {
                // A body made kinematic since it was added drops the island it was in, as in Bullet's own pass.
                body->setIslandTag(-1);
                body->setCompanionId(-2);
            }
        }
        std::sort(_simulated.begin(), _simulated.end(), [](const btRigidBody* a, const btRigidBody* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        for (std::size_t i = 0; i < _simulated.size(); ++i) {
            _simulated[i]->setIslandTag(static_cast<int>(i));
            _simulated[i]->setCompanionId(-1);
            _simulated[i]->setHitFraction(1.0f);
        }
        initUnionFind(static_cast<int>(_simulated.size()));
        FindUnions(world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        for (std::size_t i = 0; i < _simulated.size(); ++i) {
            int index = static_cast<int>(i);
            _simulated[i]->setIslandTag(getUnionFind().find(index));
            // Bullet finds the island's objects in the world's array by this.
            getUnionFind().getElement(index).m_sz = _simulated[i]->getWorldArrayIndex();
            _simulated[i]->setCompanionId(-1);
        }
    }

private:
    /// Bullet's findUnions, which joins the islands of two simulated bodies in contact, over the pairs whose two
    /// objects the step tests: the simulated bodies are all among them, so the pairs left out join nothing.
    void FindUnions(btCollisionWorld* world) {
        if (!_world.InBulletStep()) {
            findUnions(nullptr, world);
            return;
        }
        if (_simulated.size() < 2) return;
        const btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphasePair& pair = pairs[i];
            if (!_world.ProxyTested(pair.m_pProxy0) || !_world.ProxyTested(pair.m_pProxy1)) continue;
            auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (a && a->mergesSimulationIslands() && b && b->mergesSimulationIslands()) {
                getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
            }
        }
    }

    const btAlignedObjectArray<btRigidBody*>& _nonStatic;
    const PhysicsWorld& _world;
    std::vector<btRigidBody*> _simulated;  ///< This step's simulated bodies, by their place in the world's array.
};

/// Bullet's world, left to refresh only what it moves itself. Static and kinematic objects get their boxes when
/// they are added or placed (CreateStandalone, MoveStandalone), so a step walks the bodies that are not static
/// rather than every object of the track.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration, const PhysicsWorld& world)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
          _islands(m_nonStaticRigidBodies, world) {
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        m_islandManager = &_islands;
        m_ownsIslandManager = false;
    }
    DynamicsWorld(const DynamicsWorld&) = delete;
    DynamicsWorld& operator=(const DynamicsWorld&) = delete;

    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive() && !body->isKinematicObject()) updateSingleAabb(body);
        }
    }

    /// Steps with Bullet's walks over the objects that are not static limited to those among `moving` (sorted by
    /// address), in the order of Bullet's own list, which the motion of fast bodies and the search for pairs
    /// follow. The list is whole again afterwards.
    void StepAmong(const std::vector<btRigidBody*>& moving, btScalar dt) {
        _allNonStatic.copyFromArray(m_nonStaticRigidBodies);
        m_nonStaticRigidBodies.resize(0);
        for (int i = 0; i < _allNonStatic.size(); ++i) {
            if (std::binary_search(moving.begin(), moving.end(), _allNonStatic[i])) {
                m_nonStaticRigidBodies.push_back(_allNonStatic[i]);
            }
        }
        stepSimulation(dt, 0, dt);
        m_nonStaticRigidBodies.copyFromArray(_allNonStatic);
    }

    /// updateAabbs over the objects among `moving`: the others are kinematic and asleep, and kinematic bounds are
    /// set as they move.
    void UpdateAabbsAmong(const std::vector<btRigidBody*>& moving) {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!std::binary_search(moving.begin(), moving.end(), body)) continue;
            if (body->isActive() && !body->isKinematicObject()) updateSingleAabb(body);
        }
    }

    /// Bullet's solver moves simulated bodies alone: with none in the step and no joints, its pass over every
    /// contact manifold (those a track's resting props keep with the road among them) finds no island, wakes no
    /// static or kinematic object and solves nothing, so it is left out.
    void solveConstraints(btContactSolverInfo& info) override {
        if (getNumConstraints() == 0 && !AnySimulated()) return;
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

protected:
    // Kinematic objects keep their flags from the moment they are added, so Bullet's own list of them suffices.
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
                body->saveKinematicState(timeStep);
            }
        }
    }

private:
    bool AnySimulated() const {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) return true;
        }
        return false;
    }

    IslandManager _islands;
    btAlignedObjectArray<btRigidBody*> _allNonStatic;  ///< Bullet's whole list while a step walks a part of it.
};

std::uint32_t LayerBits(const btCollisionObject& object) {
    if (object.getUserIndex() == kOwnerCollider) {
        return 1u << static_cast<const ColliderState*>(object.getUserPointer())->layer;
    }
    std::uint32_t bits = 0;
    if (object.getUserIndex() == kOwnerBody) {
        for (const ColliderState* c : static_cast<const BodyState*>(object.getUserPointer())->children) {
            bits |= 1u << c->layer;
        }
    }
    return bits;
}

const BodyState* BodyOf(const btCollisionObject& object) {
    if (object.getUserIndex() == kOwnerCollider)
        return static_cast<const ColliderState*>(object.getUserPointer())->body;
    if (object.getUserIndex() == kOwnerBody) return static_cast<const BodyState*>(object.getUserPointer());
    return nullptr;
}

int ClampLayer(int layer) {
    return std::clamp(layer, 0, Physics::kLayerCount - 1);
}

}  // namespace

bool ColliderState::WantsCompound() const {
    return body && body->simulated && !isTrigger && shape.kind != ColliderShapeKind::Mesh && btShape;
}

btTransform ColliderState::ShapeWorld() const {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * offset));
}

PhysicsWorld::PhysicsWorld() {
    _layerRows.fill(0xFFFFFFFFu);
    // Pools for the contact manifolds and pair algorithms alive at once: a race has some dozens, and a pool that
    // runs out takes more from the heap. Bullet's default of 4,096 each holds 4 MB for ever.
    btDefaultCollisionConstructionInfo construction;
    construction.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    construction.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    _configuration = std::make_unique<btDefaultCollisionConfiguration>(construction);
    // Several contact points from the first touch, so that a box landing flat on a mesh stays flat.
    _configuration->setConvexConvexMultipointIterations();
    _configuration->setPlaneConvexMultipointIterations();
    _dispatcher = std::make_unique<Dispatcher>(_configuration.get(), *this);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    // The static tree is rebuilt whole once a track's colliders are in (see _rebalanceCountdown). Bullet would also
    // reinsert a hundredth of its leaves every step, work that grows with the track and that a balanced tree does
    // not need (see StepBullet, which leaves out the one leaf a step this still asks for).
    _broadphase->m_fupdates = 0;
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _configuration.get(),
                                             *this);
    _filter = std::make_unique<PairFilter>(*this);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(ToBt(_gravity));
    // Static and kinematic colliders are many and rarely move: their boxes are refreshed when they do.
    _world->setForceUpdateAllAabbs(false);
    _emptyShape = std::make_unique<btEmptyShape>();
}

PhysicsWorld::~PhysicsWorld() {
    for (ColliderState* c : _colliderList) RemoveStandalone(*c);
    for (BodyState* b : _bodyList) DestroyBodyObject(*b);
    // Transforms still followed keep no record of a world that is gone.
    for (auto& [t, watched] : _watched) const_cast<Transform*>(t)->SetPoseWatched(false);
}

// ---- Registration ----------------------------------------------------------------------------------------------

ColliderState* PhysicsWorld::FindCollider(const Collider& collider) const {
    auto it = _colliders.find(collider.Id().Key());
    return it == _colliders.end() ? nullptr : it->second.get();
}

PhysicsWorld::WatchedTransform* PhysicsWorld::FindWatched(const Transform& t) {
    // A transform holds the record of the world that marked it last; another world's search finds its own.
    auto* record = static_cast<WatchedTransform*>(t.PoseWatchRecord());
    if (record && record->world == this) return record;
    auto it = _watched.find(&t);
    return it == _watched.end() ? nullptr : &it->second;
}

PhysicsWorld::WatchedTransform& PhysicsWorld::Watch(Transform& t) {
    WatchedTransform& record = _watched[&t];
    record.world = this;
    t.SetPoseWatched(true, &record);
    return record;
}

void PhysicsWorld::Unwatch(Transform& t) {
    auto it = _watched.find(&t);
    if (it == _watched.end() || !it->second.colliders.empty() || it->second.body) return;
    t.SetPoseWatched(false);
    _watched.erase(it);
}

BodyState* PhysicsWorld::FindBodyState(const Rigidbody& body) const {
    auto it = _bodies.find(body.Id().Key());
    return it == _bodies.end() ? nullptr : it->second.get();
}

const BodyState* PhysicsWorld::FindBody(const Rigidbody& body) const {
    return FindBodyState(body);
}

BodyState* PhysicsWorld::FindBodyFor(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) {
            if (BodyState* b = FindBodyState(*rb)) return b;
        }
    }
    return nullptr;
}

Pose PhysicsWorld::BodyPose(const Rigidbody& body) const {
    const Transform& t = body.transform();
    const BodyState* b = FindBodyState(body);
    if (!b || (!b->showing && t.PoseVersion() != b->knownVersion)) return ReadPose(t);
    return b->exact;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    ColliderState* c = FindCollider(collider);
    return c && c->body ? c->body->body : nullptr;
}

glm::vec3 PhysicsWorld::CenterOfMass(const Rigidbody& body) const {
    if (BodyState* b = FindBodyState(body)) {
        if (b->object) return ToGlm(b->object->getCenterOfMassPosition());
        return b->exact.position;
    }
    return body.transform().Position();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (FindCollider(collider)) return;
    auto owned = std::make_unique<ColliderState>();
    ColliderState& c = *owned;
    const Transform& t = collider.transform();
    c.collider = &collider;
    c.id = collider.Id();
    c.shape = collider.Shape();
    c.scale = t.LossyScale();
    c.isTrigger = collider.IsTrigger();
    c.layer = ClampLayer(collider.gameObject().Layer());
    c.pose = ReadPose(t);
    c.transform = &collider.transform();
    c.listIndex = _colliderList.size();
    _colliderList.push_back(&c);
    _colliders.emplace(c.id.Key(), std::move(owned));
    Watch(*c.transform).colliders.push_back(&c);
    c.fresh = true;
    _fresh.push_back(&c);
    BuildShape(c);
    Reattach(c);
}

void PhysicsWorld::RemoveCollider(const Collider& collider) {
    ColliderState* c = FindCollider(collider);
    if (!c) return;
    Detach(*c);
    std::uint64_t key = c->id.Key();
    std::erase_if(_pairs, [key](const PairRecord& pair) { return pair.key.first == key || pair.key.second == key; });
    if (WatchedTransform* watched = FindWatched(*c->transform)) {
        std::erase(watched->colliders, c);
        Unwatch(*c->transform);
    }
    if (c->poseDirty) std::erase(_dirtyPoses, c);
    if (c->settingsDirty) std::erase(_dirtySettings, c);
    if (c->fresh) std::erase(_fresh, c);
    ColliderState* last = _colliderList.back();
    _colliderList[c->listIndex] = last;
    last->listIndex = c->listIndex;
    _colliderList.pop_back();
    _colliders.erase(key);
}

void PhysicsWorld::RefreshCollider(const Collider& collider) {
    if (ColliderState* c = FindCollider(collider)) Rebuild(*c);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (FindBodyState(body)) return;
    auto owned = std::make_unique<BodyState>();
    BodyState& b = *owned;
    b.body = &body;
    b.transform = &body.transform();
    b.id = body.Id();
    b.kinematic = body.IsKinematic();
    b.simulated = !body.IsKinematic();
    b.mass = body.mass;
    b.useGravity = body.useGravity;
    b.drag = body.drag;
    b.angularDrag = body.angularDrag;
    b.exact = b.previous = ReadPose(body.transform());
    b.knownVersion = body.transform().PoseVersion();
    b.listIndex = _bodyList.size();
    _bodyList.push_back(&b);
    _bodyResting.push_back(0);
    _bodies.emplace(b.id.Key(), std::move(owned));
    Watch(*b.transform).body = &b;
    // Its kind is most often set right after it is added: the next query takes that in.
    b.poseDirty = true;
    _dirtyBodies.push_back(&b);
    // Colliders already in the world below this body now move with it.
    for (Collider* collider : body.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (ColliderState* c = FindCollider(*collider)) Reattach(*c);
    }
    RebuildBody(b);
}

void PhysicsWorld::RemoveBody(const Rigidbody& body) {
    auto it = _bodies.find(body.Id().Key());
    if (it == _bodies.end()) return;
    std::unique_ptr<BodyState> owned = std::move(it->second);
    _bodies.erase(it);
    BodyState& b = *owned;
    DestroyBodyObject(b);
    if (WatchedTransform* watched = FindWatched(*b.transform); watched && watched->body == &b) {
        watched->body = nullptr;
        Unwatch(*b.transform);
    }
    if (b.poseDirty) std::erase(_dirtyBodies, &b);
    BodyState* last = _bodyList.back();
    _bodyList[b.listIndex] = last;
    _bodyResting[b.listIndex] = _bodyResting.back();
    last->listIndex = b.listIndex;
    _bodyList.pop_back();
    _bodyResting.pop_back();
    // Its colliders fall back to the next body above, or become static.
    std::vector<ColliderState*> colliders = b.colliders;
    for (ColliderState* c : colliders) {
        c->body = nullptr;
        c->childIndex = -1;
    }
    b.colliders.clear();
    b.children.clear();
    for (ColliderState* c : colliders) Reattach(*c);
}

void PhysicsWorld::OnParentChanged(Transform& moved) {
    for (Collider* collider : moved.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (ColliderState* c = FindCollider(*collider)) Reattach(*c);
    }
}

// ---- Shapes and Bullet objects ---------------------------------------------------------------------------------

void PhysicsWorld::BuildShape(ColliderState& c) {
    c.btShape.reset();
    c.meshShape.reset();
    c.meshArray.reset();
    c.mesh.reset();
    const ColliderShape& s = c.shape;
    glm::vec3 k = glm::abs(c.scale);
    c.offset = s.center * c.scale;
    switch (s.kind) {
        case ColliderShapeKind::Box: {
            glm::vec3 half = glm::max(glm::abs(s.size) * k * 0.5f, glm::vec3(kMinimumExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(std::min(kConvexMargin, MinComponent(half) * 0.5f));
            c.btShape = std::move(box);
            break;
        }
        case ColliderShapeKind::Sphere:
            c.btShape = std::make_unique<btSphereShape>(std::max(std::abs(s.radius) * MaxComponent(k), kMinimumExtent));
            break;
        case ColliderShapeKind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float radial = 0.0f;
            for (int i = 0; i < 3; ++i) {
                if (i != axis) radial = std::max(radial, k[i]);
            }
            float r = std::max(std::abs(s.radius) * radial, kMinimumExtent);
            float cylinder = std::max(std::abs(s.height) * k[axis] - 2.0f * r, 0.0f);
            if (axis == 0) {
                c.btShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            } else if (axis == 1) {
                c.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
            } else {
                c.btShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            }
            break;
        }
        case ColliderShapeKind::Mesh: {
            auto* meshCollider = dynamic_cast<MeshCollider*>(c.collider);
            if (!meshCollider || !meshCollider->sharedMesh() || meshCollider->sharedMesh()->TriangleCount() == 0) {
                break;
            }
            c.mesh = meshCollider->sharedMesh();
            const CollisionMesh& mesh = *c.mesh;
            // Bullet reads the shared arrays in place and never writes them.
            c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                mesh.TriangleCount(), reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh.Indices().data())),
                static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(mesh.Positions().size()),
                const_cast<btScalar*>(&mesh.Positions()[0].x), static_cast<int>(sizeof(glm::vec3)));
            c.meshShape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
            c.btShape = std::make_unique<btScaledBvhTriangleMeshShape>(c.meshShape.get(), ToBt(c.scale));
            break;
        }
    }
}

void PhysicsWorld::CreateStandalone(ColliderState& c) {
    if (!c.btShape) return;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.btShape.get());
    c.object = std::make_unique<btRigidBody>(info);
    int flags =
        c.object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kOwnerCollider);
    btTransform w = c.ShapeWorld();
    c.object->setWorldTransform(w);
    c.object->setInterpolationWorldTransform(w);
    _world->addRigidBody(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    Wake(c);
    // Moving objects settle by themselves; a track's static colliders come in bulk and in a row.
    if (!c.body && ++_addedSinceRebalance >= kRebalanceAfterAdds &&
        static_cast<std::size_t>(_addedSinceRebalance) * kRebalanceShare >= _colliderList.size()) {
        _rebalanceCountdown = kRebalanceDelaySteps;
    }
}

void PhysicsWorld::RemoveStandalone(ColliderState& c) {
    if (!c.object) return;
    if (c.awake) {
        std::erase(_awake, &c);
        c.awake = false;
    }
    _world->removeRigidBody(c.object.get());
    c.object.reset();
}

void PhysicsWorld::Detach(ColliderState& c) {
    RemoveStandalone(c);
    BodyState* b = c.body;
    if (!b) return;
    bool wasChild = c.childIndex >= 0;
    std::erase(b->colliders, &c);
    c.body = nullptr;
    c.childIndex = -1;
    if (wasChild) RebuildBody(*b);
}

void PhysicsWorld::Reattach(ColliderState& c) {
    BodyState* target = FindBodyFor(*c.collider);
    Detach(c);
    c.body = target;
    if (target) target->colliders.push_back(&c);
    if (c.WantsCompound()) {
        RebuildBody(*target);
    } else {
        CreateStandalone(c);
    }
}

btTransform PhysicsWorld::CenterOfMassTransform(const BodyState& b, const Pose& pose) const {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position + pose.rotation * b.centerOfMass));
}

void PhysicsWorld::DestroyBodyObject(BodyState& b) {
    if (b.object) {
        _world->removeRigidBody(b.object.get());
        b.object.reset();
    }
    b.compound.reset();
}

void PhysicsWorld::RebuildBody(BodyState& b) {
    DestroyBodyObject(b);
    for (ColliderState* c : b.children) c->childIndex = -1;
    b.children.clear();
    b.centerOfMass = glm::vec3(0.0f);
    if (!b.simulated) return;

    for (ColliderState* c : b.colliders) {
        if (!c->WantsCompound()) continue;
        c->childIndex = static_cast<int>(b.children.size());
        b.children.push_back(c);
    }
    // Centre of mass: the children's centres weighed by the volume of their boxes.
    glm::quat inverse = glm::inverse(b.exact.rotation);
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (ColliderState* c : b.children) {
        btVector3 min, max;
        c->btShape->getAabb(btTransform::getIdentity(), min, max);
        float volume = std::max((max - min).x() * (max - min).y() * (max - min).z(), 1e-9f);
        glm::vec3 world = c->pose.position + c->pose.rotation * c->offset;
        sum += inverse * (world - b.exact.position) * volume;
        total += volume;
    }
    if (total > 0.0f) b.centerOfMass = sum / total;

    btTransform bodyWorld = CenterOfMassTransform(b, b.exact);
    btCollisionShape* shape = _emptyShape.get();
    float mass = std::max(b.mass, kMinimumMass);
    btVector3 inertia(mass, mass, mass);
    if (!b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>();
        btTransform toLocal = bodyWorld.inverse();
        for (ColliderState* c : b.children) b.compound->addChildShape(toLocal * c->ShapeWorld(), c->btShape.get());
        b.compound->calculateLocalInertia(mass, inertia);
        shape = b.compound.get();
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_linearDamping = std::clamp(b.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(b.angularDrag, 0.0f, 1.0f);
    info.m_startWorldTransform = bodyWorld;
    b.object = std::make_unique<btRigidBody>(info);
    b.object->setUserPointer(&b);
    b.object->setUserIndex(kOwnerBody);
    b.object->setFlags(b.object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.compound) {
        // Fast debris must not pass through thin ground between steps.
        btVector3 min, max;
        b.compound->getAabb(btTransform::getIdentity(), min, max);
        float thinnest = std::min({(max - min).x(), (max - min).y(), (max - min).z()});
        b.object->setCcdMotionThreshold(thinnest * 0.5f);
        b.object->setCcdSweptSphereRadius(thinnest * 0.2f);
    } else {
        b.object->setCollisionFlags(b.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    _world->addRigidBody(b.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.object->setGravity(b.useGravity ? ToBt(_gravity) : btVector3(0, 0, 0));
    b.object->setLinearVelocity(ToBt(b.body->_state.velocity));
    b.object->setAngularVelocity(ToBt(b.body->_state.angularVelocity));
    b.object->activate(true);
}

// ---- Stepping --------------------------------------------------------------------------------------------------

void PhysicsWorld::StepBullet(float dt) {
    _moving.clear();
    for (std::size_t i = 0; i < _bodyList.size(); ++i) {
        if (!_bodyResting[i] && _bodyList[i]->object) _moving.push_back(_bodyList[i]->object.get());
    }
    // A kinematic object outside this list was sent to sleep by SleepSettled, and only Wake wakes one.
    for (ColliderState* c : _awake) {
        if (c->object) _moving.push_back(c->object.get());
    }
    std::sort(_moving.begin(), _moving.end());
    _testedProxies.clear();
    for (const btRigidBody* object : _moving) {
        if (object->getBroadphaseHandle()) _testedProxies.push_back(object->getBroadphaseHandle());
    }
    std::sort(_testedProxies.begin(), _testedProxies.end());
    // Bullet would take a leaf of the static tree out and insert it again at every step for as long as its count
    // of leaves to revisit, renewed whenever an object comes to rest, lasts: a walk from the root and back over
    // nodes that drawing has put out of the caches. The tree is rebuilt whole once the track is in, and an object
    // coming to rest joins it by insertion.
    _broadphase->m_fixedleft = 0;
    _inBulletStep = true;
    static_cast<DynamicsWorld&>(*_world).StepAmong(_moving, dt);
    _inBulletStep = false;
}

void PhysicsWorld::UpdateMovedBounds() {
    static_cast<DynamicsWorld&>(*_world).UpdateAabbsAmong(_moving);
}

// ---- Rules -----------------------------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= Physics::kLayerCount || layerB < 0 || layerB >= Physics::kLayerCount) {
        Log::Error("[Physics] IgnoreLayerCollision: layers {} and {} must lie in 0..{}", layerA, layerB,
                   Physics::kLayerCount - 1);
        return;
    }
    bool before = LayersCollide(layerA, layerB);
    if (ignore) {
        _layerRows[layerA] &= ~(1u << layerB);
        _layerRows[layerB] &= ~(1u << layerA);
    } else {
        _layerRows[layerA] |= 1u << layerB;
        _layerRows[layerB] |= 1u << layerA;
    }
    // The broadphase keeps the pairs of ignored layers, so a change rebuilds nothing: the dispatcher and the
    // contacts read the rules at every step. Pairs of objects at rest that may meet again are tested at the next.
    if (before || !LayersCollide(layerA, layerB)) return;
    for (ColliderState* c : _colliderList) {
        if (c->layer == layerA || c->layer == layerB) {
            Wake(*c);
            if (c->childIndex >= 0 && c->body->object) c->body->object->activate(true);
        }
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return (_layerRows[ClampLayer(layerA)] >> ClampLayer(layerB)) & 1u;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    for (BodyState* b : _bodyList) {
        if (b->object && b->useGravity) {
            b->object->setGravity(ToBt(gravity));
            b->object->activate(true);
        }
    }
}

bool PhysicsWorld::PairMayMeet(const btCollisionObject& a, const btCollisionObject& b) const {
    const BodyState* bodyA = BodyOf(a);
    const BodyState* bodyB = BodyOf(b);
    // Static colliders never meet each other; the parts of one body never meet.
    return (bodyA || bodyB) && bodyA != bodyB;
}

bool PhysicsWorld::PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const {
    if (!PairMayMeet(a, b)) return false;
    std::uint32_t layersA = LayerBits(a);
    std::uint32_t layersB = LayerBits(b);
    for (int layer = 0; layer < Physics::kLayerCount; ++layer) {
        if (((layersA >> layer) & 1u) && (_layerRows[layer] & layersB)) return true;
    }
    return false;
}

bool PhysicsWorld::PairAllowed(const ColliderState& a, const ColliderState& b) const {
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    return LayersCollide(a.layer, b.layer);
}

ColliderState* PhysicsWorld::Resolve(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == kOwnerCollider) return static_cast<ColliderState*>(object->getUserPointer());
    if (object->getUserIndex() == kOwnerBody) {
        auto* b = static_cast<BodyState*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
        if (b->children.size() == 1) return b->children[0];
    }
    return nullptr;
}

bool PhysicsWorld::QueryAccepts(const ColliderState& c, std::uint32_t layerMask, bool hitTriggers) const {
    return ((layerMask >> c.layer) & 1u) && (hitTriggers || !c.isTrigger);
}

}  // namespace sv

// The physics step: what the game wrote, pending kinematic moves, simulation, and the poses shown for drawing.
#include <algorithm>

#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

bool RotationsClose(const btQuaternion& a, const btQuaternion& b, float tolerance) {
    // q and -q are the same rotation.
    return std::abs(std::abs(a.dot(b)) - 1.0f) <= tolerance;
}

constexpr float kChildPoseTolerance = 1e-4f;  ///< Units, and quaternion dot product, a compound child may drift.
constexpr float kMinimumSweep = 1e-6f;        ///< Units; kinematic moves shorter than this are not swept.

/// Collects every collider that a shape sweeping from one pose to another touches, earliest hit per collider.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    struct Hit {
        ColliderState* other;
        float fraction;
        glm::vec3 point;
        glm::vec3 normal;
    };

    SweepCollector(const PhysicsWorld& world, const ColliderState& mover) : _world(world), _mover(mover) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object && _mover.object && _world.PairAllowed(*_mover.object, *object);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A shape that starts in contact was reported by the step before.
        if (result.m_hitFraction <= 0.0f) return m_closestHitFraction;
        int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* other = _world.Resolve(result.m_hitCollisionObject, part);
        if (!other || !_world.PairAllowed(_mover, *other)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.other == other; });
        Hit hit{other, result.m_hitFraction, ToGlm(result.m_hitPointLocal), glm::normalize(ToGlm(normal))};
        if (it == hits.end()) {
            hits.push_back(hit);
        } else if (hit.fraction < it->fraction) {
            *it = hit;
        }
        return m_closestHitFraction;  // Keep looking: every collider along the way counts.
    }

    std::vector<Hit> hits;

private:
    const PhysicsWorld& _world;
    const ColliderState& _mover;
};

/// An empty list with the storage of `spare`, which is left without any: see PhysicsWorld::_spareBodies.
template <class T>
std::vector<T> Borrow(std::vector<T>& spare) {
    std::vector<T> list;
    list.swap(spare);
    list.clear();
    return list;
}

/// Hands the storage of a borrowed list back, unless a pass begun inside this one gave back a larger one.
template <class T>
void GiveBack(std::vector<T>& list, std::vector<T>& spare) {
    if (list.capacity() < spare.capacity()) return;
    list.clear();
    spare.swap(list);
}

glm::vec3 AngularVelocity(glm::quat from, glm::quat to, float dt) {
    glm::quat delta = to * glm::inverse(from);
    if (delta.w < 0.0f) delta = -delta;
    float angle = 2.0f * std::acos(std::clamp(delta.w, -1.0f, 1.0f));
    float s = std::sqrt(std::max(0.0f, 1.0f - delta.w * delta.w));
    if (s < 1e-6f || dt <= 0.0f) return glm::vec3(0.0f);
    return glm::vec3(delta.x, delta.y, delta.z) / s * (angle / dt);
}

}  // namespace

void PhysicsWorld::SyncBody(BodyState& b, float dt, bool atStep) {
    Rigidbody& rb = *b.body;
    Transform& t = rb.transform();
    auto& st = rb._state;

    if (rb.IsKinematic() != b.kinematic) {
        b.kinematic = rb.IsKinematic();
        b.simulated = !b.kinematic;
        if (b.kinematic) {
            st.velocity = st.angularVelocity = glm::vec3(0.0f);
        }
        std::vector<ColliderState*> colliders = b.colliders;
        for (ColliderState* c : colliders) Reattach(*c);
        RebuildBody(b);
    }
    if (b.object &&
        (rb.mass != b.mass || rb.useGravity != b.useGravity || rb.drag != b.drag || rb.angularDrag != b.angularDrag)) {
        b.mass = rb.mass;
        b.useGravity = rb.useGravity;
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        RebuildBody(b);
    }

    if (atStep) {
        // A write to the transform after a move was requested cancels the move.
        if (st.pendingPosition && st.pendingPosition->atVersion != t.PoseVersion()) st.pendingPosition.reset();
        if (st.pendingRotation && st.pendingRotation->atVersion != t.PoseVersion()) st.pendingRotation.reset();
    }
    if (t.PoseVersion() != b.knownVersion) {
        Pose now = ReadPose(t);
        b.exact = b.previous = now;
        b.knownVersion = t.PoseVersion();
        b.teleported = true;
        if (b.object) {
            btTransform w = CenterOfMassTransform(b, now);
            b.object->setWorldTransform(w);
            b.object->setInterpolationWorldTransform(w);
            b.object->activate(true);
        }
    }
    if (!atStep) return;

    if (st.pendingPosition || st.pendingRotation) {
        Pose target{st.pendingPosition ? st.pendingPosition->value : b.exact.position,
                    st.pendingRotation ? st.pendingRotation->value : b.exact.rotation};
        st.pendingPosition.reset();
        st.pendingRotation.reset();
        t.SetPositionAndRotation(target.position, target.rotation);
        b.previous = b.exact;
        b.exact = ReadPose(t);
        b.knownVersion = t.PoseVersion();
        if (b.object) {
            // A simulated body is placed, not swept.
            btTransform w = CenterOfMassTransform(b, b.exact);
            b.object->setWorldTransform(w);
            b.object->setInterpolationWorldTransform(w);
            b.object->activate(true);
            b.teleported = true;
        } else {
            b.moved = true;
        }
    }

    if (b.object) {
        btVector3 v = b.object->getLinearVelocity();
        if (st.setVelocity) v = ToBt(*st.setVelocity);
        if (st.setAngularVelocity) b.object->setAngularVelocity(ToBt(*st.setAngularVelocity));
        v += ToBt(st.velocityChange + st.accelerationSum * dt);
        if (st.setVelocity || st.setAngularVelocity || st.velocityChange != glm::vec3(0.0f) ||
            st.accelerationSum != glm::vec3(0.0f)) {
            b.object->setLinearVelocity(v);
            b.object->activate(true);
        }
    }
    st.setVelocity.reset();
    st.setAngularVelocity.reset();
    st.velocityChange = st.accelerationSum = glm::vec3(0.0f);
}

void PhysicsWorld::MoveStandalone(ColliderState& c, bool motion) {
    btTransform w = c.ShapeWorld();
    c.object->setWorldTransform(w);
    // A kinematic object keeps its last step's pose as the interpolation pose, so the step derives its velocity.
    if (!motion) c.object->setInterpolationWorldTransform(w);
    _world->updateSingleAabb(c.object.get());
    Wake(c);
}

void PhysicsWorld::Wake(ColliderState& c) {
    if (!c.object) return;
    // Bullet would send a slow kinematic object to sleep by itself, and never wakes a static one.
    c.object->forceActivationState(c.body ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Two steps: a move between steps is tested at the next one, and the step after it sees the object at rest.
    c.awakeUntilStep = _steps + 2;
    if (c.awake) return;
    c.awake = true;
    _awake.push_back(&c);
}

void PhysicsWorld::SleepSettled() {
    std::erase_if(_awake, [this](ColliderState* c) {
        if (c->awakeUntilStep > _steps) return false;
        c->object->forceActivationState(ISLAND_SLEEPING);
        c->awake = false;
        return true;
    });
}

void PhysicsWorld::Rebuild(ColliderState& c) {
    Detach(c);
    const Transform& t = *c.transform;
    c.shape = c.collider->Shape();
    c.scale = t.LossyScale();
    c.isTrigger = c.collider->IsTrigger();
    c.layer = std::clamp(c.collider->gameObject().Layer(), 0, Physics::kLayerCount - 1);
    c.pose = ReadPose(t);
    BuildShape(c);
    Reattach(c);
}

void PhysicsWorld::SyncColliderSettings(ColliderState& c) {
    Collider& collider = *c.collider;
    if (!(collider.Shape() == c.shape) || collider.IsTrigger() != c.isTrigger) {
        Rebuild(c);
        return;
    }
    int layer = std::clamp(collider.gameObject().Layer(), 0, Physics::kLayerCount - 1);
    if (layer == c.layer) return;
    c.layer = layer;
    if (c.childIndex >= 0) {
        RebuildBody(*c.body);
    } else {
        RemoveStandalone(c);
        CreateStandalone(c);
    }
}

void PhysicsWorld::MarkSettingsDirty(ColliderState& c) {
    if (c.settingsDirty) return;
    c.settingsDirty = true;
    _dirtySettings.push_back(&c);
}

void PhysicsWorld::OnColliderChanged(const Collider& collider) {
    if (ColliderState* c = FindCollider(collider)) MarkSettingsDirty(*c);
}

void PhysicsWorld::OnLayerChanged(const GameObject& object) {
    if (WatchedTransform* watched = FindWatched(object.transform())) {
        for (ColliderState* c : watched->colliders) MarkSettingsDirty(*c);
    }
}

void PhysicsWorld::OnPoseChanged(const Transform& t) {
    WatchedTransform* watched = FindWatched(t);
    if (!watched) return;
    if (watched->body) Wake(*watched->body);
    for (ColliderState* c : watched->colliders) {
        if (c->poseDirty) continue;
        c->poseDirty = true;
        _dirtyPoses.push_back(c);
    }
    if (BodyState* b = watched->body; b && !b->poseDirty) {
        b->poseDirty = true;
        _dirtyBodies.push_back(b);
    }
}

void PhysicsWorld::WakeBody(const Rigidbody& body) {
    // The body's transform holds its record: no search.
    if (WatchedTransform* watched = FindWatched(body.transform());
        watched && watched->body && watched->body->body == &body) {
        Wake(*watched->body);
    } else if (BodyState* b = FindBodyState(body)) {
        Wake(*b);
    }
}

void PhysicsWorld::ClearDirtyBodies() {
    for (BodyState* b : _dirtyBodies) b->poseDirty = false;
    _dirtyBodies.clear();
}

void PhysicsWorld::SyncDirtyPoses(std::vector<SweepRequest>* sweeps) {
    std::vector<ColliderState*> dirty = Borrow(_spareColliders);
    dirty.swap(_dirtyPoses);
    for (ColliderState* c : dirty) {
        if (c->body && c->body->showing) {
            _dirtyPoses.push_back(c);  // Between steps such a body shows a blend, not its exact pose.
            continue;
        }
        c->poseDirty = false;
        SyncColliderPose(*c, sweeps);
    }
    GiveBack(dirty, _spareColliders);
}

void PhysicsWorld::SyncColliderPose(ColliderState& c, std::vector<SweepRequest>* sweeps) {
    const Transform& t = *c.transform;
    if (t.LossyScale() != c.scale) {
        Rebuild(c);
        return;
    }
    Pose now = ReadPose(t);
    if (now == c.pose) return;
    // A static sphere turned about its own centre stands as it stood: Bullet reads nothing of a sphere's rotation
    // for its bounds, contacts, rays or sweeps, and the spinning pick-ups turn so every frame.
    const bool turnedInPlace = !c.body && c.shape.kind == ColliderShapeKind::Sphere &&
                               now.position + now.rotation * c.offset == c.pose.position + c.pose.rotation * c.offset;
    c.pose = now;
    if (turnedInPlace) return;
    if (c.childIndex >= 0) {
        // Moving with its body changes nothing; moving within it reshapes the body.
        btTransform local = CenterOfMassTransform(*c.body, c.body->exact).inverse() * c.ShapeWorld();
        const btTransform& held = c.body->compound->getChildTransform(c.childIndex);
        if ((local.getOrigin() - held.getOrigin()).length() > kChildPoseTolerance ||
            !RotationsClose(local.getRotation(), held.getRotation(), kChildPoseTolerance)) {
            RebuildBody(*c.body);
        }
        return;
    }
    if (!c.object) return;
    bool motion = c.body && !c.body->teleported;
    btTransform from = c.object->getWorldTransform();
    MoveStandalone(c, motion);
    if (sweeps && motion && c.body->moved && !c.isTrigger && c.shape.kind != ColliderShapeKind::Mesh) {
        sweeps->push_back({&c, from, c.object->getWorldTransform()});
    }
}

void PhysicsWorld::Sweep(const SweepRequest& request, std::vector<SweepHit>& out) {
    ColliderState& mover = *request.mover;
    if ((request.to.getOrigin() - request.from.getOrigin()).length() < kMinimumSweep &&
        RotationsClose(request.from.getRotation(), request.to.getRotation(), kMinimumSweep)) {
        return;
    }
    SweepCollector collector(*this, mover);
    _world->convexSweepTest(static_cast<const btConvexShape*>(mover.btShape.get()), request.from, request.to, collector,
                            0.0f);
    for (const auto& hit : collector.hits) out.push_back({&mover, hit.other, hit.point, hit.normal});
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0.0f) return;
    ++_steps;
    _lastDt = dt;
    if (_rebalanceCountdown > 0 && --_rebalanceCountdown == 0) {
        _broadphase->optimize();
        _addedSinceRebalance = 0;
    }
    std::vector<BodyState*> bodies = Borrow(_spareBodies);
    for (std::size_t i = 0; i < _bodyList.size(); ++i) {
        if (!_bodyResting[i]) bodies.push_back(_bodyList[i]);
    }
    for (BodyState* b : bodies) SyncBody(*b, dt, true);
    GiveBack(bodies, _spareBodies);
    std::vector<SweepRequest> requests = Borrow(_spareRequests);
    // Settings and poses come in as their colliders, objects and transforms report changes.
    std::vector<ColliderState*> changed = Borrow(_spareColliders);
    changed.swap(_dirtySettings);
    for (ColliderState* c : changed) {
        c->settingsDirty = false;
        SyncColliderSettings(*c);
    }
    GiveBack(changed, _spareColliders);
    for (ColliderState* c : _fresh) c->fresh = false;
    _fresh.clear();
    SyncDirtyPoses(&requests);
    // Sweep once every object stands at its new pose, so that kinematic bodies meet each other where they are.
    std::vector<SweepHit> sweeps = Borrow(_spareSweeps);
    for (const SweepRequest& r : requests) Sweep(r, sweeps);
    GiveBack(requests, _spareRequests);

    StepBullet(dt);
    SleepSettled();
    AfterStep(dt);
    // Every body was taken in above, and the poses the step wrote are known; the callbacks may move bodies again.
    ClearDirtyBodies();
    UpdateMovedBounds();

    GatherContacts(sweeps);
    GiveBack(sweeps, _spareSweeps);
    ReportContacts();
}

void PhysicsWorld::AfterStep(float dt) {
    for (std::size_t i = 0; i < _bodyList.size(); ++i) {
        if (_bodyResting[i]) continue;
        BodyState* b = _bodyList[i];
        Rigidbody& rb = *b->body;
        auto& st = rb._state;
        if (b->object) {
            if (b->object->isActive()) {
                const btTransform& w = b->object->getWorldTransform();
                glm::quat q = ToGlm(w.getRotation());
                glm::vec3 p = ToGlm(w.getOrigin()) - q * b->centerOfMass;
                rb.transform().SetPositionAndRotation(p, q);
                b->previous = b->exact;
                b->exact = ReadPose(rb.transform());
                b->knownVersion = rb.transform().PoseVersion();
            } else {
                b->previous = b->exact;
            }
            st.velocity = ToGlm(b->object->getLinearVelocity());
            st.angularVelocity = ToGlm(b->object->getAngularVelocity());
            // Its standalone colliders (triggers, meshes) follow at the next sync: moving it marked them.
        } else {
            if (b->moved) {
                st.velocity = (b->exact.position - b->previous.position) / dt;
                st.angularVelocity = AngularVelocity(b->previous.rotation, b->exact.rotation, dt);
            } else {
                // Left where it stood: the next steps would find it so until something wakes it.
                if (!b->teleported) {
                    b->previous = b->exact;
                    _bodyResting[i] = b->kinematic && !b->showing;
                }
                st.velocity = st.angularVelocity = glm::vec3(0.0f);
            }
        }
        b->moved = false;
        b->teleported = false;
    }
}

void PhysicsWorld::ShowInterpolated(float alpha) {
    for (std::size_t i = 0; i < _bodyList.size(); ++i) {
        if (_bodyResting[i]) continue;
        BodyState* b = _bodyList[i];
        // Poses first: resting bodies are many, and the test needs nothing but the body's own state.
        if (b->showing || b->previous == b->exact) continue;
        if (b->body->interpolation != RigidbodyInterpolation::Interpolate) continue;
        Transform& t = b->body->transform();
        // A pose the game wrote since the step stands as it is.
        if (t.PoseVersion() != b->knownVersion) continue;
        t.SetPositionAndRotation(glm::mix(b->previous.position, b->exact.position, alpha),
                                 glm::slerp(b->previous.rotation, b->exact.rotation, alpha));
        b->shownVersion = b->knownVersion = t.PoseVersion();
        b->showing = true;
    }
}

void PhysicsWorld::RestoreExact() {
    for (std::size_t i = 0; i < _bodyList.size(); ++i) {
        if (_bodyResting[i]) continue;
        BodyState* b = _bodyList[i];
        if (!b->showing) continue;
        b->showing = false;
        Transform& t = b->body->transform();
        auto& st = b->body->_state;
        if (t.PoseVersion() == b->shownVersion) {
            t.SetPositionAndRotation(b->exact.position, b->exact.rotation);
            // A move requested while the blend was shown refers to the exact pose.
            if (st.pendingPosition && st.pendingPosition->atVersion == b->shownVersion) {
                st.pendingPosition->atVersion = t.PoseVersion();
            }
            if (st.pendingRotation && st.pendingRotation->atVersion == b->shownVersion) {
                st.pendingRotation->atVersion = t.PoseVersion();
            }
            b->knownVersion = t.PoseVersion();
        } else {
            // The game placed the body while the blend was shown: that pose stands, as a teleport.
            Pose now = ReadPose(t);
            b->exact = b->previous = now;
            b->knownVersion = t.PoseVersion();
            b->teleported = true;
            if (b->object) {
                btTransform w = CenterOfMassTransform(*b, now);
                b->object->setWorldTransform(w);
                b->object->setInterpolationWorldTransform(w);
                b->object->activate(true);
            }
        }
    }
}

void PhysicsWorld::SyncForQuery() {
    // Only a body added or whose transform was written since can stand elsewhere than queries last saw it; a later
    // change of its kind or mass waits for the step. A body showing a blend is taken in when its exact pose is put
    // back.
    if (!_dirtyBodies.empty()) {
        std::vector<BodyState*> dirty = Borrow(_spareBodies);
        dirty.swap(_dirtyBodies);
        for (BodyState* b : dirty) {
            b->poseDirty = false;
            if (!b->showing) SyncBody(*b, _lastDt, false);
        }
        GiveBack(dirty, _spareBodies);
    }
    // Fields are most often set right after a collider is added; other changes wait for the step.
    if (!_fresh.empty()) {
        std::vector<ColliderState*> fresh = Borrow(_spareColliders);
        fresh.assign(_fresh.begin(), _fresh.end());
        for (ColliderState* c : fresh) SyncColliderSettings(*c);
        GiveBack(fresh, _spareColliders);
    }
    SyncDirtyPoses(nullptr);
}

}  // namespace sv

// Contacts and triggers: what touches after a step, and the callbacks for what began, lasted and ended.
#include <algorithm>

#include "engine/physics/PhysicsConversions.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

/// Units: shapes at most this far apart count as touching.
constexpr float kContactOffset = 0.01f;

enum class Phase { Enter, Stay, Exit };

struct ContactEvent {
    Phase phase;
    bool trigger;
    Ref<Collider> first;
    Ref<Collider> second;
    Ref<Rigidbody> firstBody;
    Ref<Rigidbody> secondBody;
    std::vector<ContactPoint> contacts;  ///< As the first collider sees them.
};

/// Calls `f` on the enabled components of the collider's object and, when it differs, of its body's object.
template <class F>
void Deliver(Collider& collider, Rigidbody* body, const char* what, F&& f) {
    std::vector<Ref<Component>> receivers;
    for (auto& c : collider.gameObject().Components()) receivers.emplace_back(c.get());
    if (body && &body->gameObject() != &collider.gameObject()) {
        for (auto& c : body->gameObject().Components()) receivers.emplace_back(c.get());
    }
    Engine& engine = Engine::Current();
    for (const Ref<Component>& ref : receivers) {
        Component* r = ref.Get();
        if (!r || r->IsBeingDestroyed() || !r->IsActiveAndEnabled()) continue;
        engine.Guard(*r, what, [&] { f(*r); });
    }
}

/// Whether a component Deliver would call now may act on a lasting contact. A disabled one is never called, so
/// its flag never learns that it does nothing with one.
bool MayHandleStay(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->MayHandleCollisionStay() && c->IsActiveAndEnabled() && !c->IsBeingDestroyed()) return true;
    }
    return false;
}

/// Whether a lasting contact of `c` reaches a component that may act on it, as Deliver would hand it out. Worked
/// out again only once components may have started or stopped being called back, or the collider moved to another
/// body: the walk over both objects' components is most of what a resting prop costs a step.
bool StayHeard(ColliderState& c) {
    const std::uint64_t version = Component::ActivityVersion();
    if (c.stayHeardVersion == version && c.stayHeardBody == c.body) return c.stayHeard;
    const GameObject& own = c.collider->gameObject();
    const GameObject* body = c.body ? &c.body->body->gameObject() : nullptr;
    c.stayHeard = MayHandleStay(own) || (body && body != &own && MayHandleStay(*body));
    c.stayHeardVersion = version;
    c.stayHeardBody = c.body;
    return c.stayHeard;
}

bool Alive(const Ref<Collider>& ref) {
    Collider* c = ref.Get();
    return c && !c->IsBeingDestroyed();
}

const char* CallbackName(Phase phase, bool trigger) {
    if (trigger) return phase == Phase::Enter ? "OnTriggerEnter" : "OnTriggerExit";
    switch (phase) {
        case Phase::Enter: return "OnCollisionEnter";
        case Phase::Stay: return "OnCollisionStay";
        default: return "OnCollisionExit";
    }
}

void Dispatch(const ContactEvent& e) {
    const char* what = CallbackName(e.phase, e.trigger);
    for (int side = 0; side < 2; ++side) {
        // Checked again for the second side: the first side's callbacks may have removed either collider.
        if (!Alive(e.first) || !Alive(e.second)) return;
        Collider& self = side == 0 ? *e.first : *e.second;
        Collider& other = side == 0 ? *e.second : *e.first;
        Rigidbody* selfBody = (side == 0 ? e.firstBody : e.secondBody).Get();
        Rigidbody* otherBody = (side == 0 ? e.secondBody : e.firstBody).Get();
        if (e.trigger) {
            Deliver(self, selfBody, what, [&](Component& r) {
                if (e.phase == Phase::Enter) {
                    r.OnTriggerEnter(other);
                } else {
                    r.OnTriggerExit(other);
                }
            });
            continue;
        }
        Collision collision;
        collision.collider = Ref<Collider>(other);
        collision.rigidbody = Ref<Rigidbody>(otherBody);
        collision.gameObject = other.GameObjectRef();
        glm::vec3 selfVelocity = selfBody ? selfBody->Velocity() : glm::vec3(0.0f);
        glm::vec3 otherVelocity = otherBody ? otherBody->Velocity() : glm::vec3(0.0f);
        collision.relativeVelocity = otherVelocity - selfVelocity;
        collision.contacts = e.contacts;
        if (side == 1) {
            for (ContactPoint& p : collision.contacts) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        }
        Deliver(self, selfBody, what, [&](Component& r) {
            switch (e.phase) {
                case Phase::Enter: r.OnCollisionEnter(collision); break;
                case Phase::Stay: r.OnCollisionStay(collision); break;
                case Phase::Exit: r.OnCollisionExit(collision); break;
            }
        });
    }
}

}  // namespace

void PhysicsWorld::GatherContacts(const std::vector<SweepHit>& sweeps) {
    _found.clear();
    // `normal` points from b into a.
    auto add = [&](ColliderState* a, ColliderState* b, std::uint64_t keyA, std::uint64_t keyB, Contact contact) {
        if (keyA > keyB) {
            std::swap(a, b);
            std::swap(keyA, keyB);
            contact.normal = -contact.normal;
        }
        _found.push_back({PairKey{keyA, keyB}, static_cast<std::uint32_t>(_found.size()), a, b, contact});
    };
    auto take = [&](const ManifoldPoint& p) {
        // PairAllowed, from what the colliders held when the point was taken.
        if ((p.bodyA || p.bodyB) && p.bodyA != p.bodyB && LayersCollide(p.layerA, p.layerB)) {
            add(p.a, p.b, p.keyA, p.keyB, p.contact);
        }
    };
    auto byPair = [](const FoundContact& x, const FoundContact& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    };
    // Bullet tested only the pairs with an object among `_moving`; every other manifold was left as it was.
    auto tested = [&](const btCollisionObject* object) {
        return std::binary_search(_moving.begin(), _moving.end(), static_cast<const btRigidBody*>(object));
    };
    _nextManifolds.clear();
    _nextManifoldPoints.clear();
    int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        ManifoldRecord record{m, m->getBody0(), m->getBody1(), static_cast<std::uint32_t>(_nextManifoldPoints.size()),
                              0};
        const ManifoldRecord* last = static_cast<std::size_t>(i) < _manifolds.size() ? &_manifolds[i] : nullptr;
        if (last && last->manifold == m && last->body0 == record.body0 && last->body1 == record.body1 &&
            !tested(record.body0) && !tested(record.body1)) {
            for (std::uint32_t k = 0; k < last->count; ++k) {
                const ManifoldPoint& p = _manifoldPoints[last->first + k];
                _nextManifoldPoints.push_back(p);
                take(p);
            }
        } else {
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > kContactOffset) continue;
                ColliderState* a = Resolve(m->getBody0(), pt.m_index0);
                ColliderState* b = Resolve(m->getBody1(), pt.m_index1);
                if (!a || !b || a == b) continue;
                glm::vec3 onA = ToGlm(pt.getPositionWorldOnA());
                glm::vec3 onB = ToGlm(pt.getPositionWorldOnB());
                // Bullet's normal on B points from B toward A.
                ManifoldPoint p{a,
                                b,
                                a->id.Key(),
                                b->id.Key(),
                                a->body,
                                b->body,
                                a->layer,
                                b->layer,
                                {(onA + onB) * 0.5f, glm::normalize(ToGlm(pt.m_normalWorldOnB)), pt.getDistance()}};
                _nextManifoldPoints.push_back(p);
                take(p);
            }
        }
        record.count = static_cast<std::uint32_t>(_nextManifoldPoints.size()) - record.first;
        _nextManifolds.push_back(record);
    }
    _manifolds.swap(_nextManifolds);
    _manifoldPoints.swap(_nextManifoldPoints);
    std::sort(_found.begin(), _found.end(), byPair);
    // What a kinematic move passed through without ending in contact.
    const std::size_t touching = _found.size();
    for (const SweepHit& s : sweeps) {
        PairKey key = s.mover->id.Key() < s.other->id.Key() ? PairKey{s.mover->id.Key(), s.other->id.Key()}
                                                            : PairKey{s.other->id.Key(), s.mover->id.Key()};
        auto sameKey = [&](const FoundContact& f) { return f.key == key; };
        auto at = std::lower_bound(_found.begin(), _found.begin() + std::ptrdiff_t(touching), key,
                                   [](const FoundContact& f, const PairKey& k) { return f.key < k; });
        if (at != _found.begin() + std::ptrdiff_t(touching) && at->key == key) continue;
        if (std::any_of(_found.begin() + std::ptrdiff_t(touching), _found.end(), sameKey)) continue;
        add(s.mover, s.other, s.mover->id.Key(), s.other->id.Key(), {s.point, s.normal, 0.0f});
    }
    if (_found.size() > touching) std::sort(_found.begin(), _found.end(), byPair);
}

void PhysicsWorld::ReportContacts() {
    auto bodyRef = [](const ColliderState* c) { return c->body ? Ref<Rigidbody>(c->body->body) : Ref<Rigidbody>(); };
    auto event = [&](Phase phase, const PairRecord& pair) {
        Ref<Collider> first(pair.first->collider);
        Ref<Collider> second(pair.second->collider);
        return ContactEvent{phase, pair.trigger, first, second, bodyRef(pair.first), bodyRef(pair.second), {}};
    };
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> ended;  ///< Pairs no longer in contact, reported after the others.
    _nextPairs.clear();
    auto before = _pairs.begin();
    for (std::size_t first = 0, last = 0; first < _found.size(); first = last) {
        const FoundContact& found = _found[first];
        for (last = first + 1; last < _found.size() && _found[last].key == found.key;) ++last;
        for (; before != _pairs.end() && before->key < found.key; ++before)
            ended.push_back(event(Phase::Exit, *before));
        const PairRecord pair{found.key, found.first->isTrigger || found.second->isTrigger, found.first, found.second};
        _nextPairs.push_back(pair);
        Phase phase = Phase::Enter;
        if (before != _pairs.end() && before->key == found.key) {
            if (before->trigger == pair.trigger) {
                phase = Phase::Stay;
            } else {
                // Turned into or out of a trigger while touching: the old kind of contact ends first.
                events.push_back(event(Phase::Exit, *before));
            }
            ++before;
        }
        // Resting props touch the ground the whole race: what nobody handles is not reported.
        if (phase == Phase::Stay && (pair.trigger || (!StayHeard(*pair.first) && !StayHeard(*pair.second)))) continue;
        ContactEvent e = event(phase, pair);
        if (!pair.trigger) {
            e.contacts.reserve(last - first);
            for (std::size_t i = first; i < last; ++i) {
                const Contact& c = _found[i].contact;
                e.contacts.push_back({c.point, c.normal, c.separation, e.first, e.second});
            }
        }
        events.push_back(std::move(e));
    }
    for (; before != _pairs.end(); ++before) ended.push_back(event(Phase::Exit, *before));
    _pairs.swap(_nextPairs);
    // Callbacks last, over the lists: they may add, remove or destroy colliders and bodies freely.
    for (const ContactEvent& e : events) Dispatch(e);
    for (const ContactEvent& e : ended) Dispatch(e);
}

}  // namespace sv

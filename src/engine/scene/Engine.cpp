#include "engine/scene/Engine.h"

#include <malloc.h>

#include <algorithm>
#include <mutex>

#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HeapGiveBack.h"

namespace sv {
namespace {
Engine* gCurrent = nullptr;

std::unordered_map<std::type_index, int>& OrderTable() {
    static std::unordered_map<std::type_index, int> table;
    return table;
}

enum Phase { kFixed, kUpdate, kLate };

/// Blocks from this size up (in bytes; glibc's own starting value) get a mapping of their own.
constexpr int kOwnMappingBytes = 128 * 1024;
/// Free memory the heap keeps at its top for the next frame (in bytes). Fixing the mapping threshold leaves glibc's
/// trim threshold at its starting 128 KB, and every frame frees more than that: the software rasteriser bins each
/// frame's triangles into 64 KB blocks and frees them once the frame is drawn. Trimmed each time, the heap grew
/// again the next frame a page fault at a time, a third of the main thread's time in the menu.
constexpr int kKeptTopBytes = 8 * 1024 * 1024;
/// Free memory a heap keeps at its top while a `HeapGiveBack` lives (in bytes; glibc's own starting value).
constexpr int kGivenBackTopBytes = 128 * 1024;

std::mutex gGiveBackMutex;
int gGiveBackHolders = 0;  ///< Live `HeapGiveBack`s, under `gGiveBackMutex`.

/// Large blocks (decoded pixels, meshes, audio, the driver's textures and buffers) are mapped for themselves and
/// given back to the system as soon as they are freed. By default glibc raises its threshold to the size of each
/// large block freed, after which such blocks come from the heap and stay resident when a scene has let go of them.
/// The heap itself keeps a frame's worth of small blocks rather than handing them back and faulting them in again.
void MapLargeBlocksOnTheirOwn() {
    static const bool once =
        mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes) != 0 && mallopt(M_TRIM_THRESHOLD, kKeptTopBytes) != 0;
    (void)once;
}
}  // namespace

HeapGiveBack::HeapGiveBack() {
    std::lock_guard lock(gGiveBackMutex);
    if (gGiveBackHolders++ == 0) mallopt(M_TRIM_THRESHOLD, kGivenBackTopBytes);
}

HeapGiveBack::~HeapGiveBack() {
    std::lock_guard lock(gGiveBackMutex);
    if (--gGiveBackHolders == 0) mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
}

void ExecutionOrder::Set(std::type_index type, int order) {
    OrderTable()[type] = order;
}

int ExecutionOrder::Get(std::type_index type) {
    auto it = OrderTable().find(type);
    return it == OrderTable().end() ? 0 : it->second;
}

float Time::DeltaTime() {
    auto& c = Engine::Current().clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().clock().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return Engine::Current().clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    Engine::Current().clock().fixedDeltaTime = std::max(0.0f, seconds);
}
float Time::TimeScale() {
    return Engine::Current().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    Engine::Current().clock().timeScale = std::max(0.0f, scale);
}
double Time::TimeSinceStart() {
    auto& c = Engine::Current().clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
double Time::RealTime() {
    return Engine::Current().clock().realTime;
}
std::uint64_t Time::FrameCount() {
    return Engine::Current().clock().frameCount;
}
bool Time::InFixedStep() {
    return Engine::Current().clock().inFixedStep;
}
float Time::MaximumDeltaTime() {
    return Engine::kMaximumDeltaTime;
}
int Time::TargetFrameRate() {
    return Engine::Current().clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Current().clock().targetFrameRate = std::max(0, fps);
}

void LogCallbackError(Component& component, const char* what, const char* message) {
    Log::Error("[Engine] {} of {} on \"{}\" failed: {}", what, component.TypeName(), component.Path(), message);
}

Engine::Engine() : _previous(gCurrent) {
    MapLargeBlocksOnTheirOwn();
    gCurrent = this;
    // The keyboard stamps presses and releases with the frame that reads them, and every engine counts its frames
    // from zero: a press left by an earlier engine would read as a fresh one when this engine reached its frame.
    Input::Reset();
    RoutineScheduler::SetCurrent(&_routines);
}

Engine::~Engine() {
    for (auto& m : _modules) m->Shutdown();
    _routines.Clear();
    _scenes.Shutdown();
    RunDestroys(false);
    _routines.Clear();
    _objects.clear();
    _moduleLookups.clear();
    _modules.clear();
    gCurrent = _previous;
    RoutineScheduler::SetCurrent(_previous ? &_previous->_routines : nullptr);
    // The stamps of this engine's frames mean nothing to the engine that runs again, if any.
    Input::Reset();
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() {
    return gCurrent != nullptr;
}

GameObject& Engine::Store(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    _objectSlots[ref.Id().index] = _objects.size();
    _objects.push_back(std::move(object));
    return ref;
}

std::size_t Engine::ComponentCount() const {
    std::size_t n = 0;
    for (auto& o : _objects) n += o->Components().size() + 1;
    return n;
}

void Engine::RegisterComponent(Component& component) {
    component._sequence = _nextSequence++;
    // Destroyed components leave the list in batches, so that a race that creates and destroys effects every frame
    // pays for its own objects and not for every component of the track.
    if (_behaviours.size() >= _behavioursCompactAt) {
        std::erase_if(_behaviours, [](ObjectId id) { return Object::Find(id) == nullptr; });
        _behavioursCompactAt = std::max(kBehavioursCompactMinimum, 2 * _behaviours.size());
    }
    _behaviours.push_back(component.Id());
    _behavioursDirty = true;
}

void Engine::QueueStart(Component& component) {
    _pendingStarts.push_back(component.Id());
}

void Engine::HoldActivation() {
    ++_activationHold;
}

void Engine::ReleaseActivation() {
    if (--_activationHold == 0) ProcessDeferredActivations();
}

void Engine::DeferActivation(GameObject& object) {
    if (std::find(_deferredActivations.begin(), _deferredActivations.end(), object.Id()) ==
        _deferredActivations.end()) {
        _deferredActivations.push_back(object.Id());
    }
    if (_activationHold == 0) ProcessDeferredActivations();
}

void Engine::ProcessDeferredActivations() {
    while (!_deferredActivations.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(_deferredActivations);
        for (ObjectId id : batch) {
            auto* go = dynamic_cast<GameObject*>(Object::Find(id));
            if (go && go->ActiveInHierarchy() && !go->IsBeingDestroyed()) go->OnHierarchyActiveChanged(true);
        }
    }
}

void Engine::SortBehaviours() {
    std::erase_if(_behaviours, [](ObjectId id) { return Object::Find(id) == nullptr; });
    std::stable_sort(_behaviours.begin(), _behaviours.end(), [](ObjectId a, ObjectId b) {
        auto* ca = static_cast<Component*>(Object::Find(a));
        auto* cb = static_cast<Component*>(Object::Find(b));
        if (ca->_order != cb->_order) return ca->_order < cb->_order;
        return ca->_sequence < cb->_sequence;
    });
    _behavioursCompactAt = std::max(kBehavioursCompactMinimum, 2 * _behaviours.size());
    _behavioursDirty = false;
}

void Engine::OnComponentEnabled(Component& component) {
    // Transforms are not registered behaviours (their sequence is 0) and never update.
    if (component._listedTicking || component._wants == 0 || component._resting || component._sequence == 0) return;
    const Ticking entry{component.Id(), component._order, component._wants, component._sequence};
    auto at = std::upper_bound(_ticking.begin(), _ticking.end(), entry, [](const Ticking& a, const Ticking& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    const auto index = static_cast<std::size_t>(at - _ticking.begin());
    _ticking.insert(at, entry);
    component._listedTicking = true;
    if (!_inPhase) return;
    // One that orders before the current entry waits for the next phase; one after it still updates in this one,
    // as it would have had it stayed in the list while disabled.
    if (index <= _phaseCursor) ++_phaseCursor;
    if (index <= _phaseEnd) ++_phaseEnd;
}

void Engine::RunStarts() {
    // Starts queued by other starts run in the same pass; disabled components stay pending.
    for (int pass = 0; pass < 64 && !_pendingStarts.empty(); ++pass) {
        std::vector<ObjectId> batch;
        batch.swap(_pendingStarts);
        std::vector<Component*> ready;
        std::vector<ObjectId> keep;
        for (ObjectId id : batch) {
            auto* c = static_cast<Component*>(Object::Find(id));
            if (!c || c->_started || c->IsBeingDestroyed()) continue;
            if (!c->IsActiveAndEnabled()) continue;  // Queued again when it is next enabled.
            ready.push_back(c);
        }
        std::stable_sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
            if (a->_order != b->_order) return a->_order < b->_order;
            return a->_sequence < b->_sequence;
        });
        std::vector<ObjectId> ids;
        for (Component* c : ready) ids.push_back(c->Id());
        for (ObjectId id : ids) {
            auto* c = static_cast<Component*>(Object::Find(id));
            if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
            c->_started = true;
            Guard(*c, "Start", [&] { c->Start(); });
        }
    }
}

void Engine::PrefetchAhead(std::size_t cursor, std::uint8_t want) const {
    // Each entry's slot, component, object and transform mostly lie out of the caches, which drawing the frame
    // before has emptied, and are read one after the other, each waiting for the one before. Asked for a few
    // entries ahead, in stages (what a stage reads the stage before has loaded), they load while earlier
    // components update. Only the entries that want the phase count: the others are passed by without a read of
    // their component. A prefetch changes nothing of what is read.
    constexpr int kStages = 3;
    std::size_t ahead[kStages];
    int found = 0;
    for (std::size_t i = cursor + 1; i < _ticking.size() && found < kStages; ++i) {
        if (_ticking[i].wants & want) ahead[found++] = i;
    }
    if (found > 2) Object::PrefetchSlot(_ticking[ahead[2]].id);
    if (found > 1) {
        if (const Object* o = Object::Find(_ticking[ahead[1]].id)) {
            const auto* c = static_cast<const Component*>(o);
            __builtin_prefetch(c);
            __builtin_prefetch(&c->_sequence);
        }
    }
    if (found > 0) {
        if (const Object* o = Object::Find(_ticking[ahead[0]].id)) {
            const auto* c = static_cast<const Component*>(o);
            if (const GameObject* owner = c->_owner) __builtin_prefetch(&owner->_destroying);
            if (const Transform* t = c->_ownTransform) {
                __builtin_prefetch(&t->_localPosition);
                __builtin_prefetch(&t->_localToWorld);
            }
        }
    }
}

void Engine::RunPhase(int phase) {
    std::uint8_t want = phase == kFixed    ? Component::WantsFixedUpdate
                        : phase == kUpdate ? Component::WantsUpdate
                                           : Component::WantsLateUpdate;
    // Components added during the phase are not started yet: their first update comes in a later phase.
    bool shed = false;
    _inPhase = true;
    _phaseEnd = _ticking.size();
    for (_phaseCursor = 0; _phaseCursor < _phaseEnd && _phaseCursor < _ticking.size(); ++_phaseCursor) {
        // Most entries want one or two of the three phases (a race's fixed step calls a tenth of them): the others
        // are passed by on their entry alone. One disabled or destroyed meanwhile leaves at a phase it wants.
        if (!(_ticking[_phaseCursor].wants & want)) continue;
        PrefetchAhead(_phaseCursor, want);
        const ObjectId id = _ticking[_phaseCursor].id;
        auto* c = static_cast<Component*>(Object::Find(id));
        if (!c || !c->_enabledCalled || c->_resting) shed = true;
        // A component is enabled in an active hierarchy exactly while its OnEnable stands (activation is never held
        // during a phase): the flag says so without walking up every object above it, which a deep track's many
        // ticking pick-ups would pay for at each phase.
        if (!c || !(c->_wants & want) || !c->_started || !c->_enabledCalled || c->_resting || c->IsBeingDestroyed()) {
            continue;
        }
        switch (phase) {
            case kFixed: Guard(*c, "FixedUpdate", [&] { c->FixedUpdate(); }); break;
            case kUpdate: Guard(*c, "Update", [&] { c->Update(); }); break;
            default: Guard(*c, "LateUpdate", [&] { c->LateUpdate(); }); break;
        }
        // The base methods clear their want: a component that overrides none of them leaves the list. Its entry
        // is still at the cursor, which an entry listed before it during the call has moved along.
        if (Object::Find(id) == c) {
            if (c->_wants == 0) shed = true;
            if (_phaseCursor < _ticking.size() && _ticking[_phaseCursor].id == id)
                _ticking[_phaseCursor].wants = c->_wants;
        }
    }
    _inPhase = false;
    if (shed) {
        std::erase_if(_ticking, [](const Ticking& entry) {
            auto* c = static_cast<Component*>(Object::Find(entry.id));
            if (c && c->_wants != 0 && c->_enabledCalled && !c->_resting) return false;
            if (c) c->_listedTicking = false;
            return true;
        });
    }
}

void Engine::RunFixedSteps() {
    float step = _clock.fixedDeltaTime;
    if (step <= 0.0f || _clock.timeScale <= 0.0f) return;
    _fixedAccumulator += _clock.deltaTime;
    // A long frame is capped, so at most this many steps run in one frame.
    int maxSteps = static_cast<int>(std::ceil(kMaximumDeltaTime * _clock.timeScale / step)) + 1;
    int steps = 0;
    while (_fixedAccumulator >= step - 1e-7 && steps < maxSteps) {
        _fixedAccumulator -= step;
        ++steps;
        _clock.inFixedStep = true;
        _clock.fixedTime += step;
        RunPhase(kFixed);
        for (auto& m : _modules) m->FixedStep(step);
        _clock.inFixedStep = false;
        step = _clock.fixedDeltaTime;
        if (step <= 0.0f || _clock.timeScale <= 0.0f) break;
    }
    if (steps == maxSteps) _fixedAccumulator = 0.0;
}

void Engine::Frame(double realSeconds) {
    float unscaled = static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(kMaximumDeltaTime)));
    _clock.unscaledDeltaTime = unscaled;
    _clock.deltaTime = unscaled * _clock.timeScale;
    _clock.realTime += unscaled;
    _clock.time += _clock.deltaTime;
    _clock.frameCount++;

    _scenes.ProcessRequests();
    MainThread::Drain();
    RunStarts();
    RunFixedSteps();
    for (auto& m : _modules) m->PointerEvents();
    RunStarts();
    RunPhase(kUpdate);
    _routines.RunFrame(_clock.frameCount, _clock.time, _clock.realTime);
    for (auto& m : _modules) m->Animate();
    RunPhase(kLate);
    for (auto& m : _modules) m->Layout();
    for (auto& m : _modules) m->Render();
    _routines.RunEndOfFrame(_clock.frameCount);
    for (auto& m : _modules) m->EndOfFrame();
    RunDestroys(true);
}

void Engine::ApplicationPause(bool paused) {
    if (_behavioursDirty) SortBehaviours();
    for (ObjectId id : std::vector<ObjectId>(_behaviours)) {
        if (auto* c = static_cast<Component*>(Object::Find(id)); c && c->IsActiveAndEnabled()) {
            Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
        }
    }
}

void Engine::ApplicationQuit() {
    if (_behavioursDirty) SortBehaviours();
    for (ObjectId id : std::vector<ObjectId>(_behaviours)) {
        if (auto* c = static_cast<Component*>(Object::Find(id)); c && c->IsActiveAndEnabled()) {
            Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
    }
}

void Engine::QueueDestroy(Object& object, float delaySeconds) {
    Component::NoteActivityChanged();
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (delaySeconds <= 0.0f) {
            std::function<void(GameObject&)> mark = [&](GameObject& g) {
                g._destroying = true;
                for (Transform* child : g.transform().Children()) mark(child->gameObject());
            };
            mark(*go);
        }
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("[Engine] A transform cannot be destroyed on its own; destroy its object");
            return;
        }
        if (delaySeconds <= 0.0f) c->_destroyed = true;
    }
    double at = delaySeconds <= 0.0f ? 0.0 : _clock.time + delaySeconds;
    _pendingDestroys.push_back({object.Id(), at});
}

void Engine::RunDestroys(bool timedOnly) {
    // Destroying may queue further destroys (OnDestroy of one object destroying another): loop until settled.
    for (int pass = 0; pass < 16; ++pass) {
        std::vector<ObjectId> due;
        std::vector<PendingDestroy> later;
        for (auto& p : _pendingDestroys) {
            if (!timedOnly || p.at <= _clock.time) {
                due.push_back(p.id);
            } else {
                later.push_back(p);
            }
        }
        _pendingDestroys.swap(later);
        if (due.empty()) return;
        for (ObjectId id : due) {
            if (Object* o = Object::Find(id)) DestroyNow(*o);
        }
    }
}

void Engine::DestroyNow(Object& object) {
    Component::NoteActivityChanged();
    if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) return;
        GameObject& owner = c->gameObject();
        c->_destroyed = true;
        _routines.StopAllOf(c->Id());
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            Guard(*c, "OnDisable", [&] { c->OnDisable(); });
        }
        if (c->_awoken) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        auto& list = owner._components;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
        }
        _behavioursDirty = true;
        return;
    }
    auto* go = dynamic_cast<GameObject*>(&object);
    if (!go) return;
    ObjectId rootId = go->Id();
    // Callbacks first, over the whole tree, while every object is still reachable.
    std::vector<ObjectId> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        g._destroying = true;
        tree.push_back(g.Id());
        for (Transform* child : g.transform().Children()) collect(child->gameObject());
    };
    collect(*go);
    for (ObjectId id : tree) {
        auto* g = dynamic_cast<GameObject*>(Object::Find(id));
        if (!g) continue;
        std::vector<ObjectId> components;
        for (auto& c : g->_components) components.push_back(c->Id());
        for (ObjectId cid : components) {
            auto* c = static_cast<Component*>(Object::Find(cid));
            if (!c) continue;
            _routines.StopAllOf(cid);
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                Guard(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->_awoken && !c->_destroyed) {
                c->_destroyed = true;
                Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            c->_destroyed = true;
        }
    }
    auto* root = dynamic_cast<GameObject*>(Object::Find(rootId));
    if (!root) return;
    root->transform().DetachFromParent();
    FreeObject(*root);
    _behavioursDirty = true;
}

void Engine::FreeObject(GameObject& object) {
    for (Transform* child : std::vector<Transform*>(object.transform().Children())) FreeObject(child->gameObject());
    auto it = _objectSlots.find(object.Id().index);
    if (it == _objectSlots.end()) return;
    std::size_t index = it->second;
    _objectSlots.erase(it);
    std::unique_ptr<GameObject> doomed = std::move(_objects[index]);
    if (index != _objects.size() - 1) {
        _objects[index] = std::move(_objects.back());
        _objectSlots[_objects[index]->Id().index] = index;
    }
    _objects.pop_back();
    // Components go before the transform, the transform before the object.
    doomed->_components.clear();
}

}  // namespace sv

/*
 * Implements what components share: switching on and off, routines, and names for log lines. A
 * switch reaches the lifecycle callbacks only once the component has awoken on an active object;
 * before that just the flag changes. Routines are started under the component's id, which is how
 * `StopAllRoutines` finds them again.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {

// Owner, transform and lifecycle flags keep their defaults, so `gameObject()` and `transform()`
// throw on a copy until it is attached.
Component::Component(const Component& other)
    : Object(other), _cloner(other._cloner), _type(other._type), _enabled(other._enabled), _order(other._order) {}

Component::~Component() = default;

void Component::ThrowUnattached() {
    throw MissingReferenceError("component is not attached to an object");
}

Ref<GameObject> Component::GameObjectRef() const {
    return Ref<GameObject>(_owner);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _owner && _owner->ActiveInHierarchy();
}

bool Component::IsBeingDestroyed() const {
    return _destroyed || (_owner && _owner->IsBeingDestroyed());
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Only a component that may act on a lasting contact, on an object that physics follows (a collider's or a
    // body's), can change who hears one.
    if (!_ignoresCollisionStay && (!_ownTransform || _ownTransform->PoseWatchRecord())) NoteActivityChanged();
    if (!_owner || !_owner->ActiveInHierarchy() || !_awoken) return;
    Engine& engine = Engine::Current();
    if (enabled) {
        // Set before the callback, so an `OnEnable` that disables its own component still gets the
        // matching `OnDisable`. The flag keeps the two paired.
        _enabledCalled = true;
        engine.OnComponentEnabled(*this);
        engine.Guard(*this, "OnEnable", [&] { OnEnable(); });
        if (!_started) engine.QueueStart(*this);
    } else if (_enabledCalled) {
        _enabledCalled = false;
        engine.Guard(*this, "OnDisable", [&] { OnDisable(); });
    }
}

void Component::SetTicking(bool ticking) {
    // `_resting` is the opposite of ticking, so this returns when nothing changes.
    if (_resting == !ticking) return;
    _resting = !ticking;
    // A resting one leaves the engine's list at the end of its next phase; one resumed while enabled rejoins it.
    if (ticking && _enabledCalled) Engine::Current().OnComponentEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().Routines().Start(std::move(routine), Id());
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAllOf(Id());
}

namespace {
// The parameters are taken by value because they must live in the coroutine's frame across the
// wait; a reference could outlive its target.
Routine DelayedCall(std::function<void()> action, float seconds, bool realTime) {
    if (realTime) {
        co_await WaitRealSeconds{seconds};
    } else {
        co_await WaitSeconds{seconds};
    }
    action();
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> action, float seconds, bool realTime) {
    return StartRoutine(DelayedCall(std::move(action), seconds, realTime));
}

std::string Component::TypeName() const {
    int status = 0;
    // The demangled name is allocated with `malloc`, so it is copied into a string and then freed.
    // On failure the raw name is used, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(_type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : _type.name();
    std::free(demangled);
    // Matches only at the start, so `sv::Camera` becomes `Camera`.
    if (result.rfind("sv::", 0) == 0) result.erase(0, 4);
    return result;
}

// Gives a placeholder instead of throwing, so a detached component can still be logged.
std::string Component::Path() const {
    return _owner ? _owner->Path() : std::string("<detached>");
}

}  // namespace sv

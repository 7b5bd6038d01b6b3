#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace sv {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Behaviour attached to a scene object. The engine calls the lifecycle methods in the order described in
/// docs/architecture.md; a component only overrides those it needs.
class Component : public Object {
public:
    Component() = default;
    /// Copies keep their settings and references (remapped inside a cloned tree); run-time state starts afresh.
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const {
        if (!_owner) ThrowUnattached();
        return *_owner;
    }
    /// Its object's transform, read from the component itself: a component's first use in a frame often finds
    /// neither it nor its object in the caches, and this spares it the wait for the object.
    Transform& transform() const {
        if (!_ownTransform) ThrowUnattached();
        return *_ownTransform;
    }
    Ref<GameObject> GameObjectRef() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// Starts a routine owned by this component: it runs at once up to its first wait, survives disabling this
    /// component, and ends when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls `action` after `seconds` of scaled (or real) time unless this component goes first.
    RoutineHandle Invoke(std::function<void()> action, float seconds, bool realTime = false);

    /// Whether the engine calls this component's FixedUpdate, Update and LateUpdate while it is enabled. One with
    /// nothing to do for a while (a pick-up that stays still) stops being ticked, and whatever gives it work again
    /// resumes it; its other callbacks, routines and triggers go on meanwhile. A copy starts ticking.
    bool IsTicking() const { return !_resting; }
    void SetTicking(bool ticking);

    /// True once Destroy was called on this component or its object.
    bool IsBeingDestroyed() const;
    /// Position in the per-type execution order (lower runs first).
    int ExecutionOrder() const { return _order; }

    /// The component's class name, for log lines.
    std::string TypeName() const;

    /// The object's path from its scene root, for log lines.
    std::string Path() const;

    /// False once the component has shown, at its first lasting contact, that it does nothing with one (it does
    /// not override OnCollisionStay): physics then leaves lasting contacts that nobody handles unreported.
    bool MayHandleCollisionStay() const { return !_ignoresCollisionStay; }

    /// Grows whenever a component on an object that physics follows (a collider's or a body's) may start or stop
    /// being called back: one is added, enabled, disabled or destroyed, such an object is activated, deactivated or
    /// given another parent, or a component shows that it does nothing with lasting contacts. What is worked out from
    /// those alone (whether anyone hears the lasting contacts of a resting prop) stands while this does not change.
    static std::uint64_t ActivityVersion() { return _activityVersion; }

    // Lifecycle, called by the engine. Public so that the frame loop and tests can reach them through the base.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { _wants &= ~WantsFixedUpdate; }
    virtual void Update() { _wants &= ~WantsUpdate; }
    virtual void LateUpdate() { _wants &= ~WantsLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {
        if (_ignoresCollisionStay) return;
        _ignoresCollisionStay = true;
        NoteActivityChanged();
    }
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

protected:
    static void NoteActivityChanged() { ++_activityVersion; }

private:
    friend class GameObject;
    friend class Engine;

    enum Wants : std::uint8_t { WantsFixedUpdate = 1, WantsUpdate = 2, WantsLateUpdate = 4 };
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    [[noreturn]] static void ThrowUnattached();

    GameObject* _owner = nullptr;
    Transform* _ownTransform = nullptr;  ///< `_owner`'s transform, which stays the object's while it lives.
    Cloner _cloner = nullptr;
    std::type_index _type = typeid(Component);
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;
    bool _destroyed = false;
    bool _listedTicking = false;  ///< In the engine's list of components that update.
    bool _ignoresCollisionStay = false;
    bool _resting = false;  ///< Left out of the updates until SetTicking(true).
    int _order = 0;
    std::uint8_t _wants = WantsFixedUpdate | WantsUpdate | WantsLateUpdate;
    std::uint64_t _sequence = 0;  ///< Creation order, the tie-breaker within one execution order.
    static inline std::uint64_t _activityVersion = 0;
};

}  // namespace sv

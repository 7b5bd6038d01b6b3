#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace sv {

bool IsBeingDestroyed(const Object& object);

/// A typed multicast event. A listener is an (object, method) pair, or an object with a callable that ends with it.
/// Raising calls the listeners of the moment in subscription order; a listener whose object is gone or being
/// destroyed is skipped. Subscriptions made or removed during a raise count from the next raise. The event may be
/// destroyed by one of its own listeners: a raise works on its own snapshot.
template <class... Args>
class Event {
public:
    Event() = default;
    /// Copies keep their listeners; listeners inside a copied tree follow the copy (see CloneRemap).
    Event(const Event& other) : _listeners(other._listeners) {
        for (auto& l : _listeners) l.owner = CloneRemap::Map(l.owner);
    }
    Event& operator=(const Event& other) {
        _listeners = other._listeners;
        return *this;
    }

    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Object, T>, "listeners are scene objects or components");
        static_assert(sizeof(method) <= sizeof(Listener::method), "member pointer larger than expected");
        Listener l;
        l.owner = owner->Id();
        std::memcpy(l.method, &method, sizeof(method));
        l.methodSize = sizeof(method);
        l.invoke = [](Object* o, const Listener& self, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, self.method, sizeof(m));
            (static_cast<T*>(o)->*m)(args...);
        };
        _listeners.push_back(std::move(l));
    }

    /// Removes every subscription of that object's method; removing an absent one does nothing.
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        if (!owner) return;
        ObjectId id = owner->Id();
        std::erase_if(_listeners, [&](const Listener& l) {
            return l.owner == id && l.methodSize == sizeof(method) &&
                   std::memcmp(l.method, &method, sizeof(method)) == 0;
        });
    }

    /// A callable tied to an owner: it is skipped once the owner is gone and removed by UnsubscribeAll(owner).
    void Subscribe(const Object& owner, std::function<void(Args...)> callback) {
        Listener l;
        l.owner = owner.Id();
        l.callback = std::make_shared<std::function<void(Args...)>>(std::move(callback));
        _listeners.push_back(std::move(l));
    }

    void UnsubscribeAll(const Object& owner) {
        ObjectId id = owner.Id();
        std::erase_if(_listeners, [&](const Listener& l) { return l.owner == id; });
    }

    void Clear() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    void Raise(Args... args) const {
        // The snapshot lives on the stack, so listeners may destroy this event or its owner.
        std::vector<Listener> snapshot = _listeners;
        for (const Listener& l : snapshot) {
            Object* o = Object::Find(l.owner);
            if (!o || IsBeingDestroyed(*o)) continue;
            if (l.callback) {
                (*l.callback)(args...);
            } else {
                l.invoke(o, l, args...);
            }
        }
    }

    void operator()(Args... args) const { Raise(args...); }

private:
    struct Listener {
        ObjectId owner;
        alignas(std::max_align_t) unsigned char method[2 * sizeof(void*)] = {};
        std::size_t methodSize = 0;
        void (*invoke)(Object*, const Listener&, Args...) = nullptr;
        std::shared_ptr<std::function<void(Args...)>> callback;
    };

    std::vector<Listener> _listeners;
};

}  // namespace sv

#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Object.h"

namespace sv {

/// An event without payload whose handlers come in two kinds: those configured with the scene (added by the
/// builder that lays the scene out, each naming its target object) and those added by code at run time. Raising
/// calls the configured ones in order, skipping any whose target is gone, then the run-time ones.
class SceneEvent {
public:
    /// A configured handler: calls `method` on `target` while the target exists.
    template <class T>
    void AddConfigured(T& target, void (T::*method)()) {
        static_assert(std::is_base_of_v<Object, T>, "a configured handler targets a scene object or component");
        // The captured reference follows a cloned tree, so a copied handler calls the copy.
        Ref<T> ref(target);
        _configured.push_back({Ref<Object>(&target), [ref, method] {
                                   if (T* t = ref.Get()) (t->*method)();
                               }});
    }
    /// A configured handler with a callable, skipped once `target` is gone.
    void AddConfigured(const Object& target, std::function<void()> call) {
        _configured.push_back({Ref<Object>(&target), std::move(call)});
    }

    /// Handlers added by code; they do not count as configured.
    Event<> runtime;

    /// True when some configured handler's target still exists.
    bool HasLiveConfiguredHandler() const {
        for (const Configured& c : _configured) {
            if (c.target.Get() && !IsBeingDestroyed(*c.target.Get())) return true;
        }
        return false;
    }
    std::size_t ConfiguredCount() const { return _configured.size(); }

    void Raise() const {
        std::vector<Configured> snapshot = _configured;
        for (const Configured& c : snapshot) {
            Object* target = c.target.Get();
            if (target && !IsBeingDestroyed(*target) && c.call) c.call();
        }
        runtime.Raise();
    }

private:
    struct Configured {
        Ref<Object> target;
        std::function<void()> call;
    };
    std::vector<Configured> _configured;
};

}  // namespace sv

#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/Object.h"

namespace sv {

/// The components of one kind between their enabled and disabled callbacks, in the order they were enabled, so
/// that a pass of every frame reaches them without walking the hierarchy. Kept by id: one freed with its engine
/// reads as gone and is dropped.
template <class T>
class EnabledList {
public:
    void Add(const T& component) {
        if (std::find(_ids.begin(), _ids.end(), component.Id()) == _ids.end()) _ids.push_back(component.Id());
    }
    void Remove(const T& component) { std::erase(_ids, component.Id()); }

    /// Calls `f` on each listed component that still exists.
    template <class F>
    void ForEach(F&& f) {
        std::erase_if(_ids, [](ObjectId id) { return !Object::Find(id); });
        for (ObjectId id : _ids) f(*static_cast<T*>(Object::Find(id)));
    }

private:
    std::vector<ObjectId> _ids;
};

}  // namespace sv

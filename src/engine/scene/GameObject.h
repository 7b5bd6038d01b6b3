#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace sv {

class Scene;

/// A scene object: name, tag, layer, active flag, transform, ordered children and components.
/// Objects are owned by the engine's object store; hold them through `Ref<GameObject>`.
class GameObject : public Object {
public:
    /// Creates an object. Parentless ones join the active scene. `active` false builds it inactive, so that a
    /// builder can fill references before any component is created.
    static GameObject& Create(std::string_view name, Transform* parent = nullptr, bool active = true);
    /// Creates an object whose transform is of a derived type (the UI's rectangles).
    template <class TransformType>
    static GameObject& CreateWith(std::string_view name, Transform* parent = nullptr, bool active = true);

    /// A deep copy of a live or inactive tree: references and event bindings inside it point into the copy.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);

    /// Destroys at the end of the frame, or after `delaySeconds` of scaled time.
    static void Destroy(Object& object, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object& object);

    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    Scene& scene() const;
    int SceneHandle() const { return _scene; }

    std::string tag = "Untagged";
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    /// Told after any object's layer changes; modules that filter by layer (physics) keep in step.
    static inline void (*onLayerChanged)(GameObject& changed) = nullptr;
    /// Grows with every change of any object's layer: while it stands, every object keeps the layer it had.
    static std::uint64_t LayerChanges() { return _layerChanges; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsBeingDestroyed() const { return _destroying; }
    /// Asks for the fields that a walk over many objects reads (the layer, the flags) to be loaded ahead of the
    /// walk reaching this object; changes nothing.
    void Prefetch() const {
        __builtin_prefetch(&_layer);
        __builtin_prefetch(&_destroying);
    }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// The object's path from its scene root, e.g. "Car/Body/Wheel".
    std::string Path() const;

    /// Search among all loaded scenes: the first active object with that name or path.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    /// Keeps the object (a root one) across single scene loads.
    static void DontDestroyOnLoad(GameObject& object);

private:
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    GameObject() = default;
    struct CloneTag {};
    /// Takes the original's reserved id while a clone is made; everything else is filled by Instantiate.
    GameObject(const GameObject& original, CloneTag) : Object(original) {}

    Component& AttachComponent(std::unique_ptr<Component> component, std::type_index type, Component::Cloner cloner);
    void SetScene(int scene);
    void OnHierarchyActiveChanged(bool nowActive);

    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>> _components;  ///< The transform is not among them.
    int _layer = 0;
    int _scene = 0;
    bool _activeSelf = true;
    bool _destroying = false;
    static inline std::uint64_t _layerChanges = 0;
};

namespace detail {
void CollectChildren(const Transform& t, std::vector<const GameObject*>& out, bool includeInactive);
}

template <class TransformType>
GameObject& GameObject::CreateWith(std::string_view name, Transform* parent, bool active) {
    GameObject& go = Create(name, nullptr, false);
    auto replacement = std::make_unique<TransformType>();
    replacement->_owner = &go;
    replacement->_ownTransform = replacement.get();
    replacement->_type = typeid(TransformType);
    replacement->_cloner = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<TransformType>(static_cast<const TransformType&>(c));
    };
    go._transform = std::move(replacement);
    if (parent) go._transform->SetParent(parent, false);
    go.SetActive(active);
    return go;
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T&>(AttachComponent(std::move(component), typeid(T), cloner));
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_base_of_v<Transform, T>) {
        return dynamic_cast<T*>(_transform.get());
    } else {
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) return t;
        }
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* t = dynamic_cast<T*>(_transform.get())) out.push_back(t);
    } else {
        for (auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objects;
    detail::CollectChildren(*_transform, objects, includeInactive);
    for (const GameObject* go : objects) {
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objects;
    detail::CollectChildren(*_transform, objects, includeInactive);
    std::vector<T*> out;
    for (const GameObject* go : objects) {
        auto found = go->GetComponents<T>();
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform.get(); t; t = t->Parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject().GetComponentInParent<T>(includeInactive);
}

}  // namespace sv

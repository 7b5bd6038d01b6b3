/*
 * Builds, copies, switches and searches trees of scene objects, and runs the component callbacks
 * that follow from their state. The engine's store owns the objects; parent and child links live
 * in the transforms, and SceneManager lists the roots of each scene. Both AttachComponent and
 * SetActive lead to Awake, OnEnable and a queued Start, and the flags _awoken, _enabledCalled and
 * _started keep these from repeating. While the engine holds activation, as Instantiate makes it
 * do, waking is deferred, so callbacks do not meet a half-built tree.
 */
#include "engine/scene/GameObject.h"

#include <functional>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

namespace sv {

// Lets Event test a listener through the plain Object interface. Objects that are neither a
// GameObject nor a Component have no such state and count as alive.
bool IsBeingDestroyed(const Object& object) {
    if (auto* go = dynamic_cast<const GameObject*>(&object)) return go->IsBeingDestroyed();
    if (auto* c = dynamic_cast<const Component*>(&object)) return c->IsBeingDestroyed();
    return false;
}

namespace detail {
// Appends the tree parent before child, so GetComponentInChildren prefers the nearest object on a
// branch, starting with the object itself. Without includeInactive, an inactive object cuts off
// its whole subtree, and a start object below an inactive parent yields an empty list.
void CollectChildren(const Transform& t, std::vector<const GameObject*>& out, bool includeInactive) {
    const GameObject& go = t.gameObject();
    if (!includeInactive && !go.ActiveInHierarchy()) return;
    out.push_back(&go);
    for (Transform* child : t.Children()) CollectChildren(*child, out, includeInactive);
}
}  // namespace detail

namespace {
// The child list is read after f(root) has run, so children that the callback adds to root are
// still visited.
void ForEachInTree(GameObject& root, const std::function<void(GameObject&)>& f) {
    f(root);
    // Copy: callbacks may reparent or destroy children.
    std::vector<Transform*> children = root.transform().Children();
    for (Transform* child : children) ForEachInTree(child->gameObject(), f);
}
}  // namespace

GameObject& GameObject::Create(std::string_view name, Transform* parent, bool active) {
    Engine& engine = Engine::Current();
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject& go = engine.Store(std::move(owned));
    go.name = std::string(name);
    go._activeSelf = active;
    go._transform = std::make_unique<Transform>();
    go._transform->_owner = &go;
    // A transform is a component too, and its own transform is itself.
    go._transform->_ownTransform = go._transform.get();
    go._transform->_type = typeid(Transform);
    if (parent) {
        go._scene = parent->gameObject()._scene;
        go._transform->_parent = parent;
        parent->_children.push_back(go._transform.get());
        parent->MarkTreeChanged();
    } else {
        Scene* scene = SceneManager::Current().GetActiveScene();
        // With no active scene, a parentless object goes to the persistent scene instead of
        // failing.
        go._scene = scene ? scene->handle : SceneManager::kPersistentSceneHandle;
        SceneManager::Current().AddRoot(go);
    }
    go._transform->MarkDirty();
    return go;
}

GameObject::~GameObject() = default;

Scene& GameObject::scene() const {
    Scene* s = SceneManager::Current().GetSceneByHandle(_scene);
    if (!s) throw MissingReferenceError("object belongs to no scene");
    return *s;
}

// Each object stores its own scene handle, so a move between scenes must rewrite the whole
// subtree. The root lists are not touched here; the caller keeps them in step.
void GameObject::SetScene(int scene) {
    _scene = scene;
    for (Transform* child : _transform->Children()) child->gameObject().SetScene(scene);
}

void GameObject::SetLayer(int layer) {
    // Out-of-range layers are clamped rather than refused: 40 becomes 31 and -3 becomes 0.
    layer = std::clamp(layer, 0, 31);
    // Setting the same layer must not count as a change, since LayerChanges() serves to tell
    // whether known layers still stand.
    if (layer == _layer) return;
    _layer = layer;
    ++_layerChanges;
    if (onLayerChanged) onLayerChanged(*this);
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : _transform->Children()) child->gameObject().SetLayerRecursively(layer);
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = _transform.get(); t; t = t->Parent()) {
        if (!t->gameObject()._activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Under an inactive parent only the flag changes. The object wakes when that parent is
    // activated, as the walk then finds its flag set.
    bool parentActive = !_transform->Parent() || _transform->Parent()->gameObject().ActiveInHierarchy();
    // Below an inactive parent nothing starts or stops; and only the objects that physics follows (the colliders'
    // and bodies') have components that a contact reaches. The objects a race switches on and off every frame hold
    // none, and leave what is known of resting contacts standing.
    if (parentActive && _transform->_watchedInTree > 0) Component::NoteActivityChanged();
    // The flag must be set before the walk, which asks ActiveInHierarchy() and would otherwise
    // skip every object on activation.
    _activeSelf = active;
    if (parentActive) OnHierarchyActiveChanged(active);
}

void GameObject::OnHierarchyActiveChanged(bool nowActive) {
    Engine& engine = Engine::Current();
    // Only activation waits for the hold; deactivation runs at once.
    if (nowActive && engine.ActivationHeld()) {
        engine.DeferActivation(*this);
        return;
    }
    // Children first for deactivation would differ from activation order; both walk parent before child.
    ForEachInTree(*this, [&](GameObject& go) {
        if (go._destroying) return;
        // This object is exempt because its own flag is already false during deactivation. A
        // descendant switched off by itself is skipped, but the walk still goes on to its
        // children: on activation the next test rejects them, and on deactivation their
        // _enabledCalled is already false, so OnDisable does not run twice.
        if (&go != this && !go._activeSelf) return;
        if (nowActive && !go.ActiveInHierarchy()) return;
        // Awake or OnEnable may add components and so reallocate _components. The walk uses this
        // copy of the pointers, and newcomers are handled by AttachComponent.
        std::vector<Component*> components;
        components.push_back(go._transform.get());
        for (auto& c : go._components) components.push_back(c.get());
        for (Component* c : components) {
            if (c->_destroyed) continue;
            if (nowActive) {
                if (!c->_awoken) {
                    // Set before the call, so that a callback which toggles the object cannot
                    // bring about a second Awake.
                    c->_awoken = true;
                    engine.Guard(*c, "Awake", [&] { c->Awake(); });
                }
                // Asked again because Awake may have disabled the component or switched the object
                // off, or a nested activation may already have enabled it.
                if (c->_enabled && !c->_enabledCalled && go.ActiveInHierarchy()) {
                    c->_enabledCalled = true;
                    engine.OnComponentEnabled(*c);
                    engine.Guard(*c, "OnEnable", [&] { c->OnEnable(); });
                    if (!c->_started) engine.QueueStart(*c);
                }
            } else {
                // Routines stop even for a component that is disabled, since the object itself is
                // going inactive.
                engine.Routines().StopAllOf(c->Id());
                if (c->_enabledCalled) {
                    c->_enabledCalled = false;
                    engine.Guard(*c, "OnDisable", [&] { c->OnDisable(); });
                }
            }
        }
    });
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component, std::type_index type,
                                       Component::Cloner cloner) {
    Engine& engine = Engine::Current();
    // Stays valid after the move below: only the owning pointer changes hands, not the component's
    // address.
    Component& c = *component;
    c._owner = this;
    c._ownTransform = _transform.get();
    c._type = type;
    c._cloner = cloner;
    c._order = ExecutionOrder::Get(type);
    _components.push_back(std::move(component));
    Component::NoteActivityChanged();
    engine.RegisterComponent(c);
    // On an active object the callbacks run before AddComponent returns; under a hold the object
    // is queued. On an inactive one nothing runs, and a later activation wakes the component.
    if (ActiveInHierarchy() && !engine.ActivationHeld()) {
        c._awoken = true;
        engine.Guard(c, "Awake", [&] { c.Awake(); });
        // Awake may have disabled or destroyed the component, deactivated the object, or already
        // led to OnEnable through a nested activation.
        if (c._enabled && !c._destroyed && ActiveInHierarchy() && !c._enabledCalled) {
            c._enabledCalled = true;
            engine.OnComponentEnabled(c);
            engine.Guard(c, "OnEnable", [&] { c.OnEnable(); });
            engine.QueueStart(c);
        }
    } else if (ActiveInHierarchy()) {
        engine.DeferActivation(*this);
    }
    return c;
}

// Prepends one ancestor at a time: "Wheel", then "Body/Wheel", then "Car/Body/Wheel".
std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = _transform->Parent(); t; t = t->Parent()) path = t->gameObject().name + "/" + path;
    return path;
}

namespace {
// Gives each object, transform and component in the tree its future id before anything is copied.
// A reference to a part that is copied later can thus already be mapped.
void ReserveIds(const GameObject& go, std::unordered_map<std::uint64_t, ObjectId>& map) {
    map[go.Id().Key()] = CloneRemap::Reserve();
    map[go.transform().Id().Key()] = CloneRemap::Reserve();
    for (auto& c : go.Components()) map[c->Id().Key()] = CloneRemap::Reserve();
    for (Transform* child : go.transform().Children()) ReserveIds(child->gameObject(), map);
}
}  // namespace

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Engine& engine = Engine::Current();
    std::unordered_map<std::uint64_t, ObjectId> map;
    ReserveIds(original, map);

    GameObject* copyRoot = nullptr;
    engine.HoldActivation();
    {
        // The mapping holds only for this block. While it lives, the Object copy constructor takes
        // the reserved ids, and copied Event listeners are redirected into the new tree.
        CloneRemap remap(map);
        std::function<GameObject&(const GameObject&, Transform*)> copy = [&](const GameObject& src,
                                                                             Transform* into) -> GameObject& {
            std::unique_ptr<GameObject> owned(new GameObject(src, CloneTag{}));
            GameObject& go = engine.Store(std::move(owned));
            go.tag = src.tag;
            go._layer = src._layer;
            go._activeSelf = src._activeSelf;
            // Transforms made by CreateWith carry a cloner that preserves their derived type; a
            // plain one has none and is copied directly.
            auto t = src._transform->_cloner ? src._transform->_cloner(*src._transform)
                                             : std::make_unique<Transform>(*src._transform);
            go._transform.reset(static_cast<Transform*>(t.release()));
            go._transform->_owner = &go;
            go._transform->_ownTransform = go._transform.get();
            if (into) {
                go._scene = into->gameObject()._scene;
                go._transform->_parent = into;
                into->_children.push_back(go._transform.get());
            } else {
                Scene* scene = SceneManager::Current().GetActiveScene();
                go._scene = scene ? scene->handle : SceneManager::kPersistentSceneHandle;
                SceneManager::Current().AddRoot(go);
            }
            for (auto& c : src._components) {
                // Components whose type cannot be copied have no cloner and are left out of the
                // copy.
                if (!c->_cloner || c->_destroyed) continue;
                std::unique_ptr<Component> cc = c->_cloner(*c);
                Component& added = *cc;
                added._owner = &go;
                added._ownTransform = go._transform.get();
                go._components.push_back(std::move(cc));
                Component::NoteActivityChanged();
                engine.RegisterComponent(added);
            }
            for (Transform* child : src._transform->Children()) copy(child->gameObject(), go._transform.get());
            return go;
        };
        // The copy starts as a root of the active scene and is moved under the parent afterwards.
        copyRoot = &copy(original, nullptr);
    }
    // Place the copy: the original's local pose under the new parent, or its world pose when asked.
    glm::vec3 worldPos = original.transform().Position();
    glm::quat worldRot = original.transform().Rotation();
    if (parent) copyRoot->_transform->SetParent(parent, false);
    // A copy without a parent takes the world pose, as the original's local pose may be relative
    // to a parent of its own. An original at local (1,0,0) under an unrotated, unscaled parent at
    // (10,0,0) gives a root copy at (11,0,0).
    if (worldPositionStays || !parent) {
        copyRoot->_transform->SetPositionAndRotation(worldPos, worldRot);
    }
    copyRoot->_transform->MarkDirty();
    // The finished tree is queued while the hold still stands, after its pose and parent are
    // settled.
    engine.DeferActivation(*copyRoot);
    engine.ReleaseActivation();
    return *copyRoot;
}

void GameObject::Destroy(Object& object, float delaySeconds) {
    Engine::Current().QueueDestroy(object, delaySeconds);
}

void GameObject::DestroyImmediate(Object& object) {
    Engine::Current().DestroyNow(object);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // "Car/Body/Wheel" splits into "Car" and "Body/Wheel"; a plain name leaves rest empty.
    std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
    std::string_view rest = first.size() < nameOrPath.size() ? nameOrPath.substr(first.size() + 1) : "";
    SceneManager& sm = SceneManager::Current();
    std::vector<int> handles;
    for (Scene* s : sm.Scenes()) handles.push_back(s->handle);
    handles.push_back(SceneManager::kPersistentSceneHandle);
    std::function<GameObject*(Transform&)> search = [&](Transform& t) -> GameObject* {
        GameObject& go = t.gameObject();
        if (!go.ActiveInHierarchy() || go._destroying) return nullptr;
        if (go.name == first) {
            if (rest.empty()) return &go;
            if (Transform* found = t.Find(rest); found && found->gameObject().ActiveInHierarchy()) {
                return &found->gameObject();
            }
        }
        // A path is matched from scene roots only, so the search goes deeper just for plain names,
        // depth first.
        if (nameOrPath.find('/') != std::string_view::npos) return nullptr;
        for (Transform* child : t.Children()) {
            if (GameObject* found = search(*child)) return found;
        }
        return nullptr;
    };
    for (int h : handles) {
        for (GameObject* root : sm.RootsOf(h)) {
            if (GameObject* found = search(root->transform())) return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Results follow scene order, with the persistent scene last, and parents come before their
// children. Inactive objects and those being destroyed are left out.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    SceneManager& sm = SceneManager::Current();
    std::vector<int> handles;
    for (Scene* s : sm.Scenes()) handles.push_back(s->handle);
    handles.push_back(SceneManager::kPersistentSceneHandle);
    for (int h : handles) {
        for (GameObject* root : sm.RootsOf(h)) {
            std::vector<const GameObject*> objects;
            detail::CollectChildren(root->transform(), objects, false);
            for (const GameObject* go : objects) {
                if (go->tag == tag && !go->_destroying) out.push_back(const_cast<GameObject*>(go));
            }
        }
    }
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
    // For a child, the whole tree it belongs to is moved, since only roots are listed by scene.
    Transform& root = object.transform().Root();
    GameObject& rootObject = root.gameObject();
    if (rootObject._scene == SceneManager::kPersistentSceneHandle) return;
    SceneManager::Current().RemoveRoot(rootObject);
    rootObject.SetScene(SceneManager::kPersistentSceneHandle);
    SceneManager::Current().AddRoot(rootObject);
}

}  // namespace sv

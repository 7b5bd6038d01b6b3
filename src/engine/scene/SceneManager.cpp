/*
 * Keeps the list of scenes, runs their builders and tracks which scene is active. An asynchronous
 * load lists its scene at once and queues a request; ProcessRequests later carries the queue out
 * in order, through Build or DestroyScene. Scenes are identified by handles that grow with each
 * new scene, and code that has run builders or event handlers looks the handle up again, as those
 * may have removed the scene. Scenes hold plain pointers to their root objects, which are
 * destroyed through the engine before the scene's record is dropped.
 */
#include "engine/scene/SceneManager.h"

#include <malloc.h>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {

// The persistent scene is kept outside _scenes, so look-ups by name, the scene count and Single
// loads pass it by; its objects last until Shutdown. Its handle of -1 cannot clash with the
// others, which count up from 1.
SceneManager::SceneManager() : _persistent(std::make_unique<Scene>()) {
    _persistent->handle = kPersistentSceneHandle;
    _persistent->name = "DontDestroyOnLoad";
    _persistent->isLoaded = true;
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() {
    return Engine::Current().Scenes();
}

void SceneManager::Register(std::string name, Builder builder) {
    // Registering a name again replaces its builder.
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return _builders.count(std::string(name)) > 0;
}

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> names;
    for (auto& [name, builder] : _builders) names.push_back(name);
    // The map has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

Scene& SceneManager::NewScene(std::string_view name) {
    auto scene = std::make_unique<Scene>();
    // Handles are not reused, so a smaller one means an earlier request; Build relies on this.
    scene->handle = _nextHandle++;
    scene->name = std::string(name);
    // The scene lives on the heap, so this reference stays good when the vector grows, until the
    // scene is destroyed.
    Scene& ref = *scene;
    _scenes.push_back(std::move(scene));
    // Zero means that no scene is active. The first scene takes the role even while it is still
    // waiting to be built.
    if (_activeHandle == 0) _activeHandle = ref.handle;
    return ref;
}

Scene& SceneManager::CreateScene(std::string_view name) {
    Scene& scene = NewScene(name);
    // Counts as loaded straight away, with no sceneLoaded event and without unloading other
    // scenes.
    scene.isLoaded = true;
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    if (!IsRegistered(name)) {
        Log::Error("[SceneManager] No scene is named \"{}\"", name);
        op->failed = true;
        // A failed operation is also done, so a caller polling isDone does not wait forever.
        op->isDone = true;
        return op;
    }
    Scene& scene = NewScene(name);
    // The request carries the handle, not the name: names need not be unique, as loading the same
    // name twice lists two scenes.
    _requests.push_back({true, std::string(name), mode, scene.handle, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    // With several scenes of this name, the one listed first is taken.
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Error("[SceneManager] Cannot unload \"{}\": it is not loaded", name);
        op->failed = true;
        op->isDone = true;
        return op;
    }
    _requests.push_back({false, std::string(name), LoadSceneMode::Additive, scene->handle, op});
    return op;
}

void SceneManager::ProcessRequests() {
    std::vector<Request> requests;
    // Requests made by builders or event handlers during this pass land in the emptied queue and
    // wait for the next call.
    requests.swap(_requests);
    for (Request& r : requests) {
        Scene* scene = GetSceneByHandle(r.handle);
        // The scene can be gone by its turn. If A's unload is queued behind a Single load of B,
        // building B already destroys A, and the unload then reports failure.
        if (!scene) {
            r.operation->failed = true;
            r.operation->isDone = true;
            continue;
        }
        if (r.load) {
            Build(*scene, r.mode);
        } else {
            // Copied because DestroyScene frees the scene, and the handlers still need its name.
            std::string name = scene->name;
            DestroyScene(*scene);
            sceneUnloaded.Raise(name);
        }
        // What a scene held (its meshes, pictures and the driver's copies) is free once it is gone, and so is what
        // a build worked with (models read, meshes made, pictures decoded) once it is done; the allocator keeps such
        // pages in the middle of its heap otherwise, and the next scene of a load (the race after its track) and the
        // first frame would be counted on top of them.
        malloc_trim(0);
        r.operation->progress = 1.0f;
        r.operation->isDone = true;
    }
}

Scene& SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    // Throws for an unknown name, where LoadSceneAsync reports it through the operation.
    if (!IsRegistered(name)) throw std::runtime_error(fmt::format("No scene is named \"{}\"", name));
    Scene& scene = NewScene(name);
    Build(scene, mode);
    return scene;
}

void SceneManager::Build(Scene& scene, LoadSceneMode mode) {
    Engine& engine = Engine::Current();
    int handle = scene.handle;
    // With scenes 1 and 2 loaded and loads 3 and 4 queued, a Single build of 3 destroys 1 and 2
    // and leaves 4 for its own request.
    if (mode == LoadSceneMode::Single) {
        // Scenes listed before this one go; those requested after it are still to come.
        std::vector<Scene*> others;
        for (auto& s : _scenes) {
            if (s->handle < handle) others.push_back(s.get());
        }
        for (Scene* s : others) {
            std::string name = s->name;
            DestroyScene(*s);
            sceneUnloaded.Raise(name);
        }
        // Set after the loop, since DestroyScene moves the active handle to the first scene left
        // when it removes the active one.
        _activeHandle = handle;
    }
    Scene* target = GetSceneByHandle(handle);
    if (!target) return;
    int previousActive = _activeHandle;
    _activeHandle = handle;  // Parentless objects made by the builder join this scene.
    engine.HoldActivation();
    try {
        _builders.at(target->name)(*target);
    } catch (const std::exception& e) {
        // The exception ends here, so the steps below, ReleaseActivation included, still run: the
        // scene stays listed with the objects made so far and is marked as loaded.
        Log::Error("[SceneManager] Building scene \"{}\" failed: {}", target->name, e.what());
    }
    for (GameObject* root : target->roots) engine.DeferActivation(*root);
    engine.ReleaseActivation();
    // An additive load gives the role back, but not before ReleaseActivation, so the new scene is
    // still active while that runs. If the earlier scene has vanished meanwhile, the new one keeps
    // the role.
    if (mode == LoadSceneMode::Additive && GetSceneByHandle(previousActive)) _activeHandle = previousActive;
    target = GetSceneByHandle(handle);
    if (!target) return;
    target->isLoaded = true;
    sceneLoaded.Raise(*target, mode);
    if (mode == LoadSceneMode::Single) activeSceneChanged.Raise(*target);
}

void SceneManager::DestroyScene(Scene& scene) {
    Engine& engine = Engine::Current();
    int handle = scene.handle;
    // A copy, because RemoveRoot edits scene.roots and would upset a loop over the list itself.
    std::vector<GameObject*> roots = scene.roots;
    for (GameObject* root : roots) engine.DestroyNow(*root);
    // The record goes last, so its handle can still be found while the roots are destroyed. From
    // here on `scene` dangles, hence the copied handle.
    std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s->handle == handle; });
    // Falls back to the scene listed longest, or to 0 so that the next new scene becomes active.
    // No activeSceneChanged is raised for this.
    if (_activeHandle == handle) _activeHandle = _scenes.empty() ? 0 : _scenes.front()->handle;
}

Scene* SceneManager::GetActiveScene() {
    return GetSceneByHandle(_activeHandle);
}

bool SceneManager::SetActiveScene(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    // A scene that is listed but not yet built is refused.
    if (!scene || !scene->isLoaded) return false;
    _activeHandle = scene->handle;
    activeSceneChanged.Raise(*scene);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : _scenes) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByHandle(int handle) {
    if (handle == kPersistentSceneHandle) return _persistent.get();
    for (auto& s : _scenes) {
        if (s->handle == handle) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::Scenes() {
    std::vector<Scene*> out;
    for (auto& s : _scenes) out.push_back(s.get());
    return out;
}

void SceneManager::AddRoot(GameObject& object) {
    Scene* scene = GetSceneByHandle(object.SceneHandle());
    if (!scene) {
        // The object's scene is gone: it joins the active one.
        object.SetScene(_activeHandle != 0 ? _activeHandle : kPersistentSceneHandle);
        scene = GetSceneByHandle(object.SceneHandle());
    }
    // Adding an object twice keeps its first position.
    if (std::find(scene->roots.begin(), scene->roots.end(), &object) == scene->roots.end()) {
        scene->roots.push_back(&object);
    }
}

void SceneManager::RemoveRoot(GameObject& object) {
    if (Scene* scene = GetSceneByHandle(object.SceneHandle())) std::erase(scene->roots, &object);
}

void SceneManager::SetRootIndex(GameObject& object, int index) {
    Scene* scene = GetSceneByHandle(object.SceneHandle());
    if (!scene) return;
    // Taken out before clamping, so the index is a position in the final list: moving A to 5 in A,
    // B, C clamps to 2 and gives B, C, A. Negative values mean the front.
    std::erase(scene->roots, &object);
    index = std::clamp(index, 0, static_cast<int>(scene->roots.size()));
    scene->roots.insert(scene->roots.begin() + index, &object);
}

std::vector<GameObject*> SceneManager::RootsOf(int sceneHandle) {
    Scene* scene = GetSceneByHandle(sceneHandle);
    // Returns a copy, so the caller can change the scene's roots while walking through it; an
    // unknown handle gives an empty list.
    return scene ? scene->roots : std::vector<GameObject*>{};
}

void SceneManager::Shutdown() {
    Engine& engine = Engine::Current();
    // The persistent scene loses its objects but keeps its record, and it goes before the others,
    // which follow from the newest back. No sceneUnloaded is raised on this path.
    for (GameObject* root : std::vector<GameObject*>(_persistent->roots)) engine.DestroyNow(*root);
    while (!_scenes.empty()) DestroyScene(*_scenes.back());
    _requests.clear();
}

}  // namespace sv

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/Scene.h"

namespace sv {

class GameObject;

/// The progress of an asynchronous load or unload, polled by the caller.
struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;
    std::string sceneName;
};

/// Scenes by name: each is made by a builder registered at start-up (what a scene editor would have saved).
/// Loads and unloads take effect at the next frame boundary.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static constexpr int kPersistentSceneHandle = -1;

    SceneManager();
    ~SceneManager();

    static SceneManager& Current();

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    std::vector<std::string> RegisteredNames() const;

    /// An unknown name is logged as an error and returns a failed operation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    Scene* GetActiveScene();
    bool SetActiveScene(std::string_view name);
    Scene* GetSceneByName(std::string_view name);
    Scene* GetSceneByHandle(int handle);
    /// The loaded or loading scenes, the persistent one excluded.
    std::vector<Scene*> Scenes();
    int SceneCount() const { return static_cast<int>(_scenes.size()); }
    Scene& Persistent() { return *_persistent; }

    /// Builds a scene at once, outside the frame loop; used by tests and tools.
    Scene& LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// An empty scene that belongs to no builder, made active when it is the first.
    Scene& CreateScene(std::string_view name);

    /// Raised after a scene's objects were created and enabled, before their Start.
    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<const std::string&> sceneUnloaded;
    Event<Scene&> activeSceneChanged;

    // Object bookkeeping, used by GameObject and Transform.
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    void SetRootIndex(GameObject& object, int index);
    std::vector<GameObject*> RootsOf(int sceneHandle);

    /// The frame boundary: carries out the requested loads and unloads.
    void ProcessRequests();
    /// Destroys every scene and object (engine shut-down).
    void Shutdown();

private:
    struct Request {
        bool load = true;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        int handle = 0;
        std::shared_ptr<AsyncOperation> operation;
    };

    Scene& NewScene(std::string_view name);
    void Build(Scene& scene, LoadSceneMode mode);
    void DestroyScene(Scene& scene);

    std::unordered_map<std::string, Builder> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    std::vector<Request> _requests;
    int _activeHandle = 0;
    int _nextHandle = 1;
};

}  // namespace sv

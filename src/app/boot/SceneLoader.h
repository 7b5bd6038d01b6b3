#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace sv {

class CupConfig;
struct AsyncOperation;

/// The one way the game changes scenes. A change always passes twice through the scene "Loading": first added
/// over the old scenes while its canvas fades in, then loaded alone, which drops every other scene and renews the
/// event hub. The loader then works through its load steps, one a frame (services on the first load, the choice
/// between the menu and the tutorial, a pending save, shader keywords, queued bundles, queued scenes), and hands
/// the loaded scenes to the loading canvas, which fades out. A race's tune starts rendering as soon as the race is
/// known, before the save, the keywords and the bundles; the menu's song renders just before the menu's scenes load.
class SceneLoader : public Component {
public:
    static constexpr const char* SCENE_NAME_GAME = "Game";
    static constexpr const char* SCENE_NAME_MENU = "Menu";
    static constexpr const char* SCENE_NAME_GARAGE = "Garage";
    static constexpr const char* SCENE_NAME_LOADING = "Loading";

    /// The save that the next scene change makes.
    enum class PendingSaveType { None = 0, Local = 1, Remote = 2 };

    struct LoadableBundle {
        LoadableBundle(std::string name_, std::string group_) : name(std::move(name_)), group(std::move(group_)) {}
        std::string name;
        std::string group;
        bool operator==(const LoadableBundle&) const = default;
    };
    struct LoadableScene {
        LoadableScene(std::string name_, LoadSceneMode mode_) : name(std::move(name_)), mode(mode_) {}
        std::string name;
        LoadSceneMode mode;
        bool operator==(const LoadableScene&) const = default;
    };

    /// Steps that the progress counts as a whole load.
    static constexpr int kTotalOps = 15;
    /// Target frame rates, frames per second.
    static constexpr int kFrameRateDefault = 30;
    static constexpr int kFrameRateRace = 60;

    static Ref<SceneLoader> instance;
    /// Set by the cup starts (Local), the tutorial victory and the tricks results (Remote).
    static PendingSaveType pendingSave;

    /// Fraction of the load steps done, 0..1; read every frame by the loading canvas.
    float progress = 0.0f;

    void LoadFirstScene();
    void LoadMenuScenes();
    /// The race that `NavigationManager` points at.
    void LoadGameScenes();
    void LoadLoadingScene();
    void OnSceneLoaderCanvasFinishIntro();

    void AddMenuScenesToLoadQueue();
    void AddGameScenesToLoadQueue();
    void AddCupCarsBundles(const CupConfig& cup);
    bool ContainsLoadableBundle(std::string_view name) const;

    /// Whether the first scene of that name in the engine's list has finished loading.
    bool IsSceneLoaded(std::string_view name) const;
    /// Whether any scene of that name is listed, loaded or not.
    static bool IsSceneOnHierarchy(std::string_view name);

    /// The hook for the engine's scene-loaded notice of the last queued scene.
    void SceneDidLoad(Scene& scene, LoadSceneMode mode);

    /// The end of the loading canvas's outro, run here because it outlives the canvas: unloads "Loading", then
    /// raises the outro's end, sets the frame rate for what was loaded and gives the screen's sleep back.
    void FinishOutro();

    const std::vector<LoadableBundle>& BundlesToLoad() const { return _bundlesToLoad; }
    const std::vector<LoadableScene>& ScenesToLoad() const { return _scenesToLoad; }
    int CompletedOps() const { return _completedOps; }
    bool IsExecuting() const { return _execute; }
    static bool IsFirstLoadPending() { return _isFirstLoad; }

    /// Forgets the once-per-process state, for tests and tools that start several games in one process.
    static void ResetProcessState();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RunLoadStep();
    void StartServices();
    void StartProgressLoad();
    bool IsProgressReady() const;
    void MakeFirstLoadChoice();
    void SavePending();
    void LoadNextScene();
    void FinishWithoutScene();
    /// Queues a bundle once, at its first occurrence.
    void QueueBundle(const std::string& name, const std::string& group);
    /// Whether the scenes queued are a race's.
    bool QueuesRace() const;
    Routine Outro();
    Routine WarmUpAfterFirstFrame();

    static bool _isFirstLoad;
    static bool _preManagersLoaded;
    static bool _postManagersLoaded;
    static bool _installedVersionsSet;

    int _totalOps = kTotalOps;
    int _completedOps = 0;
    bool _shadersUpdated = false;
    bool _areBundlesUnloaded = false;
    bool _musicPrepared = false;  ///< For the scenes queued now (the loader outlives each load).
    bool _execute = false;
    std::string _lastStartedScene;  ///< The last queued scene of this change whose load was started.
    std::string _currentLoadingScene;
    std::vector<LoadableBundle> _bundlesToLoad;
    std::string _openingPack;  ///< A downloaded pack being opened before the queue goes on.
    std::vector<LoadableScene> _scenesToLoad;
};

}  // namespace sv

#include "app/boot/SceneLoader.h"

#include <malloc.h>

#include <algorithm>

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/FirebaseManager.h"
#include "app/assets/AssetBundleManager.h"
#include "app/assets/ICloudAssetBundleClient.h"
#include "app/audio/AudioManager.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/RootManager.h"
#include "app/boot/SceneLoaderCanvas.h"
#include "app/services/backend/DBManager.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/PlayerStats.h"
#include "data/save/PlayerPrefsHelper.h"
#include "engine/platform/Display.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "track/TrackData.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

Ref<SceneLoader> SceneLoader::instance;
SceneLoader::PendingSaveType SceneLoader::pendingSave = SceneLoader::PendingSaveType::None;
bool SceneLoader::_isFirstLoad = true;
bool SceneLoader::_preManagersLoaded = false;
bool SceneLoader::_postManagersLoaded = false;
bool SceneLoader::_installedVersionsSet = false;

namespace {

/// The installer a desktop build reports: it was not installed through a store.
constexpr const char* kDesktopInstallerName = "desktop";

}  // namespace

void SceneLoader::ResetProcessState() {
    _isFirstLoad = true;
    _preManagersLoaded = false;
    _postManagersLoaded = false;
    _installedVersionsSet = false;
    pendingSave = PendingSaveType::None;
    SceneLoaderCanvas::doIntro = true;
}

void SceneLoader::Awake() {
    if (instance && instance.Get() != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<SceneLoader>(this);
}

void SceneLoader::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

// --- Scene changes ------------------------------------------------------------------------------------------------

void SceneLoader::LoadFirstScene() {
    SceneLoaderCanvas::doIntro = true;
    progress = 0.0f;
    _scenesToLoad.clear();
    // A later call (the developer tools' reload after clearing the progress) would otherwise find the choice spent
    // and no scene to load, and wait on the loading screen for ever: the choice is made again.
    _isFirstLoad = true;
    LoadLoadingScene();
}

void SceneLoader::LoadMenuScenes() {
    SceneLoaderCanvas::doIntro = true;
    progress = 0.0f;
    AddMenuScenesToLoadQueue();
    LoadLoadingScene();
}

void SceneLoader::LoadGameScenes() {
    SceneLoaderCanvas::doIntro = true;
    progress = 0.0f;
    AddGameScenesToLoadQueue();
    LoadLoadingScene();
}

void SceneLoader::LoadLoadingScene() {
    if (!SceneLoaderCanvas::doIntro) {
        if (RootManager* root = RootManager::instance.Get()) root->ClearEventManager();
    }
    EventManager::Subscribe(&EventManager::onSceneLoaderCanvasFinishIntro, this,
                            &SceneLoader::OnSceneLoaderCanvasFinishIntro);
    _lastStartedScene.clear();
    SceneManager::Current().LoadSceneAsync(
        SCENE_NAME_LOADING, SceneLoaderCanvas::doIntro ? LoadSceneMode::Additive : LoadSceneMode::Single);
}

void SceneLoader::OnSceneLoaderCanvasFinishIntro() {
    EventManager::Unsubscribe(&EventManager::onSceneLoaderCanvasFinishIntro, this,
                              &SceneLoader::OnSceneLoaderCanvasFinishIntro);
    if (SceneLoaderCanvas::doIntro) {
        SceneLoaderCanvas::doIntro = false;
        LoadLoadingScene();
    } else {
        _execute = true;
    }
}

// --- Queues -------------------------------------------------------------------------------------------------------

void SceneLoader::AddMenuScenesToLoadQueue() {
    _scenesToLoad.clear();
    _musicPrepared = false;
    _bundlesToLoad.clear();
    _scenesToLoad.emplace_back(SCENE_NAME_GARAGE, LoadSceneMode::Additive);
    _scenesToLoad.emplace_back(SCENE_NAME_MENU, LoadSceneMode::Additive);
    _bundlesToLoad.emplace_back(AssetBundleManager::GetFlagsBundleName(), AssetBundleManager::GROUPCOMMON);
    PlayerStats& player = PlayerStats::instance();
    const InventoryData* inventory = InventoryData::instance();
    if (!player.isInitialized() || !inventory) return;
    for (const PrizeValue& prize : player.pendingPrizes) {
        if (prize.type != PrizeValue::Type::Car) continue;
        const CarData* car = inventory->GetCarByIdent(prize.carIdent);
        const CarSkin* skin = car ? car->GetDefaultSkin() : nullptr;
        if (skin) QueueBundle(skin->bundleConfig.bundleName, AssetBundleManager::GROUPCARMODEL);
    }
}

void SceneLoader::AddGameScenesToLoadQueue() {
    _scenesToLoad.clear();
    _musicPrepared = false;
    _bundlesToLoad.clear();
    std::shared_ptr<RaceConfig> race = NavigationManager::instance().GetCurrentRaceConfig();
    if (race && race->track) {
        _scenesToLoad.emplace_back(race->track->GetSceneName(), LoadSceneMode::Additive);
    } else {
        Log::Warning("[SceneLoader] No race is set up: the race scene loads without a track");
    }
    _scenesToLoad.emplace_back(SCENE_NAME_GAME, LoadSceneMode::Additive);
    _bundlesToLoad.emplace_back(AssetBundleManager::GetFlagsBundleName(), AssetBundleManager::GROUPCOMMON);
    if (const std::shared_ptr<CupConfig>& cup = NavigationManager::instance().cupConfig()) AddCupCarsBundles(*cup);
}

void SceneLoader::AddCupCarsBundles(const CupConfig& cup) {
    for (int i = 0; i < cup.playerCount(); ++i) {
        const std::shared_ptr<PlayerConfig>& player = cup.GetPlayer(i);
        CarStats* stats = player ? player->carStats.get() : nullptr;
        const CarData* car = stats ? stats->GetCarData() : nullptr;
        if (!car) {
            // A racer whose car the catalogue does not know has nothing to load; the others still do.
            Log::Warning("[SceneLoader] Racer {} of the cup has no known car; its bundles are left out", i);
            continue;
        }
        const CarSkin* skin = car->GetSkinBySkinIdent(stats->selectedSkinIdent, false);
        if (!skin || skin->bundleConfig.IsDownloadBundleNeeded()) {
            // A skin that is unknown or not on this device cannot be shown: the racer drives the default one.
            skin = car->GetDefaultSkin();
            if (skin) stats->selectedSkinIdent = skin->ident;
        }
        if (skin) QueueBundle(skin->bundleConfig.bundleName, AssetBundleManager::GROUPCARMODEL);
        QueueBundle(CarData::GetSoundDataBundleName(), AssetBundleManager::GROUPCARMODEL);
        if (stats->GetSelectedWheelData()) QueueBundle(CarWheelData::GetBundleName(), CarWheelData::GROUPWHEELS);
    }
}

void SceneLoader::QueueBundle(const std::string& name, const std::string& group) {
    if (name.empty() || ContainsLoadableBundle(name)) return;
    _bundlesToLoad.emplace_back(name, group);
}

bool SceneLoader::ContainsLoadableBundle(std::string_view name) const {
    return std::any_of(_bundlesToLoad.begin(), _bundlesToLoad.end(),
                       [&](const LoadableBundle& b) { return b.name == name; });
}

bool SceneLoader::QueuesRace() const {
    return std::any_of(_scenesToLoad.begin(), _scenesToLoad.end(),
                       [](const LoadableScene& s) { return s.name == SCENE_NAME_GAME; });
}

bool SceneLoader::IsSceneLoaded(std::string_view name) const {
    for (Scene* scene : SceneManager::Current().Scenes()) {
        if (scene->name == name) return scene->isLoaded;
    }
    return false;
}

bool SceneLoader::IsSceneOnHierarchy(std::string_view name) {
    std::vector<Scene*> scenes = SceneManager::Current().Scenes();
    return std::any_of(scenes.begin(), scenes.end(), [&](const Scene* s) { return s->name == name; });
}

// --- Load steps ---------------------------------------------------------------------------------------------------

void SceneLoader::Update() {
    if (!_execute) return;
    progress = std::clamp(static_cast<float>(_completedOps) / static_cast<float>(_totalOps), 0.0f, 1.0f);
    RunLoadStep();
}

void SceneLoader::RunLoadStep() {
    if (!_currentLoadingScene.empty()) {
        if (IsSceneLoaded(_currentLoadingScene)) _currentLoadingScene.clear();
        return;
    }
    if (!_preManagersLoaded) {
        StartServices();
        _preManagersLoaded = true;
        ++_completedOps;
        return;
    }
    if (!_postManagersLoaded) {
        StartProgressLoad();
        _postManagersLoaded = true;
        ++_completedOps;
        return;
    }
    if (!IsProgressReady()) return;
    if (!_installedVersionsSet) {
        // Only now does the progress record know its installed versions.
        const std::vector<std::string>& versions = PlayerStats::instance().installedVersions;
        std::string joined;
        for (const std::string& v : versions) joined += (joined.empty() ? "" : ", ") + v;
        FirebaseManager::SetCustomKey("Installed versions", joined);
        _installedVersionsSet = true;
    }
    if (_isFirstLoad) {
        MakeFirstLoadChoice();
        return;
    }
    if (!_musicPrepared && QueuesRace()) {
        // The old scenes are gone and the race's not yet built: the tune starts rendering on its workers now, so
        // that its mixes (some 17 MB a part) take shape beside the steps below, a frame each, rather than beside
        // the track's build, and the race's music waits the less for it.
        if (AudioManager* audio = AudioManager::instance.Get()) audio->PrepareMusic(AudioManager::MusicFor::Race);
        _musicPrepared = true;
        return;
    }
    if (pendingSave != PendingSaveType::None) {
        SavePending();
        ++_completedOps;
        return;
    }
    if (!_shadersUpdated) {
        GameQualitySettings::UpdateShaderKeywords();
        _shadersUpdated = true;
        ++_completedOps;
        return;
    }
    if (!_bundlesToLoad.empty()) {
        // A downloaded pack is opened before anything that needs it loads.
        if (!_openingPack.empty()) return;
        if (AssetBundleManager* bundles = AssetBundleManager::instance.Get()) {
            ICloudAssetBundleClient* packs = bundles->cloudClient();
            const std::string& name = _bundlesToLoad.front().name;
            if (packs && packs->IsAssetBundleDownloaded(name) && !packs->IsAssetBundleLoaded(name)) {
                _openingPack = name;
                Ref<SceneLoader> self(this);
                packs->LoadAssetBundleAsync(name, [self](std::shared_ptr<AssetBundle>) {
                    if (SceneLoader* loader = self.Get()) loader->_openingPack.clear();
                });
                return;
            }
        }
        LoadableBundle bundle = _bundlesToLoad.front();
        _bundlesToLoad.erase(_bundlesToLoad.begin());
        // A bundle that cannot be loaded leaves no trace: the load goes on.
        if (AssetBundleManager* bundles = AssetBundleManager::instance.Get())
            bundles->LoadBundle(bundle.name, bundle.group);
        ++_completedOps;
        return;
    }
    if (!_areBundlesUnloaded) {
        if (AssetBundleManager* bundles = AssetBundleManager::instance.Get()) bundles->UnloadAllBundles();
        _areBundlesUnloaded = true;
        return;
    }
    if (!_musicPrepared) {
        // The menu's song renders here and then, once the bundles of the scenes replaced are let go and before the
        // next scenes load: what memory holds is at its least.
        if (AudioManager* audio = AudioManager::instance.Get()) audio->PrepareMusic(AudioManager::MusicFor::Menu);
        _musicPrepared = true;
        return;
    }
    if (_scenesToLoad.empty()) return;
    LoadNextScene();
}

void SceneLoader::StartServices() {
    FirebaseManager::SetCustomKey("Installer name", kDesktopInstallerName);
    AnalyticsManager& analytics = AnalyticsManager::instance();
    FirebaseManager::SetCustomKey("Is emulator", analytics.IsEmulator() ? "True" : "False");
    FirebaseManager::SetCustomKey("A/B test", analytics.IsABTestGroupA() ? "A" : "B");
    analytics.SendEvent(AnalyticsManager::Event::ftue_splash_loading_start, nullptr);
    PlayerPrefsHelper::SetDefaultValuesIfNotExists();
    // Loads the design-data catalogue; a faulty one is logged by the catalogue itself.
    InventoryData::instance();
}

void SceneLoader::StartProgressLoad() {
    // The backend client first: a new progress record names the local player by its per-install identity.
    DBManager& backend = DBManager::instance();
    PlayerStats::playerIdentProvider = [] { return DBManager::instance().uuid(); };
    backend.Initialize(nullptr);
    PlayerStats::instance().Load();
}

bool SceneLoader::IsProgressReady() const {
    return PlayerStats::instance().isInitialized();
}

void SceneLoader::MakeFirstLoadChoice() {
    PlayerStats& player = PlayerStats::instance();
    if (CarStats* current = player.GetCurrentCarStats()) {
        const CarSkin* skin = current->GetSelectedSkin();
        const CarData* car = current->GetCarData();
        if (skin && car && skin->bundleConfig.IsDownloadBundleNeeded()) current->ChangeSkin(car->GetDefaultSkin());
    }
    if (!_scenesToLoad.empty()) {
        _isFirstLoad = false;
        return;
    }
    if (player.isGameTutorialComplete) {
        AddMenuScenesToLoadQueue();
    } else {
        NavigationManager::instance().SetCupConfig(
            std::make_shared<CupConfig>(CupConfig::CreateTutorialCupConfig(true)));
        AddGameScenesToLoadQueue();
    }
}

void SceneLoader::SavePending() {
    PlayerStats::instance().Save(pendingSave == PendingSaveType::Remote);
    pendingSave = PendingSaveType::None;
}

void SceneLoader::LoadNextScene() {
    LoadableScene scene = _scenesToLoad.front();
    _scenesToLoad.erase(_scenesToLoad.begin());
    SceneManager& scenes = SceneManager::Current();
    bool last = _scenesToLoad.empty();
    ++_completedOps;
    if (!scenes.IsRegistered(scene.name)) {
        // A part of the game that this build does not have: the change goes on with the scenes that exist.
        Log::Info("[SceneLoader] The scene \"{}\" is not part of this build; it is left out", scene.name);
        if (!last) return;
        if (Scene* previous = _lastStartedScene.empty() ? nullptr : scenes.GetSceneByName(_lastStartedScene)) {
            SceneDidLoad(*previous, LoadSceneMode::Additive);
        } else {
            FinishWithoutScene();
        }
        return;
    }
    _currentLoadingScene = scene.name;
    _lastStartedScene = scene.name;
    if (last) scenes.sceneLoaded.Subscribe(this, &SceneLoader::SceneDidLoad);
    scenes.LoadSceneAsync(scene.name, scene.mode);
}

void SceneLoader::FinishWithoutScene() {
    _execute = false;
    _currentLoadingScene.clear();
    EventManager::Raise(&EventManager::onSceneLoaderLoadedAllScenes);
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::ftue_splash_loading_complete, nullptr);
}

void SceneLoader::SceneDidLoad(Scene& scene, LoadSceneMode /*mode*/) {
    _execute = false;
    _currentLoadingScene.clear();
    SceneManager& scenes = SceneManager::Current();
    scenes.sceneLoaded.Unsubscribe(this, &SceneLoader::SceneDidLoad);
    scenes.SetActiveScene(scene.name);
    // On a first start the driver generates the code of what the scenes can draw on several threads, before their
    // first frame draws, so that the frame and the warm-up after it find that code made.
    if (RenderModule* render = Engine::Current().GetModule<RenderModule>()) render->PrefillDrawCode();
    StartRoutine(WarmUpAfterFirstFrame());
    EventManager::Raise(&EventManager::onSceneLoaderLoadedAllScenes);
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::ftue_splash_loading_complete, nullptr);
}

Routine SceneLoader::WarmUpAfterFirstFrame() {
    // By the end of the new scenes' first frame they have started, taken the track's weather and drawn what the
    // camera sees; what else they can draw compiles and is drawn once now, under the loading screen, so that no draw
    // waits for its code on first sight.
    co_await EndOfFrame{};
    // The builds' working memory (meshes made, pictures decoded, the tune's mixes) is free by now, in pages the heap
    // would keep: they go back first, so that the programs and targets the warm-up makes are not counted on top.
    malloc_trim(0);
    if (RenderModule* render = Engine::Current().GetModule<RenderModule>()) render->WarmUp();
}

// --- The end of the outro -----------------------------------------------------------------------------------------

void SceneLoader::FinishOutro() {
    StartRoutine(Outro());
}

Routine SceneLoader::Outro() {
    std::shared_ptr<AsyncOperation> unload = SceneManager::Current().UnloadSceneAsync(SCENE_NAME_LOADING);
    while (unload && !unload->isDone) co_await NextFrame{};
    EventManager::Raise(&EventManager::onSceneLoaderCanvasFinishOutro);
    bool race = IsSceneLoaded(SCENE_NAME_GAME);
    bool fps60 = PlayerPrefsHelper::GetBool(PlayerPrefsHelper::PrefType::FPS60);
    Time::SetTargetFrameRate(race && fps60 ? kFrameRateRace : kFrameRateDefault);
    Screen::SetKeepAwake(false);
}

}  // namespace sv

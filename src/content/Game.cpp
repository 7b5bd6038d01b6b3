#include "content/Game.h"

#include <stdexcept>

#include "app/analytics/AnalyticsManager.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "app/services/ads/AdsProcess.h"
#include "app/services/backend/DBManager.h"
#include "content/Scenes.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/services/AdService.h"
#include "engine/services/PackStore.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIModule.h"
#include "menu/garage/GaragePreviewPicture.h"
#include "race/Trick.h"

namespace sv {

const char* Game::FirstSceneName() {
    return "Boot";
}

Game::Game(const GameOptions& options) : _options(options) {
    if (!options.dataFolder.empty()) Paths::SetDataFolder(options.dataFolder);
    // The preferences are those of this data folder, not of a game or tool that ran before in the process.
    PlayerPrefs::UseFile({});
    std::filesystem::path settingsFile = Paths::AssetFolder() / "settings.json";
    if (!std::filesystem::exists(settingsFile)) {
        throw std::runtime_error("The game's files are missing: " + settingsFile.string() + " does not exist");
    }
    Settings::SetCurrent(Settings::Load(settingsFile, Paths::DataFolder() / "settings.json"));

    _engine = std::make_unique<Engine>();
    DisplaySettings display;
    display.title = "Sorvanta";
    display.width = options.windowSize.x;
    display.height = options.windowSize.y;
    display.offscreen = options.offscreen;
    display.vsync = !options.simulatedClock;
    _engine->AddModule<EventSystem>();
    TweenModule::Get();
    _render = &_engine->AddModule<RenderModule>(display);
    _render->drawInterval = options.drawInterval;
    _engine->AddModule<UIModule>();
    _engine->AddModule<AudioModule>();
    // Rays, triggers and contacts: the cars find the road and the track's colliders through it.
    _engine->AddModule<PhysicsModule>();
    // The desktop ads service answers its loads once a frame.
    _engine->AddModule<AdServiceModule>();
    // On-demand packs copy a slice a frame.
    _engine->AddModule<PackStoreModule>();
    // A game started again in the same process (a journey's restart) begins afresh.
    SceneLoader::ResetProcessState();
    NavigationManager::ResetInstance();
    AnalyticsManager::ResetInstance();
    ResetAdsProcessState();
    DBManager::ResetInstance();
    PackStore::ResetProcessState();
    GaragePreviewPicture::ResetProcessState();
    Supressor::ResetProcessState();
    // The progress comes from this game's data folder alone, not from a game before it.
    PlayerStats::SetInstance(nullptr);
    _application =
        std::make_unique<Application>(_render->GetDisplay(), FrameClock{options.simulatedClock, options.frameSeconds});

    RegisterScenes(_engine->Scenes());
    std::string first = options.firstScene.empty() ? FirstSceneName() : options.firstScene;
    _engine->Scenes().LoadSceneAsync(first);
}

Game::~Game() {
    if (_engine) _engine->ApplicationQuit();
    _application.reset();
    _engine.reset();
    ResetAdsProcessState();
}

bool Game::Step() {
    return _application->Step(*_engine);
}

void Game::Run() {
    while (Step()) {
    }
}

}  // namespace sv

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "app/analytics/FirebaseManager.h"
#include "app/assets/AssetBundleManager.h"
#include "app/audio/AudioManager.h"
#include "app/boot/RootManager.h"
#include "app/boot/SceneLoader.h"
#include "app/boot/Splash.h"
#include "content/app/AppLook.h"
#include "content/app/AppScenes.h"
#include "content/services/ServiceObjects.h"
#include "core/EventManager.h"
#include "data/save/SaveGameManager.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicSong.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace sv {

namespace {

constexpr const char* kMixerDescription = "mixer";
constexpr const char* kRaceTrackId = "race";
/// The race song's loops: before the race, the sequence of the race, after it.
constexpr const char* kRacePreClip = "pre";
constexpr const char* kRacePostClip = "post";
constexpr const char* kRaceSequence[] = {"drive", "hook", "breakdown", "hook"};

/// The game's sounds, rendered once per process from their recipes and note data.
struct AudioContent {
    std::map<std::string, std::shared_ptr<AudioClip>> effects;
    std::vector<std::shared_ptr<AudioClip>> menuMusic;
    AudioManager::AudioTrack raceTrack;
};

const AudioContent& Content() {
    static const AudioContent content = [] {
        AudioContent c;
        std::filesystem::path sound = Paths::AssetFolder() / "sound";
        c.effects = LoadSoundRecipes(sound / "effects.json");
        if (std::unique_ptr<MusicSong> menu = MusicSong::Load(sound / "music" / "menu.json")) {
            if (auto clip = menu->Render()) c.menuMusic.push_back(clip);
        }
        if (std::unique_ptr<MusicSong> race = MusicSong::Load(sound / "music" / "race.json")) {
            c.raceTrack.trackId = kRaceTrackId;
            auto add = [&](const char* name, bool loop) {
                c.raceTrack.clips.push_back(race->RenderClip(name, loop));
                return static_cast<int>(c.raceTrack.clips.size()) - 1;
            };
            c.raceTrack.preTrack = add(kRacePreClip, true);
            std::map<std::string, int> sequenceClips;
            for (const char* name : kRaceSequence) {
                auto [it, added] = sequenceClips.try_emplace(name, 0);
                if (added) it->second = add(name, false);
                c.raceTrack.trackOrder.push_back(it->second);
            }
            c.raceTrack.postTrack = add(kRacePostClip, true);
        }
        return c;
    }();
    return content;
}

void SetClips(AudioManager& audio) {
    const AudioContent& content = Content();
    auto effect = [&](const char* name) -> std::shared_ptr<AudioClip> {
        auto it = content.effects.find(name);
        return it == content.effects.end() ? nullptr : it->second;
    };
    audio.audioClipsMenu = content.menuMusic;
    if (!content.raceTrack.trackId.empty()) audio.audioTracksGame = {content.raceTrack};
    audio.audioClipPassingBy = effect("whoosh");
    audio.audioClipCameraWoosh = effect("whoosh");
    audio.audioClipCameraCarPassingBy = effect("whoosh");
    audio.audioClipCameraRace = effect("boost");
    audio.audioClipCameraIntroFlash = effect("whoosh");
    for (AudioManager::Clip* button :
         {&audio.audioClipUIButtonOk, &audio.audioClipUIButtonBack, &audio.audioClipUIButtonNext,
          &audio.audioClipUIButtonOpen, &audio.audioClipUIButtonClose, &audio.audioClipUIButtonScroll,
          &audio.audioClipUIButtonPlay}) {
        *button = effect("click");
    }
    audio.audioClipUIButtonBuy = effect("coin");
    audio.audioClipUIGraphicMaskShow = effect("whoosh");
    audio.audioClipUIGraphicMaskHide = effect("whoosh");
    audio.audioClipUICarPreviewFullscreenEnter = effect("whoosh");
    audio.audioClipUICarPreviewFullscreenExit = effect("whoosh");
    audio.audioClipUICarPreviewWhoosh = effect("whoosh");
    audio.audioClipUIUpgrade = effect("coin");
    audio.audioClipUIInstall = effect("click");
    audio.audioClipUIInstallSkin = effect("click");
    audio.audioClipUIInstallWheels = effect("click");
    audio.audioClipUIUninstall = effect("click");
    audio.audioClipUILeagueChange01 = effect("boost");
    audio.audioClipUILeagueChange02 = effect("coin");
    audio.audioClipUIPendingPrizeCardAppear = effect("whoosh");
    audio.audioClipUIPendingPrizeCardDisappear01 = effect("whoosh");
    audio.audioClipUIPendingPrizeCardDisappear02 = effect("whoosh");
    audio.audioClipUIPendingPrizeSummary = effect("coin");
    audio.audioClipUIPendingPrizeChestAppear = effect("impact");
    audio.audioClipUIPendingPrizeChestOpen = effect("coin");
    audio.audioClipUIPurchaseCarSmall = effect("coin");
    audio.audioClipUIPurchaseCarBig = effect("coin");
}

AudioSource& AddSource(Transform& parent, const char* name, AudioMixerGroup* group) {
    GameObject& go = GameObject::Create(name, &parent);
    AudioSource& source = go.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.outputAudioMixerGroup = Ref<AudioMixerGroup>(group);
    return source;
}

void BuildAudioManager(Transform& root) {
    GameObject& object = GameObject::Create("AudioManager", &root);
    AudioManager& audio = object.AddComponent<AudioManager>();
    AudioMixer* mixer = nullptr;
    if (AudioModule* module = AudioModule::Instance()) {
        mixer = &module->Mixer();
        if (!mixer->FindSnapshot("default")) {
            std::ifstream in(Paths::AssetFolder() / "sound" / (std::string(kMixerDescription) + ".json"));
            nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
            if (description.is_object()) mixer->Load(description);
        }
    }
    auto group = [mixer](const char* name) { return mixer ? mixer->FindGroup(name) : nullptr; };
    auto snapshot = [mixer](const char* name) {
        return Ref<AudioMixerSnapshot>(mixer ? mixer->FindSnapshot(name) : nullptr);
    };
    audio.mixerGroupGameEffects = Ref<AudioMixerGroup>(group("GameEffects"));
    audio.mixerGroupGUIEffects = Ref<AudioMixerGroup>(group("GUIEffects"));
    audio.mixerGroupMusic = Ref<AudioMixerGroup>(group("Music"));
    audio.defaultMixer = snapshot("default");
    audio.pausedMixer = snapshot("paused");
    audio.mutedMixer = snapshot("muted");
    audio.loadingMixer = snapshot("loading");
    audio.bulletTimeMixer = snapshot("bulletTime");
    audio.gameSource = Ref<AudioSource>(AddSource(object.transform(), "GameSource", group("GameEffects")));
    audio.guiSource = Ref<AudioSource>(AddSource(object.transform(), "GUISource", group("GUIEffects")));
    audio.musicSource = Ref<AudioSource>(AddSource(object.transform(), "MusicSource", group("Music")));
    audio.musicBSource = Ref<AudioSource>(AddSource(object.transform(), "MusicBSource", group("Music")));
    GameObject& ears = GameObject::Create("Listener", &object.transform());
    audio.listener = Ref<AudioListener>(ears.AddComponent<AudioListener>());
    SetClips(audio);
}

}  // namespace

void BuildPersistentRoot() {
    // The persistent root and its managers are built inactive so that every reference is set before they wake.
    GameObject& root = GameObject::Create("RootManager", nullptr, false);
    root.AddComponent<RootManager>();
    GameObject::Create("EventManager", &root.transform()).AddComponent<EventManager>();
    GameObject::Create("AssetBundleManager", &root.transform()).AddComponent<AssetBundleManager>();
    GameObject::Create("SceneLoader", &root.transform()).AddComponent<SceneLoader>();
    GameObject::Create("FirebaseManager", &root.transform()).AddComponent<FirebaseManager>();
    // The loader's start-up steps load the saved progress through it.
    GameObject::Create("SaveGameManager", &root.transform()).AddComponent<SaveGameManager>();
    BuildAudioManager(root.transform());
    BuildServiceObjects(root.transform());
    root.SetActive(true);
}

void BuildBootScene() {
    BuildPersistentRoot();

    GameObject& cameraObject = GameObject::Create("SplashCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = applook::kNavy;
    camera.cullingMask = 0;

    Transform& canvas = applook::CreateCanvas("Splash", 0);
    applook::BuildBackdrop(canvas);
    applook::BuildTitle(canvas);
    canvas.gameObject().AddComponent<Splash>();
}

void RegisterAppScenes(SceneManager& scenes) {
    scenes.Register("Boot", [](Scene&) { BuildBootScene(); });
    scenes.Register(SceneLoader::SCENE_NAME_LOADING, [](Scene&) { BuildLoadingScene(); });
}

}  // namespace sv

/*
 * Builds the managers that outlive scene changes, and the splash scene that comes first. The
 * managers hang under one inactive root, get their references there and wake together when the
 * root is switched on. The sound manager takes its groups and snapshots from the audio module's
 * mixer, which is loaded from a JSON file when it has no snapshots yet. Tool scenes started on
 * their own reuse the same root through BuildPersistentRoot.
 */
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "app/analytics/FirebaseManager.h"
#include "app/assets/AssetBundleManager.h"
#include "app/audio/AudioManager.h"
#include "app/audio/SoundBank.h"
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
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace sv {

namespace {

constexpr const char* kMixerDescription = "mixer";

// A null group is allowed and leaves the source without a mixer group. The source stays silent
// until something plays it, because playOnAwake is off.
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
        // The "default" snapshot serves as the sign that the mixer is already loaded, so a second
        // call does not load it again.
        if (!mixer->FindSnapshot("default")) {
            std::ifstream in(Paths::AssetFolder() / "sound" / (std::string(kMixerDescription) + ".json"));
            // With exceptions off, a missing or malformed file gives a discarded value; the
            // is_object test then skips the load and the mixer stays as it was.
            nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
            if (description.is_object()) mixer->Load(description);
        }
    }
    // Both lambdas copy the mixer pointer, so they must come after it is set. Without an audio
    // module they return null and the manager is still built, with empty references.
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
    SoundBank::Shipped().FillManager(audio);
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
    // Must stay the last step: a manager added after it would wake at once, before its references
    // are set.
    root.SetActive(true);
}

void BuildBootScene() {
    BuildPersistentRoot();

    GameObject& cameraObject = GameObject::Create("SplashCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = applook::kNavy;
    // An empty mask draws no layer, so the camera only clears the screen to navy behind the
    // canvas.
    camera.cullingMask = 0;

    Transform& canvas = applook::CreateCanvas("Splash", 0);
    applook::BuildBackdrop(canvas);
    applook::BuildTitle(canvas);
    canvas.gameObject().AddComponent<Splash>();
}

// The loading scene is registered under SceneLoader's own constant, which keeps the two names from
// drifting apart.
void RegisterAppScenes(SceneManager& scenes) {
    scenes.Register("Boot", [](Scene&) { BuildBootScene(); });
    scenes.Register(SceneLoader::SCENE_NAME_LOADING, [](Scene&) { BuildLoadingScene(); });
}

}  // namespace sv

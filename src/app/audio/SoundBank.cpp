/*
 * Turns the sound folder's recipes, playlist and engine records into a bank that the game's audio
 * components draw from. Loading renders the effects at once, but keeps a song as notes behind a
 * `render` function, which the audio manager's pieces call when music is prepared. The fill
 * methods hand shared clips to the manager, the car, pickups and obstacles, looking them up by
 * recipe name; an unknown name gives a null clip. Loading has to come first, since the fill
 * methods pass on what the bank holds at that moment.
 */
#include "app/audio/SoundBank.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <mutex>
#include <numeric>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSound.h"
#include "engine/audio/MusicSong.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/car/CarAudio.h"
#include "track/Obstacle.h"
#include "track/Pickups.h"
#include "track/RoadSurfaceData.h"

namespace sv {

namespace {

constexpr const char* kEffectsFile = "effects.json";
constexpr const char* kLoopsFile = "loops.json";  ///< Sounds that play looped: tyres, the nitro, motors.
constexpr const char* kCuesFile = "cues.json";    ///< Longer one-shots timed to the game: the whole countdown.
constexpr const char* kEnginesFile = "engines.json";
constexpr const char* kMusicFolder = "music";
constexpr const char* kPlaylistFile = "playlist.json";
constexpr const char* kEngineObjectName = "EngineSound";

// A file that does not open, does not parse or has something other than an object at its root
// gives an empty object. Callers can then look keys up with defaults and simply find nothing.
// Parsing is told not to throw, so bad JSON arrives here as a discarded value.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!in.is_open() || json.is_discarded() || !json.is_object()) {
        Log::Error("[Audio] cannot read \"{}\"", path.string());
        return nlohmann::json::object();
    }
    return json;
}

// Takes the raw JSON value so that an entry of the wrong type is logged here instead of throwing
// in the conversion. Null means no song, and callers must check for it.
std::shared_ptr<const MusicSong> LoadSong(const std::filesystem::path& folder, const nlohmann::json& name) {
    if (!name.is_string()) {
        Log::Error("[Audio] a song of the playlist is not named");
        return nullptr;
    }
    return MusicSong::Load(folder / (name.get<std::string>() + ".json"));
}

/// One race track of the playlist: its song's loops before and after the race, and the race sequence, each clip
/// rendered once however often the sequence plays it. Only the notes are kept; the clips render when a race
/// prepares the track.
std::optional<AudioManager::AudioTrack> LoadRaceTrack(const std::filesystem::path& folder,
                                                      const nlohmann::json& entry) {
    // The object test has to come first, because `value` throws on anything else. A missing order
    // reads as JSON null, which is no array, so one test covers both a missing and a mistyped
    // order.
    if (!entry.is_object() || !entry.contains("song") || !entry.value("order", nlohmann::json()).is_array()) {
        Log::Error("[Audio] a race track of the playlist lacks its song or order");
        return std::nullopt;
    }
    std::shared_ptr<const MusicSong> song = LoadSong(folder, entry["song"]);
    if (!song) return std::nullopt;
    AudioManager::AudioTrack track;
    track.trackId = entry.value("trackId", song->Name());
    struct Part {
        std::string clip;
        bool loop = false;
    };
    std::vector<Part> parts;
    // Index in `parts` of each clip already added for the sequence. Loops are not entered, because
    // a clip rendered as a loop is a different part from the same clip rendered to play once.
    std::map<std::string, int> sequenced;
    // Returns the clip's index in `parts`, adding it if needed. With pre "a", post "b" and order
    // a, c, c, the parts become a (loop), b (loop), a, c, and the track gets preTrack 0, postTrack
    // 1 and trackOrder {2, 3, 3}.
    auto add = [&](const std::string& clip, bool loop) -> std::optional<int> {
        if (!song->Clips().contains(clip)) {
            Log::Error("[Audio] song \"{}\" has no clip \"{}\"", song->Name(), clip);
            return std::nullopt;
        }
        if (!loop) {
            if (auto it = sequenced.find(clip); it != sequenced.end()) return it->second;
        }
        parts.push_back({clip, loop});
        int index = static_cast<int>(parts.size()) - 1;
        if (!loop) sequenced[clip] = index;
        return index;
    };
    std::optional<int> pre = add(entry.value("pre", std::string()), true);
    std::optional<int> post = add(entry.value("post", std::string()), true);
    // Checked after both calls, so that a track lacking both loops has both reported in one run.
    if (!pre || !post) return std::nullopt;
    track.preTrack = *pre;
    track.postTrack = *post;
    for (const nlohmann::json& name : entry["order"]) {
        std::optional<int> index = name.is_string() ? add(name.get<std::string>(), false) : std::nullopt;
        // One bad name rejects the whole track, rather than leaving a sequence with a piece
        // missing.
        if (!index) return std::nullopt;
        track.trackOrder.push_back(*index);
    }
    // An empty order would leave nothing to play during the race, and `IsPlayable` demands at
    // least one entry.
    if (track.trackOrder.empty()) return std::nullopt;
    // The function owns all it needs: a share of the song, the part list and the id. It changes
    // none of them, so it can run again after the clips were released. `parts` is moved out here,
    // so `add` must not be called from this point on.
    track.render = [song, parts = std::move(parts), id = track.trackId] {
        // The parts render beside the race's load and give way to it: at the normal priority, a thread a part made
        // a first start's load a quarter slower. A part holds its whole mix in floats while it renders (some 17 MB
        // for 20 seconds), and a thread for each of the five parts held 60 MB at once at the moment the track itself
        // builds. So two workers share them, one taking the longest part left and the other the shortest, so that
        // a long part renders beside short ones rather than beside another long one, and they still end close
        // together.
        std::vector<std::size_t> longestFirst(parts.size());
        // Indices are sorted, not the parts themselves, because `trackOrder` and the two loop
        // numbers refer to positions in `parts`. For lengths of 20, 5, 12 and 8 seconds this ends
        // as 0, 2, 3, 1: one worker begins with part 0 and the other with part 1, then part 3.
        std::iota(longestFirst.begin(), longestFirst.end(), std::size_t{0});
        auto seconds = [&](std::size_t i) { return song->Seconds(song->Clips().at(parts[i].clip)); };
        std::stable_sort(longestFirst.begin(), longestFirst.end(),
                         [&](std::size_t a, std::size_t b) { return seconds(a) > seconds(b); });
        // Sized in advance so that each worker writes to its own elements without the lock.
        // Growing the vector while they run would move elements under the other thread.
        std::vector<AudioManager::Clip> clips(parts.size());
        std::mutex taking;
        std::size_t longest = 0, shortest = longestFirst.size();  ///< The parts left are [longest, shortest).
        auto work = [&](bool takesLongest) {
            MainThread::LowerThisWorkersPriority();
            for (;;) {
                std::size_t index = 0;
                {
                    // The test and the take must happen under one lock, or both workers could
                    // claim the last part. The lock ends before the rendering, which would
                    // otherwise run one part at a time.
                    std::lock_guard lock(taking);
                    if (longest == shortest) return;
                    index = takesLongest ? longestFirst[longest++] : longestFirst[--shortest];
                }
                clips[index] = song->RenderClip(parts[index].clip, parts[index].loop);
            }
        };
        // The explicit launch policy matters: by default the work may be deferred until `get`, and
        // the calling thread would then render alone. The future is declared after the locals that
        // `work` refers to, so if the next line throws, its destructor waits for the thread before
        // they go.
        std::future<void> shortFirst = std::async(std::launch::async, work, false);
        work(true);
        // No clip may be read before the other worker has finished. This also passes on an
        // exception thrown there.
        shortFirst.get();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // A null clip keeps its place in the list, so the indices of the others still hold.
            if (clips[i]) clips[i]->name = id + " " + parts[i].clip;
        }
        return clips;
    };
    return track;
}

}  // namespace

// Loaded on the first call, which therefore bears the cost of rendering the effects.
// Initialisation of a local static is thread-safe, so simultaneous first callers wait for one load
// and share the result.
const SoundBank& SoundBank::Shipped() {
    static const std::unique_ptr<SoundBank> bank = Load(Paths::AssetFolder() / "sound");
    return *bank;
}

std::unique_ptr<SoundBank> SoundBank::Load(const std::filesystem::path& soundFolder) {
    auto bank = std::make_unique<SoundBank>();
    for (const char* file : {kEffectsFile, kLoopsFile, kCuesFile}) {
        for (auto& [name, rendered] : LoadSoundRecipes(soundFolder / file)) {
            if (!rendered) continue;
            // Kept as 16-bit samples, as the music is: half the memory here and in OpenAL's copy, and no audible
            // change (the recipes peak at their volume, so the rounding lies some 80 dB under the sound). A clip
            // long enough to be streamed stays as it is, since a streamed clip cannot be pitched.
            std::shared_ptr<AudioClip> clip = rendered;
            if (rendered->Length() <= float(AudioClip::kStreamedCompactSeconds)) {
                clip = AudioClip::CreateCompact(name, rendered->Data(), rendered->Channels(), rendered->Frequency());
            }
            if (!clip) continue;
            clip->name = name;
            // The first sound of a name wins. The files are read in the order effects, loops,
            // cues, so a name in both the effects and the cues keeps the effect.
            if (!bank->_effects.emplace(name, clip).second) Log::Error("[Audio] two sounds are called \"{}\"", name);
        }
    }
    bank->LoadMusic(soundFolder / kMusicFolder);
    bank->LoadEngines(soundFolder / kEnginesFile);
    return bank;
}

// Stores pieces without rendering them. A song that fails to load is left out and the next one is
// tried, so positions in the lists need not match those in the playlist.
void SoundBank::LoadMusic(const std::filesystem::path& folder) {
    nlohmann::json playlist = ReadJson(folder / kPlaylistFile);
    for (const nlohmann::json& name : playlist.value("menu", nlohmann::json::array())) {
        if (std::shared_ptr<const MusicSong> song = LoadSong(folder, name)) {
            AudioManager::MusicPiece piece;
            piece.render = [song] {
                std::shared_ptr<AudioClip> clip = song->Render();
                // An empty list, not a list holding null, so that a failed render does not look
                // like a piece that has its clip.
                if (!clip) return std::vector<Clip>{};
                clip->name = song->Name();
                return std::vector<Clip>{clip};
            };
            _menuMusic.push_back(std::move(piece));
        }
    }
    for (const nlohmann::json& entry : playlist.value("race", nlohmann::json::array())) {
        if (std::optional<AudioManager::AudioTrack> track = LoadRaceTrack(folder, entry))
            _raceMusic.push_back(std::move(*track));
    }
}

// Reads one record per key of the "engines" object. Turbo, supercharger and shifting are optional:
// without its key a part stays unset, and `InstallEngine` then creates no object for it.
void SoundBank::LoadEngines(const std::filesystem::path& file) {
    nlohmann::json engines = ReadJson(file).value("engines", nlohmann::json::object());
    for (auto it = engines.begin(); it != engines.end(); ++it) {
        const nlohmann::json& j = *it;
        if (!j.is_object()) {
            Log::Error("[Audio] engine \"{}\" is not a record", it.key());
            continue;
        }
        EngineRecord record;
        record.settings = EngineSoundSettings::FromJson(j);
        if (j.contains("turbo")) record.turbo = TurboSoundSettings::FromJson(j["turbo"]);
        if (j.contains("supercharger")) record.supercharger = SuperchargerSoundSettings::FromJson(j["supercharger"]);
        if (j.contains("shifting")) record.shifting = ShiftSoundSettings::FromJson(j["shifting"]);
        _engines.emplace(it.key(), record);
    }
}

// Null for an unknown name, without a log line. The clip is shared with the bank and with everyone
// else who asked for it, so a change to it is heard everywhere.
SoundBank::Clip SoundBank::Effect(std::string_view name) const {
    auto it = _effects.find(name);
    return it == _effects.end() ? nullptr : it->second;
}

// Null when there is no such record. The pointer leads into the bank, so it must not be kept
// longer than the bank lives.
const SoundBank::EngineRecord* SoundBank::Engine(std::string_view name) const {
    auto it = _engines.find(name);
    return it == _engines.end() ? nullptr : &it->second;
}

// Ties each clip field of the manager to the recipe that fills it, by member pointer.
// `FillManager` sets single clips from this table alone, so a clip field added to the manager
// needs a row here or the bank never fills it.
const std::vector<SoundBank::ManagerClip>& SoundBank::ManagerClips() {
    using A = AudioManager;
    static const std::vector<ManagerClip> clips = {
        {"audioClipMusicFail", &A::audioClipMusicFail, "musicFail"},
        {"audioClipMusicVictory", &A::audioClipMusicVictory, "musicVictory"},
        {"audioClipPassingBy", &A::audioClipPassingBy, "passingBy"},
        {"audioClipCameraIntroFlash", &A::audioClipCameraIntroFlash, "cameraIntroFlash"},
        {"audioClipCameraRace", &A::audioClipCameraRace, "cameraRace"},
        {"audioClipCameraWoosh", &A::audioClipCameraWoosh, "cameraWoosh"},
        {"audioClipCameraCarPassingBy", &A::audioClipCameraCarPassingBy, "cameraCarPassingBy"},
        {"audioClipUIMusic", &A::audioClipUIMusic, "uiMusic"},
        {"audioClipUIButtonOk", &A::audioClipUIButtonOk, "uiButtonOk"},
        {"audioClipUIButtonBuy", &A::audioClipUIButtonBuy, "uiButtonBuy"},
        {"audioClipUIButtonBack", &A::audioClipUIButtonBack, "uiButtonBack"},
        {"audioClipUIButtonNext", &A::audioClipUIButtonNext, "uiButtonNext"},
        {"audioClipUIButtonOpen", &A::audioClipUIButtonOpen, "uiButtonOpen"},
        {"audioClipUIButtonClose", &A::audioClipUIButtonClose, "uiButtonClose"},
        {"audioClipUIButtonScroll", &A::audioClipUIButtonScroll, "uiButtonScroll"},
        {"audioClipUIButtonPlay", &A::audioClipUIButtonPlay, "uiButtonPlay"},
        {"audioClipUIGraphicMaskShow", &A::audioClipUIGraphicMaskShow, "uiGraphicMaskShow"},
        {"audioClipUIGraphicMaskHide", &A::audioClipUIGraphicMaskHide, "uiGraphicMaskHide"},
        {"audioClipUICarPreviewFullscreenEnter", &A::audioClipUICarPreviewFullscreenEnter,
         "uiCarPreviewFullscreenEnter"},
        {"audioClipUICarPreviewFullscreenExit", &A::audioClipUICarPreviewFullscreenExit, "uiCarPreviewFullscreenExit"},
        {"audioClipUICarPreviewWhoosh", &A::audioClipUICarPreviewWhoosh, "uiCarPreviewWhoosh"},
        {"audioClipUIUpgrade", &A::audioClipUIUpgrade, "uiUpgrade"},
        {"audioClipUIInstall", &A::audioClipUIInstall, "uiInstall"},
        {"audioClipUIInstallSkin", &A::audioClipUIInstallSkin, "uiInstallSkin"},
        {"audioClipUIInstallWheels", &A::audioClipUIInstallWheels, "uiInstallWheels"},
        {"audioClipUIUninstall", &A::audioClipUIUninstall, "uiUninstall"},
        {"audioClipUILeagueChange01", &A::audioClipUILeagueChange01, "uiLeagueChange01"},
        {"audioClipUILeagueChange02", &A::audioClipUILeagueChange02, "uiLeagueChange02"},
        {"audioClipUIPendingPrizeCardAppear", &A::audioClipUIPendingPrizeCardAppear, "uiPendingPrizeCardAppear"},
        {"audioClipUIPendingPrizeCardDisappear01", &A::audioClipUIPendingPrizeCardDisappear01,
         "uiPendingPrizeCardDisappear01"},
        {"audioClipUIPendingPrizeCardDisappear02", &A::audioClipUIPendingPrizeCardDisappear02,
         "uiPendingPrizeCardDisappear02"},
        {"audioClipUIPendingPrizeSummary", &A::audioClipUIPendingPrizeSummary, "uiPendingPrizeSummary"},
        {"audioClipUIPendingPrizeChestAppear", &A::audioClipUIPendingPrizeChestAppear, "uiPendingPrizeChestAppear"},
        {"audioClipUIPendingPrizeChestOpen", &A::audioClipUIPendingPrizeChestOpen, "uiPendingPrizeChestOpen"},
        {"audioClipUIPurchaseCarSmall", &A::audioClipUIPurchaseCarSmall, "uiPurchaseCarSmall"},
        {"audioClipUIPurchaseCarBig", &A::audioClipUIPurchaseCarBig, "uiPurchaseCarBig"},
    };
    return clips;
}

// Pairs a readable label with a recipe name and assigns nothing itself. `FillPickups` and
// `FillObstacles` do not read this table but use the same constants, so a new sound there has to
// be added here as well.
const std::vector<SoundBank::SceneClip>& SoundBank::RaceSceneClips() {
    static const std::vector<SceneClip> clips = {
        {"nitro full", kHudBoostFull},     {"countdown", kCountdownFull},
        {"1st jingle", kResultJingles[0]}, {"2nd jingle", kResultJingles[1]},
        {"3rd jingle", kResultJingles[2]}, {"4th or worse jingle", kResultJingles[3]},
        {"trick row", kTrickRow},          {"tricks total", kTrickTotal},
        {"tricks offer", kTrickOffer},     {"coin", kPickupCoin},
        {"money", kPickupMoney},           {"boost crate", kPickupBoost},
        {"wrench", kPickupWrench},         {"cone hit", kConeHit},
        {"sandbag hit", kSandbagHit},      {"puddle splash", kPuddleSplash},
        {"guardrail hit", kGuardrailHit},
    };
    return clips;
}

// Reaches only what is under `root` at the time of the call; pickups created later need another
// call.
void SoundBank::FillPickups(Transform& root) const {
    GameObject& go = root.gameObject();
    for (Coin* c : go.GetComponentsInChildren<Coin>(true)) c->audioClipCollect = Effect(kPickupCoin);
    for (RoadColliderMoney* m : go.GetComponentsInChildren<RoadColliderMoney>(true)) {
        m->audioClipCollect = Effect(kPickupMoney);
    }
    for (BoostCrate* b : go.GetComponentsInChildren<BoostCrate>(true)) b->audioClipCollect = Effect(kPickupBoost);
    for (RepairWrench* w : go.GetComponentsInChildren<RepairWrench>(true)) w->audioClipCollect = Effect(kPickupWrench);
}

// Cones and sandbags play through a source of their own, so the clip goes onto that source, and
// one without a source is passed over. A puddle holds the clip itself.
void SoundBank::FillObstacles(Transform& root) const {
    GameObject& go = root.gameObject();
    for (Cone* cone : go.GetComponentsInChildren<Cone>(true)) {
        if (AudioSource* source = cone->audioHit.Get()) source->clip = Effect(kConeHit);
    }
    for (Sandbag* sandbag : go.GetComponentsInChildren<Sandbag>(true)) {
        if (AudioSource* source = sandbag->sfx.Get()) source->clip = Effect(kSandbagHit);
    }
    for (Puddle* puddle : go.GetComponentsInChildren<Puddle>(true)) puddle->audioClip = Effect(kPuddleSplash);
}

void SoundBank::FillManager(AudioManager& audio) const {
    // Copies the pieces with their `render` functions, while the songs behind them stay shared.
    // The bank's pieces have no rendered clips, so this also replaces any music the manager had
    // prepared with unrendered pieces.
    audio.audioClipsMenu = _menuMusic;
    audio.audioTracksGame = _raceMusic;
    // The member access binds before `.*`, so this reads the member pointer from `entry` and
    // applies it to `audio`.
    for (const ManagerClip& entry : ManagerClips()) audio.*entry.clip = Effect(entry.recipe);
}

void SoundBank::FillCar(CarAudio& audio) const {
    audio.audioClipCrash = Effect("carCrash");
    audio.audioClipSpin = Effect("carSpin");
    audio.audioClipJump = Effect("carJump");
    audio.audioClipLand = Effect("carLand");
    audio.audioClipExplosion = Effect("carExplosion");
    audio.audioClipBoostStart = Effect("carBoostStart");
    audio.audioClipBoostLoop = Effect("carBoostLoop");
    audio.audioClipBoostEnd = Effect("carBoostEnd");
    audio.audioClipCrashTireBounce = Effect("carCrashTireBounce");
    audio.audioClipStartEngine = Effect("carStartEngine");
    if (AudioSource* fire = audio.audioSourceFire.Get()) fire->clip = Effect(kCarFire);
    // Cleared first so that filling the same car twice does not double the list. A variant without
    // a recipe is left out instead of stored as null; with only "carCrashRoll2" in the bank, the
    // list has one entry.
    audio.audioClipsCrashRoll.clear();
    for (const char* name : {"carCrashRoll1", "carCrashRoll2"}) {
        if (Clip clip = Effect(name)) audio.audioClipsCrashRoll.push_back(clip);
    }
    audio.audioClipsMufflers.clear();
    for (const char* name : {"carMuffler1", "carMuffler2", "carMuffler3"}) {
        if (Clip clip = Effect(name)) audio.audioClipsMufflers.push_back(clip);
    }
}

// The surface is shared and const, so the clips go into a copy and other holders of the original
// see no change. A null surface, or one that names no sound, comes back as the same pointer
// without a copy.
std::shared_ptr<const RoadSurfaceData> SoundBank::WithSounds(std::shared_ptr<const RoadSurfaceData> surface) const {
    if (!surface || (surface->moveSound.empty() && surface->skidSound.empty())) return surface;
    auto heard = std::make_shared<RoadSurfaceData>(*surface);
    heard->moveAudioClip = Effect(surface->moveSound);
    heard->skidAudioClip = Effect(surface->skidSound);
    return heard;
}

void SoundBank::InstallEngine(CarAudio& audio, std::string_view engine) const {
    // Once the engine note runs its settings are the synthesiser's; a car that already has one keeps it.
    if (audio.engine) return;
    const EngineRecord* record = Engine(engine);
    // An empty name asks for the default note and is no error; only a name that has no record is
    // worth a warning.
    if (!record && !engine.empty()) Log::Warning("[Audio] no engine record \"{}\"; the default note plays", engine);
    // The old holder goes before the new one is made, so that the car does not carry two engine
    // objects at once.
    if (GameObject* old = audio.engineSound.Get()) GameObject::DestroyImmediate(*old);
    GameObject& holder = GameObject::Create(kEngineObjectName, &audio.transform());
    audio.engineSound = holder;
    audio.engineSettings = record ? record->settings : EngineSoundSettings{};
    // The default note has no turbo, supercharger or shifting sounds, as those come only from a
    // record.
    if (!record) return;
    // Each extra sits on a child of the holder, so replacing the holder takes them along. The
    // settings are copied from the record, which stays unchanged for the next car with this
    // engine.
    if (record->turbo)
        GameObject::Create("Turbo", &holder.transform()).AddComponent<EngineSoundTurbo>().settings = *record->turbo;
    if (record->supercharger) {
        GameObject::Create("Supercharger", &holder.transform()).AddComponent<EngineSoundSupercharger>().settings =
            *record->supercharger;
    }
    if (record->shifting) {
        GameObject::Create("Shifting", &holder.transform()).AddComponent<EngineSoundShifting>().settings =
            *record->shifting;
    }
}

}  // namespace sv

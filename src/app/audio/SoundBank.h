#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/AudioManager.h"
#include "engine/audio/EngineSoundSynth.h"

namespace sv {

class AudioClip;
class CarAudio;
class RoadSurfaceData;
class Transform;

/// The game's sounds, made once from their text sources in the sound folder: the effects from their recipes
/// (effects.json, loops.json, cues.json), the menu and race music from note data (music/playlist.json names the songs
/// and the race tracks' loops; each renders when a load prepares it), and the cars' engine notes (engines.json).
class SoundBank {
public:
    using Clip = std::shared_ptr<AudioClip>;

    /// One engine note with its optional layers, as the engine-sound objects take them.
    struct EngineRecord {
        EngineSoundSettings settings;
        std::optional<TurboSoundSettings> turbo;
        std::optional<SuperchargerSoundSettings> supercharger;
        std::optional<ShiftSoundSettings> shifting;
    };

    /// The bank of the game's asset folder, made on first use.
    static const SoundBank& Shipped();
    /// Reads everything under `soundFolder` and renders the effects; what cannot be read is logged and left out.
    static std::unique_ptr<SoundBank> Load(const std::filesystem::path& soundFolder);

    /// The effect rendered from the recipe `name`; nullptr when there is none.
    Clip Effect(std::string_view name) const;
    const std::map<std::string, Clip, std::less<>>& Effects() const { return _effects; }
    /// The music, kept as notes: a piece renders its clips when prepared (see AudioManager::MusicPiece).
    const std::vector<AudioManager::MusicPiece>& MenuMusic() const { return _menuMusic; }
    const std::vector<AudioManager::AudioTrack>& RaceMusic() const { return _raceMusic; }
    /// The engine record `name`; nullptr when there is none.
    const EngineRecord* Engine(std::string_view name) const;
    const std::map<std::string, EngineRecord, std::less<>>& Engines() const { return _engines; }

    /// Gives the manager its music and every clip field its own effect.
    void FillManager(AudioManager& audio) const;
    /// Gives a car's sound component its one-shots, boost loop and muffler pops, and its fire source the fire loop.
    void FillCar(CarAudio& audio) const;
    /// Gives a car the engine note `engine` (the default note when there is no such record): the settings and, under
    /// a fresh engine-sound object, the layers. Call it before the car starts.
    void InstallEngine(CarAudio& audio, std::string_view engine) const;
    /// A copy of the surface whose rolling and sliding clips are the loops it names; the surface itself when it
    /// names none.
    std::shared_ptr<const RoadSurfaceData> WithSounds(std::shared_ptr<const RoadSurfaceData> surface) const;

    // Recipes of the race scene's own clips, set where its HUD, results and pick-ups are built.
    static constexpr const char* kHudBoostFull = "hudBoostFull";
    static constexpr const char* kCountdownFull = "countdownFull";  ///< "get ready", 3, 2, 1 and go, one clip.
    static constexpr const char* kResultJingles[4] = {"resultFirst", "resultSecond", "resultThird", "resultOther"};
    static constexpr const char* kTrickRow = "trickRow";
    static constexpr const char* kTrickTotal = "trickTotal";
    static constexpr const char* kTrickOffer = "trickOffer";  ///< The offer to triple the money shows.
    static constexpr const char* kPickupCoin = "coin";
    static constexpr const char* kPickupMoney = "pickupMoney";
    static constexpr const char* kPickupBoost = "boost";
    static constexpr const char* kPickupWrench = "pickupWrench";
    static constexpr const char* kConeHit = "coneHit";
    static constexpr const char* kSandbagHit = "sandbagHit";
    static constexpr const char* kPuddleSplash = "puddleSplash";
    static constexpr const char* kGuardrailHit = "guardrailHit";  ///< With the sparks of the player's car.
    static constexpr const char* kCarFire = "carFire";            ///< The loop of a destroyed car's fire.

    /// Where each of the race scene's own clips plays, and its recipe.
    struct SceneClip {
        const char* where;
        const char* recipe;
    };
    static const std::vector<SceneClip>& RaceSceneClips();

    /// Gives every coin, money, boost crate and wrench under `root` (inactive ones too) its collect clip.
    void FillPickups(Transform& root) const;
    /// Gives every cone and sandbag wall under `root` (inactive ones too) the clip of its hit sound on the source it
    /// carries, and every puddle its splash.
    void FillObstacles(Transform& root) const;

    /// The manager's clip fields and the recipe each plays, in the manager's declaration order.
    struct ManagerClip {
        const char* field;
        Clip AudioManager::*clip;
        const char* recipe;
    };
    static const std::vector<ManagerClip>& ManagerClips();

private:
    void LoadMusic(const std::filesystem::path& folder);
    void LoadEngines(const std::filesystem::path& file);

    std::map<std::string, Clip, std::less<>> _effects;
    std::vector<AudioManager::MusicPiece> _menuMusic;
    std::vector<AudioManager::AudioTrack> _raceMusic;
    std::map<std::string, EngineRecord, std::less<>> _engines;
};

}  // namespace sv

#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class AudioClip;
class AudioListener;
class AudioMixerGroup;
class AudioMixerSnapshot;
class AudioSource;

/// The game's one audio service, under the persistent root. It owns the sources that every screen plays through,
/// the mixer snapshots of the overall mix, the menu music and the gapless race music, and rate limits for one-shots
/// that come in bursts.
class AudioManager : public Component {
public:
    using Clip = std::shared_ptr<AudioClip>;

    /// Rate-limit group of a one-shot.
    enum class AudioGroup : std::int32_t {
        None = 0,
        GraphicMaskShow = 1,
        GraphicMaskHide = 2,
        GroupEffectsImpact = 10
    };
    enum class GameMusicStep : std::int32_t { PreTrack = 0, Track = 1, PostTrack = 2 };

    struct AudioSupressor {
        AudioGroup audioGroup = AudioGroup::None;
        float minInterval = 0.0f;  ///< Seconds.
        double lastTime = 0.0;     ///< Game time of the last sound let through.
    };

    /// Music that may be kept as its notes: `render` makes its clips when a load asks for them (`PrepareMusic`),
    /// and they go again when another load prepares other music. A rendered song is some 11 MB of samples and only
    /// one plays at a time. Clips given ready-made, with no `render`, stay.
    struct MusicPiece {
        std::vector<Clip> clips;
        std::function<std::vector<Clip>()> render;
        std::shared_future<std::vector<Clip>> rendering;  ///< Clips on their way from `StartRender`.

        /// Renders the clips unless they are there.
        void Prepare();
        /// Starts rendering the clips on a worker thread unless they are there or on their way.
        void StartRender();
        /// Waits for the clips `StartRender` is making, if any, and puts them in `clips`.
        void Finish();
        /// Drops rendered clips; a source that plays one keeps it until it plays something else.
        void Release();
    };

    /// One race-music track: a looping clip before the race, a sequence played back to back during it, and a
    /// looping clip after it. The numbers index `clips`.
    struct AudioTrack : MusicPiece {
        std::string trackId;
        int preTrack = 0;
        std::vector<int> trackOrder;
        int postTrack = 0;

        /// Every index names a clip and the order is not empty.
        bool IsPlayable() const;
        /// Drops the rendered loop before the race, unless the sequence or the loop after it is the same clip.
        /// Ready-made clips stay.
        void DropPreTrack();
        /// Drops the rendered clips but the loop after the race. Ready-made clips stay.
        void KeepOnlyPostTrack();
    };

    static constexpr float DEFAULT_VOLUME = 1.0f;
    /// Seconds of each half of a music cross-fade.
    static constexpr float kMusicFadeSeconds = 0.5f;

    static Ref<AudioManager> instance;

    Ref<AudioListener> listener;  ///< Heard outside races; the race camera rig takes over.
    Ref<AudioSource> gameSource;
    Ref<AudioSource> guiSource;
    Ref<AudioSource> musicSource;
    Ref<AudioSource> musicBSource;
    Ref<AudioMixerSnapshot> defaultMixer;
    Ref<AudioMixerSnapshot> pausedMixer;
    Ref<AudioMixerSnapshot> mutedMixer;
    Ref<AudioMixerSnapshot> loadingMixer;
    Ref<AudioMixerSnapshot> bulletTimeMixer;
    Ref<AudioMixerGroup> mixerGroupGameEffects;
    Ref<AudioMixerGroup> mixerGroupGUIEffects;
    Ref<AudioMixerGroup> mixerGroupMusic;
    std::vector<MusicPiece> audioClipsMenu;  ///< Each a song of one clip.
    std::vector<AudioTrack> audioTracksGame;
    Clip audioClipMusicFail;
    Clip audioClipMusicVictory;
    Clip audioClipPassingBy;
    Clip audioClipCameraIntroFlash;
    Clip audioClipCameraRace;
    Clip audioClipCameraWoosh;
    Clip audioClipCameraCarPassingBy;
    Clip audioClipUIMusic;
    Clip audioClipUIButtonOk;
    Clip audioClipUIButtonBuy;
    Clip audioClipUIButtonBack;
    Clip audioClipUIButtonNext;
    Clip audioClipUIButtonOpen;
    Clip audioClipUIButtonClose;
    Clip audioClipUIButtonScroll;
    Clip audioClipUIButtonPlay;
    Clip audioClipUIGraphicMaskShow;
    Clip audioClipUIGraphicMaskHide;
    Clip audioClipUICarPreviewFullscreenEnter;
    Clip audioClipUICarPreviewFullscreenExit;
    Clip audioClipUICarPreviewWhoosh;
    Clip audioClipUIUpgrade;
    Clip audioClipUIInstall;
    Clip audioClipUIInstallSkin;
    Clip audioClipUIInstallWheels;
    Clip audioClipUIUninstall;
    Clip audioClipUILeagueChange01;
    Clip audioClipUILeagueChange02;
    Clip audioClipUIPendingPrizeCardAppear;
    Clip audioClipUIPendingPrizeCardDisappear01;
    Clip audioClipUIPendingPrizeCardDisappear02;
    Clip audioClipUIPendingPrizeSummary;
    Clip audioClipUIPendingPrizeChestAppear;
    Clip audioClipUIPendingPrizeChestOpen;
    Clip audioClipUIPurchaseCarSmall;
    Clip audioClipUIPurchaseCarBig;

    /// The snapshot last switched to.
    Ref<AudioMixerSnapshot> currentSnapshot;

    // One-shots on a source of the manager (the game source when none is given), under a group's rate limit.
    static void PlayOneShot(const Clip& clip, float volume, AudioSource* source, AudioGroup group);
    static void PlayOneShot(const Clip& clip, AudioSource* source, AudioGroup group) {
        PlayOneShot(clip, DEFAULT_VOLUME, source, group);
    }
    static void PlayOneShotRandom(const std::vector<Clip>& clips, float volume, AudioSource* source, AudioGroup group);
    static void PlayOneShotRandom(const std::vector<Clip>& clips, AudioSource* source, AudioGroup group) {
        PlayOneShotRandom(clips, DEFAULT_VOLUME, source, group);
    }
    /// The prepared menu song as looping music (a random one, rendered now, when none is prepared).
    static void PlayMenuMusic();
    /// The prepared race tune's loops and sequence (a random tune, rendered now, when none is prepared).
    static void PlayGameMusic(GameMusicStep step);

    /// Loops `clip` on the music source, cross-fading over 1 s when music plays, else fading in over 0.5 s.
    void PlayMusic(const Clip& clip);
    void PlayPreTrack(const std::string& trackId);
    void PlayTrack(const std::string& trackId);
    void PlayPostTrack(const std::string& trackId);
    void StopTrack(bool stopMusicSource);
    /// Stops the race's music for good as the finish plays: the prepared tune's sequence and its loop before the race
    /// do not play again before the next load prepares music, so their samples go and only the loop after it stays.
    void EndRaceTrack();
    const AudioTrack* GetAudioTrack(std::string_view trackId) const;
    void TransitionToSnapshot(const Ref<AudioMixerSnapshot>& snapshot, float timeToReach);

    enum class MusicFor : std::int32_t { Menu = 0, Race = 1 };
    /// Chooses the menu song or the race tune that the scenes loading next play and renders it (the race's tune on a
    /// worker thread, taken when its music starts), after dropping the music rendered before: a loading screen calls
    /// it while the scenes it replaced are gone.
    void PrepareMusic(MusicFor what);

    /// Sets the source's volume to `fromVolume` and moves it linearly to `toVolume` over `duration` seconds of
    /// scaled frame time, ending exactly there. The caller starts it.
    Routine FadeAudioSource(Ref<AudioSource> audioSource, float fromVolume, float toVolume, float duration);
    Routine FadeAudioSourceCoroutine(Ref<AudioSource> audioSource, float fromVolume, float toVolume, float duration) {
        return FadeAudioSource(audioSource, fromVolume, toVolume, duration);
    }
    /// Fades the source out over half of `duration`, swaps in the clip (looped) and fades it in over the other half.
    Routine FadeAudioSourceToNewClip(Ref<AudioSource> audioSource, Clip newAudioClip, float duration);

    /// The race sequence's position in `trackOrder` of the next clip to queue; -1 when none plays.
    int CurrentTrackIndex() const { return _currentTrackIndex; }
    const std::string& CurrentTrackId() const { return _currentTrackId; }

    void Awake() override;
    void OnDestroy() override;

private:
    Routine PlayTrackSequence();
    Routine CrossFadeMusic(Clip clip, bool fadeOutFirst);
    void QueueNext(AudioSource& source, double startTime, double& endTime);

    std::map<AudioGroup, AudioSupressor> _supressors;
    int _currentTrackIndex = -1;
    std::string _currentTrackId;
    int _menuSong = -1;   ///< The prepared menu song; -1 when none is.
    int _raceTrack = -1;  ///< The prepared race tune; -1 when none is.
    double _currentTrackDspTimeEnd = 0.0;
    double _currentTrackBDspTimeEnd = 0.0;
    RoutineHandle _playTrackRoutine;
    RoutineHandle _musicFadeRoutine;
};

}  // namespace sv

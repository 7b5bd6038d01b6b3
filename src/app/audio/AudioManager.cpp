/*
 * Plays the game's one-shot effects and its music, and renders tunes that are made at run time.
 * `PrepareMusic` picks a menu song or race track and gets its clips ready; the static play calls
 * then go through the shared instance, and prepare the music themselves if that was left out. A
 * race moves from a looping lead-in through a sequence of clips to a looping closing piece, all
 * found by the track id that the first step stores. The sequence alternates between two sources,
 * each scheduled at the other's end time on the audio clock. Fades and the sequence are routines,
 * and starting new music stops the ones that would still write to the sources.
 */
#include "app/audio/AudioManager.h"

#include <algorithm>

#include "core/Assertion.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {

Ref<AudioManager> AudioManager::instance;

namespace {

struct RateLimit {
    AudioManager::AudioGroup group;
    float minInterval;  ///< Seconds.
};
// `Awake` makes one suppressor from each row; a group without a row is never held back.
constexpr RateLimit kRateLimits[] = {
    {AudioManager::AudioGroup::GraphicMaskShow, 0.75f},
    {AudioManager::AudioGroup::GraphicMaskHide, 0.75f},
    {AudioManager::AudioGroup::GroupEffectsImpact, 0.5f},
};

// Without an audio module the clock stands at 0.
double DspNow() {
    AudioModule* audio = AudioModule::Instance();
    return audio ? audio->DspTime() : 0.0;
}

// The guard before indexing `clips`: it rejects negative and too large indexes and also slots
// whose clip has been dropped.
bool ValidIndex(const AudioManager::AudioTrack& track, int index) {
    return index >= 0 && index < static_cast<int>(track.clips.size()) && track.clips[static_cast<std::size_t>(index)];
}

}  // namespace

// Blocks until the clips are there, unlike `StartRender` alone.
void AudioManager::MusicPiece::Prepare() {
    StartRender();
    Finish();
}

// Does nothing when clips exist, when there is no render function or when a render is already
// pending, so repeated calls start one render.
void AudioManager::MusicPiece::StartRender() {
    if (clips.empty() && render && !rendering.valid()) rendering = std::async(std::launch::async, render).share();
}

void AudioManager::MusicPiece::Finish() {
    if (!rendering.valid()) return;
    // `get` waits for the worker. Resetting the future afterwards makes a second call return at
    // once and lets `StartRender` work again after a `Release`.
    clips = rendering.get();
    rendering = {};
}

void AudioManager::MusicPiece::Release() {
    // Clips without a render function could not be made again, so they are kept.
    if (!render) return;
    rendering = {};  // waits for a render still running
    clips.clear();
}

// One bad index makes the whole order unplayable. `PlayTrack` and `QueueNext` test this before
// they index `trackOrder`, which must not be empty there.
bool AudioManager::AudioTrack::IsPlayable() const {
    if (trackOrder.empty()) return false;
    return std::all_of(trackOrder.begin(), trackOrder.end(), [this](int i) { return ValidIndex(*this, i); });
}

void AudioManager::AudioTrack::DropPreTrack() {
    const bool playsAgain =
        preTrack == postTrack || std::find(trackOrder.begin(), trackOrder.end(), preTrack) != trackOrder.end();
    // With `preTrack` 0, `trackOrder` {1, 2} and `postTrack` 3, slot 0 is emptied; with
    // `trackOrder` {0, 1} it stays. The slot is set to null and not erased, so the other indexes
    // keep their meaning.
    if (render && !playsAgain && ValidIndex(*this, preTrack)) clips[static_cast<std::size_t>(preTrack)] = nullptr;
}

// Afterwards `clips` still has its size, so `StartRender` sees a filled piece; `Release` must
// clear it before the track can be rendered again.
void AudioManager::AudioTrack::KeepOnlyPostTrack() {
    if (!render) return;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (static_cast<int>(i) != postTrack) clips[i] = nullptr;
    }
}

void AudioManager::Awake() {
    if (instance && instance.Get() != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<AudioManager>(this);
    currentSnapshot = defaultMixer;
    for (const RateLimit& limit : kRateLimits) {
        _supressors[limit.group] = AudioSupressor{limit.group, limit.minInterval, 0.0};
    }
}

void AudioManager::OnDestroy() {
    // A duplicate destroyed by `Awake` must leave the instance alone.
    if (instance.Get() == this) instance.Reset();
}

// --- One-shots ----------------------------------------------------------------------------------------------------

void AudioManager::PlayOneShot(const Clip& clip, float volume, AudioSource* source, AudioGroup group) {
    // Without a manager the sound is dropped silently.
    AudioManager* manager = instance.Get();
    if (!manager) return;
    if (group != AudioGroup::None) {
        if (auto it = manager->_supressors.find(group); it != manager->_supressors.end()) {
            // The interval is one of real time: at half speed half as much game time must pass.
            double now = Time::TimeSinceStart();
            // An interval of 0.5 s at time scale 0.5 asks for 0.25 s of game time. At time scale 0
            // the limit is 0 and nothing is held back.
            if (now - it->second.lastTime < it->second.minInterval * Time::TimeScale()) return;
            // Only a sound that passes sets the time, so a burst of requests cannot push the next
            // sound further away.
            it->second.lastTime = now;
        }
    }
    if (!source) source = manager->gameSource.Get();
    if (!source || !clip) return;
    source->PlayOneShot(clip, volume);
}

void AudioManager::PlayOneShotRandom(const std::vector<Clip>& clips, float volume, AudioSource* source,
                                     AudioGroup group) {
    // Leaves before the random pick, which needs a range that is not empty. The rate limit is
    // applied afterwards, in `PlayOneShot`.
    if (clips.empty()) return;
    int index = Random::Range(0, static_cast<int>(clips.size()));
    PlayOneShot(clips[static_cast<std::size_t>(index)], volume, source, group);
}

// --- Music --------------------------------------------------------------------------------------------------------

void AudioManager::PrepareMusic(MusicFor what) {
    // Everything rendered earlier is let go before a new render starts, so two rendered tunes are
    // not in memory together. This can block, as `Release` waits for a render under way.
    for (MusicPiece& song : audioClipsMenu) song.Release();
    for (AudioTrack& track : audioTracksGame) track.Release();
    // -1 means nothing is chosen; the play calls test for it before they index a list.
    _menuSong = -1;
    _raceTrack = -1;
    if (what == MusicFor::Menu && !audioClipsMenu.empty()) {
        _menuSong = Random::Range(0, static_cast<int>(audioClipsMenu.size()));
        audioClipsMenu[static_cast<std::size_t>(_menuSong)].Prepare();
    } else if (what == MusicFor::Race && !audioTracksGame.empty()) {
        // The menu's song renders before the menu loads, while memory holds the least; the race's tune renders
        // beside the race's load, which the player waits for, and is taken when the race's music starts.
        _raceTrack = Random::Range(0, static_cast<int>(audioTracksGame.size()));
        audioTracksGame[static_cast<std::size_t>(_raceTrack)].StartRender();
    }
}

void AudioManager::PlayMenuMusic() {
    AudioManager* manager = instance.Get();
    if (!manager || manager->audioClipsMenu.empty()) return;
    // Covers a caller that did not prepare: the song is then rendered here, and the call waits for
    // it. The list is not empty at this point, so the index is valid afterwards.
    if (manager->_menuSong < 0) manager->PrepareMusic(MusicFor::Menu);
    const MusicPiece& song = manager->audioClipsMenu[static_cast<std::size_t>(manager->_menuSong)];
    if (!song.clips.empty()) manager->PlayMusic(song.clips.front());
}

// `PreTrack` must come first, since it stores the track id that the two later steps look up.
void AudioManager::PlayGameMusic(GameMusicStep step) {
    AudioManager* manager = instance.Get();
    if (!manager) return;
    switch (step) {
        case GameMusicStep::PreTrack: {
            if (manager->audioTracksGame.empty()) return;
            if (manager->_raceTrack < 0) manager->PrepareMusic(MusicFor::Race);
            AudioTrack& track = manager->audioTracksGame[static_cast<std::size_t>(manager->_raceTrack)];
            // Waits for the render begun by `PrepareMusic`. It has to precede `PlayPreTrack`,
            // which finds no valid clip until the result is taken over.
            track.Finish();
            manager->_currentTrackId = track.trackId;
            manager->PlayPreTrack(manager->_currentTrackId);
            break;
        }
        case GameMusicStep::Track:
            manager->PlayTrack(manager->_currentTrackId);
            // The loop before the race does not play again before the next load prepares music.
            if (manager->_raceTrack >= 0)
                manager->audioTracksGame[static_cast<std::size_t>(manager->_raceTrack)].DropPreTrack();
            break;
        case GameMusicStep::PostTrack: manager->PlayPostTrack(manager->_currentTrackId); break;
        default: Assertion::EnumFail(step); break;
    }
}

// Returns a pointer into `audioTracksGame`, valid while that list is unchanged. If an id occurs
// twice, the first track wins.
const AudioManager::AudioTrack* AudioManager::GetAudioTrack(std::string_view trackId) const {
    for (const AudioTrack& track : audioTracksGame) {
        if (track.trackId == trackId) return &track;
    }
    return nullptr;
}

void AudioManager::PlayMusic(const Clip& clip) {
    // Ends a running sequence but leaves the music source sounding, so that the cross-fade has
    // something to fade out.
    StopTrack(false);
    _currentTrackIndex = -1;
    AudioSource* music = musicSource.Get();
    if (!music || !clip) return;
    bool playing = music->clip && music->IsPlaying();
    // A newer request replaces a fade still under way.
    if (_musicFadeRoutine) StopRoutine(_musicFadeRoutine);
    _musicFadeRoutine = StartRoutine(CrossFadeMusic(clip, playing));
}

// The clip is taken by value because the routine outlives the call: a reference could dangle after
// the first wait.
Routine AudioManager::CrossFadeMusic(Clip clip, bool fadeOutFirst) {
    Ref<AudioSource> music = musicSource;
    // Starts from the current volume, so a fade interrupted at 0.4 goes down from 0.4 without a
    // jump.
    if (fadeOutFirst) co_await FadeAudioSource(music, music->volume, 0.0f, kMusicFadeSeconds);
    music->Stop();
    music->clip = clip;
    music->loop = true;
    music->volume = 0.0f;
    music->Play();
    co_await FadeAudioSource(music, 0.0f, 1.0f, kMusicFadeSeconds);
}

void AudioManager::PlayPreTrack(const std::string& trackId) {
    StopTrack(false);
    // -1 is the sign that no sequence is active.
    _currentTrackIndex = -1;
    const AudioTrack* track = GetAudioTrack(trackId);
    if (!track || !ValidIndex(*track, track->preTrack)) return;
    PlayMusic(track->clips[static_cast<std::size_t>(track->preTrack)]);
}

void AudioManager::PlayTrack(const std::string& trackId) {
    StopTrack(false);
    const AudioTrack* track = GetAudioTrack(trackId);
    AudioSource* music = musicSource.Get();
    // A track whose order is empty or names a missing clip plays nothing rather than a part of itself.
    if (!track || !track->IsPlayable() || !music) {
        _currentTrackIndex = -1;
        return;
    }
    // A fade left running would go on changing the volume and could swap the clip under the
    // sequence.
    if (_musicFadeRoutine) StopRoutine(_musicFadeRoutine);
    _currentTrackIndex = 0;
    const Clip& first = track->clips[static_cast<std::size_t>(track->trackOrder[0])];
    music->Stop();
    music->clip = first;
    music->loop = false;
    music->volume = 1.0f;
    music->Play();
    // The end on the audio clock is where `PlayTrackSequence` schedules the second source.
    _currentTrackDspTimeEnd = DspNow() + first->Length();
    // The index names the next clip to queue. An order of 3 clips gives 1; an order of 1 clip
    // gives 0, so that clip repeats.
    _currentTrackIndex = 1 % static_cast<int>(track->trackOrder.size());
    // Started last, because the routine reads the index and the end time set above.
    _playTrackRoutine = StartRoutine(PlayTrackSequence());
}

void AudioManager::PlayPostTrack(const std::string& trackId) {
    StopTrack(false);
    _currentTrackIndex = -1;
    const AudioTrack* track = GetAudioTrack(trackId);
    AudioSource* music = musicSource.Get();
    if (!track || !ValidIndex(*track, track->postTrack) || !music) return;
    // The closing piece cuts in at full volume, so a fade still running must not touch it.
    if (_musicFadeRoutine) StopRoutine(_musicFadeRoutine);
    music->Stop();
    music->clip = track->clips[static_cast<std::size_t>(track->postTrack)];
    music->loop = true;
    music->volume = 1.0f;
    music->Play();
}

// The second source is stopped in either case, as it carries nothing but the sequence. The flag
// decides about the first, which callers keep sounding when they fade it or restart it themselves.
void AudioManager::StopTrack(bool stopMusicSource) {
    if (stopMusicSource) {
        if (AudioSource* music = musicSource.Get()) music->Stop();
    }
    if (AudioSource* musicB = musicBSource.Get()) {
        // Its last clip of the sequence would hold that clip's samples until the next race.
        musicB->Stop();
        musicB->clip = nullptr;
    }
    _currentTrackDspTimeEnd = 0.0;
    _currentTrackBDspTimeEnd = 0.0;
    if (_playTrackRoutine) {
        StopRoutine(_playTrackRoutine);
        _playTrackRoutine = {};
    }
}

// Playback stops before the clips are dropped. The closing clip stays, so the `PostTrack` step can
// still play afterwards.
void AudioManager::EndRaceTrack() {
    StopTrack(true);
    // Some 9 MB of a tune rendered from notes: the results, and the interstitial whose poster may upload over them,
    // need not stand beside it.
    if (_raceTrack >= 0) audioTracksGame[static_cast<std::size_t>(_raceTrack)].KeepOnlyPostTrack();
}

// Schedules the next clip of the order on `source` and writes its end to `endTime`, which becomes
// the start time for the other source. If the track has lost its clips, the index turns to -1 and
// the sequence loop ends.
void AudioManager::QueueNext(AudioSource& source, double startTime, double& endTime) {
    const AudioTrack* track = GetAudioTrack(_currentTrackId);
    if (!track || !track->IsPlayable()) {
        _currentTrackIndex = -1;
        return;
    }
    const Clip& clip = track->clips[static_cast<std::size_t>(
        track->trackOrder[static_cast<std::size_t>(_currentTrackIndex % static_cast<int>(track->trackOrder.size()))])];
    source.clip = clip;
    source.loop = false;
    source.volume = 1.0f;
    source.PlayScheduled(startTime);
    endTime = startTime + clip->Length();
    // Wraps round: after index 2 of an order of 3 comes 0, so the sequence repeats until it is
    // stopped.
    _currentTrackIndex = (_currentTrackIndex + 1) % static_cast<int>(track->trackOrder.size());
}

Routine AudioManager::PlayTrackSequence() {
    while (_currentTrackIndex != -1) {
        // Looked up again every frame, since a source may disappear while the routine waits.
        AudioSource* a = musicSource.Get();
        AudioSource* b = musicBSource.Get();
        if (!a || !b) co_return;
        bool aPlaying = a->IsPlaying();
        bool bPlaying = b->IsPlaying();
        // With A ending at 10 s, B is scheduled for 10 and, being 8 s long, ends at 18. When A
        // falls silent it is scheduled for 18, and so on. This relies on a scheduled source
        // counting as playing; otherwise it would be queued again the next frame.
        if (aPlaying && !bPlaying) {
            QueueNext(*b, _currentTrackDspTimeEnd, _currentTrackBDspTimeEnd);
        } else if (!aPlaying) {
            QueueNext(*a, _currentTrackBDspTimeEnd, _currentTrackDspTimeEnd);
        }
        co_await NextFrame{};
    }
}

// --- Mix and fades ------------------------------------------------------------------------------------------------

void AudioManager::TransitionToSnapshot(const Ref<AudioMixerSnapshot>& snapshot, float timeToReach) {
    if (AudioMixerSnapshot* target = snapshot.Get()) target->Mixer().TransitionTo(*target, timeToReach);
    // Recorded even when the reference is empty and no transition starts.
    currentSnapshot = snapshot;
}

// A duration of 0 skips the loop and sets the target volume at once, so the division by `duration`
// is never reached with 0.
Routine AudioManager::FadeAudioSource(Ref<AudioSource> audioSource, float fromVolume, float toVolume, float duration) {
    float elapsed = 0.0f;
    if (AudioSource* source = audioSource.Get()) source->volume = fromVolume;
    while (elapsed < duration) {
        co_await NextFrame{};
        AudioSource* source = audioSource.Get();
        // The source may be gone after the wait; the fade then simply ends.
        if (!source) co_return;
        elapsed += Time::DeltaTime();
        // Fading 0 to 1 over 0.5 s, 0.25 s elapsed gives 0.5. The cap keeps a long last frame from
        // overshooting.
        float t = std::min(elapsed / duration, 1.0f);
        source->volume = fromVolume + (toVolume - fromVolume) * t;
    }
    if (AudioSource* source = audioSource.Get()) source->volume = toVolume;
}

Routine AudioManager::FadeAudioSourceToNewClip(Ref<AudioSource> audioSource, Clip newAudioClip, float duration) {
    // The duration covers both parts: 1 s means 0.5 s out and 0.5 s in. The clip is swapped
    // between them, while the volume is 0.
    float half = duration * 0.5f;
    if (AudioSource* source = audioSource.Get()) co_await FadeAudioSource(audioSource, source->volume, 0.0f, half);
    AudioSource* source = audioSource.Get();
    if (!source) co_return;
    source->Stop();
    source->clip = std::move(newAudioClip);
    source->loop = true;
    source->Play();
    co_await FadeAudioSource(audioSource, 0.0f, 1.0f, half);
}

}  // namespace sv

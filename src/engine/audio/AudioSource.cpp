/*
 * Keeps one main voice, replaced by each new play, and a list of overlapping one-shots, and feeds
 * their settings to the renderer. Both ways of starting the main voice meet in Start, which fills
 * in a new voice's mix before posting it; UpdateVoices then recomputes gain, pitch and pan for
 * whatever is still held. Position and ending are read back from the voice, which the mixing
 * thread updates. When there is no audio module, only a flag records that the source counts as
 * playing.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRenderer.h"
#include "engine/platform/Log.h"

namespace sv {

namespace {
// A missing voice counts as not live.
bool IsLive(const std::shared_ptr<AudioVoice>& voice) {
    return voice && !voice->IsFinished();
}
}  // namespace

AudioSource::~AudioSource() {
    // Normally OnDisable has stopped everything already; a source freed without it must not leave a loop running.
    if (AudioModule* module = AudioModule::Instance()) {
        if (_play.voice) module->Renderer().Stop(_play.voice);
        for (auto& shot : _play.oneShots) module->Renderer().Stop(shot.voice);
    }
}

void AudioSource::Play() {
    Start(-1.0);
}

void AudioSource::PlayScheduled(double dspTime) {
    // A negative time would mean "at once" to Start, so it is raised to zero.
    Start(std::max(0.0, dspTime));
}

void AudioSource::Start(double dspTime) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("[Audio] \"{}\": a disabled audio source cannot play", Path());
        return;
    }
    _play.paused = false;
    AudioModule* module = AudioModule::Instance();
    if (!module) {
        // Keeps IsPlaying true without a mixer until Stop clears it.
        _play.withoutMixer = true;
        return;
    }
    AudioRenderer& renderer = module->Renderer();
    if (_play.voice) renderer.Stop(_play.voice);
    // A new voice each time keeps the stop just posted for the old one from ending the new sound.
    _play.voice = std::make_shared<AudioVoice>();
    _play.clip = clip;
    const bool mono = clip->Channels() == 1;
    // Set before posting, so the first block already has the right loudness and direction.
    ApplyMix(*_play.voice, Spatialise(module->Listener()), 1.0f, mono);
    _play.voice->loop.store(loop);
    VoiceStart start;
    start.clip = clip->SharedData();
    // Counted at the mixer's rate, while the offset below uses the clip's own: 2.5 s on a 48000 Hz
    // clock is frame 120000, but 1.5 s into a 44100 Hz clip is frame 66150.
    start.startFrame = dspTime < 0.0 ? -1 : std::llround(dspTime * module->SampleRate());
    start.offsetFrames = std::llround(static_cast<double>(_play.startSeconds) * clip->Frequency());
    // A time set beforehand applies to one start only.
    _play.startSeconds = 0.0f;
    renderer.Play(_play.voice, std::move(start));
}

void AudioSource::Stop() {
    _play.withoutMixer = false;
    _play.paused = false;
    _play.startSeconds = 0.0f;
    AudioModule* module = AudioModule::Instance();
    if (module) {
        if (_play.voice) module->Renderer().Stop(_play.voice);
        for (auto& shot : _play.oneShots) module->Renderer().Stop(shot.voice);
    }
    // The posted commands hold their own references, so the voices can be let go here.
    _play.voice.reset();
    _play.clip.reset();
    _play.oneShots.clear();
}

// Affects the main voice only; one-shots play on.
void AudioSource::Pause() {
    if (!IsPlaying()) return;
    _play.paused = true;
    if (AudioModule* module = AudioModule::Instance(); module && _play.voice)
        module->Renderer().SetPaused(_play.voice, true);
}

void AudioSource::UnPause() {
    if (!_play.paused) return;
    _play.paused = false;
    if (AudioModule* module = AudioModule::Instance(); module && _play.voice)
        module->Renderer().SetPaused(_play.voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("[Audio] \"{}\": a disabled audio source cannot play", Path());
        return;
    }
    AudioModule* module = AudioModule::Instance();
    if (!module) return;
    // Clears out ended shots here as well, so the list does not depend on UpdateVoices to shrink.
    std::erase_if(_play.oneShots, [](const OneShot& s) { return s.voice->IsFinished(); });
    // Whether the clip is mono is noted now because the shot does not keep the clip.
    OneShot shot{std::make_shared<AudioVoice>(), volumeScale, oneShotClip->Channels() == 1};
    ApplyMix(*shot.voice, Spatialise(module->Listener()), shot.scale, shot.mono);
    VoiceStart start;
    start.clip = oneShotClip->SharedData();
    module->Renderer().Play(shot.voice, std::move(start));
    _play.oneShots.push_back(std::move(shot));
}

bool AudioSource::IsPlaying() const {
    if (_play.paused) return false;
    if (_play.withoutMixer) return true;
    return IsLive(_play.voice);
}

// Once the voice has finished, this gives the pending start time, usually zero.
float AudioSource::Time() const {
    if (IsLive(_play.voice) && _play.clip) {
        return static_cast<float>(static_cast<double>(_play.voice->position.load()) / _play.clip->Frequency());
    }
    return _play.startSeconds;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    AudioModule* module = AudioModule::Instance();
    if (module && IsLive(_play.voice) && _play.clip) {
        module->Renderer().Seek(_play.voice, std::llround(static_cast<double>(seconds) * _play.clip->Frequency()));
    } else {
        _play.startSeconds = seconds;
    }
}

void AudioSource::OnEnable() {
    AudioEmitter::OnEnable();
    if (playOnAwake && clip) Play();
}

// Stops before the base class is disabled, and also forgets a pause or a pending start time.
void AudioSource::OnDisable() {
    Stop();
    AudioEmitter::OnDisable();
}

// A mono sound with volume 0.5, scale 1, group gain 1, spatial gain 0.5 and centre boost 2 ends at
// 0.5; a stereo one stays at 0.25. Muting sets the gain to zero but the voice keeps advancing.
void AudioSource::ApplyMix(AudioVoice& voice, const AudioSpatialMix& mix, float scale, bool mono) const {
    float gain = mute ? 0.0f : std::max(0.0f, volume) * scale * GroupGain() * mix.gain;
    if (mono) gain *= mix.centreBoost;
    voice.gain.store(gain, std::memory_order_relaxed);
    voice.pitch.store(std::max(0.0f, pitch) * mix.doppler, std::memory_order_relaxed);
    voice.SetPan(mix.pan);
}

void AudioSource::UpdateVoices(const AudioListenerState& listener) {
    if (!_play.voice && _play.oneShots.empty()) return;
    const AudioSpatialMix mix = Spatialise(listener);
    if (_play.voice) {
        // Uses the clip the voice was started with, since the source's own may have been changed
        // meanwhile.
        ApplyMix(*_play.voice, mix, 1.0f, _play.clip && _play.clip->Channels() == 1);
        _play.voice->loop.store(loop, std::memory_order_relaxed);
    }
    std::erase_if(_play.oneShots, [](const OneShot& s) { return s.voice->IsFinished(); });
    for (auto& shot : _play.oneShots) ApplyMix(*shot.voice, mix, shot.scale, shot.mono);
}

}  // namespace sv

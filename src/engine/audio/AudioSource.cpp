#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRenderer.h"
#include "engine/platform/Log.h"

namespace sv {

namespace {
bool IsLive(const std::shared_ptr<AudioVoice>& voice) {
    return voice && !voice->IsFinished();
}
}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : AudioEmitter(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
    // Normally OnDisable has stopped everything already; a source freed without it must not leave a loop running.
    if (AudioModule* module = AudioModule::Instance()) {
        if (_voice) module->Renderer().Stop(_voice);
        for (auto& shot : _oneShots) module->Renderer().Stop(shot.voice);
    }
}

void AudioSource::Play() {
    Start(-1.0);
}

void AudioSource::PlayScheduled(double dspTime) {
    Start(std::max(0.0, dspTime));
}

void AudioSource::Start(double dspTime) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("[Audio] \"{}\": a disabled audio source cannot play", Path());
        return;
    }
    _paused = false;
    AudioModule* module = AudioModule::Instance();
    if (!module) {
        _playingWithoutMixer = true;
        return;
    }
    AudioRenderer& renderer = module->Renderer();
    if (_voice) renderer.Stop(_voice);
    _voice = std::make_shared<AudioVoice>();
    _voiceClip = clip;
    const bool mono = clip->Channels() == 1;
    ApplyMix(*_voice, Spatialise(module->Listener()), 1.0f, mono);
    _voice->loop.store(loop);
    VoiceStart start;
    start.clip = clip->SharedData();
    start.startFrame = dspTime < 0.0 ? -1 : std::llround(dspTime * module->SampleRate());
    start.offsetFrames = std::llround(static_cast<double>(_startSeconds) * clip->Frequency());
    _startSeconds = 0.0f;
    renderer.Play(_voice, std::move(start));
}

void AudioSource::Stop() {
    _playingWithoutMixer = false;
    _paused = false;
    _startSeconds = 0.0f;
    AudioModule* module = AudioModule::Instance();
    if (module) {
        if (_voice) module->Renderer().Stop(_voice);
        for (auto& shot : _oneShots) module->Renderer().Stop(shot.voice);
    }
    _voice.reset();
    _voiceClip.reset();
    _oneShots.clear();
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    _paused = true;
    if (AudioModule* module = AudioModule::Instance(); module && _voice) module->Renderer().SetPaused(_voice, true);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (AudioModule* module = AudioModule::Instance(); module && _voice) module->Renderer().SetPaused(_voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("[Audio] \"{}\": a disabled audio source cannot play", Path());
        return;
    }
    AudioModule* module = AudioModule::Instance();
    if (!module) return;
    std::erase_if(_oneShots, [](const OneShot& s) { return s.voice->IsFinished(); });
    OneShot shot{std::make_shared<AudioVoice>(), volumeScale, oneShotClip->Channels() == 1};
    ApplyMix(*shot.voice, Spatialise(module->Listener()), shot.scale, shot.mono);
    VoiceStart start;
    start.clip = oneShotClip->SharedData();
    module->Renderer().Play(shot.voice, std::move(start));
    _oneShots.push_back(std::move(shot));
}

bool AudioSource::IsPlaying() const {
    if (_paused) return false;
    if (_playingWithoutMixer) return true;
    return IsLive(_voice);
}

float AudioSource::Time() const {
    if (IsLive(_voice) && _voiceClip) {
        return static_cast<float>(static_cast<double>(_voice->position.load()) / _voiceClip->Frequency());
    }
    return _startSeconds;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    AudioModule* module = AudioModule::Instance();
    if (module && IsLive(_voice) && _voiceClip) {
        module->Renderer().Seek(_voice, std::llround(static_cast<double>(seconds) * _voiceClip->Frequency()));
    } else {
        _startSeconds = seconds;
    }
}

void AudioSource::OnEnable() {
    AudioEmitter::OnEnable();
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioEmitter::OnDisable();
}

void AudioSource::ApplyMix(AudioVoice& voice, const AudioSpatialMix& mix, float scale, bool mono) const {
    float gain = mute ? 0.0f : std::max(0.0f, volume) * scale * GroupGain() * mix.gain;
    if (mono) gain *= mix.centreBoost;
    voice.gain.store(gain, std::memory_order_relaxed);
    voice.pitch.store(std::max(0.0f, pitch) * mix.doppler, std::memory_order_relaxed);
    voice.SetPan(mix.pan);
}

void AudioSource::UpdateVoices(const AudioListenerState& listener) {
    if (!_voice && _oneShots.empty()) return;
    const AudioSpatialMix mix = Spatialise(listener);
    if (_voice) {
        ApplyMix(*_voice, mix, 1.0f, _voiceClip && _voiceClip->Channels() == 1);
        _voice->loop.store(loop, std::memory_order_relaxed);
    }
    std::erase_if(_oneShots, [](const OneShot& s) { return s.voice->IsFinished(); });
    for (auto& shot : _oneShots) ApplyMix(*shot.voice, mix, shot.scale, shot.mono);
}

}  // namespace sv

/*
 * Drives the renderer from one of two places: SDL's audio callback when a sound card is open, or
 * the end of each frame when none is. Either way the count of rendered frames is the audio clock,
 * which also times the mixer's transitions. Components register themselves here, and EndOfFrame
 * updates the mixer, then the listener, then the emitters, before it renders any frames itself, so
 * a block rendered there already has this frame's settings.
 */
#include "engine/audio/AudioModule.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioRenderer.h"
#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"

namespace sv {

namespace {
// The most recently constructed module; each one remembers its predecessor and puts it back when
// destroyed.
AudioModule* gInstance = nullptr;
constexpr int kManualChunkFrames = 4096;  ///< Longest block rendered at once from the frame loop.

// SDL calls this on its own audio thread, with the buffer size in bytes: 1024 stereo frames are
// 8192 bytes, so 2048 floats.
void SDLCALL FeedDevice(void* userdata, Uint8* stream, int bytes) {
    auto* renderer = static_cast<AudioRenderer*>(userdata);
    renderer->Render(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}
}  // namespace

AudioModule::AudioModule(AudioSettings settings)
    : _settings(settings),
      _renderer(std::make_unique<AudioRenderer>(settings.sampleRate)),
      _mixer(std::make_unique<AudioMixer>()),
      _previous(gInstance) {
    gInstance = this;
    if (_settings.useDevice) OpenDevice();
    Log::Info("[Audio] {} Hz, {}", _settings.sampleRate,
              HasDevice() ? "playing on the sound card" : "no sound card: rendering from the frame clock");
}

AudioModule::~AudioModule() {
    // The callback holds a raw pointer to the renderer, so the device must be closed before the
    // members are destroyed.
    CloseDevice();
    if (gInstance == this) gInstance = _previous;
}

AudioModule* AudioModule::Instance() {
    return gInstance;
}

void AudioModule::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("[Audio] no audio driver ({})", SDL_GetError());
        return;
    }
    // Set before the early returns below, so that CloseDevice still shuts the subsystem down when
    // no device was opened.
    _sdlAudio = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver plays nothing but would pace the callback by the wall clock; the frame loop does better.
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) return;
    SDL_AudioSpec want{};
    want.freq = _settings.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioRenderer::kChannels;
    want.samples = static_cast<Uint16>(_settings.deviceBufferFrames);
    want.callback = FeedDevice;
    want.userdata = _renderer.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts from our format to the card's, so the clock stays in our frames.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        Log::Info("[Audio] no sound card ({})", SDL_GetError());
        return;
    }
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(_device, 0);
}

// Clears what it closes, so the destructor can call it again after Shutdown.
void AudioModule::CloseDevice() {
    if (_device != 0) SDL_CloseAudioDevice(_device);
    _device = 0;
    if (_sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _sdlAudio = false;
}

double AudioModule::DspTime() const {
    return _renderer->DspTime();
}

std::int64_t AudioModule::DspFrames() const {
    return _renderer->RenderedFrames();
}

void AudioModule::RenderFrames(int frames) {
    // With a device open, the callback does the rendering and advances the clock. Without one,
    // 10000 frames go out as blocks of 4096, 4096 and 1808.
    if (HasDevice() || frames <= 0) return;
    std::vector<float> block;
    while (frames > 0) {
        int n = std::min(frames, kManualChunkFrames);
        block.resize(static_cast<std::size_t>(n) * AudioRenderer::kChannels);
        _renderer->Render(block);
        frames -= n;
    }
}

void AudioModule::StartRecording() {
    _renderer->StartRecording();
}

std::vector<float> AudioModule::StopRecording() {
    return _renderer->StopRecording();
}

void AudioModule::Register(AudioEmitter& emitter) {
    Ref<AudioEmitter> ref(emitter);
    if (std::find(_emitters.begin(), _emitters.end(), ref) == _emitters.end()) _emitters.push_back(ref);
}

void AudioModule::Unregister(AudioEmitter& emitter) {
    std::erase(_emitters, Ref<AudioEmitter>(emitter));
}

void AudioModule::Register(AudioListener& listener) {
    // Removing it first moves a re-enabled listener to the back, which UpdateListener searches
    // first.
    Unregister(listener);
    _listeners.emplace_back(listener);
}

void AudioModule::Unregister(AudioListener& listener) {
    std::erase(_listeners, Ref<AudioListener>(listener));
}

void AudioModule::UpdateListener(float dt) {
    std::erase_if(_listeners, [](const Ref<AudioListener>& l) { return !l.Get(); });
    AudioListener* active = nullptr;
    for (auto it = _listeners.rbegin(); it != _listeners.rend() && !active; ++it) {
        if ((*it)->IsActiveAndEnabled()) active = it->Get();
    }
    AudioListenerState state;  // With no listener the ears sit at the origin, looking down +z.
    if (active) {
        state.position = active->transform().Position();
        state.rotation = active->transform().Rotation();
        // The first update after a spell without a listener has no earlier position to compare, so
        // the velocity stays zero.
        if (_hasListenerPosition && dt > 0.0f) state.velocity = (state.position - _lastListenerPosition) / dt;
        _lastListenerPosition = state.position;
        _hasListenerPosition = true;
    } else {
        _hasListenerPosition = false;
    }
    _listenerState = state;
}

void AudioModule::EndOfFrame() {
    const float dt = Time::UnscaledDeltaTime();
    const std::int64_t now = _renderer->RenderedFrames();
    // Counts the frames rendered since the last call, so transitions follow the audio clock and
    // not the frame time.
    _mixer->Advance(static_cast<double>(now - _lastMixerFrame) / _settings.sampleRate);
    _lastMixerFrame = now;
    UpdateListener(dt);

    std::erase_if(_emitters, [](const Ref<AudioEmitter>& e) { return !e.Get(); });
    // Iterates over a copy because an update may enable or disable emitters, which changes
    // _emitters. Each reference is checked again in case an earlier update destroyed its emitter.
    for (const Ref<AudioEmitter>& ref : std::vector<Ref<AudioEmitter>>(_emitters)) {
        if (AudioEmitter* emitter = ref.Get(); emitter && emitter->IsActiveAndEnabled()) {
            Engine::Current().Guard(*emitter, "audio update", [&] { emitter->SyncAudio(_listenerState, dt); });
        }
    }

    if (!HasDevice()) {
        _manualSeconds += dt;
        // Rounds the running total, not each step, so fractions are not lost. At 44100 Hz, four
        // steps of 1/144 s make 1225 frames, where rounding each 306.25 would give 1224.
        const auto target = static_cast<std::int64_t>(std::llround(_manualSeconds * _settings.sampleRate));
        RenderFrames(static_cast<int>(target - _manualTarget));
        _manualTarget = target;
    }
    // The renderer's count is a running total, so only the increase since the last warning is
    // logged.
    if (int dropped = _renderer->DroppedVoices(); dropped != _reportedDropped) {
        Log::Warning("[Audio] {} sounds were dropped: every mixing voice was busy", dropped - _reportedDropped);
        _reportedDropped = dropped;
    }
}

void AudioModule::Shutdown() {
    CloseDevice();
}

}  // namespace sv

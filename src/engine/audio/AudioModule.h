#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace sv {

class AudioRenderer;
class AudioListener;

struct AudioSettings {
    int sampleRate = 48000;         ///< Frames per second of the mix.
    int deviceBufferFrames = 1024;  ///< Frames per sound-card callback (about 21 ms).
    bool useDevice = true;          ///< False never opens a sound card: the frame loop renders (tests).
};

/// The sound of the game: mixes through OpenAL Soft's loopback device, fed to the sound card from SDL's audio
/// callback. With no sound card (SDL_AUDIODRIVER=dummy, none found, or `useDevice` false) it runs silently and the
/// frame loop renders the frames that the frame clock says have passed, so the audio clock still advances, exactly
/// as fast as the game's real time (and faster than the wall clock in tests).
class AudioModule : public EngineModule {
public:
    explicit AudioModule(AudioSettings settings = {});
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    /// The module of the running engine, or nullptr when it has none.
    static AudioModule* Instance();

    /// A sound card is playing the mix.
    bool HasDevice() const { return _device != 0; }
    int SampleRate() const { return _settings.sampleRate; }
    /// The audio clock: seconds of samples rendered so far, exact in double precision.
    double DspTime() const;
    std::int64_t DspFrames() const;
    /// Without a device, renders `frames` more now (tests use it to step the clock by hand).
    void RenderFrames(int frames);

    /// Records the final mix (interleaved stereo floats at SampleRate) until StopRecording.
    void StartRecording();
    std::vector<float> StopRecording();

    AudioMixer& Mixer() { return *_mixer; }
    AudioRenderer& Renderer() { return *_renderer; }
    /// The listener the mix is heard from now.
    const AudioListenerState& Listener() const { return _listenerState; }

    // Registration by the components.
    void Register(AudioEmitter& emitter);
    void Unregister(AudioEmitter& emitter);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);

    void EndOfFrame() override;
    void Shutdown() override;

private:
    void OpenDevice();
    void CloseDevice();
    void UpdateListener(float dt);

    AudioSettings _settings;
    std::unique_ptr<AudioRenderer> _renderer;
    std::unique_ptr<AudioMixer> _mixer;
    std::uint32_t _device = 0;  ///< SDL audio device id; 0 when rendering from the frame loop.
    bool _sdlAudio = false;
    std::vector<Ref<AudioEmitter>> _emitters;
    std::vector<Ref<AudioListener>> _listeners;  ///< Most recently enabled last.
    AudioListenerState _listenerState;
    glm::vec3 _lastListenerPosition{0.0f};
    bool _hasListenerPosition = false;
    double _manualSeconds = 0.0;  ///< Frame time to render when there is no device.
    std::int64_t _manualTarget = 0;
    std::int64_t _lastMixerFrame = 0;
    int _reportedDropped = 0;
    AudioModule* _previous = nullptr;
};

}  // namespace sv

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"

namespace sv {

/// Where a voice is in its life, as the mixing thread last saw it.
enum class VoiceStatus : std::uint8_t { Queued, Scheduled, Playing, Paused, Finished };

/// One sound in the mix as both threads see it. The game writes the mix settings at any time; the mixing thread
/// applies them before each block and writes back the status and position.
struct AudioVoice {
    std::atomic<float> gain{1.0f};
    std::atomic<float> pitch{1.0f};  ///< Playback rate; ignored for streams, which pitch themselves.
    /// Panning direction in the listener's space (+x right, +y up, +z ahead); (0, 0, 1) is centred. Mono only.
    std::atomic<float> panX{0.0f}, panY{0.0f}, panZ{1.0f};
    std::atomic<bool> loop{false};

    std::atomic<VoiceStatus> status{VoiceStatus::Queued};
    std::atomic<std::int64_t> position{0};  ///< Frames into the clip, as of the last rendered block.

    void SetPan(glm::vec3 direction) {
        panX.store(direction.x, std::memory_order_relaxed);
        panY.store(direction.y, std::memory_order_relaxed);
        panZ.store(direction.z, std::memory_order_relaxed);
    }
    bool IsFinished() const { return status.load(std::memory_order_acquire) == VoiceStatus::Finished; }
};

/// What a voice plays and when it begins.
struct VoiceStart {
    std::shared_ptr<const AudioClipData> clip;  ///< A clip, or else
    std::shared_ptr<AudioStream> stream;        ///< a stream.
    std::int64_t startFrame = -1;   ///< Renderer frame (audio clock) at which it starts; -1 or past: next block.
    std::int64_t offsetFrames = 0;  ///< Where in the clip it starts.
};

/// Mixes every voice through OpenAL Soft's loopback device into interleaved float stereo. The game thread sends
/// commands; whoever owns the output (the sound card's callback, or the frame loop when there is no device) calls
/// Render. All OpenAL calls happen inside Render, so a scheduled voice starts on its exact sample: the block is
/// rendered in pieces split at each start. A long compact clip (music) is streamed from its own samples rather than
/// copied into OpenAL.
class AudioRenderer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 240;

    explicit AudioRenderer(int sampleRate = 48000);
    ~AudioRenderer();
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    /// False when OpenAL's loopback device could not be opened; Render then outputs silence (the clock still runs).
    bool IsOpen() const;
    int SampleRate() const { return _sampleRate; }

    // Game thread.
    void Play(const std::shared_ptr<AudioVoice>& voice, VoiceStart start);
    void Stop(const std::shared_ptr<AudioVoice>& voice);
    void SetPaused(const std::shared_ptr<AudioVoice>& voice, bool paused);
    void Seek(const std::shared_ptr<AudioVoice>& voice, std::int64_t frame);

    /// Renders `out.size() / 2` frames. Mixing thread (or the frame loop).
    void Render(std::span<float> out);

    /// Frames rendered since creation: the audio clock.
    std::int64_t RenderedFrames() const { return _rendered.load(std::memory_order_acquire); }
    double DspTime() const { return static_cast<double>(RenderedFrames()) / _sampleRate; }
    /// Voices refused because every mixing slot was busy (counted so the game thread can report it).
    int DroppedVoices() const { return _dropped.load(std::memory_order_relaxed); }

    /// Records the final mix from the next block on; StopRecording hands it back, interleaved stereo.
    void StartRecording();
    std::vector<float> StopRecording();
    bool IsRecording() const { return _recording.load(std::memory_order_relaxed); }

private:
    struct Impl;
    struct Command;

    void Post(Command command);

    int _sampleRate;
    std::unique_ptr<Impl> _impl;
    std::mutex _commandsMutex;
    std::vector<Command> _commands;
    std::atomic<std::int64_t> _rendered{0};
    std::atomic<int> _dropped{0};

    std::mutex _recordMutex;
    std::atomic<bool> _recording{false};
    std::vector<float> _recorded;
};

}  // namespace sv

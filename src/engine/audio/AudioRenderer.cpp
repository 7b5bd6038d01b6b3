/*
 * Takes the game thread's requests and turns them into OpenAL work done while a block of output is
 * rendered. The public calls only append a command to a queue guarded by a mutex; Render swaps the
 * queue out, applies it in order, refreshes changed settings, then pulls the mix from the loopback
 * device piece by piece. Between pieces it starts voices that are due and refills stream queues,
 * and afterwards it retires ended voices and publishes positions and the clock. Impl's voice list,
 * source pool and buffer cache have no lock, so Render calls must not overlap each other or the
 * destructor.
 */
#include "engine/audio/AudioRenderer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <unordered_map>

#include "engine/audio/MasterLimiter.h"
#include "engine/platform/Log.h"

namespace sv {

namespace {

constexpr int kMaxChunkFrames = 1024;    ///< Longest piece handed to OpenAL at once.
constexpr int kStreamBlockFrames = 256;  ///< A stream is generated and queued in blocks of this size.
// For a full chunk TopUp fills until 1280 frames lie ahead: five blocks at the start of a block,
// six when up to 255 frames of the first have been played. Eight therefore leaves two spare.
constexpr int kStreamBuffers = 8;        ///< Enough queued blocks to cover one chunk plus lead.
constexpr float kMaxSourceGain = 16.0f;  ///< Lets a source be louder than its samples (centring, group boosts).
constexpr float kMaxPitch = 10.0f;
constexpr std::int64_t kBufferSweepFrames = 48000;  ///< How often unused clip buffers are freed.

/// Plays a long 16-bit clip (minutes of music) from its own samples a block at a time, so that OpenAL holds no
/// second copy of it; a packed one is unpacked a block at a time as it plays. It plays at its own rate: music is
/// never pitched.
class CompactClipStream final : public AudioStream {
public:
    // The clip comes first because the frame count and start are computed from it. Count() covers
    // all channels, so 96000 stereo samples make 48000 frames. The offset is clamped to
    // 0.._frames; at the end itself, Generate gives nothing unless looping is on.
    CompactClipStream(std::shared_ptr<const AudioClipData> clip, std::int64_t offsetFrames)
        : _clip(std::move(clip)),
          _frames(_clip->Count() / static_cast<std::size_t>(_clip->channels)),
          _frame(std::min(static_cast<std::size_t>(std::max<std::int64_t>(offsetFrames, 0)), _frames)) {
        if (!_clip->packed.Empty())
            _unpacked.resize(PackedPcm::kBlockFrames * static_cast<std::size_t>(_clip->channels));
    }

    /// Whether `clip` plays this way in a mix at `sampleRate`.
    static bool Suits(const AudioClipData& clip, int sampleRate) {
        const auto frames = static_cast<std::int64_t>(clip.Count()) / clip.channels;
        // TopUp labels blocks with the mix rate, so a clip at another rate would play at the wrong
        // speed here and must go through a resampled OpenAL buffer instead.
        return clip.IsCompact() && clip.frequency == sampleRate &&
               frames > static_cast<std::int64_t>(AudioClip::kStreamedCompactSeconds) * sampleRate;
    }

    int Channels() const override { return _clip->channels; }
    void SetLoop(bool loop) override { _loop = loop; }
    bool Seek(std::size_t frame) override {
        _frame = std::min(frame, _frames);
        return true;
    }
    // Returns fewer frames than asked only when the clip is empty or has ended without looping,
    // which TopUp takes as the end of the stream. A looping clip wraps inside the request: with
    // 100 frames left and 256 wanted, it copies 100, then 156 from the start.
    std::size_t Generate(std::span<float> out) override {
        const auto channels = static_cast<std::size_t>(_clip->channels);
        const std::size_t wanted = out.size() / channels;
        std::size_t written = 0;
        while (written < wanted) {
            if (_frame >= _frames) {
                // Without the test for zero frames, an empty looping clip would spin here forever.
                if (!_loop || _frames == 0) break;
                _frame = 0;
            }
            std::size_t available = _frames - _frame;
            const std::int16_t* from = _clip->compact.data() + _frame * channels;
            if (!_clip->packed.Empty()) {
                const std::size_t block = _frame / PackedPcm::kBlockFrames;
                // Requests are small and mostly consecutive, so the block unpacked last is kept
                // and reused until play moves to another.
                if (block != _unpackedBlock) {
                    _clip->packed.Unpack(block, _unpacked);
                    _unpackedBlock = block;
                }
                const std::size_t within = _frame - block * PackedPcm::kBlockFrames;
                // Caps the copy at the end of the unpacked block; the outer loop comes round to
                // unpack the next one.
                available = _clip->packed.BlockFrames(block) - within;
                from = _unpacked.data() + within * channels;
            }
            const std::size_t count = std::min(wanted - written, available) * channels;
            float* to = out.data() + written * channels;
            for (std::size_t i = 0; i < count; ++i) to[i] = FromPcm16(from[i]);
            _frame += count / channels;
            written += count / channels;
        }
        return written;
    }

private:
    // This must stay declared before _frames and _frame, whose initialisers read it.
    std::shared_ptr<const AudioClipData> _clip;
    std::size_t _frames;
    // Next frame to hand out; equal to _frames when the clip is at its end.
    std::size_t _frame;
    bool _loop = false;
    std::vector<std::int16_t> _unpacked;  ///< The packed clip's block being played.
    // Matches no real block, so the first Generate on a packed clip has to unpack.
    std::size_t _unpackedBlock = static_cast<std::size_t>(-1);
};

}  // namespace

// A request waiting for the next Render. Only Play reads the start and only Seek reads the frame.
// The shared pointer keeps the voice alive even if the game drops its own before the command is
// handled.
struct AudioRenderer::Command {
    enum class Kind { Play, Stop, Pause, Resume, Seek };
    Kind kind = Kind::Play;
    std::shared_ptr<AudioVoice> voice;
    VoiceStart start;
    std::int64_t frame = 0;
};

struct AudioRenderer::Impl {
    // The mixing thread's record of one voice. A long compact clip is held as a stream with the
    // clip pointer empty, and most branches below choose their path by that pointer.
    struct Active {
        std::shared_ptr<AudioVoice> voice;
        std::shared_ptr<const AudioClipData> clip;
        std::shared_ptr<AudioStream> stream;
        ALuint source = 0;
        std::int64_t startFrame = 0;
        // Independent of the pause flag: a voice paused before its start frame still becomes
        // started when the clock gets there, but stays silent until resumed.
        bool started = false;
        bool paused = false;
        // Set by Release. The entry itself is erased later, in one sweep, so loops over the voice
        // list can release entries as they go.
        bool finished = false;
        // What OpenAL was last told, so unchanged settings cost nothing.
        float gain = -1.0f;
        // Like the gain above and the loop below, this begins outside the range ApplySettings can
        // produce, so the first call sends it to a source that may still carry an earlier voice's
        // value.
        float pitch = -1.0f;
        glm::vec3 pan{0.0f, 0.0f, -100.0f};
        int loop = -1;
        // Streams.
        std::vector<ALuint> freeBuffers;
        std::vector<ALuint> ownedBuffers;
        // Includes blocks already played until TopUp takes them off the queue.
        int queuedBuffers = 0;
        bool streamEnded = false;  ///< The stream has given its last frames; the voice ends when they have played.
    };
    struct CachedBuffer {
        std::shared_ptr<const AudioClipData> data;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<Active> voices;
    std::vector<ALuint> freeSources;
    int createdSources = 0;
    // Keyed by address. The entry's own reference keeps the clip alive, so the address cannot be
    // taken by another clip while the entry exists.
    std::unordered_map<const AudioClipData*, CachedBuffer> buffers;
    // Shared by the streams in turn and sized for a stereo block; alBufferData copies it, so it
    // can be overwritten straight away.
    std::vector<float> streamScratch = std::vector<float>(kStreamBlockFrames * kChannels);
    MasterLimiter limiter;
    std::int64_t lastSweep = 0;
    int sampleRate;

    explicit Impl(int rate) : limiter(static_cast<float>(rate)), sampleRate(rate) {}

    // Reuses a returned source before creating one, up to kMaxVoices. Gives 0, which is never a
    // valid source name, when the limit is reached or OpenAL refuses.
    ALuint AcquireSource() {
        if (!freeSources.empty()) {
            ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        if (createdSources >= kMaxVoices) return 0;
        ALuint s = 0;
        // Clears any older error, so the check below reports on alGenSources alone.
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        ++createdSources;
        return s;
    }

    // Uploads a clip the first time it is played and gives the same buffer to every later voice
    // with that clip. Sizes are passed in bytes: 48000 stereo frames of 16-bit samples are 96000
    // samples, or 192000 bytes.
    ALuint BufferFor(const std::shared_ptr<const AudioClipData>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.buffer;
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (!clip->IsCompact()) {
            ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
            alBufferData(b, format, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(float)),
                         clip->frequency);
        } else if (clip->packed.Empty()) {
            ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
            alBufferData(b, format, clip->compact.data(),
                         static_cast<ALsizei>(clip->compact.size() * sizeof(std::int16_t)), clip->frequency);
        } else {
            // A packed clip not streamed (played at another rate than the mix's) hands OpenAL its samples unpacked.
            const std::vector<std::int16_t> pcm = clip->Pcm16();
            ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
            alBufferData(b, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                         clip->frequency);
        }
        buffers.emplace(clip.get(), CachedBuffer{clip, b});
        return b;
    }

    /// Frees the buffers of clips that nothing holds any more (the cache's own reference is the last).
    void SweepBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            // A voice holds its clip until its entry is erased, so a count of one means no source
            // has the buffer attached. OpenAL refuses to delete an attached buffer.
            if (it->second.data.use_count() == 1) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Prepares a source that may have served another voice, so settings that differ between voices
    // are written out even when they equal OpenAL's defaults. Nothing sounds until Begin.
    void Configure(Active& a, const VoiceStart& start) {
        ALuint s = a.source;
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        // OpenAL's default maximum is 1, which would cut off the boosts kMaxSourceGain leaves room
        // for.
        alSourcef(s, AL_MAX_GAIN, kMaxSourceGain);
        alSource3f(s, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        if (a.clip) {
            alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(a.clip)));
            // Sends a stereo clip's left and right straight to the matching outputs instead of
            // through virtual speakers.
            alSourcei(s, AL_DIRECT_CHANNELS_SOFT, a.clip->channels == 2 ? AL_TRUE : AL_FALSE);
            if (start.offsetFrames > 0) {
                auto frames = static_cast<std::int64_t>(a.clip->Count()) / a.clip->channels;
                // OpenAL rejects an offset beyond the buffer, so a late one is pulled back to the
                // last frame.
                alSourcei(s, AL_SAMPLE_OFFSET, static_cast<ALint>(std::min(start.offsetFrames, frames - 1)));
            }
        } else {
            // A source with a fixed buffer attached cannot take queued ones.
            alSourcei(s, AL_BUFFER, 0);
            alSourcei(s, AL_DIRECT_CHANNELS_SOFT, a.stream->Channels() == 2 ? AL_TRUE : AL_FALSE);
            a.ownedBuffers.resize(kStreamBuffers);
            alGenBuffers(kStreamBuffers, a.ownedBuffers.data());
            a.freeBuffers = a.ownedBuffers;
        }
        ApplySettings(a);
    }

    // Copies the game's settings to OpenAL, skipping those that have not changed. The loads are
    // relaxed and separate, so a block may see half of an update; the next block picks up the
    // rest.
    void ApplySettings(Active& a) {
        const AudioVoice& v = *a.voice;
        float gain = std::clamp(v.gain.load(std::memory_order_relaxed), 0.0f, kMaxSourceGain);
        if (gain != a.gain) alSourcef(a.source, AL_GAIN, a.gain = gain);
        int loop = v.loop.load(std::memory_order_relaxed) ? 1 : 0;
        if (a.clip) {
            float pitch = std::clamp(v.pitch.load(std::memory_order_relaxed), 0.0f, kMaxPitch);
            if (pitch != a.pitch) alSourcef(a.source, AL_PITCH, a.pitch = pitch);
            if (loop != a.loop) alSourcei(a.source, AL_LOOPING, a.loop = loop);
        } else if (loop != a.loop) {
            // A stream loops itself: the queue of blocks never ends while it does.
            a.stream->SetLoop((a.loop = loop) != 0);
        }
        glm::vec3 pan(v.panX.load(std::memory_order_relaxed), v.panY.load(std::memory_order_relaxed),
                      v.panZ.load(std::memory_order_relaxed));
        // The centred direction (0, 0, 1) is sent as (0, 0, -1), straight ahead of OpenAL's
        // listener.
        if (pan != a.pan) {
            a.pan = pan;
            // OpenAL's listener looks down -z in a right-handed frame; ours looks down +z in a left-handed one.
            alSource3f(a.source, AL_POSITION, pan.x, pan.y, -pan.z);
        }
    }

    /// Keeps a stream's queue at least `need` frames ahead of its play position.
    void TopUp(Active& a, int need) {
        ALint processed = 0;
        alGetSourcei(a.source, AL_BUFFERS_PROCESSED, &processed);
        // Played blocks must leave the queue before the source can be restarted below, since
        // playing a stopped source begins again at the head of its queue.
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(a.source, 1, &b);
            a.freeBuffers.push_back(b);
            --a.queuedBuffers;
        }
        ALint offset = 0;
        alGetSourcei(a.source, AL_SAMPLE_OFFSET, &offset);
        // The offset counts from the head of the queue, so it must be read after the played blocks
        // are gone. Five queued blocks with 200 frames played leave 1080 ahead; for a need of 1024
        // one more block is added, giving 1336.
        int ahead = a.queuedBuffers * kStreamBlockFrames - offset;
        const int channels = a.stream->Channels() == 2 ? 2 : 1;
        bool queued = false;
        while (!a.streamEnded && ahead < need + kStreamBlockFrames && !a.freeBuffers.empty()) {
            std::span<float> block(streamScratch.data(), static_cast<std::size_t>(kStreamBlockFrames * channels));
            // The cap keeps a stream that reports more than it was asked for from making OpenAL
            // read past the scratch block.
            const std::size_t frames = std::min<std::size_t>(a.stream->Generate(block), kStreamBlockFrames);
            // A short block marks the end, but its frames are still queued and played.
            if (frames < kStreamBlockFrames) a.streamEnded = true;
            if (frames == 0) break;
            ALuint b = a.freeBuffers.back();
            a.freeBuffers.pop_back();
            alBufferData(b, channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, streamScratch.data(),
                         static_cast<ALsizei>(frames * static_cast<std::size_t>(channels) * sizeof(float)), sampleRate);
            alSourceQueueBuffers(a.source, 1, &b);
            ++a.queuedBuffers;
            // Counted as whole blocks, as the play offset is: the last, shorter one is the end anyway.
            ahead += kStreamBlockFrames;
            queued = true;
        }
        // A stream that has ended and has nothing new queued is left stopped, which is how Render
        // recognises that its last frames have played.
        if (!a.paused && (queued || !a.streamEnded)) {
            ALint state = 0;
            alGetSourcei(a.source, AL_SOURCE_STATE, &state);
            // A stream that ran dry (or has just been filled) is set going again.
            if (state != AL_PLAYING) alSourcePlay(a.source);
        }
    }

    // Called once, when the clock reaches the voice's start frame. A voice paused before then is
    // marked started without playing, so that a later Resume starts it.
    void Begin(Active& a) {
        a.started = true;
        if (a.paused) {
            a.voice->status.store(VoiceStatus::Paused, std::memory_order_release);
            return;
        }
        if (a.stream) {
            // Fills for a whole chunk because the length of the coming piece is not settled yet;
            // TopUp also sets the source playing.
            TopUp(a, kMaxChunkFrames);
        } else {
            alSourcePlay(a.source);
        }
        a.voice->status.store(VoiceStatus::Playing, std::memory_order_release);
    }

    // The source must be stopped and emptied before the stream's buffers are deleted, as OpenAL
    // will not delete buffers still in a queue. The source then goes back to the pool. A clip's
    // buffer stays in the cache for the next play.
    void Release(Active& a) {
        if (a.source) {
            alSourceStop(a.source);
            alSourcei(a.source, AL_BUFFER, 0);
            freeSources.push_back(a.source);
            a.source = 0;
        }
        if (!a.ownedBuffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(a.ownedBuffers.size()), a.ownedBuffers.data());
        a.ownedBuffers.clear();
        a.freeBuffers.clear();
        a.finished = true;
        a.voice->status.store(VoiceStatus::Finished, std::memory_order_release);
    }

    // Skips finished entries because a voice stopped and played again within one batch of commands
    // has both an old and a new entry. The pointer is good only until the voice list next grows or
    // is swept.
    Active* Find(const std::shared_ptr<AudioVoice>& voice) {
        for (auto& a : voices) {
            if (a.voice == voice && !a.finished) return &a;
        }
        return nullptr;
    }
};

// If any step fails the context stays null, and that is what IsOpen, Render and the destructor
// test.
AudioRenderer::AudioRenderer(int sampleRate) : _sampleRate(sampleRate), _impl(std::make_unique<Impl>(sampleRate)) {
    Impl& im = *_impl;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Warning("[Audio] OpenAL has no loopback device; the game will be silent");
        return;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    im.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    im.device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!im.device || !im.renderSamples) {
        Log::Warning("[Audio] cannot open OpenAL's loopback device; the game will be silent");
        return;
    }
    // Pairs ended by a zero. The stereo float format must agree with Render, which hands over a
    // float buffer with two samples to a frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  // Our own limiter ends the chain.
                                 ALC_FALSE,
                                 ALC_MAX_AUXILIARY_SENDS,  // No effect slots: the mixer's groups are our own, and
                                 0,                        // each of OpenAL's 256 voices would keep two sends' state.
                                 ALC_MONO_SOURCES,
                                 kMaxVoices,
                                 ALC_STEREO_SOURCES,
                                 kMaxVoices / 4,
                                 0};
    im.context = alcCreateContext(im.device, attributes);
    if (!im.context || !alcMakeContextCurrent(im.context)) {
        Log::Warning("[Audio] cannot create an OpenAL context; the game will be silent");
        if (im.context) alcDestroyContext(im.context);
        alcCloseDevice(im.device);
        im.context = nullptr;
        im.device = nullptr;
        return;
    }
    // Distance, cones and Doppler are worked out by the engine; OpenAL pans, resamples and mixes.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
}

AudioRenderer::~AudioRenderer() {
    Impl& im = *_impl;
    if (!im.context) return;
    alcMakeContextCurrent(im.context);
    for (auto& a : im.voices) {
        if (!a.finished) im.Release(a);
    }
    // Once the voices are released every source ever created is back in this pool. Sources go
    // before the cached buffers, which could not be deleted while attached.
    for (ALuint s : im.freeSources) alDeleteSources(1, &s);
    for (auto& [key, cached] : im.buffers) alDeleteBuffers(1, &cached.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(im.context);
    alcCloseDevice(im.device);
}

bool AudioRenderer::IsOpen() const {
    return _impl->context != nullptr;
}

void AudioRenderer::Post(Command command) {
    std::lock_guard lock(_commandsMutex);
    _commands.push_back(std::move(command));
}

// Nothing sounds until the next Render. Status and position are written before the command is
// posted, so they cannot overwrite what Render reports, and a voice being replayed stops reading
// as finished at once.
void AudioRenderer::Play(const std::shared_ptr<AudioVoice>& voice, VoiceStart start) {
    if (!voice || (!start.clip && !start.stream)) return;
    voice->status.store(start.startFrame > RenderedFrames() ? VoiceStatus::Scheduled : VoiceStatus::Queued);
    voice->position.store(start.offsetFrames);
    Post({Command::Kind::Play, voice, std::move(start), 0});
}

void AudioRenderer::Stop(const std::shared_ptr<AudioVoice>& voice) {
    if (voice) Post({Command::Kind::Stop, voice, {}, 0});
}

void AudioRenderer::SetPaused(const std::shared_ptr<AudioVoice>& voice, bool paused) {
    if (voice) Post({paused ? Command::Kind::Pause : Command::Kind::Resume, voice, {}, 0});
}

void AudioRenderer::Seek(const std::shared_ptr<AudioVoice>& voice, std::int64_t frame) {
    if (voice) Post({Command::Kind::Seek, voice, {}, std::max<std::int64_t>(0, frame)});
}

// Order matters here: commands first, then settings, then the pieces, then the readback of what
// ended. The clock advances only on the last line, so the block's start stays fixed throughout.
void AudioRenderer::Render(std::span<float> out) {
    Impl& im = *_impl;
    const int frames = static_cast<int>(out.size() / kChannels);
    const std::int64_t blockStart = RenderedFrames();
    std::vector<Command> commands;
    {
        std::lock_guard lock(_commandsMutex);
        // The lock is held just for the swap, so the game thread never waits for the mixing
        // itself.
        commands.swap(_commands);
    }

    if (!im.context) {
        std::fill(out.begin(), out.end(), 0.0f);
        // With no mixer, voices are reported finished so that game code waiting for a sound to end
        // is not left waiting.
        for (auto& c : commands) {
            if (c.voice) c.voice->status.store(VoiceStatus::Finished);
        }
    } else {
        alcMakeContextCurrent(im.context);
        for (auto& c : commands) {
            Impl::Active* found = im.Find(c.voice);
            switch (c.kind) {
                case Command::Kind::Play: {
                    if (found) im.Release(*found);  // Playing a voice again restarts it.
                    Impl::Active a;
                    a.voice = c.voice;
                    a.clip = c.start.clip;
                    a.stream = c.start.stream;
                    if (a.clip && CompactClipStream::Suits(*a.clip, im.sampleRate)) {
                        // From here on the voice follows the stream branches, which start at the
                        // offset given here and ignore pitch.
                        a.stream = std::make_shared<CompactClipStream>(std::move(a.clip), c.start.offsetFrames);
                        a.clip = nullptr;
                    }
                    // A start of -1 or one already past becomes the block's first frame, so the
                    // first piece begins it.
                    a.startFrame = std::max(c.start.startFrame, blockStart);
                    a.source = im.AcquireSource();
                    if (!a.source) {
                        _dropped.fetch_add(1, std::memory_order_relaxed);
                        // Without this a refused voice would look queued for ever.
                        a.voice->status.store(VoiceStatus::Finished);
                        break;
                    }
                    im.Configure(a, c.start);
                    im.voices.push_back(std::move(a));
                    break;
                }
                case Command::Kind::Stop:
                    if (found) im.Release(*found);
                    // Set even when no entry was found, for instance when the voice had been
                    // refused.
                    c.voice->status.store(VoiceStatus::Finished);
                    break;
                case Command::Kind::Pause:
                    if (found && !found->paused) {
                        found->paused = true;
                        // A voice still waiting for its start frame only takes the flag, which
                        // Begin checks.
                        if (found->started) {
                            alSourcePause(found->source);
                            found->voice->status.store(VoiceStatus::Paused);
                        }
                    }
                    break;
                case Command::Kind::Resume:
                    if (found && found->paused) {
                        found->paused = false;
                        if (found->started) {
                            alSourcePlay(found->source);
                            found->voice->status.store(VoiceStatus::Playing);
                        }
                    }
                    break;
                case Command::Kind::Seek:
                    if (found && found->clip) {
                        auto length = static_cast<std::int64_t>(found->clip->Count()) / found->clip->channels;
                        alSourcei(found->source, AL_SAMPLE_OFFSET, static_cast<ALint>(std::min(c.frame, length - 1)));
                        found->voice->position.store(c.frame);
                    } else if (found && found->stream && found->stream->Seek(static_cast<std::size_t>(c.frame))) {
                        // The blocks queued from the old place are dropped (stopping marks them all played) and
                        // the queue refills from the new one.
                        alSourceStop(found->source);
                        found->streamEnded = false;
                        // A stream's position is kept by adding frames after each block, so a jump
                        // has to be written in here.
                        found->voice->position.store(c.frame);
                        if (found->started) im.TopUp(*found, kMaxChunkFrames);
                    }
                    break;
            }
        }
        std::erase_if(im.voices, [](const Impl::Active& a) { return a.finished; });
        for (auto& a : im.voices) im.ApplySettings(a);

        int cursor = 0;
        // Renders in pieces that end at the next scheduled start. With the block at 48000, 2048
        // frames long and a voice due at 48500, the pieces cover frames 0 to 500, 500 to 1524 and
        // 1524 to 2048, and the voice begins at the second.
        while (cursor < frames) {
            const std::int64_t now = blockStart + cursor;
            int end = std::min(frames, cursor + kMaxChunkFrames);
            for (auto& a : im.voices) {
                if (a.started) continue;
                if (a.startFrame <= now) {
                    im.Begin(a);
                } else if (a.startFrame < blockStart + end) {
                    // Later voices are compared with this shortened end, so the earliest start
                    // wins.
                    end = static_cast<int>(a.startFrame - blockStart);
                }
            }
            // Runs after the piece's length is final, so each stream has enough queued to last
            // through it.
            for (auto& a : im.voices) {
                if (a.stream && a.started) im.TopUp(a, end - cursor);
            }
            im.renderSamples(im.device, out.data() + static_cast<std::ptrdiff_t>(cursor) * kChannels, end - cursor);
            cursor = end;
        }

        for (auto& a : im.voices) {
            if (!a.started) continue;
            ALint state = 0;
            alGetSourcei(a.source, AL_SOURCE_STATE, &state);
            if (a.clip) {
                // A looping clip never reaches the stopped state, so it lives until it is told to
                // stop.
                if (state == AL_STOPPED && !a.paused) {
                    im.Release(a);
                    continue;
                }
                ALint offset = 0;
                alGetSourcei(a.source, AL_SAMPLE_OFFSET, &offset);
                a.voice->position.store(offset, std::memory_order_relaxed);
            } else {
                // Being stopped is not enough: a stream may merely have run dry, and TopUp will
                // restart it.
                if (a.streamEnded && state == AL_STOPPED && !a.paused) {
                    im.Release(a);
                    continue;
                }
                // The source's offset is relative to a queue whose head keeps moving, so stream
                // positions are counted here instead.
                a.voice->position.fetch_add(a.paused ? 0 : frames, std::memory_order_relaxed);
            }
        }
        std::erase_if(im.voices, [](const Impl::Active& a) { return a.finished; });
        if (blockStart - im.lastSweep >= kBufferSweepFrames) {
            im.lastSweep = blockStart;
            im.SweepBuffers();
        }
        // Runs once over the whole block, before the recording is taken, so recordings hold the
        // limited mix.
        im.limiter.Process(out);
    }

    if (_recording.load(std::memory_order_relaxed)) {
        std::lock_guard lock(_recordMutex);
        _recorded.insert(_recorded.end(), out.begin(), out.end());
    }
    // Published last and in silent mode too, so schedules based on the clock keep moving without a
    // device.
    _rendered.store(blockStart + frames, std::memory_order_release);
}

void AudioRenderer::StartRecording() {
    std::lock_guard lock(_recordMutex);
    _recorded.clear();
    _recording.store(true);
}

std::vector<float> AudioRenderer::StopRecording() {
    std::lock_guard lock(_recordMutex);
    _recording.store(false);
    return std::exchange(_recorded, {});
}

}  // namespace sv

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/PackedPcm.h"
#include "engine/scene/Object.h"

namespace sv {

/// A 16-bit sample as a float in -1..1.
inline float FromPcm16(std::int16_t level) {
    return static_cast<float>(level) / 32768.0f;
}

/// The samples of a clip: PCM floats in -1..1, interleaved when stereo, or for a compact clip 16-bit PCM (half the
/// memory), packed when it is long enough to be streamed (minutes of music, in some quarter of the floats' memory).
/// Immutable once made, so the mixing thread can read it while the game goes on.
struct AudioClipData {
    std::vector<float> samples;
    std::vector<std::int16_t> compact;  ///< In place of `samples` when not empty.
    PackedPcm packed;                   ///< In place of both when not empty.
    int channels = 1;                   ///< 1 or 2.
    int frequency = 48000;              ///< Samples per second.

    /// Samples of all channels together.
    std::size_t Count() const {
        if (!packed.Empty()) return packed.Frames() * static_cast<std::size_t>(channels);
        return compact.empty() ? samples.size() : compact.size();
    }
    bool IsCompact() const { return !compact.empty() || !packed.Empty(); }
    /// The samples as 16-bit PCM, unpacked (a compact clip only).
    std::vector<std::int16_t> Pcm16() const { return packed.Empty() ? compact : packed.UnpackAll(); }
};

/// A sound asset: decoded PCM, mono or stereo, at any sample rate. Shared by every source that plays it; the
/// samples live as long as the last clip or voice that uses them.
class AudioClip : public Object {
public:
    /// `samples` interleaved when `channels` is 2. Channels other than 1 or 2 are an error (nullptr).
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels = 1,
                                             int frequency = 48000);
    /// Compact clips longer than this, in seconds, play from their own samples a block at a time, at their own
    /// rate and pitch (music); shorter ones play from a buffer that can be pitched.
    static constexpr int kStreamedCompactSeconds = 4;
    /// The same, kept as 16-bit PCM (rounded, clamped to full scale): for long clips such as rendered music. One
    /// longer than kStreamedCompactSeconds is packed.
    static std::shared_ptr<AudioClip> CreateCompact(std::string name, const std::vector<float>& samples,
                                                    int channels = 1, int frequency = 48000);
    /// Reads a RIFF WAVE file (8, 16, 24 or 32-bit PCM, or 32-bit float). Logs and returns nullptr when unreadable.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);

    int Channels() const { return _data->channels; }
    int Frequency() const { return _data->frequency; }
    /// Length in sample frames (one sample per channel).
    int Samples() const { return static_cast<int>(_data->Count()) / _data->channels; }
    /// Length in seconds.
    float Length() const { return static_cast<float>(Samples()) / static_cast<float>(_data->frequency); }
    bool IsCompact() const { return _data->IsCompact(); }
    /// A copy of the samples as floats in -1..1 (decoded for a compact clip).
    std::vector<float> Data() const;
    const std::shared_ptr<const AudioClipData>& SharedData() const { return _data; }

    explicit AudioClip(std::shared_ptr<const AudioClipData> data) : _data(std::move(data)) {}

private:
    std::shared_ptr<const AudioClipData> _data;
};

/// Writes interleaved PCM as a RIFF WAVE file, 16-bit (rounded, clamped to full scale) or 32-bit float.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels, int frequency,
              bool asFloat = false);

}  // namespace sv

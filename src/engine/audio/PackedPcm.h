#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sv {

/// 16-bit PCM kept losslessly in about half its size, in blocks that decode on their own, so that minutes of music
/// can be held packed and unpacked a block at a time as they play.
///
/// Each block codes every channel (a stereo block as the mid and the difference of its two) as the residual of a
/// polynomial prediction from the samples before it, of the order (0 to 3) that leaves the least, in Rice codes
/// whose parameter suits the block; the rare residual too large for its code is written whole.
class PackedPcm {
public:
    static constexpr std::size_t kBlockFrames = 4096;

    PackedPcm() = default;
    explicit PackedPcm(int channels) : _channels(channels) {}

    /// Makes room for `bytes` of packed samples, so that appending does not copy them as it grows.
    void Reserve(std::size_t bytes) { _bytes.reserve(bytes); }
    /// Adds the next `kBlockFrames` frames (fewer for the last block), interleaved when stereo.
    void Append(std::span<const std::int16_t> samples);
    /// Gives back the spare room left from appending.
    void Shrink();

    bool Empty() const { return _frames == 0; }
    int Channels() const { return _channels; }
    std::size_t Frames() const { return _frames; }
    std::size_t Blocks() const { return _offsets.size(); }
    std::size_t Bytes() const { return _bytes.size() + _offsets.size() * sizeof(std::uint32_t); }
    /// Frames in block `block`: kBlockFrames, but for a shorter last one.
    std::size_t BlockFrames(std::size_t block) const;
    /// Decodes block `block` into `out`, which holds at least its frames' samples.
    void Unpack(std::size_t block, std::span<std::int16_t> out) const;
    std::vector<std::int16_t> UnpackAll() const;

private:
    std::vector<std::uint8_t> _bytes;
    std::vector<std::uint32_t> _offsets;  ///< Where each block starts in `_bytes`.
    std::size_t _frames = 0;
    int _channels = 1;
};

}  // namespace sv

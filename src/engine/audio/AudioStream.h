#pragma once

#include <cstddef>
#include <span>

namespace sv {

/// Sound made on the mixing thread block by block, at the renderer's sample rate: a synthesiser, or music made as
/// it plays. Mono streams are panned like mono clips; stereo ones play as they are.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    /// 1, or 2 for interleaved stereo.
    virtual int Channels() const { return 1; }
    /// Fills `out` with the next frames and returns how many it wrote: fewer than `out` holds once the sound has
    /// ended (the rest of `out` is left as it was). Called on the mixing thread only.
    virtual std::size_t Generate(std::span<float> out) = 0;
    /// Whether a sound with an end goes round again there, as its voice asks (mixing thread).
    virtual void SetLoop(bool loop) { (void)loop; }
    /// Moves a sound with a timeline to `frame`; false for one without (a synthesiser). Mixing thread.
    virtual bool Seek(std::size_t frame) {
        (void)frame;
        return false;
    }
};

}  // namespace sv

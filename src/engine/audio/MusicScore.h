#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/MusicVoices.h"

namespace sv::music {

/// The effects of a song, in frames at its rate.
struct ScoreEffects {
    int echoFrames = 0;
    float echoFeedback = 0.3f;
    float reverbSize = 0.5f;
    float reverbDamping = 0.5f;
};

/// A piece of music kept as its rendered notes and mixed as it plays: the same samples as mixing the whole piece at
/// once, in a few megabytes in place of tens. Immutable once prepared, so any number of streams play it at once.
class Score : public AudioClipSynth, public std::enable_shared_from_this<Score> {
public:
    /// Lays a piece out to play. Mixes it through once, a block at a time, for its peak (the gain that brings it to
    /// `volume`) and, for a loop (`wrapTail`), for its opening as it sounds with what rings past its end over it.
    static std::shared_ptr<const Score> Prepare(std::vector<Instrument> instruments, RenderedNotes notes,
                                                std::size_t songFrames, std::size_t totalFrames, bool wrapTail,
                                                ScoreEffects effects, float volume, int rate);

    /// Frames a pass lasts: the bars alone for a loop, the bars and their ringing tail otherwise.
    std::size_t Frames() const { return _wrapTail ? _songFrames : _totalFrames; }
    std::shared_ptr<AudioStream> Open(std::int64_t offsetFrames, bool loop) const override;

private:
    friend class ScoreMixer;
    friend class ScoreStream;

    /// Turns mixed frames from `firstFrame` on into what plays: the loop's opening, the gain, 16-bit steps.
    void Finish(std::span<float> stereo, std::size_t firstFrame) const;

    std::vector<Instrument> _instruments;
    RenderedNotes _notes;
    std::vector<std::uint32_t> _byStart;  ///< Indices of `_notes.notes` by start frame.
    std::size_t _songFrames = 0;
    std::size_t _totalFrames = 0;
    bool _wrapTail = false;
    ScoreEffects _effects;
    int _rate = 48000;
    float _gain = 1.0f;
    std::vector<std::int16_t> _opening;  ///< A loop's first frames as they play, its tail added over them.
};

/// Mixes a score's notes and effects block after block from its start, exactly as the whole would be mixed.
class ScoreMixer {
public:
    explicit ScoreMixer(const Score& score);
    /// The next `stereo.size() / 2` frames, before the gain. Never past the score's last frame.
    void Next(std::span<float> stereo);

private:
    const Score& _score;
    std::size_t _frame = 0;
    std::size_t _nextStart = 0;           ///< Into the score's `_byStart`.
    std::vector<std::uint32_t> _playing;  ///< Notes sounding now, in the order the mix adds them.
    Echo _echo;
    Reverb _reverb;
    music::Mix _block;
};

/// One playing of a score, from the mixing thread.
class ScoreStream : public AudioStream {
public:
    ScoreStream(std::shared_ptr<const Score> score, bool loop);
    int Channels() const override { return 2; }
    std::size_t Generate(std::span<float> out) override;
    void SetLoop(bool loop) override { _loop = loop; }
    /// Moves `frames` on without output (mixing them all the same, as the effects depend on what came before).
    void Skip(std::size_t frames);

private:
    std::shared_ptr<const Score> _score;
    std::optional<ScoreMixer> _mixer;
    std::size_t _frame = 0;
    bool _loop;
};

}  // namespace sv::music

/*
 * Turns rendered notes into music that is mixed while it plays. Prepare fills in a score, then
 * runs a ScoreMixer through it once to find the peak and, for a loop, to store the opening with
 * its tail already added. Open hands out a ScoreStream, which owns a mixer of its own and passes
 * each mixed piece through Score::Finish for the gain and 16-bit rounding. Streams only read the
 * shared score; position and effect state live in the stream and its mixer. A mixer runs forwards
 * only, so starting again means building a new one.
 */
#include "engine/audio/MusicScore.h"

#include <algorithm>
#include <cmath>

namespace sv::music {

namespace {
constexpr std::size_t kPrepareBlockFrames = 4096;
}  // namespace

std::shared_ptr<const Score> Score::Prepare(std::vector<Instrument> instruments, RenderedNotes notes,
                                            std::size_t songFrames, std::size_t totalFrames, bool wrapTail,
                                            ScoreEffects effects, float volume, int rate) {
    auto score = std::make_shared<Score>();
    score->_instruments = std::move(instruments);
    score->_notes = std::move(notes);
    score->_songFrames = songFrames;
    score->_totalFrames = totalFrames;
    score->_wrapTail = wrapTail && songFrames > 0;
    score->_effects = effects;
    score->_rate = rate;
    // Refers to the score's own notes, because the parameter was moved from above.
    const auto& entries = score->_notes.notes;
    score->_byStart.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) score->_byStart[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(score->_byStart.begin(), score->_byStart.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return entries[a].startFrame < entries[b].startFrame; });

    // One pass through the mix. A loop's frames past its end (the tail) add onto its first frames, once for every
    // time they reach round, in that order; those first frames wait for them before they count towards the peak.
    dsp::FlushDenormals flush;
    const std::size_t length = score->Frames();
    // The tail can cover at most one whole pass, so the opening is the shorter of the two. It
    // stays empty for a piece that does not wrap.
    const std::size_t openingFrames =
        score->_wrapTail && totalFrames > songFrames ? std::min(songFrames, totalFrames - songFrames) : 0;
    std::vector<float> opening(2 * openingFrames);
    std::vector<float> tail(score->_wrapTail ? 2 * (totalFrames - songFrames) : 0);
    float peak = 0.0f;
    // The mixer reads the notes, start order, effects, rate and total length from the score, so
    // all of them must be set by now. The gain is not needed, as the mixer works before it.
    ScoreMixer mixer(*score);
    std::vector<float> block(2 * kPrepareBlockFrames);
    for (std::size_t at = 0; at < totalFrames; at += kPrepareBlockFrames) {
        const std::size_t frames = std::min(kPrepareBlockFrames, totalFrames - at);
        std::span<float> mixed(block.data(), 2 * frames);
        mixer.Next(mixed);
        for (std::size_t i = 0; i < 2 * frames; ++i) {
            const std::size_t index = 2 * at + i;
            // Reached only for a wrapping score, since otherwise the length equals `totalFrames`.
            if (index >= 2 * length) {
                tail[index - 2 * length] = mixed[i];
            } else if (index < opening.size()) {
                opening[index] = mixed[i];
            } else {
                peak = std::max(peak, std::fabs(mixed[i]));
            }
        }
    }
    for (std::size_t i = 0; i < opening.size(); ++i) {
        // With 100 song frames and 250 in total, the tail holds 300 samples, and opening sample 0
        // receives tail samples 0 and 200.
        for (std::size_t t = i; t < tail.size(); t += 2 * songFrames) opening[i] += tail[t];
        peak = std::max(peak, std::fabs(opening[i]));
    }
    // A silent score keeps a gain of 1 and avoids dividing by zero.
    if (peak > 0.0f) score->_gain = volume / peak;
    score->_opening.resize(opening.size());
    for (std::size_t i = 0; i < opening.size(); ++i) score->_opening[i] = ToPcm16(opening[i] * score->_gain);
    return score;
}

std::shared_ptr<AudioStream> Score::Open(std::int64_t offsetFrames, bool loop) const {
    // The stream shares ownership, so the score outlives whoever opened it. This needs the score
    // to be held by a shared_ptr, as Prepare returns it.
    auto stream = std::make_shared<ScoreStream>(shared_from_this(), loop);
    if (offsetFrames > 0) stream->Skip(static_cast<std::size_t>(offsetFrames));
    return stream;
}

void Score::Finish(std::span<float> stereo, std::size_t firstFrame) const {
    const std::size_t first = 2 * firstFrame;
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        const std::size_t index = first + i;
        // The stored opening already has the gain and the tail in it, so it replaces the mixed
        // sample. The rest takes the same trip through 16 bits, which keeps both parts at the same
        // resolution.
        stereo[i] = FromPcm16(index < _opening.size() ? _opening[index] : ToPcm16(stereo[i] * _gain));
    }
}

ScoreMixer::ScoreMixer(const Score& score)
    : _score(score),
      _echo(score._effects.echoFrames, score._effects.echoFeedback, score._rate),
      _reverb(score._effects.reverbSize, score._effects.reverbDamping, score._rate) {}

void ScoreMixer::Next(std::span<float> stereo) {
    // The inner minimum keeps the unsigned subtraction from wrapping below zero.
    const std::size_t frames = std::min(stereo.size() / 2, _score._totalFrames - std::min(_frame, _score._totalFrames));
    const auto& entries = _score._notes.notes;
    const std::size_t end = _frame + frames;
    while (_nextStart < _score._byStart.size() && entries[_score._byStart[_nextStart]].startFrame < end) {
        const std::uint32_t note = _score._byStart[_nextStart++];
        // Kept sorted by note index, not by start, because float sums depend on the order of
        // adding.
        _playing.insert(std::lower_bound(_playing.begin(), _playing.end(), note), note);
    }
    // Capacity stays from block to block: nothing is allocated once the first block is mixed.
    _block.dry.assign(2 * frames, 0.0f);
    _block.reverb.assign(frames, 0.0f);
    _block.echo.assign(frames, 0.0f);
    for (std::uint32_t note : _playing) {
        const RenderedNotes::Entry& e = entries[note];
        MixNote(_score._instruments[static_cast<std::size_t>(e.instrument)], _score._notes.samples[e.sample],
                e.startFrame, _block, _frame);
    }
    std::erase_if(_playing, [&](std::uint32_t note) {
        const RenderedNotes::Entry& e = entries[note];
        // Samples are interleaved stereo, so half their number is the note's length in frames. A
        // note ending exactly at `end` has nothing left for the next block.
        return e.startFrame + _score._notes.samples[e.sample].size() / 2 <= end;
    });
    _echo.Process(_block.dry, _block.echo);
    _reverb.Process(_block.dry, _block.reverb);
    std::copy(_block.dry.begin(), _block.dry.end(), stereo.begin());
    std::fill(stereo.begin() + static_cast<std::ptrdiff_t>(2 * frames), stereo.end(), 0.0f);
    _frame = end;
}

ScoreStream::ScoreStream(std::shared_ptr<const Score> score, bool loop) : _score(std::move(score)), _loop(loop) {
    // The mixer keeps a reference to the score, which `_score` holds alive for as long as the
    // stream exists.
    _mixer.emplace(*_score);
}

std::size_t ScoreStream::Generate(std::span<float> out) {
    dsp::FlushDenormals flush;
    const std::size_t length = _score->Frames();
    const std::size_t wanted = out.size() / 2;
    std::size_t written = 0;
    while (written < wanted) {
        if (_frame >= length) {
            // An empty score stops here even when looping, as it could never fill the request.
            if (!_loop || length == 0) break;
            // Each time round is the same pass, from a silent start with the tail laid over it.
            _frame = 0;
            _mixer.emplace(*_score);
        }
        // A piece stops at the end of the pass. With a length of 1000, position 900 and 300 frames
        // wanted, a loop writes 100 frames, restarts, then writes 200.
        const std::size_t frames = std::min(wanted - written, length - _frame);
        std::span<float> piece = out.subspan(2 * written, 2 * frames);
        _mixer->Next(piece);
        _score->Finish(piece, _frame);
        _frame += frames;
        written += frames;
    }
    return written;
}

void ScoreStream::Skip(std::size_t frames) {
    const std::size_t length = _score->Frames();
    // Whole passes of a loop are identical and can be dropped: skipping 2500 frames of a
    // 1000-frame loop mixes only 500.
    if (_loop && length > 0) frames %= length;
    std::vector<float> scratch(2 * std::min<std::size_t>(frames, kPrepareBlockFrames));
    while (frames > 0) {
        const std::size_t step = std::min(frames, scratch.size() / 2);
        // A short result means a piece that does not loop has ended, so further skipping would
        // change nothing.
        if (Generate(std::span<float>(scratch.data(), 2 * step)) < step) break;
        frames -= step;
    }
}

}  // namespace sv::music

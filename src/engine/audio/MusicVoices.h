#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/Dsp.h"

/// The instruments and effects the music sequencer renders with. Notes are rendered once, when a song is loaded;
/// the mix and its effects run as the music plays.
namespace sv::music {

enum class InstrumentKind { Synth, Kick, Snare, Hat, Clap, Tom, Crash };

/// One instrument of a song. Synth fields apply to pitched instruments, `pitch` and `decay` to drums.
struct Instrument {
    std::string name;
    InstrumentKind kind = InstrumentKind::Synth;
    float volume = 0.5f;  ///< Linear.
    float pan = 0.0f;     ///< -1 left .. 1 right.
    float reverb = 0.0f;  ///< Send to the song's reverb, 0..1.
    float delay = 0.0f;   ///< Send to the song's echo, 0..1.

    dsp::Wave wave = dsp::Wave::Saw;
    float pulseWidth = 0.5f;
    int unison = 1;               ///< Oscillators per note, 1..7, detuned and spread.
    float detune = 0.1f;          ///< Semitones between the outermost unison oscillators.
    float spread = 0.5f;          ///< Stereo width of the unison, 0..1.
    float sub = 0.0f;             ///< Level of a sine an octave below.
    float attack = 0.005f;        ///< Seconds.
    float decay = 0.2f;           ///< Seconds (drums: length of the hit).
    float sustain = 0.6f;         ///< 0..1.
    float release = 0.15f;        ///< Seconds.
    float cutoff = 2000.0f;       ///< Low-pass, Hz.
    float resonance = 0.2f;       ///< 0..1.
    float filterEnvelope = 0.0f;  ///< Hz added to the cutoff at the start of a note, falling over filterDecay.
    float filterDecay = 0.3f;     ///< Seconds.
    float vibratoRate = 5.0f;     ///< Hz.
    float vibratoDepth = 0.0f;    ///< Semitones.
    float vibratoDelay = 0.25f;   ///< Seconds before the vibrato fades in.
    int octave = 0;               ///< Octaves added to every note.
    int chordCentre = 60;         ///< MIDI note around which chord symbols are voiced.

    float pitch = 1.0f;  ///< Drums: tuning multiplier.
};

/// A note to render: times in seconds, pitch as a (fractional) MIDI note, velocity 0..1.
struct Note {
    double start = 0.0;
    double duration = 0.0;
    float midi = 60.0f;
    float velocity = 0.8f;
};

/// A note of a piece and the instrument (an index into the song's) that plays it.
struct PlacedNote {
    int instrument = 0;
    Note note;
};

/// A piece's notes ready to mix: each distinct note rendered once (songs repeat their patterns, so most notes recur
/// exactly, as a sampler would play them), and every note's start and samples, in the order the mix adds them up.
struct RenderedNotes {
    struct Entry {
        std::size_t startFrame = 0;
        std::uint32_t sample = 0;  ///< Index into `samples`.
        int instrument = 0;
    };
    std::vector<std::vector<float>> samples;  ///< Interleaved stereo, before pan and sends.
    std::vector<Entry> notes;
};
RenderedNotes RenderNotes(const std::vector<Instrument>& instruments, const std::vector<PlacedNote>& placed, int rate);

/// Where notes are rendered: dry stereo and the two effect sends, all the song's length plus its tail.
struct Mix {
    int rate = 48000;
    std::vector<float> dry;     ///< Interleaved stereo.
    std::vector<float> reverb;  ///< Mono send.
    std::vector<float> echo;    ///< Mono send.
};

/// Seconds a note keeps sounding after it starts, release included.
double NoteLength(const Instrument& instrument, const Note& note);
/// Renders one note (its start ignored) as interleaved stereo, before the instrument's pan and sends. `seed`
/// picks its noise and oscillator phases.
std::vector<float> RenderNote(const Instrument& instrument, const Note& note, std::uint32_t seed, int rate);
/// Adds a rendered note that starts at `startFrame` into the mix, with the instrument's pan and effect sends; the
/// mix holds the frames from `mixStart` on (a block of a longer piece), and what falls outside it is left out.
void MixNote(const Instrument& instrument, const std::vector<float>& note, std::size_t startFrame, Mix& mix,
             std::size_t mixStart = 0);

/// Ping-pong echo of a mono send, added to the stereo output; blocks in turn continue one another.
class Echo {
public:
    Echo(int delayFrames, float feedback, int rate);
    void Process(std::span<float> stereo, std::span<const float> send);

private:
    std::vector<float> _lineL, _lineR;
    dsp::OnePole _toneL, _toneR;
    float _feedback;
    std::size_t _pos = 0;
};

/// A small hall, fed by a mono send and added to the stereo output: a feedback delay network with damping.
class Reverb {
public:
    static constexpr int kLines = 8;
    Reverb(float size, float damping, int rate);
    void Process(std::span<float> stereo, std::span<const float> send);

private:
    /// Smears the input so the tail starts dense.
    struct AllPass {
        std::vector<float> buffer;
        std::size_t pos = 0;
        float Process(float x);
    };
    std::array<std::vector<float>, kLines> _lines;
    std::array<std::size_t, kLines> _pos{};
    std::array<float, kLines> _gain{};
    std::array<dsp::OnePole, kLines> _damp;
    std::size_t _preDelay;
    std::vector<float> _history;  ///< The send's last `_preDelay` + 1 samples.
    std::size_t _historyPos = 0;
    std::size_t _frame = 0;  ///< Frames processed, to keep silent until the pre-delay has passed.
    AllPass _ap1, _ap2;
};

}  // namespace sv::music

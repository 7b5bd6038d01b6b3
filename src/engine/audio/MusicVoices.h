#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Dsp.h"

/// The instruments and effects the music sequencer renders with. Everything here runs offline, once, when a song
/// is loaded.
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

/// Where notes are rendered: dry stereo, the song's length plus its tail, and the two effect sends, each as long
/// as the notes that feed it sound (empty when none does); past its end a send is silence.
struct Mix {
    int rate = 48000;
    std::vector<float> dry;     ///< Interleaved stereo.
    std::vector<float> reverb;  ///< Mono send.
    std::vector<float> echo;    ///< Mono send.
};

/// Seconds a note keeps sounding after it starts, release included.
double NoteLength(const Instrument& instrument, const Note& note);
/// Frames RenderNote gives for the note.
std::size_t NoteFrames(const Instrument& instrument, const Note& note, int rate);
/// Renders one note (its start ignored) as interleaved stereo, before the instrument's pan and sends. `seed`
/// picks its noise and oscillator phases.
std::vector<float> RenderNote(const Instrument& instrument, const Note& note, std::uint32_t seed, int rate);
/// Adds a rendered note into the mix at `startFrame`, with the instrument's pan and the effect sends it feeds.
void MixNote(const Instrument& instrument, const std::vector<float>& note, std::size_t startFrame, Mix& mix);
/// Ping-pong echo of the mono send, added to the stereo output over its whole length.
void AddEcho(std::vector<float>& stereo, const std::vector<float>& send, int delayFrames, float feedback, int rate);
/// A small hall: feedback delay network with damping, added to the stereo output over its whole length.
void AddReverb(std::vector<float>& stereo, const std::vector<float>& send, float size, float damping, int rate);

}  // namespace sv::music

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/MusicVoices.h"

namespace sv {

class AudioClip;

/// A composed piece of music, read from note data and rendered into a clip when loaded.
///
/// The format (JSON):
///   "tempo": beats per minute; "beatsPerBar" (4); "stepsPerBeat" (4: the grid is sixteenth notes);
///   "swing": 0..0.5 of a step by which every second step is late; "volume": peak of the rendered mix (0.8);
///   "reverb": {"size": 0..1, "damping": 0..1}; "echo": {"steps": delay in steps, "feedback": 0..0.9};
///   "instruments": {name: {"type": "synth" | "kick" | "snare" | "hat" | "clap" | "tom" | "crash", and the fields
///                   of music::Instrument by the same names; "wave": "sine" | "triangle" | "saw" | "square" |
///                   "noise"}};
///   "patterns": {name: {instrument: track}}. A drum track is a grid, one character a step: "x" a hit, "X" an
///                   accent, "o" a ghost note, "." or "-" a rest; spaces and "|" are ignored. A pitched track is
///                   tokens, each taking its length in steps (default 1): "C4", "F#3:2", "Bb2:4!", "A3+C4+E4:8",
///                   a chord symbol "@Am7:16" (voiced around the instrument's chordCentre), a rest ".:4";
///                   "!" accents, "?" softens. A track repeats to fill its section.
///   "sections": {name: {"bars": n, "patterns": [names], "transpose": semitones}};
///   "arrangement": [section names], the whole song in order;
///   "clips": {name: [section names]}, optional parts that render as their own loops.
class MusicSong {
public:
    /// Reads a song; a malformed one (unknown instrument, bad note, missing section) is logged and gives nullptr.
    static std::unique_ptr<MusicSong> Parse(const nlohmann::json& json, std::string_view name);
    static std::unique_ptr<MusicSong> Load(const std::filesystem::path& path);

    /// Renders the given sections in order (the arrangement when empty) into a stereo clip. A loop's ringing
    /// tails wrap round onto its start, so played looped it joins without a click.
    std::shared_ptr<AudioClip> Render(const std::vector<std::string>& sections = {}, bool loop = true,
                                      int sampleRate = 48000) const;
    /// Renders one of the song's named clips; nullptr (logged) when it names none.
    std::shared_ptr<AudioClip> RenderClip(std::string_view clip, bool loop = true, int sampleRate = 48000) const;

    const std::string& Name() const { return _name; }
    double StepSeconds() const { return 60.0 / _tempo / _stepsPerBeat; }
    /// Seconds the given sections last (the arrangement when empty).
    double Seconds(const std::vector<std::string>& sections = {}) const;
    const std::map<std::string, std::vector<std::string>>& Clips() const { return _clips; }

private:
    struct Event {
        int step = 0;              ///< Offset within its track.
        int length = 1;            ///< Steps.
        std::vector<float> notes;  ///< MIDI notes; one entry (ignored) for a drum hit.
        float velocity = 0.8f;
    };
    struct Track {
        int instrument = 0;
        int length = 0;  ///< Steps before it repeats.
        std::vector<Event> events;
    };
    struct Section {
        int bars = 1;
        std::vector<int> patterns;
        int transpose = 0;
    };

    bool ParseTrack(const std::string& text, int instrument, Track& track, std::string& error) const;
    double StepTime(long step) const;
    const std::vector<std::string>& Order(const std::vector<std::string>& sections) const;

    std::string _name;
    double _tempo = 120.0;
    int _beatsPerBar = 4;
    int _stepsPerBeat = 4;
    double _swing = 0.0;
    float _volume = 0.8f;
    float _reverbSize = 0.5f;
    float _reverbDamping = 0.5f;
    int _echoSteps = 3;
    float _echoFeedback = 0.3f;
    std::vector<music::Instrument> _instruments;
    std::vector<std::vector<Track>> _patterns;
    std::map<std::string, int> _patternIndex;
    std::map<std::string, Section> _sections;
    std::vector<std::string> _arrangement;
    std::map<std::string, std::vector<std::string>> _clips;
};

}  // namespace sv

/*
 * Reads a song from JSON and renders it to a stereo clip. Parse resolves names in the order
 * instruments, patterns, sections, since each refers to the one before by index, and ParseTrack
 * turns each track's text into events counted in steps. Render lays those events out along the
 * chosen sections, renders each distinct note once, mixes the copies, adds echo and reverb, folds
 * the tail over the start for a loop and scales the result to the song's volume. Loading and
 * rendering report failure by logging and returning null.
 */
#include "engine/audio/MusicSong.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <tuple>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace sv {

namespace {

constexpr double kMaxSongSeconds = 600.0;
// Caps how far a clip may run on after its last bar, however long its notes or reverb ring.
constexpr double kMaxTailSeconds = 6.0;
// Velocities for the three strengths a track can write: 'X' or '!' for an accent, 'x' or no mark
// for normal drum hits, 'o' or '?' for soft.
constexpr float kAccent = 1.0f;
constexpr float kNormal = 0.8f;
constexpr float kSoft = 0.5f;

// A chord type: the suffix after the root, and its notes in semitones above the root. An interval
// of 12 or more asks for a note an octave above the close voicing.
struct Quality {
    const char* name;
    std::vector<int> intervals;
};
// Longest names first, so "m7" is not read as "m".
const std::vector<Quality>& Qualities() {
    static const std::vector<Quality> qualities = {
        {"maj7", {0, 4, 7, 11}}, {"add9", {0, 4, 7, 14}}, {"sus2", {0, 2, 7}},       {"sus4", {0, 5, 7}},
        {"dim", {0, 3, 6}},      {"aug", {0, 4, 8}},      {"m9", {0, 3, 7, 10, 14}}, {"m7", {0, 3, 7, 10}},
        {"7", {0, 4, 7, 10}},    {"5", {0, 7}},           {"m", {0, 3, 7}},          {"", {0, 4, 7}},
    };
    return qualities;
}

/// Reads a note letter and accidental ("F#", "Bb") at `pos`; the pitch class, or -1.
int PitchClass(std::string_view text, std::size_t& pos) {
    // Semitones above C, indexed from 'A', which is why the table starts at 9.
    static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pos >= text.size()) return -1;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = kLetters[letter - 'A'];
    ++pos;
    if (pos < text.size() && text[pos] == '#') {
        ++pc;
        ++pos;
    } else if (pos < text.size() && text[pos] == 'b') {
        --pc;
        ++pos;
    }
    // Adding 12 first keeps the result in 0..11 at both ends: "Cb" gives -1 and becomes 11, "B#"
    // gives 12 and becomes 0.
    return (pc + 12) % 12;
}

/// "C4" -> 60. False when malformed.
bool ParseNote(std::string_view text, float& midi) {
    std::size_t pos = 0;
    int pc = PitchClass(text, pos);
    // `pos` now stands after the letter and accidental; a note without an octave, such as "F#", is
    // refused.
    if (pc < 0 || pos >= text.size()) return false;
    int octave = 0;
    try {
        std::size_t used = 0;
        octave = std::stoi(std::string(text.substr(pos)), &used);
        // std::stoi stops quietly at the first character it cannot use, so the count is compared
        // to refuse text such as "C4x". Text without digits, or a number out of range, throws
        // instead.
        if (used != text.size() - pos) return false;
    } catch (const std::exception&) {
        return false;
    }
    midi = static_cast<float>(12 * (octave + 1) + pc);
    return true;
}

/// "Am7" voiced close around `centre`. False when malformed.
bool ParseChord(std::string_view text, int centre, std::vector<float>& notes) {
    std::size_t pos = 0;
    int root = PitchClass(text, pos);
    if (root < 0) return false;
    std::string_view quality = text.substr(pos);
    for (const Quality& q : Qualities()) {
        // The rest of the text must equal a name in full. An empty rest matches the last entry,
        // the major triad.
        if (quality != q.name) continue;
        // The chord tones are folded into the twelve semitones from here up, which gives
        // inversions close to the centre instead of stacking from the root. "Am7" around 60 starts
        // at 54 and yields 57, 60, 64 and 55, sorted to 55, 57, 60, 64.
        const int low = centre - 6;
        for (int interval : q.intervals) {
            int pc = (root + interval) % 12;
            // The remainder of a negative number is negative in C++, so 12 is added and the
            // remainder taken again to get a distance of 0..11.
            int note = low + ((pc - low) % 12 + 12) % 12;
            // The ninth of "Cadd9" around 60 folds to 62 and is then raised to 74, so it stays
            // above the triad.
            notes.push_back(static_cast<float>(note + (interval >= 12 ? 12 : 0)));
        }
        std::sort(notes.begin(), notes.end());
        return true;
    }
    return false;
}

music::InstrumentKind KindOf(const std::string& type, bool& ok) {
    ok = true;
    if (type == "synth") return music::InstrumentKind::Synth;
    if (type == "kick") return music::InstrumentKind::Kick;
    if (type == "snare") return music::InstrumentKind::Snare;
    if (type == "hat") return music::InstrumentKind::Hat;
    if (type == "clap") return music::InstrumentKind::Clap;
    if (type == "tom") return music::InstrumentKind::Tom;
    if (type == "crash") return music::InstrumentKind::Crash;
    ok = false;
    // Only a filler value; `ok` tells the caller to reject the type.
    return music::InstrumentKind::Synth;
}

/// Default length of each drum's hit (seconds), used when "decay" is not given.
float DrumDecay(music::InstrumentKind kind) {
    switch (kind) {
        case music::InstrumentKind::Kick: return 0.28f;
        case music::InstrumentKind::Snare: return 0.12f;
        case music::InstrumentKind::Hat: return 0.035f;
        case music::InstrumentKind::Clap: return 0.1f;
        case music::InstrumentKind::Tom: return 0.2f;
        case music::InstrumentKind::Crash: return 0.9f;
        default: return 0.2f;
    }
}

template <class T>
void Read(const nlohmann::json& json, const char* key, T& field) {
    // A missing key or a value that is not a number leaves the field as it was, so defaults set
    // beforehand survive.
    if (auto it = json.find(key); it != json.end() && it->is_number()) field = it->get<T>();
}

bool ParseInstrument(const std::string& name, const nlohmann::json& j, music::Instrument& in, std::string& error) {
    in.name = name;
    bool ok = false;
    in.kind = KindOf(j.value("type", std::string("synth")), ok);
    if (!ok) {
        error = "instrument \"" + name + "\" has an unknown type";
        return false;
    }
    // Must come before the fields are read below, so that a "decay" in the file replaces the
    // drum's default.
    if (in.kind != music::InstrumentKind::Synth) in.decay = DrumDecay(in.kind);
    // The wave is checked for drums too, so a misspelt one fails whatever the type. A value that
    // is not a string throws, which Parse catches.
    const std::string wave = j.value("wave", std::string("saw"));
    if (wave == "sine")
        in.wave = dsp::Wave::Sine;
    else if (wave == "triangle")
        in.wave = dsp::Wave::Triangle;
    else if (wave == "saw")
        in.wave = dsp::Wave::Saw;
    else if (wave == "square")
        in.wave = dsp::Wave::Square;
    else if (wave == "noise")
        in.wave = dsp::Wave::Noise;
    else {
        error = "instrument \"" + name + "\" has an unknown wave \"" + wave + "\"";
        return false;
    }
    Read(j, "volume", in.volume);
    Read(j, "pan", in.pan);
    Read(j, "reverb", in.reverb);
    Read(j, "delay", in.delay);
    Read(j, "pulseWidth", in.pulseWidth);
    Read(j, "unison", in.unison);
    Read(j, "detune", in.detune);
    Read(j, "spread", in.spread);
    Read(j, "sub", in.sub);
    Read(j, "attack", in.attack);
    Read(j, "decay", in.decay);
    Read(j, "sustain", in.sustain);
    Read(j, "release", in.release);
    Read(j, "cutoff", in.cutoff);
    Read(j, "resonance", in.resonance);
    Read(j, "filterEnvelope", in.filterEnvelope);
    Read(j, "filterDecay", in.filterDecay);
    Read(j, "vibratoRate", in.vibratoRate);
    Read(j, "vibratoDepth", in.vibratoDepth);
    Read(j, "vibratoDelay", in.vibratoDelay);
    Read(j, "octave", in.octave);
    Read(j, "chordCentre", in.chordCentre);
    Read(j, "pitch", in.pitch);
    return true;
}

}  // namespace

bool MusicSong::ParseTrack(const std::string& text, int instrument, Track& track, std::string& error) const {
    const music::Instrument& in = _instruments[static_cast<std::size_t>(instrument)];
    track.instrument = instrument;
    int step = 0;
    // Drum tracks use one character per step. "x..X|o-.." is eight steps long, with hits at 0, 3
    // and 4 of velocity 0.8, 1.0 and 0.5.
    if (in.kind != music::InstrumentKind::Synth) {
        for (char c : text) {
            if (c == ' ' || c == '|') continue;
            if (c == 'x' || c == 'X' || c == 'o') {
                // The single 0 is not a pitch to play. Render places one note for each entry, so
                // the hit needs exactly one.
                track.events.push_back({step, 1, {0.0f}, c == 'X' ? kAccent : (c == 'o' ? kSoft : kNormal)});
            } else if (c != '.' && c != '-') {
                error = std::string("unknown drum step '") + c + "'";
                return false;
            }
            ++step;
        }
        track.length = step;
        if (step == 0) error = "empty drum track";
        // A track must have a positive length, because Render steps through a section by it and
        // would never finish with zero.
        return step > 0;
    }
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        if (token == "|") continue;
        Event event;
        // The strength mark is taken off first, so it has to come last: "C4:2!" is valid, while
        // "C4!:2" leaves "C4!" and fails as a note.
        if (token.back() == '!' || token.back() == '?') {
            event.velocity = token.back() == '!' ? kAccent : kSoft;
            token.pop_back();
        }
        if (auto colon = token.find(':'); colon != std::string::npos) {
            try {
                event.length = std::stoi(token.substr(colon + 1));
            } catch (const std::exception&) {
                // Unreadable text becomes zero, so it meets the same refusal as a zero or negative
                // length.
                event.length = 0;
            }
            if (event.length <= 0) {
                error = "bad length in \"" + token + "\"";
                return false;
            }
            token.resize(colon);
        }
        event.step = step;
        // Time moves on before the rest is recognised, so ".:4" is a silence of four steps.
        step += event.length;
        if (token == ".") continue;
        if (!token.empty() && token[0] == '@') {
            if (!ParseChord(std::string_view(token).substr(1), in.chordCentre, event.notes)) {
                error = "unknown chord \"" + token + "\"";
                return false;
            }
        } else {
            std::size_t start = 0;
            // The limit includes the token's end, so that a trailing '+' as in "C4+" produces an
            // empty part, which ParseNote refuses.
            while (start <= token.size()) {
                std::size_t plus = token.find('+', start);
                std::string_view part =
                    std::string_view(token).substr(start, plus == std::string::npos ? plus : plus - start);
                float midi = 0.0f;
                if (!ParseNote(part, midi)) {
                    error = "bad note \"" + std::string(part) + "\"";
                    return false;
                }
                event.notes.push_back(midi);
                if (plus == std::string::npos) break;
                start = plus + 1;
            }
        }
        // Events are stored in step order, which Render relies on to stop early at a section's
        // end.
        track.events.push_back(std::move(event));
    }
    track.length = step;
    if (step == 0) error = "empty track";
    return step > 0;
}

std::unique_ptr<MusicSong> MusicSong::Parse(const nlohmann::json& json, std::string_view name) {
    auto song = std::unique_ptr<MusicSong>(new MusicSong());
    // Every refusal goes through here and gives null; the half-filled song is freed when Parse
    // returns.
    auto fail = [&](const std::string& why) -> std::unique_ptr<MusicSong> {
        Log::Error("[Audio] song \"{}\": {}", name, why);
        return nullptr;
    };
    // A required key that is absent, or a value of the wrong type, throws from the JSON library.
    // The handler below turns that into an ordinary failure.
    try {
        song->_name = json.value("name", std::string(name));
        song->_tempo = json.value("tempo", 120.0);
        song->_beatsPerBar = json.value("beatsPerBar", 4);
        song->_stepsPerBeat = json.value("stepsPerBeat", 4);
        // A fraction of a step. At the limit of 0.5 an odd step still comes before the even one
        // that follows.
        song->_swing = std::clamp(json.value("swing", 0.0), 0.0, 0.5);
        // This is the peak level of the finished clip, so the upper limit keeps it below full
        // scale.
        song->_volume = std::clamp(json.value("volume", 0.8f), 0.05f, 0.95f);
        // At least one beat and one step are needed, as a zero would give every section no length.
        if (song->_tempo < 20.0 || song->_tempo > 400.0 || song->_beatsPerBar < 1 || song->_stepsPerBeat < 1) {
            return fail("tempo or metre out of range");
        }
        if (auto r = json.find("reverb"); r != json.end()) {
            song->_reverbSize = r->value("size", song->_reverbSize);
            song->_reverbDamping = r->value("damping", song->_reverbDamping);
        }
        if (auto e = json.find("echo"); e != json.end()) {
            song->_echoSteps = e->value("steps", song->_echoSteps);
            song->_echoFeedback = e->value("feedback", song->_echoFeedback);
        }
        std::map<std::string, int> instrumentIndex;
        for (auto it = json.at("instruments").begin(); it != json.at("instruments").end(); ++it) {
            music::Instrument in;
            std::string error;
            if (!ParseInstrument(it.key(), *it, in, error)) return fail(error);
            // The index is taken before the push, so it is the position the instrument is about to
            // get. Patterns below do the same.
            instrumentIndex[it.key()] = static_cast<int>(song->_instruments.size());
            song->_instruments.push_back(std::move(in));
        }
        for (auto p = json.at("patterns").begin(); p != json.at("patterns").end(); ++p) {
            std::vector<Track> tracks;
            for (auto t = p->begin(); t != p->end(); ++t) {
                auto found = instrumentIndex.find(t.key());
                if (found == instrumentIndex.end()) {
                    return fail("pattern \"" + p.key() + "\" plays an unknown instrument \"" + t.key() + "\"");
                }
                Track track;
                std::string error;
                if (!song->ParseTrack(t->get<std::string>(), found->second, track, error)) {
                    return fail("pattern \"" + p.key() + "\", " + t.key() + ": " + error);
                }
                tracks.push_back(std::move(track));
            }
            song->_patternIndex[p.key()] = static_cast<int>(song->_patterns.size());
            song->_patterns.push_back(std::move(tracks));
        }
        for (auto s = json.at("sections").begin(); s != json.at("sections").end(); ++s) {
            Section section;
            section.bars = s->value("bars", 1);
            section.transpose = s->value("transpose", 0);
            if (section.bars < 1) return fail("section \"" + s.key() + "\" has no bars");
            // A section may leave out its patterns; it then lasts its bars in silence.
            for (const auto& patternName : s->value("patterns", nlohmann::json::array())) {
                auto found = song->_patternIndex.find(patternName.get<std::string>());
                if (found == song->_patternIndex.end()) {
                    return fail("section \"" + s.key() + "\" names an unknown pattern " + patternName.dump());
                }
                section.patterns.push_back(found->second);
            }
            song->_sections[s.key()] = std::move(section);
        }
        for (const auto& sectionName : json.at("arrangement")) {
            // The arrangement and clips keep section names, not indices, so they are checked
            // against the sections after reading.
            song->_arrangement.push_back(sectionName.get<std::string>());
        }
        if (auto clips = json.find("clips"); clips != json.end()) {
            for (auto c = clips->begin(); c != clips->end(); ++c)
                song->_clips[c.key()] = c->get<std::vector<std::string>>();
        }
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    // Returns an empty string when every name is known, otherwise the text of the error.
    auto check = [&](const std::vector<std::string>& order, const std::string& where) {
        for (const auto& s : order) {
            if (!song->_sections.count(s)) return where + " names an unknown section \"" + s + "\"";
        }
        return std::string();
    };
    if (song->_arrangement.empty()) return fail("the arrangement is empty");
    if (auto error = check(song->_arrangement, "the arrangement"); !error.empty()) return fail(error);
    for (const auto& [clipName, order] : song->_clips) {
        if (auto error = check(order, "clip \"" + clipName + "\""); !error.empty()) return fail(error);
    }
    // Comes after the name checks because Seconds passes over a section it cannot find and would
    // report too short a time.
    if (song->Seconds() > kMaxSongSeconds) return fail("longer than ten minutes");
    return song;
}

std::unique_ptr<MusicSong> MusicSong::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("[Audio] cannot open song \"{}\"", path.string());
        return nullptr;
    }
    // With exceptions turned off, malformed text gives a discarded value, tested below. Parse has
    // its own handler for valid JSON with the wrong contents.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        Log::Error("[Audio] song \"{}\" is not valid JSON", path.string());
        return nullptr;
    }
    return Parse(json, path.stem().string());
}

const std::vector<std::string>& MusicSong::Order(const std::vector<std::string>& sections) const {
    // The result refers either to the song's arrangement or to the argument itself, so the
    // argument must outlive it. An empty clip list therefore plays the whole arrangement.
    return sections.empty() ? _arrangement : sections;
}

double MusicSong::Seconds(const std::vector<std::string>& sections) const {
    // Whole steps are summed and converted once, so rounding does not build up over the sections.
    // Eight bars of four beats with four steps each count 128.
    long steps = 0;
    for (const auto& name : Order(sections)) {
        auto it = _sections.find(name);
        if (it != _sections.end()) steps += static_cast<long>(it->second.bars) * _beatsPerBar * _stepsPerBeat;
    }
    return static_cast<double>(steps) * StepSeconds();
}

double MusicSong::StepTime(long step) const {
    // Every second step is late by the swing.
    return (static_cast<double>(step) + (step % 2 == 1 ? _swing : 0.0)) * StepSeconds();
}

std::shared_ptr<AudioClip> MusicSong::RenderClip(std::string_view clip, bool loop, int sampleRate) const {
    auto it = _clips.find(std::string(clip));
    if (it == _clips.end()) {
        Log::Error("[Audio] song \"{}\" has no clip \"{}\"", _name, clip);
        return nullptr;
    }
    auto rendered = Render(it->second, loop, sampleRate);
    // Replaces the name Render gave, so clips of the same song can be told apart.
    if (rendered) rendered->name = _name + "/" + std::string(clip);
    return rendered;
}

std::shared_ptr<AudioClip> MusicSong::Render(const std::vector<std::string>& sections, bool loop,
                                             int sampleRate) const {
    const std::vector<std::string>& order = Order(sections);
    for (const auto& name : order) {
        // Parse checked the song's own lists, but a caller may pass any names. They are checked
        // here because the lookup with `at` further down would throw.
        if (!_sections.count(name)) {
            Log::Error("[Audio] song \"{}\" has no section \"{}\"", _name, name);
            return nullptr;
        }
    }
    // Gather the notes: each track repeats across its section; pitched tracks take the section's transposition.
    struct Placed {
        int instrument;
        music::Note note;
    };
    std::vector<Placed> placed;
    long sectionStart = 0;
    for (const auto& name : order) {
        const Section& section = _sections.at(name);
        const long steps = static_cast<long>(section.bars) * _beatsPerBar * _stepsPerBeat;
        for (int p : section.patterns) {
            for (const Track& track : _patterns[static_cast<std::size_t>(p)]) {
                const bool pitched =
                    _instruments[static_cast<std::size_t>(track.instrument)].kind == music::InstrumentKind::Synth;
                // A 16-step track in a 64-step section starts at 0, 16, 32 and 48. If the length
                // does not divide evenly, the last repeat is cut short.
                for (long repeat = 0; repeat < steps; repeat += track.length) {
                    for (const Event& e : track.events) {
                        const long at = repeat + e.step;
                        if (at >= steps) break;
                        // A note may ring over into the next repeat of its track but not past the
                        // section: at step 14 of 16 with a length of 4 it ends at 16.
                        const long end = sectionStart + std::min(at + e.length, steps);
                        music::Note note;
                        note.start = StepTime(sectionStart + at);
                        // Both ends take the swing, so notes still meet. With a swing of 0.5, a
                        // one-step note from step 0 lasts 1.5 steps and the one from step 1 lasts
                        // 0.5.
                        note.duration = StepTime(end) - note.start;
                        note.velocity = e.velocity;
                        for (float midi : e.notes) {
                            // Drums keep their 0 in every section, so their hits stay identical
                            // and can share one rendering. Each note of a chord is placed
                            // separately.
                            note.midi = midi + (pitched ? static_cast<float>(section.transpose) : 0.0f);
                            placed.push_back({track.instrument, note});
                        }
                    }
                }
            }
        }
        sectionStart += steps;
    }

    const double songSeconds = static_cast<double>(sectionStart) * StepSeconds();
    double tail = 0.8 + 3.2 * _reverbSize;  // The reverb's 60 dB time.
    for (const Placed& p : placed) {
        // A note that ends before the last bar does gives a negative value here and leaves the
        // tail alone. A reverb size of 0.5 starts it at 2.4 seconds.
        tail = std::max(tail, p.note.start +
                                  music::NoteLength(_instruments[static_cast<std::size_t>(p.instrument)], p.note) -
                                  songSeconds);
    }
    tail = std::min(tail, kMaxTailSeconds);
    const auto songFrames = static_cast<std::size_t>(std::llround(songSeconds * sampleRate));
    const auto totalFrames = songFrames + static_cast<std::size_t>(tail * sampleRate);

    // Songs repeat their patterns, so most notes recur exactly: each distinct one is rendered once and copied to
    // every place it sounds, as a sampler would play it, then dropped, so that only one is held at a time (a minute
    // of song holds some 20 MB of distinct notes). They are numbered in the order they first sound.
    struct Distinct {
        int instrument = 0;
        music::Note note;
        std::vector<std::size_t> starts;  ///< Frames at which it sounds, in the order of `placed`.
    };
    std::vector<Distinct> distinct;
    std::size_t reverbFrames = 0, echoFrames = 0;
    {
        using Key = std::tuple<int, float, std::int64_t, float>;
        std::map<Key, std::size_t> firstUse;
        for (const Placed& p : placed) {
            const Key key =
                std::make_tuple(p.instrument, p.note.midi,
                                static_cast<std::int64_t>(std::llround(p.note.duration * sampleRate)), p.note.velocity);
            // When the key exists, emplace leaves it alone and returns the earlier entry, so
            // `it->second` is the right index in both cases.
            const auto [it, added] = firstUse.emplace(key, distinct.size());
            if (added) distinct.push_back({p.instrument, p.note, {}});
            const auto start = static_cast<std::size_t>(std::llround(p.note.start * sampleRate));
            distinct[it->second].starts.push_back(start);
            // A send reaches as far as the last note that feeds it: after that its effect only rings out.
            const music::Instrument& instrument = _instruments[static_cast<std::size_t>(p.instrument)];
            // Measured in frames of the clip and capped at its end. A send that no instrument
            // feeds stays empty.
            const std::size_t end = std::min(totalFrames, start + music::NoteFrames(instrument, p.note, sampleRate));
            if (instrument.reverb != 0.0f) reverbFrames = std::max(reverbFrames, end);
            if (instrument.delay != 0.0f) echoFrames = std::max(echoFrames, end);
        }
    }
    // Swapping with an empty vector gives the memory back at once, which clear() would not
    // promise. The same is done with the other large buffers below.
    std::vector<Placed>().swap(placed);

#if defined(__SSE__)
    // Decaying filters and tails reach denormal numbers, which the processor handles very slowly; flush them.
    struct FlushDenormals {
        // Saved before the constructor changes the mode and restored on leaving the function,
        // since the setting belongs to the calling thread and would otherwise affect its other
        // work.
        unsigned previous = _mm_getcsr();
        FlushDenormals() { _mm_setcsr(previous | 0x8040u); }
        ~FlushDenormals() { _mm_setcsr(previous); }
    } flush;
#endif
    music::Mix mix;
    mix.rate = sampleRate;
    mix.dry.assign(totalFrames * 2, 0.0f);
    mix.reverb.assign(reverbFrames, 0.0f);
    mix.echo.assign(echoFrames, 0.0f);
    for (std::size_t d = 0; d < distinct.size(); ++d) {
        const music::Instrument& instrument = _instruments[static_cast<std::size_t>(distinct[d].instrument)];
        // Derived from the note's index alone, so rendering the same sections again repeats the
        // same seeds, while different notes get different ones.
        const auto seed = static_cast<std::uint32_t>(d * 2654435761u + 12345u);
        const std::vector<float> note = music::RenderNote(instrument, distinct[d].note, seed, sampleRate);
        for (std::size_t start : distinct[d].starts) music::MixNote(instrument, note, start, mix);
    }
    std::vector<Distinct>().swap(distinct);
    // The delay is given in steps, so the echo keeps to the beat at any tempo and sample rate.
    const auto echoDelay = static_cast<int>(std::llround(_echoSteps * StepSeconds() * sampleRate));
    // Both effects must be in `mix.dry` before it is moved out, as that buffer alone becomes the
    // clip.
    music::AddEcho(mix.dry, mix.echo, echoDelay, _echoFeedback, sampleRate);
    std::vector<float>().swap(mix.echo);
    music::AddReverb(mix.dry, mix.reverb, _reverbSize, _reverbDamping, sampleRate);
    std::vector<float>().swap(mix.reverb);

    std::vector<float> out = std::move(mix.dry);
    if (loop && songFrames > 0) {
        // What rings past the end plays again over the start (and on round, for a loop shorter than its tail),
        // as it will when the loop comes round.
        for (std::size_t i = 2 * songFrames; i < out.size(); ++i) out[i % (2 * songFrames)] += out[i];
        out.resize(2 * songFrames);
    }
    // The peak is taken after folding, since the overlap can be louder than either part.
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    if (peak > 0.0f) {
        // With a volume of 0.8, a peak of 1.6 halves every sample and a peak of 0.4 doubles it. A
        // silent clip skips this and avoids dividing by zero.
        const float gain = _volume / peak;
        for (float& v : out) v *= gain;
    }
    // Minutes of stereo music: kept as 16-bit PCM, as a music file would hold it.
    return AudioClip::CreateCompact(_name, out, 2, sampleRate);
}

}  // namespace sv

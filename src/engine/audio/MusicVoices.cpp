/*
 * Renders single notes to interleaved stereo, mixes them into a song, and adds echo and reverb.
 * RenderNote allocates a buffer of NoteFrames frames and hands it to the synth or the drum path,
 * both of which draw randomness from the given seed. MixNote then pans that buffer into the dry
 * mix and feeds mono copies to the sends. AddEcho and AddReverb each read a finished send and add
 * only their wet signal to a stereo buffer, so they must run after the notes have been mixed. No
 * state outlives a call except what is in the caller's buffers.
 */
#include "engine/audio/MusicVoices.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sv::music {

namespace {

constexpr float kClickGuardSeconds = 0.0015f;  ///< Every note fades in at least this fast and never jumps.
// The envelope has fallen to e^-6, about 0.0025 of its start, by then.
constexpr float kDrumTailFactor = 6.0f;        ///< A drum hit is rendered for this many of its decay times.
constexpr float kDrumAttackSeconds = 0.0008f;

/// Balance law: the centre plays at full level on both sides.
void PanGains(float pan, float& left, float& right) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Pan 0.5 gives left 0.5 and right 1.0: panning only turns the far side down and never boosts
    // the near one.
    left = std::min(1.0f, 1.0f - pan);
    right = std::min(1.0f, 1.0f + pan);
}

/// A note being rendered: interleaved stereo from its start.
struct Output {
    // Borrowed, so the vector must outlive this object; the const methods can still write through
    // the reference.
    std::vector<float>& stereo;

    void Put(std::size_t i, float v) const {
        // Frames past the buffer are dropped. The drum loop relies on this: it floors the decay at
        // 0.01 s while NoteLength does not, so a decay of 0.005 s at 48000 Hz has 1441 frames of
        // buffer but loops over up to 2881.
        if (2 * i + 1 >= stereo.size()) return;
        stereo[2 * i] += v;
        stereo[2 * i + 1] += v;
    }
    void PutStereo(std::size_t i, float l, float r) const {
        if (2 * i + 1 >= stereo.size()) return;
        stereo[2 * i] += l;
        stereo[2 * i + 1] += r;
    }
};

// Gives the factor to multiply by once per frame so that a value falls to 1/e in the given
// seconds. The floor of one frame keeps a zero time from dividing by zero.
float Decay(float seconds, float rate) {
    return std::exp(-1.0f / std::max(seconds * rate, 1.0f));
}

void RenderSynth(const Instrument& in, const Note& note, std::uint32_t seed, const Output& out, float rate) {
    // Seven is the size of the per-voice arrays below; raise both together.
    const int unison = std::clamp(in.unison, 1, 7);
    dsp::Noise random(seed);
    std::array<dsp::Oscillator, 7> osc;
    std::array<float, 7> detune{}, panL{}, panR{};
    for (int u = 0; u < unison; ++u) {
        // Scattered start phases keep the stacked voices from all beginning in step.
        osc[u].SetPhase(random.Unit());
        // Voices are spaced evenly over -0.5..0.5, so the outermost two lie `detune` semitones
        // apart. Three voices with detune 0.2 sit at -0.1, 0 and +0.1 semitones, and at spread 1
        // they pan hard left, centre and hard right.
        const float t = unison == 1 ? 0.0f : static_cast<float>(u) / static_cast<float>(unison - 1) - 0.5f;
        detune[u] = std::exp2(t * in.detune / 12.0f);
        const float p = t * 2.0f * std::clamp(in.spread, 0.0f, 1.0f);
        PanGains(p, panL[u], panR[u]);
    }
    // Voices with unrelated phases add in power, not amplitude, so four of them are halved rather
    // than quartered.
    const float norm = 1.0f / std::sqrt(static_cast<float>(unison));
    dsp::Oscillator subOsc;
    dsp::Adsr amp;
    amp.attack = std::max(in.attack, kClickGuardSeconds);
    amp.decay = in.decay;
    amp.sustain = in.sustain;
    amp.release = std::max(in.release, 0.01f);
    amp.NoteOn(rate);
    dsp::Svf filterL, filterR;
    const float hz = dsp::MidiToHz(note.midi + 12.0f * static_cast<float>(in.octave));
    const float filterFall = Decay(in.filterDecay, rate);
    float filterEnv = 1.0f;
    const auto noteOff = static_cast<std::size_t>(note.duration * rate);
    const auto total = static_cast<std::size_t>(NoteLength(in, note) * rate);
    // Velocity 0 still sounds at 0.35 of the volume; 0.8 gives 0.87.
    const float level = in.volume * (0.35f + 0.65f * note.velocity);

    for (std::size_t i = 0; i < total; ++i) {
        // Comes before Next() so that the release starts on this very frame, even for a note of
        // zero duration.
        if (i == noteOff) amp.NoteOff();
        const float env = amp.Next();
        // Idleness counts only after the note-off, so an envelope that rests earlier cannot end
        // the note.
        if (amp.IsIdle() && i > noteOff) break;
        const float t = static_cast<float>(i) / rate;
        float bend = 1.0f;
        // Depth is in semitones and fades in over 0.3 s after the delay, so the pitch does not
        // jump when vibrato begins.
        if (in.vibratoDepth > 0.0f && t > in.vibratoDelay) {
            const float fadeIn = std::min(1.0f, (t - in.vibratoDelay) / 0.3f);
            bend = std::exp2(in.vibratoDepth * fadeIn * std::sin(dsp::kTwoPi * in.vibratoRate * t) / 12.0f);
        }
        // Filter settings are refreshed every 16 frames to save work, while their envelope still
        // advances on each frame. Frame 0 is included, so both filters are set before first use.
        if ((i & 15) == 0) {
            float cutoff = in.cutoff + in.filterEnvelope * filterEnv * (0.5f + 0.5f * note.velocity);
            filterL.Set(cutoff, in.resonance, rate);
            filterR.Set(cutoff, in.resonance, rate);
        }
        filterEnv *= filterFall;
        float l = 0.0f, r = 0.0f;
        for (int u = 0; u < unison; ++u) {
            const float v = osc[u].Next(in.wave, hz * bend * detune[u] / rate, in.pulseWidth);
            l += v * panL[u];
            r += v * panR[u];
        }
        l *= norm;
        r *= norm;
        // The sub sine sits an octave below the note and follows the vibrato but not the detune.
        // Being added after the scaling by `norm`, its level does not depend on the voice count.
        if (in.sub > 0.0f) {
            const float s = in.sub * subOsc.Next(dsp::Wave::Sine, 0.5f * hz * bend / rate);
            l += s;
            r += s;
        }
        // Each side has its own filter because a filter carries state from sample to sample.
        out.PutStereo(i, filterL.Low(l) * env * level, filterR.Low(r) * env * level);
    }
}

/// The six square waves of a metallic cymbal, at inharmonic ratios (Hz at pitch 1).
constexpr std::array<float, 6> kMetalHz = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};

void RenderDrum(const Instrument& in, const Note& note, std::uint32_t seed, const Output& out, float rate) {
    // Setting the low bit rules out a zero seed; it also means seeds 2 and 3 give the same noise.
    dsp::Noise noise(seed | 1u);
    const float level = in.volume * (0.25f + 0.75f * note.velocity);
    const float pitch = std::max(in.pitch, 0.1f);
    const float decay = std::max(in.decay, 0.01f);
    const auto total = static_cast<std::size_t>(decay * kDrumTailFactor * rate) + 1;
    const float fall = Decay(decay, rate);
    // A linear ramp of about 38 frames at 48000 Hz, applied on top of the decay so that a hit does
    // not start with a step.
    const float attackStep = 1.0f / (kDrumAttackSeconds * rate);
    float env = 1.0f, attack = 0.0f, phase = 0.0f;
    dsp::Svf a, b;
    std::array<float, 6> metal{};  ///< Phases of the cymbal's square waves.

    switch (in.kind) {
        case InstrumentKind::Hat:
        case InstrumentKind::Crash:
            a.Set(7000.0f, 0.1f, rate);
            b.SetQ(10000.0f, 1.0f, rate);
            // Random phases make the squares line up differently from one seed to another.
            for (auto& m : metal) m = noise.Unit();
            break;
        case InstrumentKind::Snare: a.Set(1200.0f, 0.0f, rate); break;
        case InstrumentKind::Clap: a.SetQ(1200.0f, 1.6f, rate); break;
        default: a.Set(3000.0f, 0.0f, rate); break;
    }
    // The snare's tone dies in about a third of the time its noise takes, leaving the rattle to
    // finish the hit.
    const float toneFall = Decay(0.35f * decay, rate);
    float tone = 1.0f;
    // Pitch sweeps and clicks as running products: exp() of a growing argument is slow once it underflows.
    const float sweepFall = Decay(in.kind == InstrumentKind::Tom ? 0.05f : 0.03f, rate);
    const float clickFall = Decay(0.003f, rate);
    float sweep = 1.0f, click = 1.0f;

    for (std::size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / rate;
        attack = std::min(1.0f, attack + attackStep);
        if (env < 1e-4f) break;  // -80 dB: the hit is over.
        env *= fall;
        float v = 0.0f;
        switch (in.kind) {
            case InstrumentKind::Kick: {
                // A sine whose pitch drops fast: the punch, then the body.
                sweep *= sweepFall;
                click *= clickFall;
                // At pitch 1 this starts near 158 Hz, is about 88 Hz after 30 ms and settles
                // towards 48 Hz.
                const float hz = pitch * (48.0f + 110.0f * sweep);
                // Phase is accumulated rather than computed from time, so the waveform stays
                // continuous while the frequency moves.
                phase += hz / rate;
                v = dsp::SoftClip(1.4f * std::sin(dsp::kTwoPi * phase)) * env + a.Low(noise.Next()) * click * 0.4f;
                break;
            }
            case InstrumentKind::Tom: {
                sweep *= sweepFall;
                const float hz = pitch * (95.0f + 45.0f * sweep);
                phase += hz / rate;
                v = std::sin(dsp::kTwoPi * phase) * env;
                break;
            }
            case InstrumentKind::Snare: {
                tone *= toneFall;
                phase += 185.0f * pitch / rate;
                const float body =
                    (std::sin(dsp::kTwoPi * phase) + 0.5f * std::sin(dsp::kTwoPi * phase * 1.78f)) * tone;
                v = 0.55f * body + 0.7f * a.High(noise.Next()) * env;
                break;
            }
            // The bursts start at 0, 10 and 20 ms, each falling with a 2 ms time constant. From 30
            // ms on the level follows `env`, which has been decaying since the first frame.
            case InstrumentKind::Clap: {
                // Three quick bursts, then the decay.
                const float burst = t < 0.03f ? std::exp(-std::fmod(t, 0.01f) / 0.002f) : env;
                v = a.Band(noise.Next()) * burst * 1.6f;
                break;
            }
            case InstrumentKind::Hat:
            case InstrumentKind::Crash: {
                float m = 0.0f;
                // Plain squares: the band-pass around 10 kHz hides their aliasing.
                for (std::size_t k = 0; k < metal.size(); ++k) {
                    metal[k] += kMetalHz[k] * pitch * 2.0f / rate;
                    // Wrapping into 0..1 is what makes the half-way test below yield a square
                    // wave.
                    metal[k] -= std::floor(metal[k]);
                    m += metal[k] < 0.5f ? 1.0f : -1.0f;
                }
                const float mixed = 0.12f * m + 0.6f * noise.Next();
                v = b.Band(a.High(mixed)) * env * 1.5f;
                break;
            }
            case InstrumentKind::Synth: break;
        }
        out.Put(i, v * attack * level);
    }
}

}  // namespace

double NoteLength(const Instrument& instrument, const Note& note) {
    // A drum ignores the note's duration and rings for its own decay, however short the written
    // note.
    if (instrument.kind != InstrumentKind::Synth) return instrument.decay * kDrumTailFactor;
    // The release falls 99% (-40 dB) in `release` seconds; render a little past that.
    return note.duration + 1.2 * std::max(instrument.release, 0.01f);
}

// The extra frame covers the fraction lost in truncation, so the synth loop fits the buffer.
std::size_t NoteFrames(const Instrument& instrument, const Note& note, int rate) {
    return static_cast<std::size_t>(NoteLength(instrument, note) * rate + 1.0);
}

// The result includes volume and velocity but neither the instrument's pan nor its sends, which
// MixNote applies.
std::vector<float> RenderNote(const Instrument& instrument, const Note& note, std::uint32_t seed, int rate) {
    // Must start at zero: the renderers add into it and may stop before its end.
    std::vector<float> stereo(2 * NoteFrames(instrument, note, rate), 0.0f);
    Output out{stereo};
    if (instrument.kind == InstrumentKind::Synth) {
        RenderSynth(instrument, note, seed, out, static_cast<float>(rate));
    } else {
        RenderDrum(instrument, note, seed, out, static_cast<float>(rate));
    }
    return stereo;
}

namespace {

/// Adds note frames [first, last) (frames of the mix) with the pan, and the sends the instrument feeds.
template <bool Reverb, bool Echo>
void MixFrames(const Instrument& instrument, const float* note, std::size_t startFrame, std::size_t first,
               std::size_t last, float left, float right, Mix& mix) {
    for (std::size_t f = first; f < last; ++f) {
        const float l = note[2 * (f - startFrame)];
        const float r = note[2 * (f - startFrame) + 1];
        mix.dry[2 * f] += l * left;
        mix.dry[2 * f + 1] += r * right;
        // Taken before the pan gains, so panning an instrument does not change what its sends
        // receive.
        const float mono = 0.5f * (l + r);
        if constexpr (Reverb) mix.reverb[f] += mono * instrument.reverb;
        if constexpr (Echo) mix.echo[f] += mono * instrument.delay;
    }
}

}  // namespace

void MixNote(const Instrument& instrument, const std::vector<float>& note, std::size_t startFrame, Mix& mix) {
    float left = 1.0f, right = 1.0f;
    PanGains(instrument.pan, left, right);
    const std::size_t first = startFrame;
    // A note running past the end of the mix is cut there, and one starting beyond it adds
    // nothing.
    const std::size_t last = std::min(mix.dry.size() / 2, startFrame + note.size() / 2);
    if (first >= last) return;
    // A send the instrument does not feed would only gain zeros, which change no sum: it is left alone. A send may
    // end before the mix does (a song's ends with the last note that feeds it); past its end a note plays dry.
    const bool reverb = instrument.reverb != 0.0f;
    const bool echo = instrument.delay != 0.0f;
    std::size_t sent = reverb || echo ? last : first;  ///< Frames [first, sent) go to the sends too.
    // The inner max keeps `sent` from falling below `first` when the send ends before the note
    // starts; the whole note is then dry. When both sends are fed, the shorter one sets the limit
    // for both.
    if (reverb) sent = std::min(sent, std::max(first, mix.reverb.size()));
    if (echo) sent = std::min(sent, std::max(first, mix.echo.size()));
    if (reverb && echo) {
        MixFrames<true, true>(instrument, note.data(), startFrame, first, sent, left, right, mix);
    } else if (reverb) {
        MixFrames<true, false>(instrument, note.data(), startFrame, first, sent, left, right, mix);
    } else if (echo) {
        MixFrames<false, true>(instrument, note.data(), startFrame, first, sent, left, right, mix);
    }
    // Covers the frames after the sends stop, or the whole note when it feeds none; the range may
    // be empty.
    MixFrames<false, false>(instrument, note.data(), startFrame, sent, last, left, right, mix);
}

void AddEcho(std::vector<float>& stereo, const std::vector<float>& send, int delayFrames, float feedback, int rate) {
    if (delayFrames <= 0 || send.empty()) return;
    // The line is exactly as long as the delay, so the slot read at `pos` was written one full
    // delay earlier. It must be read before it is overwritten.
    const std::size_t length = static_cast<std::size_t>(delayFrames);
    std::vector<float> lineL(length, 0.0f), lineR(length, 0.0f);
    dsp::OnePole toneL, toneR;
    toneL.SetCutoff(3500.0f, static_cast<float>(rate));
    toneR.SetCutoff(3500.0f, static_cast<float>(rate));
    // Staying below 1 makes the echoes die away.
    feedback = std::clamp(feedback, 0.0f, 0.9f);
    std::size_t pos = 0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        const float outL = lineL[pos];
        const float outR = lineR[pos];
        // Past the send's end the lines are fed silence and go on ringing until the stereo buffer
        // ends, so its length decides how much tail is kept.
        const float in = f < send.size() ? send[f] : 0.0f;
        // Ping-pong: the left echo feeds the right line and back, darkening each time round.
        lineL[pos] = in + toneL.Low(outR) * feedback;
        // With a 12000-frame delay and feedback 0.5, a click sounds left at 12000 at full level,
        // right at 24000 at about half and left at 36000 at about a quarter, before the darkening.
        lineR[pos] = toneR.Low(outL) * feedback;
        stereo[2 * f] += outL;
        stereo[2 * f + 1] += outR;
        pos = pos + 1 == length ? 0 : pos + 1;
    }
}

void AddReverb(std::vector<float>& stereo, const std::vector<float>& send, float size, float damping, int rate) {
    if (send.empty()) return;
    constexpr int kLines = 8;
    constexpr std::array<int, kLines> kBaseLengths = {1557, 1617, 1491, 1422, 1277, 1356, 1188, 1116};
    constexpr float kPreDelaySeconds = 0.02f;
    size = std::clamp(size, 0.0f, 1.0f);
    // Size 0.5 at 44100 Hz gives a scale of 1, so the base lengths apply as they stand.
    const float scale = (0.6f + 0.8f * size) * static_cast<float>(rate) / 44100.0f;
    const float t60 = 0.8f + 3.2f * size;  ///< Seconds for the tail to fall 60 dB.
    std::array<std::vector<float>, kLines> lines;
    std::array<std::size_t, kLines> pos{};
    std::array<float, kLines> gain{};
    std::array<dsp::OnePole, kLines> damp;
    for (int i = 0; i < kLines; ++i) {
        const int length = std::max(1, static_cast<int>(static_cast<float>(kBaseLengths[i]) * scale));
        lines[i].assign(static_cast<std::size_t>(length), 0.0f);
        // Each line loses level in proportion to its length, so all of them reach -60 dB at t60
        // together. At size 0.5 and 44100 Hz, t60 is 2.4 s and the 1557-frame line gets a gain of
        // about 0.903 per pass.
        gain[i] = std::pow(10.0f, -3.0f * static_cast<float>(length) / (t60 * static_cast<float>(rate)));
        damp[i].SetCutoff(dsp::Lerp(12000.0f, 2500.0f, std::clamp(damping, 0.0f, 1.0f)), static_cast<float>(rate));
    }
    const std::size_t preDelay = static_cast<std::size_t>(kPreDelaySeconds * rate);
    // Two all-pass diffusers smear the input so the tail starts dense.
    struct AllPass {
        std::vector<float> buffer;
        std::size_t pos = 0;
        float Process(float x) {
            constexpr float kG = 0.6f;
            float delayed = buffer[pos];
            float y = -kG * x + delayed;
            // Stores the input plus the fed-back output. A unit click comes out as -0.6 at once,
            // then 0.64 one buffer length later.
            buffer[pos] = x + kG * y;
            pos = pos + 1 == buffer.size() ? 0 : pos + 1;
            return y;
        }
    };
    // The added frame keeps the buffer from being empty, since Process indexes it unconditionally.
    AllPass ap1{std::vector<float>(static_cast<std::size_t>(0.0047f * rate) + 1)};
    AllPass ap2{std::vector<float>(static_cast<std::size_t>(0.0113f * rate) + 1)};

    const std::size_t frames = stereo.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        const float sent = f >= preDelay && f - preDelay < send.size() ? send[f - preDelay] : 0.0f;
        const float in = f >= preDelay ? ap2.Process(ap1.Process(sent)) : 0.0f;
        std::array<float, kLines> outs;
        float sum = 0.0f;
        for (int i = 0; i < kLines; ++i) {
            // All outputs are read before any line is written, because the feedback needs their
            // full sum.
            outs[i] = damp[i].Low(lines[i][pos[i]]) * gain[i];
            sum += outs[i];
        }
        // Householder feedback: every line feeds every other, keeping the energy.
        const float reflect = 2.0f / kLines * sum;
        float left = 0.0f, right = 0.0f;
        for (int i = 0; i < kLines; ++i) {
            // With a single line at 1, `reflect` is 0.25: that line gets 0.75 and the other seven
            // -0.25, whose squares still total 1. The decay therefore comes only from `gain` and
            // the damping filters. Alternating the input's sign makes it cancel in the sum over
            // the lines.
            lines[i][pos[i]] = outs[i] - reflect + (i % 2 == 0 ? in : -in);
            pos[i] = pos[i] + 1 == lines[i].size() ? 0 : pos[i] + 1;
            (i % 2 == 0 ? left : right) += outs[i];
        }
        stereo[2 * f] += left * 0.35f;
        stereo[2 * f + 1] += right * 0.35f;
    }
}

}  // namespace sv::music

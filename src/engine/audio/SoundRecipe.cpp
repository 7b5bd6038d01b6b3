/*
 * Turns sound descriptions in JSON into finished mono clips. LoadSoundRecipes reads a file and
 * hands each entry to Parse, which fills a recipe and checks it, then to Render, which trusts
 * those checks and does no validation of its own. Render sums the layers into one buffer, filters
 * the top, shapes the ends as a loop or a one-shot, and scales the peak last. Each later stage
 * works on the result of the one before, so their order matters.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace sv {

namespace {

constexpr float kMinAttackSeconds = 0.0005f;  ///< No layer starts with a step.
constexpr float kEndFadeSeconds = 0.002f;     ///< The clip's last moments fade to silence.
constexpr float kToneCeilingHz = 14000.0f;    ///< Everything above is taken off: effects are never harsh.
constexpr float kMaxSeconds = 10.0f;
constexpr float kDecayNepers = 6.9f;  ///< ln(1000): 60 dB.

// Matches the exact, case-sensitive name. An unknown one returns false and leaves `wave` as it
// was, so the caller decides how to fail.
bool ReadWave(const std::string& name, dsp::Wave& wave) {
    static const std::map<std::string, dsp::Wave> waves = {{"sine", dsp::Wave::Sine},
                                                           {"triangle", dsp::Wave::Triangle},
                                                           {"saw", dsp::Wave::Saw},
                                                           {"square", dsp::Wave::Square},
                                                           {"noise", dsp::Wave::Noise}};
    auto it = waves.find(name);
    if (it == waves.end()) return false;
    wave = it->second;
    return true;
}

bool ReadFilter(const std::string& name, SoundLayer::Filter& filter) {
    static const std::map<std::string, SoundLayer::Filter> filters = {{"none", SoundLayer::Filter::None},
                                                                      {"lowpass", SoundLayer::Filter::LowPass},
                                                                      {"highpass", SoundLayer::Filter::HighPass},
                                                                      {"bandpass", SoundLayer::Filter::BandPass}};
    auto it = filters.find(name);
    if (it == filters.end()) return false;
    filter = it->second;
    return true;
}

/// A number, or a [start, end] pair.
void ReadSweep(const nlohmann::json& json, const char* key, float& start, float& end) {
    // A missing key keeps both defaults, and a plain number sets only the start, so the negative
    // default end still means no sweep. An array of any other length falls through to get<float>,
    // which throws and is caught in Parse.
    auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_array() && it->size() == 2) {
        start = (*it)[0].get<float>();
        end = (*it)[1].get<float>();
    } else {
        start = it->get<float>();
    }
}

void Read(const nlohmann::json& json, const char* key, float& field) {
    if (auto it = json.find(key); it != json.end()) field = it->get<float>();
}

// Moves by equal ratios, so a pitch sweep covers equal musical intervals in equal times: from 400
// to 100 Hz it is at 200 Hz when t is 0.5. A ratio needs both ends positive; otherwise the start
// value is held.
float Sweep(float start, float end, float t) {
    if (end <= 0.0f || start <= 0.0f) return start;
    return start * std::pow(end / start, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

// `out` is reset first, so absent fields take their defaults. After a failure it may hold some of
// the layers, so use it only when this returns true.
bool SoundRecipe::Parse(const nlohmann::json& json, std::string_view name, SoundRecipe& out) {
    out = SoundRecipe();
    out.name = std::string(name);
    auto fail = [&](const std::string& why) {
        Log::Error("[Audio] sound \"{}\": {}", name, why);
        return false;
    };
    try {
        Read(json, "volume", out.volume);
        // Render scales the peak to this value, so the upper limit keeps the clip below full
        // scale: a volume of 1 becomes 0.95.
        out.volume = std::clamp(out.volume, 0.0f, 0.95f);
        out.seed = json.value("seed", 1u);
        Read(json, "loop", out.loopSeconds);
        // A missing "layers" key throws here and is reported by the catch below, like a value of
        // the wrong type.
        const auto& layers = json.at("layers");
        if (!layers.is_array() || layers.empty()) return fail("no layers");
        for (const auto& j : layers) {
            SoundLayer layer;
            if (!ReadWave(j.value("wave", std::string("sine")), layer.wave)) return fail("unknown wave");
            if (!ReadFilter(j.value("filter", std::string("none")), layer.filter)) return fail("unknown filter");
            ReadSweep(j, "frequency", layer.frequency, layer.frequencyEnd);
            ReadSweep(j, "cutoff", layer.cutoff, layer.cutoffEnd);
            if (auto steps = j.find("steps"); steps != j.end()) layer.steps = steps->get<std::vector<float>>();
            Read(j, "stepSeconds", layer.stepSeconds);
            Read(j, "pulseWidth", layer.pulseWidth);
            Read(j, "resonance", layer.resonance);
            Read(j, "delay", layer.delay);
            Read(j, "attack", layer.attack);
            Read(j, "hold", layer.hold);
            Read(j, "decay", layer.decay);
            Read(j, "volume", layer.volume);
            Read(j, "vibratoRate", layer.vibratoRate);
            Read(j, "vibratoDepth", layer.vibratoDepth);
            Read(j, "drive", layer.drive);
            // Only the start values are checked, since an end of zero or less simply means no
            // sweep. The decay must be above zero because Render divides by it.
            if (layer.frequency <= 0.0f || layer.cutoff <= 0.0f) return fail("frequencies must be positive");
            if (layer.delay < 0.0f || layer.attack < 0.0f || layer.hold < 0.0f || layer.decay <= 0.0f) {
                return fail("times must not be negative, and a layer needs a decay");
            }
            out.layers.push_back(std::move(layer));
        }
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    if (out.Length() > kMaxSeconds) return fail("longer than ten seconds");
    // Checked once all layers are read, as the length is that of the layer ending last. A
    // one-second sound can cross-fade over at most 0.5 seconds.
    if (out.loopSeconds < 0.0f || 2.0f * out.loopSeconds > out.Length()) {
        return fail("a loop's cross-fade takes at most half of it");
    }
    return true;
}

float SoundRecipe::Length() const {
    float length = 0.0f;
    for (const SoundLayer& l : layers) length = std::max(length, l.End());
    return length;
}

std::shared_ptr<AudioClip> SoundRecipe::Render(int sampleRate) const {
    const auto rate = static_cast<float>(sampleRate);
    const auto frames = static_cast<std::size_t>(std::ceil(Length() * rate)) + 1;
    std::vector<float> out(frames, 0.0f);
    // One generator serves all layers in turn, so a seed gives the same sound every time, but
    // reordering noise layers changes their samples.
    dsp::Noise noise(seed);
    for (const SoundLayer& layer : layers) {
        dsp::Oscillator osc;
        dsp::Svf filter;
        const float attack = std::max(layer.attack, kMinAttackSeconds);
        const float length = attack + layer.hold + layer.decay;
        const auto first = static_cast<std::size_t>(layer.delay * rate);
        const auto count = static_cast<std::size_t>(length * rate);
        const float drive = 1.0f + 6.0f * std::clamp(layer.drive, 0.0f, 1.0f);
        // The raised minimum attack can make a layer run longer than End() says: with an attack of
        // 0 it gains 0.0005 s, 24 samples at 48 kHz. The second condition keeps that excess inside
        // the buffer.
        for (std::size_t i = 0; i < count && first + i < frames; ++i) {
            const float t = static_cast<float>(i) / rate;
            const float progress = t / length;
            // Linear rise, flat hold, then exponential fall; halfway through the decay the level
            // is exp(-3.45), about 0.03, or 30 dB down.
            float env = t < attack ? t / attack
                                   : (t < attack + layer.hold
                                          ? 1.0f
                                          : std::exp(-kDecayNepers * (t - attack - layer.hold) / layer.decay));
            float semitones = 0.0f;
            if (!layer.steps.empty()) {
                auto step = static_cast<std::size_t>(t / std::max(layer.stepSeconds, 0.001f));
                // The last step is held once the list runs out. With steps of 0.08 s, t = 0.2
                // gives index 2.
                semitones += layer.steps[std::min(step, layer.steps.size() - 1)];
            }
            if (layer.vibratoDepth > 0.0f) {
                semitones += layer.vibratoDepth * std::sin(dsp::kTwoPi * layer.vibratoRate * t);
            }
            const float hz = Sweep(layer.frequency, layer.frequencyEnd, progress) * std::exp2(semitones / 12.0f);
            float v = layer.wave == dsp::Wave::Noise ? noise.Next() : osc.Next(layer.wave, hz / rate, layer.pulseWidth);
            if (layer.filter != SoundLayer::Filter::None) {
                // The coefficients are refreshed every 16 samples, which spares work while still
                // following the sweep. Sample 0 is included, so the filter is set before its first
                // use.
                if ((i & 15) == 0) filter.Set(Sweep(layer.cutoff, layer.cutoffEnd, progress), layer.resonance, rate);
                const dsp::Svf::Out f = filter.Process(v);
                v = layer.filter == SoundLayer::Filter::LowPass    ? f.low
                    : layer.filter == SoundLayer::Filter::HighPass ? f.high
                                                                   : f.band;
            }
            // Dividing by the clipped gain maps an input of 1 back to 1, so more drive adds
            // saturation without raising full-scale peaks.
            if (layer.drive > 0.0f) v = dsp::SoftClip(v * drive) / dsp::SoftClip(drive);
            out[first + i] += v * env * layer.volume;
        }
    }
    // Soften the very top, fade the last moments, and bring the peak to the recipe's volume.
    dsp::Svf tone;
    tone.Set(kToneCeilingHz, 0.0f, rate);
    for (float& v : out) v = tone.Low(v);
    if (loopSeconds > 0.0f) {
        // The clip goes on from its end into its start: the sound past the kept part fades out over the start as
        // the start fades in, at equal power (the layers are noise and tones that do not line up).
        const std::size_t overlap = std::min(frames / 2, static_cast<std::size_t>(loopSeconds * rate));
        const std::size_t kept = frames - overlap;
        for (std::size_t i = 0; i < overlap; ++i) {
            const float w = 0.5f * dsp::kPi * static_cast<float>(i) / static_cast<float>(overlap);
            // At i = 0 the weights are 0 and 1, so the first sample is the one that followed the
            // last kept sample, and the repeat joins there.
            out[i] = out[i] * std::sin(w) + out[kept + i] * std::cos(w);
        }
        out.resize(kept);
    } else {
        // The added 1 keeps the divisor above zero at any rate. The very last sample is multiplied
        // by 0.
        const auto fade = std::min(frames, static_cast<std::size_t>(kEndFadeSeconds * rate) + 1);
        for (std::size_t i = 0; i < fade; ++i) out[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // Layer volumes therefore only set the balance between layers: a peak of 1.4 with volume 0.7
    // halves everything. A silent buffer is left alone to avoid dividing by zero.
    if (peak > 0.0f) {
        for (float& v : out) v *= volume / peak;
    }
    return AudioClip::Create(name, std::move(out), 1, sampleRate);
}

std::map<std::string, std::shared_ptr<AudioClip>> LoadSoundRecipes(const std::filesystem::path& path, int sampleRate) {
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::ifstream in(path);
    // With exceptions turned off, bad or empty input gives a discarded value, tested below
    // together with a file that did not open; either way the map returned is empty.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!in.is_open() || json.is_discarded() || !json.is_object()) {
        Log::Error("[Audio] cannot read sound recipes \"{}\"", path.string());
        return clips;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        SoundRecipe recipe;
        if (SoundRecipe::Parse(*it, it.key(), recipe)) clips[it.key()] = recipe.Render(sampleRate);
    }
    return clips;
}

}  // namespace sv

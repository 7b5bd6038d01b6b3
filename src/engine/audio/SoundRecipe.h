#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/Dsp.h"

namespace sv {

class AudioClip;

/// One source of an effect sound: an oscillator or noise, with a pitch sweep, a filter sweep and an envelope.
struct SoundLayer {
    enum class Filter { None, LowPass, HighPass, BandPass };

    dsp::Wave wave = dsp::Wave::Sine;
    float frequency = 440.0f;    ///< Hz at the start,
    float frequencyEnd = -1.0f;  ///< and at the end of the layer (exponential sweep); negative: no sweep.
    std::vector<float> steps;    ///< Semitones added one after another, each `stepSeconds` long (a jingle).
    float stepSeconds = 0.08f;
    float pulseWidth = 0.5f;
    Filter filter = Filter::None;
    float cutoff = 2000.0f;     ///< Hz at the start,
    float cutoffEnd = -1.0f;    ///< and at the end; negative: no sweep.
    float resonance = 0.2f;     ///< 0..1.
    float delay = 0.0f;         ///< Seconds before the layer begins.
    float attack = 0.002f;      ///< Seconds.
    float hold = 0.0f;          ///< Seconds at full level.
    float decay = 0.1f;         ///< Seconds to fall 60 dB.
    float volume = 0.5f;        ///< Linear, against the other layers.
    float vibratoRate = 0.0f;   ///< Hz.
    float vibratoDepth = 0.0f;  ///< Semitones.
    float drive = 0.0f;         ///< Saturation, 0..1.

    /// Seconds from the recipe's start to this layer's end.
    float End() const { return delay + attack + hold + decay; }
};

/// A short effect sound (click, whoosh, impact, coin, boost, beep) described by a few numbers and rendered into a
/// mono clip. The JSON form is {"volume": peak 0..1, "seed": n, "layers": [{field of SoundLayer: value, ...}]} with
/// "wave": "sine" | "triangle" | "saw" | "square" | "noise" and "filter": "none" | "lowpass" | "highpass" |
/// "bandpass"; "frequency" and "cutoff" may be [start, end] pairs. "loop": seconds makes a loop: the clip's last
/// moments are cross-faded over its start, so that played looped it joins without a step (its layers should hold to
/// the end).
struct SoundRecipe {
    std::string name;
    std::vector<SoundLayer> layers;
    float volume = 0.7f;  ///< Peak of the rendered clip.
    std::uint32_t seed = 1;
    float loopSeconds = 0.0f;  ///< Of cross-fade from the end onto the start; 0: a one-shot that fades out.

    /// Reads a recipe; a malformed one is logged and gives false.
    static bool Parse(const nlohmann::json& json, std::string_view name, SoundRecipe& out);
    float Length() const;
    std::shared_ptr<AudioClip> Render(int sampleRate = 48000) const;
};

/// Reads a file {"name": recipe, ...} and renders every recipe. Malformed recipes are logged and left out.
std::map<std::string, std::shared_ptr<AudioClip>> LoadSoundRecipes(const std::filesystem::path& path,
                                                                   int sampleRate = 48000);

}  // namespace sv

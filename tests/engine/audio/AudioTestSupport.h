#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/scene/Engine.h"

namespace sv::test {

constexpr int kRate = 48000;

/// An engine with a scene and a sound module that renders from the frame clock.
struct AudioWorld {
    Engine engine;
    AudioModule& audio;
    AudioWorld() : audio(engine.AddModule<AudioModule>(AudioSettings{kRate, 1024, false})) {
        engine.Scenes().CreateScene("Audio");
    }
    /// Runs frames of 1/60 s (800 samples each).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(1.0 / 60.0);
    }
};

inline std::shared_ptr<AudioClip> SineClip(float hz, float seconds, float amplitude = 0.5f, int channels = 1) {
    auto frames = static_cast<std::size_t>(std::lround(seconds * kRate));
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        float v = amplitude * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / kRate);
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
    return AudioClip::Create("sine", std::move(samples), channels, kRate);
}

/// Left channel of an interleaved stereo recording.
inline std::vector<float> Left(const std::vector<float>& stereo) {
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i];
    return out;
}

inline float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

inline float Rms(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0.0f;
}

/// Frequency (Hz) of the strongest bin of a Hann-windowed spectrum between `lowHz` and `highHz`.
float DominantFrequency(const std::vector<float>& mono, int rate, float lowHz, float highHz);

/// Where the listening copies go: build/shots/engine/.
inline std::filesystem::path ShotsDir() {
    return std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / "engine";
}

}  // namespace sv::test

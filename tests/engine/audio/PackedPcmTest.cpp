#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/PackedPcm.h"

namespace sv {
namespace {

constexpr std::size_t kBlock = PackedPcm::kBlockFrames;

PackedPcm Pack(const std::vector<std::int16_t>& pcm, int channels) {
    PackedPcm packed(channels);
    const std::size_t step = kBlock * static_cast<std::size_t>(channels);
    for (std::size_t at = 0; at < pcm.size(); at += step)
        packed.Append(std::span(pcm).subspan(at, std::min(step, pcm.size() - at)));
    packed.Shrink();
    return packed;
}

TEST(PackedPcm, UnpacksEverySampleAsItWasPacked) {
    struct Case {
        const char* what;
        int channels;
        std::size_t frames;
        std::function<std::int16_t(std::size_t, int)> sample;  ///< Of frame and channel.
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> any(std::numeric_limits<std::int16_t>::min(),
                                           std::numeric_limits<std::int16_t>::max());
    auto sine = [](std::size_t f, int c) {
        return static_cast<std::int16_t>(std::lround(20000.0 * std::sin(0.031 * double(f) + c)));
    };
    const std::vector<Case> cases = {
        {"silence", 2, 3 * kBlock, [](std::size_t, int) -> std::int16_t { return 0; }},
        {"one frame", 2, 1, [](std::size_t, int c) -> std::int16_t { return c == 0 ? -32768 : 32767; }},
        {"a sine, a frame short of a block", 1, kBlock - 1, sine},
        {"a sine, a frame past a block", 2, kBlock + 1, sine},
        // Full scale swinging from one extreme to the other every frame: residuals too large for any code.
        {"extremes", 2, 2 * kBlock + 5,
         [](std::size_t f, int c) -> std::int16_t { return (f + static_cast<std::size_t>(c)) % 2 ? 32767 : -32768; }},
        {"white noise", 2, 2 * kBlock, [&](std::size_t, int) { return static_cast<std::int16_t>(any(random)); }},
        // Near silence with a rare small step: a code of two dozen ones, where a longer one would be written whole.
        {"rare steps", 1, kBlock, [](std::size_t f, int) -> std::int16_t { return f % 97 == 0 ? 13 : 0; }},
        {"a quiet sine with one click", 1, kBlock,
         [&](std::size_t f, int c) -> std::int16_t { return f == 1000 ? 32767 : sine(f, c) / 64; }},
    };
    for (const Case& test : cases) {
        std::vector<std::int16_t> pcm;
        for (std::size_t f = 0; f < test.frames; ++f)
            for (int c = 0; c < test.channels; ++c) pcm.push_back(test.sample(f, c));
        const PackedPcm packed = Pack(pcm, test.channels);
        EXPECT_EQ(packed.Frames(), test.frames) << test.what;
        EXPECT_EQ(packed.UnpackAll(), pcm) << test.what;
        // Any block unpacks on its own, as a stream that seeks reads it.
        const std::size_t last = packed.Blocks() - 1;
        std::vector<std::int16_t> block(kBlock * static_cast<std::size_t>(test.channels));
        packed.Unpack(last, block);
        const auto from = pcm.begin() + static_cast<std::ptrdiff_t>(last * block.size());
        EXPECT_TRUE(std::equal(from, pcm.end(), block.begin())) << test.what;
    }
}

TEST(PackedPcm, LongCompactClipsArePackedLosslessly) {
    // A stereo tone with a beat, long enough to be streamed: kept packed in under half its 16-bit size, and read
    // back as its samples rounded to 16 bits as std::lround rounds, as a short compact clip keeps them.
    std::vector<float> samples;
    const std::size_t frames = static_cast<std::size_t>(AudioClip::kStreamedCompactSeconds + 1) * test::kRate;
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = double(f) / test::kRate;
        const double beat = std::exp(-8.0 * std::fmod(t, 0.5));
        samples.push_back(static_cast<float>(0.6 * beat * std::sin(2 * M_PI * 110.0 * t)));
        samples.push_back(static_cast<float>(0.4 * std::sin(2 * M_PI * 220.0 * t) + 0.3 * beat));
    }
    // Halves round away from zero, the float just under a half does not, and beyond full scale clamps.
    const std::vector<float> edges = {0.5f,     -0.5f,    0.49999997f, -0.49999997f, 2.5f,      -2.5f,
                                      32766.5f, 32766.4f, 32767.0f,    -32767.5f,    -32767.4f, -32768.0f,
                                      32768.0f, 49152.0f, -49152.0f,   1e9f,         -1e9f};
    for (std::size_t i = 0; i < edges.size(); ++i) samples[1001 + 3 * i] = edges[i] / 32768.0f;
    std::vector<std::int16_t> expected;
    for (float v : samples)
        expected.push_back(static_cast<std::int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L)));

    std::shared_ptr<AudioClip> clip = AudioClip::CreateCompact("long", samples, 2, test::kRate);
    ASSERT_TRUE(clip && clip->IsCompact());
    const AudioClipData& data = *clip->SharedData();
    ASSERT_FALSE(data.packed.Empty());
    EXPECT_TRUE(data.compact.empty() && data.samples.empty());
    EXPECT_LT(data.packed.Bytes(), samples.size());  // 16-bit samples take twice as many bytes
    EXPECT_EQ(clip->Samples(), static_cast<int>(frames));
    EXPECT_EQ(data.Pcm16(), expected);

    const std::vector<float> head(samples.begin(), samples.begin() + 2000);
    std::shared_ptr<AudioClip> shortClip = AudioClip::CreateCompact("short", head, 2, test::kRate);
    ASSERT_TRUE(shortClip->SharedData()->packed.Empty());
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 2000, shortClip->SharedData()->compact.begin()));
}

}  // namespace
}  // namespace sv

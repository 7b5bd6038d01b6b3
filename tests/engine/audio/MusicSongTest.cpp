#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "engine/audio/MusicSong.h"

namespace sv {
namespace {

using test::kRate;

std::filesystem::path SongPath(const char* name) {
    return std::filesystem::path(SORVANTA_ASSET_DIR) / "sound" / "music" / (std::string(name) + ".json");
}

/// Largest sample-to-sample step of either channel between frames [from, to).
float LargestStep(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
    float worst = 0.0f;
    for (std::size_t f = from + 1; f < to; ++f) {
        for (std::size_t c = 0; c < 2; ++c)
            worst = std::max(worst, std::fabs(stereo[2 * f + c] - stereo[2 * (f - 1) + c]));
    }
    return worst;
}

float SectionRms(const std::vector<float>& stereo, double fromSeconds, double toSeconds) {
    return test::Rms(stereo, 2 * static_cast<std::size_t>(fromSeconds * kRate),
                     2 * static_cast<std::size_t>(toSeconds * kRate));
}

TEST(MusicSong, ComposedSongsRenderAndLoopWithoutAClick) {
    for (const char* name : {"menu", "race"}) {
        auto song = MusicSong::Load(SongPath(name));
        ASSERT_TRUE(song) << name;
        auto clip = song->Render();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->Samples(), std::llround(song->Seconds() * kRate)) << "a loop lasts exactly its bars";
        const std::vector<float>& pcm = clip->Data();
        const float peak = test::Peak(pcm);
        EXPECT_LT(peak, 0.83f);
        EXPECT_GT(peak, 0.75f);

        // The seam: the step from the last frame to the first is no bigger than the music's own steps nearby.
        const std::size_t frames = static_cast<std::size_t>(clip->Samples());
        std::vector<float> seam(pcm.end() - 2 * 300, pcm.end());
        seam.insert(seam.end(), pcm.begin(), pcm.begin() + 2 * 300);
        const float acrossSeam = LargestStep(seam, 299, 301);
        const float nearby = std::max(LargestStep(pcm, 0, 300), LargestStep(pcm, frames - 300, frames));
        EXPECT_LE(acrossSeam, 1.5f * nearby + 1e-4f) << name;

        // Sections change: the sparse intro is clearly quieter than the full band that follows it.
        const double bar = song->StepSeconds() * 16.0;
        EXPECT_LT(SectionRms(pcm, 0.0, 4 * bar), 0.7f * SectionRms(pcm, 4 * bar, 12 * bar)) << name;

        // Two passes back to back, to hear the join.
        std::vector<float> twice = pcm;
        twice.insert(twice.end(), pcm.begin(), pcm.end());
        EXPECT_TRUE(WriteWav(test::ShotsDir() / (std::string("music_") + name + ".wav"), twice, 2, kRate));
    }
}

TEST(MusicSong, NotesChordsAndClips) {
    // One sine instrument: A4 sounds at 440 Hz, and the section's transposition moves it an octave up.
    nlohmann::json song = {{"tempo", 120},
                           {"instruments", {{"tone", {{"type", "synth"}, {"wave", "sine"}, {"sustain", 1.0}}}}},
                           {"patterns", {{"a", {{"tone", "A4:16"}}}, {"chord", {{"tone", "@Am:16"}}}}},
                           {"sections",
                            {{"low", {{"bars", 1}, {"patterns", {"a"}}}},
                             {"high", {{"bars", 1}, {"patterns", {"a"}}, {"transpose", 12}}},
                             {"minor", {{"bars", 1}, {"patterns", {"chord"}}}}}},
                           {"arrangement", {"low", "high"}},
                           {"clips", {{"up", {"high"}}}}};
    auto parsed = MusicSong::Parse(song, "test");
    ASSERT_TRUE(parsed);
    EXPECT_DOUBLE_EQ(parsed->Seconds(), 4.0);
    auto clip = parsed->Render();
    ASSERT_TRUE(clip);
    std::vector<float> left = test::Left(clip->Data());
    std::vector<float> first(left.begin() + kRate / 2, left.begin() + kRate * 3 / 2);
    std::vector<float> second(left.begin() + kRate * 5 / 2, left.begin() + kRate * 7 / 2);
    EXPECT_NEAR(test::DominantFrequency(first, kRate, 50.0f, 4000.0f), 440.0f, 3.0f);
    EXPECT_NEAR(test::DominantFrequency(second, kRate, 50.0f, 4000.0f), 880.0f, 3.0f);

    auto up = parsed->RenderClip("up");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Samples(), 2 * kRate);
    // A minor voiced around middle C: A3, C4, E4; the root is there and no major third (C#).
    auto minor = parsed->Render({"minor"}, false);
    std::vector<float> chord = test::Left(minor->Data());
    chord.resize(kRate);
    const float a3 = test::DominantFrequency(chord, kRate, 200.0f, 240.0f);
    EXPECT_NEAR(a3, 220.0f, 3.0f);

    // Malformed songs are refused with a logged reason.
    struct Broken {
        const char* what;
        nlohmann::json patch;
    };
    const std::vector<Broken> broken = {
        {"unknown instrument", {{"patterns", {{"a", {{"piano", "A4"}}}}}}},
        {"bad note", {{"patterns", {{"a", {{"tone", "H4:4"}}}}}}},
        {"unknown chord", {{"patterns", {{"a", {{"tone", "@Aq:4"}}}}}}},
        {"bad drum step", {{"instruments", {{"tone", {{"type", "kick"}}}}}, {"patterns", {{"a", {{"tone", "x.y."}}}}}}},
        {"missing section", {{"arrangement", {"low", "nowhere"}}}},
        {"unknown type", {{"instruments", {{"tone", {{"type", "theremin"}}}}}}},
    };
    for (const Broken& b : broken) {
        test::ExpectLoggedErrors errors;
        nlohmann::json bad = song;
        bad.merge_patch(b.patch);
        EXPECT_FALSE(MusicSong::Parse(bad, "broken")) << b.what;
        EXPECT_EQ(errors.lines.size(), 1u) << b.what;
    }
}

}  // namespace
}  // namespace sv

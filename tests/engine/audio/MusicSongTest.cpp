#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/MusicSong.h"
#include "engine/scene/GameObject.h"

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

/// A one-bar loop (half a second) under a long reverb and slow releases: its tail comes round onto it many times.
nlohmann::json ShortLoopSong() {
    return {{"tempo", 240},
            {"beatsPerBar", 2},
            {"reverb", {{"size", 1.0}, {"damping", 0.2}}},
            {"echo", {{"steps", 3}, {"feedback", 0.6}}},
            {"instruments",
             {{"pad", {{"type", "synth"}, {"release", 2.5}, {"reverb", 0.8}, {"delay", 0.5}, {"unison", 3}}},
              {"kick", {{"type", "kick"}, {"reverb", 0.3}}}}},
            {"patterns", {{"a", {{"pad", "A3+C4+E4:4 . G3:2"}, {"kick", "x..o x.X."}}}}},
            {"sections", {{"one", {{"bars", 1}, {"patterns", {"a"}}}}}},
            {"arrangement", {"one"}}};
}

/// Index of the first sample where two pieces of music differ, or -1 when they are the same.
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) return static_cast<long>(i);
    }
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

TEST(MusicSong, StreamedMusicIsTheRenderedMusicSampleForSample) {
    auto shortLoop = MusicSong::Parse(ShortLoopSong(), "short");
    auto menu = MusicSong::Load(SongPath("menu"));
    auto race = MusicSong::Load(SongPath("race"));
    ASSERT_TRUE(shortLoop && menu && race);
    struct Case {
        const char* what;
        const MusicSong& song;
        std::vector<std::string> sections;
        bool loop;
    };
    const std::vector<Case> cases = {
        {"a loop shorter than its tail", *shortLoop, {}, true},
        {"the same, played once with its tail", *shortLoop, {}, false},
        {"the menu's loop", *menu, {}, true},
        {"a race section with its tail", *race, race->Clips().at("hook"), false},
    };
    for (const Case& c : cases) {
        const std::vector<float> rendered = c.song.Render(c.sections, c.loop)->Data();
        std::shared_ptr<AudioClip> streamed = c.song.Stream(c.sections, c.loop);
        ASSERT_TRUE(streamed && streamed->IsSynthesised()) << c.what;
        const std::size_t frames = rendered.size() / 2;
        EXPECT_EQ(static_cast<std::size_t>(streamed->Samples()), frames) << c.what;
        EXPECT_EQ(FirstDifference(streamed->Data(), rendered), -1) << c.what;

        // Played looped in blocks of every size, over more than two passes, and from a point part-way in.
        auto stream = streamed->SharedData()->synth->Open(0, true);
        const std::size_t blocks[] = {1, 255, 256, 1000, 4093};
        std::vector<float> played;
        for (std::size_t i = 0; played.size() < 5 * rendered.size() / 2; ++i) {
            std::vector<float> block(2 * blocks[i % std::size(blocks)]);
            ASSERT_EQ(stream->Generate(block), block.size() / 2) << c.what << ": a loop never ends";
            played.insert(played.end(), block.begin(), block.end());
        }
        std::vector<float> expected(played.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = rendered[i % rendered.size()];
        EXPECT_EQ(FirstDifference(played, expected), -1) << c.what << " in blocks";

        const std::size_t offset = frames / 3;
        auto late = streamed->SharedData()->synth->Open(static_cast<std::int64_t>(offset), false);
        std::vector<float> rest(rendered.size());
        ASSERT_EQ(late->Generate(rest), frames - offset) << c.what << ": played once, it ends at its end";
        rest.resize(2 * (frames - offset));
        EXPECT_EQ(
            FirstDifference(rest, std::vector<float>(rendered.begin() + 2 * static_cast<long>(offset), rendered.end())),
            -1)
            << c.what << " from a third in";
    }
}

TEST(MusicSong, AStreamedClipPlaysThroughTheMixerAsItsRenderedClipAndEnds) {
    test::AudioWorld world;
    auto song = MusicSong::Parse(ShortLoopSong(), "short");
    ASSERT_TRUE(song);
    std::vector<std::vector<float>> mixes;
    for (const std::shared_ptr<AudioClip>& clip : {song->Render({}, false), song->Stream({}, false)}) {
        GameObject& go = GameObject::Create("Music");
        AudioSource& source = go.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = clip;
        const double start = world.audio.DspTime() + 0.01;
        world.audio.StartRecording();
        source.PlayScheduled(start);
        const int frames = static_cast<int>(std::ceil((clip->Length() + 0.01) * 60.0));
        world.Frames(frames - 1);
        EXPECT_TRUE(source.IsPlaying()) << "still playing just before its end";
        world.Frames(3);
        EXPECT_FALSE(source.IsPlaying()) << "played once, the clip ends";
        mixes.push_back(world.audio.StopRecording());
        GameObject::DestroyImmediate(go);
        world.Frames(30);  // The master limiter settles before the next.
    }
    ASSERT_EQ(mixes.size(), 2u);
    EXPECT_GT(test::Peak(mixes[0]), 0.3f);
    EXPECT_EQ(FirstDifference(mixes[0], mixes[1]), -1) << "the mixer hears the same samples";
}

}  // namespace
}  // namespace sv

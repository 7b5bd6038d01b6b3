#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicSong.h"
#include "engine/audio/MusicVoices.h"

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

/// A band whose instruments feed neither effect (kick, hat), the reverb alone (snare, pad), the echo alone (arp) or
/// both (lead), over an intro where no note feeds either.
nlohmann::json Band() {
    return nlohmann::json::parse(R"({
      "tempo": 150, "swing": 0.1, "volume": 0.8,
      "reverb": {"size": 0.6, "damping": 0.4}, "echo": {"steps": 3, "feedback": 0.4},
      "instruments": {
        "kick": {"type": "kick", "volume": 0.9},
        "hat": {"type": "hat", "volume": 0.3, "pan": 0.3},
        "snare": {"type": "snare", "volume": 0.5, "reverb": 0.4},
        "lead": {"type": "synth", "wave": "square", "volume": 0.3, "reverb": 0.3, "delay": 0.35, "unison": 3,
                 "spread": 0.6},
        "arp": {"type": "synth", "wave": "saw", "volume": 0.2, "delay": 0.4, "pan": -0.3, "release": 0.1},
        "pad": {"type": "synth", "wave": "triangle", "volume": 0.25, "reverb": 0.6, "release": 1.2, "attack": 0.3}
      },
      "patterns": {
        "beat": {"kick": "x...x...x..ox...", "hat": "..x...x...x...X."},
        "band": {"snare": "....x.......x...", "lead": "A4:2 C5 E5! .:4 G4:3 E4:5?", "arp": "A3 C4 E4 A4",
                 "pad": "@Am7:16"}
      },
      "sections": {"intro": {"bars": 2, "patterns": ["beat"]},
                   "full": {"bars": 2, "patterns": ["beat", "band"], "transpose": 2}},
      "arrangement": ["intro", "full"],
      "clips": {"band": ["full"]}
    })");
}

std::uint64_t Fingerprint(const AudioClip& clip) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the 16-bit samples
    for (std::int16_t sample : clip.SharedData()->Pcm16()) {
        hash ^= static_cast<std::uint16_t>(sample);
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST(MusicSong, RendersTheSameSamplesAsTheMixThatHeldEverySendWhole) {
    // Figures of the renderer that mixed every note into both sends over the whole mix, tail included: leaving
    // alone the sends an instrument does not feed, and ending each send with its last note, changes no sample of
    // a loop (whose tail wraps onto its start) or of a part played once, packed or not.
    auto song = MusicSong::Parse(Band(), "band");
    ASSERT_TRUE(song);
    struct Case {
        const char* clip;  ///< Empty for the arrangement.
        bool loop;
        int frames;
        std::uint64_t fingerprint;
    };
    const Case cases[] = {
        {"", true, 307200, 0x579b0a109ccc546aull},
        {"", false, 437760, 0x4b82cb69153ed686ull},
        {"band", true, 153600, 0x89ced1fbd4b1b6a5ull},
        {"band", false, 284160, 0xef87e888052b3cbdull},
    };
    for (const Case& c : cases) {
        auto clip = *c.clip ? song->RenderClip(c.clip, c.loop) : song->Render({}, c.loop);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Samples(), c.frames) << c.clip << " loop " << c.loop;
        EXPECT_EQ(Fingerprint(*clip), c.fingerprint) << c.clip << " loop " << c.loop;
    }
}

TEST(MusicVoices, ANoteFeedsTheSendsOfItsInstrumentAloneAndPlaysDryWhereTheyEnd) {
    constexpr std::size_t kFrames = 1000, kStart = 100, kSendFrames = 400;
    std::vector<float> note(2 * 600);
    for (std::size_t i = 0; i < note.size(); ++i) note[i] = std::sin(0.01f * static_cast<float>(i)) * 0.5f;
    struct Case {
        float reverb, delay;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.0f}, Case{0.0f, 0.25f}, Case{0.5f, 0.25f}}) {
        music::Instrument instrument;
        instrument.pan = -0.4f;
        instrument.reverb = c.reverb;
        instrument.delay = c.delay;
        // Every send as long as the mix, against sends that end mid-note and are empty where not fed.
        music::Mix whole;
        whole.dry.assign(2 * kFrames, 0.0f);
        whole.reverb.assign(kFrames, 0.0f);
        whole.echo.assign(kFrames, 0.0f);
        music::MixNote(instrument, note, kStart, whole);
        music::Mix cut;
        cut.dry.assign(2 * kFrames, 0.0f);
        cut.reverb.assign(c.reverb != 0.0f ? kSendFrames : 0, 0.0f);
        cut.echo.assign(c.delay != 0.0f ? kSendFrames : 0, 0.0f);
        music::MixNote(instrument, note, kStart, cut);

        EXPECT_EQ(cut.dry, whole.dry) << "the whole note plays dry, sends or not";
        EXPECT_NE(test::Peak(whole.dry), 0.0f);
        for (auto [send, fed, in] :
             {std::tuple{&music::Mix::reverb, c.reverb, "reverb"}, std::tuple{&music::Mix::echo, c.delay, "echo"}}) {
            const std::vector<float>& full = whole.*send;
            const std::vector<float>& shortened = cut.*send;
            EXPECT_EQ(shortened, std::vector<float>(full.begin(), full.begin() + static_cast<long>(shortened.size())))
                << in;
            EXPECT_EQ(test::Peak(full) > 0.0f, fed != 0.0f) << in;
        }
    }
}

TEST(MusicVoices, EffectsHearSilencePastTheEndOfTheirSend) {
    constexpr std::size_t kFrames = 20000, kSendFrames = 3000;
    std::vector<float> send(kFrames, 0.0f);
    for (std::size_t i = 0; i < kSendFrames; ++i) send[i] = std::sin(0.05f * static_cast<float>(i)) * 0.3f;
    const std::vector<float> shortened(send.begin(), send.begin() + kSendFrames);
    std::vector<float> base(2 * kFrames);
    for (std::size_t i = 0; i < base.size(); ++i) base[i] = 0.01f * std::cos(0.003f * static_cast<float>(i));

    // What an effect added after its send's end.
    auto ringing = [&](const std::vector<float>& out) {
        float added = 0.0f;
        for (std::size_t i = 2 * kSendFrames; i < out.size(); ++i) added = std::max(added, std::fabs(out[i] - base[i]));
        return added;
    };
    std::vector<float> echoWhole = base, echoShort = base;
    music::AddEcho(echoWhole, send, 700, 0.5f, kRate);
    music::AddEcho(echoShort, shortened, 700, 0.5f, kRate);
    EXPECT_EQ(echoShort, echoWhole);
    EXPECT_GT(ringing(echoWhole), 0.01f) << "the echo rings on past its send's end";
    std::vector<float> reverbWhole = base, reverbShort = base;
    music::AddReverb(reverbWhole, send, 0.6f, 0.4f, kRate);
    music::AddReverb(reverbShort, shortened, 0.6f, 0.4f, kRate);
    EXPECT_EQ(reverbShort, reverbWhole);
    EXPECT_GT(ringing(reverbWhole), 0.01f) << "the reverb rings on past its send's end";

    // An empty send adds nothing.
    std::vector<float> silent = base;
    music::AddEcho(silent, {}, 700, 0.5f, kRate);
    music::AddReverb(silent, {}, 0.6f, 0.4f, kRate);
    EXPECT_EQ(silent, base);
}

}  // namespace
}  // namespace sv

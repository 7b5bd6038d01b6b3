/*
 * Plays clips through the audio module and checks the recorded mix sample by sample: timing,
 * looping, compact clips, limiting, placement, mixer groups, WAV files and copied sources. Time
 * moves only when a test runs engine frames or renders samples, so results do not depend on the
 * wall clock. At 48000 samples a second, a frame of 1/60 s is 800 samples, the number behind most
 * figures here. The usual order is to start recording, play, run frames, then stop recording,
 * which hands back interleaved left and right samples.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Dsp.h"
#include "engine/audio/EngineSound.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

using test::AudioWorld;
using test::kRate;

// A mono clip whose samples all have one value. A sample of the mix then shows the gain directly,
// with no waveform to allow for.
std::shared_ptr<AudioClip> ConstantClip(float value, int frames) {
    return AudioClip::Create("dc", std::vector<float>(static_cast<std::size_t>(frames), value), 1, kRate);
}

// Adds a source on a new object of its own, so a scene must already exist. Automatic play is
// turned off before the first frame, so sound starts only where a test asks for it.
AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, std::string_view name = "Source") {
    GameObject& go = GameObject::Create(name);
    AudioSource& source = go.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = std::move(clip);
    return source;
}

/// Index of the first frame whose left sample is not silent, or -1.
long FirstSound(const std::vector<float>& stereo) {
    // Steps over two floats at a time because left and right alternate; i / 2 turns the position
    // in the array into a frame number.
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        if (stereo[i] != 0.0f) return static_cast<long>(i / 2);
    }
    return -1;
}

TEST(AudioClock, AdvancesByExactlyTheRenderedSamples) {
    AudioWorld world;
    EXPECT_EQ(world.audio.DspFrames(), 0);
    world.audio.StartRecording();
    world.Frames(30);  // 30 frames of 1/60 s: 800 samples each.
    EXPECT_EQ(world.audio.DspFrames(), 24000);
    EXPECT_EQ(world.audio.DspTime(), 0.5);
    world.audio.RenderFrames(777);
    EXPECT_EQ(world.audio.DspFrames(), 24777);
    EXPECT_EQ(world.audio.DspTime(), 24777.0 / kRate);
    // Frame times that are not whole samples still add up without drift.
    for (int i = 0; i < 7; ++i) world.engine.Frame(0.0123);
    // One such frame is 0.0123 * 48000 = 590.4 samples, and seven are 4132.8, rounded to 4133.
    // Rounding each frame on its own would give 7 * 590 = 4130, so the fraction has to be carried
    // over.
    EXPECT_EQ(world.audio.DspFrames(), 24777 + std::llround(7 * 0.0123 * kRate));
    // Recording began at clock 0, so it holds every frame the clock has counted, two floats for
    // each.
    EXPECT_EQ(world.audio.StopRecording().size(), static_cast<std::size_t>(world.audio.DspFrames()) * 2);
}

TEST(AudioClock, SilentWithoutASoundCardAndStillPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver is chosen through the environment, so it has to be set before the module is added
    // and looks for a device.
    Engine engine;
    engine.Scenes().CreateScene("Silent");
    AudioModule& audio = engine.AddModule<AudioModule>();  // Asks for a device; the dummy driver has none.
    EXPECT_FALSE(audio.HasDevice());
    AudioSource& source = MakeSource(test::SineClip(440.0f, 0.1f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    for (int i = 0; i < 4; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(source.IsPlaying()) << "0.067 s into a 0.1 s clip";
    for (int i = 0; i < 4; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(source.IsPlaying()) << "the clip ended on the frame-driven clock";
    // The clip has 4800 samples. Four frames make 3200, so it still plays; eight make 6400, past
    // its end.
    EXPECT_EQ(audio.DspFrames(), 8 * 800);
}

TEST(AudioSchedule, StartsOnTheExactSample) {
    AudioWorld world;
    world.Frames(3);
    const std::int64_t origin = world.audio.DspFrames();
    // Offsets inside the next frame, across a frame boundary, and several frames on.
    for (std::int64_t offset : {1, 799, 800, 801, 5003}) {
        AudioSource& source = MakeSource(ConstantClip(0.5f, 2000));
        const std::int64_t base = world.audio.DspFrames();
        world.audio.StartRecording();
        // The start passes through seconds as a double and must come back to the same sample,
        // since being one sample off fails the exact comparison below.
        source.PlayScheduled(static_cast<double>(base + offset) / kRate);
        EXPECT_TRUE(source.IsPlaying()) << "a scheduled source counts as playing";
        // Ten frames are 8000 samples, enough for the largest offset: 5003 + 2000 = 7003.
        world.Frames(10);
        std::vector<float> mix = world.audio.StopRecording();
        EXPECT_EQ(FirstSound(mix), offset) << "scheduled " << offset << " samples ahead";
        source.Stop();
        // One frame runs after Stop so that the next round starts recording from silence and
        // FirstSound cannot pick up the old source.
        world.Frames(1);
    }
    EXPECT_GT(world.audio.DspFrames(), origin);
}

TEST(AudioSchedule, BackToBackClipsJoinWithoutAGap) {
    AudioWorld world;
    // 0.25 s of 400 Hz is a whole number of cycles: played end to end the two clips make one unbroken sine.
    auto clip = test::SineClip(400.0f, 0.25f, 0.5f);
    AudioSource& first = MakeSource(clip, "A");
    AudioSource& second = MakeSource(clip, "B");
    // Both starts are worked out from one clock reading, 480 samples ahead, and the second adds
    // the clip's length. Recording begins at the same clock value, so position 480 of the mix is
    // the first sample of the sine.
    const double start = world.audio.DspTime() + 0.01;
    world.audio.StartRecording();
    first.PlayScheduled(start);
    second.PlayScheduled(start + clip->Length());
    world.Frames(40);
    std::vector<float> left = test::Left(world.audio.StopRecording());
    const auto from = static_cast<std::size_t>(0.01 * kRate);
    const auto to = from + 2 * static_cast<std::size_t>(clip->Samples());
    // The steepest step of a sine is amplitude * 2 * pi * frequency / rate, here about 0.0262 per
    // sample. A gap or a jump at the join would exceed it; the 2% on top allows for rounding.
    const float maxStep = 0.5f * 2.0f * 3.14159265f * 400.0f / kRate;
    for (std::size_t i = from + 1; i < to; ++i) {
        ASSERT_LE(std::fabs(left[i] - left[i - 1]), maxStep * 1.02f) << "at sample " << i;
    }
    // The step check alone would pass on silence, so the level is checked too: a sine of amplitude
    // 0.5 has an RMS of about 0.354.
    EXPECT_NEAR(test::Rms(left, from, to), 0.5f / std::sqrt(2.0f), 0.01f) << "no silent gap";
    // The clips end at 480 + 24000 = 24480 of 32000 recorded samples. The rest, after 10 samples
    // of leeway, has to be silent.
    EXPECT_LT(test::Peak(std::vector<float>(left.begin() + static_cast<long>(to) + 10, left.end())), 1e-6f);
}

TEST(AudioPlayback, LoopingClipJoinsWithoutADiscontinuity) {
    AudioWorld world;
    AudioSource& source = MakeSource(test::SineClip(400.0f, 0.05f, 0.5f));  // 20 whole cycles.
    source.loop = true;
    world.audio.StartRecording();
    source.Play();
    // The clip lasts 2400 samples, so 24000 samples take it round ten times and the check below
    // passes over the joins.
    world.Frames(30);
    std::vector<float> left = test::Left(world.audio.StopRecording());
    ASSERT_TRUE(source.IsPlaying());
    const float maxStep = 0.5f * 2.0f * 3.14159265f * 400.0f / kRate;
    for (std::size_t i = 1; i < left.size(); ++i) {
        ASSERT_LE(std::fabs(left[i] - left[i - 1]), maxStep * 1.02f) << "at sample " << i;
    }
    EXPECT_NEAR(test::Rms(left), 0.5f / std::sqrt(2.0f), 0.01f);
}

TEST(AudioPlayback, CompactClipPlaysAsItsFloatOriginal) {
    constexpr float kStep = 1.0f / 32768.0f;  // one 16-bit step
    std::shared_ptr<AudioClip> original = test::SineClip(400.0f, 0.05f, 0.5f);
    std::vector<float> samples = original->Data();
    samples.push_back(1.5f);  // beyond full scale: clamps
    std::shared_ptr<AudioClip> compact = AudioClip::CreateCompact("compact", samples, 1, kRate);
    ASSERT_TRUE(compact && compact->IsCompact());
    EXPECT_EQ(compact->Samples(), original->Samples() + 1);
    const std::vector<float> decoded = compact->Data();
    // Leaves out the last sample, which was 1.5 and is checked on its own: it comes back as full
    // scale, within one step of 1.0.
    for (std::size_t i = 0; i + 1 < decoded.size(); ++i) ASSERT_NEAR(decoded[i], samples[i], kStep) << i;
    EXPECT_NEAR(decoded.back(), 1.0f, kStep);

    std::vector<float> heard[2];
    for (int pass = 0; pass < 2; ++pass) {
        AudioWorld world;
        AudioSource& source =
            MakeSource(pass == 0 ? original : AudioClip::CreateCompact("c", original->Data(), 1, kRate));
        world.audio.StartRecording();
        source.Play();
        // 8000 samples run well past the clip's 2400, so its ending is compared as well as its
        // sound.
        world.Frames(10);
        heard[pass] = test::Left(world.audio.StopRecording());
    }
    ASSERT_EQ(heard[0].size(), heard[1].size());
    EXPECT_GT(test::Peak(heard[1]), 0.4f);
    // Allows two steps, one more than for the stored samples, because the mix adds rounding of its
    // own.
    for (std::size_t i = 0; i < heard[0].size(); ++i) ASSERT_NEAR(heard[0][i], heard[1][i], 2.0f * kStep) << i;
}

TEST(AudioPlayback, PackedClipAtAnotherRatePlaysAsItsFloatOriginal) {
    // Packed as long enough to stream, but at half the mix's rate: OpenAL resamples it from its samples unpacked.
    constexpr float kStep = 1.0f / 32768.0f;
    const int rate = kRate / 2;
    // One second longer than the streaming limit, at half the rate and with two values per frame.
    std::vector<float> pcm(static_cast<std::size_t>(AudioClip::kStreamedCompactSeconds + 1) * rate * 2);
    // i / 2 is the frame and i % 2 moves the right channel on by one radian, so swapped or merged
    // channels would show.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = 0.5f * std::sin(0.02f * static_cast<float>(i / 2) + static_cast<float>(i % 2));
    std::shared_ptr<AudioClip> packed = AudioClip::CreateCompact("packed", pcm, 2, rate);
    // Guards the premise: if the clip were not packed, the comparison would pass without testing
    // the unpacking.
    ASSERT_FALSE(packed->SharedData()->packed.Empty());
    std::vector<float> heard[2];
    for (int pass = 0; pass < 2; ++pass) {
        AudioWorld world;
        AudioSource& source = MakeSource(pass == 0 ? AudioClip::Create("float", pcm, 2, rate) : packed);
        world.audio.StartRecording();
        source.Play();
        world.Frames(20);
        heard[pass] = world.audio.StopRecording();
    }
    ASSERT_EQ(heard[0].size(), heard[1].size());
    EXPECT_GT(test::Peak(heard[1]), 0.4f);
    for (std::size_t i = 0; i < heard[0].size(); ++i) ASSERT_NEAR(heard[0][i], heard[1][i], 2.0f * kStep) << i;
}

TEST(AudioPlayback, LongCompactClipPlaysFromItsSamplesLoopedOrToItsEnd) {
    // Stereo music long enough to be streamed from its own samples, heard against the float original it was made
    // from: looped twice round, and played once to its end.
    constexpr float kStep = 1.0f / 32768.0f;
    std::shared_ptr<AudioClip> original = test::SineClip(300.0f, 4.5f, 0.5f, 2);
    std::vector<float> pcm = original->Data();
    // Halving the left channel makes it peak at 0.25 and the right at 0.5, so the peak above 0.4
    // checked below comes from the right.
    for (std::size_t i = 0; i < pcm.size(); i += 2) pcm[i] *= 0.5f;  // The channels differ: none is swapped.
    original = AudioClip::Create("float", pcm, 2, kRate);
    std::shared_ptr<AudioClip> compact = AudioClip::CreateCompact("compact", pcm, 2, kRate);
    ASSERT_TRUE(compact->IsCompact());
    for (bool loop : {true, false}) {
        std::vector<float> heard[2];
        bool playing[2] = {};
        for (int pass = 0; pass < 2; ++pass) {
            AudioWorld world;
            AudioSource& source = MakeSource(pass == 0 ? original : compact);
            source.loop = loop;
            world.audio.StartRecording();
            source.Play();
            world.Frames(30);
            // Half a second has been played, and the jump leaves 0.5 s of the 4.5 s. In the 5 s
            // that follow, a loop passes its end after 0.5 s and plays one more full round;
            // without looping, the remaining 4.5 s must match as silence.
            source.SetTime(4.0f);  // Near the end, to go round (or end) sooner.
            world.Frames(300);     // Twice round, or to the end and past it.
            heard[pass] = world.audio.StopRecording();
            playing[pass] = source.IsPlaying();
        }
        EXPECT_EQ(playing[1], loop) << "a loop goes on; played once, it ends";
        EXPECT_EQ(playing[0], playing[1]);
        ASSERT_EQ(heard[0].size(), heard[1].size());
        EXPECT_GT(test::Peak(heard[1]), 0.4f);
        for (std::size_t i = 0; i < heard[0].size(); ++i) {
            ASSERT_NEAR(heard[0][i], heard[1][i], 2.0f * kStep) << (loop ? "looped" : "once") << ", sample " << i;
        }
    }
}

TEST(AudioPlayback, ManySourcesNeverReachFullScale) {
    AudioWorld world;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 48; ++i) {
        AudioSource& s = MakeSource(test::SineClip(110.0f + 37.0f * i, 1.0f, 0.9f));
        s.loop = true;
        s.Play();
        // Together the 48 loops and 48 one-shots could add up to 48 * 1.8 = 86.4 times full scale,
        // so only limiting keeps the mix below 1. The one-shots last 4000 samples, so the start of
        // the recording carries the heaviest load.
        s.PlayOneShot(ConstantClip(0.9f, 4000));
        sources.push_back(&s);
    }
    world.audio.StartRecording();
    world.Frames(60);
    std::vector<float> mix = world.audio.StopRecording();
    EXPECT_LT(test::Peak(mix), 1.0f);
    EXPECT_GT(test::Rms(mix), 0.1f) << "limited, not silenced";
}

TEST(AudioPlayback, StopPauseTimeAndOneShots) {
    AudioWorld world;
    AudioSource& source = MakeSource(ConstantClip(0.25f, kRate));
    source.Play();
    world.Frames(15);
    // 15 frames are 0.25 s; the tolerance is one frame.
    EXPECT_NEAR(source.Time(), 0.25f, 1.0f / 60.0f);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    const float pausedAt = source.Time();
    world.Frames(10);
    EXPECT_FLOAT_EQ(source.Time(), pausedAt) << "a paused clip does not advance";
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    world.Frames(5);
    EXPECT_GT(source.Time(), pausedAt);

    // One-shots overlap the clip and each other, and Stop ends all of them.
    world.audio.StartRecording();
    source.PlayOneShot(ConstantClip(0.25f, kRate), 1.0f);
    source.PlayOneShot(ConstantClip(0.25f, kRate), 0.5f);
    world.Frames(2);
    std::vector<float> left = test::Left(world.audio.StopRecording());
    // The clip and both one-shots sound at once: 0.25 + 0.25 * 1.0 + 0.25 * 0.5 = 0.625. The first
    // clip lasts a second and is only about a third through, so it still counts.
    EXPECT_NEAR(left[100], 0.25f + 0.25f + 0.125f, 1e-3f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Lets one frame pass after Stop, so that what is recorded next is only what remains
    // afterwards.
    world.Frames(1);
    world.audio.StartRecording();
    world.Frames(2);
    EXPECT_LT(test::Peak(world.audio.StopRecording()), 1e-6f);
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST(AudioPlayback, PlacementInTheWorld) {
    AudioWorld world;
    // 2D mono plays at its sample level on both sides.
    AudioSource& flat = MakeSource(ConstantClip(0.25f, kRate));
    flat.Play();
    world.audio.StartRecording();
    world.Frames(2);
    std::vector<float> mix = world.audio.StopRecording();
    // Positions 200 and 201 are the left and right samples of frame 100.
    EXPECT_NEAR(mix[200], 0.25f, 2e-3f);
    EXPECT_NEAR(mix[201], 0.25f, 2e-3f);
    flat.Stop();

    // 3D: to the listener's right is heard on the right; twice the minimum distance is half the level.
    AudioSource& placed = MakeSource(ConstantClip(0.25f, kRate));
    placed.spatialBlend = 1.0f;
    // The source first stands at the minimum distance of 2, where it plays at full level; moved to
    // 4, it drops to 2 / 4 = 0.5.
    placed.minDistance = 2.0f;
    placed.dopplerLevel = 0.0f;
    placed.transform().SetPosition({2.0f, 0.0f, 0.0f});
    placed.Play();
    world.Frames(1);
    world.audio.StartRecording();
    world.Frames(2);
    mix = world.audio.StopRecording();
    const float nearRight = mix[201];
    EXPECT_GT(nearRight, 4.0f * std::fabs(mix[200]));
    placed.transform().SetPosition({4.0f, 0.0f, 0.0f});
    // Frames run between the move and the recording, so the level is measured after the change has
    // taken effect, not during it.
    world.Frames(2);
    world.audio.StartRecording();
    world.Frames(2);
    mix = world.audio.StopRecording();
    EXPECT_NEAR(mix[201] / nearRight, 0.5f, 0.01f);
}

TEST(AudioMixerGroups, VolumeMuteAndSnapshotBlend) {
    AudioWorld world;
    AudioMixer& mixer = world.audio.Mixer();
    AudioMixerGroup& effects = mixer.AddGroup("Effects");
    // The source plays into Engine, while the snapshot and the volume below are set on Effects.
    // They can reach the sound only through the parent.
    AudioMixerGroup& engineGroup = mixer.AddGroup("Engine", "Effects");
    AudioMixerSnapshot& normal = mixer.AddSnapshot("default");
    AudioMixerSnapshot& paused = mixer.AddSnapshot("paused");
    paused.SetLevelDb("Effects", -20.0f);

    AudioSource& source = MakeSource(ConstantClip(0.5f, 4 * kRate));
    source.outputAudioMixerGroup = engineGroup;
    source.loop = true;
    source.Play();
    // Measuring renders a frame, so each call also moves the clock and a running transition on by
    // 1/60 s. It returns the last left sample, the newest level.
    auto levelNow = [&] {
        world.audio.StartRecording();
        world.Frames(1);
        return test::Left(world.audio.StopRecording()).back();
    };
    world.Frames(1);
    EXPECT_NEAR(levelNow(), 0.5f, 1e-3f);

    mixer.TransitionTo(paused, 0.5f);
    world.Frames(15);  // Half way through, in decibels: -10 dB.
    // With the frame rendered by the measurement, 16 of 30 frames have passed: -20 * 16 / 30 =
    // -10.7 dB, which the tolerance of 0.8 covers.
    EXPECT_NEAR(dsp::GainToDb(levelNow() / 0.5f), -10.0f, 0.8f);
    world.Frames(30);
    EXPECT_NEAR(levelNow(), 0.05f, 1e-3f) << "the child group follows its parent to -20 dB";
    EXPECT_FALSE(mixer.IsTransitioning());

    // A transition of length 0 takes effect at once. The default snapshot brings Effects back from
    // -20 dB, so its volume of 0.5 alone gives 0.5 * 0.5 = 0.25.
    mixer.TransitionTo(normal, 0.0f);
    effects.volume = 0.5f;
    world.Frames(1);
    EXPECT_NEAR(levelNow(), 0.25f, 1e-3f);
    engineGroup.mute = true;
    world.Frames(1);
    // Muting has to give exactly 0, not just a very low level.
    EXPECT_EQ(levelNow(), 0.0f);
    EXPECT_TRUE(source.IsPlaying()) << "a muted group still plays";
}

TEST(AudioClipFiles, WavRoundTripAndMalformedFiles) {
    const std::filesystem::path dir = test::ShotsDir() / "tmp";
    std::vector<float> stereo;
    for (int i = 0; i < 1000; ++i) {
        stereo.push_back(std::sin(0.01f * static_cast<float>(i)) * 0.9f);
        stereo.push_back(-0.5f + static_cast<float>(i) / 1000.0f);
    }
    for (bool asFloat : {false, true}) {
        const auto path = dir / (asFloat ? "float.wav" : "pcm16.wav");
        ASSERT_TRUE(WriteWav(path, stereo, 2, 44100, asFloat));
        auto clip = AudioClip::LoadWav(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->Frequency(), 44100);
        ASSERT_EQ(clip->Samples(), 1000);
        for (std::size_t i = 0; i < stereo.size(); ++i) {
            // Float files must return the very same values. For 16 bits the error may be at most
            // half a step, so samples have to be rounded to the nearest step; cutting them off
            // could be wrong by nearly a whole one.
            ASSERT_NEAR(clip->Data()[i], stereo[i], asFloat ? 0.0f : 0.5f / 32768.0f) << i;
        }
    }
    for (const char* bytes : {"", "RIFF\x10\0\0\0WAVEjunk", "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0"}) {
        const auto path = dir / "broken.wav";
        std::ofstream(path, std::ios::binary) << bytes;
        // Collects the errors of one broken file at a time: loading has to return nothing and log
        // a single line.
        test::ExpectLoggedErrors errors;
        EXPECT_FALSE(AudioClip::LoadWav(path));
        EXPECT_EQ(errors.lines.size(), 1u);
    }
}

TEST(AudioMixerGroups, LoadsGroupsAndSnapshotsFromData) {
    AudioWorld world;
    AudioMixer& mixer = world.audio.Mixer();
    mixer.Load(nlohmann::json::parse(R"({
        "groups": [{"name": "Effects"}, {"name": "Engine", "parent": "Effects", "volume": 0.5}, {"name": "Music"}],
        "snapshots": {"paused": {"Effects": -12, "Music": -6}, "muted": {"Master": -80}}
    })"));
    ASSERT_TRUE(mixer.FindGroup("Engine"));
    EXPECT_EQ(mixer.FindGroup("Engine")->Parent(), mixer.FindGroup("Effects"));
    EXPECT_FLOAT_EQ(mixer.FindGroup("Engine")->EffectiveGain(), 0.5f);
    mixer.TransitionTo(*mixer.FindSnapshot("paused"), 0.0f);
    // The paused snapshot says nothing about Engine, so its own 0.5 stays and Effects brings in
    // -12 dB: about 0.5 * 0.251 = 0.126.
    EXPECT_NEAR(mixer.FindGroup("Engine")->EffectiveGain(), 0.5f * dsp::DbToGain(-12.0f), 1e-5f);
    EXPECT_NEAR(mixer.FindGroup("Music")->EffectiveGain(), dsp::DbToGain(-6.0f), 1e-5f);
    mixer.TransitionTo(*mixer.FindSnapshot("muted"), 0.0f);
    // Master is not among the loaded groups, yet the snapshot can set it and Music follows it. At
    // -80 dB the gain is exactly 0, not the 0.0001 that the formula alone would give.
    EXPECT_EQ(mixer.FindGroup("Music")->EffectiveGain(), 0.0f);
    {
        test::ExpectLoggedErrors errors;
        // A snapshot that names an unknown group is reported in one line and does not throw.
        mixer.Load(nlohmann::json::parse(R"({"snapshots": {"odd": {"Nowhere": -3}}})"));
        EXPECT_EQ(errors.lines.size(), 1u);
    }
}

TEST(AudioPlayback, CopiesKeepSettingsButNotPlayback) {
    AudioWorld world;
    AudioSource& source = MakeSource(ConstantClip(0.25f, kRate));
    source.volume = 0.5f;
    source.loop = true;
    // The original is already playing when it is copied, so a copy that took over playback would
    // show up below.
    source.Play();
    AudioSource* copy = GameObject::Instantiate(source.gameObject()).GetComponent<AudioSource>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->clip, source.clip) << "assets are shared";
    EXPECT_EQ(copy->volume, 0.5f);
    EXPECT_FALSE(copy->IsPlaying());
    // Stopping a copy that never played must not reach the original's voice, which it would if the
    // two shared one.
    copy->Stop();
    world.Frames(2);
    EXPECT_TRUE(source.IsPlaying()) << "stopping the copy leaves the original alone";
    // Silences the plain source, so that only engine sound can be heard from here on.
    source.Stop();

    // A cloned engine runs its own synthesiser: with the original off, the copy is still heard.
    GameObject& car = GameObject::Create("Car");
    EngineSound& engine = car.AddComponent<EngineSound>();
    // Revs and pedal are set before cloning, so the clone starts out with the same values.
    engine.currentRpm = 3000.0f;
    engine.gasPedalValue = 1.0f;
    GameObject& clone = GameObject::Instantiate(car);
    car.SetActive(false);
    // Gives the original time to fall silent before recording, so the sound measured next belongs
    // to the clone.
    world.Frames(5);
    world.audio.StartRecording();
    world.Frames(5);
    EXPECT_GT(test::Rms(world.audio.StopRecording()), 0.01f);
    clone.SetActive(false);
    world.Frames(2);
    world.audio.StartRecording();
    world.Frames(2);
    // Compared with exactly 0: a switched-off engine must add nothing at all to the mix.
    EXPECT_EQ(test::Peak(world.audio.StopRecording()), 0.0f) << "both engines are off";
}

}  // namespace
}  // namespace sv

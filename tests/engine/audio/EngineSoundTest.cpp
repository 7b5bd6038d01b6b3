/*
 * Tests the engine note at two levels. Some tests run EngineSound components inside an AudioWorld
 * and record the mix, while others feed inputs straight to EngineSoundSynth and examine the
 * samples it generates. Small measures (dominant frequency, second difference, band level) reduce
 * each recording to a number, which is mostly compared with another stretch or with the same
 * engine lacking one feature, so few absolute levels are fixed. The last test plays a scripted
 * drive through each preset and writes the results as WAV files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "engine/audio/Dsp.h"
#include "engine/audio/EngineSound.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

using test::AudioWorld;
using test::kRate;

nlohmann::json Engines() {
    std::ifstream in(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "sound" / "engines.json");
    return nlohmann::json::parse(in)["engines"];
}

/// An engine object built from a preset, with its layers as child objects.
EngineSound& MakeEngine(const nlohmann::json& preset) {
    // The object stays inactive until SetActive below, so the settings and the child layers are in
    // place before it is switched on.
    GameObject& go = GameObject::Create("Engine", nullptr, false);
    EngineSound& engine = go.AddComponent<EngineSound>();
    engine.settings = EngineSoundSettings::FromJson(preset);
    // The limit comes from the preset's top speed; callers change only the running inputs
    // afterwards.
    engine.rpmLimit = engine.settings.maxRpm;
    if (preset.contains("turbo")) {
        GameObject::Create("Turbo", &go.transform()).AddComponent<EngineSoundTurbo>().settings =
            TurboSoundSettings::FromJson(preset["turbo"]);
    }
    if (preset.contains("supercharger")) {
        GameObject::Create("Supercharger", &go.transform()).AddComponent<EngineSoundSupercharger>().settings =
            SuperchargerSoundSettings::FromJson(preset["supercharger"]);
    }
    if (preset.contains("shifting")) {
        GameObject::Create("Shifting", &go.transform()).AddComponent<EngineSoundShifting>().settings =
            ShiftSoundSettings::FromJson(preset["shifting"]);
    }
    go.SetActive(true);
    return engine;
}

// Inputs are set once and hold for the whole render, which proceeds in blocks of 256 with a
// shorter last one: 0.25 s is 12000 samples, so 46 full blocks and one of 224. The synth belongs
// to the caller, so a second call continues from the state the first one left.
std::vector<float> RenderSynth(EngineSoundSynth& synth, const EngineSoundInputs& in, float seconds) {
    synth.SetInputs(in);
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); i += 256) {
        synth.Generate(std::span<float>(out).subspan(i, std::min<std::size_t>(256, out.size() - i)));
    }
    return out;
}

// The measure is a plain function pointer, so a lambda passed here cannot capture anything. The
// range excludes `to`, and f receives its own copy of it.
float Slice(const std::vector<float>& v, std::size_t from, std::size_t to, float (*f)(const std::vector<float>&)) {
    return f(std::vector<float>(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(to)));
}

/// Largest second difference: a click shows as a spike far above the note's own.
float Roughest(const std::vector<float>& v, std::size_t from, std::size_t to) {
    float worst = 0.0f;
    // Each step looks two samples back, hence the start at 2 or later. An even ramp such as 0,
    // 0.1, 0.2 scores 0, while a sudden step 0, 0, 0.5 scores 0.5.
    for (std::size_t i = std::max<std::size_t>(from, 2); i < to; ++i) {
        worst = std::max(worst, std::fabs(v[i] - 2.0f * v[i - 1] + v[i - 2]));
    }
    return worst;
}

// Level of what passes a band filter centred on hz; a larger q narrows the band. The filter starts
// afresh on each call, and v must not be empty because the sum is divided by its size.
float BandRms(const std::vector<float>& v, float hz, float q) {
    dsp::Svf filter;
    filter.SetQ(hz, q, kRate);
    double sum = 0.0;
    for (float x : v) {
        float y = filter.Band(x);
        sum += double(y) * y;
    }
    return static_cast<float>(std::sqrt(sum / double(v.size())));
}

TEST(EngineSound, NoteRisesWithRpm) {
    for (const char* name : {"inline4", "v8muscle"}) {
        AudioWorld world;
        EngineSound& engine = MakeEngine(Engines()[name]);
        engine.gasPedalValue = 1.0f;
        float previous = 0.0f;
        for (float rpm : {1500.0f, 2500.0f, 4000.0f, 5500.0f}) {
            engine.currentRpm = rpm;
            world.Frames(6);  // Let the note settle on the new speed.
            world.audio.StartRecording();
            world.Frames(24);
            const std::vector<float> left = test::Left(world.audio.StopRecording());
            const float dominant = test::DominantFrequency(left, kRate, 20.0f, 3000.0f);
            // Each cylinder of a four-stroke fires once in two turns, so the rate is rpm / 60 / 2
            // times the cylinders: four of them at 1500 rpm give 50 Hz, and the 12% tolerance then
            // accepts 44 to 56 Hz.
            const float firing = rpm / 120.0f * static_cast<float>(engine.settings.cylinders);
            EXPECT_GT(dominant, previous) << name << " at " << rpm << " rpm";
            EXPECT_NEAR(dominant / firing, 1.0f, 0.12f) << name << ": the firing rate leads the note at " << rpm;
            previous = dominant;
        }
        EXPECT_TRUE(engine.IsCameraNear());
        // No frame runs between the move and the next check, so IsCameraNear has to answer from
        // the new position at once.
        engine.transform().SetPosition({0.0f, 0.0f, 60.0f});
        EXPECT_FALSE(engine.IsCameraNear());
    }
}

TEST(EngineSound, InputJumpsDoNotClick) {
    EngineSoundSynth synth(EngineSoundSettings::FromJson(Engines()["v8muscle"]));
    EngineSoundInputs idle;
    idle.rpm = 1200.0f;
    idle.rpmLimit = 6600.0f;
    EngineSoundInputs flatOut = idle;
    flatOut.rpm = 6000.0f;
    flatOut.gas = 1.0f;
    flatOut.volume = 1.0f;
    // All four renders share one synth and must stay in this order: each begins in the state the
    // previous one left, which is what makes the changed inputs a jump.
    std::vector<float> a = RenderSynth(synth, idle, 0.5f);
    std::vector<float> b = RenderSynth(synth, flatOut, 0.6f);  // Jumps of rpm, throttle and level at once.
    flatOut.shifting = true;
    std::vector<float> c = RenderSynth(synth, flatOut, 0.3f);
    flatOut.shifting = false;
    std::vector<float> d = RenderSynth(synth, flatOut, 0.6f);

    // The yardstick is the note's own roughness in the second halves of the first and last
    // renders, after their changes have settled. The louder flat-out note is included so that its
    // normal roughness is not taken for a click.
    const float steady = std::max(Roughest(a, a.size() / 2, a.size()), Roughest(d, d.size() / 2, d.size()));
    const std::size_t settle = kRate / 10;
    EXPECT_LT(Roughest(b, 0, settle), 1.5f * steady) << "throttle and rpm jump";
    EXPECT_LT(Roughest(c, 0, settle), 1.5f * steady) << "shift begins";
    EXPECT_LT(Roughest(d, 0, settle), 1.5f * steady) << "shift ends";
}

TEST(EngineSound, LimiterAndLayersAreHeard) {
    EngineSoundSettings settings;
    EngineSoundInputs at;
    at.rpm = 6900.0f;
    at.gas = 1.0f;
    at.rpmLimit = 7000.0f;
    // Measures how unsteady the loudness is: the RMS of 10 ms windows, then their standard
    // deviation divided by their mean, so overall level cancels out. The first 0.2 s is skipped as
    // start-up; a 1 s render leaves 80 windows.
    auto envelopeWobble = [](const std::vector<float>& v) {
        std::vector<float> windows;
        for (std::size_t i = kRate / 5; i + 480 <= v.size(); i += 480) windows.push_back(test::Rms(v, i, i + 480));
        float mean = 0.0f, var = 0.0f;
        for (float w : windows) mean += w / static_cast<float>(windows.size());
        for (float w : windows) var += (w - mean) * (w - mean) / static_cast<float>(windows.size());
        return std::sqrt(var) / mean;
    };
    EngineSoundSynth free(settings), limited(settings);
    EngineSoundInputs bouncing = at;
    bouncing.useLimiter = true;
    // The rpm input stays at 6900 in both renders, so the extra wobble has to come from
    // useLimiter.
    EXPECT_GT(envelopeWobble(RenderSynth(limited, bouncing, 1.0f)), 3.0f * envelopeWobble(RenderSynth(free, at, 1.0f)));

    // Turbo: full boost whistles; a snap lift blows off. Each is compared with the same engine without one.
    EngineSoundSynth plain(settings), turbo(settings);
    EngineSoundInputs unboosted = at;
    unboosted.rpm = 6000.0f;
    EngineSoundInputs boosted = unboosted;
    boosted.turbo = TurboSoundSettings{};
    const std::vector<float> p = RenderSynth(plain, unboosted, 2.0f);
    const std::vector<float> t = RenderSynth(turbo, boosted, 2.0f);
    // Only the last half second of the 2 s render is measured, which gives the boost 1.5 s to
    // build up.
    const std::size_t last = p.size() - kRate / 2;
    const float whistleHz = boosted.turbo->whistleHighHz * 0.95f;
    // The band centre is a literal because these lambdas cannot capture whistleHz, which appears
    // only in the failure message. Changing whistleHighHz therefore does not move the band being
    // measured.
    EXPECT_GT(Slice(t, last, t.size(), [](const std::vector<float>& v) { return BandRms(v, 6175.0f, 4.0f); }),
              2.0f * Slice(p, last, p.size(), [](const std::vector<float>& v) { return BandRms(v, 6175.0f, 4.0f); }))
        << "whistle near " << whistleHz << " Hz";
    unboosted.gas = 0.0f;
    boosted.gas = 0.0f;
    // Heard once the throttle has closed: from 60 to 250 ms after the lift.
    auto afterLift = [](const std::vector<float>& v) {
        return BandRms(std::vector<float>(v.begin() + kRate * 6 / 100, v.end()), 3500.0f, 1.0f);
    };
    // Both synths carry on from the full-throttle renders above, so closing the gas is a real lift
    // from boost; fresh synths would have no boost to release.
    EXPECT_GT(afterLift(RenderSynth(turbo, boosted, 0.25f)), 2.0f * afterLift(RenderSynth(plain, unboosted, 0.25f)))
        << "blow-off";

    // Supercharger: a whine geared to the crank.
    EngineSoundSynth blown(settings);
    EngineSoundInputs whining = at;
    whining.rpm = 6000.0f;
    whining.supercharger = SuperchargerSoundSettings{};
    // At 6000 rpm the crank turns 100 times a second, and ratio scales that to the whine's pitch.
    // The q of 30 used below keeps the band narrow around it, leaving out most of the engine's
    // other harmonics.
    const float whineHz = 6000.0f / 60.0f * whining.supercharger->ratio;
    std::vector<float> s = RenderSynth(blown, whining, 1.0f);
    EngineSoundSynth unblown(settings);
    EngineSoundInputs same = whining;
    same.supercharger.reset();
    std::vector<float> u = RenderSynth(unblown, same, 1.0f);
    EXPECT_GT(BandRms(s, whineHz, 30.0f), 2.0f * BandRms(u, whineHz, 30.0f));
}

/// Throttle, rpm, shifting and limiter of a short drive: idle, three gears flat out, a lift, a rev in neutral
/// against the limiter, and back to idle.
struct Drive {
    float rpm, gas;
    bool shifting, limiter;
};
// Each stage that has passed subtracts its length, so t is always the time within the current
// stage. At t = 3.0, idle takes 1.5 and first gear 1.3, leaving 0.2 of the 0.25 s shift: rpm is
// 80% of the way from 0.95 to 0.62 of top, about 0.69.
Drive DriveAt(float t, float idle, float top) {
    const float shiftRpm = 0.95f * top;
    const float afterShift = 0.62f * top;
    if (t < 1.5f) return {idle, 0.0f, false, false};
    t -= 1.5f;
    const float gearSeconds[] = {1.3f, 1.9f, 2.6f};
    float from = idle * 1.6f;
    for (float seconds : gearSeconds) {
        if (t < seconds) return {dsp::Lerp(from, shiftRpm, t / seconds), 1.0f, false, false};
        t -= seconds;
        if (t < 0.25f) return {dsp::Lerp(shiftRpm, afterShift, t / 0.25f), 1.0f, true, false};
        t -= 0.25f;
        from = afterShift;
    }
    if (t < 1.5f) return {dsp::Lerp(shiftRpm, 0.4f * top, t / 1.5f), 0.0f, false, false};
    t -= 1.5f;
    // The ramp aims 5% past top, and the min holds it there: rpm arrives after about 0.55 s and
    // then sits on the limit for the rest of the 2 s.
    if (t < 2.0f) return {std::min(top, dsp::Lerp(0.4f * top, top * 1.05f, t / 0.6f)), 1.0f, false, true};
    t -= 2.0f;
    // The max keeps rpm at idle once the 1.8 s fall is over, however long the drive is sampled.
    return {std::max(idle, dsp::Lerp(top, idle, t / 1.8f)), 0.0f, false, false};
}

TEST(EngineSound, WritesDriveRecordingsForListening) {
    const nlohmann::json engines = Engines();
    std::vector<float> all;
    for (auto it = engines.begin(); it != engines.end(); ++it) {
        AudioWorld world;
        EngineSound& engine = MakeEngine(*it);
        engine.randomShake = true;
        engine.transform().SetPosition({0.0f, 0.0f, 3.0f});
        world.audio.StartRecording();
        // The script stops changing after 13.35 s, so 16 s of frames end with over two seconds of
        // steady idle.
        const int frames = 60 * 16;
        for (int f = 0; f < frames; ++f) {
            Drive d = DriveAt(static_cast<float>(f) / 60.0f, engine.settings.idleRpm, engine.settings.maxRpm);
            // The inputs are written before the frame runs, so each 1/60 s of sound uses the
            // values for its own moment.
            engine.currentRpm = d.rpm;
            engine.gasPedalValue = d.gas;
            engine.isShifting = d.shifting;
            engine.useRpmLimit = d.limiter;
            world.Frames(1);
        }
        std::vector<float> mix = world.audio.StopRecording();
        // A peak below 1 means the mix does not clip at full scale, and the RMS floor catches an
        // engine that is nearly silent.
        EXPECT_LT(test::Peak(mix), 1.0f) << it.key();
        EXPECT_GT(test::Rms(mix), 0.02f) << it.key();
        EXPECT_TRUE(WriteWav(test::ShotsDir() / ("engine_" + it.key() + ".wav"), mix, 2, kRate));
        all.insert(all.end(), mix.begin(), mix.end());
    }
    EXPECT_TRUE(WriteWav(test::ShotsDir() / "engine_sweep.wav", all, 2, kRate));
}

}  // namespace
}  // namespace sv

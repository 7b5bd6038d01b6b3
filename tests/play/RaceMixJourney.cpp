// The sound of a race as the player hears it, recorded from the final mix: the engine note rises with the rpm on
// the grid, the start is heard as the lights go green, the race music takes over from the grid's without a gap or a
// click, and nothing clips.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/SceneLoader.h"
#include "data/save/PlayerPrefsHelper.h"
#include "engine/audio/AudioModule.h"
#include "engine/ui/EventSystem.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/hud/HUDPause.h"

namespace sv {
namespace {

constexpr int kRevFinger = 7;
constexpr int kIdleFrames = 90;          ///< On the grid before the finger goes down.
constexpr int kRevFrames = 75;           ///< Revving with the music off.
constexpr int kDriveFrames = 360;        ///< Of race after the green light.
constexpr double kWindowSeconds = 0.25;  ///< Of sound per measure.
constexpr float kFullScale = 1.0f;
constexpr float kEventLoudness = 1.5f;  ///< How much louder the mix is as an effect plays.
constexpr float kLowPassHz = 1500.0f;
constexpr float kSilence = 1e-3f;   ///< RMS below this is a gap.
constexpr float kClickJump = 0.5f;  ///< A sample-to-sample jump this large is a click.
constexpr double kBeepHz = 660.0;   ///< Pitch of the countdown's beeps.
constexpr double kBeepContrast = 4.0;

/// One channel's RMS and zero-crossing rate (crossings per second) over frames [from, to) of the recording.
struct Measure {
    float rms = 0.0f;
    float crossings = 0.0f;
};

Measure MeasureWindow(const std::vector<float>& mix, int rate, std::size_t from, std::size_t to) {
    Measure m;
    to = std::min(to, mix.size() / 2);
    if (to <= from + 1) return m;
    double sum = 0.0;
    int crossings = 0;
    float low = 0.0f;  // The mix through a one-pole low-pass: the engine's note without its hiss.
    float k = 1.0f - std::exp(-2.0f * 3.14159265f * kLowPassHz / static_cast<float>(rate));
    for (std::size_t i = from; i < to; ++i) {
        float s = 0.5f * (mix[2 * i] + mix[2 * i + 1]);
        sum += double(s) * s;
        float before = low;
        low += (s - low) * k;
        if (i > from && (before < 0.0f) != (low < 0.0f)) ++crossings;
    }
    m.rms = static_cast<float>(std::sqrt(sum / double(to - from)));
    m.crossings = static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(to - from);
    return m;
}

/// Power of one frequency in frames [from, to) of the recording (Goertzel), per sample.
double PowerAt(const std::vector<float>& mix, int rate, std::size_t from, std::size_t to, double hz) {
    to = std::min(to, mix.size() / 2);
    if (to <= from) return 0.0;
    const double c = 2.0 * std::cos(2.0 * 3.14159265358979 * hz / rate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const double s = 0.5 * (mix[2 * i] + mix[2 * i + 1]) + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / double(to - from);
}

TEST(RaceMix, TheEngineFollowsTheRpmTheStartIsHeardTheMusicJoinsWithoutAGapAndNothingClips) {
    Journey journey("race-mix", {640, 360});
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0));
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    ASSERT_TRUE(driver.SkipToTheTutorialGrid());
    driver.DrawRace(false);
    journey.Seconds(1.0);

    Car& car = *RaceDriver::LocalCar();
    std::vector<float> rpm;
    int greenFrame = -1;
    EventSystem* events = EventSystem::Current();
    glm::vec2 centre = glm::vec2(journey.ScreenSize()) * 0.5f;
    auto step = [&] {
        journey.Frames(1);
        rpm.push_back(car.engine ? car.engine->rpm() : 0.0f);
    };
    // The engine is measured with the music switched off in the options, the music's join with it on again.
    auto music = [](bool on) {
        PlayerPrefsHelper::SetBool(PlayerPrefsHelper::PrefType::EnableMusic, on);
        ApplySoundPreferences();
    };
    int musicBackFrame = -1;
    std::vector<float> mix = journey.RecordMix([&] {
        music(false);
        for (int i = 0; i < kIdleFrames; ++i) step();
        events->PointerDown(kRevFinger, centre);
        for (int i = 0; i < kRevFrames; ++i) step();
        music(true);
        musicBackFrame = static_cast<int>(rpm.size());
        while (!RaceDriver::Race()->IsGameOnRace() && rpm.size() < 60 * 20) step();
        greenFrame = static_cast<int>(rpm.size());
        events->PointerUp(kRevFinger, centre);
        for (int i = 0; i < kDriveFrames; ++i) {
            driver.Steer();
            step();
        }
        driver.Hold(0);
    });
    ASSERT_GT(greenFrame, kIdleFrames) << "the countdown ran";
    int rate = AudioModule::Instance()->SampleRate();
    std::size_t sampleFrames = mix.size() / 2;
    ASSERT_GT(sampleFrames, 0u) << "the mix was recorded";
    // The mix advances with the simulated frames; sound frames per game frame from the whole recording.
    double perFrame = double(sampleFrames) / double(rpm.size());
    auto at = [&](int frame) { return static_cast<std::size_t>(frame * perFrame); };
    auto window = static_cast<std::size_t>(kWindowSeconds * rate);

    // Nothing clips, and the mix never jumps from one sample to the next as a click would.
    float peak = 0.0f;
    float jump = 0.0f;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        peak = std::max(peak, std::abs(mix[i]));
        if (i >= 2) jump = std::max(jump, std::abs(mix[i] - mix[i - 2]));
    }
    EXPECT_LT(peak, kFullScale) << "the mix clips";
    EXPECT_LT(jump, kClickJump) << "a click in the mix";

    // The engine: idle on the grid, then revving with the finger held.
    int revFrame = std::max_element(rpm.begin() + kIdleFrames, rpm.begin() + musicBackFrame) - rpm.begin();
    float idleRpm = rpm[kIdleFrames / 2];
    float revRpm = rpm[static_cast<std::size_t>(revFrame)];
    ASSERT_GT(revRpm, idleRpm * 1.5f) << "the finger revved the engine";
    Measure idle = MeasureWindow(mix, rate, at(kIdleFrames / 2) - window / 2, at(kIdleFrames / 2) + window / 2);
    Measure rev = MeasureWindow(mix, rate, at(revFrame) - window / 2, at(revFrame) + window / 2);
    std::printf("engine: %.0f rpm -> %.0f crossings/s, rms %.4f; %.0f rpm -> %.0f crossings/s, rms %.4f\n", idleRpm,
                idle.crossings, idle.rms, revRpm, rev.crossings, rev.rms);
    EXPECT_GT(rev.crossings, idle.crossings * 1.1f) << "the engine note rises with the rpm";

    // The green light is heard: the mix grows as the race starts.
    Measure beforeGreen = MeasureWindow(mix, rate, at(greenFrame) - window, at(greenFrame));
    Measure atGreen = MeasureWindow(mix, rate, at(greenFrame), at(greenFrame) + window);
    std::printf("green: rms %.4f -> %.4f\n", beforeGreen.rms, atGreen.rms);
    EXPECT_GT(atGreen.rms, beforeGreen.rms * kEventLoudness) << "the start is heard as the lights go green";

    // The countdown's own sound: its beep for "1" sounds a second before the green light, between beeps it is
    // quiet at that pitch.
    const auto second = static_cast<std::size_t>(rate);
    double beep = PowerAt(mix, rate, at(greenFrame) - second * 11 / 10, at(greenFrame) - second * 9 / 10, kBeepHz);
    double between = PowerAt(mix, rate, at(greenFrame) - second * 16 / 10, at(greenFrame) - second * 14 / 10, kBeepHz);
    std::printf("countdown beep: %.3g against %.3g between beeps\n", beep, between);
    EXPECT_GT(beep, between * kBeepContrast) << "the countdown's beeps are heard";

    // The race music joins as the light goes green: no window around it falls silent.
    std::size_t joinFrom = at(greenFrame) - window * 4;
    for (std::size_t from = joinFrom; from + window < at(greenFrame) + window * 8; from += window / 2) {
        Measure m = MeasureWindow(mix, rate, from, from + window);
        EXPECT_GT(m.rms, kSilence) << "a gap in the sound at " << double(from) / rate << " s";
    }
}

}  // namespace
}  // namespace sv

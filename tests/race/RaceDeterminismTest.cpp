// One seed and one input give one race: the first race of a process drives as the recorded one, and a later race
// drives as the first, whatever the menus, sounds and effects drew from the shared random source in between.
// CTest runs every test in a process of its own, so the recorded race is compared with a process's first race.
// After a deliberate change of the driving, record the race again with SORVANTA_RECORD_RACE=1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "RaceTestSupport.h"
#include "engine/math/Random.h"
#include "race/RaceMath.h"
#include "race/car/CarEngine.h"

namespace sv {
namespace {

constexpr const char* kRecordedRace = SORVANTA_SOURCE_DIR "/tests/race/RecordedRace.txt";
constexpr int kFramesPerSample = 10;     ///< A fifth of a second of race between two lines of the trace.
constexpr int kRaceFrames = 20 * 50;     ///< Twenty seconds: the default track from the grid to the run-out.
constexpr std::uint64_t kSeed = 0x5EED;  ///< The recorded race's seed.

/// A race as text: every fifth of a second each car's position, heading (degrees), speed (units per second) and state,
/// printed so that the floats read back exactly. `sharedDrawsPerFrame` stands for the HUD's animations and the
/// sounds, which draw from the shared source while the race runs.
std::vector<std::string> TraceOfARace(std::uint64_t seed, int sharedDrawsPerFrame = 0) {
    test::RaceCatalogue catalogue;
    test::RaceFixture race;
    race.seed = seed;
    race.BuildDefaultTrack();
    race.StartRace(3);
    race.Frame();
    race.GiveThePlayerThePilot();
    race.RunToGreen();
    std::vector<std::string> trace;
    for (int frame = 0; frame < kRaceFrames; ++frame) {
        race.Frame();
        for (int i = 0; i < sharedDrawsPerFrame; ++i) Random::Value();
        if (frame % kFramesPerSample != 0) continue;
        for (const Ref<Car>& car : race.game->cars) {
            glm::vec3 p = car->transform().Position();
            trace.push_back(fmt::format("{} car {}: {:.9g} {:.9g} {:.9g} heading {:.9g} speed {:.9g} state {}", frame,
                                        car->GetPlayerNumber(), p.x, p.y, p.z,
                                        race::Heading(car->transform().Forward()), car->engine->speedUnits(),
                                        static_cast<int>(car->stateMachine()->state()->type())));
        }
    }
    return trace;
}

/// The first line where two traces part, or an empty text when they are alike.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        if (expected[i] != actual[i])
            return fmt::format("line {}:\n  expected {}\n  actual   {}", i + 1, expected[i], actual[i]);
    }
    if (expected.size() != actual.size()) return fmt::format("{} lines, expected {}", actual.size(), expected.size());
    return {};
}

TEST(RaceDeterminismTest, TheFirstRaceOfAProcessDrivesAsTheRecordedOne) {
    std::vector<std::string> trace = TraceOfARace(kSeed);
    if (std::getenv("SORVANTA_RECORD_RACE")) {
        std::ofstream out(kRecordedRace);
        for (const std::string& line : trace) out << line << '\n';
        GTEST_SKIP() << "recorded " << kRecordedRace;
    }
    std::ifstream in(kRecordedRace);
    ASSERT_TRUE(in) << kRecordedRace;
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);) recorded.push_back(line);
    EXPECT_EQ(FirstDifference(recorded, trace), "");
}

TEST(RaceDeterminismTest, ALaterRaceDrivesAsTheFirstWhateverWasDrawnInBetween) {
    std::vector<std::string> first = TraceOfARace(kSeed);
    // What a menu, the music and the effects might draw between two races.
    for (int i = 0; i < 37; ++i) Random::Value();
    std::vector<std::string> second = TraceOfARace(kSeed, 3);
    EXPECT_EQ(FirstDifference(first, second), "");
    EXPECT_NE(FirstDifference(first, TraceOfARace(kSeed + 1)), "") << "another seed draws other lanes and strengths";
}

}  // namespace
}  // namespace sv

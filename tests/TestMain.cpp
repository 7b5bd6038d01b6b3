#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "engine/platform/Log.h"

namespace {
// Any error logged during a test fails it: a logged error is a fault somewhere, even when the test's own
// assertions pass.
class FailOnLoggedError : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        _sink = sv::Log::AddSink([](sv::LogLevel level, std::string_view line) {
            if (level == sv::LogLevel::Error && !sv::test::AllowLoggedErrors()) {
                ADD_FAILURE() << "logged error: " << line;
            }
        });
    }
    void OnTestEnd(const testing::TestInfo&) override { sv::Log::RemoveSink(_sink); }

private:
    int _sink = 0;
};
}  // namespace

bool& sv::test::AllowLoggedErrors() {
    static bool allow = false;
    return allow;
}

int main(int argc, char** argv) {
    // Tests run side by side, one per core, with no screen or sound card: the software rasteriser of each keeps to
    // two threads rather than one per core each, and they share a shader cache in the build folder rather than the
    // user's. What the caller set stands.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("LP_NUM_THREADS", "2", 0);
    ::setenv("MESA_SHADER_CACHE_DIR", SORVANTA_BUILD_DIR "/shader-cache", 0);
    // A test server whose client hung up must see a failed write, not end the whole test program.
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleTest(&argc, argv);
    sv::Log::SetEcho(false);
    testing::UnitTest::GetInstance()->listeners().Append(new FailOnLoggedError());
    return RUN_ALL_TESTS();
}

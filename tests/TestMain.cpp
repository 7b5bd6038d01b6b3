#include <gtest/gtest.h>

#include <csignal>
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
    // A test server whose client hung up must see a failed write, not end the whole test program.
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleTest(&argc, argv);
    sv::Log::SetEcho(false);
    testing::UnitTest::GetInstance()->listeners().Append(new FailOnLoggedError());
    return RUN_ALL_TESTS();
}

/*
 * Checks the two objects that let a routine wait for a generator: one keeps the last value, the
 * other also gives up after a time limit. Both advance by being polled, either by a direct
 * keepWaiting call, by an owner once a frame, or by co_await inside a routine. The tests count
 * polls and frames exactly, so an extra or lost step fails.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/CoroutineWrapper.h"
#include "core/TimedYieldIntruction.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

// Yields 1 to n, so the last value equals the number of steps taken. The end is noticed one step
// after the last value.
Generator<int> Count(int n) {
    for (int i = 1; i <= n; ++i) co_yield i;
}

Generator<int> Forever() {
    for (int i = 0;; ++i) co_yield i;
}

struct Host : Component {};

class WaitingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        host = &GameObject::Create("Host").AddComponent<Host>();
    }
    void Frame(double seconds = 0.1) { engine.Frame(seconds); }
    Engine engine;
    Host* host = nullptr;
};

TEST_F(WaitingTest, WrapperCollectsTheLastValue) {
    CoroutineWrapper<int> plain(Count(3));
    // Three values take four polls: three that report waiting and one that finds the end and
    // leaves the result at 3.
    EXPECT_TRUE(plain.keepWaiting());
    EXPECT_EQ(plain.Result(), 1);
    EXPECT_TRUE(plain.keepWaiting());
    EXPECT_TRUE(plain.keepWaiting());
    EXPECT_FALSE(plain.keepWaiting());
    EXPECT_TRUE(plain.Finished());
    EXPECT_EQ(plain.Result(), 3);

    // With an owner it runs one step a frame on its own.
    CoroutineWrapper<int> owned(Count(3), *host);
    EXPECT_EQ(owned.Result(), 1) << "starts at once";
    Frame();
    EXPECT_EQ(owned.Result(), 2);
    Frame();
    Frame();
    EXPECT_TRUE(owned.Finished());
    EXPECT_EQ(owned.Result(), 3);
}

TEST_F(WaitingTest, AwaitingAWrapperResumesWhenTheSequenceEnds) {
    std::optional<int> seen;
    // The coroutine reaches its captures through the lambda object, so the lambda has to stay
    // alive until the routine has finished.
    auto waiter = [&]() -> Routine {
        CoroutineWrapper<int> w(Count(3));
        co_await w;
        seen = w.Result();
    };
    host->StartRoutine(waiter());
    Frame();
    Frame();
    EXPECT_FALSE(seen);
    Frame();
    EXPECT_EQ(seen, 3);
}

TEST_F(WaitingTest, TimedWaitStopsAtTheLimitOrWhenTheSequenceEnds) {
    struct Outcome {
        // Stays at -1 if the routine never gets past its wait, which no real frame count can
        // match.
        int frames = -1;
        bool timeout = false;
    };
    auto run = [&](Generator<int> g, float limit, Outcome& out) -> Routine {
        TimedYieldIntruction wait(std::move(g), limit);
        std::uint64_t start = Time::FrameCount();
        co_await wait;
        out.frames = static_cast<int>(Time::FrameCount() - start);
        out.timeout = wait.Timeout();
    };
    Outcome never, shortSeq;
    Frame();  // Routines start inside a frame, so their first poll sees a frame time.
    host->StartRoutine(run(Forever(), 1.0f, never));
    host->StartRoutine(run(Count(3), 1.0f, shortSeq));
    for (int i = 0; i < 12; ++i) Frame(0.25);
    // First poll at once (0.1 s gone), then at 0.35, 0.6, 0.85, 1.1: the fourth frame crosses 1 s.
    EXPECT_EQ(never.frames, 4);
    EXPECT_TRUE(never.timeout);
    EXPECT_EQ(shortSeq.frames, 3) << "three values, then the end";
    EXPECT_FALSE(shortSeq.timeout);
}

}  // namespace
}  // namespace sv

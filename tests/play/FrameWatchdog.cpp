/*
 * Polls from a thread of its own for a beat older than the limit, and reports and ends the process
 * when it finds one. The frame loop hands over its progress through two atomics, so a beat takes
 * no lock; the mutex and condition variable carry just the stop flag, which lets the destructor
 * cut the wait short and join.
 */
#include "FrameWatchdog.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace sv {
namespace {

constexpr auto kPollInterval = std::chrono::seconds(1);
constexpr const char* kStackCommand = "gdb -p {} -batch -nx -ex 'set pagination off' -ex 'thread apply all bt 40' 2>&1";

}  // namespace

FrameWatchdog::FrameWatchdog(double limitSeconds, std::function<std::string(std::int64_t frame)> describe)
    : _limitSeconds(limitSeconds), _describe(std::move(describe)), _lastBeat(Clock::now().time_since_epoch().count()) {
    // Started last, once the members it reads are built. The clock counts from construction, so a
    // first frame that never ends is caught too.
    _thread = std::thread([this] { Watch(); });
}

FrameWatchdog::~FrameWatchdog() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void FrameWatchdog::Beat(std::int64_t frame) {
    _frame.store(frame, std::memory_order_relaxed);
    // The release store pairs with the acquire load in Watch: whoever sees this time also sees a
    // frame number at least as new.
    _lastBeat.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
}

void FrameWatchdog::Watch() {
    std::unique_lock lock(_mutex);
    while (!_wake.wait_for(lock, kPollInterval, [this] { return _stopping; })) {
        Clock::time_point last{Clock::duration(_lastBeat.load(std::memory_order_acquire))};
        double seconds = std::chrono::duration<double>(Clock::now() - last).count();
        if (seconds > _limitSeconds) Bite(seconds);
    }
}

void FrameWatchdog::Bite(double seconds) {
    const long long frame = static_cast<long long>(_frame.load(std::memory_order_relaxed));
    // The summary of a run reads its frames from the last line that starts so.
    std::printf("monkey: %lld frames, then frame %lld ran for %.0f s\n", frame, frame + 1, seconds);
    std::printf("Failure: frame %lld has not ended after %.0f s (the limit is %.0f s)\n%s", frame + 1, seconds,
                _limitSeconds, _describe ? _describe(frame).c_str() : "");
    std::fflush(stdout);
    if (std::system("command -v gdb >/dev/null 2>&1") == 0) {
        // Let a debugger of ours read this process even where attaching is kept to parents.
        prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        std::printf("the stacks of its threads:\n");
        std::fflush(stdout);
        int status = std::system(fmt::format(kStackCommand, getpid()).c_str());
        (void)status;
    }
    std::fflush(stdout);
    // _Exit runs no destructors and flushes no streams, hence the flush just before.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace sv

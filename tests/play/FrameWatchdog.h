#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sv {

/// Ends a long run whose frame never ends. A frame stuck inside the graphics driver cannot be interrupted from the
/// frame loop, so a thread of its own watches the frames go by; when one has lasted longer than `limitSeconds` it
/// prints what `describe` says of the last frame that ended (the seed and the last actions) and, where gdb is
/// installed, the stack of every thread, then ends the process with a failure.
class FrameWatchdog {
public:
    FrameWatchdog(double limitSeconds, std::function<std::string(std::int64_t frame)> describe);
    ~FrameWatchdog();
    FrameWatchdog(const FrameWatchdog&) = delete;
    FrameWatchdog& operator=(const FrameWatchdog&) = delete;

    /// A frame has ended; `frame` is the number of frames run so far.
    void Beat(std::int64_t frame);

private:
    using Clock = std::chrono::steady_clock;
    void Watch();
    [[noreturn]] void Bite(double seconds);

    double _limitSeconds;
    std::function<std::string(std::int64_t frame)> _describe;
    std::atomic<std::int64_t> _frame{0};
    std::atomic<Clock::rep> _lastBeat;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace sv

#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/scene/Object.h"

namespace sv {

/// Hands work from other threads back to the main thread. Continuations name an owner and are dropped when it is
/// gone by the time they would run. Workers are detached: none delays the exit of the process.
class MainThread {
public:
    /// Queues `action` for the main thread's next frame (thread-safe).
    static void Post(ObjectId owner, std::function<void()> action);
    /// Runs what was posted; the frame loop calls it once a frame. Returns how many ran.
    static int Drain();
    /// Posted actions not yet run.
    static std::size_t Pending();

    /// Gives the calling worker thread way to the game's own threads, for work done beside a load or the frames
    /// (the music's rendering): where they want its core they take it, and it runs on what they leave.
    static void LowerThisWorkersPriority();

    /// Runs `work` on a worker thread, then `then(result)` on the main thread unless `owner` is gone.
    template <class Work, class Then>
    static void RunWorker(ObjectId owner, Work work, Then then) {
        using Result = std::invoke_result_t<Work>;
        std::thread([owner, work = std::move(work), then = std::move(then)]() mutable {
            auto result = std::make_shared<Result>(work());
            Post(owner, [then = std::move(then), result]() mutable { then(std::move(*result)); });
        }).detach();
    }
};

}  // namespace sv

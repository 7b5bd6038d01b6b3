#include "engine/platform/MainThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace sv {
namespace {

/// Niceness a worker giving way adds to its own: about a tenth of a core against a thread at the normal priority,
/// so that it still finishes on a machine busy with other programs.
constexpr int kWorkerNiceness = 10;

struct Queue {
    std::mutex mutex;
    std::vector<std::pair<ObjectId, std::function<void()>>> items;
};

// Shared so that a worker finishing during shut-down still finds a live queue.
std::shared_ptr<Queue> TheQueue() {
    static auto queue = std::make_shared<Queue>();
    return queue;
}

}  // namespace

void MainThread::LowerThisWorkersPriority() {
    // On Linux a thread's id names the thread alone, and a new thread starts at its creator's niceness.
    constexpr int kLowest = 19;
    const auto self = static_cast<id_t>(gettid());
    setpriority(PRIO_PROCESS, self, std::min(kLowest, getpriority(PRIO_PROCESS, self) + kWorkerNiceness));
}

void MainThread::Post(ObjectId owner, std::function<void()> action) {
    auto queue = TheQueue();
    std::lock_guard lock(queue->mutex);
    queue->items.emplace_back(owner, std::move(action));
}

int MainThread::Drain() {
    auto queue = TheQueue();
    std::vector<std::pair<ObjectId, std::function<void()>>> items;
    {
        std::lock_guard lock(queue->mutex);
        items.swap(queue->items);
    }
    int ran = 0;
    for (auto& [owner, action] : items) {
        if (!owner.IsEmpty() && !Object::Find(owner)) continue;
        action();
        ++ran;
    }
    return ran;
}

std::size_t MainThread::Pending() {
    auto queue = TheQueue();
    std::lock_guard lock(queue->mutex);
    return queue->items.size();
}

}  // namespace sv

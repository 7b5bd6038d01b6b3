#include "engine/platform/MainThread.h"

#include <mutex>
#include <vector>

namespace sv {
namespace {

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

// The main-thread queue: a locked list swapped out and run once a frame.
#include "engine/net/MainThreadQueue.h"

#include <utility>

namespace engine {

void MainThreadQueue::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    while (!batch.empty()) {
        std::function<void()> fn = std::move(batch.front());
        batch.pop_front();
        try {
            fn();
        } catch (...) {
            // The rest of the batch goes back to the front of the queue, so an exception in
            // one callback does not lose the results behind it.
            std::lock_guard lock(mutex_);
            while (!batch.empty()) {
                pending_.push_front(std::move(batch.back()));
                batch.pop_back();
            }
            throw;
        }
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine

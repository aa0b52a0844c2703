// Work handed from any thread to the main thread, run there in the order it was posted.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> fn);  // any thread
    // Main thread, once a frame: runs what was posted before the call, in order. Work posted
    // while draining waits for the next Drain, so a callback that posts again cannot keep the
    // frame from ending.
    void Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
};

}  // namespace engine

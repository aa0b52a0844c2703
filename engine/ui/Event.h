// A small multicast event: listeners added by code, invoked in the order they were added.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Listeners run from a copy of the list, so a listener may add or remove listeners (even all of
// them) while the event is being invoked; the change applies from the next Invoke.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::size_t;

    ListenerId AddListener(Listener listener) {
        ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [&](const Entry& e) { return e.id == id; }),
                         listeners_.end());
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot)
            if (e.listener) e.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine

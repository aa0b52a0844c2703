// A small multicast event: listeners added by code, invoked in the order they were added.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {

// Listeners run from a copy of the list, so a listener may add or remove listeners (even all of
// them) while the event is being invoked; an addition or a removal by id applies from the next
// Invoke. A listener whose Connection ends is never called again, not even by the Invoke in
// progress: its receiver may be gone.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::size_t;

    Event() = default;
    // A copy has the same listeners; connections keep ending the original's.
    Event(const Event& other) : list_(std::make_shared<List>(*other.list_)) {}
    Event& operator=(const Event& other) {
        if (this != &other) list_ = std::make_shared<List>(*other.list_);
        return *this;
    }
    // A moved-from event is an empty one, still usable; connections follow the listeners.
    Event(Event&& other) noexcept : list_(std::exchange(other.list_, std::make_shared<List>())) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) list_ = std::exchange(other.list_, std::make_shared<List>());
        return *this;
    }

    ListenerId AddListener(Listener listener) {
        ListenerId id = list_->nextId++;
        list_->entries.push_back({id, std::make_shared<Slot>(Slot{std::move(listener), true})});
        return id;
    }
    // The listener stays until the connection ends (see Lifetime for a receiver's own).
    [[nodiscard]] Connection Connect(Listener listener) {
        const ListenerId id = AddListener(std::move(listener));
        std::weak_ptr<List> list = list_;
        std::weak_ptr<Slot> slot = list_->entries.back().slot;
        return Connection([list, slot, id] {
            if (auto s = slot.lock()) s->connected = false;
            if (auto l = list.lock()) l->Remove(id);
        });
    }
    void RemoveListener(ListenerId id) { list_->Remove(id); }
    void RemoveAllListeners() { list_->entries.clear(); }
    int GetListenerCount() const { return static_cast<int>(list_->entries.size()); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = list_->entries;
        for (const Entry& e : snapshot)
            if (e.slot->connected && e.slot->listener) e.slot->listener(args...);
    }

private:
    struct Slot {
        Listener listener;
        bool connected;
    };
    struct Entry {
        ListenerId id;
        std::shared_ptr<Slot> slot;  // shared with a running Invoke's copy and the connection
    };
    struct List {
        std::vector<Entry> entries;
        ListenerId nextId = 1;
        void Remove(ListenerId id) {
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [&](const Entry& e) { return e.id == id; }),
                          entries.end());
        }
    };
    // Behind a pointer so that connections can tell when the event itself has gone.
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine

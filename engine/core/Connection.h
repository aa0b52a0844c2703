// How a callback ends: connections that undo themselves, and the receiver's lifetime that holds
// them and guards the asynchronous results it is waiting for.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// One listener registered somewhere (an event, the log, the advert service). Destroying the
// connection, or calling Disconnect, removes the listener; a connection whose source has gone
// already is ended harmlessly. Move-only: there is one owner of the link.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> end) : end_(std::move(end)) {}
    Connection(Connection&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    // Runs the removal once; later calls do nothing.
    void Disconnect() {
        if (auto end = std::exchange(end_, nullptr)) end();
    }
    bool connected() const { return static_cast<bool>(end_); }

private:
    std::function<void()> end_;
};

// What a receiver holds (a member, or every behaviour's own): the connections it made and the
// guard of the callbacks it handed out. When the lifetime ends (its owner is destroyed, or End
// is called) every connection is removed and every guarded callback becomes a no-op, so a
// receiver has nothing to remember in its destructor or OnDestroy.
//
// Guarded callbacks may be carried to another thread and back (an HTTP worker posts them to the
// main-thread queue); they are only ever called on the thread that owns the receiver, which is
// also the thread that ends the lifetime.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { End(); }

    // Keeps a connection until the lifetime ends.
    void Hold(Connection connection) {
        if (ended_) return;  // the connection ends here, as it would have at End
        connections_.push_back(std::move(connection));
    }

    // Connects a listener to anything with Connect(listener) -> Connection (engine::Event,
    // Debug, Adverts) and holds the connection.
    template <class Source, class Listener>
    void Connect(Source& source, Listener listener) {
        Hold(source.Connect(std::move(listener)));
    }

    // Wraps a callback so that it runs only while this lifetime lasts; called later, it does
    // nothing. Any arguments are passed on; the callback's own result is dropped.
    template <class Callback>
    auto Guard(Callback callback) {
        if (!token_ && !ended_) token_ = std::make_shared<char>(0);
        return [token = std::weak_ptr<char>(token_),
                callback = std::move(callback)](auto&&... args) mutable {
            if (token.expired()) return;
            callback(std::forward<decltype(args)>(args)...);
        };
    }

    // Ends everything at once: each connection is removed (newest first), every guard drops.
    // A lifetime that has ended stays ended: what it is given afterwards ends at once.
    void End() {
        ended_ = true;
        token_.reset();
        while (!connections_.empty()) {
            Connection last = std::move(connections_.back());
            connections_.pop_back();
            last.Disconnect();  // may run code that holds more here; the loop sees it
        }
    }
    bool ended() const { return ended_; }
    std::size_t ConnectionCount() const { return connections_.size(); }

private:
    std::vector<Connection> connections_;
    std::shared_ptr<char> token_;  // guarded callbacks hold a weak reference
    bool ended_ = false;
};

}  // namespace engine

// A small pool of database connections: leased by one thread at a time, returned on release.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace backend {

template <typename T>
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    ConnectionPool(std::size_t capacity, Factory factory)
        : capacity_(capacity == 0 ? 1 : capacity), factory_(std::move(factory)) {}

    class Lease {
    public:
        Lease(ConnectionPool* pool, std::unique_ptr<T> item)
            : pool_(pool), item_(std::move(item)) {}
        Lease(Lease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)), item_(std::move(other.item_)) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_ != nullptr) pool_->Release(std::move(item_));
        }
        T& operator*() const { return *item_; }
        T* operator->() const { return item_.get(); }
        // The connection is broken: close it instead of handing it to the next caller.
        void Discard() { item_.reset(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<T> item_;
    };

    // Connections leased now, and the most there may be: how full the pool is.
    std::size_t Leased() const {
        std::lock_guard lock(mutex_);
        return open_ - idle_.size();
    }
    std::size_t Capacity() const { return capacity_; }

    // An idle connection, a new one while below capacity, or the next one released.
    Lease Acquire() {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [&] { return !idle_.empty() || open_ < capacity_; });
        if (!idle_.empty()) {
            auto item = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(item));
        }
        ++open_;
        lock.unlock();
        try {
            return Lease(this, factory_());
        } catch (...) {
            Release(nullptr);
            throw;
        }
    }

private:
    void Release(std::unique_ptr<T> item) {
        {
            std::lock_guard lock(mutex_);
            if (item) {
                idle_.push_back(std::move(item));
            } else {
                --open_;
            }
        }
        released_.notify_one();
    }

    const std::size_t capacity_;
    Factory factory_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<std::unique_ptr<T>> idle_;
    std::size_t open_ = 0;
};

}  // namespace backend

// argon2id hashing and verification through libsodium's crypto_pwhash_str, and its thread pool.
#include "backend/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

#include "backend/ThreadName.h"

namespace backend {

PasswordCost PasswordCost::Interactive() {
    return {3, std::size_t{12} * 1024 * 1024};
}

PasswordCost PasswordCost::Minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(PasswordCost cost, int threads, int queueCapacity)
    : cost_(cost), queueCapacity_(queueCapacity < 0 ? 0 : queueCapacity) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    dummyHash_ = Hash("a password nobody has");
    const int count = threads < 1 ? 1 : threads;
    for (int i = 0; i < count; ++i) {
        threads_.emplace_back([this] {
            NameThisThread("tg-password");
            Loop();
        });
    }
}

PasswordHasher::~PasswordHasher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool PasswordHasher::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // A job may wait only while every thread is busy and the queue has room: a login that
        // would wait behind more than that is better refused at once than answered late.
        if (stopping_) return false;
        const int idle = static_cast<int>(threads_.size()) - running_;
        if (static_cast<int>(queue_.size()) >= idle + queueCapacity_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void PasswordHasher::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing is left to run
        std::function<void()> job = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        lock.unlock();
        job();  // jobs catch their own failures; one that throws would end the program
        lock.lock();
        --running_;
    }
}

std::size_t PasswordHasher::Queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

int PasswordHasher::Running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::string PasswordHasher::Hash(std::string_view password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return out;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) const {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::NeedsRehash(const std::string& hash) const {
    return crypto_pwhash_str_needs_rehash(hash.c_str(), cost_.opsLimit, cost_.memLimit) != 0;
}

// Takes a slot and does the work of a real check at the current cost, then drops the result.
void PasswordHasher::VerifyDummy(std::string_view password) const {
    (void)Verify(dummyHash_, password);
}

}  // namespace backend

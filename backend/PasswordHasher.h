// Password hashes: argon2id through libsodium, run on a bounded pool of threads of their own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace backend {

struct PasswordCost {
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;
    // argon2id with 12 MiB, 3 passes, one lane: one of the settings the OWASP password storage
    // guidance lists as equivalent, and about 12 ms a hash on one core, so one core serves
    // well over 25 logins a second. Stored hashes carry their own limits, so hashes made at
    // another cost keep verifying.
    static PasswordCost Interactive();
    // The smallest limits libsodium accepts, so that tests which hash many passwords stay fast.
    static PasswordCost Minimum();
};

class PasswordHasher {
public:
    // threads: hashes run at once (each takes the cost's memory); queueCapacity: hashing jobs
    // that may wait for a thread before Submit refuses more.
    PasswordHasher(PasswordCost cost, int threads, int queueCapacity);
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // Runs job on one of the hashing threads; false (and job is dropped) when the queue is full.
    // Jobs still queued at destruction run before the threads end.
    bool Submit(std::function<void()> job);

    // These do the work on the calling thread; call them from a submitted job.
    // A "$argon2id$..." string with its own salt and limits; throws when out of memory.
    std::string Hash(std::string_view password) const;
    bool Verify(const std::string& hash, std::string_view password) const;
    // True for a stored hash made at another cost than this hasher's (such as the older
    // 64 MiB one): a login that has just verified it replaces it with a hash at this cost.
    bool NeedsRehash(const std::string& hash) const;
    // The same work as a real check against a hash of this cost, for an e-mail nobody has: the
    // answer's timing must not tell a stranger which addresses have accounts.
    void VerifyDummy(std::string_view password) const;

    // For the metrics: jobs waiting, jobs running, and the bounds.
    std::size_t Queued() const;
    int Running() const;
    int Threads() const { return static_cast<int>(threads_.size()); }
    int QueueCapacity() const { return queueCapacity_; }

private:
    void Loop();

    PasswordCost cost_;
    std::string dummyHash_;
    int queueCapacity_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace backend

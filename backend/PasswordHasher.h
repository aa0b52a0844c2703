// Password hashes: argon2id through libsodium, with a bound on how many run at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace backend {

struct PasswordCost {
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;
    // libsodium's interactive limits (64 MiB): what the service uses.
    static PasswordCost Interactive();
    // The smallest limits libsodium accepts, so that tests which hash many passwords stay fast.
    static PasswordCost Minimum();
};

class PasswordHasher {
public:
    // maxParallel bounds the memory: each hash at interactive cost takes 64 MiB.
    PasswordHasher(PasswordCost cost, int maxParallel);

    // A "$argon2id$..." string with its own salt and limits; throws when out of memory.
    std::string Hash(std::string_view password) const;
    bool Verify(const std::string& hash, std::string_view password) const;
    // The same work as a real check against a hash of this cost, for an e-mail nobody has: the
    // answer's timing must not tell a stranger which addresses have accounts.
    void VerifyDummy(std::string_view password) const;

private:
    class Slot;
    PasswordCost cost_;
    int maxParallel_;
    std::string dummyHash_;
    mutable std::mutex mutex_;
    mutable std::condition_variable freed_;
    mutable int running_ = 0;
};

}  // namespace backend

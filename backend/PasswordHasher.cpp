// argon2id hashing and verification through libsodium's crypto_pwhash_str.
#include "backend/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace backend {

// Hashes and checks passwords with argon2id, with at most maxParallel_ calls running at once per
// hasher. Hash and Verify each hold a Slot, which blocks until a place is free and gives it back
// on every way out, exceptions included.
PasswordCost PasswordCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

// Holds one of the hashing places for as long as it lives.
class PasswordHasher::Slot {
public:
    explicit Slot(const PasswordHasher& owner) : owner_(owner) {
        std::unique_lock lock(owner_.mutex_);
        owner_.freed_.wait(lock, [&] { return owner_.running_ < owner_.maxParallel_; });
        ++owner_.running_;
    }
    ~Slot() {
        {
            std::lock_guard lock(owner_.mutex_);
            --owner_.running_;
        }
        owner_.freed_.notify_one();
    }

private:
    const PasswordHasher& owner_;
};

PasswordHasher::PasswordHasher(PasswordCost cost, int maxParallel)
    : cost_(cost), maxParallel_(maxParallel < 1 ? 1 : maxParallel) {
    // Must run before the first hash below. It returns 1 when the library was already initialised,
    // so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    dummyHash_ = Hash("a password nobody has");
}

std::string PasswordHasher::Hash(std::string_view password) const {
    Slot slot(*this);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return out;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) const {
    Slot slot(*this);
    // The salt and cost are read from the hash string, so hashes made with another cost still
    // verify.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// Takes a slot and does the work of a real check at the current cost, then drops the result.
void PasswordHasher::VerifyDummy(std::string_view password) const {
    (void)Verify(dummyHash_, password);
}

}  // namespace backend

// Session tokens and player ids from libsodium's CSPRNG; tokens are stored as BLAKE2b digests.
#include "backend/Tokens.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace backend {

namespace {
// Draws session tokens and player ids from random bytes and turns tokens into the digest they are
// looked up by. A new token goes to its holder as text, while the store is given only its hash.
// Each function that calls libsodium first makes sure it is initialised.
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kTokenChars = 43;

void EnsureSodium() {
    // `sodium_init` returns 1 when already initialised, so repeated calls are fine and only a
    // negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

std::string NewSessionToken() {
    EnsureSodium();
    std::array<unsigned char, kTokenBytes> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(kTokenBytes, kVariant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kVariant);
    // The encoded length counts a terminating zero: 44 characters are written and 43 kept.
    text.resize(kTokenChars);
    sodium_memzero(bytes.data(), bytes.size());
    return text;
}

bool LooksLikeSessionToken(std::string_view token) {
    if (token.size() != kTokenChars) return false;
    for (char c : token) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Unkeyed and unsalted, so the same token gives the same digest and can be found by equality.
std::string HashSessionToken(std::string_view token) {
    EnsureSodium();
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                       0);
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

std::string NewPlayerId() {
    EnsureSodium();
    std::array<unsigned char, 8> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 0xf];
    }
    return id;
}

}  // namespace backend

// Random identifiers: session tokens and how they are stored, player ids.
#pragma once

#include <string>
#include <string_view>

namespace backend {

// 256 random bits as 43 characters of unpadded URL-safe base64.
std::string NewSessionToken();
bool LooksLikeSessionToken(std::string_view token);
// The form a token is stored and looked up in: a database dump reveals no usable token.
std::string HashSessionToken(std::string_view token);
// 64 random bits as 16 upper-case hex digits.
std::string NewPlayerId();

}  // namespace backend

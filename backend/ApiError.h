// The error report: one answer carrying a stable code, a message and every field error at once.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backend {

// Report codes (the "code" of the report) and field codes (the "code" of one detail). Clients
// match on these, so they never change meaning; messages are for people and may change.
namespace codes {
inline constexpr const char* kMalformedJson = "MalformedJson";
inline constexpr const char* kInvalidRequest = "InvalidRequest";
inline constexpr const char* kBodyTooLarge = "BodyTooLarge";
inline constexpr const char* kUnauthorized = "Unauthorized";
inline constexpr const char* kForbidden = "Forbidden";
inline constexpr const char* kInvalidCredentials = "InvalidCredentials";
inline constexpr const char* kTooManyAttempts = "TooManyAttempts";
inline constexpr const char* kNotFound = "NotFound";
inline constexpr const char* kMethodNotAllowed = "MethodNotAllowed";
inline constexpr const char* kUnknownFunction = "UnknownFunction";
inline constexpr const char* kCredentialsTaken = "CredentialsTaken";
inline constexpr const char* kCredentialsAlreadySet = "CredentialsAlreadySet";
inline constexpr const char* kDeviceLinkedElsewhere = "DeviceLinkedElsewhere";
inline constexpr const char* kStorageUnavailable = "StorageUnavailable";
inline constexpr const char* kServiceBusy = "ServiceBusy";
inline constexpr const char* kInternalError = "InternalError";

inline constexpr const char* kRequired = "required";
inline constexpr const char* kWrongType = "wrong_type";
inline constexpr const char* kTooShort = "too_short";
inline constexpr const char* kTooLong = "too_long";
inline constexpr const char* kBadCharacters = "bad_characters";
inline constexpr const char* kInvalidFormat = "invalid_format";
inline constexpr const char* kReserved = "reserved";
inline constexpr const char* kOutOfRange = "out_of_range";
inline constexpr const char* kTaken = "taken";
}  // namespace codes

struct FieldError {
    std::string code, message;
};
// Keyed by the field's name as the client shows it: "Username", "Email", "Password", ...
using FieldErrors = std::map<std::string, FieldError>;

// Thrown by a handler and turned into the answer by the service; never escapes it.
struct ApiError {
    int status = 400;
    std::string code, message;
    FieldErrors details{};
    std::optional<int> retryAfterSeconds{};  // also sent as the Retry-After header
    std::vector<std::pair<std::string, std::string>> headers{};

    // {"error": {"code": ..., "message": ..., "details": {"Email": {"code", "message"}}}}
    nlohmann::json ToJson() const;
};

}  // namespace backend

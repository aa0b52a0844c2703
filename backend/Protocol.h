// The names of the wire protocol the game's client and the service share: addresses, JSON
// members, the user-data key and the upload function. Header only: including it links nothing.
#pragma once

#include <string>
#include <string_view>

namespace backend::protocol {

// Addresses. "{...}" marks a segment the caller fills in (see the functions below).
inline constexpr const char* kHealthPath = "/v1/health";
inline constexpr const char* kHealthLivePath = "/v1/health/live";
inline constexpr const char* kHealthReadyPath = "/v1/health/ready";
inline constexpr const char* kMetricsPath = "/metrics";
inline constexpr const char* kLoginDevicePath = "/v1/login/device";
inline constexpr const char* kLoginEmailPath = "/v1/login/email";
inline constexpr const char* kCredentialsPath = "/v1/account/credentials";
inline constexpr const char* kDevicesPath = "/v1/account/devices";
inline constexpr const char* kUserDataPath = "/v1/players/{playerId}/data";
inline constexpr const char* kStatisticsPath = "/v1/players/{playerId}/statistics";
inline constexpr const char* kFunctionPath = "/v1/functions/{name}";

inline std::string UserDataPath(std::string_view playerId) {
    return "/v1/players/" + std::string(playerId) + "/data";
}
inline std::string StatisticsPath(std::string_view playerId) {
    return "/v1/players/" + std::string(playerId) + "/statistics";
}
inline std::string FunctionPath(std::string_view name) {
    return "/v1/functions/" + std::string(name);
}

// Request members.
inline constexpr const char* kDeviceId = "deviceId";
inline constexpr const char* kEmail = "email";
inline constexpr const char* kPassword = "password";
inline constexpr const char* kUsername = "username";
inline constexpr const char* kForce = "force";

// Answer members.
inline constexpr const char* kPlayerId = "playerId";
inline constexpr const char* kSessionToken = "sessionToken";
inline constexpr const char* kExpiresAt = "expiresAt";
inline constexpr const char* kNewlyCreated = "newlyCreated";
inline constexpr const char* kMoved = "moved";
inline constexpr const char* kData = "data";
inline constexpr const char* kValue = "value";
inline constexpr const char* kUpdatedAt = "updatedAt";
inline constexpr const char* kStatistics = "statistics";
inline constexpr const char* kVersion = "version";
inline constexpr const char* kFunctionName = "functionName";
inline constexpr const char* kResult = "result";
inline constexpr const char* kStatisticVersions = "statisticVersions";

// The error report: {"error": {"code", "message", "details": {FIELD: {"code", "message"}}}}.
inline constexpr const char* kError = "error";
inline constexpr const char* kCode = "code";
inline constexpr const char* kMessage = "message";
inline constexpr const char* kDetails = "details";
inline constexpr const char* kRetryAfterSeconds = "retryAfterSeconds";

// Cloud game data: the user-data key the upload writes and the download reads, and the
// server function that writes it with the statistics.
inline constexpr const char* kGameDataKey = "TG_GameData";
inline constexpr const char* kUploadFunction = "UpdatePlayerGameDataAndStats";

}  // namespace backend::protocol

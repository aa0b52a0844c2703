// The published limits of the back-end service: body and field sizes, stored values, lockouts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace backend {

// Every number here is in backend/README.md; change both together.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
inline constexpr int kMaxJsonDepth = 16;

inline constexpr std::size_t kMinUsernameChars = 3;
inline constexpr std::size_t kMaxUsernameChars = 20;
inline constexpr std::size_t kMaxEmailBytes = 254;
inline constexpr std::size_t kMinPasswordBytes = 8;
inline constexpr std::size_t kMaxPasswordBytes = 128;
inline constexpr std::size_t kMaxDeviceIdBytes = 128;
inline constexpr std::size_t kMaxFunctionNameBytes = 64;

inline constexpr std::size_t kMaxGameDataBytes = 4096;
inline constexpr std::size_t kMaxDigitListEntries = 64;
inline constexpr std::int64_t kMaxStatisticValue = 2147483647;

}  // namespace backend

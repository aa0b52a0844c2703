// The shape of the game-data string the game mirrors to the back end, checked before storing.
#pragma once

#include <optional>
#include <string>

#include "backend/ApiError.h"

namespace backend {

inline constexpr int kGameDataFields = 53;
inline constexpr const char* kUserNameMarker = "TGusernameTG";

// The string is 53 fields, each followed by "x", then optionally the user-name marker, the
// name, the marker again and the themes digits (strings from before names and themes existed
// stop after the last "x"). Names the first field that is out of shape, with its number.
std::optional<FieldError> CheckGameDataFormat(const std::string& text);

}  // namespace backend

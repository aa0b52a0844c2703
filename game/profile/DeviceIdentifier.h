// The device identifier: a random id made once per installation and kept in the data folder.
#pragma once

#include <filesystem>
#include <string>

inline constexpr const char* kDeviceIdFileName = "device-id";

// The id kept in dataFolder/device-id, or a new one (32 hex digits from the system's random
// source) written there. A file that does not hold a usable id is replaced, with a warning, so
// the device gets a new account rather than none. When the id cannot be written it serves this
// run only, and the error is logged.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataFolder);

// 1 to 128 characters of A-Z a-z 0-9 - _ . : (what the back end takes).
bool IsUsableDeviceId(const std::string& id);

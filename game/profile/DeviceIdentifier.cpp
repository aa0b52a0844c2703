// The device identifier's file: read it, or make a new random id and keep it.
#include "game/profile/DeviceIdentifier.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"

using engine::Debug;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxDeviceIdLength = 128;
constexpr int kRandomWords = 4;  // 128 bits

std::string NewDeviceId() {
    // Not the engine's generator: that one is seeded for replays, and two installations
    // started with the same seed must still get different ids.
    std::random_device source;
    std::string id;
    for (int i = 0; i < kRandomWords; ++i) {
        char word[9];
        std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(source()));
        id += word;
    }
    return id;
}

}  // namespace

bool IsUsableDeviceId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxDeviceIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == ':';
           });
}

std::string LoadOrCreateDeviceId(const fs::path& dataFolder) {
    const fs::path file = dataFolder / kDeviceIdFileName;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::string error;
        std::optional<std::string> text = engine::ReadFileBytes(file, &error);
        std::string id = text.value_or("");
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        if (IsUsableDeviceId(id)) return id;
        Debug::LogWarning("Device id file \"" + file.string() + "\" " +
                          (text ? "does not hold a usable id" : "cannot be read (" + error + ")") +
                          "; making a new device id, which logs in as a new device");
    }
    const std::string id = NewDeviceId();
    std::string error;
    if (!engine::WriteFileAtomic(file, id + "\n", &error, /*keepBackup=*/false)) {
        Debug::LogError("Device id not kept: " + error +
                        "; this run uses a new id, and the next run will make another");
    }
    return id;
}

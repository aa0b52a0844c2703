// The engine log: every line is kept for tests to inspect and handed to the listeners.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The log belongs to the main thread, but a worker thread that logs is safe: lines are kept
// under a lock and listeners are called one line at a time, never two at once.
class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // A listener may log or remove listeners itself; lines it logs reach every listener too.
    using Listener = std::function<void(const LogEntry&)>;
    static int AddListener(Listener listener);  // returns an id for RemoveListener
    static void RemoveListener(int id);
    [[nodiscard]] static Connection Connect(Listener listener);  // removed when it ends

    static std::vector<LogEntry> Captured();  // every line since the last ClearCaptured
    static void ClearCaptured();
    static bool Contains(std::string_view text);  // any captured line equal to text

    // A long run would otherwise keep every line it ever logged; past the limit the oldest
    // lines are forgotten. Tests clear the capture long before the default is reached.
    static constexpr std::size_t kDefaultCaptureLimit = 200000;
    static void SetCaptureLimit(std::size_t maxLines);

private:
    static void Write(LogLevel level, std::string_view text);
};

}  // namespace engine

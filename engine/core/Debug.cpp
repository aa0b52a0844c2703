// The engine log: the capture for tests and the dispatch to listeners.
#include "engine/core/Debug.h"

#include <deque>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;                    // guards the fields below
    std::recursive_mutex dispatchMutex;  // one line at a time through the listeners
    std::deque<LogEntry> captured;
    std::size_t captureLimit = Debug::kDefaultCaptureLimit;
    std::vector<std::pair<int, Debug::Listener>> listeners;
    int nextListenerId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    LogEntry entry{level, std::string(text)};
    // The dispatch lock is taken before the line is kept, so listeners see lines in the order
    // of the capture even when two threads log at once. It is recursive because a listener
    // may log in turn.
    std::lock_guard dispatchLock(state.dispatchMutex);
    std::vector<std::pair<int, Listener>> listeners;
    {
        std::lock_guard lock(state.mutex);
        state.captured.push_back(entry);
        while (state.captured.size() > state.captureLimit) state.captured.pop_front();
        listeners = state.listeners;
    }
    // Listeners run on a copy, outside the data lock, so they may add or remove listeners.
    for (auto& [id, listener] : listeners) {
        if (listener) listener(entry);
    }
}

int Debug::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextListenerId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

Connection Debug::Connect(Listener listener) {
    const int id = AddListener(std::move(listener));
    return Connection([id] { RemoveListener(id); });
}

std::vector<LogEntry> Debug::Captured() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.captured.begin(), state.captured.end()};
}

void Debug::ClearCaptured() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captured.clear();
}

bool Debug::Contains(std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (const LogEntry& entry : state.captured) {
        if (entry.text == text) return true;
    }
    return false;
}

void Debug::SetCaptureLimit(std::size_t maxLines) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captureLimit = maxLines;
    while (state.captured.size() > state.captureLimit) state.captured.pop_front();
}

}  // namespace engine

// Tests of the engine log: capture, listeners, and logging from worker threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

class DebugTest : public ::testing::Test {
protected:
    // Captured lines are shared by the whole program, so lines left by an earlier test would upset
    // the counts here.
    void SetUp() override { Debug::ClearCaptured(); }
    void TearDown() override {
        // The limit is shared too: the test that lowers it to 3 would otherwise make later ones
        // lose lines.
        Debug::SetCaptureLimit(Debug::kDefaultCaptureLimit);
        Debug::ClearCaptured();
    }
};

TEST_F(DebugTest, CapturedLinesKeepOrderAndLevelAndClearEmptiesThem) {
    Debug::Log("TimeManager script is Ready.");
    Debug::LogWarning("low on coins");
    Debug::LogError("mistake made removing last from historylist");

    // Held in a local vector, so the entries stay readable whatever happens to the capture
    // afterwards.
    const std::vector<LogEntry> lines = Debug::Captured();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "TimeManager script is Ready.");
    EXPECT_EQ(lines[1].level, LogLevel::Warning);
    EXPECT_EQ(lines[2].level, LogLevel::Error);
    EXPECT_EQ(lines[2].text, "mistake made removing last from historylist");

    Debug::ClearCaptured();
    EXPECT_TRUE(Debug::Captured().empty());
    EXPECT_FALSE(Debug::Contains("TimeManager script is Ready."));
}

TEST_F(DebugTest, ContainsMatchesWholeLinesOnly) {
    Debug::Log("Sound: neg1 not found!");
    EXPECT_TRUE(Debug::Contains("Sound: neg1 not found!"));
    EXPECT_FALSE(Debug::Contains("Sound: neg1"));
    // Extra text fails as well as missing text: here a single trailing space.
    EXPECT_FALSE(Debug::Contains("Sound: neg1 not found! "));
}

TEST_F(DebugTest, ListenersHearEveryLineUntilRemoved) {
    std::vector<LogEntry> heard;
    // The listener holds a reference to `heard`, so it has to be removed before that vector goes
    // out of scope.
    const int id = Debug::AddListener([&](const LogEntry& entry) { heard.push_back(entry); });
    Debug::Log("one");
    Debug::LogError("two");
    Debug::RemoveListener(id);
    Debug::Log("three");

    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].text, "one");
    EXPECT_EQ(heard[1].text, "two");
    EXPECT_EQ(heard[1].level, LogLevel::Error);
    EXPECT_TRUE(Debug::Contains("three"));  // the capture does not depend on listeners
}

TEST_F(DebugTest, ListenerMayLogAndRemoveItselfWithoutDeadlock) {
    int calls = 0;
    // Captured by reference because the listener exists before AddListener returns its id. It is
    // first called by the Log below, when `id` has its real value.
    int id = 0;
    id = Debug::AddListener([&](const LogEntry& entry) {
        ++calls;
        if (entry.text == "first") {
            // This call enters the same listener again before the outer call has finished. The
            // echo has a different text, so the nesting stops at one level, with `calls` at 2.
            Debug::Log("echo of first");
            // The listener is taken off the list while its own call is still running.
            Debug::RemoveListener(id);
        }
    });
    Debug::Log("first");
    Debug::Log("second");

    EXPECT_EQ(calls, 2);  // "first", then its echo; removed before "second"
    EXPECT_TRUE(Debug::Contains("echo of first"));
    EXPECT_TRUE(Debug::Contains("second"));
}

TEST_F(DebugTest, WorkerThreadsLoggingAtOnceLoseNoLine) {
    // Atomic because the listener may run on several logging threads at once, where a plain int
    // could lose increments.
    std::atomic<int> heard{0};
    const int id = Debug::AddListener([&](const LogEntry&) { ++heard; });
    // 8 threads of 500 lines make 4000, and all must fit under the default capture limit, which
    // this test leaves alone.
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is copied into each thread, since the loop goes on changing it while the threads
        // run.
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) Debug::Log("t" + std::to_string(t));
        });
    }
    // All threads must be finished before the listener is removed and the totals are read.
    for (std::thread& thread : threads) thread.join();
    Debug::RemoveListener(id);

    EXPECT_EQ(Debug::Captured().size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_EQ(heard.load(), kThreads * kLines);
}

TEST_F(DebugTest, CaptureLimitForgetsTheOldestLines) {
    Debug::SetCaptureLimit(3);
    for (int i = 1; i <= 5; ++i) Debug::Log("line " + std::to_string(i));
    const std::vector<LogEntry> lines = Debug::Captured();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.front().text, "line 3");
    EXPECT_EQ(lines.back().text, "line 5");
}

}  // namespace
}  // namespace engine

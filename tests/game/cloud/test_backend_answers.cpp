// Answers of the back-end client reach their caller only while the client lives.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/MainThreadQueue.h"
#include "game/common/BackendClient.h"

namespace {

using namespace std::chrono_literals;

// Answers every call with a login, on the embedded transport's worker thread.
struct AnsweringBackend : EmbeddedBackend {
    // The fixed 200 reply with a player id and a session token is enough for a login to succeed,
    // so a client that is still alive reports "done".
    BackendReply Handle(const BackendCall&) override {
        return {200, R"({"playerId":"P1","sessionToken":"t"})", {}};
    }
};

// The limit only keeps a broken transport from hanging the test.
bool WaitForPosted(const engine::MainThreadQueue& queue) {
    // Polls every 2 ms and leaves the queue undrained, so the answer is still waiting when this
    // returns true. After 20 seconds without one it gives up and returns false.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (queue.Pending() == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

TEST(BackendAnswers, AnswerPostedBeforeTheClientIsDestroyedIsDroppedWhenDrained) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<BackendTransport>(engine::MainThreadQueue&)> transport;
        const char* answer;  // what a living client hears
    };
    // One transport that succeeds and one that fails, so the success callback and the error
    // callback are both covered.
    const std::vector<Case> cases = {
        {"embedded",
         [](engine::MainThreadQueue& q) {
             return MakeEmbeddedTransport([] { return std::make_unique<AnsweringBackend>(); }, q);
         },
         "done"},
        {"unreachable",
         [](engine::MainThreadQueue& q) { return MakeUnreachableTransport("no", q); }, "failed"},
    };
    for (const Case& c : cases) {
        // The pass with a living client shows that the answer really would be heard; without it,
        // an empty list in the second pass would prove nothing.
        for (const bool destroyFirst : {false, true}) {
            engine::MainThreadQueue queue;
            std::vector<std::string> heard;
            // Declared after the queue and the list, so the client goes first at the end of each
            // pass, while the queue it refers to and the list its callbacks write to still exist.
            auto client = std::make_unique<BackendClient>(c.transport(queue), queue);
            client->LoginWithDevice(
                "device", [&](const BackendLogin&) { heard.push_back("done"); },
                [&](const BackendError&) { heard.push_back("failed"); });
            ASSERT_TRUE(WaitForPosted(queue)) << c.name;
            // The order matters: the answer is already queued when the client goes, and nothing
            // has run it yet. Resetting before the wait would test a different case.
            if (destroyFirst) client.reset();
            queue.Drain();
            if (destroyFirst)
                EXPECT_TRUE(heard.empty()) << c.name << ": an answer ran for a destroyed client";
            else
                EXPECT_EQ(heard, std::vector<std::string>{c.answer}) << c.name;
        }
    }
}

}  // namespace

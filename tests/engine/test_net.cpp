// Tests of the main-thread queue, the HTTP client against a local server, and reachability.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Http.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/net/Reachability.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A one-thread HTTP server on 127.0.0.1 that answers every request with a fixed response,
// or accepts and never answers; it records what it was sent.
class LocalServer {
public:
    // The socket is already listening when the constructor returns, so a client may connect at
    // once and wait in the backlog until Serve accepts it.
    explicit LocalServer(std::string response, bool silent = false)
        : response_(std::move(response)), silent_(silent) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname then writes the chosen one into
        // the same structure.
        address.sin_port = 0;
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listenFd_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started in the constructor's body, when the members declared after thread_, which Serve
        // uses, already exist.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the thread must have ended before its descriptors are closed, and held_
    // has no lock, so only the join makes it readable here. The polls give up after 20 ms, so the
    // flag is soon noticed.
    ~LocalServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listenFd_);
    }

    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy made under the lock, because the server thread may be appending meanwhile.
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd waiting{listenFd_, POLLIN, 0};
            // A timeout or an error leads back to the check of stop_; a plain accept could block
            // for ever and hang the destructor.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            const std::string request = ReadRequest(fd);
            {
                // Recorded before the answer goes out, so a client that holds its response will
                // find its request in Requests(). The inner scope frees the lock before the slow
                // sending.
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            if (silent_) {
                held_.push_back(fd);  // keeps the connection open with no answer
                continue;
            }
            size_t sent = 0;
            while (sent < response_.size()) {
                // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
                // that has gone away into an error return instead of a SIGPIPE that would end the
                // test process.
                const ssize_t n =
                    ::send(fd, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(fd);
        }
    }

    // The header block and as much body as Content-Length announces.
    std::string ReadRequest(int fd) {
        std::string data;
        char buffer[4096];
        // npos means the end of the headers has not been seen yet.
        size_t wanted = std::string::npos;
        while (!stop_) {
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // The peer closed or the read failed; whatever has arrived so far is returned.
            if (n <= 0) break;
            data.append(buffer, static_cast<size_t>(n));
            // Searches all the data gathered so far, because the blank line may be split between
            // two reads.
            const size_t end = data.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            if (wanted == std::string::npos) {
                size_t bodyLength = 0;
                // The name with its colon and space is 16 characters long, and std::stoul stops at
                // the line break after the digits. A match beyond `end` belongs to the body and is
                // ignored.
                const size_t at = data.find("Content-Length: ");
                if (at != std::string::npos && at < end)
                    bodyLength = std::stoul(data.substr(at + 16));
                // The 4 is the blank line's own length: a 15-byte body makes the request complete
                // at end + 19 bytes.
                wanted = end + 4 + bodyLength;
            }
            if (data.size() >= wanted) break;
        }
        return data;
    }

    std::string response_;
    bool silent_;
    int listenFd_ = -1;
    int port_ = 0;
    // Atomic because the destructor's thread sets it while the server thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
    // Touched by the server thread alone until it has been joined.
    std::vector<int> held_;
};

// Each line in extraHeaders must bring its own line break, since the next header follows directly.
// Content-Length is computed from the body, and Connection: close matches a server that closes
// after one answer.
std::string Response(int status, const std::string& reason, const std::string& extraHeaders,
                     const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

// Waits for the worker to post a result; the limit only keeps a broken client from hanging
// the test, it is not a speed goal.
bool WaitForPosted(const MainThreadQueue& queue, size_t count = 1) {
    // The steady clock ignores changes to the system time, which could otherwise cut the wait
    // short or stretch it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Only counts what is queued; nothing runs here, so callers can still check that delivery has
    // not happened.
    while (queue.Pending() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A port nothing listens on: bound, then closed again.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The port has to be read before the close, as the descriptor cannot be asked afterwards.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST(MainThreadQueue, DrainRunsPostedWorkInOrderAndLeavesNewWorkForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Post([&] { order.push_back(1); });
    queue.Post([&] {
        order.push_back(2);
        // Posts from inside a running callback, which would deadlock if Drain held an ordinary
        // mutex while running it.
        queue.Post([&] { order.push_back(4); });
    });
    queue.Post([&] { order.push_back(3); });
    EXPECT_EQ(queue.Pending(), 3u);
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Pending(), 1u);
    queue.Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MainThreadQueue, WorkPostedFromManyThreadsAllArrives) {
    MainThreadQueue queue;
    int total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            // `total` needs no lock: the threads only post the increments, and all of them run in
            // Drain on this thread.
            for (int i = 0; i < 1000; ++i) queue.Post([&] { ++total; });
        });
    }
    // Joining first guarantees that all 8 * 1000 posts are in the queue before the single Drain.
    for (auto& thread : threads) thread.join();
    queue.Drain();
    EXPECT_EQ(total, 8000);
}

TEST(MainThreadQueue, ThrowingCallbackKeepsTheRestQueued) {
    MainThreadQueue queue;
    bool ranLater = false;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ranLater = true; });
    EXPECT_THROW(queue.Drain(), std::runtime_error);
    EXPECT_FALSE(ranLater);
    // The callback that threw must be gone by now, or this Drain would throw again before reaching
    // the second one.
    queue.Drain();
    EXPECT_TRUE(ranLater);
}

TEST(HttpClient, GetDeliversStatusHeadersAndBodyOnlyWhenTheMainThreadDrains) {
    // The same header comes twice in different letter case, to test how names are matched and
    // values combined.
    LocalServer server(Response(200, "OK",
                                "Date: Sun, 03 Mar 2024 14:05:09 GMT\r\nX-Split-Value: a\r\n"
                                "x-split-value: b\r\n",
                                "hello"));
    MainThreadQueue queue;
    HttpClient client(queue);
    int calls = 0;
    HttpResponse got;
    std::thread::id ranOn;
    client.Get(server.Url("/time"), [&](const HttpResponse& response) {
        ++calls;
        got = response;
        ranOn = std::this_thread::get_id();
    });

    ASSERT_TRUE(WaitForPosted(queue));
    EXPECT_EQ(calls, 0);  // finished on the worker, but not delivered yet
    queue.Drain();

    ASSERT_EQ(calls, 1);
    // The callback must run on the thread that drains, not on the one that did the transfer.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "hello");
    // Header names are looked up in lower case, and repeated ones are joined in order of arrival
    // with a comma: a and b become "a, b".
    ASSERT_TRUE(got.headers.count("date"));
    EXPECT_EQ(got.headers.at("date"), "Sun, 03 Mar 2024 14:05:09 GMT");
    EXPECT_EQ(got.headers.at("x-split-value"), "a, b");
    EXPECT_FALSE(got.headers.count("Date"));
    ASSERT_EQ(server.Requests().size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(server.Requests()[0].rfind("GET /time HTTP/1.1\r\n", 0), 0u);
}

TEST(HttpClient, ManyRequestsAtOnceEachGetTheirAnswer) {
    LocalServer server(Response(200, "OK", "", "x"));
    MainThreadQueue queue;
    HttpClient client(queue);
    int answered = 0;
    // The server handles one connection at a time; the rest wait in its backlog of 16, so six at
    // once fit.
    for (int i = 0; i < 6; ++i) {
        client.Get(server.Url("/" + std::to_string(i)), [&](const HttpResponse& response) {
            if (response.ok()) ++answered;
        });
    }
    ASSERT_TRUE(WaitForPosted(queue, 6));
    queue.Drain();
    EXPECT_EQ(answered, 6);
}

TEST(HttpClient, ErrorStatusIsAResponseNotATransportError) {
    LocalServer server(Response(404, "Not Found", "Date: Sun, 03 Mar 2024 14:05:09 GMT\r\n", "no"));
    const HttpResponse response = HttpClient::SendBlocking({.url = server.Url("/missing")});
    EXPECT_EQ(response.status, 404);
    // `error` is for failures of the transfer itself; a 404 was delivered properly, and only ok()
    // and the status show it.
    EXPECT_TRUE(response.error.empty()) << response.error;
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.headers.at("date"), "Sun, 03 Mar 2024 14:05:09 GMT");
}

TEST(HttpClient, PostSendsMethodHeadersAndBody) {
    LocalServer server(Response(201, "Created", "", "{}"));
    HttpRequest request;
    request.method = "POST";
    request.url = server.Url("/api/login");
    request.headers = {{"Content-Type", "application/json"}, {"X-Session", "abc"}};
    request.body = R"({"device":"d1"})";
    const HttpResponse response = HttpClient::SendBlocking(request);
    EXPECT_EQ(response.status, 201);
    ASSERT_EQ(server.Requests().size(), 1u);
    // Safe to index because the size was asserted just above; the copy keeps the text for all the
    // checks below.
    const std::string sent = server.Requests()[0];
    EXPECT_EQ(sent.rfind("POST /api/login HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("Content-Type: application/json\r\n"), std::string::npos) << sent;
    EXPECT_NE(sent.find("X-Session: abc\r\n"), std::string::npos) << sent;
    // The body must be the last bytes sent, unchanged, so the tail of the same length is compared.
    EXPECT_EQ(sent.substr(sent.size() - request.body.size()), request.body);
}

TEST(HttpClient, HeaderWithALineBreakIsRefusedBeforeAnythingIsSent) {
    LocalServer server(Response(200, "OK", "", ""));
    HttpRequest request;
    request.url = server.Url();
    // Copied as it stands, this value would end its own header and start a second one named
    // X-Injected.
    request.headers = {{"X-Name", "value\r\nX-Injected: yes"}};
    const HttpResponse response = HttpClient::SendBlocking(request);
    EXPECT_FALSE(response.ok());
    EXPECT_FALSE(response.error.empty());
    // The request must fail before it reaches the server, not merely be reported as failed
    // afterwards.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpClient, UnreachableAddressGivesAnErrorNotAHang) {
    MainThreadQueue queue;
    HttpClient client(queue);
    HttpResponse got;
    int calls = 0;
    client.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/",
               [&](const HttpResponse& response) {
                   ++calls;
                   got = response;
               });
    ASSERT_TRUE(WaitForPosted(queue));
    queue.Drain();
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(got.ok());
    // Status 0 means that no HTTP response was received at all.
    EXPECT_EQ(got.status, 0);
    EXPECT_FALSE(got.error.empty());
}

TEST(HttpClient, ServerThatNeverAnswersTimesOut) {
    // The connection is accepted and then held open, so neither a refusal nor a close ends the
    // wait; only the timeout can.
    LocalServer server("", /*silent=*/true);
    HttpRequest request;
    request.url = server.Url();
    request.timeoutSeconds = 0.3;
    const HttpResponse response = HttpClient::SendBlocking(request);
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
}

TEST(HttpClient, OnlyHttpAndHttpsAreSpoken) {
    const HttpResponse response = HttpClient::SendBlocking({.url = "file:///etc/hostname"});
    EXPECT_FALSE(response.ok());
    // An empty body shows that nothing was read from the local file.
    EXPECT_TRUE(response.body.empty());
    EXPECT_FALSE(response.error.empty());
}

TEST(HttpClient, ResultsOfADestroyedClientAreDroppedWhenDrained) {
    LocalServer server(Response(200, "OK", "", "late"));
    MainThreadQueue queue;
    bool called = false;
    {
        HttpClient client(queue);
        client.Get(server.Url(), [&](const HttpResponse&) { called = true; });
        // The result is already in the queue when the client goes out of scope, so the later Drain
        // meets a callback whose client is gone.
        ASSERT_TRUE(WaitForPosted(queue));
    }
    queue.Drain();
    EXPECT_FALSE(called);
}

TEST(HttpClient, DestroyingTheClientAbandonsRequestsInFlight) {
    LocalServer server("", /*silent=*/true);
    // Declared outside the inner scope because the client uses the queue and must be destroyed
    // first.
    MainThreadQueue queue;
    bool called = false;
    {
        HttpClient client(queue);
        HttpRequest request;
        request.url = server.Url();
        request.timeoutSeconds = 120;  // the destructor must not wait for this
        client.Send(request, [&](const HttpResponse&) { called = true; });
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // Waits until the server has recorded the request, so that the client is destroyed with a
        // transfer really under way and not before it began.
        while (server.Requests().empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_EQ(server.Requests().size(), 1u);
    }
    queue.Drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(queue.Pending(), 0u);
}

class ReachabilityTest : public ::testing::Test {
protected:
    // Both settings are static and would carry over into later tests, so they are reset after each
    // one, even after a failed ASSERT.
    void TearDown() override {
        Reachability::ForceOffline(false);
        Reachability::SetProbe(nullptr);
    }
};

TEST_F(ReachabilityTest, ForcedOfflineWinsOverEveryCheck) {
    // The probe keeps saying yes throughout, so the false below can come only from the forced
    // state.
    Reachability::SetProbe([] { return true; });
    EXPECT_TRUE(Reachability::InternetReachable());
    Reachability::ForceOffline(true);
    EXPECT_TRUE(Reachability::IsForcedOffline());
    EXPECT_FALSE(Reachability::InternetReachable());
    Reachability::ForceOffline(false);
    EXPECT_TRUE(Reachability::InternetReachable());
}

TEST_F(ReachabilityTest, ProbeDecidesAndNullRestoresTheInterfaceCheck) {
    Reachability::SetProbe([] { return false; });
    EXPECT_FALSE(Reachability::InternetReachable());
    Reachability::SetProbe(nullptr);
    // Whether the machine has a network is unknown here, so the two answers are compared with each
    // other instead of with a fixed value.
    EXPECT_EQ(Reachability::InternetReachable(), Reachability::HasNetworkInterface());
}

TEST_F(ReachabilityTest, ConnectCheckTellsAListeningServerFromAClosedPort) {
    LocalServer server(Response(200, "OK", "", ""));
    EXPECT_TRUE(Reachability::CanConnect(server.Url(), 5));
    EXPECT_FALSE(
        Reachability::CanConnect("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5));
    // The server is still listening and was reachable a moment ago, so only the forced state can
    // make this fail.
    Reachability::ForceOffline(true);
    EXPECT_FALSE(Reachability::CanConnect(server.Url(), 5));
}

}  // namespace
}  // namespace engine

// The service over real HTTP on a loopback port: the same answers, the refusals in the service's
// report, and connections that are idle, slow or too many never stall anyone else.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "BackendTestSupport.h"
#include "backend/ApiError.h"
#include "backend/HttpServer.h"
#include "backend/Limits.h"

namespace backend {
namespace {

// A raw TCP client, for what a library client would never send: half a header, no body, idling.
class RawSocket {
public:
    // A constructor cannot use ASSERT, which returns from the function, so the outcome of connect
    // is kept for Connected().
    explicit RawSocket(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Leaves -1 behind, so the moved-from destructor closes nothing. A vector of sockets needs
    // this move when it grows, since copying is deleted.
    RawSocket(RawSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    RawSocket(const RawSocket&) = delete;

    bool Connected() const { return connected_; }
    void Send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error here; without it SIGPIPE
        // would end the whole test process. A failed ASSERT leaves this method, not the test that
        // called it.
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Everything that arrives until the peer closes or `wait` passes with nothing new; `closed`
    // tells which.
    std::string Receive(std::chrono::milliseconds wait, bool* closed = nullptr,
                        const std::string& until = "") {
        std::string got;
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            // The wait starts anew for each chunk, so it limits the silence between chunks and not
            // the whole call.
            if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) break;
            char chunk[4096];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            // Zero is an orderly close, a negative value an error such as a reset; both count as
            // closed.
            if (n <= 0) {
                if (closed) *closed = true;
                return got;
            }
            got.append(chunk, static_cast<std::size_t>(n));
            // Searches all that has arrived, since the marker may be split over two chunks. Bytes
            // after the marker can already be in the result, so a caller must not expect it to end
            // there.
            if (!until.empty() && got.find(until) != std::string::npos) break;
        }
        if (closed) *closed = false;
        return got;
    }
    // One whole answer (header and a JSON body ending in "}}" or "}").
    std::string Answer(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
        // Reads up to the blank line first, then uses Content-Length to learn how much is still
        // due. An answer without that header is returned as it stands.
        std::string got = Receive(wait, nullptr, "\r\n\r\n");
        const std::size_t end = got.find("\r\n\r\n");
        if (end == std::string::npos) return got;
        const std::size_t length = got.find("Content-Length: ");
        if (length == std::string::npos) return got;
        // 16 is the length of "Content-Length: ". stoul stops at the first character that is no
        // digit, so the headers that follow do no harm.
        const std::size_t body = std::stoul(got.substr(length + 16));
        // The whole answer is the header, the four bytes of the blank line and the body: with end
        // at 120 and a body of 30 bytes, 154.
        while (got.size() < end + 4 + body) {
            const std::string more = Receive(wait, nullptr);
            if (more.empty()) break;
            got += more;
        }
        return got;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// In "HTTP/1.1 200 OK" the status is at offsets 9 to 11, hence at least 12 characters. Anything
// else gives 0, so a missing answer fails a comparison instead of throwing.
int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

// Gives null without a blank line, and a discarded value when the body is not JSON, as exceptions
// are switched off in parse.
nlohmann::json BodyOf(const std::string& answer) {
    const std::size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? nlohmann::json()
                                    : nlohmann::json::parse(answer.substr(end + 4), nullptr, false);
}

class HttpServerTest : public testing::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // A skip in the base class returns from its own SetUp only, so this one has to ask before
        // it builds a service.
        if (IsSkipped()) return;
        service_ = NewService();
    }
    // Binds on the test's thread, so port_ is set before any client reads it; Run blocks and gets
    // a thread of its own. Before a second Start the old thread must be joined, because assigning
    // to a joinable std::thread terminates the process.
    void Start(HttpOptions options = Small()) {
        server_ = std::make_unique<HttpServer>(*service_, std::move(options));
        port_ = server_->Bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->Run(); });
    }
    // Stops the server before destroying it, and destroys it before the service it was built on.
    void TearDown() override {
        StopServer();
        server_.reset();
        service_.reset();
        StorageTest::TearDown();
    }
    // May run twice in one test, once from the body and again from TearDown. Stop is then called
    // on a server whose Run has already returned, and must bear that.
    void StopServer() {
        if (server_) server_->Stop();
        if (thread_.joinable()) thread_.join();
    }
    // Four workers: a stall of any one of them would show at once.
    static HttpOptions Small() {
        HttpOptions options;
        options.workers = 4;
        return options;
    }
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        // Generous: only a stalled server is this slow.
        client.set_read_timeout(10, 0);
        client.set_connection_timeout(10, 0);
        return client;
    }

    std::unique_ptr<Service> service_;
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
};
TG_STORAGE_SUITE(HttpServerTest);

// Needs a result that holds an answer, so callers first check it with ASSERT_TRUE.
nlohmann::json ErrorOf(const httplib::Result& result) {
    return nlohmann::json::parse(result->body)["error"];
}

TEST_P(HttpServerTest, AnswersArriveAsJsonWithTheCallersAddress) {
    Start();
    auto client = Client();
    auto login = client.Post("/v1/login/device", R"({"deviceId":"phone-1"})", "application/json");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200) << login->body;
    EXPECT_EQ(login->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_FALSE(login->get_header_value("X-Request-Id").empty());
    const auto body = nlohmann::json::parse(login->body);

    const httplib::Headers auth = {
        {"Authorization", "Bearer " + body["sessionToken"].get<std::string>()}};
    // Linking a device leaves an audit row with the caller's address, which is how the test sees
    // what address the server passed on.
    auto link =
        client.Post("/v1/account/devices", auth, R"({"deviceId":"phone-2"})", "application/json");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->status, 200) << link->body;
    const auto audit = service_->GetStore().ReadLinkAudit("phone-2");
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0].peer, "127.0.0.1");

    auto wrongMethod = client.Delete("/v1/health");
    ASSERT_TRUE(wrongMethod);
    EXPECT_EQ(wrongMethod->status, 405);
    EXPECT_EQ(wrongMethod->get_header_value("Allow"), "GET");
    EXPECT_EQ(ErrorOf(wrongMethod)["code"], codes::kMethodNotAllowed);
}

TEST_P(HttpServerTest, OversizeAndMalformedBodiesGetTheReport) {
    Start();
    auto client = Client();
    // One byte over the limit. The content is not JSON either, so a 413 and not a 400 shows that
    // the size is judged first.
    const std::string big(kMaxBodyBytes + 1, ' ');
    auto oversize = client.Post("/v1/login/device", big, "application/json");
    ASSERT_TRUE(oversize);
    EXPECT_EQ(oversize->status, 413);
    EXPECT_EQ(ErrorOf(oversize)["code"], codes::kBodyTooLarge);

    auto malformed = client.Post("/v1/login/device", "{\"deviceId\"", "application/json");
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->status, 400);
    EXPECT_EQ(ErrorOf(malformed)["code"], codes::kMalformedJson);
}

// What the README promises for requests at the edge of HTTP.
TEST_P(HttpServerTest, BodilessRequestsAndTheConnectionAfterA413) {
    Start();
    {
        RawSocket socket(port_);
        // Neither Content-Length nor a body: the server must take the body as empty and answer,
        // not wait for more.
        socket.Send("POST /v1/login/device HTTP/1.1\r\nHost: t\r\n\r\n");
        const std::string answer = socket.Answer();
        EXPECT_EQ(StatusOf(answer), 400) << answer;
        EXPECT_EQ(BodyOf(answer)["error"]["code"], codes::kMalformedJson);
        // The connection stays usable.
        socket.Send("PUT /v1/health HTTP/1.1\r\nHost: t\r\n\r\n");
        const std::string put = socket.Answer();
        EXPECT_EQ(StatusOf(put), 405) << put;
        EXPECT_NE(put.find("Allow: GET"), std::string::npos) << put;
    }
    {
        // Refused on its header alone: the answer arrives although the body never does, then
        // the connection closes.
        RawSocket socket(port_);
        socket.Send(
            "POST /v1/login/device HTTP/1.1\r\nHost: t\r\nContent-Length: 10000000\r\n\r\n");
        const std::string answer = socket.Answer();
        EXPECT_EQ(StatusOf(answer), 413) << answer;
        EXPECT_EQ(BodyOf(answer)["error"]["code"], codes::kBodyTooLarge);
        // The body announced could still arrive, and on a connection kept open its bytes would be
        // read as the next request. So this refusal has to close, unlike the 400 above.
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
        bool closed = false;
        socket.Receive(std::chrono::seconds(10), &closed);
        EXPECT_TRUE(closed);
    }
}

TEST_P(HttpServerTest, ContinueBeforeTheBodyAndOversizeHeaders) {
    Start();
    {
        RawSocket socket(port_);
        const std::string body = R"({"deviceId":"careful-phone"})";
        // With this header a client holds its body back until the server says to go on. A server
        // that kept silent would leave both sides waiting.
        socket.Send(
            "POST /v1/login/device HTTP/1.1\r\nHost: t\r\nExpect: 100-continue\r\n"
            "Content-Length: " +
            std::to_string(body.size()) + "\r\n\r\n");
        // The interim answer is a header alone, so reading stops at its blank line; the real
        // answer follows after the body.
        const std::string go = socket.Receive(std::chrono::seconds(10), nullptr, "\r\n\r\n");
        EXPECT_EQ(StatusOf(go), 100) << go;
        socket.Send(body);
        EXPECT_EQ(StatusOf(socket.Answer()), 200);
    }
    {
        RawSocket socket(port_);
        // A header of more than 20000 bytes has to be refused with a proper report, not with a
        // bare close.
        socket.Send("GET /v1/health HTTP/1.1\r\nHost: t\r\nX-Padding: " + std::string(20000, 'x') +
                    "\r\n\r\n");
        const std::string answer = socket.Answer();
        EXPECT_EQ(StatusOf(answer), 431) << answer.substr(0, 200);
        EXPECT_EQ(BodyOf(answer)["error"]["code"], codes::kInvalidRequest);
    }
}

TEST_P(HttpServerTest, IdleAndSlowConnectionsDelayNobody) {
    Start();
    // Holds every connection open until the test ends; the destructors close them.
    std::vector<RawSocket> sockets;
    // With the 80 below this makes 280 connections against four workers. If a waiting connection
    // took up a worker, the requests after these loops would get no answer.
    for (int i = 0; i < 200; ++i) {
        sockets.emplace_back(port_);
        ASSERT_TRUE(sockets.back().Connected());
    }
    for (int i = 0; i < 40; ++i) {  // half a header
        sockets.emplace_back(port_);
        sockets.back().Send("POST /v1/login/device HTTP/1.1\r\nHost: t\r\n");
    }
    for (int i = 0; i < 40; ++i) {  // a header, and a body that stops short
        sockets.emplace_back(port_);
        sockets.back().Send(
            "POST /v1/login/device HTTP/1.1\r\nHost: t\r\nContent-Length: 100\r\n\r\n{\"dev");
    }
    auto client = Client();
    for (int i = 0; i < 5; ++i) {
        auto health = client.Get("/v1/health");
        ASSERT_TRUE(health) << "health did not answer with 280 slow connections open";
        EXPECT_EQ(health->status, 200);
    }
    // A health check might pass without the database, so a login shows that full requests get
    // through too.
    auto login = client.Post("/v1/login/device", R"({"deviceId":"p"})", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
}

// On SQLite what never waits runs on the event threads: a request does not queue behind workers
// that all wait (here the only one, for a commit the disk holds back).
TEST_P(HttpServerTest, RequestsThatNeverWaitDoNotQueueBehindBusyWorkers) {
    if (IsPostgres()) GTEST_SKIP() << "every request to a database server runs on a worker";
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, syncing = false;  // the login below goes through
    DatabaseOptions options = Options();
    // Reports through syncing that a sync has begun, then sleeps while held is true. The wait
    // releases the mutex, so the test can clear held.
    options.sqliteWalSync = [&](int fd) {
        std::unique_lock lock(mutex);
        syncing = true;
        changed.notify_all();
        changed.wait(lock, [&] { return !held; });
        return ::fdatasync(fd);
    };
    // Replaces the service from SetUp with one that uses the hook. It must happen before Start,
    // which builds the server on *service_.
    service_ =
        std::make_unique<Service>(OpenDatabase(Url(), options), clock_, testing::TestConfig());
    const testing::Login login = testing::DeviceLogin(*service_, "phone");
    HttpOptions http = Small();
    // With a single worker, one waiting request is enough to occupy them all.
    http.workers = 1;
    http.ioThreads = 2;
    Start(http);
    {
        std::lock_guard lock(mutex);
        held = true;
        // The login's own commit may have set this already; left true, the wait below would pass
        // before the link request reached the disk.
        syncing = false;
    }
    // Linking a device waits on its worker for its commit, which waits for the disk.
    std::thread linker([&] {
        auto client = Client();
        client.Post("/v1/account/devices", {{"Authorization", "Bearer " + login.token}},
                    R"({"deviceId":"tablet"})", "application/json");
    });
    {
        std::unique_lock lock(mutex);
        // From here on the worker is known to be stuck in its commit, so the next request really
        // tests the queue.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return syncing; }));
    }
    auto client = Client();
    // The disk is released only after this request returns. If it queued behind the worker, the
    // time limit makes it fail instead of waiting on a release that cannot come.
    client.set_read_timeout(2, 0);  // far longer than an answer takes; the worker waits on
    auto live = client.Get("/v1/health/live");
    {
        std::lock_guard lock(mutex);
        held = false;
    }
    changed.notify_all();
    linker.join();
    // Checked after the join, because returning from the test with a joinable thread would
    // terminate the process.
    ASSERT_TRUE(live) << "liveness queued behind the waiting worker";
    EXPECT_EQ(live->status, 200);
}

TEST_P(HttpServerTest, LateHeadersAndBodiesAreCutOff) {
    HttpOptions options = Small();
    // Both limits are far below the 10 seconds that Receive allows, so a server that ignored them
    // would be noticed.
    options.headerTimeout = std::chrono::milliseconds(300);
    options.bodyTimeout = std::chrono::milliseconds(300);
    Start(options);
    RawSocket header(port_);
    // The blank line that would end the header is left out, so the header limit applies. The
    // second socket sends one byte of 50 and meets the body limit.
    header.Send("GET /v1/health HTTP/1.1\r\nHost: t\r\n");
    RawSocket body(port_);
    body.Send("POST /v1/login/device HTTP/1.1\r\nHost: t\r\nContent-Length: 50\r\n\r\n{");
    for (RawSocket* socket : {&header, &body}) {
        bool closed = false;
        const std::string got = socket->Receive(std::chrono::seconds(10), &closed);
        EXPECT_TRUE(closed) << "a late request must end its connection";
        // A late request gets no report, just the close.
        EXPECT_TRUE(got.empty()) << got;
    }
}

TEST_P(HttpServerTest, ConnectionsOverTheCapAreRefusedClearly) {
    HttpOptions options = Small();
    options.maxConnections = 3;
    Start(options);
    std::vector<RawSocket> held;
    for (int i = 0; i < 3; ++i) {
        held.emplace_back(port_);
        held.back().Send("GET /v1/health HTTP/1.1\r\nHost: t\r\n\r\n");
        // A finished connect shows only that the kernel took the connection. An answer shows that
        // the server has counted it, so the next one is surely the fourth.
        ASSERT_EQ(StatusOf(held.back().Answer()), 200);  // registered and kept alive
    }
    RawSocket extra(port_);
    bool closed = false;
    // Nothing is sent first: the refusal comes on connecting, without a request to answer.
    const std::string refusal = extra.Receive(std::chrono::seconds(10), &closed);
    EXPECT_EQ(StatusOf(refusal), 503) << refusal;
    EXPECT_NE(refusal.find("Retry-After: 1"), std::string::npos);
    EXPECT_EQ(BodyOf(refusal)["error"]["code"], codes::kServiceBusy);
    EXPECT_TRUE(closed);

    held.clear();  // room again once connections close
    // The server notices closed connections in its own time. This allows 100 tries of 20 ms, about
    // two seconds, before the new client connects.
    for (int attempt = 0; attempt < 100 && server_->OpenConnections() != 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto client = Client();
    auto health = client.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_P(HttpServerTest, StopClosesIdleConnectionsAtOnceAndFinishesRequestsInFlight) {
    Start();  // idle keep-alive connections may wait 60 s by default
    std::vector<RawSocket> idle;
    for (int i = 0; i < 20; ++i) {
        idle.emplace_back(port_);
        idle.back().Send("GET /v1/health HTTP/1.1\r\nHost: t\r\n\r\n");
        ASSERT_EQ(StatusOf(idle.back().Answer()), 200);
    }
    // A request whose header is in and whose body is on its way when the stop comes.
    RawSocket inFlight(port_);
    const std::string body = R"({"deviceId":"late-phone"})";
    inFlight.Send("POST /v1/login/device HTTP/1.1\r\nHost: t\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\n\r\n");
    // 21 is the 20 idle connections and the one in flight. Stopping before the server has taken
    // the last one could drop it unserved and prove nothing.
    for (int attempt = 0; attempt < 100 && server_->OpenConnections() != 21; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(server_->OpenConnections(), 21u);
    // Must return without waiting for open requests: the body that lets the last one finish is
    // sent further down, by this same thread.
    server_->Stop();
    for (RawSocket& socket : idle) {
        bool closed = false;
        socket.Receive(std::chrono::seconds(10), &closed);
        EXPECT_TRUE(closed) << "an idle connection must close when the server stops";
    }
    inFlight.Send(body);
    const std::string answer = inFlight.Answer();
    EXPECT_EQ(StatusOf(answer), 200) << answer;
    // The answer itself tells the client not to send another request on this connection.
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    // TearDown later finds the thread no longer joinable and skips its own join.
    thread_.join();  // Run returns once the last request is answered
}

TEST_P(HttpServerTest, ForwardedForCountsOnlyFromATrustedProxy) {
    struct Case {
        const char* what;
        std::vector<std::string> trusted;
        std::string forwardedFor;
        std::string expectedPeer;
    };
    const std::vector<Case> cases = {
        {"untrusted peer: the header is ignored", {}, "203.0.113.9", "127.0.0.1"},
        {"trusted proxy: its client", {"127.0.0.1"}, "203.0.113.9", "203.0.113.9"},
        {"a client's own forged hop is not believed",
         {"127.0.0.1"},
         "198.51.100.7, 203.0.113.9",
         "203.0.113.9"},
        {"trusted hops are skipped",
         {"127.0.0.1", "10.0.0.2"},
         "203.0.113.9, 10.0.0.2",
         "203.0.113.9"},
        {"a malformed list names nobody", {"127.0.0.1"}, "not-an-address", "127.0.0.1"},
    };
    // The cases share one database, so each needs fresh device ids; a reused one would break the
    // count of one audit row.
    int device = 0;
    for (const Case& c : cases) {
        HttpOptions options = Small();
        options.trustedProxies = c.trusted;
        // The trusted proxies are handed over when the server is built, so each case starts its
        // own.
        Start(options);
        auto client = Client();
        const std::string id = "fwd-" + std::to_string(++device);
        auto login =
            client.Post("/v1/login/device", {{"X-Forwarded-For", c.forwardedFor}},
                        nlohmann::json{{"deviceId", id + "-a"}}.dump(), "application/json");
        ASSERT_TRUE(login);
        const std::string token = nlohmann::json::parse(login->body)["sessionToken"];
        auto link =
            client.Post("/v1/account/devices",
                        {{"X-Forwarded-For", c.forwardedFor}, {"Authorization", "Bearer " + token}},
                        nlohmann::json{{"deviceId", id}}.dump(), "application/json");
        ASSERT_TRUE(link);
        const auto audit = service_->GetStore().ReadLinkAudit(id);
        ASSERT_EQ(audit.size(), 1u) << c.what;
        EXPECT_EQ(audit[0].peer, c.expectedPeer) << c.what;
        // Joins the old thread and drops the old server before the next case calls Start.
        StopServer();
        server_.reset();
    }
}

TEST_P(HttpServerTest, MetricsAndTheAccessLog) {
    Metrics metrics;
    std::mutex logMutex;
    std::vector<std::string> lines;
    HttpOptions options = Small();
    options.metrics = &metrics;
    options.accessLog = [&](const std::string& line) {
        // Log lines can come from the server's threads while the test runs, so the vector needs a
        // lock.
        std::lock_guard lock(logMutex);
        lines.push_back(line);
    };
    Start(options);
    auto client = Client();
    // Calls the service directly, not over HTTP, so it leaves no access log line and the data
    // request below is the first one logged.
    const auto login = testing::DeviceLogin(*service_, "metrics-phone");
    auto data = client.Get("/v1/players/" + login.playerId + "/data?secret=1",
                           {{"Authorization", "Bearer " + login.token}});
    ASSERT_TRUE(data);
    ASSERT_EQ(data->status, 200);
    auto scraped = client.Get("/metrics");
    ASSERT_TRUE(scraped);
    EXPECT_EQ(scraped->status, 200);
    const std::string text = scraped->body;
    // The route label is the pattern, not the path requested: with player ids in it, each player
    // would add a time series of its own.
    EXPECT_NE(text.find("tollgrove_http_requests_total{route=\"/v1/players/{playerId}/data\","
                        "status=\"200\"} 1"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("tollgrove_http_request_duration_seconds_count{route=\"/v1/players/"
                        "{playerId}/data\"} 1"),
              std::string::npos);
    // The trailing space is where the value begins, so a name matches in full and not as the start
    // of a longer one. Which database gauge exists depends on the storage in use.
    for (const char* name :
         {"tollgrove_password_hash_queued ", "tollgrove_http_requests_queued ",
          "tollgrove_http_connections_open ", "tollgrove_login_lockouts_total ",
          IsPostgres() ? "tollgrove_db_connections_leased " : "tollgrove_db_writes_queued "}) {
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }

    StopServer();  // the log and the metrics are this test's own: nothing may write them after
    std::lock_guard lock(logMutex);
    ASSERT_FALSE(lines.empty());
    const std::string& line = lines.front();
    // rfind with position 0 tests for a prefix: the line starts with the request id the client was
    // given, then the peer's address and the method.
    EXPECT_EQ(line.rfind(data->get_header_value("X-Request-Id") + " 127.0.0.1 \"GET ", 0), 0u)
        << line;
    EXPECT_NE(line.find(" 200 "), std::string::npos) << line;
    // The request carried "secret" in its query and the session token in a header; neither may
    // reach the log.
    EXPECT_EQ(line.find("secret"), std::string::npos) << "no query in the log: " << line;
    EXPECT_EQ(line.find(login.token), std::string::npos);
}

}  // namespace
}  // namespace backend

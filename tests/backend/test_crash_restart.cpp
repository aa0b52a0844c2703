// A service killed with SIGKILL right after acknowledged writes restarts with all of them, and
// nobody hears of a commit (its writer, nor a reader that saw it) before it is on disk.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <future>
#include <mutex>

#include "BackendTestSupport.h"
#include "backend/HttpServer.h"

namespace backend {
namespace {

// Checks that acknowledged writes outlive a killed process, and that answers wait for the disk.
// The crash test forks a child that serves the test's database over HTTP, writes to it through
// Post, kills it, and opens the same database in the parent with a new Service. The durability
// tests stay in one process: HeldDisk stands in for the WAL's fsync, Send starts a request without
// blocking, and the test watches which futures resolve. The order counts in both: the child must
// be dead before the parent looks, and Hold or Fail comes after the logins, which need a working
// disk.
class CrashRestartTest : public testing::StorageTest {
protected:
    // Forks a child that serves this test's database on a free loopback port; returns the port.
    int StartServerProcess() {
        // The child learns its port at run time, so it has to send the number back. This pipe
        // carries it, as one raw int.
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        // If fork fails, child_ is -1 and nobody writes to the pipe: the read below meets end of
        // file and the method returns -1.
        child_ = ::fork();
        if (child_ == 0) {
            ::close(fds[0]);
            int port = -1;
            try {
                // Statics outlive the try block, and _exit skips their destructors, so nothing is
                // shut down in order in the child on any way out.
                static SystemClock clock;
                static auto service =
                    std::make_unique<Service>(OpenStorage(), clock, testing::TestConfig());
                static HttpServer server(*service, 8);
                // Port 0 lets the system pick a free one. It is reported before Run, because Run
                // blocks while the server serves.
                port = server.Bind("127.0.0.1", 0);
                (void)!::write(fds[1], &port, sizeof port);
                server.Run();
            } catch (const std::exception& e) {
                // If the setup threw, port is still -1, and sending it makes the parent fail at
                // once with the reason on stderr.
                std::fprintf(stderr, "server child: %s\n", e.what());
                (void)!::write(fds[1], &port, sizeof port);
            }
            ::_exit(1);
        }
        ::close(fds[1]);
        int port = -1;
        // Blocks until the child reports. The parent has closed its own write end by now;
        // otherwise a child that died silently would leave this read waiting for ever instead of
        // giving end of file.
        if (::read(fds[0], &port, sizeof port) != sizeof port) port = -1;
        ::close(fds[0]);
        return port;
    }

    void KillServerProcess() {
        // Makes a second call harmless, as TearDown calls again after a test that killed the child
        // itself. It also matters for -1: kill(-1, ...) would signal every process this user may
        // signal.
        if (child_ <= 0) return;
        ::kill(child_, SIGKILL);
        int status = 0;
        ::waitpid(child_, &status, 0);
        // A child that had already left through _exit(1) shows a normal exit here, so a server
        // that died by itself fails the test.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        child_ = -1;
    }

    // Runs also when an ASSERT ended the test early, so the child is gone before the base class
    // tears down.
    void TearDown() override {
        KillServerProcess();
        StorageTest::TearDown();
    }

    pid_t child_ = -1;
};
TG_STORAGE_SUITE(CrashRestartTest);

// Returns null JSON when no answer came, which callers tell by is_object(). A status other than
// 200 is reported as a failure, but its body is still parsed and returned.
nlohmann::json Post(httplib::Client& client, const std::string& path, const nlohmann::json& body,
                    const std::string& token = "") {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto result = client.Post(path.c_str(), headers, body.dump(), "application/json");
    if (!result) {
        ADD_FAILURE() << path << ": no answer";
        return nullptr;
    }
    EXPECT_EQ(result->status, 200) << path << ": " << result->body;
    return nlohmann::json::parse(result->body);
}

TEST_P(CrashRestartTest, AcknowledgedWritesAndSessionsSurviveSigkill) {
    const int port = StartServerProcess();
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);

    // seed belongs to the player's last acknowledged upload; the checks after the restart derive
    // the expected values from it.
    struct Player {
        std::string device, id, token;
        std::int64_t seed;
    };
    std::vector<Player> players;
    for (int i = 0; i < 5; ++i) {
        Player p{"phone-" + std::to_string(i), "", "", 500 + i};
        const nlohmann::json login = Post(client, "/v1/login/device", {{"deviceId", p.device}});
        ASSERT_TRUE(login.is_object());
        p.id = login["playerId"].get<std::string>();
        p.token = login["sessionToken"].get<std::string>();
        Post(client, "/v1/functions/UpdatePlayerGameDataAndStats", testing::UploadArguments(p.seed),
             p.token);
        players.push_back(p);
    }
    Post(client, "/v1/account/credentials",
         {{"username", "Rosa"}, {"email", "rosa@example.com"}, {"password", "correct horse"}},
         players[0].token);
    // phone-4 belongs to the fifth player until here; force moves it to the first. The fifth
    // player's session must go on working, as the loop below reads with its token.
    Post(client, "/v1/account/devices", {{"deviceId", "phone-4"}, {"force", true}},
         players[0].token);
    // The last acknowledged write, and then at once the kill.
    Post(client, "/v1/functions/UpdatePlayerGameDataAndStats", testing::UploadArguments(999),
         players[1].token);
    players[1].seed = 999;
    KillServerProcess();

    SystemClock clock;
    // Opens the database afresh in the parent, so whatever it finds came from storage and not from
    // the child's memory.
    Service restarted(OpenStorage(), clock, testing::TestConfig());
    for (const Player& p : players) {
        const testing::Reply data =
            testing::Call(restarted, "GET", "/v1/players/" + p.id + "/data", nullptr, p.token);
        ASSERT_EQ(data.status, 200) << "session of " << p.device << " lost: " << data.body.dump();
        EXPECT_EQ(data.body["data"]["TG_GameData"]["value"],
                  testing::UploadArguments(p.seed)["TG_GameData"])
            << p.device;
        const testing::Reply statistics = testing::Call(
            restarted, "GET", "/v1/players/" + p.id + "/statistics", nullptr, p.token);
        // The uploaded value is the seed plus 7: 1006 for the second player, whose seed became
        // 999, and 509 for the third, with seed 502.
        EXPECT_EQ(statistics.body["statistics"]["Wheel_Spins"]["value"], p.seed + 7) << p.device;
    }
    EXPECT_EQ(testing::DeviceLogin(restarted, "phone-4").playerId, players[0].id);
    EXPECT_EQ(restarted.GetStore().ReadLinkAudit("phone-4").size(), 1u);
    const testing::Reply login =
        testing::Call(restarted, "POST", "/v1/login/email",
                      {{"email", "rosa@example.com"}, {"password", "correct horse"}});
    EXPECT_EQ(login.status, 200) << login.body.dump();
    EXPECT_EQ(restarted.GetStore().CountPlayers(), 5);
}

// The disk as a test holds it: the WAL's fsyncs wait while it is held, and fail once it fails.
class HeldDisk {
public:
    // Announces itself through waiting_, then sleeps while the disk is held; the wait gives up the
    // mutex, so Release can get in. When nothing is held, waiting_ rises and falls under one lock,
    // so AwaitSync does not mistake a passing sync for a held one.
    int Sync(int fd) {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_; });
        --waiting_;
        // Looked at after the wait, so a sync that was held when Fail came fails too. Nothing
        // resets failing_.
        if (failing_) {
            errno = EIO;
            return -1;
        }
        return ::fdatasync(fd);
    }
    void Hold() {
        Set([&] { held_ = true; });
    }
    void Release() {
        Set([&] { held_ = false; });
    }
    void Fail() {
        Set([&] { failing_ = true; });
    }
    // Until an fsync waits on the held disk, or a generous while.
    bool AwaitSync() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return waiting_ > 0; });
    }
    DatabaseOptions On(DatabaseOptions options) {
        // The hook keeps a pointer to this object, so the HeldDisk must outlive the service. The
        // tests declare it first for that reason.
        options.sqliteWalSync = [this](int fd) { return Sync(fd); };
        return options;
    }

private:
    template <class Change>
    void Set(Change change) {
        std::lock_guard lock(mutex_);
        change();
        // Sync and AwaitSync wait on the same condition variable for different things, so waking
        // just one could wake the wrong one.
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false, failing_ = false;
    int waiting_ = 0;
};

std::future<Response> Send(Service& service, const std::string& method, const std::string& path,
                           const std::string& body, const std::string& token) {
    // A promise cannot be copied. Sharing it lets the callback be copied and keeps the promise
    // alive after Send has returned.
    auto answered = std::make_shared<std::promise<Response>>();
    Request request;
    request.method = method;
    request.path = path;
    request.body = body;
    request.headers.emplace("Authorization", "Bearer " + token);
    service.HandleAsync(
        request, [answered](Response response) { answered->set_value(std::move(response)); });
    return answered->get_future();
}

using DurabilityTest = testing::StorageTest;
TG_STORAGE_SUITE(DurabilityTest);

TEST_P(DurabilityTest, AWriteAndAReadThatSawItAreAnsweredOnlyOnceItIsOnDisk) {
    if (IsPostgres()) GTEST_SKIP() << "PostgreSQL makes a commit durable before it is visible";
    HeldDisk disk;
    Service service(OpenDatabase(Url(), disk.On(Options())), clock_, testing::TestConfig());
    const testing::Login login = testing::DeviceLogin(service, "phone");
    const testing::Login other = testing::DeviceLogin(service, "tablet");

    disk.Hold();
    auto upload = Send(service, "POST", "/v1/functions/UpdatePlayerGameDataAndStats",
                       testing::UploadArguments(7).dump(), login.token);
    ASSERT_TRUE(disk.AwaitSync());
    // Committed and visible to any reader, but not yet on disk.
    const std::string uploaded = testing::UploadArguments(7)["TG_GameData"];
    EXPECT_EQ(service.GetStore().ReadUserData(login.playerId).at(0).value, uploaded);
    auto read = Send(service, "GET", "/v1/players/" + login.playerId + "/data", "", login.token);
    // The 100 ms give a premature answer time to show itself. The read was sent before that wait,
    // so it needs no further time of its own.
    EXPECT_EQ(upload.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "the upload was answered before its commit reached the disk";
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
        << "a read showed a commit that was not on disk";
    // Another player's data rests on nothing that waits for the disk.
    auto otherRead =
        Send(service, "GET", "/v1/players/" + other.playerId + "/statistics", "", other.token);
    ASSERT_EQ(otherRead.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "a read of another player waited for the disk";
    EXPECT_EQ(otherRead.get().status, 200);

    disk.Release();
    ASSERT_EQ(upload.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(upload.get().status, 200);
    const Response shown = read.get();
    ASSERT_EQ(shown.status, 200) << shown.body;
    EXPECT_EQ(shown.Json()["data"]["TG_GameData"]["value"], uploaded);
}

TEST_P(DurabilityTest, AFailedFsyncFailsItsWriteAndEverythingAfterIt) {
    if (IsPostgres()) GTEST_SKIP() << "the service syncs only SQLite's WAL itself";
    HeldDisk disk;
    Service service(OpenDatabase(Url(), disk.On(Options())), clock_, testing::TestConfig());
    const testing::Login login = testing::DeviceLogin(service, "phone");

    disk.Fail();
    const testing::Reply upload =
        testing::Call(service, "POST", "/v1/functions/UpdatePlayerGameDataAndStats",
                      testing::UploadArguments(7), login.token);
    EXPECT_EQ(upload.status, 503) << upload.body.dump();
    // Whatever the kernel dropped cannot be told apart: nothing is served from the file now,
    // and the instance says it is not ready, so that a balancer stops sending players.
    EXPECT_EQ(testing::Call(service, "GET", "/v1/players/" + login.playerId + "/data", nullptr,
                            login.token)
                  .status,
              503);
    EXPECT_EQ(testing::Call(service, "POST", "/v1/login/device", {{"deviceId", "tablet"}}).status,
              503);
    EXPECT_EQ(testing::Call(service, "GET", "/v1/health/ready").status, 503);
    // Liveness stays 200 while readiness is 503: the process still answers, though it can no
    // longer serve data.
    EXPECT_EQ(testing::Call(service, "GET", "/v1/health/live").status, 200);
}

}  // namespace
}  // namespace backend

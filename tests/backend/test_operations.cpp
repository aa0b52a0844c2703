// What an operator relies on: password checks that queue apart from requests, health that asks
// the database, history that stays bounded, schema versions that move forward.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include "BackendTestSupport.h"
#include "backend/ApiError.h"
#include "backend/SqliteBackup.h"

namespace backend {
namespace {

using testing::Call;
using testing::Reply;

class OperationsTest : public testing::StorageTest {};
TG_STORAGE_SUITE(OperationsTest);

// A database that can be made to fail, as one does when its server goes away.
class SwitchableDatabase final : public Database {
public:
    SwitchableDatabase(std::unique_ptr<Database> inner, std::atomic<bool>& down)
        : inner_(std::move(inner)), down_(down) {}
    void Transact(TxMode mode, const std::function<void(SqlTransaction&)>& work) override {
        if (down_) throw StorageError("connection refused");
        inner_->Transact(mode, work);
    }
    std::string Describe() const override { return inner_->Describe(); }

private:
    std::unique_ptr<Database> inner_;
    std::atomic<bool>& down_;
};

TEST_P(OperationsTest, PasswordChecksWaitOnTheirOwnPoolAndOverflowWith503) {
    ServiceConfig config = testing::TestConfig();
    // A slow hash (4 passes over 64 MiB, a few hundred ms) against twenty logins handed in
    // within a few ms: the queue is full long before the first hash ends.
    config.passwordCost = {4, std::size_t{64} * 1024 * 1024};
    config.maxParallelHashes = 1;
    config.hashQueue = 1;
    auto service = NewService(config);
    const auto device = testing::DeviceLogin(*service, "phone");
    ASSERT_EQ(
        Call(*service, "POST", "/v1/account/credentials",
             {{"username", "Rosa"}, {"email", "rosa@example.com"}, {"password", "right one!"}},
             device.token)
            .status,
        200);

    // Twenty logins handed in from one thread: HandleAsync returns for each without waiting
    // for a hash, so this thread (a request thread, over HTTP) is never held.
    constexpr int kLogins = 20;
    std::vector<std::promise<Response>> answers(kLogins);
    for (int i = 0; i < kLogins; ++i) {
        Request request;
        request.method = "POST";
        request.path = "/v1/login/email";
        request.peer = "peer-" + std::to_string(i);
        request.body = R"({"email":"rosa@example.com","password":"right one!"})";
        service->HandleAsync(request, [&answers, i](Response response) {
            answers[static_cast<std::size_t>(i)].set_value(std::move(response));
        });
    }
    int accepted = 0, busy = 0;
    for (auto& answer : answers) {
        const Response response = answer.get_future().get();
        if (response.status == 200) {
            ++accepted;
        } else {
            ASSERT_EQ(response.status, 503) << response.body;
            EXPECT_EQ(response.Json()["error"]["code"], codes::kServiceBusy);
            bool retryAfter = false;
            for (const auto& [name, value] : response.headers) {
                retryAfter = retryAfter || (name == "Retry-After" && value == "1");
            }
            EXPECT_TRUE(retryAfter);
            ++busy;
        }
    }
    // One hashing and one waiting get through; the rest are told to come back. Whether the
    // worker has taken the first one off the queue before the second arrives is up to the
    // scheduler, so one or two are accepted, never more.
    EXPECT_GE(accepted, 1);
    EXPECT_LE(accepted, 2);
    EXPECT_EQ(busy, kLogins - accepted);
    // And once the queue has room again, a login goes through.
    EXPECT_EQ(Call(*service, "POST", "/v1/login/email",
                   {{"email", "rosa@example.com"}, {"password", "right one!"}})
                  .status,
              200);
}

TEST_P(OperationsTest, ReadinessReportsTheDatabaseLivenessDoesNot) {
    std::atomic<bool> down{false};
    Service service(std::make_unique<SwitchableDatabase>(OpenStorage(), down), clock_,
                    testing::TestConfig());
    Reply ready = Call(service, "GET", "/v1/health/ready");
    EXPECT_EQ(ready.status, 200);
    EXPECT_EQ(ready.body["database"], "ok");
    EXPECT_EQ(Call(service, "GET", "/v1/health").body["database"], "ok");

    down = true;
    ready = Call(service, "GET", "/v1/health/ready");
    EXPECT_EQ(ready.status, 503);
    EXPECT_EQ(ready.body["status"], "unavailable");
    EXPECT_EQ(ready.body["database"], "unreachable");
    EXPECT_EQ(Call(service, "GET", "/v1/health").status, 503);
    const Reply live = Call(service, "GET", "/v1/health/live");
    EXPECT_EQ(live.status, 200);
    EXPECT_EQ(live.body["status"], "ok");

    down = false;
    EXPECT_EQ(Call(service, "GET", "/v1/health/ready").status, 200);
}

TEST_P(OperationsTest, UploadsKeepABoundedHistory) {
    ServiceConfig config = testing::TestConfig();
    config.statisticHistoryKept = 3;
    config.eventsKept = 2;
    auto service = NewService(config);
    const auto player = testing::DeviceLogin(*service, "phone");
    const auto other = testing::DeviceLogin(*service, "other-phone");
    ASSERT_EQ(Call(*service, "POST", "/v1/functions/UpdatePlayerGameDataAndStats",
                   testing::UploadArguments(1), other.token)
                  .status,
              200);
    for (int upload = 1; upload <= 7; ++upload) {
        ASSERT_EQ(Call(*service, "POST", "/v1/functions/UpdatePlayerGameDataAndStats",
                       testing::UploadArguments(upload * 10), player.token)
                      .status,
                  200);
    }
    Store& store = service->GetStore();
    const auto history = store.ReadStatisticHistory(player.playerId, "Coins_Earned");
    const std::vector<std::pair<std::int64_t, std::int64_t>> newest = {{5, 50}, {6, 60}, {7, 70}};
    EXPECT_EQ(history, newest);
    EXPECT_EQ(store.CountEvents(player.playerId, "UpdatePlayerGameDataAndStats"), 2);
    // Another player's history is not touched.
    EXPECT_EQ(store.ReadStatisticHistory(other.playerId, "Coins_Earned").size(), 1u);
    EXPECT_EQ(store.CountEvents(other.playerId, "UpdatePlayerGameDataAndStats"), 1);
    // The current values are whole.
    const Reply statistics = Call(*service, "GET", "/v1/players/" + player.playerId + "/statistics",
                                  nullptr, player.token);
    EXPECT_EQ(statistics.body["statistics"]["Coins_Earned"]["value"], 70);
    EXPECT_EQ(statistics.body["statistics"]["Coins_Earned"]["version"], 7);
}

TEST_P(OperationsTest, TheWalStaysBoundedWhileWritesAndReadsNeverPause) {
    if (IsPostgres()) return;  // SQLite's own journal
    DatabaseOptions options = Options();
    options.sqliteFullSync = false;       // the same WAL, written faster
    options.sqliteWalRestartFrames = 64;  // 256 KiB
    Store store(OpenDatabase(Url(), options), clock_);
    const std::string playerId = store.LoginWithDevice("phone", {"token-digest", 1}).playerId;

    // Readers that never stop keep a passive checkpoint from ever reaching the WAL's end.
    std::atomic<bool> writing{true};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (writing) (void)store.ReadUserData(playerId);
        });
    }
    // About 6 frames a commit: some 24 MiB of WAL if it never started again.
    for (int upload = 0; upload < 1000; ++upload) {
        store.SaveUserDataAndStatistics(playerId, "TG_GameData", testing::GameData(upload, upload),
                                        {{"Coins_Earned", upload}}, "UpdatePlayerGameDataAndStats",
                                        "{}");
    }
    writing = false;
    for (std::thread& reader : readers) reader.join();
    const auto walBytes = std::filesystem::file_size(Url().substr(7) + "-wal");
    EXPECT_LT(walBytes, 4u << 20) << "the WAL kept growing: " << walBytes << " bytes";
    // The metrics show the WAL in use: something once written, and never more than its file
    // (the checkpointer, which reports it, looks every 50 ms; after the writes it has looked
    // again at the WAL as it stays).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double walInUse = -1;
    for (const auto& [name, value] : store.Saturation()) {
        if (name == "tollgrove_db_wal_bytes") walInUse = value;
    }
    EXPECT_GT(walInUse, 0);
    EXPECT_LE(walInUse, static_cast<double>(std::filesystem::file_size(Url().substr(7) + "-wal")));
    EXPECT_EQ(store.ReadUserData(playerId).at(0).value, testing::GameData(999, 999));
}

TEST_P(OperationsTest, OpeningADatabaseAdvancesItsSchemaVersion) {
    {
        auto service = NewService();
        EXPECT_EQ(service->GetStore().SchemaVersion(), kSchemaVersion);
    }
    if (IsPostgres()) return;  // the file surgery below is SQLite's; the code path is shared
    const std::string file = Url().substr(7);
    const auto exec = [&](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    };
    // A database as the first version left it: events indexed by name, not newest first, and
    // sessions by player alone.
    exec(
        "CREATE INDEX events_by_player ON events (player_id, name); "
        "DROP INDEX events_by_player_newest; "
        "CREATE INDEX sessions_by_player ON sessions (player_id); "
        "DROP INDEX sessions_by_player_expiry; UPDATE schema_info SET value = '1'");
    {
        auto service = NewService();
        EXPECT_EQ(service->GetStore().SchemaVersion(), kSchemaVersion);
    }
    const auto hasIndex = [&](const std::string& name) {
        bool found = false;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql = "SELECT 1 FROM sqlite_master WHERE name = '" + name + "'";
        sqlite3_exec(
            db, sql.c_str(),
            [](void* seen, int, char**, char**) {
                *static_cast<bool*>(seen) = true;
                return 0;
            },
            &found, nullptr);
        sqlite3_close(db);
        return found;
    };
    EXPECT_TRUE(hasIndex("events_by_player_newest"));
    EXPECT_FALSE(hasIndex("events_by_player"));
    EXPECT_TRUE(hasIndex("sessions_by_player_expiry"));
    EXPECT_FALSE(hasIndex("sessions_by_player"));

    // A database from a newer service is refused with its version named, not damaged.
    exec("UPDATE schema_info SET value = '99'");
    try {
        OpenStorage();
        ADD_FAILURE() << "a newer schema must be refused";
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("99"), std::string::npos) << e.what();
    }
}

TEST_P(OperationsTest, BackupCopiesALiveDatabaseWhole) {
    if (IsPostgres()) GTEST_SKIP() << "PostgreSQL is backed up with its own tools";
    auto service = NewService();
    std::atomic<bool> writing{true};
    std::atomic<int> acknowledged{0};
    std::thread writer([&] {
        for (int i = 0; writing; ++i) {
            const auto login = testing::DeviceLogin(*service, "phone-" + std::to_string(i));
            Call(*service, "POST", "/v1/functions/UpdatePlayerGameDataAndStats",
                 testing::UploadArguments(i), login.token);
            ++acknowledged;
        }
    });
    while (acknowledged < 20) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string file = Url().substr(7);
    for (int copy = 0; copy < 3; ++copy) {
        const int before = acknowledged;
        const std::string destination = file + ".copy" + std::to_string(copy);
        BackupSqliteDatabase(file, destination);
        // The copy is a whole database holding every write acknowledged before it began.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(destination.c_str(), &db), SQLITE_OK);
        std::string integrity;
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0];
                return 0;
            },
            &integrity, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(integrity, "ok");
        DatabaseOptions options;
        Store store(OpenDatabase("sqlite:" + destination, options), clock_);
        EXPECT_GE(store.CountPlayers(), before);
    }
    writing = false;
    writer.join();
}

}  // namespace
}  // namespace backend

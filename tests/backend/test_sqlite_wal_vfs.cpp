// The writer's WAL file layer: what it holds back reaches the file before anyone can see the
// commit, and transactions that spill or roll back stay whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "backend/SqliteWalVfs.h"

namespace backend {
namespace {

class WalVfsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(WalWriteCombiningVfs(), nullptr);
        file_ = (std::filesystem::temp_directory_path() /
                 ("tg-wal-vfs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                    .string();
        Remove();
        writer_ = Open(WalWriteCombiningVfs());
        Exec(writer_, "PRAGMA journal_mode = WAL");
        Exec(writer_, "PRAGMA synchronous = NORMAL");
        Exec(writer_, "PRAGMA wal_autocheckpoint = 0");
        Exec(writer_, "CREATE TABLE rows (id INTEGER PRIMARY KEY, body TEXT NOT NULL)");
        reader_ = Open(nullptr);
    }
    void TearDown() override {
        sqlite3_close(reader_);
        sqlite3_close(writer_);
        Remove();
    }

    sqlite3* Open(const char* vfs) {
        sqlite3* db = nullptr;
        EXPECT_EQ(
            sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs),
            SQLITE_OK);
        return db;
    }
    static void Exec(sqlite3* db, const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error != nullptr ? error : "");
        sqlite3_free(error);
    }
    static std::string Text(sqlite3* db, const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::string text;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        }
        sqlite3_finalize(statement);
        return text;
    }
    // Rows first..last-1, each with a body of `bytes` characters that names its row.
    static std::string InsertRows(int first, int last, int bytes) {
        return "WITH RECURSIVE n(i) AS (SELECT " + std::to_string(first) +
               " UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + std::to_string(last) +
               ") INSERT INTO rows (id, body) SELECT i, printf('%d', i) || hex(zeroblob(" +
               std::to_string(bytes / 2) + ")) FROM n";
    }
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_ + suffix);
    }

    std::string file_;
    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr;
};

TEST_F(WalVfsTest, EveryCommitIsInTheFileWhenItReturns) {
    int framesInWal = 0;
    sqlite3_wal_hook(
        writer_,
        [](void* frames, sqlite3*, const char*, int n) {
            *static_cast<int*>(frames) = n;
            return SQLITE_OK;
        },
        &framesInWal);
    // A one-page commit, one of about a hundred pages, and one of a few megabytes.
    struct Case {
        int rows, bytes;
    } cases[] = {{1, 10}, {400, 1000}, {3000, 1000}};
    int first = 0;
    for (const Case& c : cases) {
        Exec(writer_, "BEGIN");
        Exec(writer_, InsertRows(first, first + c.rows, c.bytes));
        Exec(writer_, "COMMIT");
        first += c.rows;
        // All the frames SQLite counts are in the file, and another connection (which reads
        // the file, not the layer) sees the commit whole.
        EXPECT_EQ(std::filesystem::file_size(file_ + "-wal"),
                  static_cast<std::uintmax_t>(kWalHeaderBytes) +
                      static_cast<std::uintmax_t>(framesInWal) * (4096 + kWalFrameHeaderBytes))
            << c.rows << " rows";
        EXPECT_EQ(Text(reader_, "SELECT count(*) FROM rows"), std::to_string(first));
        EXPECT_EQ(Text(reader_, "SELECT body FROM rows WHERE id = " + std::to_string(first - 1))
                      .substr(0, std::to_string(first - 1).size()),
                  std::to_string(first - 1));
    }
    EXPECT_EQ(Text(reader_, "PRAGMA integrity_check"), "ok");
}

TEST_F(WalVfsTest, TransactionsThatSpillOrRollBackStayWhole) {
    // A cache of a few pages makes SQLite write pages of an open transaction to the WAL and
    // rewrite them in place when they change again.
    Exec(writer_, "PRAGMA cache_size = 4");
    Exec(writer_, "BEGIN");
    Exec(writer_, InsertRows(0, 2000, 500));
    Exec(writer_, "UPDATE rows SET body = 'changed ' || id WHERE id % 3 = 0");
    Exec(writer_, "COMMIT");
    EXPECT_EQ(Text(reader_, "SELECT count(*) FROM rows WHERE body LIKE 'changed %'"), "667");

    Exec(writer_, "BEGIN");
    Exec(writer_, InsertRows(2000, 4000, 500));
    Exec(writer_, "DELETE FROM rows WHERE id < 1000");
    Exec(writer_, "ROLLBACK");
    EXPECT_EQ(Text(reader_, "SELECT count(*) FROM rows"), "2000");

    // After the WAL starts again from the top, new commits overwrite it in place.
    Exec(writer_, "PRAGMA wal_checkpoint(RESTART)");
    Exec(writer_, "UPDATE rows SET body = 'again ' || id WHERE id < 10");
    EXPECT_EQ(Text(reader_, "SELECT body FROM rows WHERE id = 9"), "again 9");
    sqlite3_close(writer_);
    writer_ = nullptr;
    EXPECT_EQ(Text(reader_, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Text(reader_, "SELECT count(*) FROM rows"), "2000");
}

}  // namespace
}  // namespace backend

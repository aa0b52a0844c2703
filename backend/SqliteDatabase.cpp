// SQLite storage: WAL journal, prepared statements cached per connection, errors mapped to kinds.
#include "backend/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>

namespace backend {

namespace {

// Runs callers' work against SQLite and turns its result codes into exceptions. Transact sends
// writes one at a time through a single connection under writerMutex_ and reads through a pool,
// and repeats the work after a TransientConflict. SqliteTransaction binds and steps statements
// that each Connection caches. Automatic checkpoints are off, so a background thread with its own
// connection copies the WAL into the database file until the destructor stops it.
constexpr int kBusyTimeoutMs = 5000;
// Includes the first try, so at most four repeats follow.
constexpr int kMaxAttempts = 5;
constexpr auto kCheckpointInterval = std::chrono::milliseconds(200);

// The exception type decides what happens next: Transact retries only TransientConflict. Call this
// before any other SQLite call on the connection, because the error code and message describe the
// latest one.
[[noreturn]] void Fail(sqlite3* db, int code, const std::string& what) {
    const int extended = db != nullptr ? sqlite3_extended_errcode(db) : code;
    std::string message = what + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    // The primary code says only "constraint"; the extended one separates a duplicate key from,
    // say, a foreign key failure, which ends as a plain StorageError.
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
        throw UniqueViolation(message);
    }
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
    // SQLITE_BUSY.
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) {
        throw TransientConflict(message);
    }
    throw StorageError(message);
}

}  // namespace

struct SqliteDatabase::Connection {
    sqlite3* db = nullptr;
    std::map<std::pair<Sql, int>, sqlite3_stmt*> statements;  // by statement and row count

    ~Connection() {
        // Statements go before the handle, since close_v2 would keep the connection alive while
        // any remained. Finalizing a null slot left by a failed prepare does nothing.
        for (const auto& [key, statement] : statements) sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }

    void Exec(const char* sql) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Fail(db, rc, sql);
    }

    sqlite3_stmt* Prepared(Sql which, int rows) {
        // The row count is part of the key because it changes the text. A new slot starts null and
        // is filled in place through the reference.
        sqlite3_stmt*& slot = statements[{which, rows}];
        if (slot == nullptr) {
            const std::string text = StatementText(which, Dialect::kSqlite, rows);
            const int rc = sqlite3_prepare_v3(db, text.c_str(), static_cast<int>(text.size()),
                                              SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
            if (rc != SQLITE_OK) {
                slot = nullptr;
                Fail(db, rc, "prepare " + StatementName(which, rows));
            }
        }
        return slot;
    }
};

namespace {

// Neither begins nor ends a transaction; RunOn does that for writes. It borrows the connection,
// which must outlive it.
class SqliteTransaction final : public SqlTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase::Connection& connection) : connection_(connection) {}

    SqlRows RunRows(Sql which, const SqlParams& params, int rows) override {
        sqlite3_stmt* statement = connection_.Prepared(which, rows);
        // SQLite treats unbound parameters as NULL, so too few values would otherwise be stored
        // silently. The logic_error is not retried.
        if (sqlite3_bind_parameter_count(statement) != static_cast<int>(params.size())) {
            throw std::logic_error(StatementName(which, rows) + " takes " +
                                   std::to_string(sqlite3_bind_parameter_count(statement)) +
                                   " parameters, not " + std::to_string(params.size()));
        }
        // Leaves the statement reusable whichever way this returns.
        struct Reset {
            sqlite3_stmt* s;
            ~Reset() {
                // Resetting ends a statement stopped half-way by an error, which could otherwise
                // hold its read lock. Clearing drops the pointers into params, which belong to the
                // caller.
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{statement};

        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers parameters from 1, so params[0] binds to index 1.
            const int index = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                rc = sqlite3_bind_int64(statement, index, *number);
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                // SQLITE_STATIC means SQLite keeps the pointer without copying; params must stay
                // unchanged until the last step.
                rc = sqlite3_bind_text(statement, index, text->data(),
                                       static_cast<int>(text->size()), SQLITE_STATIC);
            } else {
                rc = sqlite3_bind_null(statement, index);
            }
            if (rc != SQLITE_OK) Fail(connection_.db, rc, "bind " + StatementName(which, rows));
        }

        SqlRows result;
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) Fail(connection_.db, rc, StatementName(which, rows));
            const int columns = sqlite3_column_count(statement);
            std::vector<std::optional<std::string>> cells;
            cells.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // Asked before the text is read, because conversion leaves the type undefined.
                // NULL becomes nullopt and stays distinct from an empty string.
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    cells.emplace_back(std::nullopt);
                } else {
                    // Fetch the text before its byte count, as the conversion sets the length: the
                    // integer 42 arrives as "42", 2 bytes. The buffer lasts only until the next
                    // step, hence the copy.
                    const auto* text =
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    cells.emplace_back(std::string(
                        text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
            result.emplace_back(std::move(cells));
        }
        return result;
    }

private:
    SqliteDatabase::Connection& connection_;
};

}  // namespace

// The pool's factory calls Open, which reads file_ and fullSync_, so both must be initialised
// ahead of readers_.
SqliteDatabase::SqliteDatabase(std::string file, const DatabaseOptions& options)
    : file_(std::move(file)),
      fullSync_(options.sqliteFullSync),
      readers_(static_cast<std::size_t>(options.poolSize), [this] { return Open(); }) {
    writer_ = Open();
    // One transaction covers the whole schema, so a failure leaves no half-made set of tables. It
    // needs writer_ to be open already.
    Transact(TxMode::kWrite, [&](SqlTransaction&) {
        for (const std::string& ddl : SchemaStatements(Dialect::kSqlite)) {
            writer_->Exec(ddl.c_str());
        }
    });
    // Started last: if an earlier step throws, there is no running thread to join.
    checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

SqliteDatabase::~SqliteDatabase() {
    {
        // Setting the flag under the mutex prevents a lost wake-up between the loop's test and its
        // wait. The join must finish before the members the loop uses are destroyed.
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
}

void SqliteDatabase::CheckpointLoop() {
    std::unique_ptr<Connection> connection;
    try {
        connection = Open();
    } catch (const StorageError&) {
        return;  // the writers' own connections still work; the WAL then just grows
    }
    std::unique_lock lock(checkpointMutex_);
    // Returns false after 200 ms without a stop, which runs one checkpoint, and true once
    // stopping_ is set. The checkpoint's result is ignored; the next round tries again.
    while (!checkpointWake_.wait_for(lock, kCheckpointInterval, [&] { return stopping_; })) {
        // Released during the file work so that the destructor can set its flag meanwhile.
        lock.unlock();
        // PASSIVE copies what no reader still needs and never waits for a writer.
        sqlite3_wal_checkpoint_v2(connection->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
        lock.lock();
    }
}

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::Open() const {
    auto connection = std::make_unique<Connection>();
    // Each connection is used by one thread at a time (the pool and the writer mutex see to
    // that), so SQLite's own per-connection mutex is not needed.
    const int rc =
        sqlite3_open_v2(file_.c_str(), &connection->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open may still leave a handle: it supplies the message here, and the Connection's
    // destructor closes it.
    if (rc != SQLITE_OK) Fail(connection->db, rc, "open " + file_);
    sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
    connection->Exec("PRAGMA journal_mode = WAL");
    // In WAL mode NORMAL may lose the latest commits on a power cut, without damaging the file;
    // FULL syncs at every commit.
    connection->Exec(fullSync_ ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    // Off by default in SQLite and set per connection, so each one needs it.
    connection->Exec("PRAGMA foreign_keys = ON");
    connection->Exec("PRAGMA wal_autocheckpoint = 0");  // the checkpoint thread does it
    connection->Exec("PRAGMA journal_size_limit = 16777216");
    return connection;
}

void SqliteDatabase::RunOn(Connection& connection, const char* begin,
                           const std::function<void(SqlTransaction&)>& work) {
    // Outside the try: if BEGIN fails, there is nothing to roll back.
    connection.Exec(begin);
    try {
        SqliteTransaction transaction(connection);
        work(transaction);
        connection.Exec("COMMIT");
    } catch (...) {
        // A failed COMMIT may already have ended the transaction; then there is nothing to undo.
        if (!sqlite3_get_autocommit(connection.db)) {
            // Called directly because Exec could throw and replace the exception being passed on.
            sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

// The work may run up to five times, so it must reset whatever it collects outside the database at
// its start.
void SqliteDatabase::Transact(TxMode mode, const std::function<void(SqlTransaction&)>& work) {
    for (int attempt = 1;; ++attempt) {
        try {
            if (mode == TxMode::kWrite) {
                std::lock_guard lock(writerMutex_);
                // IMMEDIATE takes the write lock up front, so a transaction never fails half-way
                // for wanting to upgrade from reading.
                RunOn(*writer_, "BEGIN IMMEDIATE", work);
            } else {
                // Each read statement runs in its own implicit transaction.
                auto reader = readers_.Acquire();
                // Two reads in one piece of work may see different states if a write commits
                // between them.
                SqliteTransaction transaction(*reader);
                work(transaction);
            }
            return;
        } catch (const TransientConflict&) {
            if (attempt >= kMaxAttempts) throw;
            // The waits are 5, 10, 15 and 20 ms. The writer lock or pooled reader has been
            // released by now, so others can proceed.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
        }
    }
}

}  // namespace backend

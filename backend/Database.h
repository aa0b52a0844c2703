// The storage interface the service runs on: transactions of named prepared statements.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "backend/Schema.h"

namespace backend {

// A statement parameter: SQL NULL, an integer or a text.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;
using SqlParams = std::vector<SqlValue>;

class SqlRow {
public:
    explicit SqlRow(std::vector<std::optional<std::string>> cells) : cells_(std::move(cells)) {}
    bool IsNull(std::size_t column) const { return !cells_.at(column).has_value(); }
    const std::string& Text(std::size_t column) const;
    std::int64_t Int(std::size_t column) const;

private:
    std::vector<std::optional<std::string>> cells_;
};
using SqlRows = std::vector<SqlRow>;

// The database could not do what was asked (unreachable, disk full, broken schema); the
// service answers 503 and the client may try again later.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A unique key already exists; the caller decides what that means (a name taken, an id clash).
class UniqueViolation : public StorageError {
public:
    using StorageError::StorageError;
};

// Two transactions got in each other's way (deadlock, serialisation, a busy file); running the
// transaction again is safe because nothing of it was committed.
class TransientConflict : public StorageError {
public:
    using StorageError::StorageError;
};

class SqlTransaction {
public:
    virtual ~SqlTransaction() = default;
    SqlRows Run(Sql statement, const SqlParams& params) { return RunRows(statement, params, 1); }
    // For a statement that writes `rows` rows at once (see StatementText).
    virtual SqlRows RunRows(Sql statement, const SqlParams& params, int rows) = 0;
};

// kRead: reads that need no common snapshot (each statement may see the latest commit), so an
// engine may run them without a transaction around them. kWrite: all or nothing.
enum class TxMode { kRead, kWrite };

class Database {
public:
    virtual ~Database() = default;

    // Runs work in one transaction: it commits when work returns and rolls back when work
    // throws. A transient conflict runs work again (a few times), so work must change nothing
    // but the database and its own locals until it returns. Thread-safe.
    virtual void Transact(TxMode mode, const std::function<void(SqlTransaction&)>& work) = 0;

    // A write whose caller does not wait for it: work runs as Transact(kWrite) would run it,
    // then done is called once with nothing (committed, durably where the engine promises that)
    // or with what it threw. done may run on another thread, after this returns; it must not
    // wait for another write. An engine that commits on the caller's thread calls done before
    // returning (this default). Throws only when the write cannot be queued at all.
    // subject names what reads the write changes (a player whose data reads show; empty: none
    // of those), for AfterCommitsDurable.
    using WriteDone = std::function<void(std::exception_ptr)>;
    void TransactAsync(std::function<void(SqlTransaction&)> work, WriteDone done) {
        TransactAsync(std::move(work), std::move(done), {});
    }
    virtual void TransactAsync(std::function<void(SqlTransaction&)> work, WriteDone done,
                               std::string subject) {
        (void)subject;
        std::exception_ptr error;
        try {
            Transact(TxMode::kWrite, work);
        } catch (...) {
            error = std::current_exception();
        }
        done(error);
    }

    // Where the data lives, for the log; never includes a password.
    virtual std::string Describe() const = 0;

    // True when a read takes only the local file's time (no server to wait for) and writes
    // queue without waiting (TransactAsync returns at once): a caller that must never block
    // may then run reads itself.
    virtual bool ReadsWithoutWaiting() const { return false; }

    // Calls then once every commit of a write about subject that the caller's reads so far
    // may have seen is durable (with nothing), or with the error that keeps it from ever
    // being: at once when none is pending, else on a thread of the database's. For an engine
    // whose commits are durable before anyone can see them, at once (this default).
    virtual void AfterCommitsDurable(const std::string& subject, WriteDone then) {
        (void)subject;
        then(nullptr);
    }

    // How full the engine's pools and queues are now, for the metrics: (name, value) pairs,
    // each name a Prometheus gauge.
    virtual std::vector<std::pair<std::string, double>> Saturation() const { return {}; }
};

struct DatabaseOptions {
    int poolSize = 8;              // connections kept open (readers, for SQLite)
    bool sqliteFullSync = true;    // fsync every commit, so power loss keeps acknowledged writes
    std::string postgresSchema{};  // create and use this schema; empty means the default one
    // SQLite: once the WAL holds more frames (pages) than this, the checkpointer makes it start
    // again from the top (about 512 MiB, reached only under writes that never pause: each start
    // holds the writer up for 4-9 ms, so under a sustained 15,000 writes a second it starts
    // again every 1.6 s instead of every 0.4 s at 128 MiB).
    int sqliteWalRestartFrames = 131072;
    // SQLite with full sync, for tests: called with the WAL's descriptor in place of fdatasync
    // (0 for success, else -1 with errno set), so that a test can hold the disk back or fail it.
    std::function<int(int)> sqliteWalSync{};
};

// "sqlite:FILE" or a PostgreSQL connection URL ("postgresql://..." or "postgres://...").
// Creates the schema when missing. Throws StorageError when it cannot open the database, and
// std::invalid_argument for a URL of neither kind.
std::unique_ptr<Database> OpenDatabase(const std::string& url, const DatabaseOptions& options);

}  // namespace backend

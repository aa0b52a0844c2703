// SQLite storage: WAL journal, prepared statements cached per connection, errors mapped to kinds.
#include "backend/SqliteDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "backend/SqliteWalVfs.h"
#include "backend/ThreadName.h"

namespace backend {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr int kMaxAttempts = 5;
// Writes in one commit at most; a bigger group would keep its first callers waiting longer.
constexpr std::size_t kMaxGroup = 256;
constexpr auto kCheckpointInterval = std::chrono::milliseconds(50);
// A WAL frame: a page (SQLite's default size, which the schema keeps) and its header.
constexpr std::int64_t kWalFrameBytes = 4096 + kWalFrameHeaderBytes;

// Waits for a lock in steps of a fifth of a millisecond: the holder is a commit or a reader,
// which lets go within milliseconds, and SQLite's own steps (up to 100 ms) would keep a caller
// waiting long after the lock is free.
int ShortBusyWait(void* limitMs, int count) {
    constexpr int kStepUs = 200;
    if (count * kStepUs >= *static_cast<int*>(limitMs) * 1000) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(kStepUs));
    return 1;
}

// SQLite counts the memory it holds under one mutex for the whole process unless told not to
// before it starts: every allocation of the writer and of each reader then takes that lock, and
// they queue on it. Nothing here reads the counts. Once SQLite has started (someone else in the
// process opened a database first) the setting can no longer change, which costs only speed.
void StartSqliteWithoutMemoryCounts() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_initialize();
    });
}

// What every read and write gets once an fsync has failed: the kernel may have dropped what it
// could not write, so nothing since can be told to be on disk.
StorageError SyncFailed(const std::string& file) {
    return StorageError("sqlite:" + file + ": an fsync of the WAL failed; restart the service");
}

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
        for (const auto& [key, statement] : statements) sqlite3_finalize(statement);
        for (const auto& [key, statement] : fixed) sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }

    void Exec(const char* sql) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Fail(db, rc, sql);
    }

    // The same for the few fixed statements every write runs (begin, savepoints, commit):
    // prepared once instead of parsed each time. sql must be a literal.
    void Step(const char* sql) {
        sqlite3_stmt*& slot = fixed[sql];
        if (slot == nullptr) {
            const int rc =
                sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
            if (rc != SQLITE_OK) {
                slot = nullptr;
                Fail(db, rc, sql);
            }
        }
        struct Reset {  // after Fail has read the error
            sqlite3_stmt* s;
            ~Reset() { sqlite3_reset(s); }
        } reset{slot};
        const int rc = sqlite3_step(slot);
        if (rc != SQLITE_DONE) Fail(db, rc, sql);
    }
    std::map<const char*, sqlite3_stmt*> fixed;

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

struct SqliteDatabase::WriteJob {
    std::function<void(SqlTransaction&)> work;
    WriteDone done;  // called once the group's commit is over and on disk, on the answering thread
    std::string subject{};  // what reads it changes (see Database::TransactAsync)
    std::exception_ptr error{};
};

SqliteDatabase::SqliteDatabase(std::string file, const DatabaseOptions& options)
    : file_(std::move(file)),
      fullSync_(options.sqliteFullSync),
      walRestartFrames_(options.sqliteWalRestartFrames),
      readers_(static_cast<std::size_t>(options.poolSize), [this] { return Open(); }),
      walSync_(options.sqliteWalSync ? options.sqliteWalSync : std::function<int(int)>([](int fd) {
          return ::fdatasync(fd);
      })) {
    // Only the writer appends to the WAL.
    writer_ = Open(FileLayer::kCombinedWalWrites);
    // The writer is the only connection whose cache outlives a commit (a reader's is dropped
    // whenever someone else has written), so it gets room for the pages uploads touch instead
    // of reading them back from the file in every transaction.
    writer_->Exec("PRAGMA cache_size = -65536");
    CreateOrMigrateSchema();
    // From here the answering thread syncs what the writer commits.
    writer_->Exec("PRAGMA synchronous = NORMAL");
    if (fullSync_) OpenWalForSync();
    answerer_ = std::thread([this] {
        NameThisThread("tg-db-answer");
        AnswerLoop();
    });
    writerThread_ = std::thread([this] {
        NameThisThread("tg-db-writer");
        WriterLoop();
    });
    checkpointer_ = std::thread([this] {
        NameThisThread("tg-db-checkpt");
        CheckpointLoop();
    });
}

SqliteDatabase::~SqliteDatabase() {
    {
        std::lock_guard lock(queueMutex_);
        writerStopping_ = true;
    }
    queued_.notify_all();
    synced_.notify_all();
    writerThread_.join();
    {
        std::lock_guard lock(answerMutex_);
        answerStopping_ = true;
    }
    answerWake_.notify_all();
    answerer_.join();
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
    if (walFile_ >= 0) ::close(walFile_);
}

void SqliteDatabase::OpenWalForSync() {
    // SQLite made the WAL when the schema's transaction opened the file in WAL mode, and keeps
    // it (the same file, cut back in place) while any connection is open.
    const std::string wal = file_ + "-wal";
    walFile_ = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC);
    if (walFile_ < 0) {
        throw StorageError("sqlite:" + file_ + ": cannot open " + wal +
                           " to sync it: " + std::strerror(errno));
    }
    // A WAL made just now is durable only once its name is too.
    const std::size_t slash = file_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : file_.substr(0, slash + 1);
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

std::string SqliteDatabase::SyncWal() {
    if (walSync_(walFile_) == 0) return {};
    return std::string("fdatasync of the WAL failed: ") + std::strerror(errno);
}

void SqliteDatabase::CreateOrMigrateSchema() {
    Connection& db = *writer_;
    for (int attempt = 1;; ++attempt) {
        try {
            db.Exec("BEGIN IMMEDIATE");
            try {
                for (const std::string& ddl : SchemaStatements(Dialect::kSqlite)) {
                    db.Exec(ddl.c_str());
                }
                SqliteTransaction tx(db);
                const std::int64_t stored = tx.Run(Sql::kReadSchemaVersion, {}).at(0).Int(0);
                for (const std::string& step :
                     MigrationStatements(Dialect::kSqlite, static_cast<int>(stored))) {
                    db.Exec(step.c_str());
                }
                db.Exec("COMMIT");
            } catch (...) {
                if (!sqlite3_get_autocommit(db.db)) {
                    sqlite3_exec(db.db, "ROLLBACK", nullptr, nullptr, nullptr);
                }
                throw;
            }
            return;
        } catch (const TransientConflict&) {
            if (attempt >= kMaxAttempts) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
        } catch (const std::runtime_error& e) {
            if (dynamic_cast<const StorageError*>(&e) != nullptr) throw;
            throw StorageError("sqlite:" + file_ + ": " + e.what());
        }
    }
}

void SqliteDatabase::WriterLoop() {
    std::vector<std::unique_ptr<WriteJob>> group;
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queued_.wait(lock, [&] { return writerStopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and every write is answered
        group.clear();
        while (!queue_.empty() && group.size() < kMaxGroup) {
            group.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lastGroup_ = group.size();
        lock.unlock();
        CommitGroup(group);
        {
            // None of the callers waits on a thread of its own for the commit: a group costs
            // one hand-off to the answering thread, not a wake-up per caller. A group that
            // failed waits for the disk too: its answers may rest on earlier commits.
            std::lock_guard answerLock(answerMutex_);
            answerQueue_.push_back({visibleCommits_.load(), std::move(group)});
        }
        answerWake_.notify_one();
        group.clear();  // moved from: empty again
        if (finishCheckpoint_.exchange(false)) FinishCheckpoint();
        lock.lock();
    }
}

void SqliteDatabase::FinishCheckpoint() {
    // See CheckpointLoop. A reader still on an older snapshot (or the checkpointer at work)
    // can leave frames behind: then again after the next group or two; the checkpointer's
    // restart is the last resort.
    int walFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(writer_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                             &walFrames, &copied);
    if ((rc != SQLITE_OK || copied < walFrames) && ++finishTries_ < 3) {
        finishCheckpoint_ = true;
    } else {
        finishTries_ = 0;
    }
}

bool SqliteDatabase::RunJob(WriteJob& job, SqlTransaction& tx) {
    Connection& db = *writer_;
    for (int tries = 1;; ++tries) {
        db.Step("SAVEPOINT write");
        try {
            job.work(tx);
            db.Step("RELEASE write");
            return true;
        } catch (...) {
            if (sqlite3_get_autocommit(db.db)) {
                // SQLite rolled the whole transaction back.
                job.error = std::current_exception();
                return false;
            }
            db.Step("ROLLBACK TO write");
            db.Step("RELEASE write");
            bool transient = false;
            try {
                throw;
            } catch (const TransientConflict&) {
                transient = true;
            } catch (...) {
            }
            if (!transient || tries >= kMaxAttempts) {
                job.error = std::current_exception();
                return true;
            }
        }
    }
}

bool SqliteDatabase::JoinWhileSyncing(std::vector<std::unique_ptr<WriteJob>>& group) {
    if (!fullSync_) return false;
    std::unique_lock lock(queueMutex_);
    const std::uint64_t earlier = visibleCommits_.load();  // only this thread adds to it
    // Woken once, by the fsync: not by every write that arrives meanwhile (they are taken all
    // at once).
    synced_.wait(lock, [&] { return durableCommits_ >= earlier || writerStopping_; });
    if (group.size() >= kMaxGroup || queue_.empty()) return false;
    while (!queue_.empty() && group.size() < kMaxGroup) {
        group.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    lastGroup_ = group.size();
    return true;
}

void SqliteDatabase::CommitGroup(std::vector<std::unique_ptr<WriteJob>>& group) {
    Connection& db = *writer_;
    SqliteTransaction tx(db);
    // A failure that ends the whole transaction (a full disk, a busy file) undoes the writes
    // that had passed too: the group then starts again without the writes that failed alone.
    for (int attempt = 1;; ++attempt) {
        bool transactionLost = false;
        try {
            db.Step("BEGIN IMMEDIATE");
            // The first time through, writes that came while the disk still synced the previous
            // commit join this one (committing sooner would only queue another fsync behind
            // it), once: a group that kept taking what arrives would keep its first writes
            // waiting for as long as writes keep coming.
            std::size_t ran = 0;
            bool joined = false;
            for (;;) {
                for (; ran < group.size() && !transactionLost; ++ran) {
                    if (!group[ran]->error) transactionLost = !RunJob(*group[ran], tx);
                }
                if (transactionLost || attempt > 1 || joined) break;
                joined = true;
                if (!JoinWhileSyncing(group)) break;
            }
            if (transactionLost) {
                if (attempt >= kMaxAttempts) throw StorageError("sqlite: writes keep failing");
                continue;
            }
            // Counted, with the subjects the group writes, before COMMIT makes it visible, so
            // that a reader that saw it knows.
            const std::uint64_t commit = visibleCommits_.fetch_add(1) + 1;
            if (fullSync_) {
                std::lock_guard answerLock(answerMutex_);
                for (const auto& job : group) {
                    if (!job->error && !job->subject.empty())
                        pendingSubjects_[job->subject] = commit;
                }
            }
            db.Step("COMMIT");
            return;
        } catch (const std::exception& e) {
            if (!sqlite3_get_autocommit(db.db)) {
                sqlite3_exec(db.db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            const bool transient = dynamic_cast<const TransientConflict*>(&e) != nullptr;
            if (!transient || attempt >= kMaxAttempts) {
                // Nothing of the group was committed: every write of it fails.
                const std::exception_ptr failure = std::current_exception();
                for (const auto& job : group) {
                    if (!job->error) job->error = failure;
                }
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
        }
    }
}

void SqliteDatabase::AnswerLoop() {
    std::vector<CommittedGroup> batch;
    std::vector<WaitingRead> reads;
    const auto tell = [](const WriteDone& done, const std::exception_ptr& error) {
        try {
            done(error);
        } catch (...) {
            // A caller's own failure to take its answer is not the commit's business.
        }
    };
    std::unique_lock lock(answerMutex_);
    for (;;) {
        answerWake_.wait(lock, [&] { return answerStopping_ || !answerQueue_.empty(); });
        if (answerQueue_.empty()) {
            // Stopping: every write is answered and on disk, so are the commits reads saw.
            reads.swap(waitingReads_);
            lock.unlock();
            for (const WaitingRead& read : reads) tell(read.then, nullptr);
            return;
        }
        batch.swap(answerQueue_);
        const bool failedBefore = syncFailed_;
        lock.unlock();

        // Every commit of the batch was written before this fsync starts, so it covers them all
        // (and any made meanwhile, which the next round answers).
        std::exception_ptr error;
        if (fullSync_ && failedBefore) {
            error = std::make_exception_ptr(SyncFailed(file_));
        } else if (fullSync_) {
            const std::string failure = SyncWal();
            if (!failure.empty())
                error = std::make_exception_ptr(StorageError("sqlite:" + file_ + ": " + failure));
        }

        lock.lock();
        if (error) syncFailed_ = true;
        durableCommits_ = std::max(durableCommits_.load(), batch.back().commit);
        for (const CommittedGroup& group : batch) {
            for (const auto& job : group.jobs) {
                const auto pending = pendingSubjects_.find(job->subject);
                if (pending != pendingSubjects_.end() && pending->second <= durableCommits_) {
                    pendingSubjects_.erase(pending);
                }
            }
        }
        const auto ready =
            std::partition(waitingReads_.begin(), waitingReads_.end(),
                           [&](const WaitingRead& read) { return read.seen > durableCommits_; });
        std::move(ready, waitingReads_.end(), std::back_inserter(reads));
        waitingReads_.erase(ready, waitingReads_.end());
        lock.unlock();
        {
            // A writer holding its group open for the disk goes on now (see JoinWhileSyncing).
            std::lock_guard queueLock(queueMutex_);
        }
        synced_.notify_one();
        for (const CommittedGroup& group : batch) {
            for (const auto& job : group.jobs) tell(job->done, job->error ? job->error : error);
        }
        for (const WaitingRead& read : reads) tell(read.then, error);
        // The jobs' work and callbacks release what they hold outside the lock.
        batch.clear();
        reads.clear();
        lock.lock();
    }
}

void SqliteDatabase::AfterCommitsDurable(const std::string& subject, WriteDone then) {
    if (fullSync_) {
        std::unique_lock lock(answerMutex_);
        // A commit recorded here is on its way to the answering thread, which will sync it.
        const auto pending = pendingSubjects_.find(subject);
        if (pending != pendingSubjects_.end() && pending->second > durableCommits_) {
            waitingReads_.push_back({pending->second, std::move(then)});
            return;
        }
    }
    then(syncFailed_ ? std::make_exception_ptr(SyncFailed(file_)) : nullptr);
}

void SqliteDatabase::CheckpointLoop() {
    std::unique_ptr<Connection> connection;
    try {
        connection = Open();
    } catch (const StorageError&) {
        return;  // the writers' own connections still work; the WAL then just grows
    }
    static int restartWaitMs = 20;  // for the last resort below
    sqlite3_busy_handler(connection->db, ShortBusyWait, &restartWaitMs);
    // The database file, to sync what a checkpoint copied into it without holding anyone up.
    const int databaseFile = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    std::unique_lock lock(checkpointMutex_);
    while (!checkpointWake_.wait_for(lock, kCheckpointInterval, [&] { return stopping_; })) {
        lock.unlock();
        // PASSIVE copies what no reader still needs and never waits for a writer.
        int walFrames = 0, copied = 0;
        sqlite3_wal_checkpoint_v2(connection->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames,
                                  &copied);
        walFrames_ = walFrames;
        // Passive checkpoints never catch up with a writer that commits without pause, so the
        // WAL would grow without end (and every commit that makes the file longer costs its
        // fsync a journal commit for the new size). Past the bound the writer finishes the
        // checkpoint itself between two groups: only the frames of the last group or two are
        // left, and once all are copied its next commit starts the WAL again from the top
        // (readers then read the database file, and nobody is left in the WAL to keep it).
        // Copying and syncing run here first, twice (the second time only what came during
        // the first), so that the writer's own copy and sync find little to do.
        if (walFrames > 4 * walRestartFrames_) {
            // Readers kept the writer from finishing: wait for them, briefly, holding the
            // writer up meanwhile.
            sqlite3_wal_checkpoint_v2(connection->db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr,
                                      nullptr);
        } else if (walFrames > walRestartFrames_) {
            if (databaseFile >= 0) ::fdatasync(databaseFile);
            sqlite3_wal_checkpoint_v2(connection->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
            if (databaseFile >= 0) ::fdatasync(databaseFile);
            finishCheckpoint_ = true;
        }
        lock.lock();
    }
    if (databaseFile >= 0) ::close(databaseFile);
}

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::Open(FileLayer layer) const {
    StartSqliteWithoutMemoryCounts();
    auto connection = std::make_unique<Connection>();
    // Each connection is used by one thread at a time (the pool and the writer mutex see to
    // that), so SQLite's own per-connection mutex is not needed.
    const char* vfs = layer == FileLayer::kCombinedWalWrites ? WalWriteCombiningVfs() : nullptr;
    const int rc =
        sqlite3_open_v2(file_.c_str(), &connection->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
    if (rc != SQLITE_OK) Fail(connection->db, rc, "open " + file_);
    static int busyWaitMs = kBusyTimeoutMs;
    sqlite3_busy_handler(connection->db, ShortBusyWait, &busyWaitMs);
    connection->Exec("PRAGMA journal_mode = WAL");
    connection->Exec(fullSync_ ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    connection->Exec("PRAGMA foreign_keys = ON");
    connection->Exec("PRAGMA wal_autocheckpoint = 0");  // the checkpoint thread does it
    // When the WAL starts again its file is cut back to this: twice the restart bound, so that
    // a WAL that starts again at the bound keeps its file and commits overwrite it in place
    // (growing it again block by block held the writer up for 60-70 ms).
    const std::string sizeLimit =
        "PRAGMA journal_size_limit = " +
        std::to_string(2 * std::int64_t{walRestartFrames_} * kWalFrameBytes);
    connection->Exec(sizeLimit.c_str());
    return connection;
}

void SqliteDatabase::Queue(std::unique_ptr<WriteJob> job) {
    {
        std::lock_guard lock(queueMutex_);
        if (writerStopping_) throw StorageError("sqlite: the database is closing");
        if (syncFailed_) throw SyncFailed(file_);
        queue_.push_back(std::move(job));
    }
    queued_.notify_one();
}

void SqliteDatabase::TransactAsync(std::function<void(SqlTransaction&)> work, WriteDone done,
                                   std::string subject) {
    Queue(
        std::make_unique<WriteJob>(WriteJob{std::move(work), std::move(done), std::move(subject)}));
}

std::vector<std::pair<std::string, double>> SqliteDatabase::Saturation() const {
    std::size_t readsWaiting = 0;
    {
        std::lock_guard lock(answerMutex_);
        readsWaiting = waitingReads_.size();
    }
    std::lock_guard lock(queueMutex_);
    return {{"tollgrove_db_writes_queued", static_cast<double>(queue_.size())},
            {"tollgrove_db_writes_last_commit", static_cast<double>(lastGroup_)},
            {"tollgrove_db_reads_waiting_for_disk", static_cast<double>(readsWaiting)},
            {"tollgrove_db_wal_bytes", static_cast<double>(walFrames_.load() * kWalFrameBytes)},
            {"tollgrove_db_readers_leased", static_cast<double>(readers_.Leased())},
            {"tollgrove_db_readers_limit", static_cast<double>(readers_.Capacity())}};
}

void SqliteDatabase::Transact(TxMode mode, const std::function<void(SqlTransaction&)>& work) {
    if (mode == TxMode::kWrite) {
        // The caller waits here for its own answer; the writer thread never waits for it.
        struct Waiter {
            std::mutex mutex;
            std::condition_variable wake;
            bool done = false;
            std::exception_ptr error;
        } waiter;
        Queue(std::make_unique<WriteJob>(WriteJob{
            [&work](SqlTransaction& tx) { work(tx); },
            [&waiter](std::exception_ptr error) {
                std::lock_guard lock(waiter.mutex);  // held while notifying: the waiter stays
                waiter.error = std::move(error);
                waiter.done = true;
                waiter.wake.notify_one();
            }}));
        std::unique_lock lock(waiter.mutex);
        waiter.wake.wait(lock, [&] { return waiter.done; });
        if (waiter.error) std::rethrow_exception(waiter.error);
        return;
    }
    // After a failed fsync nothing read can be trusted to be on disk.
    if (syncFailed_) throw SyncFailed(file_);
    for (int attempt = 1;; ++attempt) {
        try {
            // Each read statement runs in its own implicit transaction.
            auto reader = readers_.Acquire();
            SqliteTransaction transaction(*reader);
            work(transaction);
            return;
        } catch (const TransientConflict&) {
            if (attempt >= kMaxAttempts) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
        }
    }
}

}  // namespace backend

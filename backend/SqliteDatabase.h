// The embedded storage engine: one SQLite file in WAL mode, one writer thread that commits
// writes in groups, one thread that makes each commit durable and answers its writes, a pool of
// readers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "backend/ConnectionPool.h"
#include "backend/Database.h"

namespace backend {

class SqliteDatabase final : public Database {
public:
    // Opens (creating when missing) the file and its schema; throws StorageError.
    SqliteDatabase(std::string file, const DatabaseOptions& options);
    ~SqliteDatabase() override;

    void Transact(TxMode mode, const std::function<void(SqlTransaction&)>& work) override;
    using Database::TransactAsync;
    void TransactAsync(std::function<void(SqlTransaction&)> work, WriteDone done,
                       std::string subject) override;
    std::string Describe() const override { return "sqlite:" + file_; }
    bool ReadsWithoutWaiting() const override { return true; }
    void AfterCommitsDurable(const std::string& subject, WriteDone then) override;
    std::vector<std::pair<std::string, double>> Saturation() const override;

    struct Connection;

    struct WriteJob;

private:
    enum class FileLayer { kDefault, kCombinedWalWrites };  // see SqliteWalVfs.h
    std::unique_ptr<Connection> Open(FileLayer layer = FileLayer::kDefault) const;
    void CreateOrMigrateSchema();
    void Queue(std::unique_ptr<WriteJob> job);
    void WriterLoop();
    void CommitGroup(std::vector<std::unique_ptr<WriteJob>>& group);
    // Runs one write in a savepoint of its own; false when it lost the whole transaction.
    bool RunJob(WriteJob& job, SqlTransaction& tx);
    // Waits until the disk has every earlier commit, then adds what was queued meanwhile to
    // the group: true when there is more to run before the commit.
    bool JoinWhileSyncing(std::vector<std::unique_ptr<WriteJob>>& group);
    void CheckpointLoop();
    void AnswerLoop();
    void OpenWalForSync();
    std::string SyncWal();  // what failed, or nothing

    std::string file_;
    bool fullSync_;
    int walRestartFrames_;
    ConnectionPool<Connection> readers_;

    // Group commit: callers queue their writes, and one thread runs everything queued in one
    // transaction, each write inside a savepoint of its own (a write that fails is undone
    // alone), then commits once and tells every caller of the group. An fsync is the price of a
    // commit, so many callers' writes share it; nobody is answered before the commit is durable.
    std::unique_ptr<Connection> writer_;
    mutable std::mutex queueMutex_;
    std::condition_variable queued_;
    std::condition_variable synced_;  // the answering thread has synced more commits
    std::deque<std::unique_ptr<WriteJob>> queue_;
    bool writerStopping_ = false;
    std::size_t lastGroup_ = 0;  // writes in the latest commit; under queueMutex_
    std::thread writerThread_;

    // Groups that have committed wait here, on a thread of their own, for the disk and then for
    // their callers to be told. The writer commits without waiting for the disk (SQLite's
    // synchronous=NORMAL keeps the file sound across a power loss, not the last commits), and
    // with full sync this thread fdatasyncs the WAL, which makes every commit written before it
    // durable, while the writer already runs the next group. Nobody hears of a commit before it
    // is on disk: its writes are answered after the fsync, and so is a read of a subject that
    // the commit wrote and the read may have seen (AfterCommitsDurable). An fsync that fails fails
    // every later read and write (what it lost cannot be told apart).
    mutable std::mutex answerMutex_;
    std::condition_variable answerWake_;
    struct CommittedGroup {
        std::uint64_t commit;  // the count of commits made, this one included
        std::vector<std::unique_ptr<WriteJob>> jobs;
    };
    std::vector<CommittedGroup> answerQueue_;
    struct WaitingRead {
        std::uint64_t seen;  // the commits it may have seen
        WriteDone then;
    };
    std::vector<WaitingRead> waitingReads_;
    // The subjects of writes whose commit may be visible and is not yet on disk, with the
    // latest such commit; under answerMutex_.
    std::unordered_map<std::string, std::uint64_t> pendingSubjects_;
    // Commits on disk; changed under answerMutex_, read by the writer without it.
    std::atomic<std::uint64_t> durableCommits_{0};
    std::atomic<bool> syncFailed_{false};
    bool answerStopping_ = false;
    std::thread answerer_;
    // Commits that readers may see: counted before each COMMIT starts, so never behind.
    std::atomic<std::uint64_t> visibleCommits_{0};
    int walFile_ = -1;                 // the WAL, opened for fdatasync once the schema has made it
    std::function<int(int)> walSync_;  // fdatasync, or a test's stand-in

    // Copying the WAL back into the database happens here, off the writer's path: done by the
    // committing writer it would stall every write queued behind it for a few milliseconds.
    // Only once the WAL is long does the writer copy the last few frames itself (see
    // CheckpointLoop), so that it can start the WAL again.
    std::atomic<bool> finishCheckpoint_{false};  // the checkpointer asks the writer to finish
    std::atomic<std::int64_t> walFrames_{0};     // in the WAL at the checkpointer's last look
    int finishTries_ = 0;                        // the writer's own
    void FinishCheckpoint();
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace backend

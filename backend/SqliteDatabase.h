// The embedded storage engine: one SQLite file in WAL mode, one writer thread that commits
// writes in groups, a pool of readers.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "backend/ConnectionPool.h"
#include "backend/Database.h"

namespace backend {

class SqliteDatabase final : public Database {
public:
    // Opens (creating when missing) the file and its schema; throws StorageError.
    SqliteDatabase(std::string file, const DatabaseOptions& options);
    ~SqliteDatabase() override;

    void Transact(TxMode mode, const std::function<void(SqlTransaction&)>& work) override;
    void TransactAsync(std::function<void(SqlTransaction&)> work, WriteDone done) override;
    std::string Describe() const override { return "sqlite:" + file_; }
    std::vector<std::pair<std::string, double>> Saturation() const override;

    struct Connection;

    struct WriteJob;

private:
    std::unique_ptr<Connection> Open() const;
    void CreateOrMigrateSchema();
    void Queue(std::unique_ptr<WriteJob> job);
    void WriterLoop();
    void CommitGroup(std::vector<std::unique_ptr<WriteJob>>& group);
    void CheckpointLoop();
    void AnswerLoop();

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
    std::deque<std::unique_ptr<WriteJob>> queue_;
    bool writerStopping_ = false;
    std::size_t lastGroup_ = 0;  // writes in the latest commit; under queueMutex_
    std::thread writerThread_;

    // Groups that have committed wait here for their callers to be told, on a thread of their
    // own: the answers (JSON, a hand-off to the connection) then cost the writer nothing before
    // it starts the next group.
    std::mutex answerMutex_;
    std::condition_variable answerWake_;
    std::vector<std::unique_ptr<WriteJob>> answerQueue_;
    bool answerStopping_ = false;
    std::thread answerer_;

    // Copying the WAL back into the database happens here, off the writer's path: done by the
    // committing writer it would stall every write queued behind it for a few milliseconds.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace backend

// The embedded storage engine: one SQLite file in WAL mode, one writer, a pool of readers.
#pragma once

#include <condition_variable>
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
    std::string Describe() const override { return "sqlite:" + file_; }

    struct Connection;

private:
    std::unique_ptr<Connection> Open() const;
    void RunOn(Connection& connection, const char* begin,
               const std::function<void(SqlTransaction&)>& work);
    void CheckpointLoop();

    std::string file_;
    bool fullSync_;
    // SQLite lets one writer in at a time; queueing writers on a mutex is fairer and faster than
    // letting them spin on the file lock. Other processes on the same file still meet the busy
    // timeout, and a busy answer counts as a transient conflict.
    std::mutex writerMutex_;
    std::unique_ptr<Connection> writer_;
    ConnectionPool<Connection> readers_;

    // Copying the WAL back into the database happens here, off the writers' path: done by the
    // committing writer it would stall every writer queued behind it for a few milliseconds.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace backend

// The online backup: a read transaction on the source, every page copied in one step.
#include "backend/SqliteBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "backend/Database.h"

namespace backend {

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

Handle OpenFile(const std::string& file, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Handle db(raw);
    if (rc != SQLITE_OK) {
        throw StorageError("cannot open " + file + ": " +
                           (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(db.get(), 5000);
    return db;
}

void SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw StorageError("cannot reopen " + path + " to sync it");
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0) throw StorageError("cannot sync " + path);
}

}  // namespace

void BackupSqliteDatabase(const std::string& file, const std::string& destination) {
    const std::string partial = destination + ".partial";
    std::remove(partial.c_str());
    {
        // Read-write only so that it may share the WAL index with the service; it writes nothing.
        Handle source = OpenFile(file, SQLITE_OPEN_READWRITE);
        Handle copy = OpenFile(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
        if (backup == nullptr) {
            throw StorageError("cannot start the backup: " +
                               std::string(sqlite3_errmsg(copy.get())));
        }
        // All pages in one step: one read transaction, so the copy is one committed state.
        int rc = SQLITE_OK;
        for (int attempt = 0; attempt < 50; ++attempt) {
            rc = sqlite3_backup_step(backup, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
            sqlite3_sleep(100);
        }
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const std::string why = sqlite3_errstr(rc);
            std::remove(partial.c_str());
            throw StorageError("the backup of " + file + " failed: " + why);
        }
        // The copy is a plain file of its own, with no WAL beside it.
        sqlite3_exec(copy.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    }
    SyncFile(partial);
    if (std::rename(partial.c_str(), destination.c_str()) != 0) {
        std::remove(partial.c_str());
        throw StorageError("cannot move the backup to " + destination);
    }
}

}  // namespace backend

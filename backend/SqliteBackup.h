// A consistent copy of a live SQLite database, through SQLite's online backup API.
#pragma once

#include <string>

namespace backend {

// Copies the database in `file` to `destination` while services may go on writing to it: the
// copy is one committed state of the database (writers are not held up; WAL readers never block
// them). Written beside the destination first, synced, then renamed over it, so a crash leaves
// either the old copy or the new one. Throws StorageError.
void BackupSqliteDatabase(const std::string& file, const std::string& destination);

}  // namespace backend

// Writing and reading whole files safely: every file the game writes goes through here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to file.tmp, flushes it to the disk, keeps the current file as file.bak when
// keepBackup is set, and renames file.tmp over the file. The file is never missing or half
// written: a crash at any point leaves the old contents or the new ones under its name.
// A new file is readable by its owner only (the data holds account names and e-mails); an
// existing file keeps its permissions. On failure the old file is untouched, *error says
// what went wrong and where, and false is returned.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                     std::string* error = nullptr, bool keepBackup = true);

// The whole file, or nothing with *error naming the file and the reason. A stale file.tmp
// left by an interrupted write is ignored.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::string* error = nullptr);

// Where WriteFileAtomic keeps the previous contents of `file`.
std::filesystem::path BackupPathFor(const std::filesystem::path& file);

}  // namespace engine

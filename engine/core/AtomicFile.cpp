// Atomic whole-file writes (temporary file, fsync, backup, rename) and whole-file reads.
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Replaces whole files so that a reader finds either the old contents or the new ones.
// WriteFileAtomic fills and syncs a temporary file beside the target, has KeepBackup preserve the
// old contents if asked, renames the temporary file over the target and then syncs the directory.
// An error reported before that last rename leaves the target as it was. ReadFileBytes loads a
// file in full, and both describe errors through Fail.
std::string Quoted(const fs::path& file) {
    return "\"" + file.string() + "\"";
}

// Returns false in every case so that callers can report and return in one statement; a null error
// just drops the message.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Call this before anything else that may set errno, or the reason is lost.
std::string Errno() {
    return std::strerror(errno);
}

// Appends to the whole name and keeps the extension: save.dat becomes save.dat.tmp.
fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take only part of the data: if it takes 4 of 10 bytes, the next call starts
        // at offset 4 with 6 left.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The renames only become durable once the directory entry itself is on the disk.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Makes file.bak hold what the file holds now, without a moment in which the file is gone:
// a hard link shares the contents, and the later rename only replaces the name `file`.
bool KeepBackup(const fs::path& file, std::string* error) {
    const fs::path backup = BackupPathFor(file);
    const fs::path fresh = WithSuffix(file, ".bak.tmp");
    std::error_code ec;
    // link() fails if the new name already exists, so a leftover from an interrupted backup has to
    // go first.
    fs::remove(fresh, ec);
    if (::link(file.c_str(), fresh.c_str()) != 0) {
        // File systems without hard links get a copy instead.
        fs::copy_file(file, fresh, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            return Fail(error, "cannot keep a backup of " + Quoted(file) + " as " + Quoted(backup) +
                                   ": " + ec.message());
        }
    }
    if (::rename(fresh.c_str(), backup.c_str()) != 0) {
        // Saved now because the removal below can overwrite errno.
        const std::string reason = Errno();
        fs::remove(fresh, ec);
        return Fail(error, "cannot keep a backup of " + Quoted(file) + " as " + Quoted(backup) +
                               ": " + reason);
    }
    return true;
}

}  // namespace

fs::path BackupPathFor(const fs::path& file) {
    return WithSuffix(file, ".bak");
}

bool WriteFileAtomic(const fs::path& file, std::string_view bytes, std::string* error,
                     bool keepBackup) {
    if (file.empty() || !file.has_filename())
        return Fail(error, "cannot write a file with no name");
    // It sits in the target's own directory because rename() can't move a file between file
    // systems.
    const fs::path tmp = WithSuffix(file, ".tmp");

    struct stat existing {};
    const bool exists = ::stat(file.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        return Fail(error, "cannot write " + Quoted(file) + ": it is not a regular file");
    }
    // A replaced file keeps its permission bits; a new one can be read and written by its owner
    // only.
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0600;

    // A stale temporary file from an interrupted write is simply replaced.
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return Fail(error, "cannot create " + Quoted(tmp) + ": " + Errno());
    // open() applies the umask; an existing file's permissions are carried over exactly.
    if (exists) ::fchmod(fd, mode);

    const bool written = WriteAll(fd, bytes);
    // Each reason is taken right after its step, since the later close and unlink may change
    // errno.
    const std::string writeReason = written ? "" : Errno();
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete contents.
    const bool synced = written && ::fsync(fd) == 0;
    const std::string syncReason = synced || !written ? "" : Errno();
    const bool closed = ::close(fd) == 0;
    if (!written || !synced || !closed) {
        ::unlink(tmp.c_str());
        const std::string reason = !written ? writeReason : !synced ? syncReason : Errno();
        return Fail(error, "cannot write " + Quoted(tmp) + ": " + reason);
    }

    // This has to precede the rename, which takes the name away from the old contents. If the
    // backup fails, the write is given up and the target stays.
    if (exists && keepBackup && !KeepBackup(file, error)) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const std::string reason = Errno();
        ::unlink(tmp.c_str());
        return Fail(error, "cannot rename " + Quoted(tmp) + " to " + Quoted(file) + ": " + reason);
    }
    // For a bare file name the parent path is empty, and SyncDirectory then opens the current
    // directory.
    SyncDirectory(file.parent_path());
    return true;
}

std::optional<std::string> ReadFileBytes(const fs::path& file, std::string* error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, "cannot open " + Quoted(file) + ": " + Errno());
        return std::nullopt;
    }
    struct stat info {};
    // Opening a directory for reading succeeds, so it is turned away here with a clear message.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        Fail(error, "cannot read " + Quoted(file) + ": it is a directory");
        return std::nullopt;
    }
    std::string bytes;
    // The size only saves reallocations; the loop reads until end of file, so a file that has
    // grown or reports size 0 is still read through.
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string reason = Errno();
            ::close(fd);
            Fail(error, "cannot read " + Quoted(file) + ": " + reason);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace engine

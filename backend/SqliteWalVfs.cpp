// The WAL write-combining file layer: a thin shim that forwards every call to SQLite's default
// layer, and holds back what is appended to a WAL file until its commit is complete.
#include "backend/SqliteWalVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace backend {
namespace {

constexpr const char* kName = "tollgrove-wal-combining";
// A transaction that writes more than this goes out before its commit.
constexpr std::size_t kMostHeldBack = std::size_t{8} << 20;
// The default layer writes at most 128 KiB at once (it expects no write above a page's largest
// size, 64 KiB).
constexpr std::size_t kMostPerWrite = std::size_t{64} << 10;

sqlite3_vfs* below = nullptr;  // the default layer
sqlite3_vfs layer{};

// What SQLite sees of a WAL file opened through the layer; the default layer's own file object
// follows it in the same allocation (SQLite allocates szOsFile bytes and never frees them
// itself before xClose).
struct WalFile {
    sqlite3_file base;  // first, so that SQLite's pointer is also ours
    sqlite3_file* real;
    std::vector<char> held;  // appended at heldFrom, not yet written
    sqlite3_int64 heldFrom = 0;
    bool commitFrameStarted = false;
};

constexpr std::size_t RealFileOffset() {
    return (sizeof(WalFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
           alignof(std::max_align_t);
}

WalFile& Wal(sqlite3_file* file) {
    return *reinterpret_cast<WalFile*>(file);
}
sqlite3_file* Real(sqlite3_file* file) {
    return Wal(file).real;
}

int WriteHeld(WalFile& wal) {
    int rc = SQLITE_OK;
    for (std::size_t at = 0; at < wal.held.size() && rc == SQLITE_OK; at += kMostPerWrite) {
        const std::size_t amount = std::min(kMostPerWrite, wal.held.size() - at);
        rc = wal.real->pMethods->xWrite(wal.real, wal.held.data() + at, static_cast<int>(amount),
                                        wal.heldFrom + static_cast<sqlite3_int64>(at));
    }
    // Written or not, it is not held any more: after a failure SQLite writes the frames again.
    wal.held.clear();
    return rc;
}

int Close(sqlite3_file* file) {
    WalFile& wal = Wal(file);
    const int written = WriteHeld(wal);
    const int closed = wal.real->pMethods->xClose(wal.real);
    wal.~WalFile();
    return written != SQLITE_OK ? written : closed;
}

int Read(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
    const int rc = WriteHeld(Wal(file));
    if (rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xRead(Real(file), into, amount, offset);
}

// A frame is a 24-byte header and a page, each written on its own; bytes 4-7 of the header
// hold the database's size in pages after a commit on the commit's last frame, zero on the
// others.
bool IsCommitFrameHeader(const void* data, int amount, sqlite3_int64 offset) {
    if (amount != kWalFrameHeaderBytes || offset < kWalHeaderBytes) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    WalFile& wal = Wal(file);
    const auto heldEnd = wal.heldFrom + static_cast<sqlite3_int64>(wal.held.size());
    if (!wal.held.empty() && offset != heldEnd) {
        // Not an append (SQLite rewrites a page it already wrote in this transaction): what
        // is held goes first, so the later write lands over it.
        const int rc = WriteHeld(wal);
        if (rc != SQLITE_OK) return rc;
    }
    if (wal.held.empty()) wal.heldFrom = offset;
    const auto* bytes = static_cast<const char*>(data);
    wal.held.insert(wal.held.end(), bytes, bytes + amount);
    if (IsCommitFrameHeader(data, amount, offset)) {
        wal.commitFrameStarted = true;
    } else if (wal.commitFrameStarted) {
        // The commit's last page: into the file before SQLite lets anyone see the commit, and
        // a failure here fails the commit.
        wal.commitFrameStarted = false;
        return WriteHeld(wal);
    }
    return wal.held.size() >= kMostHeldBack ? WriteHeld(wal) : SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    const int rc = WriteHeld(Wal(file));
    if (rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    const int rc = WriteHeld(Wal(file));
    if (rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    const int rc = WriteHeld(Wal(file));
    if (rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    // Some controls size or sync the file: they see it whole.
    const int rc = WriteHeld(Wal(file));
    if (rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, memory);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    *out = nullptr;
    const int rc = WriteHeld(Wal(file));
    if (rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// Version 1 holds the calls every file has; 2 adds shared memory, 3 memory mapping.
sqlite3_io_methods MethodsOfVersion(int version) {
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    if (version >= 2) {
        methods.xShmMap = ShmMap;
        methods.xShmLock = ShmLock;
        methods.xShmBarrier = ShmBarrier;
        methods.xShmUnmap = ShmUnmap;
    }
    if (version >= 3) {
        methods.xFetch = Fetch;
        methods.xUnfetch = Unfetch;
    }
    return methods;
}

const sqlite3_io_methods kMethods[3] = {MethodsOfVersion(1), MethodsOfVersion(2),
                                        MethodsOfVersion(3)};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // Only the WAL is wrapped; every other file is the default layer's own object.
    if ((flags & SQLITE_OPEN_WAL) == 0) return below->xOpen(below, name, file, flags, outFlags);
    auto* real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + RealFileOffset());
    std::memset(real, 0, static_cast<std::size_t>(below->szOsFile));
    file->pMethods = nullptr;
    const int rc = below->xOpen(below, name, real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (real->pMethods != nullptr) real->pMethods->xClose(real);
        return rc;
    }
    auto* wal = new (file) WalFile{};
    wal->real = real;
    const int version = real->pMethods->iVersion < 1 ? 1 : real->pMethods->iVersion;
    wal->base.pMethods = &kMethods[(version > 3 ? 3 : version) - 1];
    return SQLITE_OK;
}

// The layer's own calls go to the default layer unchanged.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return below->xDelete(below, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return below->xAccess(below, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return below->xFullPathname(below, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return below->xDlOpen(below, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    below->xDlError(below, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return below->xDlSym(below, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    below->xDlClose(below, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return below->xRandomness(below, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return below->xSleep(below, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return below->xCurrentTime(below, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return below->xGetLastError != nullptr ? below->xGetLastError(below, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return below->xCurrentTimeInt64(below, out);
}

}  // namespace

const char* WalWriteCombiningVfs() {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        below = sqlite3_vfs_find(nullptr);  // starts SQLite, if nothing has yet
        if (below == nullptr) return;
        layer.iVersion = below->iVersion >= 2 ? 2 : 1;
        layer.szOsFile = static_cast<int>(RealFileOffset()) + below->szOsFile;
        layer.mxPathname = below->mxPathname;
        layer.zName = kName;
        layer.xOpen = Open;
        layer.xDelete = Delete;
        layer.xAccess = Access;
        layer.xFullPathname = FullPathname;
        layer.xDlOpen = DlOpen;
        layer.xDlError = DlError;
        layer.xDlSym = DlSym;
        layer.xDlClose = DlClose;
        layer.xRandomness = Randomness;
        layer.xSleep = Sleep;
        layer.xCurrentTime = CurrentTime;
        layer.xGetLastError = GetLastError;
        if (layer.iVersion >= 2) layer.xCurrentTimeInt64 = CurrentTimeInt64;
        registered = sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
    });
    return registered ? kName : nullptr;
}

}  // namespace backend

#include "platform/FullDiskVfs.h"

#include <sqlite3.h>

#include <climits>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>

namespace stampede_test {
namespace {

sqlite3_vfs* real = nullptr;
sqlite3_vfs shim{};
int remaining = INT_MAX;  // writes the disk still takes
int written = 0;
// The size of every file opened through the shim, by name, and how many
// bytes they may take in all (negative: no limit).
std::map<std::string, sqlite3_int64> sizes;
sqlite3_int64 capacity = -1;

sqlite3_int64 used() {
    return std::accumulate(sizes.begin(), sizes.end(), sqlite3_int64{0},
                           [](sqlite3_int64 sum, const auto& file) { return sum + file.second; });
}

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* inner;
    const char* name;  // null for SQLite's nameless temporary files
};

const char* nameOf(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->name; }

sqlite3_file* inner(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->inner; }

int shimClose(sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); }
int shimRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return inner(f)->pMethods->xRead(inner(f), data, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (remaining <= 0) return SQLITE_FULL;
    const char* name = nameOf(f);
    if (name != nullptr && offset + amount > sizes[name]) {
        const sqlite3_int64 growth = offset + amount - sizes[name];
        if (capacity >= 0 && used() + growth > capacity) return SQLITE_FULL;
        sizes[name] = offset + amount;
    }
    --remaining;
    ++written;
    return inner(f)->pMethods->xWrite(inner(f), data, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const int code = inner(f)->pMethods->xTruncate(inner(f), size);
    if (code == SQLITE_OK && nameOf(f) != nullptr && size < sizes[nameOf(f)]) sizes[nameOf(f)] = size;
    return code;
}
int shimSync(sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); }
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int shimLock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (extend != 0 && remaining <= 0) return SQLITE_IOERR_SHMSIZE;
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); }
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return inner(f)->pMethods->xFetch(inner(f), offset, amount, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return inner(f)->pMethods->xUnfetch(inner(f), offset, page);
}

const sqlite3_io_methods shimMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<ShimFile*>(file);
    wrapped->inner = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->name = name;
    int code = real->xOpen(real, name, wrapped->inner, flags, outFlags);
    wrapped->base.pMethods = wrapped->inner->pMethods != nullptr ? &shimMethods : nullptr;
    sqlite3_int64 size = 0;
    if (code == SQLITE_OK && name != nullptr &&
        wrapped->inner->pMethods->xFileSize(wrapped->inner, &size) == SQLITE_OK) {
        sizes[name] = size;
    }
    return code;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir) {
    const int code = real->xDelete(real, name, syncDir);
    if (code == SQLITE_OK) sizes.erase(name);
    return code;
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}

}  // namespace

FullDiskVfs::FullDiskVfs() {
    if (real != nullptr) throw std::logic_error("one FullDiskVfs at a time");
    real = sqlite3_vfs_find(nullptr);
    shim = *real;
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
    shim.zName = "stampede-test-full-disk";
    shim.pNext = nullptr;
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    shim.xAccess = shimAccess;
    shim.xFullPathname = shimFullPathname;
    remaining = INT_MAX;
    written = 0;
    sizes.clear();
    capacity = -1;
    sqlite3_vfs_register(&shim, 1);
}

FullDiskVfs::~FullDiskVfs() {
    sqlite3_vfs_unregister(&shim);
    sqlite3_vfs_register(real, 1);
    real = nullptr;
}

void FullDiskVfs::setFull(bool full) {
    remaining = full ? 0 : INT_MAX;
    capacity = -1;
}
void FullDiskVfs::leaveFree(long long bytes) {
    remaining = INT_MAX;
    capacity = used() + bytes;
}
void FullDiskVfs::allowWrites(int writes) { remaining = writes; }
int FullDiskVfs::writes() const { return written; }

}  // namespace stampede_test

#pragma once

namespace stampede_test {

// While one of these lives, every SQLite connection opened goes through a
// file system that can run out of space: SQLite's own Unix files
// underneath, with writes refused the way a full disk refuses them
// (SQLITE_FULL, and the shared-memory index that cannot grow).
class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // Full from now on, or free again.
    void setFull(bool full);
    // Room for `bytes` more than the files opened through it hold now; a
    // file that shrinks or goes frees its space.
    void leaveFree(long long bytes);
    // Free for `writes` more file writes, then full.
    void allowWrites(int writes);
    // File writes that reached the disk since this was made.
    int writes() const;
};

}  // namespace stampede_test

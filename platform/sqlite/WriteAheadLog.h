#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform {

// A write-ahead log beside a database, read as SQLite reads it when it plays
// the log into the file: the frames after the header whose salts are the
// header's and whose checksums run on unbroken from it, up to the last one
// that ends a transaction. Only reads.
class WriteAheadLog {
public:
    explicit WriteAheadLog(std::filesystem::path file);

    // Its header starts as SQLite's logs do; SQLite ignores any other file.
    bool recognised() const { return recognised_; }
    std::uint32_t pageSize() const { return pageSize_; }

    struct Replay {
        int transactions = 0;  // committed transactions SQLite would play in
        bool holds = false;    // a page of one of them holds the bytes looked for
    };
    // Reads the frames: what SQLite would play in, and whether any of those
    // pages holds `bytes`.
    Replay replay(std::string_view bytes) const;

private:
    std::filesystem::path file_;
    bool recognised_ = false;
    std::uint32_t pageSize_ = 0;
    bool bigEndianSums_ = false;
    bool headerIntact_ = false;  // version, page size and checksum as SQLite needs them
    std::uint32_t salts_[2] = {};
    std::uint32_t sums_[2] = {};
};

}  // namespace platform

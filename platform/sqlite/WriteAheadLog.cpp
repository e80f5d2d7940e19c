#include "platform/sqlite/WriteAheadLog.h"

#include <fstream>
#include <string>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit says the checksums' byte order
constexpr std::uint32_t kVersion = 3007000;

std::uint32_t bigEndianAt(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::uint32_t littleEndianAt(const unsigned char* bytes) {
    return (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[1]} << 8) | std::uint32_t{bytes[0]};
}

// The log's running checksum over `count` bytes (a multiple of 8), read as
// 32-bit words in the byte order the log's magic names.
void addToSums(std::uint32_t sums[2], const unsigned char* bytes, std::size_t count, bool bigEndian) {
    for (std::size_t at = 0; at + 8 <= count; at += 8) {
        const std::uint32_t first = bigEndian ? bigEndianAt(bytes + at) : littleEndianAt(bytes + at);
        const std::uint32_t second = bigEndian ? bigEndianAt(bytes + at + 4) : littleEndianAt(bytes + at + 4);
        sums[0] += first + sums[1];
        sums[1] += second + sums[0];
    }
}

const unsigned char* asBytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

WriteAheadLog::WriteAheadLog(std::filesystem::path file) : file_(std::move(file)) {
    std::string header(kHeaderSize, '\0');
    std::ifstream in(file_, std::ios::binary);
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return;
    const unsigned char* bytes = asBytes(header);
    const std::uint32_t magic = bigEndianAt(bytes);
    if ((magic & ~1u) != kMagic) return;
    recognised_ = true;
    bigEndianSums_ = (magic & 1u) != 0;
    pageSize_ = bigEndianAt(bytes + 8);
    const bool sizeAccepted = pageSize_ >= 512 && pageSize_ <= 65536 && (pageSize_ & (pageSize_ - 1)) == 0;
    addToSums(sums_, bytes, 24, bigEndianSums_);
    headerIntact_ = sizeAccepted && bigEndianAt(bytes + 4) == kVersion &&
                    sums_[0] == bigEndianAt(bytes + 24) && sums_[1] == bigEndianAt(bytes + 28);
    salts_[0] = bigEndianAt(bytes + 16);
    salts_[1] = bigEndianAt(bytes + 20);
}

WriteAheadLog::Replay WriteAheadLog::replay(std::string_view wanted) const {
    Replay replay;
    if (!headerIntact_) return replay;  // SQLite plays nothing of it
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(kHeaderSize));
    std::string frame(kFrameHeaderSize + pageSize_, '\0');
    std::uint32_t sums[2] = {sums_[0], sums_[1]};
    bool heldSinceLastCommit = false;
    while (in.read(frame.data(), static_cast<std::streamsize>(frame.size()))) {
        const unsigned char* bytes = asBytes(frame);
        addToSums(sums, bytes, 8, bigEndianSums_);
        addToSums(sums, bytes + kFrameHeaderSize, pageSize_, bigEndianSums_);
        const bool valid = bigEndianAt(bytes) != 0 && bigEndianAt(bytes + 8) == salts_[0] &&
                           bigEndianAt(bytes + 12) == salts_[1] && bigEndianAt(bytes + 16) == sums[0] &&
                           bigEndianAt(bytes + 20) == sums[1];
        if (!valid) break;  // the end of what was written since the log last started over
        const std::string_view page(frame.data() + kFrameHeaderSize, pageSize_);
        heldSinceLastCommit = heldSinceLastCommit || (!wanted.empty() && page.find(wanted) != page.npos);
        if (bigEndianAt(bytes + 4) != 0) {  // the database's size after it: it ends a transaction
            ++replay.transactions;
            replay.holds = replay.holds || heldSinceLastCommit;
            heldSinceLastCommit = false;
        }
    }
    return replay;
}

}  // namespace platform

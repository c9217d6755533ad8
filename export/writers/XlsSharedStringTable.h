// The shared string table: the SST record and its CONTINUE records built as
// strings arrive, and the EXTSST index written with them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sqlc::writers {

class BiffStreamWriter;

class XlsSharedStringTable {
  public:
    // Longest string kept, in UTF-16 code units (a cell's own limit).
    static constexpr size_t kMaxChars = 32767;
    // Most data bytes of one SST or CONTINUE record.
    static constexpr size_t kMaxRecordData = 8192;

    XlsSharedStringTable();

    // Appends the string (cut to kMaxChars) and returns its index.
    uint32_t add(std::u16string_view text);

    uint32_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Bytes of SST, CONTINUE and EXTSST records in the stream; 0 when empty.
    uint64_t streamSize() const;
    // Writes SST, CONTINUE and EXTSST; sstPosition is where the SST record
    // starts, counted from the start of the workbook stream.
    void write(BiffStreamWriter& out, uint64_t sstPosition) const;

    // Bucket size and count of the EXTSST record.
    struct ExtSstShape {
        uint16_t bucketSize;
        uint16_t buckets;
    };
    static ExtSstShape extSstShape(uint32_t stringCount);

  private:
    struct Block {
        std::vector<uint8_t> data;
    };
    struct Position {
        uint32_t block;
        uint16_t offset;
    };
    Block& startBlock();

    std::vector<Block> blocks_;
    std::vector<Position> positions_;
    uint32_t count_ = 0;
};

}  // namespace sqlc::writers

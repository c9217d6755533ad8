// Writes the compound document container around one stream named "Workbook":
// given the stream's exact length, it produces the header, allocation tables
// and directory in one forward pass, so the stream bytes can follow directly.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace sqlc::writers {

class CompoundDocWriter {
  public:
    static constexpr uint32_t kSectorSize = 512;
    static constexpr uint32_t kMiniSectorSize = 64;
    // Streams shorter than this live in the mini stream.
    static constexpr uint32_t kMiniStreamCutoff = 4096;
    // FAT sector numbers held in the header.
    static constexpr uint32_t kHeaderFatEntries = 109;
    // Largest stream this container version can describe (sizes are 32-bit
    // and readers treat them as signed).
    static constexpr int64_t kMaxStreamSize = 0x7FFFFFFF;

    static constexpr int32_t kFreeSector = -1;
    static constexpr int32_t kEndOfChain = -2;
    static constexpr int32_t kFatSector = -3;
    static constexpr int32_t kDifatSector = -4;

    // Counts derived from the stream length.
    struct Layout {
        int64_t streamSize = 0;      // S
        uint32_t streamSectors = 0;  // N: S / 512 rounded up
        bool small = false;          // S < 4096: the stream lives in the mini stream
        uint32_t fatSectors = 0;     // F (1 in the small layout)
        uint32_t difatSectors = 0;   // D (0 in the small layout)
        uint64_t prefixSize = 0;     // header plus the container's own sectors
    };

    // The counts for a stream of that length; ExportDataError "Error write XLS
    // file" for a length of 0 or less, and for one the container cannot hold.
    static Layout layout(int64_t streamSize);

    // The whole prefix for a stream of that length.
    static std::vector<uint8_t> buildPrefix(int64_t streamSize);

    // Writes the prefix at the stream's current position (the start of the
    // file); the caller then writes exactly streamSize bytes of stream data
    // and then the suffix. A missing stream raises ExportDataError; write
    // failures raise it too.
    void writePrefix(int64_t streamSize, std::ostream* stream);

    // Zero bytes after the stream data up to the end of its last sector, so
    // that the file is a whole number of sectors as readers expect. They lie
    // outside every stream.
    static uint32_t suffixSize(int64_t streamSize);
    void writeSuffix(int64_t streamSize, std::ostream* stream);
};

}  // namespace sqlc::writers

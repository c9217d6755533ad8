// Compound document prefix: header, directory, FAT, mini FAT and DIFAT sectors
// for one stream laid out in consecutive sectors right after them.
#include "export/writers/CompoundDocWriter.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "export/ExportDataError.h"
#include "export/ExportMessages.h"
#include "export/writers/BiffByteWriter.h"

namespace sqlc::writers {
namespace {

// Builds everything that precedes the stream data from the stream length alone. layout() picks the
// small or the large form and the sector counts; the write functions then fill a zeroed buffer
// from those counts. In both forms sector 0 is the first FAT sector and sector 1 the directory.
// The caller writes prefix, stream data and suffix in that order, with the same length throughout.
const std::string kWriteError(exports::messages::kWorkbookWriteError);
constexpr uint32_t kEntriesPerSector = CompoundDocWriter::kSectorSize / 4;  // 128

// Rounds up, so 513 bytes need 2 sectors of 512. The sum is made in 64 bits, but the quotient must
// fit 32.
uint32_t ceilDiv(uint64_t a, uint64_t b) { return static_cast<uint32_t>((a + b - 1) / b); }

// A DIFAT sector lists 127 FAT sectors, as its last entry links to the next one. So 109 FAT
// sectors need none, 110 to 236 need one and 237 need two.
uint32_t difatCount(uint32_t fatSectors) {
    return fatSectors <= CompoundDocWriter::kHeaderFatEntries
               ? 0
               : ceilDiv(fatSectors - CompoundDocWriter::kHeaderFatEntries, kEntriesPerSector - 1);
}

// A view over the prefix buffer that addresses sectors and 32-bit entries.
class PrefixBuffer {
  public:
    explicit PrefixBuffer(uint64_t size) : bytes_(size, 0) {}

    uint8_t* at(uint64_t offset) { return bytes_.data() + offset; }
    // Sector numbers start after the header, which fills the first 512 bytes: sector 1 lies at
    // offset 1024.
    uint8_t* sector(uint32_t index) {
        return at(uint64_t(index + 1) * CompoundDocWriter::kSectorSize);
    }
    void set32(uint64_t offset, int64_t v) {
        BiffByteWriter::storeU32(at(offset), static_cast<uint32_t>(v));
    }
    void set16(uint64_t offset, uint32_t v) { BiffByteWriter::storeU16(at(offset), v); }
    // Every 32-bit entry of the sector becomes free.
    void clearSector(uint32_t index) {
        // Four bytes of 0xFF read as -1, which is kFreeSector.
        std::fill_n(sector(index), CompoundDocWriter::kSectorSize, 0xFF);
    }
    void setEntry(uint32_t sectorIndex, uint32_t entry, int64_t v) {
        BiffByteWriter::storeU32(sector(sectorIndex) + 4 * entry, static_cast<uint32_t>(v));
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

void writeHeader(PrefixBuffer& buf, const CompoundDocWriter::Layout& l) {
    static constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(kSignature), std::end(kSignature), buf.at(0));
    buf.set16(24, 0x003E);
    buf.set16(26, 3);
    buf.set16(28, 0xFFFE);
    // Sizes are stored as powers of two, here 2^9 = 512 and below 2^6 = 64, and must agree with
    // kSectorSize and kMiniSectorSize.
    buf.set16(30, 9);
    buf.set16(32, 6);
    buf.set32(44, l.fatSectors);
    buf.set32(48, 1);
    buf.set32(56, CompoundDocWriter::kMiniStreamCutoff);
    buf.set32(60, l.small ? 2 : CompoundDocWriter::kEndOfChain);
    buf.set32(64, l.small ? 1 : 0);
    // FAT sectors take 0 and 2 to 110 first, so the first DIFAT sector is 111, as in
    // isDifatPosition.
    buf.set32(68, l.difatSectors > 0 ? 111 : CompoundDocWriter::kEndOfChain);
    buf.set32(72, l.difatSectors);
    // Entry i names sector i + 1 because the directory occupies sector 1. Three FAT sectors give
    // 0, 2, 3 and then free entries.
    for (uint32_t i = 0; i < CompoundDocWriter::kHeaderFatEntries; ++i) {
        int64_t v = CompoundDocWriter::kFreeSector;
        if (i == 0)
            v = 0;
        else if (i < std::min(l.fatSectors, CompoundDocWriter::kHeaderFatEntries))
            v = i + 1;
        buf.set32(76 + 4 * i, v);
    }
}

void writeDirEntry(PrefixBuffer& buf, uint64_t offset, std::u16string_view name, uint8_t type,
                   uint8_t colour, int32_t child, int64_t start, uint64_t size) {
    uint8_t* p = buf.at(offset);
    for (size_t i = 0; i < name.size(); ++i) BiffByteWriter::storeU16(p + 2 * i, name[i]);
    // The length is in bytes and counts the terminating zero, which the zeroed buffer supplies:
    // "Workbook" gives 18. A name may have at most 31 units, or it would run into this field.
    BiffByteWriter::storeU16(p + 64, static_cast<uint32_t>(2 * (name.size() + 1)));
    p[66] = type;
    p[67] = colour;
    BiffByteWriter::storeU32(p + 68, static_cast<uint32_t>(CompoundDocWriter::kFreeSector));
    BiffByteWriter::storeU32(p + 72, static_cast<uint32_t>(CompoundDocWriter::kFreeSector));
    BiffByteWriter::storeU32(p + 76, static_cast<uint32_t>(child));
    BiffByteWriter::storeU32(p + 116, static_cast<uint32_t>(start));
    BiffByteWriter::storeU64(p + 120, size);
}

void writeDirectory(PrefixBuffer& buf, const CompoundDocWriter::Layout& l) {
    const uint64_t dir = uint64_t(2) * CompoundDocWriter::kSectorSize;
    // In the small form the root entry owns the mini stream, which starts at sector 3 and is sized
    // in whole sectors. Child 1 is the index of the entry written next.
    writeDirEntry(buf, dir, u"Root Entry", 5, 0, 1, l.small ? 3 : CompoundDocWriter::kEndOfChain,
                  l.small ? uint64_t(l.streamSectors) * CompoundDocWriter::kSectorSize : 0);
    // A small stream starts at mini sector 0; a large one starts at the first sector after the
    // FAT, directory and DIFAT sectors.
    writeDirEntry(buf, dir + 128, u"Workbook", 2, 1, CompoundDocWriter::kFreeSector,
                  l.small ? 0 : int64_t(l.fatSectors) + l.difatSectors + 1,
                  static_cast<uint64_t>(l.streamSize));
}

void writeSmallTables(PrefixBuffer& buf, const CompoundDocWriter::Layout& l) {
    const uint32_t n = l.streamSectors;
    buf.clearSector(0);
    buf.setEntry(0, 0, CompoundDocWriter::kFatSector);
    buf.setEntry(0, 1, CompoundDocWriter::kEndOfChain);
    buf.setEntry(0, 2, CompoundDocWriter::kEndOfChain);
    // Stream sectors run from 3 to n + 2. For 1000 bytes n is 2, so 3 links to 4 and 4 ends the
    // chain.
    for (uint32_t k = 3; k <= n + 1; ++k) buf.setEntry(0, k, k + 1);
    buf.setEntry(0, n + 2, CompoundDocWriter::kEndOfChain);

    // 1000 bytes take 16 mini sectors. Below the cutoff there are at most 64, so one mini FAT
    // sector of 128 entries is enough.
    const uint32_t m =
        ceilDiv(static_cast<uint64_t>(l.streamSize), CompoundDocWriter::kMiniSectorSize);
    buf.clearSector(2);
    for (uint32_t k = 0; k + 1 < m; ++k) buf.setEntry(2, k, k + 1);
    buf.setEntry(2, m - 1, CompoundDocWriter::kEndOfChain);
}

bool isDifatPosition(uint32_t sector) { return sector >= 111 && (sector - 111) % 128 == 0; }

void writeLargeTables(PrefixBuffer& buf, const CompoundDocWriter::Layout& l) {
    const uint32_t f = l.fatSectors;
    const uint32_t d = l.difatSectors;
    const uint32_t last = f + d;  // last container sector

    // Where each FAT sector lies.
    std::vector<uint32_t> fatAt(f);
    fatAt[0] = 0;
    for (uint32_t i = 1; i < std::min(f, CompoundDocWriter::kHeaderFatEntries); ++i)
        fatAt[i] = i + 1;
    uint32_t next = CompoundDocWriter::kHeaderFatEntries;
    // FAT sectors beyond the header's 109 continue at sector 110 and step over the DIFAT positions
    // 111, 239 and so on. layout() counts both kinds, so the loop fills fatAt by the last
    // container sector.
    for (uint32_t s = 110; s <= last && next < f; ++s) {
        if (!isDifatPosition(s)) fatAt[next++] = s;
    }

    // The entry for sector 300 is number 44 of the third FAT sector, fatAt[2].
    auto setFat = [&](uint32_t sector, int64_t v) {
        buf.setEntry(fatAt[sector / kEntriesPerSector], sector % kEntriesPerSector, v);
    };
    // Clearing has to precede the entries set below; whatever they leave untouched, past the end
    // of the stream, stays free.
    for (uint32_t i = 0; i < f; ++i) buf.clearSector(fatAt[i]);
    setFat(0, CompoundDocWriter::kFatSector);
    setFat(1, CompoundDocWriter::kEndOfChain);
    for (uint32_t s = 2; s <= last; ++s) {
        setFat(s, isDifatPosition(s) ? CompoundDocWriter::kDifatSector
                                     : CompoundDocWriter::kFatSector);
    }
    const uint32_t first = last + 1;
    const uint32_t end = last + l.streamSectors;
    for (uint32_t s = first; s < end; ++s) setFat(s, s + 1);
    setFat(end, CompoundDocWriter::kEndOfChain);

    for (uint32_t j = 0; j < d; ++j) {
        const uint32_t at = 111 + 128 * j;
        buf.clearSector(at);
        for (uint32_t e = 0; e < kEntriesPerSector - 1; ++e) {
            const uint32_t fatIndex =
                CompoundDocWriter::kHeaderFatEntries + j * (kEntriesPerSector - 1) + e;
            // The last DIFAT sector may be partly used; its remaining entries stay free from the
            // clearing.
            if (fatIndex >= f) break;
            buf.setEntry(at, e, fatAt[fatIndex]);
        }
        if (j + 1 < d) buf.setEntry(at, kEntriesPerSector - 1, at + 128);
    }
}

}  // namespace

CompoundDocWriter::Layout CompoundDocWriter::layout(int64_t streamSize) {
    // The chain code needs at least one sector, since it subtracts one from the count. The upper
    // limit keeps the stream within 4194304 sectors, so the 32-bit counts hold.
    if (streamSize <= 0 || streamSize > kMaxStreamSize) throw exports::ExportDataError(kWriteError);
    Layout l;
    l.streamSize = streamSize;
    l.streamSectors = ceilDiv(static_cast<uint64_t>(streamSize), kSectorSize);
    l.small = streamSize < kMiniStreamCutoff;
    if (l.small) {
        l.fatSectors = 1;
        l.difatSectors = 0;
        l.prefixSize = 4 * kSectorSize;
        return l;
    }
    // First estimate: a FAT sector has 128 entries and spends one on itself. 4096 bytes are 8
    // sectors, giving one FAT sector, no DIFAT and a prefix of 1536 bytes.
    uint32_t f = ceilDiv(uint64_t(l.streamSectors) + 3, kEntriesPerSector - 1);
    uint32_t d = difatCount(f);
    // The table needs an entry for every sector up to the end of the stream.
    while (uint64_t(kEntriesPerSector) * f < uint64_t(l.streamSectors) + f + d + 1) {
        ++f;
        d = difatCount(f);
    }
    l.fatSectors = f;
    l.difatSectors = d;
    l.prefixSize = (uint64_t(f) + d + 2) * kSectorSize;
    return l;
}

std::vector<uint8_t> CompoundDocWriter::buildPrefix(int64_t streamSize) {
    const Layout l = layout(streamSize);
    PrefixBuffer buf(l.prefixSize);
    writeHeader(buf, l);
    writeDirectory(buf, l);
    if (l.small)
        writeSmallTables(buf, l);
    else
        writeLargeTables(buf, l);
    return buf.take();
}

void CompoundDocWriter::writePrefix(int64_t streamSize, std::ostream* stream) {
    if (stream == nullptr) throw exports::ExportDataError(kWriteError);
    const std::vector<uint8_t> prefix = buildPrefix(streamSize);
    stream->write(reinterpret_cast<const char*>(prefix.data()),
                  static_cast<std::streamsize>(prefix.size()));
    if (!*stream) throw exports::ExportDataError(kWriteError);
}

uint32_t CompoundDocWriter::suffixSize(int64_t streamSize) {
    const uint32_t rest = static_cast<uint32_t>(static_cast<uint64_t>(streamSize) % kSectorSize);
    // 1000 bytes leave 488 in the last sector and need 24 zeros; a length that ends on a sector
    // boundary needs none.
    return streamSize <= 0 || rest == 0 ? 0 : kSectorSize - rest;
}

void CompoundDocWriter::writeSuffix(int64_t streamSize, std::ostream* stream) {
    if (stream == nullptr) throw exports::ExportDataError(kWriteError);
    const std::vector<char> zeros(suffixSize(streamSize), '\0');
    stream->write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    if (!*stream) throw exports::ExportDataError(kWriteError);
}

}  // namespace sqlc::writers

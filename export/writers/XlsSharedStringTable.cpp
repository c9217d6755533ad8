// Shared strings in SST and CONTINUE records; strings longer than what one
// record holds continue in the next record behind a fresh flags byte.
#include "export/writers/XlsSharedStringTable.h"

#include <algorithm>

#include "export/writers/BiffByteWriter.h"
#include "export/writers/BiffRecords.h"
#include "export/writers/BiffStreamWriter.h"

namespace sqlc::writers {
namespace {

// A string's 3-byte header must not be split between records. At 8188 bytes it still ends at 8191,
// within the 8192 limit, though the characters then go to the next block.
constexpr size_t kStartNewBlockAbove = 8188;

void appendU16(std::vector<uint8_t>& data, uint32_t v) {
    const size_t at = data.size();
    data.resize(at + 2);
    BiffByteWriter::storeU16(data.data() + at, v);
}

void appendChars(std::vector<uint8_t>& data, std::u16string_view chars) {
    const size_t at = data.size();
    data.resize(at + 2 * chars.size());
    uint8_t* p = data.data() + at;
    for (char16_t c : chars) {
        BiffByteWriter::storeU16(p, c);
        p += 2;
    }
}

}  // namespace

// The first block exists from the start, so add() can rely on blocks_.back(), and the first string
// begins at offset 8.
XlsSharedStringTable::XlsSharedStringTable() {
    Block& sst = startBlock();
    sst.data.resize(8, 0);  // total and unique counts, filled in when written
}

// The reference holds only until the next startBlock(), which may move the blocks.
XlsSharedStringTable::Block& XlsSharedStringTable::startBlock() {
    blocks_.emplace_back();
    blocks_.back().data.reserve(kMaxRecordData);
    return blocks_.back();
}

// Equal strings are not merged: each call appends and returns a new index.
uint32_t XlsSharedStringTable::add(std::u16string_view text) {
    std::u16string_view rest = text.substr(0, kMaxChars);
    if (blocks_.back().data.size() > kStartNewBlockAbove) startBlock();

    positions_.push_back({static_cast<uint32_t>(blocks_.size() - 1),
                          static_cast<uint16_t>(blocks_.back().data.size())});

    std::vector<uint8_t>* data = &blocks_.back().data;
    appendU16(*data, static_cast<uint32_t>(rest.size()));
    data->push_back(1);
    // In a new table the first string has 8 + 3 bytes before its characters, so (8192 - 11) / 2 =
    // 4090 fit. Of 5000 characters, 910 go to the next block behind its flags byte.
    size_t fits = (kMaxRecordData - data->size()) / 2;
    while (rest.size() > fits) {
        appendChars(*data, rest.substr(0, fits));
        rest.remove_prefix(fits);
        data = &startBlock().data;
        data->push_back(1);
        fits = (kMaxRecordData - 1) / 2;
    }
    appendChars(*data, rest);
    return count_++;
}

// This has to match what write() puts out: a 4-byte header per record, and for EXTSST a 2-byte
// bucket size plus 8 bytes per bucket.
uint64_t XlsSharedStringTable::streamSize() const {
    if (empty()) return 0;
    uint64_t size = 0;
    for (const Block& b : blocks_) size += 4 + b.data.size();
    return size + 4 + 2 + 8 * uint64_t(extSstShape(count_).buckets);
}

XlsSharedStringTable::ExtSstShape XlsSharedStringTable::extSstShape(uint32_t stringCount) {
    uint64_t d = 8, k = 1;
    // Bucket size and count grow together until they cover the strings. For 100 strings the steps
    // are 8 x 1, 16 x 2, 24 x 3 and 32 x 4 = 128, giving 4 buckets of 32. At 127 buckets only the
    // size still grows.
    while (stringCount > d * k) {
        d += 8;
        if (k < 127 && stringCount > d * k) ++k;
    }
    while (k > 1 && stringCount < d * (k - 1)) --k;
    return {static_cast<uint16_t>(std::min<uint64_t>(d, 0xFFFF)), static_cast<uint16_t>(k)};
}

void XlsSharedStringTable::write(BiffStreamWriter& out, uint64_t sstPosition) const {
    if (empty()) return;
    std::vector<uint64_t> blockStart(blocks_.size());
    uint64_t at = sstPosition;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        blockStart[i] = at;
        at += 4 + blocks_[i].data.size();
    }

    // The counts go into a copy, as the table is const here. Both are count_ because add() keeps
    // duplicates.
    std::vector<uint8_t> sst = blocks_.front().data;
    BiffByteWriter::storeU32(sst.data(), count_);
    BiffByteWriter::storeU32(sst.data() + 4, count_);
    out.record(BiffRecords::kSst, sst);
    for (size_t i = 1; i < blocks_.size(); ++i) out.record(BiffRecords::kContinue, blocks_[i].data);

    const ExtSstShape shape = extSstShape(count_);
    BiffByteWriter ext(2 + 8 * size_t(shape.buckets));
    ext.u16(shape.bucketSize);
    for (uint32_t j = 0; j < shape.buckets; ++j) {
        const uint64_t index = uint64_t(j) * shape.bucketSize;
        if (index >= positions_.size()) {
            ext.u32(0).u16(0).u16(0);
            continue;
        }
        const Position& p = positions_[index];
        // Both numbers include the record's 4-byte header: the first string, at offset 8, gets
        // sstPosition + 12 and 12.
        ext.u32(static_cast<uint32_t>(blockStart[p.block] + 4 + p.offset)).u16(4 + p.offset).u16(0);
    }
    out.record(BiffRecords::kExtSst, ext.buffer());
}

}  // namespace sqlc::writers

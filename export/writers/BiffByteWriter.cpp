// Little-endian byte writer used by the workbook and container writers.
#include "export/writers/BiffByteWriter.h"

#include <bit>

namespace sqlc::writers {

// Appends numbers and text to bytes_. The appenders for multi-byte numbers grow the vector first
// and then fill the new tail through a static store function, which splits the number by shifts,
// so the host's byte order plays no part. An integer argument wider than its field keeps only its
// low bits. The store and load functions work on a bare pointer and leave its bounds to the
// caller; CellBuilder and BiffStreamWriter use the stores on buffers of their own.
BiffByteWriter& BiffByteWriter::u8(uint32_t v) {
    bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
    return *this;
}

BiffByteWriter& BiffByteWriter::u16(uint32_t v) {
    const size_t at = bytes_.size();
    bytes_.resize(at + 2);
    storeU16(bytes_.data() + at, v);
    return *this;
}

BiffByteWriter& BiffByteWriter::u32(uint32_t v) {
    const size_t at = bytes_.size();
    bytes_.resize(at + 4);
    storeU32(bytes_.data() + at, v);
    return *this;
}

BiffByteWriter& BiffByteWriter::f64(double v) {
    const size_t at = bytes_.size();
    bytes_.resize(at + 8);
    storeU64(bytes_.data() + at, std::bit_cast<uint64_t>(v));
    return *this;
}

BiffByteWriter& BiffByteWriter::utf16(std::u16string_view text) {
    const size_t at = bytes_.size();
    bytes_.resize(at + 2 * text.size());
    // Taken after the resize, which may move the buffer.
    uint8_t* p = bytes_.data() + at;
    for (char16_t c : text) {
        storeU16(p, c);
        p += 2;
    }
    return *this;
}

BiffByteWriter& BiffByteWriter::chars8(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

BiffByteWriter& BiffByteWriter::bytes(const uint8_t* data, size_t size) {
    bytes_.insert(bytes_.end(), data, data + size);
    return *this;
}

BiffByteWriter& BiffByteWriter::zeros(size_t count) {
    bytes_.resize(bytes_.size() + count, 0);
    return *this;
}

void BiffByteWriter::storeU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

void BiffByteWriter::storeU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    p[2] = static_cast<uint8_t>((v >> 16) & 0xFF);
    p[3] = static_cast<uint8_t>((v >> 24) & 0xFF);
}

void BiffByteWriter::storeU64(uint8_t* p, uint64_t v) {
    // The low half goes first, so that the eight bytes are little-endian as a whole.
    storeU32(p, static_cast<uint32_t>(v & 0xFFFFFFFFu));
    storeU32(p + 4, static_cast<uint32_t>(v >> 32));
}

uint16_t BiffByteWriter::loadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t BiffByteWriter::loadU32(const uint8_t* p) {
    // Each byte is widened before its shift: 0x80 or more shifted by 24 would not fit the int it
    // is promoted to.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace sqlc::writers

// The one place where numbers become little-endian bytes: a growing byte
// buffer with explicit-shift appenders, plus in-place stores for back-patching.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sqlc::writers {

class BiffByteWriter {
  public:
    BiffByteWriter() = default;
    explicit BiffByteWriter(size_t reserve) { bytes_.reserve(reserve); }

    BiffByteWriter& u8(uint32_t v);
    BiffByteWriter& u16(uint32_t v);
    BiffByteWriter& u32(uint32_t v);
    BiffByteWriter& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    BiffByteWriter& f64(double v);
    // UTF-16 code units, each as two bytes.
    BiffByteWriter& utf16(std::u16string_view text);
    // Each character's low byte (8-bit text).
    BiffByteWriter& chars8(std::string_view text);
    BiffByteWriter& bytes(const uint8_t* data, size_t size);
    BiffByteWriter& zeros(size_t count);

    size_t size() const { return bytes_.size(); }
    const uint8_t* data() const { return bytes_.data(); }
    const std::vector<uint8_t>& buffer() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }
    // Empties the buffer but keeps its capacity.
    void clear() { bytes_.clear(); }

    void patchU16(size_t pos, uint32_t v) { storeU16(bytes_.data() + pos, v); }
    void patchU32(size_t pos, uint32_t v) { storeU32(bytes_.data() + pos, v); }

    static void storeU16(uint8_t* p, uint32_t v);
    static void storeU32(uint8_t* p, uint32_t v);
    static void storeU64(uint8_t* p, uint64_t v);
    static uint16_t loadU16(const uint8_t* p);
    static uint32_t loadU32(const uint8_t* p);

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace sqlc::writers

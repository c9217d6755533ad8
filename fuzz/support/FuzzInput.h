// Reads a fuzzer's input as a stream of small decisions. Reading past the end
// yields zeros, so every input, however short, decodes to something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sqlc::fuzz {

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    size_t remaining() const { return size_ - pos_; }

    uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    bool flag() { return byte() & 1; }
    // A number in [0, bound) taken from as many bytes as the bound needs.
    uint32_t below(uint32_t bound);

    // Up to n bytes of the input (fewer when it runs out).
    std::string bytes(size_t n);
    // The rest of the input.
    std::string rest();

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace sqlc::fuzz

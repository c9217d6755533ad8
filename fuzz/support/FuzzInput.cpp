// Decisions read from a fuzzer's input, little-endian, zeros past the end.
#include "fuzz/support/FuzzInput.h"

namespace sqlc::fuzz {

uint16_t FuzzInput::u16() {
    // Read in its own statement because the operands of | have no fixed evaluation order, and the
    // low byte must come first.
    const uint16_t lo = byte();
    return static_cast<uint16_t>(lo | (byte() << 8));
}

uint32_t FuzzInput::u32() {
    const uint32_t lo = u16();
    return lo | (static_cast<uint32_t>(u16()) << 16);
}

uint64_t FuzzInput::u64() {
    const uint64_t lo = u32();
    return lo | (static_cast<uint64_t>(u32()) << 32);
}

uint32_t FuzzInput::below(uint32_t bound) {
    if (bound <= 1) return 0;
    // A bound of 40001 takes two bytes, and a raw 50000 becomes 9999.
    const uint32_t raw = bound <= 0x100 ? byte() : bound <= 0x10000 ? u16() : u32();
    return raw % bound;
}

std::string FuzzInput::bytes(size_t n) {
    // Clamping keeps pos_ within size_, so the unsigned subtraction in remaining() cannot wrap.
    const size_t take = n < remaining() ? n : remaining();
    std::string out(reinterpret_cast<const char*>(data_ + pos_), take);
    pos_ += take;
    return out;
}

std::string FuzzInput::rest() { return bytes(remaining()); }

}  // namespace sqlc::fuzz

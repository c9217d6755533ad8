// Byte block, hash and font-name helpers of the cell style, and the default style.
#include "export/ExportCellStyle.h"

#include <algorithm>

namespace sqlc::exports {
namespace {

// Appends little-endian values to a fixed block.
class BlockWriter {
  public:
    explicit BlockWriter(StyleBlock& block) : block_(block) {}
    // Nothing checks the bound, so the writes in styleBlock must add up to exactly
    // kStyleBlockSize.
    void byte(uint8_t b) { block_[pos_++] = b; }
    void int32(int32_t v) {
        // Shifting the unsigned value gives the same bytes on any host: 0x00A0B0C0 is written as
        // C0 B0 A0 00.
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<uint8_t>(u >> shift));
    }
    size_t position() const { return pos_; }

  private:
    StyleBlock& block_;
    size_t pos_ = 0;
};

}  // namespace

StyleBlock styleBlock(const ExportCellStyle& style) {
    StyleBlock block{};
    BlockWriter w(block);
    w.byte(static_cast<uint8_t>(style.alignment));
    // All 33 bytes go in, also those after the first zero, which puts fontStyle at offset 34 and
    // the borders at 47.
    for (char c : style.fontName) w.byte(static_cast<uint8_t>(c));
    w.byte(style.fontStyle);
    w.int32(style.fontColor);
    w.int32(style.fontSize);
    w.int32(style.fontCharset);
    for (const ExportBorder& b : style.borders) {
        // Width and colour are written even for an omitted border, so styles differing only there
        // have different blocks.
        w.byte(b.omitted ? 1 : 0);
        w.int32(b.width);
        w.int32(b.color);
    }
    w.byte(style.brushStyle);
    w.int32(style.backColor);
    w.int32(style.patternColor);
    return block;
}

uint32_t styleHash(const uint8_t* data, size_t size) {
    uint32_t h = 0;
    // Rotates left by 5, then mixes in the byte, so order matters: bytes 1, 2 give 1, then 32 xor
    // 2 = 34.
    for (size_t i = 0; i < size; ++i) h = ((h << 5) | (h >> 27)) ^ data[i];
    return h;
}

uint32_t styleHash(const ExportCellStyle& style) {
    const StyleBlock block = styleBlock(style);
    return styleHash(block.data(), block.size());
}

void setFontName(ExportCellStyle& style, std::string_view name) {
    // Without clearing first, the tail of a longer earlier name would stay in the block and change
    // the hash of an equal-looking style.
    style.fontName.fill('\0');
    const size_t n = std::min(name.size(), kFontNameSize - 1);
    std::copy_n(name.begin(), n, style.fontName.begin());
}

std::string fontNameOf(const ExportCellStyle& style) {
    const auto end = std::find(style.fontName.begin(), style.fontName.end(), '\0');
    return std::string(style.fontName.begin(), end);
}

ExportCellStyle defaultCellStyle(const SystemColors& colors) {
    ExportCellStyle s;
    s.alignment = ExportAlignment::Center;
    setFontName(s, "Tahoma");
    s.fontStyle = 0;
    s.fontColor = colors.buttonText;
    s.fontSize = 8;
    s.fontCharset = 0;
    for (ExportBorder& b : s.borders) b = ExportBorder{false, 1, colors.buttonShadow};
    s.brushStyle = 1;
    s.backColor = colors.window;
    s.patternColor = 0;
    s.hash = 0;
    return s;
}

}  // namespace sqlc::exports

// The cell style record of the export tables, the byte block it is hashed and
// compared by, and the default style built from system colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sqlc::exports {

// Horizontal alignment as stored in a style (one byte; other values may occur
// and are written as "no alignment" by the writers).
enum class ExportAlignment : uint8_t { Left = 0, Center = 1, Right = 2 };

// Index of a border in ExportCellStyle::borders.
enum ExportBorderSide : int {
    kBorderLeft = 0,
    kBorderTop = 1,
    kBorderRight = 2,
    kBorderBottom = 3
};

// Bits of ExportCellStyle::fontStyle.
inline constexpr uint8_t kFontBold = 1;
inline constexpr uint8_t kFontItalic = 2;
inline constexpr uint8_t kFontUnderline = 4;
inline constexpr uint8_t kFontStrikeOut = 8;

// Size of the font name field, terminating zero included.
inline constexpr size_t kFontNameSize = 33;

struct ExportBorder {
    bool omitted = false;  // when true the border is not drawn, whatever width and colour say
    int32_t width = 0;     // line width in pixels; 0 means no line
    int32_t color = 0;     // 0x00BBGGRR
};

// One cell style. All colours are plain RGB values 0x00BBGGRR. The record's
// identity is its byte block (styleBlock), in which the fields follow each
// other in declaration order with nothing between them.
struct ExportCellStyle {
    ExportAlignment alignment = ExportAlignment::Left;  // 1 byte
    std::array<char, kFontNameSize> fontName{};         // 8-bit, zero-terminated, max 32 chars
    uint8_t fontStyle = 0;                              // kFontBold | kFontItalic | ...
    int32_t fontColor = 0;
    int32_t fontSize = 0;                   // points
    int32_t fontCharset = 0;                // Windows character set number (0 ANSI, 162 Turkish)
    std::array<ExportBorder, 4> borders{};  // left, top, right, bottom
    uint8_t brushStyle = 0;                 // 0 clear, 1 solid fill
    int32_t backColor = 0;
    int32_t patternColor = 0;
    uint32_t hash = 0;  // styleHash of the block; set by StyleCache::add
};

// Bytes of a style up to, not including, its hash: 1 + 33 + 1 + 3 * 4 +
// 4 * (1 + 4 + 4) + 1 + 2 * 4 = 92. Integers are little-endian.
inline constexpr size_t kStyleBlockSize = 92;
using StyleBlock = std::array<uint8_t, kStyleBlockSize>;

StyleBlock styleBlock(const ExportCellStyle& style);

// h = rotl(h, 5) xor b over the bytes, starting from 0.
uint32_t styleHash(const uint8_t* data, size_t size);
// The hash of a style's block.
uint32_t styleHash(const ExportCellStyle& style);

// Copies at most 32 bytes of the 8-bit name and zeroes the rest of the field.
void setFontName(ExportCellStyle& style, std::string_view name);
// The font name up to its first zero byte.
std::string fontNameOf(const ExportCellStyle& style);

// 0x00BBGGRR from the three components.
constexpr int32_t rgbColor(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<int32_t>(r) | (static_cast<int32_t>(g) << 8) |
           (static_cast<int32_t>(b) << 16);
}

// The system colours the default style is built from. An exported file is
// read on other screens and printed, so both programs give the standard
// light palette (these defaults) whatever the desktop's colours: dark text
// on a white fill. buttonFace and windowText are the header's fill and the
// cells' text colour of the grid's looks.
struct SystemColors {
    int32_t window = rgbColor(0xFF, 0xFF, 0xFF);
    int32_t windowText = rgbColor(0x00, 0x00, 0x00);
    int32_t buttonFace = rgbColor(0xF0, 0xF0, 0xF0);
    int32_t buttonText = rgbColor(0x00, 0x00, 0x00);
    int32_t buttonShadow = rgbColor(0xA0, 0xA0, 0xA0);
};

// The default style: centred, Tahoma 8, charset 0, all four borders drawn with
// width 1 in the button-shadow colour, solid fill in the window colour, text
// in the button-text colour.
ExportCellStyle defaultCellStyle(const SystemColors& colors = {});

}  // namespace sqlc::exports

// Conversions between UTF-16, UTF-8 and the 8-bit Windows code pages.
// Code page 1254 (Windows Turkish) is the system code page of this program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sqlc::common {

// The 8-bit code page used for all 8-bit text inside the program.
inline constexpr int kSystemCodePage = 1254;

// Byte that stands for a character the target code page lacks.
inline constexpr char kReplacementChar = '?';

// A character that code page 1254 lacks: its byte offset in the converted
// text (where it stands as '?') and its Unicode code point. A character
// outside the Basic Multilingual Plane stands as two '?' and is listed twice.
struct LostChar {
    size_t offset = 0;
    char32_t code = 0;
};

// UTF-16 to the given 8-bit code page; characters the code page lacks become '?'.
std::string fromUtf16(std::u16string_view text, int codePage = kSystemCodePage);
// UTF-16 to code page 1254, listing every character that became '?' in `lost`.
std::string fromUtf16ToCp1254(std::u16string_view text, std::vector<LostChar>& lost);
// The given 8-bit code page to UTF-16; undefined bytes become U+FFFD.
std::u16string toUtf16(std::string_view text, int codePage = kSystemCodePage);

std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

std::string cp1254ToUtf8(std::string_view text);
// Appends code page 1254 text to `out` as UTF-8, by a table: for output that
// converts much text in small pieces.
void appendCp1254AsUtf8(std::string& out, std::string_view text);
std::string utf8ToCp1254(std::string_view text);

bool isValidUtf8(std::string_view bytes);

// Text that comes from outside (files, standard input, arguments): UTF-8 when
// the bytes are valid UTF-8 (a leading byte-order mark dropped), otherwise
// already code page 1254. The result is code page 1254.
std::string externalTextToCp1254(std::string_view bytes);
// The same, listing every character that became '?' in `lost`.
std::string externalTextToCp1254(std::string_view bytes, std::vector<LostChar>& lost);

}  // namespace sqlc::common

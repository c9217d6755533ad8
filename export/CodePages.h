// Code-page conversions between UTF-16 and 8-bit text chosen by a Windows
// character set number, as the export writers need them.
#pragma once

#include <string>
#include <string_view>

namespace sqlc::exports {

// The system's default 8-bit code page (Windows Turkish).
inline constexpr int kDefaultCodePage = 1254;

// 128 -> 932, 129/130 -> 949, 134 -> 936, 136 -> 950, 161 -> 1253, 162 -> 1254,
// 177 -> 1255, 178 -> 1256, 186 -> 1257, 204 -> 1251, 222 -> 874, 238 -> 1250;
// any other number -> kDefaultCodePage.
int charsetToCodePage(int charset);

// UTF-16 to the charset's code page; missing characters become '?'.
std::string toCodePage(std::u16string_view text, int charset);
// The charset's code page to UTF-16.
std::u16string fromCodePage(std::string_view text, int charset);

}  // namespace sqlc::exports

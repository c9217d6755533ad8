// Small text helpers on UTF-8 strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sqlc::common {

// True when the text is empty or made only of characters with codes up to 32.
bool isBlank(std::string_view text);

// Remove characters with codes up to 32 from the ends.
std::string_view trim(std::string_view text);
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);

// Upper-casing for keyword comparison: ASCII letters and the letters of the
// legacy code page 1254, without Turkish linguistic rules ("i" becomes "I",
// and so does the dotless one); other characters stay.
char upperChar(char c);  // ASCII letters only
char32_t upperCodePoint(char32_t c);
std::string upper(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Whether the text holds a NUL byte. A name handed to the system or to the
// client library as a C string would be read only up to it.
bool holdsNul(std::string_view text);

// Lower-casing of the ASCII letters only, for option names written in any
// case ("FORCE_WRITE", "Lock_Timeout"); every other byte stays.
std::string asciiLower(std::string_view text);

// Appends the number with at least `width` characters, zeros in front (for
// calendar fields, which are never negative).
void appendPadded(std::string& out, int64_t value, int width);
// Appends the bytes as upper-case hexadecimal, two digits each.
void appendHex(std::string& out, std::string_view bytes);

}  // namespace sqlc::common

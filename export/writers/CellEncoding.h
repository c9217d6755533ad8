// Encoding functions shared by the HTML and XML writers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sqlc::writers {

// Character references are used for names (fixed on for this platform).
inline constexpr bool kUseCharRefs = true;

// "rgb(R,G,B)" of a 0x00BBGGRR colour.
std::string cssColor(int32_t color);
// < > & and " as entities; all other bytes copied.
std::string htmlEscape(std::string_view text);
// CR LF and a lone LF become "<BR>"; a lone CR stays.
std::string lineBreaksToBr(std::string_view text);
// A byte above 127, or when strict a byte outside space, "!", "(" to ";",
// "A"-"Z", "_", "a"-"z".
bool needsCharRefs(std::string_view text, bool strict);
// Every UTF-16 code unit as "&#<decimal>;".
std::string charRefs(std::u16string_view text);
// The 8-bit text unchanged, or, when it holds any unsafe byte, all of it as
// character references of its UTF-16 form in the charset's code page.
std::string xmlText(std::string_view text, int charset);
// A file name as a relative URL: the UTF-8 bytes of every character other
// than A-Z, a-z, 0-9, "-", ".", "_" and "~" written as "%XX".
std::string urlEscape(std::u16string_view name);
// A UTF-16 name as character references (or in the system code page when
// character references are off).
std::string xmlName(std::u16string_view text);

}  // namespace sqlc::writers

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
// Appends the text of a cell of the page: escaped as htmlEscape, CR LF and a
// lone LF as "<BR>" (a lone CR stays).
void appendHtmlText(std::string& out, std::string_view text);
// A byte above 127, or when strict a byte outside space, "!", "(" to ";",
// "A"-"Z", "_", "a"-"z".
bool needsCharRefs(std::string_view text, bool strict);
// Every character as "&#<decimal>;": a UTF-16 unit, or the code point of a
// surrogate pair.
std::string charRefs(std::u16string_view text);
// The UTF-8 text unchanged, or, when it holds any unsafe byte, all of it as
// character references to its code points (U+FFFD for a malformed byte).
std::string xmlText(std::string_view text);
void appendXmlText(std::string& out, std::string_view text);
// UTF-8 text of a page written in code page 1254: the characters the code
// page lacks as character references to their code points.
std::string legacyPageText(std::string_view text);
// A file name as a relative URL: the UTF-8 bytes of every character other
// than A-Z, a-z, 0-9, "-", ".", "_" and "~" written as "%XX".
std::string urlEscape(std::u16string_view name);
// A UTF-16 name as character references (or in the system code page when
// character references are off).
std::string xmlName(std::u16string_view text);

}  // namespace sqlc::writers

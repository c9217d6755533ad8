// Blank tests, trimming and non-linguistic upper-casing of UTF-8 text.
#include "common/TextUtil.h"

#include <charconv>

#include "common/CodePage.h"

namespace sqlc::common {

namespace {
// Without the cast, bytes above 127 would be negative where char is signed and would count as
// blanks, so trimming would eat UTF-8 letters.
bool isSpace(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

bool isBlank(std::string_view text) {
    for (char c : text) {
        if (!isSpace(c)) return false;
    }
    return true;
}

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

std::string_view trimLeft(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    // The result is a view into the caller's text and is valid only as long as that text is.
    return text.substr(i);
}

std::string_view trimRight(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && isSpace(text[n - 1])) --n;
    return text.substr(0, n);
}

std::string_view trim(std::string_view text) { return trimRight(trimLeft(text)); }

char upperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

char32_t upperCodePoint(char32_t c) {
    if (c < 0x80) return static_cast<char32_t>(upperChar(static_cast<char>(c)));
    switch (c) {
        case 0x0161:
            return 0x0160;  // s caron
        case 0x0153:
            return 0x0152;  // oe
        case 0x00FF:
            return 0x0178;  // y diaeresis
        case 0x0131:
            // Here two UTF-8 bytes turn into one, so upper-casing can change the length of a text.
            return 'I';  // dotless i
        case 0x011F:
            return 0x011E;  // g breve
        case 0x015F:
            return 0x015E;  // s cedilla
        default:
            break;
    }
    // In this range capitals lie 32 below the small letters. F7 is the division sign, which would
    // otherwise turn into the multiplication sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    return c;
}

std::string upper(std::string_view text) {
    std::string out(text);
    // ASCII letters keep their length, so a text of ASCII alone is changed in place without
    // decoding.
    if (!hasNonAscii(text)) {
        for (char& ch : out) ch = upperChar(ch);
        return out;
    }
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += upperChar(text[i]);
            ++i;
            continue;
        }
        const size_t start = i;
        const char32_t cp = nextCodePoint(text, i);
        const char32_t up = upperCodePoint(cp);
        // An unchanged character is copied as its original bytes. This also keeps a malformed byte
        // as it was: it decodes to U+FFFD, which has no upper case here, and writing that code
        // point would replace the byte.
        if (up == cp) {
            out.append(text.substr(start, i - start));
        } else {
            appendUtf8(out, up);
        }
    }
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (!hasNonAscii(a) && !hasNonAscii(b)) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (upperChar(a[i]) != upperChar(b[i])) return false;
        }
        return true;
    }
    // The sizes are not compared on this path, because texts of different length can match: a
    // dotless i takes two bytes and equals the one-byte "I".
    return upper(a) == upper(b);
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    // Working byte by byte is enough, as every byte of a multi-byte UTF-8 character is above 127
    // and matches no ASCII letter.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void appendPadded(std::string& out, int64_t value, int width) {
    // The longest int64_t takes 20 characters with its sign.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    // Longer numbers are not cut: the width is a minimum, so a year of five digits makes a longer
    // date.
    for (auto n = r.ptr - buf; n < width; ++n) out += '0';
    out.append(buf, r.ptr);
}

void appendHex(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The bytes are taken as unsigned so that the shift gives an index from 0 to 15.
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
}

}  // namespace sqlc::common

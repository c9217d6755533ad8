// Blank tests, trimming and non-linguistic upper-casing for code page 1254.
#include "common/TextUtil.h"

namespace sqlc::common {

namespace {
bool isSpace(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

bool isBlank(std::string_view text) {
    for (char c : text) {
        if (!isSpace(c)) return false;
    }
    return true;
}

std::string_view trimLeft(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return text.substr(i);
}

std::string_view trimRight(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && isSpace(text[n - 1])) --n;
    return text.substr(0, n);
}

std::string_view trim(std::string_view text) { return trimRight(trimLeft(text)); }

char upperChar(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    if (b < 0x80) return c;
    switch (b) {
        case 0x9A:
            return static_cast<char>(0x8A);  // s caron
        case 0x9C:
            return static_cast<char>(0x8C);  // oe
        case 0xFF:
            return static_cast<char>(0x9F);  // y diaeresis
        case 0xFD:
            return 'I';  // dotless i
        default:
            break;
    }
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    return c;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upperChar(c);
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    }
    return true;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace sqlc::common

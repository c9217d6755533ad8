// Code-page conversion. Code page 1254 runs through a table built once from
// iconv (it is on every hot path); other code pages go through iconv directly.
#include "common/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace sqlc::common {
namespace {

std::string iconvName(int codePage) {
    switch (codePage) {
        case 932:
            return "CP932";
        case 936:
            return "CP936";
        case 949:
            return "CP949";
        case 950:
            return "CP950";
        case 874:
            return "CP874";
        default:
            return "CP" + std::to_string(codePage);
    }
}

// One-shot iconv conversion of a whole buffer; invalid or unconvertible input
// is replaced rather than reported.
std::string iconvConvert(const std::string& from, const std::string& to, std::string_view in,
                         std::string_view replacement) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("No conversion from " + from + " to " + to);
    }
    std::string out;
    out.reserve(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    std::vector<char> buf(4096);
    while (inLeft > 0) {
        char* outPtr = buf.data();
        size_t outLeft = buf.size();
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf.data(), buf.size() - outLeft);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip one input unit and put the replacement.
            size_t unit = from == "UTF-16LE" ? 2 : 1;
            if (from == "UTF-8" && inLeft > 0) {
                unsigned char c = static_cast<unsigned char>(*inPtr);
                unit = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            }
            unit = std::min(unit, inLeft);
            inPtr += unit;
            inLeft -= unit;
            out.append(replacement);
        }
    }
    iconv_close(cd);
    return out;
}

struct Cp1254Table {
    std::array<char16_t, 256> toWide{};
    std::array<unsigned char, 65536> fromWide{};  // 0 = not representable (except U+0000)
    Cp1254Table() {
        for (int b = 0; b < 256; ++b) {
            char c = static_cast<char>(b);
            std::string wide =
                iconvConvert("CP1254", "UTF-16LE", std::string_view(&c, 1), "\xFD\xFF");
            char16_t w = 0xFFFD;
            if (wide.size() == 2) {
                w = static_cast<char16_t>(static_cast<unsigned char>(wide[0]) |
                                          (static_cast<unsigned char>(wide[1]) << 8));
            }
            toWide[b] = w;
            if (w != 0xFFFD) fromWide[w] = static_cast<unsigned char>(b);
        }
    }
};

const Cp1254Table& cp1254() {
    static const Cp1254Table table;
    return table;
}

std::string u16ToBytes(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

std::u16string bytesToU16(std::string_view bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return text;
}

}  // namespace

std::string fromUtf16(std::u16string_view text, int codePage) {
    if (codePage == 1254) {
        const auto& t = cp1254();
        std::string out(text.size(), '\0');
        for (size_t i = 0; i < text.size(); ++i) {
            char16_t w = text[i];
            unsigned char b = t.fromWide[w];
            out[i] = (b != 0 || w == 0) ? static_cast<char>(b) : kReplacementChar;
        }
        return out;
    }
    return iconvConvert("UTF-16LE", iconvName(codePage), u16ToBytes(text), "?");
}

std::string fromUtf16ToCp1254(std::u16string_view text, std::vector<LostChar>& lost) {
    std::string out = fromUtf16(text, 1254);
    for (size_t i = 0; i < text.size(); ++i) {
        if (out[i] != kReplacementChar || text[i] == u'?') continue;
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            lost.push_back({i, code});
            lost.push_back({++i, code});
            continue;
        }
        if (code >= 0xDC00 && code <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 &&
            text[i - 1] <= 0xDBFF) {
            continue;  // listed with its high half
        }
        lost.push_back({i, code});
    }
    return out;
}

std::u16string toUtf16(std::string_view text, int codePage) {
    if (codePage == 1254) {
        const auto& t = cp1254();
        std::u16string out(text.size(), u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            out[i] = t.toWide[static_cast<unsigned char>(text[i])];
        return out;
    }
    return bytesToU16(iconvConvert(iconvName(codePage), "UTF-16LE", text, "\xFD\xFF"));
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    return bytesToU16(iconvConvert("UTF-8", "UTF-16LE", text, "\xFD\xFF"));
}

std::string cp1254ToUtf8(std::string_view text) { return utf16ToUtf8(toUtf16(text, 1254)); }

namespace {
// The UTF-8 bytes of each code page 1254 byte (at most three).
struct Utf8OfByte {
    char bytes[256][3];
    unsigned char size[256];
};

const Utf8OfByte& cp1254Utf8() {
    static const Utf8OfByte table = [] {
        Utf8OfByte t{};
        for (int b = 0; b < 256; ++b) {
            const std::string s = utf16ToUtf8(std::u16string(1, cp1254().toWide[b]));
            t.size[b] = static_cast<unsigned char>(s.size());
            for (size_t i = 0; i < s.size(); ++i) t.bytes[b][i] = s[i];
        }
        return t;
    }();
    return table;
}
}  // namespace

void appendCp1254AsUtf8(std::string& out, std::string_view text) {
    const Utf8OfByte& table = cp1254Utf8();
    size_t plain = 0;  // start of the run of ASCII bytes not yet appended
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) continue;
        out.append(text.data() + plain, i - plain);
        out.append(table.bytes[c], table.size[c]);
        plain = i + 1;
    }
    out.append(text.data() + plain, text.size() - plain);
}

std::string utf8ToCp1254(std::string_view text) { return fromUtf16(utf8ToUtf16(text), 1254); }

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += n + 1;
    }
    return true;
}

std::string externalTextToCp1254(std::string_view bytes) {
    std::vector<LostChar> lost;
    return externalTextToCp1254(bytes, lost);
}

std::string externalTextToCp1254(std::string_view bytes, std::vector<LostChar>& lost) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
        if (isValidUtf8(bytes)) return fromUtf16ToCp1254(utf8ToUtf16(bytes), lost);
    }
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return std::string(bytes);
    if (isValidUtf8(bytes)) return fromUtf16ToCp1254(utf8ToUtf16(bytes), lost);
    return std::string(bytes);
}

}  // namespace sqlc::common

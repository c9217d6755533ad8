// CSS colours, HTML escapes, line breaks and XML character references.
#include "export/writers/CellEncoding.h"

#include "common/CodePage.h"

namespace sqlc::writers {

// Turns colours, cell text and names into forms that HTML and XML output can carry. appendEscaped
// does the work for the HTML functions and differs between them only in its treatment of line
// breaks. The XML functions use decimal references instead, built by appendCharRef, and
// appendXmlText chooses between plain copy and references for the whole text at once.
// legacyPageText does not escape markup, so it has to run after the HTML escaping: the other way
// round, the "&" of its references would be escaped too.
std::string cssColor(int32_t color) {
    const auto c = static_cast<uint32_t>(color);
    return "rgb(" + std::to_string(c & 255) + "," + std::to_string((c >> 8) & 255) + "," +
           std::to_string((c >> 16) & 255) + ")";
}

namespace {
// Appends `text` with < > & and " as entities and, when `breaks`, CR LF and a
// lone LF as "<BR>"; runs of other bytes are copied in one piece.
void appendEscaped(std::string& out, std::string_view text, bool breaks) {
    // Start of the run not yet copied; everything before it is already in out.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        size_t skip = 0;
        switch (text[i]) {
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '&':
                entity = "&amp;";
                break;
            case '"':
                entity = "&quot;";
                break;
            case '\r':
                // Only a CR directly before an LF is replaced, and skip swallows that LF so that
                // the pair gives one "<BR>" and not two.
                if (breaks && i + 1 < text.size() && text[i + 1] == '\n') {
                    entity = "<BR>";
                    skip = 1;
                }
                break;
            case '\n':
                if (breaks) entity = "<BR>";
                break;
            default:
                break;
        }
        if (!entity) continue;
        out.append(text.data() + plain, i - plain);
        out += entity;
        i += skip;
        plain = i + 1;
    }
    out.append(text.data() + plain, text.size() - plain);
}

// "&#<decimal>;" of a code point, put together backwards and appended once.
void appendCharRef(std::string& out, char32_t code) {
    // Large enough for any 32-bit value: ten digits and the three characters around them.
    char buf[16];
    char* p = buf + sizeof buf;
    *--p = ';';
    // Runs at least once, so that code 0 still yields a digit.
    do {
        *--p = static_cast<char>('0' + code % 10);
        code /= 10;
    } while (code != 0);
    *--p = '#';
    *--p = '&';
    out.append(p, static_cast<size_t>(buf + sizeof buf - p));
}
}  // namespace

std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text, false);
    return out;
}

void appendHtmlText(std::string& out, std::string_view text) { appendEscaped(out, text, true); }

bool needsCharRefs(std::string_view text, bool strict) {
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b > 127) return true;
        if (!strict) continue;
        // 40 to 59 is "(" to ";", digits included. The quotes, "&", "<" and ">" lie outside, and
        // so do tabs and line breaks.
        const bool safe = b == ' ' || b == '!' || (b >= 40 && b <= 59) || (b >= 'A' && b <= 'Z') ||
                          b == '_' || (b >= 'a' && b <= 'z');
        if (!safe) return true;
    }
    return false;
}

std::string charRefs(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 6);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A surrogate pair is one character: one reference to its code point.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Ten bits come from each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // written as "&#128512;".
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        appendCharRef(out, code);
    }
    return out;
}

void appendXmlText(std::string& out, std::string_view text) {
    if (!needsCharRefs(text, true)) {
        out.append(text);
        return;
    }
    // nextCodePoint moves i past the character it reads. One unsafe byte converts the safe ones as
    // well: "a<" becomes "&#97;&#60;".
    for (size_t i = 0; i < text.size();) appendCharRef(out, common::nextCodePoint(text, i));
}

std::string xmlText(std::string_view text) {
    std::string out;
    appendXmlText(out, text);
    return out;
}

std::string legacyPageText(std::string_view text) {
    if (!common::hasNonAscii(text)) return std::string(text);
    const common::Charset& legacy = common::Charset::legacy();
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        // Converts up to the first character the code page lacks and reports that character, or
        // nothing once the text is used up.
        const auto lacking = legacy.appendFromUtf8(out, text);
        if (!lacking) break;
        out += "&#" + std::to_string(static_cast<unsigned>(lacking->code)) + ";";
        size_t next = lacking->offset;
        // Steps over the whole UTF-8 sequence of the lacking character, so that the next round
        // starts on a character boundary.
        common::nextCodePoint(text, next);
        text.remove_prefix(next);
    }
    return out;
}

std::string urlEscape(std::u16string_view name) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (char c : common::utf16ToUtf8(name)) {
        // Unsigned, so that b >> 4 is an index from 0 to 15 for bytes above 127 too. "é" is C3 A9
        // in UTF-8 and becomes "%C3%A9".
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                                (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                                b == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

std::string xmlName(std::u16string_view text) {
    if (kUseCharRefs) return charRefs(text);
    return common::Charset::legacy().fromUtf8(common::utf16ToUtf8(text));
}

}  // namespace sqlc::writers

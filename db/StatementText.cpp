// Statement text to the connection's character set: a small scan for
// comments, quoted names, literals and their introducers.
#include "db/StatementText.h"

#include <cstdio>

namespace sqlc::db {
namespace {

// Turns UTF-8 statement text into the bytes a connection sends, or reports the first character
// that cannot go. encodeStatement walks the text once and appends it piece by piece through
// appendIn: plain text and quoted names in the connection's set, comments leniently, a literal's
// content in the set its introducer named. findNotCarried runs the same walk into a scratch
// string, so both give the same verdict. Reported offsets count from the start of the whole text,
// which lets lineOfOffset find the line that notCarriedMessage prints.
bool isIdentifierByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
           u == '_' || u == '$';
}

// A NUL byte in text[from, to), which lies outside every literal: the
// server reads a statement only up to such a byte, so the rest of it (a WHERE
// clause) would be dropped without a word.
std::optional<TextNotCarried> strayNul(std::string_view text, size_t from, size_t to) {
    // Only the tail is cut off, so the position found is already an offset in the whole text.
    const size_t at = text.substr(0, to).find('\0', from);
    if (at == std::string_view::npos) return std::nullopt;
    return TextNotCarried{at, 0, std::string()};
}

// Appends text[from, to) in `set`; a missing character is reported with its
// offset in the whole text, or replaced by "?" when `lenient`.
std::optional<TextNotCarried> appendIn(std::string& out, std::string_view text, size_t from,
                                       size_t to, const common::Charset& set, bool lenient) {
    std::string_view piece = text.substr(from, to - from);
    while (!piece.empty()) {
        const auto lacking = set.appendFromUtf8(out, piece);
        if (!lacking) break;
        // The offset found counts from the piece, so the piece's own start is added: a piece
        // starting at byte 10 with the lacking character 3 bytes in gives 13.
        const size_t at = static_cast<size_t>(piece.data() - text.data()) + lacking->offset;
        if (!lenient) return TextNotCarried{at, lacking->code, set.name()};
        out += '?';
        // Steps over the whole lacking character, however many bytes it takes, so that one "?"
        // stands for it and the loop resumes on a character boundary.
        size_t next = lacking->offset;
        common::nextCodePoint(piece, next);
        piece.remove_prefix(next);
    }
    return std::nullopt;
}

}  // namespace

// A bracket closes with its partner, other characters with themselves: q'!a!' ends at !'. On 0
// encodeStatement reads the q as a plain word and the quote after it as the start of an ordinary
// literal.
char alternateQuoteClose(char open) {
    switch (open) {
        case '(':
            return ')';
        case '{':
            return '}';
        case '[':
            return ']';
        case '<':
            return '>';
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\0':
            return 0;
        default:
            return open;
    }
}

std::optional<TextNotCarried> encodeStatement(std::string_view text,
                                              const common::Charset& connection,
                                              std::string& out) {
    const bool holdsNul = text.find('\0') != std::string_view::npos;
    if (!holdsNul && !common::hasNonAscii(text)) {
        out.append(text);
        return std::nullopt;
    }
    const size_t n = text.size();
    size_t plain = 0;  // start of the text not yet appended (connection's set)
    // Set by a word such as _WIN1251 for the next literal. Whitespace and comments in between keep
    // it; other text clears it. Null means the connection's set.
    const common::Charset* introducer = nullptr;
    size_t i = 0;
    // Flushes the plain text before `to` in the connection's set.
    auto flush = [&](size_t to) {
        if (holdsNul) {
            if (auto r = strayNul(text, plain, to)) return r;
        }
        auto r = appendIn(out, text, plain, to, connection, false);
        plain = to;
        return r;
    };
    while (i < n) {
        const char c = text[i];
        if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            if (auto r = flush(i)) return r;
            size_t end = text.find('\n', i);
            end = end == std::string_view::npos ? n : end;
            // `plain` is moved past the comment below, so no later flush would look for a NUL in
            // it.
            if (auto r = strayNul(text, i, end)) return r;
            appendIn(out, text, i, end, connection, true);
            plain = i = end;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            if (auto r = flush(i)) return r;
            size_t end = text.find("*/", i + 2);
            end = end == std::string_view::npos ? n : end + 2;
            if (auto r = strayNul(text, i, end)) return r;
            appendIn(out, text, i, end, connection, true);
            plain = i = end;
            continue;
        }
        // Tested before the word branch, which would consume the q and leave an ordinary literal:
        // q'(it's)' would then end at the quote after "it".
        if (c == '\'' || ((c == 'q' || c == 'Q') && i + 2 < n && text[i + 1] == '\'' &&
                          alternateQuoteClose(text[i + 2]) != 0 &&
                          (i == 0 || !isIdentifierByte(text[i - 1])))) {
            // A literal: its content in the introducer's set, if it has one.
            const bool alternate = c != '\'';
            const size_t open = alternate ? i + 3 : i + 1;
            // The opening delimiter still goes in the connection's set. The content after it is
            // not searched for NUL, which is allowed inside a literal.
            if (auto r = flush(open)) return r;
            size_t close = open;
            if (alternate) {
                const char closing = alternateQuoteClose(text[i + 2]);
                while (close < n && !(text[close] == closing && close + 1 < n &&
                                      text[close + 1] == '\'')) {
                    ++close;
                }
            } else {
                while (close < n) {
                    // A doubled quote is content, not the end: in 'It''s' the scan steps over
                    // bytes 3 and 4 and stops at 6. Both quotes are sent.
                    if (text[close] == '\'' && close + 1 < n && text[close + 1] == '\'') {
                        close += 2;
                    } else if (text[close] == '\'') {
                        break;
                    } else {
                        ++close;
                    }
                }
            }
            close = std::min(close, n);
            if (auto r = appendIn(out, text, open, close, introducer ? *introducer : connection,
                                  false)) {
                return r;
            }
            // The closing delimiter is left for the next flush while `i` moves past it: q'(it's)'
            // has open 3, close 7 and i 9.
            plain = close;
            i = alternate ? std::min(n, close + 2) : std::min(n, close + 1);
            introducer = nullptr;
            continue;
        }
        if (c == '"') {
            // The name stays in the plain text; it is skipped only so that a "--" or a single
            // quote inside it starts nothing. A doubled quote in a name reads as two names side by
            // side, with the same end.
            size_t close = text.find('"', i + 1);
            i = close == std::string_view::npos ? n : close + 1;
            introducer = nullptr;
            continue;
        }
        if (isIdentifierByte(c)) {
            size_t end = i;
            while (end < n && isIdentifierByte(text[end])) ++end;
            // The whole word is taken at once, so the "_" inside A_WIN1251 introduces nothing. A
            // lone "_" has no name to look up.
            introducer = text[i] == '_' && end > i + 1 ? common::Charset::find(text.substr(i + 1, end - i - 1))
                                                       : nullptr;
            i = end;
            continue;
        }
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') introducer = nullptr;
        ++i;
    }
    // Sends what follows the last literal or comment, including that literal's closing delimiter.
    return flush(n);
}

std::optional<TextNotCarried> findNotCarried(std::string_view text,
                                             const common::Charset& connection) {
    if (!common::hasNonAscii(text) && text.find('\0') == std::string_view::npos)
        return std::nullopt;
    std::string scratch;
    scratch.reserve(text.size());
    return encodeStatement(text, connection, scratch);
}

bool travelsAsUtf8(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return false;
    // An introducer is a name beginning with "_": any "_" that does not go on
    // a name counts.
    for (size_t at = text.find('_'); at != std::string_view::npos; at = text.find('_', at + 1)) {
        // Errs towards false, since quotes and comments are not told apart: MY_TABLE passes, but
        // '_x' inside a literal does not.
        if (at == 0 || !isIdentifierByte(text[at - 1])) return false;
    }
    return true;
}

int lineOfOffset(std::string_view text, size_t offset) {
    int line = 0;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

std::string notCarriedMessage(int line, const TextNotCarried& what) {
    if (what.code == 0) {
        return "Satır " + std::to_string(line + 1) +
               ": deyimde dizgi dışında bir NUL karakteri (U+0000) var; deyim çalıştırılmadı.";
    }
    // Room for "U+", up to eight hex digits and the final zero.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(what.code));
    return "Satır " + std::to_string(line + 1) + ": " + code + " karakteri " + what.charset +
           " karakter kümesinde yok; deyim çalıştırılmadı.";
}

}  // namespace sqlc::db

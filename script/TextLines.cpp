// Line splitting and text file loading for scripts.
#include "script/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "script/ScriptError.h"

namespace sqlc::script {

namespace {

[[noreturn]] void raiseFileError(const std::string& fileName, int err) {
    throw ScriptError("Cannot open file \"" + fileName + "\". " + std::strerror(err));
}

// Calls f(begin, end) for each line of the text: cut at CR LF, LF or CR, no
// empty line after a break at the very end. Line breaks are found with memchr,
// so the text is scanned at memory speed.
template <class F>
void eachLine(std::string_view text, F&& f) {
    const char* data = text.data();
    const size_t n = text.size();
    size_t start = 0;
    // The next LF is kept while lines cut at CR come before it, so a text of
    // CR line breaks alone is not searched to its end again for every line.
    size_t newline = 0;
    bool newlineKnown = false;
    while (start < n) {
        if (!newlineKnown || newline < start) {
            const void* lf = std::memchr(data + start, '\n', n - start);
            newline = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : n;
            newlineKnown = true;
        }
        const void* cr = std::memchr(data + start, '\r', newline - start);
        if (cr) {
            const size_t at = static_cast<size_t>(static_cast<const char*>(cr) - data);
            f(start, at);
            start = at + 1 < n && data[at + 1] == '\n' ? at + 2 : at + 1;
        } else {
            f(start, newline);
            start = newline + 1;
        }
    }
}

}  // namespace

LinedText::LinedText(std::string text) : text_(std::move(text)) {
    eachLine(text_, [this](size_t begin, size_t end) { lines_.emplace_back(begin, end); });
}

std::vector<std::string> TextLines::split(std::string_view text) {
    std::vector<std::string> lines;
    eachLine(text, [&](size_t begin, size_t end) {
        lines.emplace_back(text.substr(begin, end - begin));
    });
    return lines;
}

std::string TextLines::readBytes(const std::string& fileName) {
    // The system would read the name only up to a NUL byte.
    if (common::holdsNul(fileName)) raiseFileError(fileName, EINVAL);
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseFileError(fileName, errno);
    return readAll(fd, fileName);
}

std::string TextLines::readAll(int fd, const std::string& fileName) {
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    // Pieces of 1 MiB: few calls, and the piece stays in the processor's cache
    // between the system's copy and ours.
    constexpr size_t kPiece = 1 << 20;
    const std::unique_ptr<char[]> piece(new char[kPiece]);
    for (;;) {
        const ssize_t got = ::read(fd, piece.get(), kPiece);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw ScriptError("Cannot read file \"" + fileName + "\". " + std::strerror(err));
        }
        bytes.append(piece.get(), static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::vector<std::string> TextLines::load(const std::string& fileName) {
    return split(decode(readBytes(fileName)));
}

LinedText TextLines::loadLined(const std::string& fileName) {
    return LinedText(decode(readBytes(fileName)));
}

namespace {

// The upper-case word at `at` (letters, digits, "_"; quotes before it
// skipped) and the position after it.
std::string_view wordAt(std::string_view text, size_t& at) {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\'' || text[at] == '"')) {
        ++at;
    }
    const size_t start = at;
    while (at < text.size() && ((text[at] >= 'A' && text[at] <= 'Z') ||
                                (text[at] >= '0' && text[at] <= '9') || text[at] == '_')) {
        ++at;
    }
    return text.substr(start, at - start);
}

// Follows the statements of a script that name the character set of what
// comes after them.
class NamedCharset {
  public:
    const common::Charset& current() const { return *current_; }

    void readLine(std::string_view line) {
        const std::string upper = common::upper(common::trim(line));
        const std::string_view u(upper);
        if (u.starts_with("SET NAMES ")) {
            size_t at = 10;
            take(wordAt(u, at));
        }
        if (u.starts_with("CONNECT ") || u.starts_with("CREATE DATABASE ") ||
            u.starts_with("CREATE SCHEMA ")) {
            inAttach_ = true;
        }
        if (!inAttach_) return;
        for (const std::string_view clause : {"CHARACTER SET ", "SET NAMES "}) {
            for (size_t found = u.find(clause); found != std::string_view::npos;
                 found = u.find(clause, found + 1)) {
                size_t at = found + clause.size();
                take(wordAt(u, at));
            }
        }
        if (u.find(';') != std::string_view::npos) inAttach_ = false;
    }

  private:
    void take(std::string_view name) {
        const common::Charset* set = common::Charset::find(name);
        if (set && set->form() != common::Charset::Form::Octets) current_ = set;
    }

    const common::Charset* current_ = &common::Charset::legacy();
    bool inAttach_ = false;
};

}  // namespace

namespace {
// Bytes that are not valid UTF-8, line by line in the character set the
// script named before each line (code page 1254 until one does).
std::string decodeByLines(std::string_view bytes) {
    NamedCharset named;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        } else {
            end += (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
        }
        const size_t before = text.size();
        named.current().appendAsUtf8(text, bytes.substr(start, end - start));
        named.readLine(std::string_view(text).substr(before));
        start = end;
    }
    return text;
}

// Whether the bytes are UTF-8 after a byte-order mark, which is then dropped.
bool utf8AfterMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") && common::isValidUtf8(bytes.substr(3));
}
}  // namespace

std::string TextLines::decode(std::string&& bytes) {
    const std::string_view view(bytes);
    if (utf8AfterMark(view)) {
        bytes.erase(0, 3);
        return std::move(bytes);
    }
    if (common::isValidUtf8(view)) return std::move(bytes);
    return decodeByLines(view);
}

std::string TextLines::decode(std::string_view bytes) {
    if (utf8AfterMark(bytes)) return std::string(bytes.substr(3));
    if (common::isValidUtf8(bytes)) return std::string(bytes);
    return decodeByLines(bytes);
}

size_t TextLines::offsetOf(std::string_view text, ScriptPosition position) {
    size_t i = 0;
    for (int line = 0; line < position.line && i < text.size();) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            ++line;
        } else {
            ++i;
        }
    }
    return std::min(text.size(), i + static_cast<size_t>(std::max(0, position.column)));
}

}  // namespace sqlc::script

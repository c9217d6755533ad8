// Line splitting and text file loading for scripts.
#include "script/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

}  // namespace

std::vector<std::string> TextLines::split(std::string_view text) {
    // Cut as a script is cut when it is read.
    std::vector<std::string> lines;
    ScriptReader reader = ScriptReader::fromText(std::string(text));
    for (std::string_view line; reader.nextLine(line);) lines.emplace_back(line);
    return lines;
}

int TextLines::openFile(const std::string& fileName) {
    // The system would read the name only up to a NUL byte.
    if (common::holdsNul(fileName)) raiseFileError(fileName, EINVAL);
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseFileError(fileName, errno);
    return fd;
}

std::string TextLines::readBytes(const std::string& fileName) {
    return readAll(openFile(fileName), fileName);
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

}  // namespace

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

// ---- ScriptReader ----------------------------------------------------------

namespace {
constexpr size_t npos = std::string::npos;

// Where a piece may be cut without splitting a UTF-8 sequence: before a
// lead byte at the end whose sequence is longer than the bytes after it.
size_t completeUtf8Prefix(const char* s, size_t n) {
    for (size_t k = 1; k <= 3 && k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[n - k]);
        if ((b & 0xC0) == 0x80) continue;
        const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > k ? n - k : n;
    }
    return n;
}
}  // namespace

// Defined here, where the decoding's set is a complete type.
ScriptReader::ScriptReader() = default;
ScriptReader::~ScriptReader() = default;
ScriptReader::ScriptReader(ScriptReader&& other) noexcept = default;
ScriptReader& ScriptReader::operator=(ScriptReader&& other) noexcept = default;

ScriptReader ScriptReader::fromText(std::string text) {
    ScriptReader reader;
    reader.text_ = std::move(text);
    reader.size_ = reader.text_.size();
    reader.decided_ = true;
    reader.rewind();
    return reader;
}

ScriptReader ScriptReader::fromFile(int fd, std::string name) {
    ScriptReader reader;
    reader.fd_ = OwnedFd(fd);
    reader.name_ = std::move(name);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) reader.size_ = static_cast<std::uint64_t>(st.st_size);
    reader.rewind();
    return reader;
}

void ScriptReader::rewind() {
    pos_ = 0;
    lf_ = cr_ = npos;
    lfScan_ = crScan_ = 0;
    bytesRead_ = 0;
    if (!fd_.open()) {
        end_ = text_.size();
        eof_ = true;
        return;
    }
    if (!decided_) decideDecoding();
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) {
        throw ScriptError("Cannot read file \"" + name_ + "\". " + std::strerror(errno));
    }
    end_ = 0;
    eof_ = false;
    if (decoding_ == Decoding::ByLines) named_ = std::make_unique<NamedCharset>();
    if (decoding_ == Decoding::Utf8) {
        // The byte-order mark of a UTF-8 file is dropped.
        while (end_ < 3 && fill() > 0) {
        }
        if (std::string_view(buffer_.data(), end_).starts_with("\xEF\xBB\xBF")) {
            pos_ = 3;
            bytesRead_ = 3;
        }
    }
}

void ScriptReader::decideDecoding() {
    // One pass over the file in pieces; a sequence cut by a piece's end is
    // carried to the next piece.
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) {
        throw ScriptError("Cannot read file \"" + name_ + "\". " + std::strerror(errno));
    }
    buffer_.resize(kPiece + 4);
    size_t carried = 0;
    bool first = true;
    bool valid = true;
    for (;;) {
        const ssize_t got = ::read(fd_.get(), buffer_.data() + carried, kPiece);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ScriptError("Cannot read file \"" + name_ + "\". " + std::strerror(errno));
        }
        if (got == 0) {
            valid = carried == 0;
            break;
        }
        size_t n = carried + static_cast<size_t>(got);
        size_t from = 0;
        if (first && n >= 3 && std::string_view(buffer_.data(), 3) == "\xEF\xBB\xBF") from = 3;
        first = false;
        const size_t cut = completeUtf8Prefix(buffer_.data(), n);
        if (!common::isValidUtf8(std::string_view(buffer_.data() + from, cut - from))) {
            valid = false;
            break;
        }
        carried = n - cut;
        std::memmove(buffer_.data(), buffer_.data() + cut, carried);
    }
    decoding_ = valid ? Decoding::Utf8 : Decoding::ByLines;
    decided_ = true;
}

size_t ScriptReader::fill() {
    if (!fd_.open() || eof_) return 0;
    if (pos_ > 0) {
        // The unread bytes move to the front; the places found in them move
        // with them.
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        // A place before pos_ is read already: forgotten.
        auto shift = [this](size_t& at) {
            if (at != npos) at = at >= pos_ ? at - pos_ : npos;
        };
        shift(lf_);
        shift(cr_);
        lfScan_ = lfScan_ >= pos_ ? lfScan_ - pos_ : 0;
        crScan_ = crScan_ >= pos_ ? crScan_ - pos_ : 0;
        end_ -= pos_;
        pos_ = 0;
    }
    // A line longer than the piece makes room for itself.
    if (buffer_.size() < end_ + kPiece) buffer_.resize(std::max(buffer_.size() * 2, end_ + kPiece));
    for (;;) {
        const ssize_t got =
            ::read(fd_.get(), buffer_.data() + end_, std::min(kPiece, buffer_.size() - end_));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ScriptError("Cannot read file \"" + name_ + "\". " + std::strerror(errno));
        }
        if (got == 0) eof_ = true;
        end_ += static_cast<size_t>(got);
        return static_cast<size_t>(got);
    }
}

bool ScriptReader::validUtf8() {
    if (fd_.open()) return true;
    if (textValid_ < 0) textValid_ = common::isValidUtf8(text_) ? 1 : 0;
    return textValid_ == 1;
}

bool ScriptReader::atEnd() {
    while (pos_ == end_ && !eof_) fill();
    return pos_ == end_;
}

bool ScriptReader::nextLine(std::string_view& line) {
    size_t lineEnd = 0;
    size_t next = 0;
    for (;;) {
        const char* d = data();
        auto find = [&](char c, size_t& at, size_t& scanned) {
            if (at != npos && at >= pos_) return;
            const size_t from = std::max(scanned, pos_);
            const void* hit = std::memchr(d + from, c, end_ - from);
            if (hit) {
                at = static_cast<size_t>(static_cast<const char*>(hit) - d);
            } else {
                at = npos;
                scanned = end_;
            }
        };
        find('\n', lf_, lfScan_);
        const size_t limit = lf_ == npos ? end_ : lf_;
        find('\r', cr_, crScan_);
        if (cr_ != npos && cr_ < limit) {
            // A CR at the end of what is read may be the first half of CR LF.
            if (cr_ + 1 == end_ && !eof_) {
                fill();
                continue;
            }
            lineEnd = cr_;
            next = cr_ + 1 < end_ && d[cr_ + 1] == '\n' ? cr_ + 2 : cr_ + 1;
        } else if (lf_ != npos) {
            lineEnd = lf_;
            next = lf_ + 1;
        } else if (!eof_) {
            fill();
            continue;
        } else if (pos_ == end_) {
            return false;
        } else {
            lineEnd = end_;
            next = end_;
        }
        const std::string_view raw(d + pos_, lineEnd - pos_);
        bytesRead_ += next - pos_;
        pos_ = next;
        if (decoding_ != Decoding::ByLines) {
            line = raw;
            return true;
        }
        // Each line in the set named before it; the set it names is taken
        // from its decoded text.
        decoded_.clear();
        named_->current().appendAsUtf8(decoded_, raw);
        named_->readLine(decoded_);
        line = decoded_;
        return true;
    }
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

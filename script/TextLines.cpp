// Line splitting and text file loading for scripts.
#include "script/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/CodePage.h"
#include "script/ScriptError.h"

namespace sqlc::script {

namespace {

[[noreturn]] void raiseFileError(const std::string& fileName, int err) {
    throw ScriptError("Cannot open file \"" + fileName + "\". " + std::strerror(err));
}

}  // namespace

std::vector<std::string> TextLines::split(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.emplace_back(text.substr(start));
    return lines;
}

std::string TextLines::readBytes(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) raiseFileError(fileName, errno);
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw ScriptError("Cannot read file \"" + fileName + "\". " + std::strerror(err));
        }
        bytes.append(buf, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::vector<std::string> TextLines::load(const std::string& fileName) {
    return split(common::externalTextToCp1254(readBytes(fileName)));
}

std::vector<std::string> TextLines::load(const std::string& fileName,
                                         std::vector<LostCharacter>& lost) {
    std::vector<common::LostChar> found;
    const std::string text = common::externalTextToCp1254(readBytes(fileName), found);
    lost = locate(text, found);
    return split(text);
}

std::vector<LostCharacter> TextLines::locate(std::string_view text,
                                             const std::vector<common::LostChar>& lost) {
    // One pass over the text; the offsets come in increasing order.
    std::vector<LostCharacter> places;
    places.reserve(lost.size());
    int line = 0;
    size_t lineStart = 0;
    size_t i = 0;
    for (const common::LostChar& l : lost) {
        while (i < l.offset && i < text.size()) {
            const char c = text[i];
            if (c == '\r' || c == '\n') {
                i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
                ++line;
                lineStart = i;
            } else {
                ++i;
            }
        }
        places.push_back({{line, static_cast<int>(l.offset - lineStart)}, l.code});
    }
    return places;
}

std::string TextLines::lostCharacterMessage(int line, char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return common::utf8ToCp1254("Satır " + std::to_string(line + 1) + ": " + text +
                                " karakteri WIN1254 karakter kümesinde yok; "
                                "deyim çalıştırılmadı.");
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

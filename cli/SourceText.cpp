// Reads arguments, files and standard input as UTF-8 text.
#include "cli/SourceText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "script/ScriptError.h"
#include "script/TextLines.h"

namespace sqlc::cli {

// Goes through the same decoder as file contents, so an argument and a file holding the same bytes
// give the same text.
std::string argumentText(const std::string& argument) {
    return script::TextLines::decode(argument);
}

// The bytes are gathered first and decoded in one call at the end, because the choice between
// UTF-8 and another set needs the whole input.
std::string readSourceText(const std::string& name, std::istream& standardInput) {
    std::string bytes;
    if (name == "-") {
        // Stream buffer iterators copy the bytes as they are; formatted reading would drop spaces
        // and line ends.
        bytes.assign(std::istreambuf_iterator<char>(standardInput),
                     std::istreambuf_iterator<char>());
    } else {
        bytes = script::TextLines::readBytes(name);
    }
    return script::TextLines::decode(std::move(bytes));
}

}  // namespace sqlc::cli

namespace sqlc::cli {

namespace {

// Takes the error number as an argument, since calls made before raising, such as close, may
// overwrite errno.
[[noreturn]] void raiseSpoolError(int err) {
    throw script::ScriptError(std::string("Standart girdi geçici dosyaya yazılamadı. ") +
                              std::strerror(err));
}

// An unnamed temporary file: it is gone from the folder at once and from the
// disk when it is closed.
int temporaryFile() {
    // TMPDIR counts only when it is set and not empty; otherwise the folder is /tmp.
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder && *folder ? folder : "/tmp";
#ifdef O_TMPFILE
    // Not every file system supports O_TMPFILE. When the open fails, the named file below is
    // tried, and only a failure there is raised.
    const int fd = ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    path += "/sqlcalistir-script-XXXXXX";
    // mkostemp replaces the X's inside path itself, so the unlink below removes the name really
    // made.
    const int made = ::mkostemp(path.data(), O_CLOEXEC);
    if (made < 0) raiseSpoolError(errno);
    ::unlink(path.c_str());
    return made;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. On an error
// the descriptor is closed before raising, so the caller must not use it again.
void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            raiseSpoolError(err);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

script::ScriptReader openSourceScript(const std::string& name, std::istream& standardInput) {
    const std::unique_ptr<char[]> piece(new char[script::ScriptReader::kPiece]);
    if (name == "-") {
        const int spool = temporaryFile();
        while (standardInput) {
            standardInput.read(piece.get(), script::ScriptReader::kPiece);
            // The last read usually comes up short and sets the stream's fail state; gcount still
            // tells how many bytes arrived, and they are written before the loop ends.
            writeAll(spool, piece.get(), static_cast<size_t>(standardInput.gcount()));
        }
        return script::ScriptReader::fromFile(spool, "-");
    }
    const int fd = script::TextLines::openFile(name);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return script::ScriptReader::fromFile(fd, name);
    // A pipe or a device is read once, into the temporary file.
    const int spool = temporaryFile();
    for (;;) {
        const ssize_t got = ::read(fd, piece.get(), script::ScriptReader::kPiece);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            ::close(spool);
            throw script::ScriptError("Cannot read file \"" + name + "\". " + std::strerror(err));
        }
        writeAll(spool, piece.get(), static_cast<size_t>(got));
    }
    ::close(fd);
    return script::ScriptReader::fromFile(spool, name);
}

}  // namespace sqlc::cli

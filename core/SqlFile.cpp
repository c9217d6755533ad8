// Editor files: read whole, decoded as scripts are; written atomically.
#include "core/SqlFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/TextUtil.h"
#include "core/Messages.h"
#include "export/AtomicFile.h"
#include "script/ScriptError.h"
#include "script/TextLines.h"

namespace sqlc::core {

// Moves editor text between disk and memory and reports file failures as SqlFileError, whose text
// is ready to show. Reading takes the raw bytes from readRegularFile, refuses them if they hold a
// NUL and only then decodes them. Writing goes through an AtomicFile, which is committed after the
// write.
std::string readSqlFile(const std::string& fileName) {
    std::string bytes = readRegularFile(fileName);
    if (common::holdsNul(bytes)) throw SqlFileError(messages::notATextFile(fileName));
    return script::TextLines::decode(std::move(bytes));
}

std::string readRegularFile(const std::string& fileName) {
    // c_str() ends at the first NUL, so a shorter name than the one given would be opened. No
    // system call has failed yet, hence the empty reason.
    if (common::holdsNul(fileName)) throw SqlFileError(messages::fileNotRead(fileName, {}));
    // Not blocking: a named pipe must not hang the window.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw SqlFileError(messages::fileNotRead(fileName, messages::systemReason(errno)));
    struct stat st {};
    // A directory opens for reading without an error, so it is caught here and reported as EISDIR;
    // a pipe or a device gets EINVAL.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        throw SqlFileError(messages::fileNotRead(fileName, messages::systemReason(error)));
    }
    std::string bytes;
    try {
        bytes = script::TextLines::readAll(fd, fileName);
    } catch (const script::ScriptError&) {
        throw SqlFileError(messages::fileNotRead(fileName, {}));
    }
    return bytes;
}

void writeSqlFile(const std::string& fileName, std::string_view text) {
    try {
        exports::AtomicFile file(fileName);
        try {
            file.write(text);
            file.commit();
        } catch (const std::system_error& e) {
            throw SqlFileError(
                messages::fileNotWritten(fileName, messages::systemReason(e.code().value())));
        }
    } catch (const exports::FileCreateError& e) {
        // A refusal already carries its message in what(); other failures get theirs from the
        // error code.
        if (e.refusal()) throw SqlFileError(e.what());
        throw SqlFileError(
            messages::fileNotCreated(fileName, messages::systemReason(e.code().value())));
    }
}

}  // namespace sqlc::core

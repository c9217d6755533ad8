// Non-blocking open, then the kind of the opened file.
#include "script/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/TextUtil.h"

namespace sqlc::script {

OpenedFile openRegularFile(const std::string& name) {
    OpenedFile file;
    if (common::holdsNul(name)) {
        file.error = EINVAL;
        return file;
    }
    int fd = -1;
    do {
        fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    if (::fstat(fd, &file.status) != 0) {
        file.error = errno;
        ::close(fd);
        return file;
    }
    if (!S_ISREG(file.status.st_mode)) {
        ::close(fd);
        return file;
    }
    // Reads of a regular file wait for the disk as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.fd = fd;
    return file;
}

}  // namespace sqlc::script

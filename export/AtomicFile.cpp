// Temporary file in the target's folder, renamed over the target on commit.
#include "export/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace sqlc::exports {
namespace {

constexpr size_t kBufferSize = 1 << 16;

// Mode for the finished file: an existing target keeps its mode, a new one
// gets the usual mode of a created file (0666 less the umask).
mode_t finalMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& target) : target_(target) {
    // A file the user may not write stays as it is, as if it were opened for writing.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
        throw FileCreateError(errno, "Cannot create file \"" + target + "\"");
    }
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + "." + base + ".tmp-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = ::mkstemp(buf.data());
    if (fd_ < 0) {
        throw FileCreateError(errno, "Cannot create file \"" + target + "\"");
    }
    tempName_.assign(buf.data());
    ::fchmod(fd_, finalMode(target));
    buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() {
    if (!committed_) discard();
}

void AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) throw std::system_error(EBADF, std::generic_category(), "Write to closed file");
    if (buffer_.size() + bytes.size() > kBufferSize) flushBuffer();
    if (bytes.size() >= kBufferSize) {
        buffer_.append(bytes);
        flushBuffer();
    } else {
        buffer_.append(bytes);
    }
}

void AtomicFile::flushBuffer() {
    size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot write file \"" + target_ + "\"");
        }
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
}

void AtomicFile::finish() {
    if (fd_ < 0) return;
    flushBuffer();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        throw std::system_error(errno, std::generic_category(),
                                "Cannot write file \"" + target_ + "\"");
    }
}

void AtomicFile::commit() {
    finish();
    if (::rename(tempName_.c_str(), target_.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(),
                                "Cannot create file \"" + target_ + "\"");
    }
    committed_ = true;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.empty()) ::unlink(tempName_.c_str());
}

}  // namespace sqlc::exports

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

// The folder part of a name, with its trailing "/"; empty for a bare name.
std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// Follows symbolic links in the last component of `target` to the name of the
// file they lead to, as opening the name for writing would; a relative link is
// taken from the link's own folder. A link to a missing file ends at that
// missing name, which is then created. Too many links in a row (a loop) is
// ELOOP, as the system reports it.
std::string followLinks(const std::string& target) {
    constexpr int kMaxLinks = 40;
    std::string path = target;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (links == kMaxLinks)
            throw FileCreateError(ELOOP, "Cannot create file \"" + target + "\"");
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = 0;
        while ((n = ::readlink(path.c_str(), buf.data(), buf.size())) >= 0 &&
               static_cast<size_t>(n) == buf.size()) {
            buf.resize(buf.size() * 2);
        }
        if (n < 0) throw FileCreateError(errno, "Cannot create file \"" + target + "\"");
        const std::string link(buf.data(), static_cast<size_t>(n));
        path = !link.empty() && link.front() == '/' ? link : folderOf(path) + link;
    }
}

}  // namespace

AtomicFile::AtomicFile(const std::string& target)
    : target_(target), destination_(followLinks(target)) {
    // A file the user may not write stays as it is, as if it were opened for writing.
    if (::access(destination_.c_str(), F_OK) == 0 && ::access(destination_.c_str(), W_OK) != 0) {
        throw FileCreateError(errno, "Cannot create file \"" + target + "\"");
    }
    const std::string folder = folderOf(destination_);
    const std::string base = destination_.substr(folder.size());
    std::string pattern = folder + "." + base + ".tmp-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = ::mkstemp(buf.data());
    if (fd_ < 0) {
        throw FileCreateError(errno, "Cannot create file \"" + target + "\"");
    }
    tempName_.assign(buf.data());
    ::fchmod(fd_, finalMode(destination_));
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
    if (::rename(tempName_.c_str(), destination_.c_str()) != 0) {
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

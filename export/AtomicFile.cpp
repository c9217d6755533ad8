// Temporary file in the target's folder, written to the disk and renamed over
// the target on commit.
#include "export/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "common/TextUtil.h"

namespace sqlc::exports {
namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr std::string_view kTempSuffix = ".tmp-XXXXXX";

std::string cannotCreate(const std::string& target) {
    return "Cannot create file \"" + target + "\"";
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
        if (links == kMaxLinks) throw FileCreateError(ELOOP, cannotCreate(target));
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = 0;
        while ((n = ::readlink(path.c_str(), buf.data(), buf.size())) >= 0 &&
               static_cast<size_t>(n) == buf.size()) {
            buf.resize(buf.size() * 2);
        }
        if (n < 0) throw FileCreateError(errno, cannotCreate(target));
        const std::string link(buf.data(), static_cast<size_t>(n));
        path = !link.empty() && link.front() == '/' ? link : folderOf(path) + link;
    }
}

// Refuses a target that renaming over would harm: a device, pipe, socket or
// folder (a regular file would take its place), and a file with other hard
// links (they would keep the old contents).
void refuseUnsafeTarget(const std::string& target, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) {
        throw FileCreateError::refused(
            EINVAL, cannotCreate(target) +
                        ": it is not a regular file (a device, pipe, socket or folder)");
    }
    if (st.st_nlink > 1) {
        throw FileCreateError::refused(
            EMLINK, cannotCreate(target) +
                        ": it has other hard links, which would keep the old contents "
                        "(remove them or choose another name)");
    }
}

// The temporary file's name pattern for mkstemp: ".<name>.tmp-XXXXXX" in the
// destination's folder, with the name cut (at a character boundary) where
// the whole would pass the folder's limit for a name.
std::string tempPattern(const std::string& destination) {
    const std::string folder = folderOf(destination);
    std::string base = destination.substr(folder.size());
    long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = 255;
    const size_t room = static_cast<size_t>(limit) - 1 - kTempSuffix.size();
    if (base.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base.resize(cut);
    }
    return folder + "." + base + std::string(kTempSuffix);
}

// Gives the new file the replaced one's owner, where the process may (root
// may give any owner, a user only a group of their own), then its mode; a
// new target gets the usual mode of a created file (0666 less the umask).
void takeOverOwnerAndMode(int fd, const struct stat* replaced) {
    if (!replaced) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        return;
    }
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0)
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid);
    // After the owner: a change of owner clears the set-user and set-group bits.
    ::fchmod(fd, replaced->st_mode & 07777);
}

void syncFolder(const std::string& name) {
    const std::string folder = folderOf(name);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Best effort: the file is in place; some file systems cannot sync a folder.
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(const std::string& target) : target_(target) {
    // The system would read the name only up to a NUL byte.
    if (common::holdsNul(target)) throw FileCreateError(EINVAL, cannotCreate(target));
    destination_ = followLinks(target);
    struct stat existing {};
    const bool exists = ::stat(destination_.c_str(), &existing) == 0;
    if (exists) refuseUnsafeTarget(target, existing);
    // A file the user may not write stays as it is, as if it were opened for writing.
    if (exists && ::access(destination_.c_str(), W_OK) != 0)
        throw FileCreateError(errno, cannotCreate(target));
    const std::string pattern = tempPattern(destination_);
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = ::mkstemp(buf.data());
    if (fd_ < 0) throw FileCreateError(errno, cannotCreate(target));
    tempName_.assign(buf.data());
    takeOverOwnerAndMode(fd_, exists ? &existing : nullptr);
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
    // On the disk before it may replace the target: otherwise a power loss
    // after the rename could leave an empty file in the target's place.
    while (::fsync(fd_) != 0) {
        if (errno == EINTR) continue;
        throw std::system_error(errno, std::generic_category(),
                                "Cannot write file \"" + target_ + "\"");
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        throw std::system_error(errno, std::generic_category(),
                                "Cannot write file \"" + target_ + "\"");
    }
}

void AtomicFile::commit() {
    finish();
    // What is there now: something may have taken the target's place while
    // the file was written.
    struct stat existing {};
    if (::stat(destination_.c_str(), &existing) == 0) refuseUnsafeTarget(target_, existing);
    if (::rename(tempName_.c_str(), destination_.c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), cannotCreate(target_));
    }
    committed_ = true;
    syncFolder(destination_);
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.empty()) ::unlink(tempName_.c_str());
}

}  // namespace sqlc::exports

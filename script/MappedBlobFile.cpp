// Read-only mapping of a blob file and the filling of blob-reference
// parameters from it.
#include "script/MappedBlobFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/Value.h"
#include "db/DbStatement.h"
#include "script/RegularFile.h"
#include "script/ScriptError.h"

namespace sqlc::script {

// Opens a blob file, maps it and supplies byte ranges of it to statement parameters whose names
// encode an offset and a length. fillParameters decodes each name with parseReference, which uses
// hexToInt, and fetches the bytes with read. The descriptor stays open for the object's lifetime
// because read takes bytes and the current size from it, while the mapping only has to exist for
// read to proceed.
MappedBlobFile::MappedBlobFile(const std::string& fileName) : fileName_(fileName) {
    // Only a regular file: a named pipe would hold the open for ever, a device
    // such as /dev/zero has no end to read to.
    const OpenedFile opened = openRegularFile(fileName);
    // A refusal with error 0 means the name opened but is no regular file, so there is no system
    // reason to report.
    if (opened.fd < 0 && opened.error != 0) {
        throw ScriptError("Cannot open blob file \"" + fileName + "\". " +
                          std::strerror(opened.error));
    }
    if (opened.fd < 0) {
        throw ScriptError("Blob dosyası yalnızca normal bir dosya olabilir: \"" + fileName +
                          "\" bir aygıt, klasör ya da boru.");
    }
    fd_ = opened.fd;
    size_ = opened.status.st_size;
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    map();
    position_ = 0;
}

MappedBlobFile::~MappedBlobFile() {
    unmap();
    if (fd_ >= 0) ::close(fd_);
}

void MappedBlobFile::setPosition(int64_t value) {
    if (value <= size_) position_ = value;
}

void MappedBlobFile::map() {
    // mmap rejects a zero length, so an empty file stays without a view.
    if (view_ || fd_ < 0 || size_ <= 0) return;
    void* p = ::mmap(nullptr, static_cast<size_t>(size_), PROT_READ, MAP_SHARED, fd_, 0);
    // A failed mapping does not fail the constructor; it surfaces when read finds no view.
    if (p == MAP_FAILED) return;
    ::madvise(p, static_cast<size_t>(size_), MADV_SEQUENTIAL);
    view_ = static_cast<const char*>(p);
}

void MappedBlobFile::unmap() {
    if (!view_) return;
    ::munmap(const_cast<char*>(view_), static_cast<size_t>(size_));
    view_ = nullptr;
}

int64_t MappedBlobFile::currentSize() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        // Saved first, since building the message may change errno.
        const int err = errno;
        throw ScriptError("Cannot read blob file \"" + fileName_ + "\". " + std::strerror(err));
    }
    return st.st_size;
}

std::string MappedBlobFile::read(int64_t offset, int64_t length,
                                 const std::string& paramName) const {
    auto refuse = [&](const std::string& why, int64_t size) {
        return ScriptError("Blob reference \"" + paramName + "\" " + why + " of blob file \"" +
                           fileName_ + "\" (" + std::to_string(size) + " bytes).");
    };
    if (!view_) throw refuse("cannot be read: there is no mapped view", size_);
    if (offset < 0 || length < 0) throw refuse("has a negative offset or length", size_);
    const int64_t size = currentSize();
    // Subtracting avoids overflow in offset + length. With size 100 and offset 90, length 20
    // exceeds the 10 bytes left and is refused; offset 100 with length 0 passes.
    if (offset > size || length > size - offset) throw refuse("lies outside", size);
    std::string bytes(static_cast<size_t>(length), '\0');
    int64_t done = 0;
    // pread may deliver fewer bytes than asked, so the loop goes on from what is done; it leaves
    // the descriptor's own offset alone.
    while (done < length) {
        const ssize_t n = ::pread(fd_, bytes.data() + done, static_cast<size_t>(length - done),
                                  static_cast<off_t>(offset + done));
        if (n < 0) {
            const int err = errno;
            if (err == EINTR) continue;
            throw ScriptError("Cannot read blob file \"" + fileName_ + "\". " + std::strerror(err));
        }
        // The file was shortened between the size check and the read.
        if (n == 0) throw refuse("lies outside", currentSize());
        done += n;
    }
    return bytes;
}

int32_t MappedBlobFile::hexToInt(std::string_view text) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    // Unsigned, so that overflow wraps instead of being undefined.
    uint32_t result = 0;
    uint32_t weight = 1;
    for (size_t i = text.size(); i-- > 0;) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const size_t pos = kDigits.find(c);
        // UINT32_MAX acts as -1 under wrapping: "1G" gives 16 - 1 = 15.
        const uint32_t value =
            pos == std::string_view::npos ? UINT32_MAX : static_cast<uint32_t>(pos);
        result += weight * value;
        weight *= 16;
    }
    return static_cast<int32_t>(result);
}

// Index 9, the separator, is not checked, and characters after the 18th are ignored.
// "h0000001A_00000010" gives offset 26 and length 16.
std::optional<MappedBlobFile::Reference> MappedBlobFile::parseReference(std::string_view name) {
    if (name.size() < 18 || (name[0] != 'h' && name[0] != 'H')) return std::nullopt;
    auto allHex = [](std::string_view s) {
        for (char c : s) {
            const bool hex =
                (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex) return false;
        }
        return true;
    };
    const std::string_view offset = name.substr(1, 8);
    const std::string_view length = name.substr(10, 8);
    if (!allHex(offset) || !allHex(length)) return std::nullopt;
    // Eight digits fill all 32 bits, so "FFFFFFFF" becomes -1, which read refuses as negative.
    return Reference{hexToInt(offset), hexToInt(length)};
}

void MappedBlobFile::fillParameters(db::DbStatement& statement) const {
    struct Fill {
        int index;
        std::string bytes;
    };
    // Collected first, so a reference that cannot be read throws before the statement is changed.
    std::vector<Fill> fills;
    const int count = statement.paramCount();
    for (int i = 0; i < count; ++i) {
        const std::string& name = statement.paramName(i);
        const auto ref = parseReference(name);
        if (!ref) continue;
        fills.push_back({i, read(ref->offset, ref->length, name)});
    }
    for (Fill& f : fills)
        statement.setParam(f.index, common::Value(common::Bytes{std::move(f.bytes)}));
}

}  // namespace sqlc::script

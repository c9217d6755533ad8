// A blob file mapped read-only into memory, and the blob references in
// parameter names ("h" + 8 hex digits of offset + any separator + 8 hex digits
// of length) that take their bytes from it. The bytes are read from the open
// file as it is at that moment, never through the mapping: another program may
// shorten the file during a run, and touching a mapped page past its new end
// kills the process with SIGBUS.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sqlc::db {
class DbStatement;
}

namespace sqlc::script {

class MappedBlobFile {
  public:
    // Opens the existing file for reading and maps all of it. Raises
    // ScriptError with the system's reason when the file cannot be opened.
    explicit MappedBlobFile(const std::string& fileName);
    ~MappedBlobFile();
    MappedBlobFile(const MappedBlobFile&) = delete;
    MappedBlobFile& operator=(const MappedBlobFile&) = delete;

    const std::string& fileName() const { return fileName_; }
    int64_t size() const { return size_; }

    // Position within the file; a value beyond the size is refused (the old
    // position stays).
    int64_t position() const { return position_; }
    void setPosition(int64_t value);

    // The mapped view; nullptr when there is none (an empty file has none).
    const char* view() const { return view_; }
    // Maps the file when it is open and not mapped yet; no view is not an error.
    void map();
    void unmap();

    // The bytes [offset, offset + length) of the file as it is now. Raises
    // ScriptError naming `paramName` and the file when the range is negative,
    // reaches outside the file (also when the file has been shortened since it
    // was opened), the file has no view, or the system refuses the read.
    std::string read(int64_t offset, int64_t length, const std::string& paramName) const;

    // Hexadecimal digits to a 32-bit integer: every character counts as its
    // digit value (-1 when it is no hex digit), arithmetic wraps at 32 bits.
    static int32_t hexToInt(std::string_view text);

    struct Reference {
        int32_t offset;
        int32_t length;
    };
    // The blob reference encoded in a parameter name, or nothing when the name
    // is not a complete reference (shorter than 18 characters, no leading
    // "h"/"H", or a non-hex character in either number).
    static std::optional<Reference> parseReference(std::string_view paramName);

    // Fills every parameter of the prepared statement whose name is a blob
    // reference with its bytes from this file. All references are read
    // before the first parameter is set.
    void fillParameters(db::DbStatement& statement) const;

  private:
    int64_t currentSize() const;

    std::string fileName_;
    int fd_ = -1;
    const char* view_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

}  // namespace sqlc::script

// Writes a file under a temporary name in the target's folder and renames it
// over the target only when complete, so that a failed write leaves an
// existing target untouched and no partial file behind. A target that is a
// symbolic link is written through: the file the link names is replaced and
// the link stays.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace sqlc::exports {

// The temporary file could not be created (folder missing or not writable).
class FileCreateError : public std::system_error {
  public:
    FileCreateError(int error, const std::string& message)
        : std::system_error(error, std::generic_category(), message) {}
};

// Usage: AtomicFile f(name); f.write(...); ...; f.commit();
// Destroying it without commit() removes the temporary file. For several files
// that belong together: write all, finish() each, then commit() each.
class AtomicFile {
  public:
    // target: the final name in UTF-8. Creates the temporary file at once;
    // FileCreateError ("Cannot create file \"<target>\"") when it cannot, or when
    // the target exists and may not be written.
    explicit AtomicFile(const std::string& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Buffered append; std::system_error when the disk refuses.
    void write(std::string_view bytes);
    // Flushes and closes the temporary file (std::system_error on failure).
    void finish();
    // finish() if needed, then renames the temporary file over the target.
    void commit();

    const std::string& target() const { return target_; }
    // The file that is replaced: the target with symbolic links followed.
    const std::string& destination() const { return destination_; }
    const std::string& tempName() const { return tempName_; }

  private:
    void flushBuffer();
    void discard();

    std::string target_;
    std::string destination_;
    std::string tempName_;
    std::string buffer_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace sqlc::exports

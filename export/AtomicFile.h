// Writes a file under a temporary name in the target's folder and renames it
// over the target only when complete and on the disk, so that a failed write
// or a power loss leaves either the old or the new file, never neither and no
// partial file behind. A target that is a symbolic link is written through:
// the file the link names is replaced and the link stays. The new file keeps
// the replaced one's owner (where the process may give it) and mode. Only a
// regular file with no other hard link is replaced: a device or a named pipe
// would be replaced by a regular file, and the other names of a hard-linked
// file would keep the old contents, so such targets are refused.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace sqlc::exports {

// The temporary file could not be created (folder missing or not writable),
// or the target is not one that may be replaced.
class FileCreateError : public std::system_error {
  public:
    FileCreateError(int error, const std::string& message)
        : std::system_error(error, std::generic_category(), message),
          text_(std::system_error::what()) {}
    // A target refused for what it is: the message is the whole text.
    static FileCreateError refused(int error, const std::string& message) {
        FileCreateError e(error, message);
        e.text_ = message;
        e.refusal_ = true;
        return e;
    }
    const char* what() const noexcept override { return text_.c_str(); }
    // The target is no file that may be replaced (not a failure of the system).
    bool refusal() const { return refusal_; }

  private:
    std::string text_;
    bool refusal_ = false;
};

// Usage: AtomicFile f(name); f.write(...); ...; f.commit();
// Destroying it without commit() removes the temporary file. For several files
// that belong together: write all, finish() each, then commit() each.
class AtomicFile {
  public:
    // target: the final name in UTF-8. Creates the temporary file at once;
    // FileCreateError ("Cannot create file \"<target>\"") when it cannot, when
    // the target exists and may not be written, or when it is no regular file
    // or has other hard links. Target names up to the system's limit work:
    // the temporary name is shortened where it would pass the limit.
    explicit AtomicFile(const std::string& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Buffered append; std::system_error when the disk refuses.
    void write(std::string_view bytes);
    // Flushes the temporary file to the disk (fsync) and closes it
    // (std::system_error on failure).
    void finish();
    // finish() if needed, then renames the temporary file over the target
    // and makes the rename durable (fsync of the folder).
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

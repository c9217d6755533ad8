// Splitting text into lines and loading text files from outside (script and
// INPUT files) as lines of UTF-8 text.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


namespace sqlc::script {

// A place in the script text given to the parser: 0-based line and column.
struct ScriptPosition {
    int line = 0;
    int column = 0;
    bool operator==(const ScriptPosition&) const = default;
};

class NamedCharset;

// A file descriptor closed by its owner; moving hands it over.
class OwnedFd {
  public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~OwnedFd() { close(); }
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }

  private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// The lines of a script or INPUT file, read from the start in pieces as often
// as a run asks, so that a file of any size takes a bounded amount of memory
// (one piece, or the longest line when that is longer). A text in memory is
// UTF-8 already; a file's bytes are decoded as TextLines::decode decodes
// them: as they are when the whole file is valid UTF-8 (checked once, in
// pieces, before its first line is read), otherwise each line in the
// character set the script named before it. Lines are cut at CR LF, LF or
// CR, as TextLines::split cuts them.
class ScriptReader {
  public:
    ScriptReader();
    // Takes the text over.
    static ScriptReader fromText(std::string text);
    // Takes the opened descriptor of a regular file over; `name` goes into
    // read errors.
    static ScriptReader fromFile(int fd, std::string name);
    ScriptReader(ScriptReader&& other) noexcept;
    ScriptReader& operator=(ScriptReader&& other) noexcept;
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;
    ~ScriptReader();

    // Goes back to the first line.
    void rewind();
    // The next line without its line break, as UTF-8; the view holds until the
    // next call. False at the end. A failing read raises ScriptError.
    bool nextLine(std::string_view& line);
    // Whether no line is left (reads ahead when it has to).
    bool atEnd();
    // Bytes of the source passed (the lines read with their line breaks), and
    // all of them.
    std::uint64_t bytesRead() const { return bytesRead_; }
    std::uint64_t size() const { return size_; }
    // Whether every line is valid UTF-8: always for a file (decoded), for a
    // text in memory when it is (checked once, when first asked).
    bool validUtf8();

    // Bytes read from a file at a time.
    static constexpr size_t kPiece = 128 * 1024;

  private:
    enum class Decoding { AsIs, Utf8, ByLines };
    size_t fill();
    void decideDecoding();
    const char* data() const { return fd_.open() ? buffer_.data() : text_.data(); }

    std::string text_;    // a text in memory
    OwnedFd fd_;          // or a file
    std::string name_;
    std::string buffer_;  // the file's piece: [pos_, end_) not read yet
    size_t pos_ = 0;
    size_t end_ = 0;
    bool eof_ = true;
    // The next LF and CR at or after pos_ where known, else npos with the
    // text searched up to lfScan_ / crScan_: a text cut at one kind of line
    // break alone is still searched once.
    size_t lf_ = std::string::npos;
    size_t lfScan_ = 0;
    size_t cr_ = std::string::npos;
    size_t crScan_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t size_ = 0;
    bool decided_ = false;
    int textValid_ = -1;  // a text's validUtf8(), -1 until asked
    Decoding decoding_ = Decoding::AsIs;
    std::unique_ptr<NamedCharset> named_;
    std::string decoded_;
};

class TextLines {
  public:
    // Splits at CR LF, LF or CR. A line break at the very end adds no empty line.
    static std::vector<std::string> split(std::string_view text);

    // Reads the whole file as bytes, decodes it (decode()) and splits it.
    // Raises ScriptError naming the file and the system's reason.
    static std::vector<std::string> load(const std::string& fileName);

    // Script bytes from outside as UTF-8: as they are when they are valid
    // UTF-8 (a byte-order mark dropped); otherwise each line in the character
    // set the script named before it (SET NAMES, CONNECT ... CHARACTER SET,
    // CREATE DATABASE ... DEFAULT CHARACTER SET), code page 1254 until one does.
    static std::string decode(std::string_view bytes);
    // The same, taking the bytes over: valid UTF-8 is kept without a copy.
    static std::string decode(std::string&& bytes);

    // The offset in `text` of a line and column of split(text); the end of
    // the text when the place lies beyond it.
    static size_t offsetOf(std::string_view text, ScriptPosition position);

    // Reads the whole file as bytes; raises ScriptError as load does.
    static std::string readBytes(const std::string& fileName);
    // Opens the file for reading; raises ScriptError as load does.
    static int openFile(const std::string& fileName);
    // Reads an opened file to its end and closes it; raises ScriptError
    // naming the file.
    static std::string readAll(int fd, const std::string& fileName);
};

}  // namespace sqlc::script

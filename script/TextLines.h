// Splitting text into lines and loading text files from outside (script and
// INPUT files) as lines of UTF-8 text.
#pragma once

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

// A text with the places of its lines, cut as TextLines::split cuts them:
// the lines are read as views into the one text, not held as strings of
// their own.
class LinedText {
  public:
    LinedText() = default;
    explicit LinedText(std::string text);
    size_t lineCount() const { return lines_.size(); }
    std::string_view line(size_t index) const {
        return std::string_view(text_).substr(lines_[index].first,
                                              lines_[index].second - lines_[index].first);
    }

  private:
    std::string text_;
    std::vector<std::pair<size_t, size_t>> lines_;  // begin and end of each line
};

class TextLines {
  public:
    // Splits at CR LF, LF or CR. A line break at the very end adds no empty line.
    static std::vector<std::string> split(std::string_view text);

    // Reads the whole file as bytes, decodes it (decode()) and splits it.
    // Raises ScriptError naming the file and the system's reason.
    static std::vector<std::string> load(const std::string& fileName);
    // The same as one text with its lines.
    static LinedText loadLined(const std::string& fileName);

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
    // Reads an opened file to its end and closes it; raises ScriptError
    // naming the file.
    static std::string readAll(int fd, const std::string& fileName);
};

}  // namespace sqlc::script

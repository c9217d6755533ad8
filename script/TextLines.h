// Splitting text into lines and loading text files from outside (script and
// INPUT files) as lines of code page 1254 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/CodePage.h"

namespace sqlc::script {

// A place in the script text given to the parser: 0-based line and column.
struct ScriptPosition {
    int line = 0;
    int column = 0;
    bool operator==(const ScriptPosition&) const = default;
};

// A character of the script that code page 1254 cannot hold (it stands as
// "?" in the lines): its place and its Unicode code point.
struct LostCharacter {
    ScriptPosition position;
    char32_t code = 0;
};

class TextLines {
  public:
    // Splits at CR LF, LF or CR. A line break at the very end adds no empty line.
    static std::vector<std::string> split(std::string_view text);

    // Reads the whole file as bytes, converts it to code page 1254 (UTF-8 when
    // valid UTF-8, a byte-order mark dropped, else taken as code page 1254) and
    // splits it. Raises ScriptError naming the file and the system's reason.
    static std::vector<std::string> load(const std::string& fileName);
    // The same, listing the characters code page 1254 lacks (each stands as
    // "?" in the lines) with their places.
    static std::vector<std::string> load(const std::string& fileName,
                                         std::vector<LostCharacter>& lost);

    // The places in `text` of the characters listed by a conversion, as line
    // and column of split(text).
    static std::vector<LostCharacter> locate(std::string_view text,
                                             const std::vector<common::LostChar>& lost);
    // The offset in `text` of a line and column of split(text); the end of
    // the text when the place lies beyond it.
    static size_t offsetOf(std::string_view text, ScriptPosition position);

    // The refusal of a statement that holds a character code page 1254 lacks
    // (code page 1254 text): "Satır N: U+XXXX karakteri WIN1254 karakter
    // kümesinde yok; deyim çalıştırılmadı." with the character's 0-based line.
    static std::string lostCharacterMessage(int line, char32_t code);

    // Reads the whole file as bytes; raises ScriptError as load does.
    static std::string readBytes(const std::string& fileName);
};

}  // namespace sqlc::script

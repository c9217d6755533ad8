// Splitting text into lines and loading text files from outside (script and
// INPUT files) as lines of code page 1254 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sqlc::script {

class TextLines {
  public:
    // Splits at CR LF, LF or CR. A line break at the very end adds no empty line.
    static std::vector<std::string> split(std::string_view text);

    // Reads the whole file as bytes, converts it to code page 1254 (UTF-8 when
    // valid UTF-8, a byte-order mark dropped, else taken as code page 1254) and
    // splits it. Raises ScriptError naming the file and the system's reason.
    static std::vector<std::string> load(const std::string& fileName);

    // Reads the whole file as bytes; raises ScriptError as load does.
    static std::string readBytes(const std::string& fileName);
};

}  // namespace sqlc::script

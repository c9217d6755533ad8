// Reads arguments, files and standard input as code page 1254 text.
#include "cli/SourceText.h"

#include <iterator>

#include "common/CodePage.h"
#include "script/TextLines.h"

namespace sqlc::cli {

std::string argumentText(const std::string& argument) {
    return common::externalTextToCp1254(argument);
}

std::string argumentText(const std::string& argument, std::vector<common::LostChar>& lost) {
    return common::externalTextToCp1254(argument, lost);
}

std::string readSourceText(const std::string& name, std::istream& standardInput) {
    std::vector<common::LostChar> lost;
    return readSourceText(name, standardInput, lost);
}

std::string readSourceText(const std::string& name, std::istream& standardInput,
                           std::vector<common::LostChar>& lost) {
    std::string bytes;
    if (name == "-") {
        bytes.assign(std::istreambuf_iterator<char>(standardInput),
                     std::istreambuf_iterator<char>());
    } else {
        bytes = script::TextLines::readBytes(name);
    }
    return common::externalTextToCp1254(bytes, lost);
}

}  // namespace sqlc::cli

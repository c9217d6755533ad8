// Reads arguments, files and standard input as UTF-8 text.
#include "cli/SourceText.h"

#include <iterator>

#include "script/TextLines.h"

namespace sqlc::cli {

std::string argumentText(const std::string& argument) {
    return script::TextLines::decode(argument);
}

std::string readSourceText(const std::string& name, std::istream& standardInput) {
    std::string bytes;
    if (name == "-") {
        bytes.assign(std::istreambuf_iterator<char>(standardInput),
                     std::istreambuf_iterator<char>());
    } else {
        bytes = script::TextLines::readBytes(name);
    }
    return script::TextLines::decode(std::move(bytes));
}

}  // namespace sqlc::cli

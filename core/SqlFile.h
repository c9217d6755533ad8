// Reads and writes the editors' .sql files.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace sqlc::core {

// A file that could not be read or written; the text is the user's message.
class SqlFileError : public std::runtime_error {
  public:
    explicit SqlFileError(const std::string& message) : std::runtime_error(message) {}
};

// The text of a file for an editor, as UTF-8: valid UTF-8 as it is (a
// byte-order mark dropped), other bytes decoded as a script file is (the
// legacy code page unless the script names its character set). A file
// holding NUL bytes (a database dropped by mistake) or no regular file is
// refused.
std::string readSqlFile(const std::string& fileName);
// The bytes of a regular file, as they are (a named pipe is refused, not
// waited on).
std::string readRegularFile(const std::string& fileName);

// Writes the text as UTF-8. The old file is replaced only when the new one
// is complete on the disk.
void writeSqlFile(const std::string& fileName, std::string_view text);

}  // namespace sqlc::core

// Text handed to the program from outside: arguments, files and standard
// input. Such text is UTF-8 when its bytes are valid UTF-8 (a leading
// byte-order mark dropped), otherwise code page 1254; it is returned in code
// page 1254, the program's 8-bit code page.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "common/CodePage.h"

namespace sqlc::cli {

// The argument's text in code page 1254.
std::string argumentText(const std::string& argument);
// The same, listing the characters code page 1254 lacks (each stands as "?").
std::string argumentText(const std::string& argument, std::vector<common::LostChar>& lost);

// The text of the named file, or of standard input when the name is "-", in
// code page 1254. A file that cannot be read raises ScriptError naming the
// file and the system's reason.
std::string readSourceText(const std::string& name, std::istream& standardInput);
// The same, listing the characters code page 1254 lacks (each stands as "?").
std::string readSourceText(const std::string& name, std::istream& standardInput,
                           std::vector<common::LostChar>& lost);

}  // namespace sqlc::cli

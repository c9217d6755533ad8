// Text handed to the program from outside: arguments, files and standard
// input, returned as UTF-8. Bytes that are valid UTF-8 are taken as they are
// (a leading byte-order mark dropped); others are read in the character set
// the script names before them, code page 1254 until one does.
#pragma once

#include <istream>
#include <string>

#include "script/TextLines.h"

namespace sqlc::cli {

std::string argumentText(const std::string& argument);

// The text of the named file, or of standard input when the name is "-". A
// file that cannot be read raises ScriptError naming the file and the
// system's reason.
std::string readSourceText(const std::string& name, std::istream& standardInput);

// The named script file, or standard input when the name is "-", for reading
// in pieces as often as a run asks. What cannot be read again from its start
// (standard input, a pipe) is first copied to a temporary file, which goes
// when the reader does. Raises ScriptError as readSourceText does.
script::ScriptReader openSourceScript(const std::string& name, std::istream& standardInput);

}  // namespace sqlc::cli

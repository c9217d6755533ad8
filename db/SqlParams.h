// Recognition of named parameters (":name") in an SQL text: they are replaced
// by positional markers "?" outside quotes and comments, and their names kept
// in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sqlc::db {

struct ParsedSql {
    std::string text;                // the text with every ":name" replaced by "?"
    std::vector<std::string> names;  // one per marker, in order; "" for a "?" already there
};

// Scans `sql`: text inside '...' and "..." quotes, /* ... */ comments and
// "--" line comments is copied unchanged. Outside them, ":name" (a letter, "_"
// or a byte of 128 and up, then further letters, digits, "_", "$" or bytes of
// 128 and up) and ':"quoted name"' become "?"; a "?" already in the text is a
// parameter without a name. Every other ":" stays as it is. q'<...>' literals
// are quoted text too, and so is the PSQL body after the AS of EXECUTE BLOCK or
// of a procedure, trigger, function or package: its ":name" are variables.
ParsedSql replaceNamedParams(std::string_view sql);

}  // namespace sqlc::db

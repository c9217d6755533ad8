// A select from a missing table as the server reports it: the status lines of
// its error, and the text the program composes of them under the select's
// owner path. The composition is checked with these lines alone, and the
// same text must come back from a real server.
#pragma once

#include <string>
#include <vector>

namespace sqlc::db::test {

inline constexpr const char* kUnknownTableSql = "SELECT * FROM NO_SUCH_TABLE";
inline constexpr const char* kUnknownTableOwner = "Form1.FQuery.SelectQuery";
inline constexpr const char* kUnknownTableSqlText = "Undefined name";
inline const std::vector<std::string> kUnknownTableStatus = {
    "Dynamic SQL Error", "SQL error code = -204", "Table unknown", "NO_SUCH_TABLE",
    "At line 1, column 15"};
inline constexpr const char* kUnknownTableMessage =
    "Form1.FQuery.SelectQuery:\n"
    "Undefined name.\n"
    "Dynamic SQL Error.\n"
    "SQL error code = -204.\n"
    "Table unknown.\n"
    "NO_SUCH_TABLE.\n"
    "At line 1, column 15.\n";

}  // namespace sqlc::db::test

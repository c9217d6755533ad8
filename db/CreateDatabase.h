// CREATE DATABASE read into its parts, so that a database is created from
// them instead of from spliced text: the attachment's items (user, password,
// role, page size, the set of SET NAMES) go into the parameter block — a
// password never into statement text, which a server's trace would log —
// and what only the engine reads from the statement (DEFAULT CHARACTER SET,
// COLLATION, secondary FILEs, DIFFERENCE FILE) is rebuilt with every string
// quoted anew.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sqlc::db {

struct CreateDatabaseParts {
    std::string fileName;  // the name as it is (quotes removed); empty when none is named
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> role;
    std::optional<std::string> names;  // SET NAMES
    int pageSize = 0;                  // 0: not named
    // The clauses the engine reads from the statement, as SQL text; empty
    // when there are none.
    std::string engineClauses;
};

// Reads "CREATE {DATABASE|SCHEMA} 'file' clauses…" in any letter case, with
// comments. Unquoted user and role names are upper-cased, as the server
// takes them; quoted ones stay as written.
CreateDatabaseParts parseCreateDatabase(std::string_view statement);

// "'text'" with every quote inside doubled.
std::string quotedLiteral(std::string_view text);

// What the engine runs on the new database for the clauses only it reads:
// "CREATE DATABASE '<file>' <engineClauses>"; empty when there are none.
std::string engineStatement(const CreateDatabaseParts& parts);

}  // namespace sqlc::db

// The user, password and character set the shared connection attaches with,
// taken from the environment. The password is kept only here and in the
// connection's parameter lines; it is never logged or shown.
#pragma once

#include <string>

namespace sqlc::core {

struct ConnectionSettings {
    std::string userName = "SYSDBA";
    std::string password = "quillbend";
    // Empty: chosen from the database (UTF8, or WIN1254 for a database whose
    // default character set is NONE).
    std::string characterSet;
    int sqlDialect = 3;

    // ISC_USER, ISC_PASSWORD and SQLC_CHARSET when set and not empty, else
    // the defaults.
    static ConnectionSettings fromEnvironment();
};

}  // namespace sqlc::core

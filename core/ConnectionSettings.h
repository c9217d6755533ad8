// The user and password the shared connection attaches with, taken from the
// Firebird client's environment variables. The password is kept only here and
// in the connection's parameter lines; it is never logged or shown.
#pragma once

#include <string>

namespace sqlc::core {

struct ConnectionSettings {
    std::string userName = "SYSDBA";
    std::string password = "quillbend";
    std::string characterSet = "WIN1254";
    int sqlDialect = 3;

    // ISC_USER and ISC_PASSWORD when set and not empty, else the defaults.
    static ConnectionSettings fromEnvironment();
};

}  // namespace sqlc::core

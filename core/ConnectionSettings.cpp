// Reads the connection's user, password and character set from the environment.
#include "core/ConnectionSettings.h"

#include <cstdlib>

namespace sqlc::core {

namespace {
void takeVariable(const char* name, std::string& target) {
    const char* value = std::getenv(name);
    if (value && *value) target = value;
}
}  // namespace

ConnectionSettings ConnectionSettings::fromEnvironment() {
    ConnectionSettings settings;
    takeVariable("ISC_USER", settings.userName);
    takeVariable("ISC_PASSWORD", settings.password);
    takeVariable("SQLC_CHARSET", settings.characterSet);
    return settings;
}

}  // namespace sqlc::core

// Puts the process into the character-type and numeric locale the Firebird
// client library reads its configuration and numbers with.
#include "db/ClientLocale.h"

#include <clocale>
#include <cstring>

namespace sqlc::db {
namespace {

bool isNamed(int category, const char* const* names) {
    const char* current = std::setlocale(category, nullptr);
    if (!current) return false;
    for (const char* const* n = names; *n; ++n)
        if (std::strcmp(current, *n) == 0) return true;
    return false;
}

}  // namespace

void useClientLocale() {
    // Database names reach the client as UTF-8, so the character types are
    // UTF-8 too; a system without C.UTF-8 falls back to an English one,
    // whose case rules are the plain ASCII ones as well.
    static const char* const kUtf8[] = {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8", nullptr};
    if (!isNamed(LC_CTYPE, kUtf8)) {
        for (const char* const* n = kUtf8; *n; ++n)
            if (std::setlocale(LC_CTYPE, *n)) break;
    }
    static const char* const kC[] = {"C", "POSIX", nullptr};
    if (!isNamed(LC_NUMERIC, kC)) std::setlocale(LC_NUMERIC, "C");
}

}  // namespace sqlc::db

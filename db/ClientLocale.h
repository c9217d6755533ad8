// The process locale the Firebird client library needs. The library (and the
// embedded engine inside it) reads its configuration with the C library's
// case rules and turns numbers into text with the C library's number format;
// under a Turkish LC_CTYPE the dotless i breaks its configuration parser, and
// under a Turkish LC_NUMERIC an engine-side cast of a double gets a comma.
#pragma once

namespace sqlc::db {

// Sets the process's LC_CTYPE to a UTF-8 "C" locale and LC_NUMERIC to "C",
// leaving every other category (collation, time, messages) as the user's.
// The program's own texts never use the C library's locale: number and date
// formats come from the locale texts the front ends read deliberately. Call
// it once at start, before any other thread exists; the client's loader
// calls it again and it does nothing then.
void useClientLocale();

}  // namespace sqlc::db

// Statement text on its way to the server: UTF-8 inside the program, the
// connection's character set on the wire. A string literal with an
// introducer (_WIN1251 'Жук') goes in the introducer's set, as the server
// reads it; comments carry what they can ("?" for the rest).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/CodePage.h"
#include "db/DatabaseError.h"

namespace sqlc::db {

// A character of a statement that the set it must travel in lacks: its byte
// offset in the UTF-8 text, its code point and the set's name. A NUL byte
// outside a string literal is reported so too (code 0, no set): the server
// would read the statement only up to it.
struct TextNotCarried {
    size_t offset = 0;
    char32_t code = 0;
    std::string charset;
};

// The statement in the bytes a connection in `connection` sends, appended to
// `out`; on a character that cannot travel, what it is (`out` is partial then).
std::optional<TextNotCarried> encodeStatement(std::string_view text,
                                              const common::Charset& connection, std::string& out);
// The first character of the statement that cannot travel, if any.
std::optional<TextNotCarried> findNotCarried(std::string_view text,
                                             const common::Charset& connection);

// Whether a statement known to be valid UTF-8 travels in UTF-8 as it is: it
// holds no NUL byte and nothing that may introduce a literal in another set
// (_WIN1251 'x'). Then findNotCarried finds nothing for a UTF-8 connection;
// this answers without converting anything.
bool travelsAsUtf8(std::string_view validUtf8Text);

// The closing character of an alternate quote q'<open>...<close>'; 0 when
// `open` cannot open one.
char alternateQuoteClose(char open);

// 0-based line of a byte offset (CR LF, LF and CR end lines).
int lineOfOffset(std::string_view text, size_t offset);

// "Satır N: U+XXXX karakteri <set> karakter kümesinde yok; deyim
// çalıştırılmadı." for the 0-based line; for a NUL byte "Satır N: deyimde
// dizgi dışında bir NUL karakteri (U+0000) var; deyim çalıştırılmadı."
std::string notCarriedMessage(int line, const TextNotCarried& what);

// A statement refused before it reached the server: a character its
// connection cannot carry. The message is notCarriedMessage's.
class TextNotCarriedError : public DatabaseError {
  public:
    TextNotCarriedError(std::string_view text, TextNotCarried what)
        : DatabaseError(notCarriedMessage(lineOfOffset(text, what.offset), what)),
          what_(std::move(what)) {}
    const TextNotCarried& notCarried() const { return what_; }

  private:
    TextNotCarried what_;
};

}  // namespace sqlc::db

// Texts inside the program are UTF-8. This file holds the conversions at the
// edges: UTF-16 (the window), and the character sets of Firebird and of files
// that are not UTF-8. Windows Turkish (code page 1254, Firebird's WIN1254) is
// the legacy code page: NONE text and files that are not UTF-8 are read in it
// unless something names another.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sqlc::common {

// Firebird's name of the legacy code page.
inline constexpr std::string_view kLegacyCharsetName = "WIN1254";

// ---- UTF-8 and UTF-16 -------------------------------------------------------

bool isValidUtf8(std::string_view bytes);
// Invalid input (a lone surrogate, a malformed sequence) becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);
void appendUtf8(std::string& out, char32_t code);
// The code point at `i` (advanced past it); a malformed byte is U+FFFD and
// advances by one.
char32_t nextCodePoint(std::string_view text, size_t& i);
// Number of code points.
size_t utf8Length(std::string_view text);
// The first `count` code points of the text (all of it when shorter).
std::string_view utf8Prefix(std::string_view text, size_t count);
// True when the text holds a byte above 127.
bool hasNonAscii(std::string_view text);

// ---- character sets ------------------------------------------------------------

// A character the target character set lacks: its byte offset in the UTF-8
// text and its code point.
struct Unencodable {
    size_t offset = 0;
    char32_t code = 0;
};

// A character set by its Firebird name and number, with the conversions
// between its bytes and UTF-8. Single-byte sets convert by tables built once;
// the East Asian multi-byte sets go through iconv.
class Charset {
  public:
    enum class Form { Utf8, SingleByte, MultiByte, Octets };

    // By Firebird name ("UTF8", "win1251", "UNICODE_FSS"), also "UTF-8";
    // nullptr for a name it does not know. NONE is the legacy code page.
    static const Charset* find(std::string_view name);
    // By Firebird character set number; nullptr for an unknown number.
    static const Charset* byId(unsigned id);
    static const Charset& utf8();
    static const Charset& legacy();

    const std::string& name() const { return name_; }
    unsigned id() const { return id_; }
    Form form() const { return form_; }
    bool isUtf8() const { return form_ == Form::Utf8; }
    // Bytes one character takes at most in the set (how the server sizes CHAR(n)).
    unsigned maxBytesPerChar() const { return maxBytes_; }

    // The set's bytes appended to `out` as UTF-8; bytes the set does not
    // define become U+FFFD. UTF-8 input that is not valid is taken as the
    // legacy code page.
    void appendAsUtf8(std::string& out, std::string_view bytes) const;
    std::string toUtf8(std::string_view bytes) const;
    // UTF-8 text appended to `out` in this set. On a character the set lacks
    // the conversion stops and says which one (the output then is partial).
    std::optional<Unencodable> appendFromUtf8(std::string& out, std::string_view text) const;
    // The same, with `replacement` for each character the set lacks.
    std::string fromUtf8(std::string_view text, char replacement = '?') const;
    // The number of bytes the text takes in this set, or nothing when the set
    // lacks one of its characters; single-byte sets count by the table without
    // converting.
    std::optional<size_t> encodedLength(std::string_view text) const;
    // Whether the set can hold every character of the text; the first it lacks.
    std::optional<Unencodable> firstUnencodable(std::string_view text) const;

    Charset(std::string name, unsigned id, Form form, unsigned maxBytes, std::string iconvName);
    ~Charset();
    Charset(const Charset&) = delete;
    Charset& operator=(const Charset&) = delete;

  private:
    struct Table;
    const Table& table() const;

    std::string name_;
    unsigned id_;
    Form form_;
    unsigned maxBytes_;
    std::string iconvName_;
    mutable std::atomic<const Table*> table_{nullptr};
};

// Text that comes from outside (files, standard input, arguments): UTF-8 when
// the bytes are valid UTF-8 (a leading byte-order mark dropped), otherwise
// read in `fallback`. The result is UTF-8.
std::string externalTextToUtf8(std::string_view bytes, const Charset& fallback = Charset::legacy());

}  // namespace sqlc::common

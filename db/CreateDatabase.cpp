// A small scan of CREATE DATABASE: words, strings, quoted names, symbols.
#include "db/CreateDatabase.h"

#include <charconv>
#include <vector>

#include "common/TextUtil.h"

namespace sqlc::db {
namespace {

// Splits a CREATE DATABASE statement into tokens and sorts them into the parts a caller needs.
// scan drops blanks and comments; parseCreateDatabase then walks the tokens once, taking out the
// clauses it knows and collecting the rest as engine text. engineStatement puts that text behind
// the file name again. Strings lose their quotes in scan and regain them through quotedLiteral, so
// a quote inside one cannot end it early.
struct Token {
    enum class Kind { Word, String, Name, Symbol } kind;
    std::string text;  // a string's value; anything else as written
};

// Bytes from 128 up count as part of a word, which keeps UTF-8 letters whole.
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
           u == '_' || u == '$' || u >= 128;
}

// The text between quotes from `i` (on the opening quote), a doubled quote
// read as one; `i` ends after the closing quote (or at the end).
std::string quoted(std::string_view s, size_t& i) {
    // The opening character decides which quote closes the text, so this serves both strings and
    // quoted names. 'a''b' gives a'b.
    const char q = s[i++];
    std::string value;
    while (i < s.size()) {
        if (s[i] == q && i + 1 < s.size() && s[i + 1] == q) {
            value += q;
            i += 2;
        } else if (s[i] == q) {
            ++i;
            break;
        } else {
            value += s[i++];
        }
    }
    return value;
}

std::vector<Token> scan(std::string_view s) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (static_cast<unsigned char>(c) <= 32) {
            ++i;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            const size_t end = s.find('\n', i);
            i = end == std::string_view::npos ? s.size() : end + 1;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else if (c == '\'') {
            tokens.push_back({Token::Kind::String, quoted(s, i)});
        } else if (c == '"') {
            const size_t start = i;
            // Called only to move `i` past the name. The token keeps its quotes, so engine clauses
            // get the name as written.
            quoted(s, i);
            tokens.push_back({Token::Kind::Name, std::string(s.substr(start, i - start))});
        } else if (isWordByte(c)) {
            const size_t start = i;
            while (i < s.size() && isWordByte(s[i])) ++i;
            tokens.push_back({Token::Kind::Word, std::string(s.substr(start, i - start))});
        } else {
            tokens.push_back({Token::Kind::Symbol, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

}  // namespace

std::string quotedLiteral(std::string_view text) {
    std::string q = "'";
    for (char c : text) {
        // The reverse of quoted: a'b becomes 'a''b'.
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

CreateDatabaseParts parseCreateDatabase(std::string_view statement) {
    const std::vector<Token> t = scan(statement);
    const size_t n = t.size();
    auto is = [&](size_t i, std::string_view word) {
        // Asking past the last token is allowed and gives false, so the look-ahead below needs no
        // bounds test. Only bare words match; a quoted "USER" is not a keyword.
        return i < n && t[i].kind == Token::Kind::Word && common::equalsIgnoreCase(t[i].text, word);
    };
    CreateDatabaseParts parts;
    // Early returns leave both the file name and the engine clauses empty, and engineStatement
    // then gives an empty text as well.
    if (!is(0, "CREATE") || !(is(1, "DATABASE") || is(1, "SCHEMA"))) return parts;
    if (n < 3 || t[2].kind != Token::Kind::String) return parts;
    parts.fileName = t[2].text;
    // A user or role name: a string as it is, a word upper-cased, a quoted
    // name without its quotes.
    auto nameValue = [&](size_t i) {
        if (i >= n) return std::string();
        if (t[i].kind == Token::Kind::Word) return common::upper(t[i].text);
        if (t[i].kind == Token::Kind::Name) {
            size_t at = 0;
            // The token still has its quotes; a second pass through quoted removes them and
            // undoubles those inside.
            return quoted(t[i].text, at);
        }
        return t[i].text;
    };
    auto skipEquals = [&](size_t& i) {
        // The equals sign is optional: "PAGE_SIZE 8192" and "PAGE_SIZE = 8192" read the same.
        if (i < n && t[i].kind == Token::Kind::Symbol && t[i].text == "=") ++i;
    };
    bool engineClauses = false;  // LENGTH after them belongs to a secondary file
    for (size_t i = 3; i < n;) {
        if (is(i, "USER") || is(i, "ROLE") || is(i, "PASSWORD")) {
            std::optional<std::string>& into =
                is(i, "USER") ? parts.user : is(i, "ROLE") ? parts.role : parts.password;
            // A password's letter case matters, so unlike a user or role it is not upper-cased. A
            // keyword at the very end sets its part to an empty text, which differs from not being
            // named.
            into = is(i, "PASSWORD") ? (i + 1 < n ? t[i + 1].text : std::string())
                                     : nameValue(i + 1);
            i += 2;
        } else if (is(i, "PAGE_SIZE")) {
            ++i;
            skipEquals(i);
            if (i < n) {
                const std::string& digits = t[i].text;
                // from_chars leaves pageSize untouched when the token does not start with a
                // number, so it stays 0, meaning not named.
                std::from_chars(digits.data(), digits.data() + digits.size(), parts.pageSize);
                ++i;
            }
        } else if (is(i, "SET") && is(i + 1, "NAMES")) {
            if (i + 2 < n) parts.names = nameValue(i + 2);
            // This may step past the last token; the loop condition then ends the walk.
            i += 3;
        } else if (is(i, "LENGTH") && !engineClauses) {
            // The primary file's length: read by nobody, as in the client.
            ++i;
            // For "LENGTH = 1000 PAGES" this passes the sign, then the number, then the unit.
            skipEquals(i);
            ++i;
            if (is(i, "PAGE") || is(i, "PAGES")) ++i;
        } else {
            // Whatever no branch above claims lands here token by token. In DEFAULT CHARACTER SET
            // UTF8, SET is not followed by NAMES and so stays with its clause. From now on LENGTH
            // is kept too, as in FILE 'b' LENGTH 100.
            engineClauses = true;
            if (!parts.engineClauses.empty()) parts.engineClauses += ' ';
            // Strings need their quotes back, while words, names and symbols are already stored as
            // written.
            parts.engineClauses +=
                t[i].kind == Token::Kind::String ? quotedLiteral(t[i].text) : t[i].text;
            ++i;
        }
    }
    return parts;
}

std::string engineStatement(const CreateDatabaseParts& parts) {
    // An empty result tells the caller that there is nothing to run for these parts.
    if (parts.engineClauses.empty()) return {};
    return "CREATE DATABASE " + quotedLiteral(parts.fileName) + " " + parts.engineClauses;
}

}  // namespace sqlc::db

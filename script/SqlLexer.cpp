// The editor's SQL lexer: quotes and comments across lines, keywords from one
// sorted table.
#include "script/SqlLexer.h"

#include <algorithm>
#include <iterator>

#include "common/TextUtil.h"
#include "db/StatementText.h"

namespace sqlc::script {

namespace {

// Firebird's reserved words, the keywords of its statements and procedural
// language, its built-in functions and types, and the script commands.
constexpr std::string_view kKeywords[] = {
    "ABS",         "ACTIVE",      "ADD",         "ADMIN",       "AFTER",       "ALL",
    "ALTER",       "AND",         "ANY",         "AS",          "ASC",         "ASCENDING",
    "AT",          "AUTO",        "AUTODDL",     "AVG",         "BEFORE",      "BEGIN",
    "BETWEEN",     "BIGINT",      "BINARY",      "BIT_LENGTH",  "BLOB",        "BLOBFILE",
    "BLOCK",       "BOOLEAN",     "BOTH",        "BREAK",       "BY",          "CASCADE",
    "CASE",        "CAST",        "CHAR",        "CHARACTER",   "CHAR_LENGTH", "CHECK",
    "CLOSE",       "COALESCE",    "COLLATE",     "COLUMN",      "COMMENT",     "COMMIT",
    "COMMITTED",   "COMPUTED",    "CONNECT",     "CONSTRAINT",  "CONTAINING",  "CONTINUE",
    "COUNT",       "CREATE",      "CROSS",       "CURRENT",     "CURRENT_DATE", "CURRENT_ROLE",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "DATABASE", "DATE",
    "DATEADD",     "DATEDIFF",    "DAY",         "DEC",         "DECFLOAT",    "DECIMAL",
    "DECLARE",     "DECODE",      "DEFAULT",     "DELETE",      "DELETING",    "DESC",
    "DESCENDING",  "DESCRIBE",    "DIALECT",     "DISCONNECT",  "DISTINCT",    "DO",
    "DOMAIN",      "DOUBLE",      "DROP",        "ELSE",        "END",         "ENTRY_POINT",
    "ESCAPE",      "EXCEPTION",   "EXECUTE",     "EXISTS",      "EXIT",        "EXTERNAL",
    "EXTRACT",     "FALSE",       "FETCH",       "FILTER",      "FIRST",       "FLOAT",
    "FOR",         "FOREIGN",     "FROM",        "FULL",        "FUNCTION",    "GDSCODE",
    "GENERATOR",   "GEN_ID",      "GLOBAL",      "GRANT",       "GROUP",       "HAVING",
    "HOUR",        "IF",          "IIF",         "IN",          "INACTIVE",    "INDEX",
    "INNER",       "INPUT",       "INSENSITIVE", "INSERT",      "INSERTING",   "INT",
    "INT128",      "INTEGER",     "INTO",        "IS",          "ISOLATION",   "JOIN",
    "KEY",         "LAST",        "LEADING",     "LEAVE",       "LEFT",        "LENGTH",
    "LEVEL",       "LIKE",        "LIST",        "LOCK",        "LOWER",       "LPAD",
    "MATCHED",     "MATCHING",    "MAX",         "MERGE",       "MIN",         "MINUTE",
    "MOD",         "MODULE_NAME", "MONTH",       "NAMES",       "NATIONAL",    "NATURAL",
    "NCHAR",       "NEXT",        "NO",          "NOT",         "NULL",        "NULLIF",
    "NULLS",       "NUMERIC",     "OF",          "OFFSET",      "ON",          "ONLY",
    "OPEN",        "OPTION",      "OR",          "ORDER",       "OUTER",       "OUTPUT",
    "OVER",        "OVERLAY",     "PACKAGE",     "PAGE_SIZE",   "PARAMETER",   "PARTITION",
    "PASSWORD",    "PLAN",        "POSITION",    "POST_EVENT",  "PRECISION",   "PRIMARY",
    "PRIVILEGES",  "PROCEDURE",   "PUBLIC",      "QUIT",        "READ",        "REAL",
    "RECONNECT",   "RECORD_VERSION", "RECREATE", "RECURSIVE",   "REFERENCES",  "RELEASE",
    "REPLACE",     "RESTART",     "RESTRICT",    "RETAIN",      "RETURN",      "RETURNING",
    "RETURNING_VALUES", "RETURNS", "REVOKE",     "RIGHT",       "ROLE",        "ROLLBACK",
    "ROUND",       "ROW",         "ROWS",        "ROW_COUNT",   "RPAD",        "SAVEPOINT",
    "SCHEMA",      "SECOND",      "SELECT",      "SENSITIVE",   "SEQUENCE",    "SET",
    "SHOW",        "SIMILAR",     "SKIP",        "SMALLINT",    "SNAPSHOT",    "SOME",
    "SQL",         "SQLCODE",     "SQLSTATE",    "START",       "STATISTICS",  "SUBSTRING",
    "SUM",         "SUSPEND",     "TABLE",       "TERM",        "TERMINATOR",  "THEN",
    "TIME",        "TIMESTAMP",   "TO",          "TRAILING",    "TRANSACTION", "TRIGGER",
    "TRIM",        "TRUE",        "TRUNC",       "TYPE",        "UNCOMMITTED", "UNION",
    "UNIQUE",      "UNKNOWN",     "UPDATE",      "UPDATING",    "UPPER",       
    "USER",        "USING",       "VALUE",       "VALUES",      "VARCHAR",     "VARIABLE",
    "VARYING",     "VIEW",        "WAIT",        "WEEK",        "WHEN",        "WHERE",
    "WHILE",       "WINDOW",      "WITH",        "WORK",        "WRITE",       "YEAR",
    "ZONE",        "WEEKDAY",     "YEARDAY",     "ASCII_CHAR",  "ASCII_VAL",   "CHAR_TO_UUID",
    "GEN_UUID",    "HASH",        "REVERSE",     "SIGN",        "SQRT",        "UUID_TO_CHAR",
    "POWER",       "FLOOR",       "CEILING",     "DATA",        "GRANTED",     "IDENTITY",
    "GENERATED",   "ALWAYS",         "INCREMENT",   "CONDITION",   "SCALAR_ARRAY",
    "ATOMIC",      "AUTONOMOUS",  "COLLATION",   "ENGINE",      "LIMBO",       "UPDLOCK",
    "WITHOUT",     "DETERMINISTIC", "EXCLUSIVE", "DEBUG",       "DUMP",        "EXECUTION",
    "GRANTOR",     "RETURNING_ROW", "SIZE",      "CONSISTENCY", "REQUESTS",    "CONTEXT",
    "LINGER",      "TIES",        "OTHERS",      "PRESERVE",    "TEMPORARY",   "DIFFERENCE",
    "BASE64_ENCODE", "BASE64_DECODE", "HEX_ENCODE"};

// Bytes from 128 up count as word characters, which keeps the bytes of a UTF-8 letter inside its
// word; otherwise the AND in "çAND" would be taken for a keyword. The unsigned copy is needed
// because a plain char may be signed, and such bytes would then compare as negative.
bool isWordChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$' || u >= 128;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the quote or comment that is open at `p` closes on this line (after
// its closing characters), or npos; `state` is cleared when it closes.
size_t closeOf(std::string_view line, size_t p, SqlLineState& state) {
    // When the loop runs out without a close, `state` is left as it was, and that is how the next
    // line learns that it starts inside the quote or comment.
    while (p < line.size()) {
        const char c = line[p];
        switch (state.open) {
            case SqlLineState::blockComment:
                if (c == '*' && p + 1 < line.size() && line[p + 1] == '/') {
                    state = {};
                    return p + 2;
                }
                break;
            case SqlLineState::singleQuote:
            case SqlLineState::doubleQuote: {
                const char quote = state.open == SqlLineState::singleQuote ? '\'' : '"';
                if (c == quote) {
                    // A doubled quote stands for itself.
                    if (p + 1 < line.size() && line[p + 1] == quote) {
                        // Steps onto the second quote, and the increment after the switch steps
                        // past it. In 'a''b' the pair at offsets 2 and 3 is skipped and the quote
                        // at 5 closes, giving 6. A quote that ends the line has no partner and
                        // therefore closes.
                        ++p;
                        break;
                    }
                    state = {};
                    return p + 1;
                }
                break;
            }
            case SqlLineState::alternateQuote:
                // Only the closing character directly followed by a quote ends the literal; either
                // one alone is content. In q'{it's}' the quote at offset 5 is passed over and the
                // pair at 7 and 8 closes, giving 9.
                if (c == state.closeChar && p + 1 < line.size() && line[p + 1] == '\'') {
                    state = {};
                    return p + 2;
                }
                break;
            case SqlLineState::none:
                return p;
        }
        ++p;
    }
    return std::string_view::npos;
}

// Single-quoted and q'<...>' literals share the default branch, so both are reported as strings.
SqlPieceKind kindOf(SqlLineState::Open open) {
    switch (open) {
        case SqlLineState::blockComment:
            return SqlPieceKind::comment;
        case SqlLineState::doubleQuote:
            return SqlPieceKind::quotedName;
        default:
            return SqlPieceKind::string;
    }
}

}  // namespace

// Unpacks a state held in one int: the low byte is the open construct, the next byte the closing
// character of a q'<...>' literal. With '}' (0x7D) the value is 0x7D00 plus the number of
// alternateQuote. Higher bits are ignored.
SqlLineState SqlLineState::fromInt(int value) {
    if (value < 0) return {};  // a line not lexed yet
    const int open = value & 0xFF;
    // Keeps a number outside the enumeration from being cast to Open. The test relies on
    // alternateQuote being the highest enumerator, so one added after it would be read back as
    // none.
    if (open > alternateQuote) return {};
    return {static_cast<Open>(open), static_cast<char>((value >> 8) & 0xFF)};
}

bool isSqlKeyword(std::string_view word) {
    // Spares long words the copy and the search. The longest entry of the table,
    // CURRENT_TIMESTAMP, has 17 characters; an entry of more than 20 would never be found unless
    // this limit grows with it.
    if (word.empty() || word.size() > 20) return false;
    // Built once, at the first call. The table's last rows are not in alphabetical order, and
    // binary_search needs sorted input, so new entries may be added anywhere in the table.
    static const auto sorted = [] {
        std::vector<std::string_view> words(std::begin(kKeywords), std::end(kKeywords));
        std::sort(words.begin(), words.end());
        return words;
    }();
    // The lookup ignores case by raising the word, not the table, so table entries have to be in
    // upper case to be found.
    const std::string upper = common::upper(word);
    return std::binary_search(sorted.begin(), sorted.end(), std::string_view(upper));
}

// Returns the pieces from left to right, with byte offsets into `line`; names, operators and
// blanks get no piece. `state` carries an open quote or comment from one line to the next, so
// lines are to be lexed in order, each starting with the state the line before it left.
std::vector<SqlPiece> lexSqlLine(std::string_view line, SqlLineState& state) {
    std::vector<SqlPiece> pieces;
    size_t p = 0;
    // Lays out a quote or comment opened at `begin` (its opening characters
    // end before `from`) up to where it closes or to the line's end.
    auto openPiece = [&](size_t begin, size_t from) {
        // Taken before closeOf(), which resets the state when the construct closes; afterwards the
        // kind could no longer be told.
        const SqlPieceKind kind = kindOf(state.open);
        const size_t end = closeOf(line, from, state);
        // Without a close the piece takes the rest of the line and `state` stays open. Moving `p`
        // here also lets the main loop resume right after the piece.
        p = end == std::string_view::npos ? line.size() : end;
        pieces.push_back({kind, begin, p - begin});
    };
    // Finishes what an earlier line left open before anything else is looked at, so "--" or a
    // quote inside it is not taken for a new start. An empty line in an open comment gives a piece
    // of length 0 and stays open.
    if (state.open != SqlLineState::none) openPiece(0, 0);
    while (p < line.size()) {
        const char c = line[p];
        const char next = p + 1 < line.size() ? line[p + 1] : '\0';
        // Runs to the end of the line and leaves `state` alone, so the next line starts as
        // ordinary SQL.
        if (c == '-' && next == '-') {
            pieces.push_back({SqlPieceKind::comment, p, line.size() - p});
            break;
        }
        if (c == '/' && next == '*') {
            state = {SqlLineState::blockComment, 0};
            openPiece(p, p + 2);
            continue;
        }
        if (c == '\'') {
            state = {SqlLineState::singleQuote, 0};
            openPiece(p, p + 1);
            continue;
        }
        if (c == '"') {
            // Set before openPiece(), which reads the kind and the closing rule from it. Keywords
            // inside a quoted name are not reported, as the whole name becomes one piece.
            state = {SqlLineState::doubleQuote, 0};
            openPiece(p, p + 1);
            continue;
        }
        if (isDigit(c) || (c == '.' && isDigit(next))) {
            const size_t begin = p;
            // Takes letters as well, so "12abc" is one number piece. In "1.5e-3+2" the "e" steps
            // over its minus sign, and the plus, which follows a digit, ends the number after 6
            // bytes.
            while (p < line.size() && (isWordChar(line[p]) || line[p] == '.')) {
                // The sign of an exponent belongs to the number.
                if ((line[p] == 'e' || line[p] == 'E') && p + 1 < line.size() &&
                    (line[p + 1] == '+' || line[p + 1] == '-'))
                    ++p;
                ++p;
            }
            pieces.push_back({SqlPieceKind::number, begin, p - begin});
            continue;
        }
        if (isWordChar(c)) {
            // The whole run of word characters is taken before the lookup, so the ORDER in
            // ORDER_ID is not reported as a keyword.
            const size_t begin = p;
            while (p < line.size() && isWordChar(line[p])) ++p;
            const std::string_view word = line.substr(begin, p - begin);
            // q'<...>': a literal with a closing character of its choice.
            if ((word == "q" || word == "Q") && p + 1 < line.size() && line[p] == '\'' &&
                db::alternateQuoteClose(line[p + 1]) != 0) {
                // At this point `p` is at the quote and p + 1 at the opening character. The
                // matching close goes into `state` because later lines of the literal no longer
                // see how it was opened. The piece starts at the q.
                state = {SqlLineState::alternateQuote, db::alternateQuoteClose(line[p + 1])};
                openPiece(begin, p + 2);
                continue;
            }
            // A q whose quote is not followed by an accepted opening character also comes here. As
            // `p` still stands at the quote, the next round reads an ordinary string from there.
            if (isSqlKeyword(word)) pieces.push_back({SqlPieceKind::keyword, begin, p - begin});
            continue;
        }
        // Blanks, operators and other punctuation are stepped over one byte at a time, which also
        // guarantees that the loop advances.
        ++p;
    }
    return pieces;
}

}  // namespace sqlc::script

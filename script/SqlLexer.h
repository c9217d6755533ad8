// Cuts SQL text into the pieces an editor colours: keywords, literals, quoted
// names, numbers, comments. It works one line at a time, as an editor
// redraws, and carries a comment or quote left open at a line's end into the
// next line. Quotes follow the script parser's rules: '' and "" inside,
// q'{...}' literals, -- and /* */ comments.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace sqlc::script {

enum class SqlPieceKind { keyword, string, quotedName, number, comment };

// A coloured piece of a line: bytes [begin, begin + length) of its UTF-8 text.
struct SqlPiece {
    SqlPieceKind kind;
    size_t begin = 0;
    size_t length = 0;
    bool operator==(const SqlPiece&) const = default;
};

// What is open at the end of a line. As an int (toInt/fromInt) it fits an
// editor's per-line state; 0 is "nothing open", as for the first line.
struct SqlLineState {
    enum Open { none = 0, blockComment = 1, singleQuote = 2, doubleQuote = 3, alternateQuote = 4 };
    Open open = none;
    char closeChar = 0;  // the closing character of a q'<...>' literal
    int toInt() const {
        return static_cast<int>(open) | (static_cast<unsigned char>(closeChar) << 8);
    }
    static SqlLineState fromInt(int value);
    bool operator==(const SqlLineState&) const = default;
};

// The coloured pieces of one line (without its line break), given what the
// line before left open; `state` becomes what this line leaves open.
std::vector<SqlPiece> lexSqlLine(std::string_view line, SqlLineState& state);

// Whether a word (any case) is a keyword of Firebird's SQL or of the script
// language (SET TERM, INPUT, ...).
bool isSqlKeyword(std::string_view word);

}  // namespace sqlc::script

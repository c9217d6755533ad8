// The editor's SQL lexer: the pieces of lines and what a line leaves open
// for the next.
#include "script/SqlLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sqlc::script {
namespace {

// The pieces of the lines, line after line, as "K[SELECT] S['a']"; lines
// are joined by " | ".
std::string lexed(const std::vector<std::string>& lines) {
    std::string out;
    SqlLineState state;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += " |";
        for (const SqlPiece& piece : lexSqlLine(lines[i], state)) {
            const char* mark = "";
            switch (piece.kind) {
                case SqlPieceKind::keyword: mark = "K"; break;
                case SqlPieceKind::string: mark = "S"; break;
                case SqlPieceKind::quotedName: mark = "Q"; break;
                case SqlPieceKind::number: mark = "N"; break;
                case SqlPieceKind::comment: mark = "C"; break;
            }
            if (!out.empty() && out.back() != '|') out += ' ';
            if (out.ends_with('|')) out += ' ';
            out += std::string(mark) + "[" + lines[i].substr(piece.begin, piece.length) + "]";
        }
    }
    return out;
}

TEST(SqlLexer, ColoursThePiecesOfLines) {
    const struct {
        std::vector<std::string> lines;
        std::string expected;
    } cases[] = {
        {{"select AD from KISI where ID = 1"}, "K[select] K[from] K[where] N[1]"},
        // Turkish letters in names and literals; '' inside a literal.
        {{"UPDATE KİŞİ SET AD = 'Şule''nin' WHERE İD = 2.5e-3"},
         "K[UPDATE] K[SET] S['Şule''nin'] K[WHERE] N[2.5e-3]"},
        {{"SELECT \"Select\" FROM \"A\"\"B\""}, "K[SELECT] Q[\"Select\"] K[FROM] Q[\"A\"\"B\"]"},
        // A keyword inside a name or a word is no keyword.
        {{"SELECT SELECTED, FROM_DATE, RDB$RELATION_NAME FROM RDB$RELATIONS"}, "K[SELECT] K[FROM]"},
        // Line comments hide quotes; a comment opened on one line goes on.
        {{"SELECT 1 -- it's 'here'", "/* a 'b'", "c */ SELECT"},
         "K[SELECT] N[1] C[-- it's 'here'] | C[/* a 'b'] | C[c */] K[SELECT]"},
        // A literal over two lines, and q'{...}' with quotes inside.
        {{"INSERT INTO T VALUES ('one", "two', q'{it's}', Q'!a'!')"},
         "K[INSERT] K[INTO] K[VALUES] S['one] | S[two'] S[q'{it's}'] S[Q'!a'!']"},
        {{"SELECT q'(a", "b)' FROM T"}, "K[SELECT] S[q'(a] | S[b)'] K[FROM]"},
        // "q" alone before a quote that opens nothing special is a name.
        {{"SELECT q FROM T WHERE q='x'"}, "K[SELECT] K[FROM] K[WHERE] S['x']"},
        {{"SET TERM ^ ;", "EXECUTE BLOCK AS BEGIN END^"},
         "K[SET] K[TERM] | K[EXECUTE] K[BLOCK] K[AS] K[BEGIN] K[END]"},
        {{"select .5, 10 from t"}, "K[select] N[.5] N[10] K[from]"},
    };
    for (const auto& c : cases) EXPECT_EQ(lexed(c.lines), c.expected) << c.lines.front();
}

TEST(SqlLexer, TheOpenStateSurvivesItsNumber) {
    // An editor keeps the state of a line as an int; -1 stands for a line
    // not lexed yet and means nothing open.
    for (const SqlLineState state :
         {SqlLineState{}, SqlLineState{SqlLineState::blockComment, 0},
          SqlLineState{SqlLineState::singleQuote, 0}, SqlLineState{SqlLineState::doubleQuote, 0},
          SqlLineState{SqlLineState::alternateQuote, '}'}}) {
        EXPECT_EQ(SqlLineState::fromInt(state.toInt()), state);
    }
    EXPECT_EQ(SqlLineState::fromInt(-1), SqlLineState{});
    SqlLineState state;
    lexSqlLine("SELECT 'open", state);
    EXPECT_EQ(state.open, SqlLineState::singleQuote);
    lexSqlLine("closed' FROM T", state);
    EXPECT_EQ(state, SqlLineState{});
}

TEST(SqlLexer, KeywordsInAnyCase) {
    for (const char* word : {"select", "Select", "COMMIT", "term", "input", "execute"})
        EXPECT_TRUE(isSqlKeyword(word)) << word;
    for (const char* word : {"", "KISI", "selectx", "seçim", "İNSERT"})
        EXPECT_FALSE(isSqlKeyword(word)) << word;
}

}  // namespace
}  // namespace sqlc::script

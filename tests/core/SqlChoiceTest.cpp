// What the SQL page runs: the whole text for one statement; the statement
// under the cursor or the selection when it holds several, found by the
// script parser.
#include <gtest/gtest.h>

#include <string>

#include "core/SqlChoice.h"

namespace sqlc::core {
namespace {

// The page's text with "|" for the cursor and "[" "]" around the selection
// (the cursor is at the selection's end then).
SqlChoice choose(std::string page) {
    size_t selectionBegin = page.find('[');
    if (selectionBegin != std::string::npos) page.erase(selectionBegin, 1);
    size_t selectionEnd = page.find(']');
    if (selectionEnd != std::string::npos) page.erase(selectionEnd, 1);
    size_t cursor = page.find('|');
    if (cursor != std::string::npos) page.erase(cursor, 1);
    if (selectionBegin == std::string::npos) selectionBegin = selectionEnd = cursor;
    if (cursor == std::string::npos) cursor = selectionEnd;
    return chooseSqlToRun(page, selectionBegin, selectionEnd, cursor);
}

// The text that runs without the line breaks and spaces that put it in place.
std::string trimmedLeft(const std::string& text) {
    const size_t first = text.find_first_not_of("\n ");
    return first == std::string::npos ? std::string() : text.substr(first);
}

TEST(SqlChoice, RunsTheStatementUnderTheCursorOrTheSelection) {
    using Kind = SqlChoice::Kind;
    const struct {
        const char* page;
        Kind kind;
        const char* runs;  // without the padding in front
        int line;
        int statements;
    } cases[] = {
        // One statement runs whole, as always: terminator, comments and all.
        {"SELECT 1 FROM RDB$DATABASE;|", Kind::whole, "SELECT 1 FROM RDB$DATABASE;", 1, 1},
        {"-- bir\nSELECT 1 FROM RDB$DATABASE|", Kind::whole, "-- bir\nSELECT 1 FROM RDB$DATABASE",
         1, 1},
        {"|", Kind::whole, "", 1, 0},
        // Several: the one the cursor is in, or after.
        {"SELECT 1 FROM A;\nSEL|ECT 2 FROM B;\nSELECT 3 FROM C;", Kind::statement,
         "SELECT 2 FROM B", 2, 3},
        {"SELECT 1 FROM A;|\n\nSELECT 2 FROM B;", Kind::statement, "SELECT 1 FROM A", 1, 2},
        {"SELECT 1 FROM A;\n|\nSELECT 2 FROM B;", Kind::statement, "SELECT 1 FROM A", 1, 2},
        {"|  SELECT 1 FROM A; SELECT 2 FROM B", Kind::statement, "SELECT 1 FROM A", 1, 2},
        {"SELECT 1 FROM A; SELECT 2 FROM B|", Kind::statement, "SELECT 2 FROM B", 1, 2},
        // Semicolons in literals, quoted names and comments end nothing.
        {"SELECT ';' FROM \"A;B\" /* ; */ -- ;\nWHERE X = q'{;}';\nSELECT 2 FROM B;|",
         Kind::statement, "SELECT 2 FROM B", 3, 2},
        {"SELECT ';' FROM \"A;B\" /* ; */ -- ;\nWHERE X = q'{;}'|;\nSELECT 2 FROM B;",
         Kind::statement, "SELECT ';' FROM \"A;B\" /* ; */ -- ;\nWHERE X = q'{;}'", 1, 2},
        // A block with its own terminator: SET TERM is the client's, not run.
        {"SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN\n  UPDATE A SET B = 1;|\nEND^\nSET TERM ; ^",
         Kind::statement, "EXECUTE BLOCK AS BEGIN\n  UPDATE A SET B = 1;\nEND", 2, 1},
        {"EXECUTE BLOCK AS BEGIN UPDATE A SET B = 1; END;\nSELECT 1 FROM A;|", Kind::statement,
         "SELECT 1 FROM A", 2, 2},
        // A selection inside one statement runs as selected.
        {"SELECT 1 FROM A;\nSELECT [AD FROM KISI]; SELECT 3 FROM C", Kind::selection,
         "AD FROM KISI", 2, 3},
        // A whole statement selected with its terminator: without it.
        {"SELECT 1 FROM A;\n[SELECT 2 FROM B;\n]SELECT 3 FROM C", Kind::selection,
         "SELECT 2 FROM B", 2, 3},
        // A selection of blanks only: the cursor decides.
        {"SELECT 1 FROM A;[\n\n]SELECT 2 FROM B", Kind::statement, "SELECT 2 FROM B", 3, 2},
        // Over two statements: nothing runs.
        {"SELECT 1 FROM [A;\nSELECT] 2 FROM B", Kind::tooMany, "", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const SqlChoice choice = choose(c.page);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(trimmedLeft(choice.text), c.runs);
        EXPECT_EQ(choice.statements, c.statements);
        if (c.kind != Kind::tooMany) {
            EXPECT_EQ(choice.line, c.line);
        }
    }
}

TEST(SqlChoice, APartKeepsItsLineAndColumnForTheServersErrors) {
    // The server counts lines and columns (in characters) in what it is
    // sent: the part is put where it stands in the page.
    const std::string page = "SELECT 'ş' FROM A;\r\n\r\n  -- ğ\n\tSELECT 'ü', X FROM B;";
    const size_t cursor = page.size();
    const SqlChoice choice = chooseSqlToRun(page, cursor, cursor, cursor);
    EXPECT_EQ(choice.kind, SqlChoice::Kind::statement);
    EXPECT_EQ(choice.text, "\n\n\n SELECT 'ü', X FROM B");
    EXPECT_EQ(choice.line, 4);
    EXPECT_EQ(page.substr(choice.begin, choice.end - choice.begin), "SELECT 'ü', X FROM B");
    const std::string selected = "SELECT 1 FROM A;\nSELECT 'ğ', X FROM B";
    const size_t x = selected.find('X');
    const SqlChoice part = chooseSqlToRun(selected, x, x + 1, x + 1);
    EXPECT_EQ(part.kind, SqlChoice::Kind::selection);
    // 'ğ' is two bytes but one column.
    EXPECT_EQ(part.text, "\n            X");
}

TEST(SqlChoice, AnInputStatementReadsNoFile) {
    // INPUT is only a statement here: no file is opened to find the others.
    const std::string page = "INPUT /yok/hiç.sql;\nSELECT 1 FROM A;";
    const SqlChoice choice = chooseSqlToRun(page, 0, 0, 0);
    EXPECT_EQ(choice.kind, SqlChoice::Kind::statement);
    EXPECT_EQ(choice.text, "INPUT /yok/hiç.sql");
    EXPECT_EQ(choice.statements, 2);
}

}  // namespace
}  // namespace sqlc::core

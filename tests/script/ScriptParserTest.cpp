// Parser behaviour as case tables: statement kinds, texts, tokens, start
// lines, terminators, procedure bodies, comments, DESCRIBE, INPUT, the
// conditional-line filter and pulling.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "ParserRecorder.h"
#include "common/CodePage.h"
#include "script/ScriptParser.h"
#include "support/Files.h"

namespace sqlc::script::test {
namespace {

using Tokens = std::vector<std::string>;

// One row of the parse tables. The script is read by a parser of its own, and the reported events
// must equal the expected list in number, order and content, so an extra or a lost statement fails
// the row as well as a wrong text.
struct ParseCase {
    const char* name;
    std::string script;  // lines separated by "\n"
    // Each entry holds the event name, the text, the tokens and the start line counted from 0. The
    // text leaves out the terminator, except for a body that ends at its END under ";": "CREATE
    // PROCEDURE P AS BEGIN X = 1; END;" keeps the last ";" in the text and has it as a token of
    // its own, while the inner "1;" stays one token. Under "^" the same body ends in END, with no
    // terminator in text or tokens.
    std::vector<Recorded> expected;
    // The terminator the parser must hold after the script. The default also fits rows that switch
    // and switch back; a row that leaves "^" or "##" in force has to name it here.
    std::string terminatorAfter = ";";
};

// Found by gtest through the namespace of ParseCase, so a failing row is shown by its name and not
// as a dump of the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// The fixture holds no state; several tables are instantiated on it, each with its own prefix. The
// row name becomes part of the test name, so it must be unique within its table and made of
// letters and digits.
class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ReportsStatements) {
    const ParseCase& c = GetParam();
    // A new parser for each row matters because a terminator set by SET TERM outlives the script:
    // a row that ends with "^" in force would otherwise change how the next row is split.
    ScriptParser parser;
    ParserRecorder recorder(parser);
    EXPECT_EQ(recorder.run(c.script), c.expected);
    // Checked after the run, since SET TERM changes the terminator while the statements are being
    // read.
    EXPECT_EQ(parser.terminator(), c.terminatorAfter);
}

// An invalid statement is recorded as "error: " followed by the parser's message. Both the parse
// tables and the kind tables compare with this one spelling.
const char* const kInvalid = "error: Invalid statement";

// ---- splitting, texts, tokens, start lines --------------------------------

INSTANTIATE_TEST_SUITE_P(
    Splitting, ParseTable,
    ::testing::Values(
        ParseCase{"TwoOnOneLine",
                  "SELECT 1 FROM A; SELECT 2 FROM B;",
                  {{"DML", "SELECT 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0},
                   {"DML", "SELECT 2 FROM B", Tokens{"SELECT", "2", "FROM", "B"}, 0}}},
        ParseCase{"LastStatementWithoutTerminator",
                  "SELECT 1 FROM A;\nSELECT 2 FROM B",
                  {{"DML", "SELECT 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0},
                   {"DML", "SELECT 2 FROM B", Tokens{"SELECT", "2", "FROM", "B"}, 1}}},
        ParseCase{"LineBreakInsideStatementIsLf",
                  "SELECT 1\nFROM A;",
                  {{"DML", "SELECT 1\nFROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0}}},
        ParseCase{"EmptyStatementsAndCommentOnlyRaiseNothing",
                  ";;\n/* only a comment */;\ncommit;",
                  {{"COMMIT", "commit", Tokens{"commit"}, 2}}},
        ParseCase{"TrailingSpaceBeforeTerminatorStaysInText",
                  "SELECT 1 FROM A ;",
                  {{"DML", "SELECT 1 FROM A ", Tokens{"SELECT", "1", "FROM", "A"}, 0}}},
        ParseCase{"BracketsEndTokensAndAreCut",
                  "INSERT INTO T(A,B) VALUES(1,'x');",
                  {{"DML", "INSERT INTO T(A,B) VALUES(1,'x')",
                    Tokens{"INSERT", "INTO", "T", "A,B", "VALUES", "1,'x'"}, 0}}},
        ParseCase{"TokenAgainstTerminatorKeepsItsCase",
                  "select x from tab;",
                  {{"DML", "select x from tab", Tokens{"select", "x", "from", "tab"}, 0}}},
        ParseCase{"QuotedTextAgainstTerminatorKeepsCase",
                  "SELECT 'Ab' FROM T WHERE A = 'Cd';",
                  {{"DML", "SELECT 'Ab' FROM T WHERE A = 'Cd'",
                    Tokens{"SELECT", "'Ab'", "FROM", "T", "WHERE", "A", "=", "'Cd'"}, 0}}},
        ParseCase{"QuotedStringOverTwoLines",
                  "INSERT INTO T VALUES ('a;\nb');",
                  {{"DML", "INSERT INTO T VALUES ('a;\nb')",
                    Tokens{"INSERT", "INTO", "T", "VALUES", "'a;", "b'"}, 0}}},
        ParseCase{"StartLinesSkipBlankLinesAndLeadingComments",
                  "SELECT 1 FROM A;\n\n/* comment\n   more */\nSELECT 2\nFROM B; SELECT 3 FROM C;\n"
                  "\nSELECT 4 FROM D",
                  {{"DML", "SELECT 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0},
                   {"DML", "SELECT 2\nFROM B", Tokens{"SELECT", "2", "FROM", "B"}, 4},
                   {"DML", "SELECT 3 FROM C", Tokens{"SELECT", "3", "FROM", "C"}, 5},
                   {"DML", "SELECT 4 FROM D", Tokens{"SELECT", "4", "FROM", "D"}, 7}}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- comments and quotes --------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    CommentsAndQuotes, ParseTable,
    ::testing::Values(
        ParseCase{"LeadingCommentIsNotPartOfText",
                  "/* note */ COMMIT;",
                  {{"COMMIT", "COMMIT", Tokens{"COMMIT"}, 0}}},
        ParseCase{"InnerCommentStaysInTextNotInTokens",
                  "SELECT /* note */ 1 FROM T;",
                  {{"DML", "SELECT /* note */ 1 FROM T", Tokens{"SELECT", "1", "FROM", "T"}, 0}}},
        ParseCase{"TerminatorInsideCommentDoesNotEnd",
                  "SELECT /* ; */ 1 FROM A;",
                  {{"DML", "SELECT /* ; */ 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0}}},
        ParseCase{"CommentOverTwoLinesInsideStatementIsNoToken",
                  "SELECT 1 /* a\nb */ FROM A;",
                  {{"DML", "SELECT 1 /* a\nb */ FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0}}},
        ParseCase{"SlashStarSlashOpensComment",
                  "/*/ banner /*/\nSELECT /*/ x; /*/ 1 FROM A;",
                  {{"DML", "SELECT /*/ x; /*/ 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 1}}},
        ParseCase{"TerminatorInsideSingleAndDoubleQuotes",
                  "SELECT 'a;b', \"c;d\" FROM A;",
                  {{"DML", "SELECT 'a;b', \"c;d\" FROM A",
                    Tokens{"SELECT", "'a;b'", ",", "\"c;d\"", "FROM", "A"}, 0}}},
        ParseCase{"CommentOpenerInsideQuotesOpensNothing",
                  "SELECT '/*' FROM A; SELECT 2 FROM B;",
                  {{"DML", "SELECT '/*' FROM A", Tokens{"SELECT", "'/*'", "FROM", "A"}, 0},
                   {"DML", "SELECT 2 FROM B", Tokens{"SELECT", "2", "FROM", "B"}, 0}}},
        ParseCase{"LineCommentsBetweenStatementsAreSkipped",
                  "-- note; it's\nSELECT 1 FROM T; -- after\n  -- alone\nCOMMIT;",
                  {{"DML", "SELECT 1 FROM T", Tokens{"SELECT", "1", "FROM", "T"}, 1},
                   {"COMMIT", "COMMIT", Tokens{"COMMIT"}, 3}}},
        ParseCase{
            "LineCommentNeitherEndsNorJoinsStatements",
            "create table t (i int -- don't; \"x\n);\ncreate table u (j int);",
            {{"DDL", "create table t (i int -- don't; \"x\n)",
              Tokens{"create", "table", "t", "i", "int"}, 0},
             {"DDL", "create table u (j int)", Tokens{"create", "table", "u", "j", "int"}, 2}}},
        ParseCase{"LineCommentEndsTokenWrittenAgainstIt",
                  "SELECT a--x\nFROM T;",
                  {{"DML", "SELECT a--x\nFROM T", Tokens{"SELECT", "a", "FROM", "T"}, 0}}},
        ParseCase{"HyphensInsideQuotesAreNoComment",
                  "SELECT '--' FROM T; SELECT 2 FROM U;",
                  {{"DML", "SELECT '--' FROM T", Tokens{"SELECT", "'--'", "FROM", "T"}, 0},
                   {"DML", "SELECT 2 FROM U", Tokens{"SELECT", "2", "FROM", "U"}, 0}}},
        ParseCase{"UnclosedLeadingCommentIsInvalidCommentAtItsLine",
                  "SELECT 1 FROM A;\nSELECT 2 FROM B;\n/* never closed\nstill open",
                  {{"DML", "SELECT 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0},
                   {"DML", "SELECT 2 FROM B", Tokens{"SELECT", "2", "FROM", "B"}, 1},
                   {"error: Invalid Comment", "", Tokens{}, 2}}},
        ParseCase{"ScriptEndingInsideStringIsInvalidAtQuoteLine",
                  "SELECT 1 FROM A;\nINSERT INTO T VALUES (1,\n'never closed);\nCOMMIT;",
                  {{"DML", "SELECT 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0},
                   {"error: Unclosed string", "INSERT INTO T VALUES (1,\n'never closed);\nCOMMIT;",
                    Tokens{}, 2}}},
        ParseCase{"ScriptEndingInsideQuotedNameIsInvalid",
                  "SELECT \"A FROM T;",
                  {{"error: Unclosed quoted name", "SELECT \"A FROM T;", Tokens{}, 0}}},
        ParseCase{"ScriptEndingInsideCommentOfStatementIsInvalid",
                  "SELECT 1\nFROM T /* open;",
                  {{"error: Invalid Comment", "SELECT 1\nFROM T /* open;", Tokens{}, 1}}},
        ParseCase{
            "AlternateQuotingKeepsTerminatorsAndQuotes",
            "INSERT INTO T VALUES (q'{it's; fine}', Q'[a;]', q'(b')', q'<c>', "
            "q'!d;!');\nSELECT 2 FROM U;",
            {{"DML", "INSERT INTO T VALUES (q'{it's; fine}', Q'[a;]', q'(b')', q'<c>', q'!d;!')",
              Tokens{"INSERT", "INTO", "T", "VALUES", "q'{it's; fine}'", ",", "Q'[a;]'", ",",
                     "q'(b')'", ",", "q'<c>'", ",", "q'!d;!'"},
              0},
             {"DML", "SELECT 2 FROM U", Tokens{"SELECT", "2", "FROM", "U"}, 1}}},
        ParseCase{"AlternateQuoteOverLines",
                  "SELECT q'{a;\nb}' FROM T;",
                  {{"DML", "SELECT q'{a;\nb}' FROM T",
                    Tokens{"SELECT", "q'{a;", "b}'", "FROM", "T"}, 0}}},
        ParseCase{"QAtEndOfWordIsNoAlternateQuote",
                  "SELECT seq'x' FROM T;",
                  {{"DML", "SELECT seq'x' FROM T", Tokens{"SELECT", "seq'x'", "FROM", "T"}, 0}}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- terminators and SET TERM ---------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Terminators, ParseTable,
    ::testing::Values(
        ParseCase{"SetTermAndBack",
                  "SET TERM ^ ;\nSELECT 1 FROM A^\nSET TERM ; ^\nSELECT 2 FROM B;",
                  {{"SET TERM", "^", Tokens{"SET", "TERM", "^"}, 0},
                   {"DML", "SELECT 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 1},
                   {"SET TERM", ";", Tokens{"SET", "TERM", ";"}, 2},
                   {"DML", "SELECT 2 FROM B", Tokens{"SELECT", "2", "FROM", "B"}, 3}}},
        ParseCase{"SetTermWithoutSwitchBackKeepsNewTerminator",
                  "SET TERM ^;\nSELECT 1 FROM A^",
                  {{"SET TERM", "^", Tokens{"SET", "TERM", "^"}, 0},
                   {"DML", "SELECT 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 1}},
                  "^"},
        ParseCase{"TerminatorInsideQuotesWithOtherTerminator",
                  "SET TERM ^ ;\nSELECT 'a^b' FROM A^",
                  {{"SET TERM", "^", Tokens{"SET", "TERM", "^"}, 0},
                   {"DML", "SELECT 'a^b' FROM A", Tokens{"SELECT", "'a^b'", "FROM", "A"}, 1}},
                  "^"},
        ParseCase{"LongTerminatorFoundInsideWord",
                  "SET TERM ## ;\nselect x##select y##",
                  {{"SET TERM", "##", Tokens{"SET", "TERM", "##"}, 0},
                   {"DML", "select x", Tokens{"select", "x"}, 1},
                   {"DML", "select y", Tokens{"select", "y"}, 1}},
                  "##"},
        ParseCase{"SetTermNeedsExactlyThreeTokens",
                  "SET TERM;\nSET TERM ^ ^ ;",
                  {{kInvalid, "SET TERM", Tokens{"SET", "TERM"}, 0},
                   {kInvalid, "SET TERM ^ ^ ", Tokens{"SET", "TERM", "^", "^"}, 1}}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- procedure bodies -----------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    ProcedureBodies, ParseTable,
    ::testing::Values(
        ParseCase{
            "ProcedureOnOneLineEndsAtEnd",
            "CREATE PROCEDURE P AS BEGIN X = 1; END;",
            {{"DDL", "CREATE PROCEDURE P AS BEGIN X = 1; END;",
              Tokens{"CREATE", "PROCEDURE", "P", "AS", "BEGIN", "X", "=", "1;", "END", ";"}, 0}}},
        ParseCase{"ProcedureOverLinesThenNextStatement",
                  "CREATE PROCEDURE P (A INTEGER)\nRETURNS (B INTEGER)\nAS\nBEGIN\n  B = A;\n"
                  "  SUSPEND;\nEND;\nSELECT 1 FROM RDB$DATABASE;",
                  {{"DDL",
                    "CREATE PROCEDURE P (A INTEGER)\nRETURNS (B INTEGER)\nAS\nBEGIN\n"
                    "  B = A;\n  SUSPEND;\nEND;",
                    Tokens{"CREATE", "PROCEDURE", "P", "A", "INTEGER", "RETURNS", "B", "INTEGER",
                           "AS", "BEGIN", "B", "=", "A;", "SUSPEND;", "END", ";"},
                    0},
                   {"DML", "SELECT 1 FROM RDB$DATABASE",
                    Tokens{"SELECT", "1", "FROM", "RDB$DATABASE"}, 7}}},
        ParseCase{"EndWithSpaceBeforeTerminator",
                  "create trigger T for A before insert as begin new.X = 1; end ;",
                  {{"DDL", "create trigger T for A before insert as begin new.X = 1; end ;",
                    Tokens{"create", "trigger", "T", "for", "A", "before", "insert", "as", "begin",
                           "new.X", "=", "1;", "end", ";"},
                    0}}},
        ParseCase{"DropAndExecuteProcedureEndAtTerminator",
                  "DROP PROCEDURE P;\nEXECUTE PROCEDURE P;\nDROP TRIGGER T;",
                  {{"DDL", "DROP PROCEDURE P", Tokens{"DROP", "PROCEDURE", "P"}, 0},
                   {"DML", "EXECUTE PROCEDURE P", Tokens{"EXECUTE", "PROCEDURE", "P"}, 1},
                   {"DDL", "DROP TRIGGER T", Tokens{"DROP", "TRIGGER", "T"}, 2}}},
        ParseCase{"GrantOnProcedureEndsAtTerminator",
                  "GRANT EXECUTE ON PROCEDURE P TO PUBLIC;",
                  {{"DDL", "GRANT EXECUTE ON PROCEDURE P TO PUBLIC",
                    Tokens{"GRANT", "EXECUTE", "ON", "PROCEDURE", "P", "TO", "PUBLIC"}, 0}}},
        ParseCase{
            "AlterTriggerWithoutBodyEndsAtTerminator",
            "ALTER TRIGGER T INACTIVE;\nALTER TRIGGER T ACTIVE ;\nALTER TRIGGER T "
            "POSITION 3;\nGRANT EXECUTE ON PROCEDURE P TO U;",
            {{"DDL", "ALTER TRIGGER T INACTIVE", Tokens{"ALTER", "TRIGGER", "T", "INACTIVE"}, 0},
             {"DDL", "ALTER TRIGGER T ACTIVE ", Tokens{"ALTER", "TRIGGER", "T", "ACTIVE"}, 1},
             {"DDL", "ALTER TRIGGER T POSITION 3", Tokens{"ALTER", "TRIGGER", "T", "POSITION", "3"},
              2},
             {"DDL", "GRANT EXECUTE ON PROCEDURE P TO U",
              Tokens{"GRANT", "EXECUTE", "ON", "PROCEDURE", "P", "TO", "U"}, 3}}},
        ParseCase{
            "BodiesOfEveryKindEndAtOutermostEnd",
            "EXECUTE BLOCK AS DECLARE I INT = 0; BEGIN I = CASE WHEN I > 0 THEN 1 END; "
            "END;\nCREATE OR ALTER FUNCTION F RETURNS INT AS BEGIN IF (1 = 1) THEN BEGIN "
            "RETURN 1; END RETURN 0; END;\nCREATE PACKAGE K AS BEGIN FUNCTION G RETURNS "
            "INT; END;\nCREATE FUNCTION X RETURNS INT EXTERNAL NAME 'm!f' ENGINE UDR;",
            {{"DML",
              "EXECUTE BLOCK AS DECLARE I INT = 0; BEGIN I = CASE WHEN I > 0 THEN 1 END; "
              "END;",
              Tokens{"EXECUTE", "BLOCK", "AS",  "DECLARE", "I",    "INT", "=", "0;",
                     "BEGIN",   "I",     "=",   "CASE",    "WHEN", "I",   ">", "0",
                     "THEN",    "1",     "END", ";",       "END",  ";"},
              0},
             {"DDL",
              "CREATE OR ALTER FUNCTION F RETURNS INT AS BEGIN IF (1 = 1) THEN BEGIN RETURN "
              "1; END RETURN 0; END;",
              Tokens{"CREATE", "OR",  "ALTER",  "FUNCTION", "F",   "RETURNS", "INT",   "AS",
                     "BEGIN",  "IF",  "1",      "=",        "1",   "THEN",    "BEGIN", "RETURN",
                     "1;",     "END", "RETURN", "0;",       "END", ";"},
              1},
             {"DDL", "CREATE PACKAGE K AS BEGIN FUNCTION G RETURNS INT; END;",
              Tokens{"CREATE", "PACKAGE", "K", "AS", "BEGIN", "FUNCTION", "G", "RETURNS", "INT;",
                     "END", ";"},
              2},
             {"DDL", "CREATE FUNCTION X RETURNS INT EXTERNAL NAME 'm!f' ENGINE UDR",
              Tokens{"CREATE", "FUNCTION", "X", "RETURNS", "INT", "EXTERNAL", "NAME", "'m!f'",
                     "ENGINE", "UDR"},
              3}}},
        ParseCase{"ProcedureUnderOtherTerminatorEndsAtIt",
                  "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; END^\nSET TERM ; ^",
                  {{"SET TERM", "^", Tokens{"SET", "TERM", "^"}, 0},
                   {"DDL", "CREATE PROCEDURE P AS BEGIN X = 1; END",
                    Tokens{"CREATE", "PROCEDURE", "P", "AS", "BEGIN", "X", "=", "1;", "END"}, 1},
                   {"SET TERM", ";", Tokens{"SET", "TERM", ";"}, 2}}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- DESCRIBE -------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Describe, ParseTable,
    ::testing::Values(
        ParseCase{"Table",
                  "DESCRIBE TABLE CUSTOMERS 'Customer list';",
                  {{"DDL", "COMMENT ON TABLE \"CUSTOMERS\" IS 'Customer list'",
                    Tokens{"DESCRIBE", "TABLE", "CUSTOMERS", "'Customer list'"}, 0}}},
        ParseCase{"Domain",
                  "DESCRIBE DOMAIN D_AD 'Ad';",
                  {{"DDL", "COMMENT ON DOMAIN \"D_AD\" IS 'Ad'",
                    Tokens{"DESCRIBE", "DOMAIN", "D_AD", "'Ad'"}, 0}}},
        ParseCase{"Field",
                  "DESCRIBE FIELD AD TABLE MUSTERI 'Name';",
                  {{"DDL", "COMMENT ON COLUMN \"MUSTERI\".\"AD\" IS 'Name'",
                    Tokens{"DESCRIBE", "FIELD", "AD", "TABLE", "MUSTERI", "'Name'"}, 0}}},
        ParseCase{"Procedure",
                  "DESCRIBE PROCEDURE P 'x';",
                  {{"DDL", "COMMENT ON PROCEDURE \"P\" IS 'x'",
                    Tokens{"DESCRIBE", "PROCEDURE", "P", "'x'"}, 0}}},
        ParseCase{"Parameter",
                  "DESCRIBE PARAMETER A PROCEDURE P 'y';",
                  {{"DDL", "COMMENT ON PARAMETER \"P\".\"A\" IS 'y'",
                    Tokens{"DESCRIBE", "PARAMETER", "A", "PROCEDURE", "P", "'y'"}, 0}}},
        ParseCase{"Trigger",
                  "DESCRIBE TRIGGER TR 'z';",
                  {{"DDL", "COMMENT ON TRIGGER \"TR\" IS 'z'",
                    Tokens{"DESCRIBE", "TRIGGER", "TR", "'z'"}, 0}}},
        ParseCase{
            "View",
            "DESCRIBE VIEW V 'w';",
            {{"DDL", "COMMENT ON VIEW \"V\" IS 'w'", Tokens{"DESCRIBE", "VIEW", "V", "'w'"}, 0}}},
        ParseCase{"QuotedNameStaysAsWritten",
                  "DESCRIBE TABLE \"Kisi\" 'k';",
                  {{"DDL", "COMMENT ON TABLE \"Kisi\" IS 'k'",
                    Tokens{"DESCRIBE", "TABLE", "\"Kisi\"", "'k'"}, 0}}},
        ParseCase{"LowerCaseKeywordsAreRewrittenNameAsWritten",
                  "describe table CUSTOMERS 'Customer list';",
                  {{"DDL", "COMMENT ON TABLE \"CUSTOMERS\" IS 'Customer list'",
                    Tokens{"describe", "table", "CUSTOMERS", "'Customer list'"}, 0}}},
        ParseCase{"ParameterWithoutProcedureWordIsNotRewritten",
                  "DESCRIBE PARAMETER A OF P 'y';",
                  {{"DML", "DESCRIBE PARAMETER A OF P 'y'",
                    Tokens{"DESCRIBE", "PARAMETER", "A", "OF", "P", "'y'"}, 0}}},
        ParseCase{
            "MissingDescriptionIsNotRewritten",
            "DESCRIBE TABLE CUSTOMERS;",
            {{"DML", "DESCRIBE TABLE CUSTOMERS", Tokens{"DESCRIBE", "TABLE", "CUSTOMERS"}, 0}}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- classification -------------------------------------------------------

struct KindCase {
    // Rows with two arguments leave the text empty, which stands for "as written". A row can
    // therefore not ask for an event whose text is really empty.
    KindCase(std::string s, std::string e, std::string t = std::string())
        : statement(std::move(s)), event(std::move(e)), text(std::move(t)) {}
    // Must hold exactly one statement. Without a text in the row it must also end in a terminator
    // of one character with nothing behind it, because the test cuts off just the last character.
    std::string statement;
    // The kind name, or kInvalid for a statement the parser has to reject.
    std::string event;
    std::string text;  // empty: the statement without its terminator
};

// These rows carry no names, so gtest numbers the tests. That is why the checks below print the
// statement: the number alone would not tell which row failed.
class KindTable : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindTable, ClassifiesStatement) {
    const KindCase& c = GetParam();
    ScriptParser parser;
    ParserRecorder recorder(parser);
    const auto events = recorder.run(c.statement);
    // Has to stop the test here, because the checks below index the first event and there may be
    // none. It also catches a statement that is split in two.
    ASSERT_EQ(events.size(), 1u) << c.statement;
    EXPECT_EQ(events[0].event, c.event) << c.statement;
    std::string expectedText = c.text;
    // "COMMIT;" has 7 characters, so the first 6, "COMMIT", are expected. Blanks before the
    // terminator stay in such a text.
    if (expectedText.empty()) expectedText = c.statement.substr(0, c.statement.size() - 1);
    EXPECT_EQ(events[0].text, expectedText) << c.statement;
}

// The first word alone does not decide the kind. SET STATISTICS ON is a SET but SET STATISTICS
// INDEX IX_A is DDL; ROLLBACK WORK is a ROLLBACK but ROLLBACK WORK TO S1 is DML; SET KEEP_TRAN is
// skipped but SET KEEP_TRA is invalid. The text of a SET event drops the word SET and joins the
// remaining tokens with single blanks, so "SET NAMES  WIN1254 ;" gives "NAMES WIN1254".
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTable,
    ::testing::Values(
        KindCase{"COMMIT;", "COMMIT"}, KindCase{"commit work;", "COMMIT"},
        KindCase{"ROLLBACK;", "ROLLBACK"}, KindCase{"RECONNECT;", "RECONNECT"},
        KindCase{"SELEC;", kInvalid}, KindCase{"INSERT INTO T VALUES (1);", "DML"},
        KindCase{"insert into t values (1);", "DML"}, KindCase{"DELETE FROM T;", "DML"},
        KindCase{"UPDATE T SET A = 1;", "DML"}, KindCase{"SELECT * FROM T;", "DML"},
        KindCase{"EXECUTE PROCEDURE P;", "DML"}, KindCase{"DESCRIBE X Y;", "DML"},
        KindCase{"CONNECT 'x.fdb';", "CONNECT"},
        KindCase{"CREATE DATABASE 'x.fdb';", "CREATE DATABASE"},
        KindCase{"create schema 'x.fdb';", "CREATE DATABASE"},
        KindCase{"DROP DATABASE;", "DROP DATABASE"},
        KindCase{"DECLARE EXTERNAL FUNCTION F;", "DDL"},
        KindCase{"CREATE TABLE T (A INTEGER);", "DDL"},
        KindCase{"ALTER TABLE T ADD B INTEGER;", "DDL"},
        KindCase{"RECREATE TABLE T (A INTEGER);", "DDL"},
        KindCase{"GRANT SELECT ON T TO PUBLIC;", "DDL"},
        KindCase{"REVOKE SELECT ON T FROM PUBLIC;", "DDL"}, KindCase{"DROP TABLE T;", "DDL"},
        KindCase{"SET GENERATOR G TO 1;", "DDL"}, KindCase{"UPGRADE X;", kInvalid},
        KindCase{"SET SQL DIALECT 3;", "SET", "SQL DIALECT 3"},
        KindCase{"SET SQL DIALECT;", kInvalid}, KindCase{"SET SQL LEVEL 3;", kInvalid},
        KindCase{"SET NAMES  WIN1254 ;", "SET", "NAMES WIN1254"},
        KindCase{"SET STATISTICS ON;", "SET", "STATISTICS ON"},
        KindCase{"SET BLOBFILE 'f.lob';", "SET", "BLOBFILE 'f.lob'"},
        KindCase{"SET AUTODDL on;", "SET", "AUTODDL on"},
        KindCase{"SET AUTODDL on ;", "SET", "AUTODDL on"}, KindCase{"SET AUTODDL;", kInvalid},
        KindCase{"SET AUTODDL ON NOW;", kInvalid}, KindCase{"SET FOO BAR;", kInvalid},
        // Firebird 3 statements
        KindCase{"COMMENT ON TABLE T IS 'x';", "DDL"},
        KindCase{"MERGE INTO T USING S ON T.A = S.A WHEN MATCHED THEN DELETE;", "DML"},
        KindCase{"WITH X AS (SELECT 1 A FROM RDB$DATABASE) SELECT A FROM X;", "DML"},
        KindCase{"UPDATE OR INSERT INTO T (A) VALUES (1) MATCHING (A);", "DML"},
        KindCase{"SAVEPOINT S1;", "DML"}, KindCase{"RELEASE SAVEPOINT S1 ONLY;", "DML"},
        KindCase{"ROLLBACK TO SAVEPOINT S1;", "DML"}, KindCase{"ROLLBACK WORK TO S1;", "DML"},
        KindCase{"ROLLBACK WORK;", "ROLLBACK"}, KindCase{"SET TRANSACTION;", "SET", "TRANSACTION"},
        KindCase{"SET TRANSACTION READ ONLY;", "SET", "TRANSACTION READ ONLY"},
        KindCase{"SET STATISTICS INDEX IX_A;", "DDL"},
        KindCase{"ALTER SEQUENCE G RESTART WITH 5;", "DDL"},
        KindCase{"CREATE OR ALTER VIEW V AS SELECT 1 A FROM RDB$DATABASE;", "DDL"},
        KindCase{"CREATE USER U PASSWORD 'p';", "DDL"}, KindCase{"DROP USER U;", "DDL"},
        KindCase{"CREATE MAPPING M USING ANY PLUGIN FROM ANY USER TO USER U;", "DDL"},
        KindCase{"DROP MAPPING M;", "DDL"},
        // client-side commands of the isql tool
        KindCase{"SET LIST ON;", "SKIPPED"}, KindCase{"SET ECHO;", "SKIPPED"},
        KindCase{"SET BAIL ON;", "SKIPPED"}, KindCase{"SET WIDTH A 10;", "SKIPPED"},
        KindCase{"SET BLOB ALL;", "SKIPPED"}, KindCase{"SET SQLDA_DISPLAY ON;", "SKIPPED"},
        KindCase{"SET STATS;", "SKIPPED"}, KindCase{"SET ROWCOUNT 5;", "SKIPPED"},
        KindCase{"SHOW TABLES;", "SKIPPED"}, KindCase{"OUTPUT x.txt;", "SKIPPED"},
        KindCase{"EXIT;", "EXIT"}, KindCase{"quit;", "EXIT"},
        // isql's client-side settings, also in its short forms
        KindCase{"SET KEEP_TRAN_PARAMS ON;", "SKIPPED"}, KindCase{"set keep_tran off;", "SKIPPED"},
        KindCase{"SET MAXROWS 10;", "SKIPPED"}, KindCase{"SET BLOBDISPLAY 1;", "SKIPPED"},
        KindCase{"SET STAT ON;", "SKIPPED"}, KindCase{"SET WARNING ON;", "SKIPPED"},
        KindCase{"SET;", "SKIPPED"}, KindCase{"SET KEEP_TRA ON;", kInvalid},
        KindCase{"SET BULK_INSERT INSERT INTO T VALUES (?);", kInvalid},
        // server statements that isql passes on
        KindCase{"SET ROLE R_ADMIN;", "DML"}, KindCase{"set trusted role;", "DML"},
        KindCase{"SET AUTO ON;", "SET", "AUTO ON"}, KindCase{"SET TRANS READ ONLY;", "SET", "TRANS READ ONLY"},
        KindCase{"SET TERMINATOR ^ ;", "SET TERM", "^"}));

// Every script command written in mixed case, the keyword against the
// terminator too, is recognised as written in upper case; its values keep
// their case.
INSTANTIATE_TEST_SUITE_P(
    MixedCase, KindTable,
    ::testing::Values(
        KindCase{"Commit Work;", "COMMIT"}, KindCase{"rollBack;", "ROLLBACK"},
        KindCase{"Rollback To Savepoint s1;", "DML"}, KindCase{"reConnect;", "RECONNECT"},
        KindCase{"Exit;", "EXIT"}, KindCase{"Show Tables;", "SKIPPED"},
        KindCase{"Set List on;", "SKIPPED"}, KindCase{"set Maxrows 5;", "SKIPPED"},
        KindCase{"Connect 'Db.fdb' User Sysdba Password Pw;", "CONNECT"},
        KindCase{"Create Database 'New.fdb';", "CREATE DATABASE"},
        KindCase{"drop Database;", "DROP DATABASE"},
        KindCase{"set Generator g To 5;", "DDL"}, KindCase{"Set Statistics Index ix_a;", "DDL"},
        KindCase{"Comment On Table t Is 'x';", "DDL"},
        KindCase{"set term ^ ;", "SET TERM", "^"}, KindCase{"Set Term !!;", "SET TERM", "!!"},
        KindCase{"Set Sql Dialect 1;", "SET", "Sql Dialect 1"},
        KindCase{"set names Win1254;", "SET", "names Win1254"},
        KindCase{"set autoddl Off;", "SET", "autoddl Off"},
        KindCase{"Set BlobFile 'Data.lob';", "SET", "BlobFile 'Data.lob'"},
        KindCase{"set transaction Read Only;", "SET", "transaction Read Only"},
        KindCase{"describe table A 'Mixed Case';", "DDL", "COMMENT ON TABLE \"A\" IS 'Mixed Case'"},
        KindCase{"Describe Parameter a procedure P 'y';", "DDL",
                 "COMMENT ON PARAMETER \"P\".\"a\" IS 'y'"},
        KindCase{"Describe Field a Table T 'z';", "DDL", "COMMENT ON COLUMN \"T\".\"a\" IS 'z'"}));

TEST(ScriptParserRun, SkippedCommandIsNamedAsIsqlNamesIt) {
    // Pairs of a statement and the name expected for it. Short forms are widened to the full name
    // and the case is evened out: "set stat on;" gives SET STATS and "set blob all;" gives SET
    // BLOBDISPLAY. SHOW is named without its argument, and a bare SET stays SET.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"show tables;", "SHOW"},           {"set list on;", "SET LIST"},
        {"Set Keep_Tran on;", "SET KEEP_TRAN_PARAMS"}, {"set stat on;", "SET STATS"},
        {"SET;", "SET"},                     {"set blob all;", "SET BLOBDISPLAY"}};
    for (const auto& [statement, name] : cases) {
        ScriptParser parser;
        parser.setScript({statement});
        // The result points to the statement just read and is null at the end of the script, so it
        // must be checked before the kind is read through it.
        const ScriptStatement* read = parser.next();
        ASSERT_TRUE(read) << statement;
        EXPECT_EQ(read->kind, ParseKind::stmtSkip) << statement;
        EXPECT_EQ(parser.skippedCommand(), name) << statement;
    }
}

TEST(ScriptParserRun, NothingAfterExitIsRead) {
    ScriptParser parser;
    ParserRecorder recorder(parser);
    // EXIT itself is reported, as the second event. The text behind it would give an error and
    // another COMMIT if it were parsed, so a count of two shows that reading stopped there.
    const auto events = recorder.run("COMMIT;\nEXIT;\nBOGUS STATEMENT;\nCOMMIT;");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, "EXIT");
}

// ---- INPUT ----------------------------------------------------------------

class ParserInput : public ::testing::Test {
  protected:
    // Hands back the path as a string, ready to be put into the INPUT statement of a script.
    std::string write(const std::string& name, const std::string& bytes) {
        return temp_.write(name, bytes);
    }

    testsupport::TempFolder temp_{"sqlc-parser-"};
    // Must stay declared after temp_: members are initialised in the order of their declaration,
    // and this one is taken from temp_ while the fixture is being built.
    const std::filesystem::path& folder_ = temp_.path();
};

// INPUT does not cut its own line short. The file is taken up once the rest of that line has been
// read, which puts SELECT 3 before SELECT 2, and the script's next line waits until the file is
// used up.
TEST_F(ParserInput, InputRunsFileAfterRestOfLineBeforeNextScriptLine) {
    const std::string more = write("more.sql", "SELECT 2 FROM B;\r\nCOMMIT;\r\n");
    ScriptParser parser;
    ParserRecorder recorder(parser);
    const auto events =
        recorder.run("SELECT 1 FROM A;\nINPUT '" + more + "'; SELECT 3 FROM C;\nSELECT 4 FROM D;");
    const std::vector<Recorded> expected{
        {"DML", "SELECT 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0},
        {"DML", "SELECT 3 FROM C", Tokens{"SELECT", "3", "FROM", "C"}, 1},
        {"DML", "SELECT 2 FROM B", Tokens{"SELECT", "2", "FROM", "B"}, 1},
        {"COMMIT", "COMMIT", Tokens{"COMMIT"}, 1},
        {"DML", "SELECT 4 FROM D", Tokens{"SELECT", "4", "FROM", "D"}, 2}};
    EXPECT_EQ(events, expected);
}

TEST_F(ParserInput, InputFileInUtf8ArrivesAsCodePage1254) {
    const std::string more = write("tr.sql", "\xEF\xBB\xBFINSERT INTO T VALUES ('ğüşıöçİ');\n");
    ScriptParser parser;
    ParserRecorder recorder(parser);
    // Double quotes around the file name work like single ones and are taken off before the file
    // is opened.
    const auto events = recorder.run("INPUT \"" + more + "\";");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, std::string("INSERT INTO T VALUES ('ğüşıöçİ')"));
}

TEST_F(ParserInput, UnquotedFileNameIsUsedAsWritten) {
    const std::string more = write("lower.sql", "COMMIT;");
    ScriptParser parser;
    ParserRecorder recorder(parser);
    // Keywords are compared in upper case, but the name has to be used with its case kept: where
    // file names are case-sensitive, an upper-cased path would not be found.
    const auto events = recorder.run("INPUT " + more + ";");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "COMMIT");
}

// A file that cannot be opened becomes an invalid statement in the place of the INPUT, with the
// text and line of that INPUT. The COMMIT after it is still read.
TEST_F(ParserInput, MissingFileIsReportedAndRunGoesOn) {
    const std::string missing = (folder_ / "missing.sql").string();
    ScriptParser parser;
    ParserRecorder recorder(parser);
    const auto events = recorder.run("SELECT 1 FROM A;\nINPUT '" + missing + "';\nCOMMIT;");
    ASSERT_EQ(events.size(), 3u);
    // rfind with position 0 can match just at the start, so this tests for a prefix without
    // searching the whole message.
    EXPECT_EQ(events[1].event.rfind("error: ", 0), 0u);
    EXPECT_NE(events[1].event.find(missing), std::string::npos) << events[1].event;
    // The message has to give the system's reason besides the file name.
    EXPECT_NE(events[1].event.find("No such file"), std::string::npos) << events[1].event;
    EXPECT_EQ(events[1].text, "INPUT '" + missing + "'");
    EXPECT_EQ(events[1].line, 1);
    EXPECT_EQ(events[2].event, "COMMIT");
}

TEST_F(ParserInput, OnlyRegularFilesAreRead) {
    // A device that never ends, a folder and a named pipe are refused at their
    // INPUT statement without reading from them; the run goes on.
    const std::string fifo = (folder_ / "pipe").string();
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. A
    // parser that opened it the plain way would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {std::string("/dev/zero"), folder_.string(), fifo}) {
        ScriptParser parser;
        ParserRecorder recorder(parser);
        const auto events = recorder.run("INPUT '" + name + "';\nCOMMIT;");
        ASSERT_EQ(events.size(), 2u) << name;
        // The whole message is compared, with the name between double quotes as the INPUT
        // statement gave it. The same wording serves for the device, the folder and the pipe.
        EXPECT_EQ(events[0].event,
                  "error: " + std::string("INPUT yalnızca dosya okur: \"") + name +
                      std::string("\" normal bir dosya değil (aygıt, klasör ya da boru)"));
        EXPECT_EQ(events[0].line, 0);
        EXPECT_EQ(events[1].event, "COMMIT");
    }
}

// The open files behave like a stack: inner.sql is read to its end, then outer.sql goes on behind
// its INPUT, then the script goes on behind its own. The three texts below come from these three
// levels in that order.
TEST_F(ParserInput, InputInsideInputNestsAndRestOfOuterFileFollows) {
    const std::string inner = write("inner.sql", "SELECT 2 FROM B;");
    const std::string outer =
        write("outer.sql", "INPUT '" + inner + "';\nSELECT 9 FROM OUTER_REST;");
    ScriptParser parser;
    ParserRecorder recorder(parser);
    const auto events = recorder.run("INPUT '" + outer + "';\nSELECT 3 FROM C;");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text, "SELECT 2 FROM B");
    EXPECT_EQ(events[1].text, "SELECT 9 FROM OUTER_REST");
    EXPECT_EQ(events[2].text, "SELECT 3 FROM C");
}

TEST_F(ParserInput, StatementsOfInputFilesArePlacedInTheirFiles) {
    // The span names the INPUT file and its own line, and covers the INPUT
    // statement in the script.
    const std::string inner = write("inner.sql", "COMMIT;\n\n\nSELEC;\n");
    ScriptParser parser;
    std::vector<ScriptSpan> spans;
    std::vector<std::string> errors;
    parser.setScript({"COMMIT;", "  INPUT '" + inner + "';", "COMMIT;"});
    // The INPUT statement itself is not handed out by next, so four spans are expected: two from
    // the script and two from the file.
    while (const ScriptStatement* st = parser.next()) {
        if (st->invalid()) errors.push_back(st->error);
        spans.push_back(st->span);
    }
    const ScriptPosition inputBegin{1, 2};
    // The end is the column just behind the statement, without the terminator. Two blanks, INPUT,
    // a blank and two quotes make 10 characters, so the end is 10 plus the length of the name.
    const ScriptPosition inputEnd{1, static_cast<int>(10 + inner.size())};
    const std::vector<ScriptSpan> expected{{"", 0, {0, 0}, {0, 6}},
                                           {inner, 0, inputBegin, inputEnd},
                                           {inner, 3, inputBegin, inputEnd},
                                           {"", 2, {2, 0}, {2, 6}}};
    // Must come before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(spans.size(), expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].file, expected[i].file) << i;
        EXPECT_EQ(spans[i].line, expected[i].line) << i;
        EXPECT_EQ(spans[i].begin, expected[i].begin) << i;
        EXPECT_EQ(spans[i].end, expected[i].end) << i;
    }
    EXPECT_EQ(errors, std::vector<std::string>{"Invalid statement"});
}

TEST_F(ParserInput, RelativeNamesAreTakenFromTheFolderOfTheFileNamingThem) {
    // As isql-fb 3.0 does: dir/a.sql's "sub/b.sql" is dir/sub/b.sql and that
    // file's "d.sql" is dir/sub/d.sql, whatever the working folder holds; a
    // script without a file (standard input) takes them from the working folder.
    std::filesystem::create_directories(folder_ / "dir" / "sub");
    // This folder and the files of the same names below are decoys. Every file selects from a
    // table of its own, so the last token of a statement tells which file was opened; DIR_D, for
    // example, would mean that "d.sql" was looked up from the folder of a.sql and not from that of
    // b.sql.
    std::filesystem::create_directories(folder_ / "sub");
    write("dir/a.sql", "INPUT 'sub/b.sql';\nINPUT sub/missing.sql;\n");
    write("dir/sub/b.sql", "SELECT 1 FROM DIR_SUB_B;\nINPUT 'd.sql';\n");
    write("dir/sub/d.sql", "SELECT 1 FROM DIR_SUB_D;\n");
    write("sub/b.sql", "SELECT 1 FROM CWD_SUB_B;\n");
    write("d.sql", "SELECT 1 FROM CWD_D;\n");
    write("dir/d.sql", "SELECT 1 FROM DIR_D;\n");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    struct Case {
        // The script is named once relative to the working folder and once by its full path. The
        // names reported for the INPUT files must follow that form: "dir/a.sql" leads to
        // "dir/sub/b.sql", the full path to a full path.
        std::string scriptFile;  // as given to the parser
        std::vector<std::string> tables;
        std::vector<std::string> files;
    };
    for (const Case& c :
         {Case{"dir/a.sql", {"DIR_SUB_B", "DIR_SUB_D"}, {"dir/sub/b.sql", "dir/sub/d.sql"}},
          Case{(folder_ / "dir" / "a.sql").string(),
               {"DIR_SUB_B", "DIR_SUB_D"},
               {(folder_ / "dir/sub/b.sql").string(), (folder_ / "dir/sub/d.sql").string()}}}) {
        ScriptParser parser;
        ParserRecorder recorder(parser);
        std::vector<std::string> files;
        // Runs while the statement just recorded is still the parser's current one, so that
        // files[i] belongs to events[i].
        recorder.afterEvent = [&] { files.push_back(parser.statementSpan().file); };
        // Gives the parser a name to resolve from; the text itself is passed to run as a string.
        // It is set first and has to survive the loading of the script.
        parser.setScriptFileName(c.scriptFile);
        const auto events = recorder.run(testsupport::readFile(folder_ / "dir" / "a.sql"));
        // Two SELECTs, one from b.sql and one from d.sql, then the error for missing.sql, which
        // a.sql names in its second line.
        ASSERT_EQ(events.size(), 3u) << c.scriptFile;
        EXPECT_EQ(events[0].tokens.back(), c.tables[0]);
        EXPECT_EQ(events[1].tokens.back(), c.tables[1]);
        EXPECT_EQ((std::vector<std::string>{files[0], files[1]}), c.files);
        // A missing file is named as it was looked for.
        EXPECT_EQ(events[2].event.rfind("error: ", 0), 0u);
        // This piece of the path occurs in both rows, since the full path ends in the same names.
        EXPECT_NE(events[2].event.find("dir/sub/missing.sql"), std::string::npos)
            << events[2].event;
    }
    // Standard input: from the working folder.
    ScriptParser parser;
    ParserRecorder recorder(parser);
    const auto events = recorder.run("INPUT 'sub/b.sql';\nINPUT d.sql;");
    // Put back before the checks that follow, because a failing ASSERT leaves the test at once.
    std::filesystem::current_path(previous);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].tokens.back(), "CWD_SUB_B");
    EXPECT_EQ(events[1].tokens.back(), "CWD_D");
}

TEST_F(ParserInput, CyclesAreRefusedWhateverTheSpelling) {
    // self.sql names itself; a.sql -> b.sql -> a.sql through another spelling;
    // c.sql -> a link to c.sql. Each is reported once at the INPUT that would
    // open a file already being read, and the parse ends.
    const std::string dir = folder_.string();
    write("self.sql", "COMMIT;\nINPUT 'self.sql';\n");
    write("a.sql", "INPUT 'b.sql';\n");
    write("b.sql", "COMMIT;\nINPUT '" + dir + "/./a.sql';\n");
    write("c.sql", "INPUT 'link.sql';\n");
    // The link gives c.sql a second name. Comparing paths as text would not see that link.sql is
    // the file being read, so a cycle has to be recognised by the file behind the name.
    std::filesystem::create_symlink(folder_ / "c.sql", folder_ / "link.sql");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    struct Case {
        std::string script;
        std::string file;  // where the cycle is reported
        int line;
    };
    for (const Case& c : {Case{"INPUT 'self.sql';", "self.sql", 1},
                          Case{"INPUT a.sql;", "b.sql", 1}, Case{"INPUT 'c.sql';", "c.sql", 0}}) {
        ScriptParser parser;
        std::vector<std::string> errors;
        ScriptSpan span;
        int statements = 0;
        parser.setScript({c.script});
        while (const ScriptStatement* st = parser.next()) {
            if (!st->invalid()) {
                ++statements;
                continue;
            }
            errors.push_back(st->error);
            span = st->span;
            // Leaves at the first error, so what next would return after a refused cycle is not
            // looked at here.
            break;
        }
        ASSERT_EQ(errors.size(), 1u) << c.script;
        EXPECT_EQ(errors[0].rfind(std::string("INPUT döngüsü: "), 0), 0u) << errors[0];
        EXPECT_EQ(span.file, c.file) << c.script;
        EXPECT_EQ(span.line, c.line) << c.script;
        // self.sql and b.sql hold one COMMIT each, and c.sql holds none. A second COMMIT would
        // mean that the cycle had been followed for another round before it was refused.
        EXPECT_LE(statements, 1) << c.script;
    }
    // The script file itself counts as being read.
    ScriptParser parser;
    ParserRecorder recorder(parser);
    parser.setScriptFileName("self.sql");
    std::vector<std::string> errors;
    // Collects every event, not just errors. If self.sql were opened, its COMMIT would be in the
    // list as well and the count below would not be 1.
    for (const Recorded& r : recorder.run("INPUT './self.sql';")) errors.push_back(r.event);
    std::filesystem::current_path(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("self.sql"), std::string::npos);
}

TEST_F(ParserInput, NestingDeeperThanTheBoundIsRefused) {
    // Each file names the next one: a chain longer than the bound, no cycle.
    const int files = ScriptParser::kMaxInputDepth + 5;
    for (int i = 0; i < files; ++i) {
        write("f" + std::to_string(i) + ".sql",
              i + 1 < files
                  ? "INPUT '" + (folder_ / ("f" + std::to_string(i + 1) + ".sql")).string() + "';"
                  : "COMMIT;");
    }
    ScriptParser parser;
    ParserRecorder recorder(parser);
    // Ends the run at the refusal. The INPUT statements on the way down raise no event, so the
    // refusal must be the single one recorded.
    recorder.stopAtError = true;
    const auto events = recorder.run("INPUT '" + (folder_ / "f0.sql").string() + "';");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].event.find("64"), std::string::npos) << events[0].event;
}

// What a parser reads, with the place of each statement.
struct Placed {
    // Its line is the start line in the script, which for text from an INPUT file is the line of
    // the INPUT. The line in the file itself is in the span.
    Recorded read;
    ScriptSpan span;
    // Compares both members, so a statement with the right text in the wrong place counts as
    // different.
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Placed& p) {
    // A failed comparison prints the statement, its file and line, then the range as [line:column,
    // line:column), closed by a round bracket because the end is just behind the last character.
    return os << p.read << " in \"" << p.span.file << "\":" << p.span.line << " ["
              << p.span.begin.line << ":" << p.span.begin.column << ", " << p.span.end.line << ":"
              << p.span.end.column << ")";
}

std::vector<Placed> readPlaced(ScriptParser& parser) {
    std::vector<Placed> placed;
    while (const ScriptStatement* st = parser.next()) {
        // Builds the entry in the form used by the tables above, an error message behind "error: "
        // or else the kind name. The start line is asked from the parser and belongs to the
        // statement read last, so it must be taken before the next call of next.
        placed.push_back({{st->invalid() ? "error: " + st->error : parseKindName(st->kind), st->text,
                           st->tokens, parser.statementStartLine()},
                          st->span});
    }
    return placed;
}

TEST_F(ParserInput, StatementsAcrossPieceBoundariesReadAsFromMemory) {
    // A script file is read in pieces. Each case puts the end of the first
    // piece at the marked place ("|") after a first line of padding; the
    // statements, their lines and spans are those of the same text read in
    // one, as the script and as an INPUT file.
    const struct {
        const char* name;
        // The mark shows which byte pair is torn apart. In "letter" it is the two bytes of one
        // UTF-8 letter, in "CR LF" the two halves of one line break: counted as two breaks, it
        // would shift the lines of ROLLBACK and BOGUS.
        std::string text;
    } cases[] = {
        {"statement", "SELECT 1 FROM RDB$DA|TABASE;\nCOMMIT;"},
        {"literal", "INSERT INTO T VALUES ('a;|b\nc;');\nCOMMIT;"},
        {"comment", "/* x;| y */ COMMIT; SELECT /* ;\n */ 1 FROM R;"},
        {"letter", "INSERT INTO T VALUES ('\xC5|\x9F');"},
        {"CR LF", "COMMIT;\r|\nROLLBACK;\r\nBOGUS;"},
        {"unclosed", "COMMIT;\nINSERT INTO T VALUES ('|x);"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const size_t mark = text.find('|');
        // Removed before the padding goes in front; from here on just the number in mark remembers
        // the place.
        text.erase(mark, 1);
        // The byte before the mark becomes the last one of the first piece. In the case
        // "statement" the mark is at 20, so the padding line takes kPiece - 20 bytes, "SELECT 1
        // FROM RDB$DA" fills the remaining 20, and "TABASE" opens the second piece.
        const size_t padding = ScriptReader::kPiece - mark;  // with its line break
        // The value is unsigned: with a padding below 3 the subtraction in the next line would
        // wrap round to a huge length.
        ASSERT_GT(padding, 3u);
        // Two hyphens, padding - 3 more and the line break add up to exactly padding bytes. As a
        // line comment the line raises no statement of its own.
        text = "--" + std::string(padding - 3, '-') + "\n" + text;
        const std::string file = write("piece.sql", text);

        ScriptParser inMemory;
        inMemory.setScriptText(text);
        // Serves as the reference for both readings from disk. The texts are not spelled out
        // again, so the cases can hold errors too, such as BOGUS and the unclosed string.
        const std::vector<Placed> expected = readPlaced(inMemory);
        ASSERT_GE(expected.size(), 1u) << c.name;
        EXPECT_EQ(expected[0].span.line, 1) << c.name;

        ScriptParser fromFile;
        // The file name handed to the reader must not turn up in the spans: they are compared with
        // those read from memory, where no name was set.
        fromFile.setScriptReader(ScriptReader::fromFile(TextLines::openFile(file), file));
        EXPECT_EQ(readPlaced(fromFile), expected) << c.name;

        // The same file named by INPUT: its statements are placed in it, at
        // its own lines, and cover the INPUT statement.
        ScriptParser throughInput;
        throughInput.setScriptText("INPUT '" + file + "';");
        std::vector<Placed> inFile = expected;
        for (Placed& p : inFile) {
            p.read.line = 0;
            p.span.file = file;
            p.span.begin = {0, 0};
            // INPUT, a blank and the opening quote are 7 characters and the closing quote is one
            // more, so the end is the length of the name plus 8.
            p.span.end = {0, static_cast<int>(file.size() + 8)};
        }
        EXPECT_EQ(readPlaced(throughInput), inFile) << c.name;
    }
}

TEST_F(ParserInput, UnclosedQuoteAtEndOfInputFileIsReportedInThatFile) {
    const std::string inner = write("inner.sql", "COMMIT;\nINSERT INTO T VALUES ('x);\n");
    ScriptParser parser;
    std::vector<std::string> errors;
    ScriptSpan span;
    parser.setScript({"INPUT '" + inner + "';", "COMMIT;"});
    while (const ScriptStatement* st = parser.next()) {
        // The loop goes on after an error, so exactly one error is expected from the whole run.
        if (!st->invalid()) continue;
        errors.push_back(st->error);
        span = st->span;
    }
    ASSERT_EQ(errors, std::vector<std::string>{"Unclosed string"});
    EXPECT_EQ(span.file, inner);
    EXPECT_EQ(span.line, 1);
}

// ---- conditional lines ----------------------------------------------------

struct FilterCase {
    const char* name;
    // The name compared with the one in each {$IFDEF}. Blank does not mean "nothing defined": it
    // keeps the content of both blocks, while an unknown name such as XX drops both.
    std::string define;
    // Has as many entries as the input. Dropped lines are emptied and not removed, so the
    // statements that remain keep their line numbers.
    std::vector<std::string> expected;
};

class ConditionalLines : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ConditionalLines, EmptiesSkippedAndMarkerLines) {
    // One block for FB and one for IB, with plain lines around them. The markers vary in case and
    // in blanks before or after, and all of them must be recognised.
    std::vector<std::string> lines{"a", "  {$ifdef fb}", "b", "{$ENDIF}", "{$IFDEF IB}",
                                   "c", "{$endif}  ",    "d"};
    // Works in place on the vector and needs no parser object.
    ScriptParser::filterConditionalLines(lines, GetParam().define);
    // With FB defined, "b" stays and "c" goes. The four marker lines are emptied in every row,
    // also around a block that is kept.
    EXPECT_EQ(lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Filter, ConditionalLines,
    ::testing::Values(FilterCase{"DefinedFb", "FB", {"a", "", "b", "", "", "", "", "d"}},
                      FilterCase{"DefinedIb", "IB", {"a", "", "", "", "", "c", "", "d"}},
                      FilterCase{"Blank", "", {"a", "", "b", "", "", "c", "", "d"}},
                      FilterCase{"Unknown", "XX", {"a", "", "", "", "", "", "", "d"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ConditionalLinesNesting, FirstEndifEndsSkipping) {
    std::vector<std::string> lines{"{$IFDEF IB}", "x", "{$IFDEF FB}", "y",
                                   "{$ENDIF}",    "z", "{$ENDIF}",    "w"};
    ScriptParser::filterConditionalLines(lines, "FB");
    EXPECT_EQ(lines, (std::vector<std::string>{"", "", "", "", "", "z", "", "w"}));
}

// ---- pulling, terminator, rerun ---------------------------------------------

TEST(ScriptParserRun, EachNextReadsOneStatementAndTheRestWaits) {
    ScriptParser parser;
    parser.setScript({"SELECT 1 FROM A;", "SELECT 2 FROM B; SELECT 3 FROM C;", "SELECT 4 FROM D;"});
    ASSERT_TRUE(parser.next());
    ASSERT_TRUE(parser.next());
    EXPECT_EQ(parser.statement().text, "SELECT 2 FROM B");
    // The owner may stop here and go on later: the next statement is the
    // rest of the same line.
    ParserRecorder recorder(parser);
    const std::vector<Recorded> expected{
        {"DML", "SELECT 3 FROM C", Tokens{"SELECT", "3", "FROM", "C"}, 1},
        {"DML", "SELECT 4 FROM D", Tokens{"SELECT", "4", "FROM", "D"}, 2}};
    EXPECT_EQ(recorder.drain(), expected);
    // The end is a lasting state: asking again gives null again, and a caller may do so without
    // harm.
    EXPECT_EQ(parser.next(), nullptr);
    EXPECT_EQ(parser.next(), nullptr);
}

TEST(ScriptParserRun, InvalidTextIsOneStatementAndTheNextFollowsIt) {
    ScriptParser parser;
    ParserRecorder recorder(parser);
    recorder.run("SELECT 1 FROM A;\nCOMMIT;\nBOGUS STATEMENT HERE;\nSELECT 2 FROM B;");
    const std::vector<Recorded> expected{
        {"DML", "SELECT 1 FROM A", Tokens{"SELECT", "1", "FROM", "A"}, 0},
        {"COMMIT", "COMMIT", Tokens{"COMMIT"}, 1},
        {kInvalid, "BOGUS STATEMENT HERE", Tokens{"BOGUS", "STATEMENT", "HERE"}, 2},
        {"DML", "SELECT 2 FROM B", Tokens{"SELECT", "2", "FROM", "B"}, 3}};
    EXPECT_EQ(recorder.events, expected);
}

TEST(ScriptParserRun, ParseDoesNotResetTerminator) {
    ScriptParser parser;
    ParserRecorder recorder(parser);
    recorder.run("SET TERM ^ ;");
    ASSERT_EQ(parser.terminator(), "^");
    // The recorder adds to its list over several runs; without clearing, the SET TERM event would
    // be counted below.
    recorder.events.clear();
    // With "^" still in force the ";" is an ordinary character. It stays in the text and sticks to
    // the last token as "A;", and the statement ends because the script does.
    const auto events = recorder.run("SELECT 1 FROM A;");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "SELECT 1 FROM A;");
    EXPECT_EQ(events[0].tokens, (Tokens{"SELECT", "1", "FROM", "A;"}));
}

TEST(ScriptParserRun, EmptyTerminatorIsRefused) {
    ScriptParser parser;
    parser.setTerminator("");
    EXPECT_EQ(parser.terminator(), ";");
    parser.setTerminator("!!");
    // Tried on the default and again on a terminator set before: the refusal leaves the current
    // value and does not fall back to ";". An empty terminator would match at every position.
    parser.setTerminator("");
    EXPECT_EQ(parser.terminator(), "!!");
}

TEST(ScriptParserRun, SetScriptAndRewindStartFromTheFirstLine) {
    ScriptParser parser;
    parser.setScript({"SELECT 1 FROM A; SELECT 2 FROM B;"});
    ASSERT_TRUE(parser.next());
    // Loaded while SELECT 2 is still waiting on the old line. That rest must be dropped together
    // with the old script, so the next statement is the COMMIT.
    parser.setScript({"COMMIT;", "ROLLBACK;"});
    ParserRecorder recorder(parser);
    ASSERT_EQ(recorder.drain().size(), 2u);
    EXPECT_EQ(recorder.events[0].event, "COMMIT");
    parser.rewind();
    ASSERT_TRUE(parser.next());
    EXPECT_EQ(parser.statement().kind, ParseKind::stmtCOMMIT);
    EXPECT_EQ(parser.statementSpan().line, 0);
}

TEST(ScriptParserRun, TokensAreAsWrittenAndKeywordsUpperCased) {
    ScriptParser parser;
    std::vector<std::string> keywords;
    parser.setScript({"connect /tmp/Data/x.fdb user Sysdba;"});
    ASSERT_TRUE(parser.next());
    // Runs one index past the last token on purpose: keyword answers with an empty string there,
    // so callers can look for an optional word without checking the count first.
    for (size_t i = 0; i <= parser.tokens().size(); ++i) keywords.push_back(parser.keyword(i));
    EXPECT_EQ(parser.tokens(), (Tokens{"connect", "/tmp/Data/x.fdb", "user", "Sysdba"}));
    // keyword upper-cases whatever stands at the index, the path and the user name too. Values
    // must therefore be taken from tokens, which keeps them as written.
    EXPECT_EQ(keywords, (Tokens{"CONNECT", "/TMP/DATA/X.FDB", "USER", "SYSDBA", ""}));
}

}  // namespace
}  // namespace sqlc::script::test

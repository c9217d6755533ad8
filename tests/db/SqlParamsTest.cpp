// Named parameter recognition: ":name" outside quotes and comments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/SqlParams.h"

namespace sqlc::db {
namespace {

using Names = std::vector<std::string>;

// One statement and what replaceNamedParams must make of it. The name becomes part of the gtest
// test name, so it has to be unique and hold only letters, digits and underscores.
struct ParamCase {
    std::string name;
    std::string sql;
    std::string text;  // with the recognised parameters as "?"
    // A name used twice is listed twice, once per marker, so that the entry at index n belongs to
    // the n-th "?" of the text.
    Names names;       // in order; "" for a "?" of the statement itself
};

// The case's name in test listings (the SQL texts hold line breaks).
void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.name; }

class SqlParams : public ::testing::TestWithParam<ParamCase> {};

// Text and names are compared separately, because either could be wrong alone: a ":no" inside a
// comment might be left in the text and still be listed. The statement is printed on failure,
// since the listing shows only the case's name.
TEST_P(SqlParams, ReplacesTheNamesItRecognises) {
    const ParamCase& c = GetParam();
    const ParsedSql p = replaceNamedParams(c.sql);
    EXPECT_EQ(p.text, c.text) << c.sql;
    EXPECT_EQ(p.names, c.names) << c.sql;
}

// A body after AS (EXECUTE BLOCK, procedure, trigger, function): its ":i"
// are its own variables; the header of EXECUTE BLOCK keeps its parameters.
const std::string kBody = " AS DECLARE i INT = 0; BEGIN i = :i + 1; x = :i; SUSPEND; END";

// A doubled quote does not end a literal, so ":no" in 'it''s :no' stays. AS opens a body only in
// EXECUTE BLOCK and the CREATE, ALTER or RECREATE forms, in either letter case; in CAST(:a AS INT)
// it does not, and :a becomes a marker. A colon before a digit or a space is no parameter, as in
// A[1:2] and B : C. A quoted name loses its quotes in the list. A quote or comment left open
// swallows the rest of the statement without an error. In "\xF0ne" the escape stops before n,
// which is no hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlParams,
    ::testing::Values(
        ParamCase{"NamesInOrder", "INSERT INTO T (A, B) VALUES (:ID, :Name_2)",
                  "INSERT INTO T (A, B) VALUES (?, ?)", Names{"ID", "Name_2"}},
        ParamCase{"RepeatedNameIsTwoMarkers", "SELECT 1 FROM T WHERE A = :X OR B = :X",
                  "SELECT 1 FROM T WHERE A = ? OR B = ?", Names{"X", "X"}},
        ParamCase{"NotInsideSingleQuotes", "SELECT ':no', 'it''s :no' FROM T WHERE A = :yes",
                  "SELECT ':no', 'it''s :no' FROM T WHERE A = ?", Names{"yes"}},
        ParamCase{"NotInsideDoubleQuotes", "SELECT \"A:no\" FROM T WHERE B = :yes",
                  "SELECT \"A:no\" FROM T WHERE B = ?", Names{"yes"}},
        ParamCase{"NotInsideBlockComments", "SELECT /* :no\n :no2 */ A FROM T WHERE B = :yes",
                  "SELECT /* :no\n :no2 */ A FROM T WHERE B = ?", Names{"yes"}},
        ParamCase{"NotInsideLineComments", "SELECT A -- :no\nFROM T WHERE B = :yes -- :no2",
                  "SELECT A -- :no\nFROM T WHERE B = ? -- :no2", Names{"yes"}},
        ParamCase{"ExecuteBlockHeaderButNotItsBody",
                  "EXECUTE BLOCK (p INT = :p) RETURNS (x INT)" + kBody,
                  "EXECUTE BLOCK (p INT = ?) RETURNS (x INT)" + kBody, Names{"p"}},
        ParamCase{"ExecuteBlockBody", "execute block returns (x int)" + kBody,
                  "execute block returns (x int)" + kBody, Names{}},
        ParamCase{"ProcedureBody", "CREATE OR ALTER PROCEDURE P RETURNS (x INT)" + kBody,
                  "CREATE OR ALTER PROCEDURE P RETURNS (x INT)" + kBody, Names{}},
        ParamCase{"TriggerBody", "recreate trigger t for k before insert as begin new.a = :b; end",
                  "recreate trigger t for k before insert as begin new.a = :b; end", Names{}},
        ParamCase{"CastIsNoBodyAndNotInsideQLiterals",
                  "SELECT CAST(:a AS INT) FROM T WHERE B = q'{:no}'",
                  "SELECT CAST(? AS INT) FROM T WHERE B = q'{:no}'", Names{"a"}},
        ParamCase{"QuestionMarkHasNoName", "UPDATE T SET A = ? WHERE B = :b",
                  "UPDATE T SET A = ? WHERE B = ?", Names{"", "b"}},
        ParamCase{"QuotedNameAfterColon", "SELECT 1 FROM T WHERE A = :\"Mixed Case\"",
                  "SELECT 1 FROM T WHERE A = ?", Names{"Mixed Case"}},
        ParamCase{"BlobReferenceName", "INSERT INTO P VALUES (1, :h00000000_00000400)",
                  "INSERT INTO P VALUES (1, ?)", Names{"h00000000_00000400"}},
        ParamCase{"ColonWithoutNameStays", "SELECT A[1:2], B : C FROM T",
                  "SELECT A[1:2], B : C FROM T", Names{}},
        ParamCase{"UnterminatedQuoteRunsToTheEnd", "SELECT ':a", "SELECT ':a", Names{}},
        ParamCase{"UnterminatedCommentRunsToTheEnd", "SELECT /* :a", "SELECT /* :a", Names{}},
        ParamCase{"LineCommentAtTheEnd", "SELECT :x -- end", "SELECT ? -- end", Names{"x"}},
        ParamCase{"EightBitLettersBelongToTheName",
                  "SELECT 1 FROM T WHERE A = :\xFD\xF0ne",  // ığ in code page 1254
                  "SELECT 1 FROM T WHERE A = ?", Names{"\xFD\xF0ne"}}),
    [](const ::testing::TestParamInfo<ParamCase>& row) { return row.param.name; });

}  // namespace
}  // namespace sqlc::db

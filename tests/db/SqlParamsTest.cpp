// Named parameter recognition: ":name" outside quotes and comments.
#include <gtest/gtest.h>

#include "db/SqlParams.h"

namespace sqlc::db {
namespace {

using Names = std::vector<std::string>;

TEST(SqlParams, ReplacesNamesInOrder) {
    const ParsedSql p = replaceNamedParams("INSERT INTO T (A, B) VALUES (:ID, :Name_2)");
    EXPECT_EQ(p.text, "INSERT INTO T (A, B) VALUES (?, ?)");
    EXPECT_EQ(p.names, (Names{"ID", "Name_2"}));
}

TEST(SqlParams, KeepsRepeatedNamesAsSeparateMarkers) {
    const ParsedSql p = replaceNamedParams("SELECT 1 FROM T WHERE A = :X OR B = :X");
    EXPECT_EQ(p.text, "SELECT 1 FROM T WHERE A = ? OR B = ?");
    EXPECT_EQ(p.names, (Names{"X", "X"}));
}

TEST(SqlParams, IgnoresNamesInsideSingleQuotes) {
    const ParsedSql p = replaceNamedParams("SELECT ':no', 'it''s :no' FROM T WHERE A = :yes");
    EXPECT_EQ(p.text, "SELECT ':no', 'it''s :no' FROM T WHERE A = ?");
    EXPECT_EQ(p.names, Names{"yes"});
}

TEST(SqlParams, IgnoresNamesInsideDoubleQuotes) {
    const ParsedSql p = replaceNamedParams("SELECT \"A:no\" FROM T WHERE B = :yes");
    EXPECT_EQ(p.text, "SELECT \"A:no\" FROM T WHERE B = ?");
    EXPECT_EQ(p.names, Names{"yes"});
}

TEST(SqlParams, IgnoresNamesInsideBlockComments) {
    const ParsedSql p = replaceNamedParams("SELECT /* :no\n :no2 */ A FROM T WHERE B = :yes");
    EXPECT_EQ(p.text, "SELECT /* :no\n :no2 */ A FROM T WHERE B = ?");
    EXPECT_EQ(p.names, Names{"yes"});
}

TEST(SqlParams, IgnoresNamesInsideLineComments) {
    const ParsedSql p = replaceNamedParams("SELECT A -- :no\nFROM T WHERE B = :yes -- :no2");
    EXPECT_EQ(p.text, "SELECT A -- :no\nFROM T WHERE B = ? -- :no2");
    EXPECT_EQ(p.names, Names{"yes"});
}

TEST(SqlParams, BodiesAfterAsAreReadAsWritten) {
    // The header of EXECUTE BLOCK keeps its parameters; the body's ":i" are
    // its own variables, also in a procedure, trigger or function.
    struct Case {
        std::string sql;
        std::string text;
        Names names;
    };
    const std::string body = " AS DECLARE i INT = 0; BEGIN i = :i + 1; x = :i; SUSPEND; END";
    for (const Case& c :
         {Case{"EXECUTE BLOCK (p INT = :p) RETURNS (x INT)" + body,
               "EXECUTE BLOCK (p INT = ?) RETURNS (x INT)" + body, Names{"p"}},
          Case{"execute block returns (x int)" + body, "execute block returns (x int)" + body, {}},
          Case{"CREATE OR ALTER PROCEDURE P RETURNS (x INT)" + body,
               "CREATE OR ALTER PROCEDURE P RETURNS (x INT)" + body,
               {}},
          Case{"recreate trigger t for k before insert as begin new.a = :b; end",
               "recreate trigger t for k before insert as begin new.a = :b; end",
               {}},
          Case{"SELECT CAST(:a AS INT) FROM T WHERE B = q'{:no}'",
               "SELECT CAST(? AS INT) FROM T WHERE B = q'{:no}'", Names{"a"}}}) {
        const ParsedSql p = replaceNamedParams(c.sql);
        EXPECT_EQ(p.text, c.text) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
    }
}

TEST(SqlParams, QuestionMarkIsAParameterWithoutName) {
    const ParsedSql p = replaceNamedParams("UPDATE T SET A = ? WHERE B = :b");
    EXPECT_EQ(p.text, "UPDATE T SET A = ? WHERE B = ?");
    EXPECT_EQ(p.names, (Names{"", "b"}));
}

TEST(SqlParams, QuotedNameAfterColon) {
    const ParsedSql p = replaceNamedParams("SELECT 1 FROM T WHERE A = :\"Mixed Case\"");
    EXPECT_EQ(p.text, "SELECT 1 FROM T WHERE A = ?");
    EXPECT_EQ(p.names, Names{"Mixed Case"});
}

TEST(SqlParams, BlobReferenceNames) {
    const ParsedSql p = replaceNamedParams("INSERT INTO P VALUES (1, :h00000000_00000400)");
    EXPECT_EQ(p.names, Names{"h00000000_00000400"});
}

TEST(SqlParams, ColonNotFollowedByANameStays) {
    const ParsedSql p = replaceNamedParams("SELECT A[1:2], B : C FROM T");
    EXPECT_EQ(p.text, "SELECT A[1:2], B : C FROM T");
    EXPECT_TRUE(p.names.empty());
}

TEST(SqlParams, UnterminatedQuoteOrCommentRunsToTheEnd) {
    EXPECT_EQ(replaceNamedParams("SELECT ':a").names, Names{});
    EXPECT_EQ(replaceNamedParams("SELECT /* :a").text, "SELECT /* :a");
    EXPECT_EQ(replaceNamedParams("SELECT :x -- end").names, Names{"x"});
}

TEST(SqlParams, EightBitLettersBelongToTheName) {
    const ParsedSql p = replaceNamedParams("SELECT 1 FROM T WHERE A = :\xFD\xF0ne");  // ığ in 1254
    EXPECT_EQ(p.names, Names{"\xFD\xF0ne"});
}

}  // namespace
}  // namespace sqlc::db

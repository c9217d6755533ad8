// Statement text in the connection's character set: literals with
// introducers in theirs, comments lenient, the first character that cannot
// travel named with its place.
#include <gtest/gtest.h>

#include "db/StatementText.h"

namespace sqlc::db {
namespace {

const common::Charset& set(const char* name) { return *common::Charset::find(name); }

TEST(StatementText, EachPartTravelsInItsSet) {
    const struct {
        const char* connection;
        std::string text;
        std::string wire;
    } cases[] = {
        {"WIN1254", "SELECT 'Şu' FROM T", "SELECT '\xDEu' FROM T"},
        {"WIN1254", "INSERT INTO T VALUES (_UTF8 'Жук', 'ş')",
         "INSERT INTO T VALUES (_UTF8 '\xD0\x96\xD1\x83\xD0\xBA', '\xFE')"},
        {"UTF8", "INSERT INTO T VALUES (_WIN1251 'Жук', 'Жук')",
         "INSERT INTO T VALUES (_WIN1251 '\xC6\xF3\xEA', 'Жук')"},
        {"UTF8", "SELECT _win1251 q'{Ж'}' FROM T", "SELECT _win1251 q'{\xC6'}' FROM T"},
        {"WIN1254", "SELECT 1 -- Жук\nFROM T /* 中 */", "SELECT 1 -- ???\nFROM T /* ? */"},
        {"WIN1254", "SELECT 'it''s Ş'", "SELECT 'it''s \xDE'"},
    };
    for (const auto& c : cases) {
        std::string wire;
        EXPECT_FALSE(encodeStatement(c.text, set(c.connection), wire)) << c.text;
        EXPECT_EQ(wire, c.wire) << c.text;
    }
}

TEST(StatementText, ACharacterTheSetLacksIsNamedWithItsLine) {
    const std::string text = "UPDATE T\n  SET A = 'Жанна'";
    const auto lacking = findNotCarried(text, set("WIN1254"));
    ASSERT_TRUE(lacking);
    EXPECT_EQ(lacking->code, U'\u0416');
    EXPECT_EQ(lacking->charset, "WIN1254");
    EXPECT_EQ(notCarriedMessage(lineOfOffset(text, lacking->offset), *lacking),
              "Satır 2: U+0416 karakteri WIN1254 karakter kümesinde yok; deyim çalıştırılmadı.");
    // An introducer's set is the one that must hold its literal.
    const auto introduced = findNotCarried("SELECT _WIN1251 'ş'", set("UTF8"));
    ASSERT_TRUE(introduced);
    EXPECT_EQ(introduced->charset, "WIN1251");
    EXPECT_FALSE(findNotCarried("SELECT 'Жук 😀'", set("UTF8")));
    EXPECT_TRUE(findNotCarried("SELECT '😀'", set("UNICODE_FSS")));
}

}  // namespace
}  // namespace sqlc::db

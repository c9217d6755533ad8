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

TEST(StatementText, ANulByteOutsideALiteralIsRefusedWithItsLine) {
    // The server reads a statement only up to a NUL byte: outside a literal
    // (plain text, a comment, a quoted name) it would drop the rest unseen.
    // Inside a literal the byte is data and travels.
    using namespace std::string_literals;
    const struct {
        std::string text;
        int line;  // 0-based line of the NUL; -1: the statement travels
    } cases[] = {
        {"DELETE FROM T \0 WHERE ID = 3"s, 0},
        {"UPDATE T SET S = 'ş'\n\0 WHERE ID = 1"s, 1},
        {"DELETE FROM T -- \0\n WHERE ID = 3"s, 0},
        {"DELETE FROM T /* \0 */ WHERE ID = 3"s, 0},
        {"SELECT 1 AS \"A\0B\" FROM T"s, 0},
        {"INSERT INTO T VALUES ('x\0y')"s, -1},
        {"INSERT INTO T VALUES (_WIN1254 'ş\0')"s, -1},
        {"SELECT q'{\0}' FROM T"s, -1},
    };
    for (const auto& c : cases) {
        for (const char* connection : {"UTF8", "WIN1254"}) {
            const auto found = findNotCarried(c.text, set(connection));
            if (c.line < 0) {
                EXPECT_FALSE(found) << connection;
                std::string wire;
                EXPECT_FALSE(encodeStatement(c.text, set(connection), wire));
                continue;
            }
            ASSERT_TRUE(found) << connection << " " << c.line;
            EXPECT_EQ(found->code, 0u);
            EXPECT_EQ(c.text[found->offset], '\0');
            EXPECT_EQ(notCarriedMessage(lineOfOffset(c.text, found->offset), *found),
                      "Satır " + std::to_string(c.line + 1) +
                          ": deyimde dizgi dışında bir NUL karakteri (U+0000) var; deyim "
                          "çalıştırılmadı.");
        }
    }
}

TEST(StatementText, TravelsAsUtf8OnlyWhenNothingCanBeLacking) {
    // Said without converting: true only where findNotCarried finds nothing
    // for a UTF-8 connection.
    using namespace std::string_literals;
    const struct {
        std::string text;
        bool travels;
    } cases[] = {
        {"INSERT INTO MUSTERI_KAYIT (AD_SOYAD) VALUES ('Şükrü Öztürk 😀')", true},
        {"SELECT 1 FROM RDB$DATABASE", true},
        {"INSERT INTO T VALUES ('x\0y')"s, false},      // NUL: looked at closely
        {"SELECT _WIN1251 'ş' FROM T", false},          // an introducer
        {"SELECT _win1254'ş' FROM T", false},
        {"_X", false},                                   // "_" beginning the text
        {"INSERT INTO T VALUES ('ş_x')", false},         // after a letter: looked at
    };
    for (const auto& c : cases) {
        EXPECT_EQ(travelsAsUtf8(c.text), c.travels) << c.text;
        if (c.travels) {
            EXPECT_FALSE(findNotCarried(c.text, set("UTF8"))) << c.text;
        }
    }
    EXPECT_TRUE(findNotCarried("SELECT _WIN1251 'ş' FROM T", set("UTF8")));
}

}  // namespace
}  // namespace sqlc::db


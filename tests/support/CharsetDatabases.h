// Databases in the character sets Firebird users have, written by isql-fb
// the way other programs write them: UTF8 with Turkish, Cyrillic, Greek,
// Arabic, CJK and emoji; WIN1251; UNICODE_FSS; NONE holding Windows-1254
// bytes; WIN1254 with one UTF8 column. Each holds table P (ID, AD
// VARCHAR(40), KOD CHAR(4)) with the rows of its entry.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "support/Files.h"
#include "support/FirebirdTestDb.h"
#include "support/Process.h"

namespace sqlc::testsupport {

struct CharsetRow {
    std::string ad;   // VARCHAR(40)
    std::string kod;  // CHAR(4), without its padding
};

// Default character set, the sets of the two text columns (empty: the
// default), the set isql runs in, and whether the script reaches isql in code
// page 1254 bytes (a Windows-1254 program).
struct CharsetDatabase {
    const char* name;
    const char* defaultSet;
    const char* adSet;
    const char* kodSet;
    const char* isqlSet;
    bool legacyBytes;
    std::vector<CharsetRow> rows;
};

inline void PrintTo(const CharsetDatabase& d, std::ostream* os) { *os << d.name; }

inline const std::vector<CharsetDatabase>& charsetDatabases() {
    static const std::vector<CharsetDatabase> all = {
        {"utf8",
         "UTF8",
         "",
         "",
         "UTF8",
         false,
         {{"Şükrü Öztürk", "ĞÜ"},
          {"Жанна Иванова", "Жж"},
          {"Ωμέγα", "Ωμ"},
          {"مرحبا", "مر"},
          {"中文字", "中文"},
          {"😀 Ayşe", "😀"}}},
        {"win1251", "WIN1251", "", "", "UTF8", false, {{"Привет мир", "Пр"}, {"Жанна", "ЖЖЖЖ"}}},
        {"unicode_fss", "UNICODE_FSS", "", "", "UTF8", false, {{"Жанна", "Жж"}, {"中文字", "中"}}},
        {"none_1254", "NONE", "", "", "NONE", true, {{"Şükrü İğdır", "ĞÜ"}, {"ılıca ÇÖŞ", "ış"}}},
        {"win1254_utf8_column",
         "WIN1254",
         " CHARACTER SET UTF8",
         "",
         "UTF8",
         false,
         {{"Жанна 😀", "Şş"}, {"İğdır", "Ğ"}}},
    };
    return all;
}

// The test's name of a database entry (for INSTANTIATE_TEST_SUITE_P).
inline std::string charsetDatabaseName(const ::testing::TestParamInfo<CharsetDatabase>& row) {
    return row.param.name;
}

// Writes the database with isql-fb from a script in the database's bytes;
// `folder` holds the script. A failure is a test failure.
inline void makeCharsetDatabase(const CharsetDatabase& d, const std::string& path,
                                const std::filesystem::path& folder) {
    std::string script = "CREATE DATABASE '" + path + "' USER '" + testUser() + "' PASSWORD '" +
                         testPassword() + "' DEFAULT CHARACTER SET " + d.defaultSet + ";\n";
    script += std::string("CREATE TABLE P (ID INTEGER, AD VARCHAR(40)") + d.adSet +
              ", KOD CHAR(4)" + d.kodSet + ");\n";
    int id = 0;
    for (const CharsetRow& r : d.rows) {
        script += "INSERT INTO P VALUES (" + std::to_string(++id) + ", '" + r.ad + "', '" + r.kod +
                  "');\n";
    }
    script += "COMMIT;\n";
    const std::string file = (folder / "make.sql").string();
    writeFile(file, d.legacyBytes ? win1254(script) : script);
    // isql-fb upper-cases its switches by the locale: under Turkish rules
    // "-i" is not "-I", so it runs in the C locale whatever the session.
    const std::string output = shellOutput(std::string("LC_ALL=C.UTF-8 isql-fb -q -ch ") +
                                           d.isqlSet + " -i " + quoted(file) + " 2>&1");
    ASSERT_EQ(output, "") << d.name;
}

// The text with spaces after it up to `width` characters.
inline std::string paddedText(const std::string& text, size_t width) {
    const size_t n = common::utf8Length(text);
    return n >= width ? text : text + std::string(width - n, ' ');
}

}  // namespace sqlc::testsupport

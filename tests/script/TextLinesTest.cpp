// Line splitting and loading of script files.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/CodePage.h"
#include "script/ScriptError.h"
#include "script/TextLines.h"
#include "support/Files.h"

namespace sqlc::script {
namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    std::string text;
    Lines lines;
};

class TextLinesSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TextLinesSplit, SplitsAtEveryKindOfLineBreak) {
    EXPECT_EQ(TextLines::split(GetParam().text), GetParam().lines);
    // The one text with its line places cuts it the same way.
    const LinedText lined(GetParam().text);
    Lines viewed;
    for (size_t i = 0; i < lined.lineCount(); ++i) viewed.emplace_back(lined.line(i));
    EXPECT_EQ(viewed, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, TextLinesSplit,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\r\nb", {"a", "b"}},
                      SplitCase{"a\nb\rc", {"a", "b", "c"}}, SplitCase{"a\r\n", {"a"}},
                      SplitCase{"a\n\nb", {"a", "", "b"}}, SplitCase{"\r\n", {""}},
                      SplitCase{"a\r\rb", {"a", "", "b"}}, SplitCase{"a\n\r\nb", {"a", "", "b"}},
                      // CR alone before and after an LF further on
                      SplitCase{"a\rb\rc\nd\re", {"a", "b", "c", "d", "e"}},
                      SplitCase{"\r\r\n\n", {"", "", ""}}));

TEST(TextLinesLoad, ReadsUtf8AndOtherBytesInTheSetTheScriptNames) {
    // Bytes that are not UTF-8 are code page 1254 until a statement names
    // another set for what follows it.
    const auto in = [](const char* set, std::string_view utf8) {
        return common::Charset::find(set)->fromUtf8(utf8);
    };
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"\xEF\xBB\xBFşı\r\nİç", {"şı", "İç"}},
        {"Жук\nşı", {"Жук", "şı"}},
        {in("WIN1254", "şı\nİç"), {"şı", "İç"}},
        {in("WIN1254", "-- ş\nSET NAMES WIN1251;\n") + in("WIN1251", "Жук"),
         {"-- ş", "SET NAMES WIN1251;", "Жук"}},
        {in("WIN1251", "CONNECT 'a.fdb' USER 'U'\n  CHARACTER SET WIN1251;\nЖук"),
         {"CONNECT 'a.fdb' USER 'U'", "  CHARACTER SET WIN1251;", "Жук"}},
        {in("WIN1253", "CREATE DATABASE 'a.fdb' DEFAULT CHARACTER SET WIN1253;\nΩμέγα"),
         {"CREATE DATABASE 'a.fdb' DEFAULT CHARACTER SET WIN1253;", "Ωμέγα"}},
        {in("WIN1254", "CREATE TABLE T (A VARCHAR(5) CHARACTER SET WIN1251);\nşı"),
         {"CREATE TABLE T (A VARCHAR(5) CHARACTER SET WIN1251);", "şı"}},
    };
    const testsupport::TempFolder folder("sqlc-textlines-");
    int n = 0;
    for (const auto& c : cases) {
        const std::string file = folder.write("s" + std::to_string(++n) + ".sql", c.bytes);
        EXPECT_EQ(TextLines::load(file), c.lines) << n;
    }
    const std::string missing = folder.file("none.sql");
    try {
        TextLines::load(missing);
        ADD_FAILURE() << "a missing file must raise";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos);
    }
}

}  // namespace
}  // namespace sqlc::script

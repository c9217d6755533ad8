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
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, TextLinesSplit,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\r\nb", {"a", "b"}},
                      SplitCase{"a\nb\rc", {"a", "b", "c"}}, SplitCase{"a\r\n", {"a"}},
                      SplitCase{"a\n\nb", {"a", "", "b"}}, SplitCase{"\r\n", {""}},
                      SplitCase{"a\r\rb", {"a", "", "b"}}, SplitCase{"a\n\r\nb", {"a", "", "b"}}));

TEST(TextLinesLoad, ConvertsUtf8AndKeepsCodePage1254) {
    const testsupport::TempFolder folder("sqlc-textlines-");
    const std::string utf8 = folder.write("u.sql", "\xEF\xBB\xBFşı\r\nİç");
    const std::string cp = folder.write("c.sql", common::utf8ToCp1254("şı\nİç"));
    EXPECT_EQ(TextLines::load(utf8),
              (Lines{common::utf8ToCp1254("şı"), common::utf8ToCp1254("İç")}));
    EXPECT_EQ(TextLines::load(cp), (Lines{common::utf8ToCp1254("şı"), common::utf8ToCp1254("İç")}));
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

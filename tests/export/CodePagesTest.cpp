/*
 * Checks how a charset number selects the code page, and that conversion in both directions takes
 * the charset number rather than the page.
 */
#include <gtest/gtest.h>

#include "export/CodePages.h"

using namespace sqlc::exports;

TEST(CodePages, CharsetNumbersMapToCodePages) {
    // Numbers without a page of their own, such as 0, 255 and -1, get 1254, the page of 162.
    const std::vector<std::pair<int, int>> table = {
        {128, 932},  {129, 949},  {130, 949},  {134, 936},  {136, 950},  {161, 1253},
        {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
        {238, 1250}, {0, 1254},   {1, 1254},   {2, 1254},   {255, 1254}, {-1, 1254}};
    for (auto [charset, codePage] : table) {
        EXPECT_EQ(charsetToCodePage(charset), codePage) << charset;
    }
}

TEST(CodePages, ConversionsFollowTheCharset) {
    EXPECT_EQ(toCodePage(u"şİ", 162), "\xFE\xDD");
    EXPECT_EQ(toCodePage(u"şİ", 0), "\xFE\xDD");
    EXPECT_EQ(fromCodePage("\xFE\xDD", 162), u"şİ");
    EXPECT_EQ(toCodePage(u"\u0416", 204), "\xC6");
    EXPECT_EQ(fromCodePage("\xC6", 204), u"\u0416");
    // A character missing from the page becomes "?" instead of failing the conversion.
    EXPECT_EQ(toCodePage(u"a\u4E2D", 162), "a?");
}

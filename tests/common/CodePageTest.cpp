#include <gtest/gtest.h>

#include "common/CodePage.h"

using namespace sqlc::common;

TEST(CodePage, TurkishLettersRoundTripThroughCp1254) {
    const std::u16string turkish = u"ğüşıöçĞÜŞİÖÇ";
    const std::string bytes = fromUtf16(turkish);
    EXPECT_EQ(bytes, "\xF0\xFC\xFE\xFD\xF6\xE7\xD0\xDC\xDE\xDD\xD6\xC7");
    EXPECT_EQ(toUtf16(bytes), turkish);
    EXPECT_EQ(cp1254ToUtf8(bytes), "ğüşıöçĞÜŞİÖÇ");
    EXPECT_EQ(utf8ToCp1254("ğüşıöçĞÜŞİÖÇ"), bytes);
}

TEST(CodePage, TableConversionToUtf8AppendsWhatTheFullConversionGives) {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    std::string out = "önce ";
    appendCp1254AsUtf8(out, every);
    EXPECT_EQ(out, "önce " + cp1254ToUtf8(every));
    out.clear();
    appendCp1254AsUtf8(out,
                       "\xDE"
                       "ehir");
    EXPECT_EQ(out, "Şehir");
}

TEST(CodePage, MissingCharacterBecomesQuestionMark) {
    EXPECT_EQ(fromUtf16(u"a\u4E2Db"), "a?b");
    EXPECT_EQ(fromUtf16(u"\u20AC"), "\x80");  // euro sign is in 1254
}

TEST(CodePage, OtherCodePagesGoThroughIconv) {
    EXPECT_EQ(fromUtf16(u"\u0416", 1251), "\xC6");
    EXPECT_EQ(toUtf16("\xC6", 1251), u"\u0416");
}

TEST(CodePage, ExternalTextIsUtf8WhenValidElse1254) {
    EXPECT_EQ(externalTextToCp1254("\xEF\xBB\xBFşeker"),
              "\xFE"
              "eker");
    EXPECT_EQ(externalTextToCp1254("şeker"),
              "\xFE"
              "eker");
    EXPECT_EQ(externalTextToCp1254("\xFE"
                                   "eker"),
              "\xFE"
              "eker");
    EXPECT_EQ(externalTextToCp1254("plain"), "plain");
    EXPECT_FALSE(isValidUtf8("\xC3"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));
}

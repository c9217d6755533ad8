#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/CodePage.h"

using namespace sqlc::common;

TEST(CodePage, Utf16AndUtf8RoundTripEveryPlane) {
    const std::string utf8 = "ğüşıöçĞÜŞİÖÇ Жук Ωμέγα 中文 😀";
    const std::u16string utf16 = u"ğüşıöçĞÜŞİÖÇ Жук Ωμέγα 中文 😀";
    EXPECT_EQ(utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(utf8Length(utf8), 27u);
    EXPECT_EQ(utf8Prefix(utf8, 2), "ğü");
    EXPECT_EQ(utf8ToUtf16("a\xC3"), u"a\uFFFD");                           // cut sequence
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
    EXPECT_FALSE(isValidUtf8("\xC3"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));
}

TEST(CodePage, Utf8IsJudgedTheSameAtEveryPlaceInAWord) {
    // Text is checked eight bytes at a time: each sequence is put at every
    // place of the first words, between ASCII and after two-byte letters.
    const struct {
        std::string sequence;
        bool valid;
    } cases[] = {
        {"ş", true},
        {"€", true},
        {"😀", true},
        {"\xC3", false},              // cut
        {"\xC0\x80", false},          // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\x80", false},              // continuation alone
        {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xE2\x82", false},          // cut before ASCII
        {"\xC5\xC5", false},          // lead byte after a lead byte
    };
    for (const auto& c : cases) {
        for (size_t at = 0; at < 17; ++at) {
            for (const std::string& before : {std::string(at, 'a'), std::string(at / 2, 'a') + "ğ"}) {
                for (const std::string& after : {std::string(), std::string("ab"), std::string(9, 'b')}) {
                    const std::string text = before + c.sequence + after;
                    EXPECT_EQ(isValidUtf8(text), c.valid) << at << " " << before << " " << after;
                }
            }
        }
    }
}

TEST(CodePage, CharsetsConvertBothWaysByName) {
    const struct {
        const char* name;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"WIN1254", "\xF0\xFC\xFE\xFD\xF6\xE7\xD0\xDC\xDE\xDD\xD6\xC7\x80", "ğüşıöçĞÜŞİÖÇ€"},
        {"win1251", "\xC6\xF3\xEA", "Жук"},
        {"WIN1253", "\xD9\xEC\xDD\xE3\xE1", "Ωμέγα"},
        {"ISO8859_1", "\xE9t\xE9", "été"},
        {"KOI8R", "\xF6\xD5\xCB", "Жук"},
        {"NONE",
         "\xDE"
         "eker",
         "Şeker"},
        {"UTF8", "Жук 😀", "Жук 😀"},
        {"SJIS_0208", "\x93\xfa\x96\x7b", "日本"},
    };
    for (const auto& c : cases) {
        const Charset* set = Charset::find(c.name);
        ASSERT_NE(set, nullptr) << c.name;
        EXPECT_EQ(set->toUtf8(c.bytes), c.utf8) << c.name;
        std::string back;
        EXPECT_FALSE(set->appendFromUtf8(back, c.utf8)) << c.name;
        EXPECT_EQ(back, c.bytes) << c.name;
    }
    EXPECT_EQ(Charset::find("WIN9999"), nullptr);
    EXPECT_EQ(Charset::byId(52)->name(), "WIN1251");
    EXPECT_EQ(&Charset::legacy(), Charset::find("WIN1254"));
}

TEST(CodePage, AMissingCharacterIsNamedWithItsPlace) {
    const Charset& legacy = Charset::legacy();
    std::string out;
    const auto lacking = legacy.appendFromUtf8(out, "şu Жук");
    ASSERT_TRUE(lacking);
    EXPECT_EQ(lacking->offset, 4u);
    EXPECT_EQ(lacking->code, U'\u0416');
    EXPECT_EQ(legacy.fromUtf8("a中b"), "a?b");
    EXPECT_FALSE(legacy.firstUnencodable("Şeker ?"));
    // UNICODE_FSS holds no character beyond the Basic Multilingual Plane.
    const auto emoji = Charset::find("UNICODE_FSS")->firstUnencodable("a😀");
    ASSERT_TRUE(emoji);
    EXPECT_EQ(emoji->code, U'\U0001F600');
    EXPECT_FALSE(Charset::utf8().firstUnencodable("a😀"));
}

TEST(CodePage, SingleByteConversionAndLengthAgreeAroundLongAsciiRuns) {
    // ASCII runs longer than eight bytes (taken a word at a time), a letter
    // right after them, a sequence cut at the end, a lacking character after
    // a long run: the conversion, the encoded length and the check agree.
    const Charset& legacy = Charset::legacy();
    struct Case {
        std::string utf8;
        std::optional<size_t> lacking;  // offset of the first lacking character
    };
    const Case cases[] = {
        {"abcdefghijklmnopş", std::nullopt},
        {"ĞÜŞİÖÇ abcdefgh ığüşöç 12345678", std::nullopt},
        {"abcdefgh\xC5", 8},
        {"abcdefghijkl Жук", 13},
        {"", std::nullopt},
        {"şşşşşşşşşşşşşşşşşşşşşşşşşşşşşşşş", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        const auto lacking = legacy.appendFromUtf8(out, c.utf8);
        EXPECT_EQ(lacking ? std::optional<size_t>(lacking->offset) : std::nullopt, c.lacking)
            << c.utf8;
        const auto length = legacy.encodedLength(c.utf8);
        EXPECT_EQ(length.has_value(), !c.lacking) << c.utf8;
        EXPECT_EQ(legacy.firstUnencodable(c.utf8).has_value(), c.lacking.has_value()) << c.utf8;
        if (!c.lacking) {
            EXPECT_EQ(out, "x" + legacy.fromUtf8(c.utf8)) << c.utf8;
            EXPECT_EQ(*length, out.size() - 1) << c.utf8;
            EXPECT_EQ(legacy.toUtf8(out.substr(1)), c.utf8);
        } else {
            // What precedes the lacking character is converted.
            EXPECT_EQ(out, "x" + c.utf8.substr(0, *c.lacking)) << c.utf8;
        }
    }
}

TEST(CodePage, ExternalTextIsUtf8WhenValidElseTheFallback) {
    EXPECT_EQ(externalTextToUtf8("\xEF\xBB\xBFşeker"), "şeker");
    EXPECT_EQ(externalTextToUtf8("şeker"), "şeker");
    EXPECT_EQ(externalTextToUtf8("\xFE"
                                 "eker"),
              "şeker");
    EXPECT_EQ(externalTextToUtf8("\xC6", *Charset::find("WIN1251")), "Ж");
    EXPECT_EQ(externalTextToUtf8("plain"), "plain");
    // UTF8 bytes that are not valid UTF-8 are read in the legacy code page.
    EXPECT_EQ(Charset::utf8().toUtf8("\xFE"), "ş");
}

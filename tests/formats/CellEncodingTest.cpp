/*
 * Pins the exact text that cell contents turn into: CSS colours, HTML and XML escaping, and the
 * display form of numbers and typed values. The encoding cases build on each other: a check
 * decides whether a text needs character references, and the XML text is then either left as it is
 * or converted whole. The value cases take the decimal separator as an argument, so the results do
 * not depend on a locale. Expected strings are compared byte for byte.
 */
#include <gtest/gtest.h>

#include "export/writers/CellEncoding.h"
#include "export/writers/ValueText.h"

using namespace sqlc::writers;

// Red is the lowest byte: 0x00A0B0C0 gives C0 = 192, B0 = 176, A0 = 160. The top byte is ignored,
// so 0x7F000001 is plain rgb(1,0,0).
TEST(CellEncoding, CssColorReadsRedGreenBlueFromTheLowBytes) {
    EXPECT_EQ(cssColor(0x00A0B0C0), "rgb(192,176,160)");
    EXPECT_EQ(cssColor(0), "rgb(0,0,0)");
    EXPECT_EQ(cssColor(0x00FFFFFF), "rgb(255,255,255)");
    EXPECT_EQ(cssColor(0x7F000001), "rgb(1,0,0)");
}

TEST(CellEncoding, HtmlEscapeAndLineBreaks) {
    EXPECT_EQ(htmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
    EXPECT_EQ(htmlEscape("\xFE\xDD"), "\xFE\xDD");
    const auto htmlText = [](std::string_view text) {
        std::string out = "[";
        appendHtmlText(out, text);
        return out;
    };
    // CR LF and a lone LF each give one break, while a lone CR stays in the text. The leading
    // bracket shows that the function appends and keeps what the string already held.
    EXPECT_EQ(htmlText("a\r\nb\nc\rd\r"), "[a<BR>b<BR>c\rd\r");
    EXPECT_EQ(htmlText("\r\n\r\n<x>"), "[<BR><BR>&lt;x&gt;");
}

TEST(CellEncoding, UnsafeBytesNeedCharacterReferences) {
    struct Case {
        std::string text;
        bool strict, expected;
    };
    // Strict mode also refuses markup and punctuation characters; the lenient mode lets them pass
    // but still reports a byte such as 0xFE.
    const std::vector<Case> cases = {
        {"Abc xyz_09 !()*+,-./:;", true, false},
        {"a&b", true, true},
        {"a<b", true, true},
        {"a\"b", true, true},
        {"a'b", true, true},
        {"a#b", true, true},
        {"a%b", true, true},
        {"a\tb", true, true},
        {"a=b", true, true},
        {"a>b", true, true},
        {"\xFE", true, true},
        {"\xFE", false, true},
        {"a&b<'", false, false},
        {"", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(needsCharRefs(c.text, c.strict), c.expected) << c.text << " " << c.strict;
    }
}

TEST(CellEncoding, XmlTextTurnsTheWholeTextIntoReferences) {
    EXPECT_EQ(charRefs(u"A\u015F"), "&#65;&#351;");
    EXPECT_EQ(xmlText("Ali Veli"), "Ali Veli");
    EXPECT_EQ(xmlText("a&b"), "&#97;&#38;&#98;");
    // Every character becomes one reference to its code point, also one
    // beyond the Basic Multilingual Plane (never two halves of a pair).
    EXPECT_EQ(xmlText("Şeı"), "&#350;&#101;&#305;");
    EXPECT_EQ(xmlText("Ж😀"), "&#1046;&#128512;");
    EXPECT_EQ(charRefs(u"\U0001F600"), "&#128512;");
    // A page in code page 1254 keeps its letters and refers to the rest.
    EXPECT_EQ(legacyPageText("Şu Жук 😀"), "\xDEu &#1046;&#1091;&#1082; &#128512;");
    // A name is converted even though none of its characters would require it.
    EXPECT_EQ(xmlName(u"list.xsl"), "&#108;&#105;&#115;&#116;&#46;&#120;&#115;&#108;");
}

TEST(ValueText, GeneralNumberFormat) {
    // At most 15 significant digits are kept, and the exponent form starts below 0.00001.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e20, "1E20"},
        {100.0, "100"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(formatGeneral(value, '.'), text) << value;
    EXPECT_EQ(formatGeneral(-2.5, ','), "-2,5");
}

TEST(ValueText, ValuesBecomeDisplayTexts) {
    using sqlc::common::Value;
    EXPECT_EQ(valueToText(Value::null(), '.'), "");
    EXPECT_EQ(valueToText(Value::empty(), '.'), "");
    EXPECT_EQ(valueToText(Value(int64_t{-9000000000}), '.'), "-9000000000");
    // Currency counts ten-thousandths, so 12345 is 1.2345; trailing zeros are dropped.
    EXPECT_EQ(valueToText(Value(sqlc::common::Currency{12345}), '.'), "1.2345");
    EXPECT_EQ(valueToText(Value(sqlc::common::Currency{-50000}), '.'), "-5");
    EXPECT_EQ(valueToText(Value(sqlc::common::Decimal{-5, 3}), '.'), "-0.005");
    EXPECT_EQ(valueToText(Value(sqlc::common::Decimal{1200, 2}), '.'), "12");
    // Day 2.0 is 01.01.1900, so day 0 is 30.12.1899. The time is left out at midnight.
    EXPECT_EQ(valueToText(Value(sqlc::common::Date{44958.5}), '.'), "01.02.2023 12:00:00");
    EXPECT_EQ(valueToText(Value(sqlc::common::Date{2.0}), '.'), "01.01.1900");
    EXPECT_EQ(valueToText(Value(sqlc::common::TimeStamp{2024, 3, 9, 8, 5, 7, 0}), '.'),
              "09.03.2024 08:05:07");
    EXPECT_EQ(valueToText(Value(true), '.'), "True");
    EXPECT_EQ(valueToText(Value(std::u16string(u"\u015E")), '.'), "Ş");
    EXPECT_EQ(valueToText(Value(std::string("Ş")), '.'), "Ş");
}

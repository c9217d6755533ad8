/*
 * Checks the fixed byte layout of a cell style, the hash taken over it, and the default style an
 * environment supplies. styleBlock lays the fields out byte by byte without the hash field, and
 * styleHash runs over that block, so equal styles give equal hashes only if unused bytes are
 * always the same. The environment builds its default style from the system colours it is given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "export/ExportCellStyle.h"
#include "export/ExportEnvironment.h"

using namespace sqlc::exports;

TEST(ExportCellStyle, BlockHoldsTheFieldsInOrderLittleEndian) {
    ExportCellStyle s;
    s.alignment = ExportAlignment::Right;
    setFontName(s, "Arial");
    s.fontStyle = kFontBold | kFontStrikeOut;
    s.fontColor = 0x01020304;
    s.fontSize = 10;
    s.fontCharset = 162;
    s.borders[kBorderLeft] = ExportBorder{true, 2, 0x0A0B0C};
    // The negative width checks the sign: -1 must come out as four bytes of 255.
    s.borders[kBorderBottom] = ExportBorder{false, -1, 7};
    s.brushStyle = 1;
    s.backColor = 0x00FFEEDD;
    s.patternColor = 0x11223344;
    s.hash = 0xDEADBEEF;

    const StyleBlock b = styleBlock(s);
    // offset 0: alignment; 1..33: name; 34: style; 35: colour; 39: size; 43: charset;
    // 47 + 9k: border k (omitted, width, colour); 83: brush; 84: back; 88: pattern.
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[1]), 5), "Arial");
    // The name field starts at byte 1, so "Arial" ends at byte 5 and the rest of the field has to
    // be zero.
    for (size_t i = 6; i <= 33; ++i) EXPECT_EQ(b[i], 0) << "name byte " << i;
    // Bold and strike-out are separate bits that together make 9.
    EXPECT_EQ(b[34], 9);
    EXPECT_EQ((std::vector<int>{b[35], b[36], b[37], b[38]}), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(b[39], 10);
    EXPECT_EQ(b[43], 162);
    EXPECT_EQ(b[47], 1);
    EXPECT_EQ(b[48], 2);
    EXPECT_EQ((std::vector<int>{b[52], b[53], b[54], b[55]}),
              (std::vector<int>{0x0C, 0x0B, 0x0A, 0}));
    // The bottom border has index 3 and starts at 47 + 27 = 74: one byte for omitted, width in 75
    // to 78, colour from 79.
    EXPECT_EQ(b[47 + 27], 0);
    EXPECT_EQ((std::vector<int>{b[75], b[76], b[77], b[78]}),
              (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(b[79], 7);
    EXPECT_EQ(b[83], 1);
    EXPECT_EQ((std::vector<int>{b[84], b[85], b[86], b[87]}),
              (std::vector<int>{0xDD, 0xEE, 0xFF, 0}));
    EXPECT_EQ((std::vector<int>{b[88], b[89], b[90], b[91]}),
              (std::vector<int>{0x44, 0x33, 0x22, 0x11}));
}

TEST(ExportCellStyle, HashRotatesLeftByFiveAndXors) {
    const uint8_t two[] = {1, 2};
    EXPECT_EQ(styleHash(two, 2), 34u);  // (1 rotl 5) ^ 2
    // Bit 7 moves five places per further byte: bit 27 after four, and round
    // to bit 0 after five.
    const uint8_t wrap[] = {0x80, 0, 0, 0, 0, 0};
    EXPECT_EQ(styleHash(wrap, 5), 0x08000000u);
    EXPECT_EQ(styleHash(wrap, 6), 0x1u);
    // No bytes leave the start value, which is 0.
    EXPECT_EQ(styleHash(two, 0), 0u);
}

TEST(ExportCellStyle, StyleHashCoversTheBlockButNotTheHashField) {
    ExportCellStyle a = defaultCellStyle();
    const StyleBlock block = styleBlock(a);
    EXPECT_EQ(styleHash(a), styleHash(block.data(), block.size()));
    // The copy differs only in its hash field. If that field were hashed too, storing a result
    // would change the next one.
    ExportCellStyle b = a;
    b.hash = 12345;
    EXPECT_EQ(styleHash(a), styleHash(b));
    b.borders[kBorderTop].color = 1;
    EXPECT_NE(styleHash(a), styleHash(b));
}

TEST(ExportCellStyle, FontNameIsCutAt32BytesAndZeroFilled) {
    ExportCellStyle s;
    setFontName(s, std::string(40, 'x'));
    EXPECT_EQ(fontNameOf(s), std::string(32, 'x'));
    // The byte after the 32 kept ones stays zero, so a name of full length is still terminated.
    EXPECT_EQ(s.fontName[32], '\0');
    // The shorter name goes over the longer one on purpose: leftover "x" bytes would give the same
    // font two different blocks and hashes.
    setFontName(s, "Tahoma");
    EXPECT_EQ(fontNameOf(s), "Tahoma");
    for (size_t i = 6; i < kFontNameSize; ++i) EXPECT_EQ(s.fontName[i], '\0');
}

TEST(ExportCellStyle, DefaultStyleComesFromTheEnvironmentsColours) {
    SystemColors colors;
    // A colour keeps red in its lowest byte, so rgbColor(0x10, 0x20, 0x30) is 0x302010 and the
    // shadow becomes 0x908080.
    colors.window = rgbColor(0xF0, 0xF0, 0xF0);
    colors.buttonText = rgbColor(0x10, 0x20, 0x30);
    colors.buttonShadow = rgbColor(0x80, 0x80, 0x90);
    const ExportEnvironment environment(colors, ',', 1.0);
    const ExportCellStyle& d = environment.defaultStyle();
    EXPECT_EQ(d.alignment, ExportAlignment::Center);
    EXPECT_EQ(fontNameOf(d), "Tahoma");
    EXPECT_EQ(d.fontStyle, 0);
    EXPECT_EQ(d.fontColor, 0x302010);
    EXPECT_EQ(d.fontSize, 8);
    EXPECT_EQ(d.fontCharset, 0);
    for (const ExportBorder& b : d.borders) {
        EXPECT_FALSE(b.omitted);
        EXPECT_EQ(b.width, 1);
        EXPECT_EQ(b.color, 0x908080);
    }
    EXPECT_EQ(d.brushStyle, 1);
    EXPECT_EQ(d.backColor, 0xF0F0F0);
    EXPECT_EQ(d.patternColor, 0);
    // The hash is not filled in for the default style; it stays 0 until someone stores one.
    EXPECT_EQ(d.hash, 0u);
}

TEST(ExportEnvironment, StandardLightDefaultsAndScreenFactorsBelowOneCountAsOne) {
    const ExportEnvironment standard;
    const ExportCellStyle& d = standard.defaultStyle();
    EXPECT_EQ(d.backColor, 0xFFFFFF);
    EXPECT_EQ(d.fontColor, 0);
    EXPECT_EQ(d.borders[kBorderTop].color, 0xA0A0A0);
    EXPECT_EQ(d.alignment, ExportAlignment::Center);
    EXPECT_EQ(d.fontSize, 8);
    EXPECT_EQ(standard.decimalSeparator(), '.');
    EXPECT_EQ(standard.screenFactor(), 1.0);
    EXPECT_TRUE(standard.providers().classes().empty());

    // NaN compares false with everything, so a plain "less than one" test would let it through; it
    // has to end up as 1 like the others.
    for (const double factor : {0.5, 0.0, -2.0, std::nan("")})
        EXPECT_EQ(ExportEnvironment({}, '.', factor).screenFactor(), 1.0) << factor;
    EXPECT_EQ(ExportEnvironment({}, '.', 1.25).screenFactor(), 1.25);
}

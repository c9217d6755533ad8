/*
 * Checks blank tests, trimming, upper-casing and case-blind comparison on UTF-8 literals, each
 * expectation standing alone with no shared state.
 */
#include "common/TextUtil.h"

#include <gtest/gtest.h>

using namespace sqlc::common;

TEST(TextUtil, BlankMeansOnlyCodesUpTo32) {
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank(" \r\n\t\x01"));
    EXPECT_FALSE(isBlank(" x "));
    EXPECT_EQ(trim("\r\n  a b \t"), "a b");
    EXPECT_EQ(trimLeft("  a "), "a ");
    EXPECT_EQ(trimRight("  a "), "  a");
}

TEST(TextUtil, UpperCasingIsNotTurkishLinguistic) {
    EXPECT_EQ(upper("commit"), "COMMIT");
    // Dotless ı and dotted i both become plain I, so SQL keywords such as commit keep their ASCII
    // form.
    EXPECT_EQ(upper("çğöşüıi"), "ÇĞÖŞÜII");
    // Other characters stay as they are, whole.
    EXPECT_EQ(upper("жук 😀 é"), "жук 😀 É");
    EXPECT_TRUE(equalsIgnoreCase("şehir", "ŞEHIR"));
    EXPECT_TRUE(equalsIgnoreCase("Database", "DATABASE"));
    EXPECT_FALSE(equalsIgnoreCase("Data", "DATABASE"));
}

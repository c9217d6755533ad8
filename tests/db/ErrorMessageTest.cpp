// Composition of the text of a server error from its owner path, SQL code text and status lines.
#include <gtest/gtest.h>

#include "UnknownTableError.h"
#include "db/FbClient.h"

namespace sqlc::db::detail {
namespace {

TEST(ErrorMessage, OwnerPathSqlTextAndStatusLines) {
    EXPECT_EQ(composeErrorMessage(test::kUnknownTableOwner, test::kUnknownTableSqlText,
                                  test::kUnknownTableStatus),
              test::kUnknownTableMessage);
}

// The composer adds a dot to a SQL text or status line only if it lacks one: "Unsuccessful
// execution." keeps its single dot, "Error while trying" gains one.
TEST(ErrorMessage, NoSecondDotAfterATextEndingInADot) {
    EXPECT_EQ(composeErrorMessage("Form1.PasswordDatabase", "Unsuccessful execution.",
                                  {"I/O error during \"open\" operation.", "Error while trying"}),
              "Form1.PasswordDatabase:\nUnsuccessful execution.\n"
              "I/O error during \"open\" operation.\nError while trying.\n");
}

TEST(ErrorMessage, EmptySqlTextStaysEmpty) {
    // An empty SQL text still takes its line but gets no dot, hence the two line breaks between
    // "A.B:" and "line.".
    EXPECT_EQ(composeErrorMessage("A.B", "", {"line"}), "A.B:\n\nline.\n");
}

TEST(ErrorMessage, NoStatusLines) {
    EXPECT_EQ(composeErrorMessage("A", "text", {}), "A:\ntext.\n");
}

TEST(ErrorMessage, OwnerPathJoinsNonEmptyNames) {
    // The separating dot needs a name on both sides, so an empty owner or component leaves no
    // stray dot.
    EXPECT_EQ(joinOwnerPath("Form1.FQuery", "SelectQuery"), "Form1.FQuery.SelectQuery");
    EXPECT_EQ(joinOwnerPath("", "SelectQuery"), "SelectQuery");
    EXPECT_EQ(joinOwnerPath("FQuery", ""), "FQuery");
}

TEST(ErrorMessage, LittleEndianInformationValues) {
    // The low byte comes first, so 0x34 0x12 reads as 0x1234. The sign comes from the top byte of
    // the given length: two bytes of 0xFF are -1, not 65535.
    const unsigned char b[] = {0x34, 0x12, 0xFF, 0xFF};
    EXPECT_EQ(littleEndian(b, 2), 0x1234);
    EXPECT_EQ(littleEndian(b + 2, 2), -1);
    EXPECT_EQ(littleEndian(b, 4), static_cast<int32_t>(0xFFFF1234));
}

}  // namespace
}  // namespace sqlc::db::detail

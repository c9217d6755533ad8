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

// Checks that script text is cut into the same lines whichever way it is read: by
// TextLines::split, by a ScriptReader over text, or by one over a file read in pieces. readLines
// drains a reader for both reader tests, and the results are compared with listed lines or with
// the whole text decoded and split at once. The load test covers the choice of character set and
// the error for a missing file.
struct SplitCase {
    std::string text;
    Lines lines;
};

class TextLinesSplit : public ::testing::TestWithParam<SplitCase> {};

// Every line left in a reader, asking before each whether one is left as
// the parser does.
Lines readLines(ScriptReader& reader) {
    Lines lines;
    std::string_view line;
    while (!reader.atEnd()) {
        // The break keeps a reader that promises a line but gives none from looping here for ever.
        if (!reader.nextLine(line)) {
            ADD_FAILURE() << "a line was promised";
            break;
        }
        // Copies the view into a string of its own, so the collected lines do not depend on the
        // reader's storage.
        lines.emplace_back(line);
    }
    // Asking again past the end must keep failing.
    EXPECT_FALSE(reader.nextLine(line));
    return lines;
}

TEST_P(TextLinesSplit, SplitsAtEveryKindOfLineBreak) {
    EXPECT_EQ(TextLines::split(GetParam().text), GetParam().lines);
    // A reader of the text cuts it the same way.
    ScriptReader reader = ScriptReader::fromText(GetParam().text);
    EXPECT_EQ(readLines(reader), GetParam().lines);
    // Line breaks count as bytes read: "a\r\nb" gives two letters in its lines but 4 bytes.
    EXPECT_EQ(reader.bytesRead(), GetParam().text.size());
}

// A break ends a line and does not open another: "a\r\n" is one line, "\r\n" one empty line, and
// "" none. CR LF counts once, so "\r\r\n\n" is CR, CR LF, LF and gives three empty lines.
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
    // SET NAMES, CONNECT and CREATE DATABASE switch the set for the text after them, even when the
    // clause stands on a second line. The character set of a column does not, so the last case
    // stays in 1254.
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
        // The message must name both the path and the system's reason.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos);
    }
}

TEST(ScriptReaderFile, PieceBoundariesCutNoLineBreakAndNoLetter) {
    // A file is read in pieces; whatever falls on a piece's end, its lines
    // are those of the whole file decoded at once, read as often as asked.
    const size_t piece = ScriptReader::kPiece;
    // One byte short of a piece, so the next byte is the last of the first piece: with "\r\nb" the
    // CR ends one piece and the LF starts the next. The longer letters start one or two bytes
    // earlier, so that just their final byte falls into the second piece.
    const std::string a(piece - 1, 'a');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"LF last in the piece", a + "\nb\nc"},
        {"CR LF cut by the piece", a + "\r\nb"},
        {"CR alone last in the piece", a + "\rb\r"},
        {"line longer than two pieces", std::string(2 * piece + 5, 'x') + "\r\ny"},
        {"two-byte letter cut by the piece", a + "\xC5\x9F\nİ"},
        {"three-byte letter cut by the piece", std::string(piece - 2, 'a') + "€\n€"},
        {"four-byte letter cut by the piece", std::string(piece - 3, 'a') + "\xF0\x9F\x98\x80"},
        {"not UTF-8 after the first piece", std::string(piece + 10, 'a') + "ş\n\xFE"},
        {"cut sequence at the very end", a + "\xC5"},
        {"byte-order mark", "\xEF\xBB\xBF" + a + "\nb"},
    };
    const testsupport::TempFolder folder("sqlc-reader-");
    for (const auto& c : cases) {
        const std::string file = folder.write("s.sql", c.bytes);
        ScriptReader reader = ScriptReader::fromFile(TextLines::openFile(file), file);
        // The byte \xFE, which cannot occur in UTF-8, comes after the first piece in one case, yet
        // the lines must match a decoding that saw it from the start.
        const Lines expected = TextLines::split(TextLines::decode(std::string_view(c.bytes)));
        EXPECT_EQ(readLines(reader), expected) << c.name;
        // Counts bytes of the file, byte-order mark included, not those of the decoded text.
        EXPECT_EQ(reader.bytesRead(), c.bytes.size()) << c.name;
        EXPECT_EQ(reader.size(), c.bytes.size()) << c.name;
        EXPECT_TRUE(reader.atEnd()) << c.name;
        // Rewinding a reader that has reached its end must give the same lines again, with no
        // state left from the first pass.
        reader.rewind();
        EXPECT_EQ(readLines(reader), expected) << c.name;
    }
}

}  // namespace
}  // namespace sqlc::script

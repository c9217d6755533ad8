// A blob file that another program shortens or rewrites during a script run:
// references are checked against the file as it is when their bytes are read,
// a reference past the new end is refused like any reference outside the file,
// and nothing kills the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "ScriptDbTest.h"
#include "script/ScriptError.h"
#include "script/ScriptExecutor.h"
#include "script/TextLines.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::script {
namespace {

using testsupport::valueText;

class BlobFileChangeTest : public ScriptDbTest {
  protected:
    void SetUp() override {
        ScriptDbTest::SetUp();
        for (int i = 0; i < 3 * 4096; ++i) bytes_.push_back(static_cast<char>(i * 13 % 256));
        lob_ = writeFile("data.lob", bytes_);
        runScript("CREATE TABLE PIC (ID INTEGER, IMG BLOB SUB_TYPE 0);");
    }

    void runScript(const std::string& text) { ASSERT_TRUE(run(text)); }

    // What another program leaves in the blob file.
    void replaceContent(const std::string& content) {
        ASSERT_EQ(::truncate(lob_.c_str(), 0), 0);
        std::ofstream(lob_, std::ios::binary | std::ios::in | std::ios::out) << content;
    }

    std::string hex(const std::string& b) { return valueText(common::Value(common::Bytes{b})); }

    std::string bytes_;
    std::string lob_;
};

TEST_F(BlobFileChangeTest, ChangedFileIsReadAsItIsWhenTheStatementRuns) {
    struct Case {
        std::string name;
        std::string contentBeforeSecondInsert;
        std::string reference;
        std::string expected;  // the blob stored for ID 2, or "" when refused
    };
    const std::string other(5000, 'x');
    const std::vector<Case> cases = {
        {"shortened below the reference", bytes_.substr(0, 100), "h00002000_00000400", ""},
        {"emptied", "", "h00000000_00000010", ""},
        {"shortened inside the reference", bytes_.substr(0, 4100), "h00001000_00000010", ""},
        {"shortened past the reference", bytes_.substr(0, 4100), "h00000FF0_00000010",
         bytes_.substr(0xFF0, 16)},
        {"rewritten with other bytes", other, "h00000100_00000020", other.substr(0x100, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replaceContent(bytes_);
        exec("DELETE FROM PIC");
        // Changed while the run holds the file, just before the second insert.
        exec_.onParse = [&](ParseKind, const std::string& text) {
            if (!exec_.validating() && text.find("VALUES (2,") != std::string::npos)
                replaceContent(c.contentBeforeSecondInsert);
        };
        const std::string script = "SET BLOBFILE '" + lob_ +
                                   "';\n"
                                   "INSERT INTO PIC VALUES (1, :h00000000_00000008);\n"
                                   "INSERT INTO PIC VALUES (2, :" +
                                   c.reference + ");\n";
        try {
            runScript(script);
            EXPECT_FALSE(c.expected.empty()) << "the reference was read";
            EXPECT_EQ(queryStrings("SELECT IMG FROM PIC WHERE ID = 2"),
                      (testsupport::TextRows{{hex(c.expected)}}));
        } catch (const ScriptError& e) {
            EXPECT_TRUE(c.expected.empty()) << e.what();
            EXPECT_EQ(std::string(e.what()),
                      "Blob reference \"" + c.reference + "\" lies outside of blob file \"" + lob_ +
                          "\" (" + std::to_string(c.contentBeforeSecondInsert.size()) + " bytes).");
            EXPECT_EQ(queryStrings("SELECT ID FROM PIC"), (testsupport::TextRows{{"1"}}));
        }
        EXPECT_EQ(queryStrings("SELECT IMG FROM PIC WHERE ID = 1"),
                  (testsupport::TextRows{{hex(bytes_.substr(0, 8))}}));
    }
}

}  // namespace
}  // namespace sqlc::script

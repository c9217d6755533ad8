// The editors' files: UTF-8 written and read back, legacy bytes decoded,
// files that are no text refused with the user's message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/Messages.h"
#include "core/SqlFile.h"
#include "support/Files.h"

namespace sqlc::core {
namespace {

using testsupport::readFile;
using testsupport::TempFolder;

// Bytes go through both directions here: readFile shows what lies on the disk, readSqlFile what an
// editor gets back.
TEST(SqlFile, WritesUtf8AndReadsItBack) {
    TempFolder folder;
    const std::string name = folder.file("sorgu.sql");
    // CRLF and a bare LF stand in one text, so converting line ends in either direction would
    // change it.
    const std::string text = "SELECT AD FROM KİŞİ WHERE AD = 'Şule';\r\n-- ğüşıöç\n";
    writeSqlFile(name, text);
    EXPECT_EQ(readFile(name), text);
    EXPECT_EQ(readSqlFile(name), text);
    // Writing again replaces the file whole.
    writeSqlFile(name, "SELECT 1 FROM RDB$DATABASE");
    // This text is shorter than the first one, so a write that did not cut the file would leave
    // the old tail behind.
    EXPECT_EQ(readSqlFile(name), "SELECT 1 FROM RDB$DATABASE");
}

TEST(SqlFile, DecodesWhatIsNotUtf8AsScriptsAre) {
    TempFolder folder;
    // In the second case 0xFE can occur nowhere in UTF-8 and 0xDD opens a sequence that never
    // continues, so the bytes are taken as Windows Turkish.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        // A byte-order mark is dropped.
        {"\xEF\xBB\xBFSELECT 'ş'", "SELECT 'ş'"},
        // Windows Turkish: ş is 0xFE, İ is 0xDD.
        {"SELECT '\xFE' FROM \xDD", "SELECT 'ş' FROM İ"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readSqlFile(folder.write("eski.sql", c.bytes)), c.text) << c.text;
    }
}

TEST(SqlFile, RefusesWhatIsNoTextFileInTurkish) {
    TempFolder folder;
    // The length is given because the second byte is NUL: without it the string would end after
    // one byte.
    const std::string database = folder.write("veri.fdb", std::string("\x01\x00\x39\x80", 4));
    const std::string missing = folder.file("yok.sql");
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {database, messages::notATextFile(database)},
        {missing, messages::fileNotRead(missing, messages::systemReason(ENOENT))},
        {folder.path().string(),
         messages::fileNotRead(folder.path().string(), messages::systemReason(EISDIR))},
    };
    for (const auto& c : cases) {
        try {
            readSqlFile(c.name);
            // ADD_FAILURE lets the loop go on with the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << c.name;
        } catch (const SqlFileError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // The loop takes its expected texts from these same functions, so the wording itself is pinned
    // once as a literal.
    EXPECT_EQ(messages::notATextFile("/a/veri.fdb"), "\"/a/veri.fdb\" bir metin dosyası değil.");
}

TEST(SqlFile, AFailedWriteKeepsTheOldFile) {
    TempFolder folder;
    const std::string name = folder.write("sorgu.sql", "SELECT 1");
    // The folder in this path does not exist and writeSqlFile does not create it, hence ENOENT.
    const std::string elsewhere = folder.file("klasör-yok/sorgu.sql");
    try {
        writeSqlFile(elsewhere, "SELECT 2");
        ADD_FAILURE();
    } catch (const SqlFileError& e) {
        EXPECT_EQ(e.what(), messages::fileNotCreated(elsewhere, messages::systemReason(ENOENT)));
    }
    // Permission bits do not stop root, so the check makes sense only for other users.
    if (::geteuid() != 0) {
        // Only the folder loses its write permission while the file keeps its own, so the write
        // has to fail on needing a new entry in the folder.
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        EXPECT_THROW(writeSqlFile(name, "SELECT 2"), SqlFileError);
        // Entries can be removed from a folder only with write permission on it, so it is given
        // back before the folder is cleaned up.
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
    EXPECT_EQ(readFile(name), "SELECT 1");
}

}  // namespace
}  // namespace sqlc::core

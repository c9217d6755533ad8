#include <gtest/gtest.h>
#include <sys/stat.h>

#include "export/AtomicFile.h"
#include "export/ExportTestSupport.h"

using namespace sqlc::exports;
using namespace sqlc::exporttest;

TEST(AtomicFile, CommitReplacesTheTargetAndLeavesNothingElse) {
    TempFolder dir;
    const std::string target = dir.file("rapor.txt");
    writeFile(target, "OLD");
    {
        AtomicFile f(target);
        f.write("new ");
        f.write(std::string(200000, 'x'));  // more than one buffer
        EXPECT_EQ(readFile(target), "OLD");
        f.commit();
    }
    EXPECT_EQ(readFile(target), "new " + std::string(200000, 'x'));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"rapor.txt"}));
}

TEST(AtomicFile, WithoutCommitTheTargetStaysAndTheTemporaryGoes) {
    TempFolder dir;
    const std::string target = dir.file("rapor.txt");
    writeFile(target, "OLD");
    {
        AtomicFile f(target);
        f.write("partial");
        f.finish();
    }
    EXPECT_EQ(readFile(target), "OLD");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"rapor.txt"}));
}

TEST(AtomicFile, MissingFolderIsAFileCreateError) {
    TempFolder dir;
    try {
        AtomicFile f(dir.file("yok/rapor.txt"));
        FAIL() << "created";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(e.code().value(), ENOENT);
        EXPECT_NE(std::string(e.what()).find("yok/rapor.txt"), std::string::npos);
    }
}

TEST(AtomicFile, NewFileGetsTheUsualModeAndAnExistingOneKeepsItsMode) {
    TempFolder dir;
    const mode_t mask = ::umask(022);
    {
        AtomicFile f(dir.file("new.txt"));
        f.commit();
    }
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    ::chmod(dir.file("new.txt").c_str(), 0600);
    {
        AtomicFile f(dir.file("new.txt"));
        f.commit();
    }
    ASSERT_EQ(::stat(dir.file("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::umask(mask);
}

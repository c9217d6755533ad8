// The memory file of the window: what is written is read back, a damaged or
// unreadable file gives what can be read, the list of databases keeps the
// latest first, and the file is the user's alone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/WorkMemory.h"
#include "support/Files.h"

namespace sqlc::core {
namespace {

using testsupport::TempFolder;

// The values are chosen to strain a file of name=value lines: each text holds characters that
// would end a line or look like an escape.
RememberedWork sample() {
    RememberedWork work;
    // The second path has an equals sign and a backslash of its own, so a line may be split only
    // at its first equals sign.
    work.databases = {"/veri/müşteri.fdb", "/veri/eski=yeni\\a.fdb"};
    work.windowGeometry = "AdnQywADAAAAAAFiAAAA";
    // This holds a backslash followed by the letter n as well as real line ends; the two must come
    // back as different things.
    work.sqlText = "SELECT 'a\\nb', \"Ş\"\tFROM KİŞİ;\r\n-- son\n";
    work.scriptText = "SET TERM ^ ;\n\\\\n\n";
    work.sqlZoom = 3;
    // One zoom is positive and one negative, so the sign has to survive too.
    work.scriptZoom = -2;
    return work;
}

TEST(WorkMemory, WhatIsSavedIsReadBackForTheUserAlone) {
    TempFolder folder;
    // Neither of the two folders exists yet, so save has to create them on the way.
    const std::string path = folder.file("yeni/klasör/sqlcalistir.conf");
    WorkMemory::save(path, sample());
    std::string problem;
    EXPECT_EQ(WorkMemory::load(path, &problem), sample());
    EXPECT_EQ(problem, "");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask leaves only the permission bits: 0600 is read and write for the owner, nothing for
    // group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Saved again over the old file, it keeps that.
    RememberedWork changed = sample();
    // An emptied text has to replace the saved one and be loaded as empty.
    changed.sqlText.clear();
    WorkMemory::save(path, changed);
    EXPECT_EQ(WorkMemory::load(path), changed);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A missing file is no problem: nothing was remembered yet.
    problem.clear();
    EXPECT_EQ(WorkMemory::load(folder.file("yok.conf"), &problem), RememberedWork{});
    EXPECT_EQ(problem, "");
}

TEST(WorkMemory, ADamagedOrUnreadableFileGivesWhatCanBeRead) {
    TempFolder folder;
    // In the first case three lines are left out: one without an equals sign, one with the unknown
    // escape \q, and a zoom that is no number and so stays at its default. The good lines around
    // them still count. The NUL case needs its length of 17, 15 characters plus the NUL and the
    // line end, or the string would stop at the NUL.
    const struct {
        const char* name;
        std::string bytes;
        RememberedWork expected;
    } cases[] = {
        {"bad lines", "database=/a.fdb\nno equals sign\nsql=bad \\q escape\nscript=ok\nsqlZoom=x\n",
         [] {
             RememberedWork w;
             w.databases = {"/a.fdb"};
             w.scriptText = "ok";
             return w;
         }()},
        {"not UTF-8", "sql=\xFF\xFE\nscript=\xC3\x28\n", {}},
        {"NUL bytes", std::string("database=/a.fdb\0\n", 17), {}},
        {"duplicates and blanks",
         "database=/a.fdb\ndatabase=  \ndatabase=/a.fdb\ndatabase=/b.fdb\n",
         [] {
             RememberedWork w;
             w.databases = {"/a.fdb", "/b.fdb"};
             return w;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        EXPECT_EQ(WorkMemory::load(folder.write("bozuk.conf", c.bytes), &problem), c.expected);
        // Lines left out are told; a repeated database is no damage.
        EXPECT_EQ(problem.empty(), std::string(c.name) == "duplicates and blanks") << problem;
    }
    // A folder where the file should be.
    std::filesystem::create_directory(folder.path() / "klasör.conf");
    std::string problem;
    EXPECT_EQ(WorkMemory::load(folder.file("klasör.conf"), &problem), RememberedWork{});
    EXPECT_NE(problem, "");
    // Loading from a folder only reports a problem, but saving onto one throws, since the user's
    // work would not be kept.
    EXPECT_THROW(WorkMemory::save(folder.file("klasör.conf"), sample()), std::runtime_error);
}

TEST(WorkMemory, TheLatestDatabaseComesFirstOnceAndTheListStaysShort) {
    std::vector<std::string> list;
    // Names 0 to 11 go in one by one, each to the front. With ten places, 11 down to 2 remain and
    // the two oldest fall out.
    for (int i = 0; i < 12; ++i)
        WorkMemory::rememberDatabase(list, "/v/" + std::to_string(i) + ".fdb");
    ASSERT_EQ(list.size(), WorkMemory::kMaxDatabases);
    EXPECT_EQ(list.front(), "/v/11.fdb");
    EXPECT_EQ(list.back(), "/v/2.fdb");
    // This name is already in the list, so it moves to the front and no other name is lost.
    WorkMemory::rememberDatabase(list, "/v/5.fdb");
    EXPECT_EQ(list.front(), "/v/5.fdb");
    EXPECT_EQ(std::count(list.begin(), list.end(), "/v/5.fdb"), 1);
    EXPECT_EQ(list.size(), WorkMemory::kMaxDatabases);
    // A blank name is ignored and does not push the latest one from the front.
    WorkMemory::rememberDatabase(list, " ");
    EXPECT_EQ(list.front(), "/v/5.fdb");
}

TEST(WorkMemory, TheFileIsInTheUsersConfigurationFolder) {
    // The environment belongs to the whole process, so the values are copied before the loop
    // changes them; the pointers from getenv may not outlive a setenv.
    const std::string oldConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    const struct {
        const char* config;  // nullptr: not set
        const char* home;
        const char* path;
    } cases[] = {
        {"/ayar", "/ev/ali", "/ayar/sqlcalistir/sqlcalistir.conf"},
        {nullptr, "/ev/ali", "/ev/ali/.config/sqlcalistir/sqlcalistir.conf"},
        // A relative folder does not count.
        {"ayar", "/ev/ali", "/ev/ali/.config/sqlcalistir/sqlcalistir.conf"},
        {nullptr, nullptr, ""},
    };
    // Both variables are set or removed in each round, so nothing of the case before leaks into
    // the next one.
    for (const auto& c : cases) {
        if (c.config)
            ::setenv("XDG_CONFIG_HOME", c.config, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        if (c.home)
            ::setenv("HOME", c.home, 1);
        else
            ::unsetenv("HOME");
        // The path is worked out anew at each call from the environment of that moment; with
        // neither variable set it is empty.
        EXPECT_EQ(WorkMemory::defaultPath(), c.path);
    }
    // The empty string stands for a variable that was not set, so it is removed again instead of
    // being left with an empty value.
    if (oldConfig.empty())
        ::unsetenv("XDG_CONFIG_HOME");
    else
        ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    if (oldHome.empty())
        ::unsetenv("HOME");
    else
        ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace sqlc::core

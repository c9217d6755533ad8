/*
 * Checks that a target file is either replaced whole or left as it was. AtomicFile collects what
 * is written in a temporary file beside the final file; commit renames it over that file, and
 * destruction without a commit removes it. Links are resolved and the target is examined in the
 * constructor, so a target that cannot be replaced shows up as a FileCreateError before anything
 * is written. Each test works in a TempFolder of its own and lists that folder or looks for the
 * temporary's name where leftovers matter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/CodePage.h"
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
        // More than a buffer has been written by now, so data going straight into the target would
        // already show here.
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
        // Finishing the writing is not committing: the target may change only through commit, so
        // leaving the scope here must still discard the temporary.
        f.finish();
    }
    EXPECT_EQ(readFile(target), "OLD");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"rapor.txt"}));
}

TEST(AtomicFile, MissingFolderIsAFileCreateError) {
    TempFolder dir;
    try {
        // The folder "yok" does not exist, so the constructor itself has to throw; FAIL is reached
        // only if it does not.
        AtomicFile f(dir.file("yok/rapor.txt"));
        FAIL() << "created";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(e.code().value(), ENOENT);
        EXPECT_NE(std::string(e.what()).find("yok/rapor.txt"), std::string::npos);
    }
}

TEST(AtomicFile, NewFileGetsTheUsualModeAndAnExistingOneKeepsItsMode) {
    TempFolder dir;
    // The umask is fixed so that the expected mode does not depend on who runs the test: 0666
    // without the bits of 022 gives 0644. It belongs to the whole process, so the old one is put
    // back at the end.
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
        // The file now has 0600, which the umask would not produce, so finding 0600 afterwards
        // proves that the mode was taken from the replaced file.
        AtomicFile f(dir.file("new.txt"));
        f.commit();
    }
    ASSERT_EQ(::stat(dir.file("new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::umask(mask);
}

// Replacing by renaming must not get round a file's write protection: an
// unprivileged user may not replace a read-only file even in a folder open to
// everyone. Run in a child process as such a user when the tests run as root.
TEST(AtomicFile, ReadOnlyTargetIsNotReplaced) {
    // The folder is opened to everyone so that the child can reach the file under another user id,
    // and only the file's own mode 0444 can cause the refusal.
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string target = dir.file("kilitli.txt");
    writeFile(target, "KEEP");
    ::chmod(target.c_str(), 0444);
    // The child reports through its exit code: 0 for the expected EACCES, 1 if the file was
    // replaced, 2 for another error, 3 if root could not be given up. It leaves with _exit, which
    // runs no destructors, so its copy of dir does not clean up the folder the parent still needs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root passes permission checks, so the refusal can be seen only after switching to an
        // unprivileged user id.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(3);
        try {
            AtomicFile f(target);
            f.write("NEW");
            f.commit();
            ::_exit(1);
        } catch (const FileCreateError& e) {
            ::_exit(e.code().value() == EACCES ? 0 : 2);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code has a meaning only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(target), "KEEP");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"kilitli.txt"}));
}

// A target that is a symbolic link is written through: the file at the end of
// the chain is replaced (keeping its mode) and every link stays a link.
TEST(AtomicFile, SymbolicLinksAreWrittenThrough) {
    // The first link of a case is the one that gets opened; the others continue the chain. A
    // leading "@" stands for the temporary folder, whose path is known only at run time.
    struct LinkCase {
        std::string name;
        std::vector<std::pair<std::string, std::string>> links;  // link -> what it holds
        std::string finalFile;                                   // relative to the folder
        bool finalExists;
    };
    // A relative link counts from the folder that holds the link, not from the working directory:
    // arsiv/rapor.txt holding "../gercek.txt" leads to gercek.txt in the top folder.
    const std::vector<LinkCase> cases = {
        {"relative", {{"rapor.txt", "arsiv/gercek.txt"}}, "arsiv/gercek.txt", true},
        {"relative with ..", {{"arsiv/rapor.txt", "../gercek.txt"}}, "gercek.txt", true},
        {"absolute", {{"rapor.txt", "@/arsiv/gercek.txt"}}, "arsiv/gercek.txt", true},
        {"chain",
         {{"rapor.txt", "ara.txt"}, {"ara.txt", "@/arsiv/son.txt"}},
         "arsiv/son.txt",
         true},
        {"dangling", {{"rapor.txt", "arsiv/yeni.txt"}}, "arsiv/yeni.txt", false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::filesystem::create_directory(dir.path() / "arsiv");
        const std::string finalPath = dir.file(c.finalFile);
        if (c.finalExists) {
            writeFile(finalPath, "OLD");
            ::chmod(finalPath.c_str(), 0640);
        }
        for (const auto& [link, to] : c.links) {
            // "@/arsiv/son.txt" becomes the folder's path followed by "/arsiv/son.txt"; other
            // texts go into the link unchanged.
            const std::string text = to.front() == '@' ? dir.path().string() + to.substr(1) : to;
            ASSERT_EQ(::symlink(text.c_str(), dir.file(link).c_str()), 0);
        }
        const std::string target = dir.file(c.links.front().first);
        {
            AtomicFile f(target);
            // The dangling case has no final file yet, and canonical fails on a missing path, so
            // the weak form is needed before the commit. After it the file exists and the strict
            // form serves.
            EXPECT_EQ(std::filesystem::weakly_canonical(f.destination()),
                      std::filesystem::weakly_canonical(finalPath));
            f.write("NEW");
            f.commit();
        }
        EXPECT_EQ(readFile(finalPath), "NEW");
        EXPECT_EQ(std::filesystem::canonical(finalPath), std::filesystem::canonical(target));
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE(std::filesystem::is_symlink(dir.file(link))) << link;
        struct stat st {};
        ASSERT_EQ(::stat(finalPath.c_str(), &st), 0);
        // Without an earlier file there is no mode to keep, so the dangling case is left out.
        if (c.finalExists) {
            EXPECT_EQ(st.st_mode & 0777, 0640u);
        }
        std::vector<std::string> inArchive;
        for (const auto& e : std::filesystem::directory_iterator(dir.path() / "arsiv"))
            inArchive.push_back(e.path().filename().string());
        for (const std::string& name : inArchive)
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name << " left behind";
    }
}

TEST(AtomicFile, LinkLoopIsAFileCreateErrorAndChangesNothing) {
    TempFolder dir;
    // A link may be made before the name it holds exists, which lets the two point at each other.
    // Following them never reaches a file, so the constructor must give up with ELOOP.
    ASSERT_EQ(::symlink("b.txt", dir.file("a.txt").c_str()), 0);
    ASSERT_EQ(::symlink("a.txt", dir.file("b.txt").c_str()), 0);
    try {
        AtomicFile f(dir.file("a.txt"));
        FAIL() << "created";
    } catch (const FileCreateError& e) {
        EXPECT_EQ(e.code().value(), ELOOP);
        EXPECT_NE(std::string(e.what()).find("a.txt"), std::string::npos) << e.what();
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("a.txt")));
}

// Renaming over anything but a regular file with one name would harm it: a
// device or a pipe (also behind a link) would be replaced by a regular file,
// the other names of a hard-linked file would keep the old contents.
TEST(AtomicFile, TargetsThatAreNoPlainFileAreRefusedAndStayAsTheyAre) {
    TempFolder dir;
    // Opening a pipe for writing normally waits for a reader, so a constructor that simply opened
    // its target would hang here.
    ASSERT_EQ(::mkfifo(dir.file("boru").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir.file("null.csv"));
    std::filesystem::create_symlink(dir.file("boru"), dir.file("boru.html"));
    std::filesystem::create_directory(dir.file("klasor.txt"));
    writeFile(dir.file("asil.csv"), "OLD");
    std::filesystem::create_hard_link(dir.file("asil.csv"), dir.file("ikinci.csv"));
    // Both names of the hard-linked file are refused, because the link count belongs to the file
    // and is 2 whichever name is used.
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"null.csv", "not a regular file"},   {"boru.html", "not a regular file"},
        {"boru", "not a regular file"},       {"klasor.txt", "not a regular file"},
        {"asil.csv", "other hard links"},     {"ikinci.csv", "other hard links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AtomicFile f(dir.file(c.name));
            ADD_FAILURE() << "accepted";
        } catch (const FileCreateError& e) {
            EXPECT_TRUE(e.refusal());
            const std::string what = e.what();
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            // The message must hold the name that was asked for: for null.csv it is not enough to
            // mention /dev/null.
            EXPECT_NE(what.find(c.name), std::string::npos) << what;
        }
    }
    struct stat st {};
    // Run as root, a rename over the resolved path could really replace the device, so its type is
    // checked again.
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(::lstat(dir.file("boru").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(readFile(dir.file("ikinci.csv")), "OLD");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"asil.csv", "boru", "boru.html",
                                                       "ikinci.csv", "klasor.txt", "null.csv"}));
}

// Root exporting over a user's file must leave it the user's, with its mode.
TEST(AtomicFile, ReplacedFileKeepsItsOwnerAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
    TempFolder dir;
    const std::string target = dir.file("rapor.csv");
    writeFile(target, "OLD");
    // A file newly created by root would belong to root, so finding 65534 afterwards shows that
    // the owner was carried over to the replacement.
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    {
        AtomicFile f(target);
        f.write("NEW");
        f.commit();
    }
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(target), "NEW");
}

// The temporary name is the target's with a dot before and ".tmp-XXXXXX"
// after: for a long name it is cut (at a character boundary) so that it
// stays within the system's limit.
TEST(AtomicFile, NamesUpToTheSystemsLimitWork) {
    TempFolder dir;
    // The limit depends on the file system, and pathconf gives -1 for none or an error; the check
    // stops that before the conversion to an unsigned size.
    const long limit = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 20);
    const size_t max = static_cast<size_t>(limit);
    // Each "ş" takes two bytes and the loop keeps five for "x.csv". With a limit of 255 it stops
    // at 250 bytes, which makes a name of exactly 255.
    std::string turkish;
    while (turkish.size() + 2 + 5 <= max) turkish += "ş";
    // The temporary name is 12 bytes longer than the target's. With a limit of 255, 204 bytes fit
    // uncut, while 244 make 256, one too many. For the Turkish name 243 bytes remain, which would
    // split a two-byte letter, so the cut must fall earlier.
    for (const std::string& name :
         {std::string(200, 'a') + ".csv", std::string(244 - 4, 'b') + ".csv",
          std::string(max - 4, 'c') + ".csv", turkish + "x.csv"}) {
        SCOPED_TRACE(name.size());
        writeFile(dir.file(name), "OLD");
        AtomicFile f(dir.file(name));
        // The limit applies to a single name, not to the path, so the folder part is taken off.
        const std::string temp = f.tempName().substr(f.tempName().rfind('/') + 1);
        EXPECT_LE(temp.size(), max);
        EXPECT_TRUE(sqlc::common::isValidUtf8(temp));
        f.write("NEW");
        f.commit();
        EXPECT_EQ(readFile(dir.file(name)), "NEW");
        // The AtomicFile is still alive here, so commit itself must have moved the temporary away.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{name});
        std::filesystem::remove(dir.file(name));
    }
}

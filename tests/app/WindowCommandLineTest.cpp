// The window program's command line: the database file it opens with, used
// by the first command; --help, --version and usage errors of the program
// itself, which answer without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <filesystem>

#include "WindowCommandFixture.h"
#include "app/Startup.h"
#include "common/Version.h"
#include "support/Process.h"

namespace {

using sqlc::app::parseWindowCommandLine;
using sqlc::app::WindowCommandLine;
using sqlc::testsupport::u;

struct LineCase {
    const char* name;
    QStringList args;
    bool help;
    bool version;
    QString database;
    const char* errorContains;  // nullptr: no error
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class WindowCommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(WindowCommandLineCases, Parse) {
    const LineCase& c = GetParam();
    const WindowCommandLine line = parseWindowCommandLine(c.args);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.database, c.database);
    if (c.errorContains) {
        EXPECT_TRUE(line.error.contains(u(c.errorContains))) << line.error.toStdString();
    } else {
        EXPECT_EQ(line.error, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandLineCases,
    ::testing::Values(
        LineCase{"Nothing", {}, false, false, {}, nullptr},
        LineCase{"Version", {"--version"}, false, true, {}, nullptr},
        LineCase{"ShortHelp", {"-h"}, true, false, {}, nullptr},
        // a path that is not a local file stays as typed: the server's path
        LineCase{"ServerPath", {"sunucu:/veri/ornek.fdb"}, false, false,
                 "sunucu:/veri/ornek.fdb", nullptr},
        LineCase{"AfterDoubleDash", {"--", "--yok.fdb"}, false, false, "--yok.fdb", nullptr},
        LineCase{"TwoDatabases", {"a.fdb", "b.fdb"}, false, false, "a.fdb", "Fazla argüman"},
        // the value after "=" is never echoed (it may be a password)
        LineCase{"UnknownOption", {"--parola=gizli", "a.fdb"}, false, false, "a.fdb",
                 "Bilinmeyen seçenek: \"--parola\""}),
    [](const ::testing::TestParamInfo<LineCase>& row) { return std::string(row.param.name); });

// The window over the KISI database, started with its file name relative to
// the folder the program runs in.
class WindowStartedWithDatabase : public sqlc::testsupport::WindowCommandFixture {
  protected:
    void SetUp() override {
        WindowCommandFixture::SetUp();
        previousFolder_ = QDir::currentPath();
    }
    void TearDown() override {
        QDir::setCurrent(previousFolder_);
        WindowCommandFixture::TearDown();
    }
    QString previousFolder_;
};

TEST_F(WindowStartedWithDatabase, RelativePathIsSelectedInFullAndTheFirstCommandUsesIt) {
    const std::filesystem::path database(path());
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(database.parent_path().string())));
    const WindowCommandLine line =
        parseWindowCommandLine({QString::fromStdString(database.filename().string())});
    ASSERT_EQ(line.error, QString());
    edit("FilenameEdit1")->clear();
    window_->selectDatabase(line.database);
    EXPECT_EQ(edit("FilenameEdit1")->text(), QString::fromStdString(database.string()));

    // The program's folder no longer matters once the path is in the edit.
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    runSql("SELECT AD FROM KISI ORDER BY ID");
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    EXPECT_EQ(cell(0, 0), u("Gül Şahin"));
    EXPECT_EQ(cell(1, 0), u("İsmail Çağlar"));
}

// The built program as a process; output and the exit status.
struct ProgramRun {
    int status;
    std::string output;  // standard output and error
};

ProgramRun runWindowProgram(const std::string& environment, const std::string& args) {
    const auto r = sqlc::testsupport::runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment + " " +
        sqlc::testsupport::quoted(SQLC_WINDOW_PATH) + " " + args + " 2>&1");
    return {WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1, r.out};
}

std::string sessionLocale() {
    const char* locale = std::getenv("SQLC_TEST_LOCALE");
    return std::string("LC_ALL=") + (locale && *locale ? locale : "C");
}

TEST(WindowProgram, VersionAndHelpAnswerWithoutADisplay) {
    const ProgramRun version = runWindowProgram(sessionLocale(), "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("sqlcalistir ") + sqlc::common::kVersion + "\n");

    const ProgramRun help = runWindowProgram(sessionLocale(), "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Kullanım: sqlcalistir [VERITABANI]\n", 0), 0u) << help.output;
}

TEST(WindowProgram, UsageErrorEndsWithStatusTwoBeforeTheWindowOpens) {
    const ProgramRun r =
        runWindowProgram(sessionLocale() + " QT_QPA_PLATFORM=offscreen", "a.fdb b.fdb");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("sqlcalistir: Fazla argüman"), std::string::npos) << r.output;
}

}  // namespace

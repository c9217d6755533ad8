// The window's event loop while commands run on its worker, against the
// embedded engine, offscreen:
//   (a) the longest stall of the event loop (a 5 ms timer's longest gap)
//       while a 1,000,000-row select runs and Ctrl+End fetches and shows all
//       its rows, and while a script of 20,000 INSERTs runs;
//   (b) the cost of the worker thread: the same select with all rows fetched
//       and the same script run directly on the calling thread through the
//       core (Session, SqlCommand, ScriptCommand), as the window did before.
// Median of `rounds` runs each.
//
//   QT_QPA_PLATFORM=offscreen bench_window [rounds]   (default 3)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ResultModel.h"
#include "app/Startup.h"
#include "core/DisplayFormat.h"
#include "core/ResultGrid.h"
#include "core/ScriptCommand.h"
#include "core/Session.h"
#include "core/SqlCommand.h"
#include "db/DbConnection.h"
#include "tests/support/LoopWatch.h"

namespace {

namespace fs = std::filesystem;
using namespace sqlc;

// Times the same select and script twice per round, first through a real window and then directly
// through the core, both on one freshly made database. The window half presses the buttons and
// lets waitIdle() run the event loop until the job ends, while a LoopWatch measures the stalls.
// Each half connects before its clock starts, so that only the work is compared. Times are
// reported as medians, stalls as the worst of all rounds.
const char* const kMillionRows =
    "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
    "WHERE I < 1000) SELECT A.I * 1000 + B.I AS K, 'satır ' || A.I AS T FROM N A, N B";
constexpr int kInserts = 20000;

// Takes the place of message boxes, so that no run waits for a click. An error ends the process
// with status 1, so a failed command cannot pass as a fast one.
class QuietPresenter : public core::MessagePresenter {
  public:
    void showMessage(const std::string& text) override { last = text; }
    std::string last;

  protected:
    void displayError(const std::string& text) override {
        std::fprintf(stderr, "error: %s\n", text.c_str());
        std::exit(1);
    }
};

// Runs the event loop as the program does until the window's job has ended.
void waitIdle(app::MainWindow& w) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!w.busy()) loop.quit();
    });
    poll.start();
    // A job that is already over needs no loop. Otherwise the 1 ms poll notices the end, which can
    // add about a millisecond to a window time.
    if (w.busy()) loop.exec();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values: of 4 sorted values it takes
    // v[2], the third. The vector must not be empty.
    return v[v.size() / 2];
}

std::string insertScript() {
    std::string s;
    for (int i = 0; i < kInserts; ++i)
        s += "INSERT INTO T (ID, AD) VALUES (" + std::to_string(i) + ", 'Satir " +
             std::to_string(i) + "');\n";
    // Empties the table again, so each run of the script starts from the same state, whether in
    // the window or directly. The DELETE is part of the measured time.
    return s + "DELETE FROM T;\n";
}

void freshDatabase(const std::string& path) {
    // A database left by an earlier run would otherwise be in the way of createDatabase().
    fs::remove(path);
    db::DbConnection c("Bench.Create");
    c.setDatabaseName(path);
    c.params() = {"USER 'SYSDBA'", "PASSWORD 'quillbend'", "PAGE_SIZE 8192",
                  "DEFAULT CHARACTER SET WIN1254"};
    c.createDatabase();
    c.close();
    // The table is made through a session of its own, which is shut down before any measured
    // connection opens the file.
    core::Session s;
    QuietPresenter p;
    core::CommandInputs in;
    s.connection().setDatabaseName(path);
    // Without forced writes the engine does not wait for the disk at each page, so the disk weighs
    // less in the timings.
    s.connection().setParam("force_write", "0");
    s.connection().open();
    s.transaction().start();
    core::ScriptCommand(s, p).run("CREATE TABLE T (ID INTEGER NOT NULL, AD VARCHAR(60));\n");
    s.shutdown();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const exports::ExportEnvironment environment = app::exportEnvironment();
    // atoi gives 0 for text that is no number, and max raises that to 1: "abc" runs one round, so
    // median() has a value to return.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path folder = fs::temp_directory_path() / "sqlc-bench-window";
    fs::create_directories(folder);
    const std::string path = (folder / "bench.fdb").string();
    freshDatabase(path);
    const std::string script = insertScript();

    std::vector<double> windowSelect, windowScript, directSelect, directScript;
    qint64 selectStall = 0, scriptStall = 0;
    for (int r = 0; r < rounds; ++r) {
        {
            auto presenter = std::make_unique<QuietPresenter>();
            app::MainWindow window(environment, std::move(presenter));
            window.show();
            // The widgets are found by object name and used without a null check, so renaming one
            // in the window has to be followed here.
            window.findChild<QLineEdit*>("FilenameEdit1")->setText(QString::fromStdString(path));
            window.findChild<QPlainTextEdit*>("memoSQL")->setPlainText(
                QString::fromUtf8(kMillionRows));
            window.findChild<QPlainTextEdit*>("memoScript")
                ->setPlainText(QString::fromStdString(script));
            // Connect once, outside the measurement.
            window.findChild<QPlainTextEdit*>("memoSQL")->setPlainText(
                "SELECT 1 FROM RDB$DATABASE");
            window.findChild<QPushButton*>("btnExecSQL")->click();
            waitIdle(window);
            window.findChild<QPlainTextEdit*>("memoSQL")->setPlainText(
                QString::fromUtf8(kMillionRows));
            {
                // Created just before the click and gone at the end of the block, so stalls from
                // showing the window and connecting are not counted.
                testsupport::LoopWatch watch(std::getenv("SQLC_BENCH_GAPS") ? 30 : 0);
                QElapsedTimer clock;
                clock.start();
                window.findChild<QPushButton*>("btnExecSQL")->click();
                waitIdle(window);
                if (std::getenv("SQLC_BENCH_GAPS")) std::fprintf(stderr, "select done\n");
                // What Ctrl+End asks for.
                QMetaObject::invokeMethod(window.findChild<QObject*>("Grid1"), "allRowsWanted");
                // Fetching the remaining rows is a second job after the select itself; the clock
                // and the watch run through both.
                waitIdle(window);
                windowSelect.push_back(clock.elapsed() / 1000.0);
                // The maximum over the rounds, not a median: one long stall is enough to show in
                // the result.
                selectStall = std::max(selectStall, watch.longestMs());
                // The select joins 1000 numbers with 1000 numbers, so a complete fetch has
                // 1,000,000 rows. Fewer would mean that a partial fetch was timed.
                if (window.resultModel().rowCount() != 1000000) {
                    std::fprintf(stderr, "rows: %d\n", window.resultModel().rowCount());
                    return 1;
                }
            }
            {
                testsupport::LoopWatch watch(std::getenv("SQLC_BENCH_GAPS") ? 30 : 0);
                QElapsedTimer clock;
                clock.start();
                window.findChild<QPushButton*>("btnExecScript")->click();
                waitIdle(window);
                windowScript.push_back(clock.elapsed() / 1000.0);
                scriptStall = std::max(scriptStall, watch.longestMs());
            }
            window.close();
            // Lets a job still running end before the window is destroyed at the end of the block.
            // The direct half then opens the same database without the window around.
            waitIdle(window);
        }
        {
            core::Session session;
            QuietPresenter presenter;
            core::ResultGrid grid(session.selectQuery(), core::DisplayFormat());
            session.connection().setDatabaseName(path);
            // Connecting and starting the transaction stay outside the clock, as the window's
            // first small select does above.
            session.connection().open();
            session.transaction().start();
            QElapsedTimer clock;
            clock.start();
            core::SqlCommand(session, grid, presenter).run(kMillionRows);
            // The counterpart of Ctrl+End in the window: without it the direct time would leave
            // out the rows not yet read.
            session.selectQuery().fetchAll();
            directSelect.push_back(clock.elapsed() / 1000.0);
            // Starts again from zero, so the script's time does not include the select's.
            clock.restart();
            core::ScriptCommand(session, presenter).run(script);
            directScript.push_back(clock.elapsed() / 1000.0);
            session.shutdown();
        }
    }
    // A ratio above 1 is what the window and its worker add: 2.10 s against 2.00 s directly prints
    // 1.050, just within the script's target.
    const double ws = median(windowSelect), ds = median(directSelect);
    const double wc = median(windowScript), dc = median(directScript);
    std::printf(
        "longest event-loop stall: select + fetch all 1,000,000 rows %lld ms, "
        "script of %d INSERTs %lld ms (target < 50 ms)\n",
        static_cast<long long>(selectStall), kInserts, static_cast<long long>(scriptStall));
    std::printf("select + fetch all: window %.3f s, direct %.3f s, ratio %.3f\n", ws, ds, ws / ds);
    std::printf("script:             window %.3f s, direct %.3f s, ratio %.3f (target <= 1.05)\n",
                wc, dc, wc / dc);
    return 0;
}

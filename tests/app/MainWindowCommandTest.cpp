// The window's buttons against real database files: rows in the grid, Turkish
// text through the editor, the column reset, the export buttons with the grid
// adapter, and shutdown.
#include <gtest/gtest.h>

#include <QBrush>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "WindowCommandFixture.h"
#include "app/GridViewAdapter.h"
#include "app/MainWindow.h"
#include "app/QtText.h"
#include "app/ResultModel.h"
#include "common/CodePage.h"
#include "core/GridSnapshot.h"
#include "support/FirebirdTestDb.h"
#include "support/KisiTableTest.h"
#include "support/Process.h"
#include "support/Recorders.h"

using namespace sqlc;
using testsupport::cp;
using testsupport::u;

namespace {

using testsupport::readFile;

// The tests drive the window through its widgets: a statement or script is run, then the model,
// the messages and errors held by presenter_, and files read back from disk are checked. The
// answers of dialog_ (answer, accept, chosenFilter) have to be set before the export click that
// uses them. The expected values rely on KISI starting with two rows, ID 1 and ID 2, so inserts
// use IDs from 3 up.
class MainWindowCommandTest : public testsupport::WindowCommandFixture {};

// The window of a user who chose the WIN1254 connection (SQLC_CHARSET), as a
// database whose default character set is NONE gets it.
class Win1254WindowTest : public testsupport::WindowCommandFixture {
  protected:
    // The variable is set before the base SetUp runs, so whatever that builds or connects already
    // finds WIN1254. The last argument, 1, replaces a value inherited from the environment.
    void SetUp() override {
        ::setenv("SQLC_CHARSET", "WIN1254", 1);
        WindowCommandFixture::SetUp();
    }
    // The order mirrors SetUp: the base fixture is torn down while the variable is still set.
    // Unsetting it keeps the choice from leaking into other tests of the same process, which would
    // otherwise connect with WIN1254 too.
    void TearDown() override {
        WindowCommandFixture::TearDown();
        ::unsetenv("SQLC_CHARSET");
    }
};

// The insert goes through the same editor and button as the select, so row 3 proves the text both
// ways: typed as Unicode, stored, and read back with the same Turkish letters.
TEST_F(MainWindowCommandTest, SelectShowsItsRowsAndTurkishTextRoundTrips) {
    runSql(u("INSERT INTO KISI (ID, AD) VALUES (3, 'Ağaç Işığı ÖÜ')"));
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    EXPECT_EQ(model().columnCount(), 0);
    // A statement without a result leaves the SQL page shown.
    EXPECT_EQ(window_->findChild<QWidget*>("PageControl1")->property("currentIndex").toInt(), 0);

    runSql("SELECT ID, AD, DOGUM, MAAS FROM KISI ORDER BY ID");
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    EXPECT_TRUE(presenter_->errors.empty());
    // An ASSERT rather than an EXPECT, because the cell checks below index up to column 3 and mean
    // nothing on a model with fewer columns.
    ASSERT_EQ(model().columnCount(), 4);
    EXPECT_EQ(model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "AD");
    fetchShownRows();
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(cell(0, 1), u("Gül Şahin"));
    EXPECT_EQ(cell(1, 1), u("İsmail Çağlar"));
    EXPECT_EQ(cell(2, 1), u("Ağaç Işığı ÖÜ"));
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 2), "17.05.1980");
    // NULL is drawn as a grey "(null)"; its display text, which exports and
    // copies use, stays empty.
    EXPECT_EQ(cell(1, 3), "(null)");
    // The colour is checked in both directions: row 1 has no MAAS and must be grey, while row 0
    // has one and must not be. A model that greyed everything would fail the second check.
    EXPECT_EQ(model().data(model().index(1, 3), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::gray));
    EXPECT_EQ(model().displayText(1, 3), "");
    EXPECT_NE(model().data(model().index(0, 3), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::gray));
    const auto numberAlignment =
        model().data(model().index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>();
    // Qt::Alignment is a set of flags, so only the horizontal bit is tested; a vertical flag such
    // as AlignVCenter may be combined with it.
    EXPECT_TRUE(numberAlignment & Qt::AlignRight);
    // After a select the rows are shown.
    EXPECT_EQ(window_->findChild<QWidget*>("PageControl1")->property("currentIndex").toInt(), 1);
}

// 99,856 rows: a cross join of a 316-row derived table with itself.
const char* kLargeSelect =
    "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
    "WHERE I < 316) SELECT A.I * 1000 + B.I AS K FROM N A, N B";

TEST_F(MainWindowCommandTest, RowsAreFetchedAsTheGridAsksAndAllOfThemForAnExport) {
    runSql(kLargeSelect);
    ASSERT_EQ(model().columnCount(), 1);
    // The command fetched the first batch; scrolling asks for the next.
    EXPECT_EQ(model().rowCount(), int(app::ResultModel::kFetchBatch));
    // The empty braces are an invalid QModelIndex, which stands for the root of the model. A table
    // has rows only there.
    ASSERT_TRUE(model().canFetchMore({}));
    model().fetchMore({});
    // Rows may still be on their way when fetchMore returns, so the count is read only after the
    // window is idle again.
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    EXPECT_EQ(model().rowCount(), 2 * int(app::ResultModel::kFetchBatch));
    EXPECT_TRUE(model().canFetchMore({}));

    dialog_->answer = pathIn("hepsi.txt");
    click("ExportTEXT");
    ASSERT_TRUE(presenter_->errors.empty());
    // The export itself brought in the rows the grid had not asked for: from two batches to all
    // 316 * 316 = 99,856, after which nothing is left to fetch.
    EXPECT_EQ(model().rowCount(), 316 * 316);
    EXPECT_FALSE(model().canFetchMore({}));
    const std::string text = readFile(pathIn("hepsi.txt"));
    // One line more than there are rows, 99,857, for the header line. The last row ends with a
    // newline as well, otherwise the count would be one short.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 316 * 316 + 1);
}

// The select runs first so that its result is open when the script commits. COMMIT ends the
// transaction the rows were read in, so the rows go, while the columns, which need no cursor,
// stay.
TEST_F(MainWindowCommandTest, CommitInAScriptEmptiesTheGridButKeepsItsColumns) {
    runSql("SELECT ID, AD FROM KISI");
    fetchShownRows();
    ASSERT_EQ(model().rowCount(), 2);
    memo("memoScript")->setPlainText(u("INSERT INTO KISI (ID, AD) VALUES (5, 'Beş');\nCOMMIT;\n"));
    click("btnExecScript");
    EXPECT_EQ(lastMessage(), u("Script başarıyla çalıştırıldı."));
    EXPECT_EQ(model().columnCount(), 2);
    EXPECT_EQ(model().rowCount(), 0);
    // COMMIT is the last statement, so this also shows that emptying the grid did not start a new
    // transaction.
    EXPECT_FALSE(window_->session().transaction().inTransaction());
}

TEST_F(MainWindowCommandTest, PathWithTurkishLettersIsTypedAndConnected) {
    const std::filesystem::path turkishFolder =
        folder() / std::filesystem::u8path("Müşteri Verileri");
    std::filesystem::create_directory(turkishFolder);
    // The path is held as UTF-8 here and converted for each user: cp() for the database side,
    // QString for the edit, u8path for the file system.
    const std::string utf8Path = (turkishFolder / "İşlem.fdb").string();
    testsupport::createDatabaseFile(cp(utf8Path));
    // Checked before the window is involved, so that a file created under a wrongly encoded name
    // shows up here and not as a connection failure later.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::u8path(utf8Path)));
    edit("FilenameEdit1")->setText(QString::fromUtf8(utf8Path.c_str()));
    runSql("SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    // The edit was given Unicode, yet the connection must hold the name in the code page form, the
    // same bytes the file was created with.
    EXPECT_EQ(window_->session().connection().databaseName(), cp(utf8Path));
}

TEST_F(MainWindowCommandTest, SameSelectTwiceKeepsOneSetOfColumns) {
    runSql("SELECT ID, AD FROM KISI");
    runSql("SELECT ID, AD FROM KISI");
    // Columns left over from the first run would make this 4. The names must also keep the suffix
    // 1 on the second run, since the old columns are gone before the new ones are named.
    EXPECT_EQ(model().columnCount(), 2);
    EXPECT_EQ(model().columns()[0].name, "gridViewID1");
    EXPECT_EQ(model().columns()[1].name, "gridViewAD1");
}

TEST_F(MainWindowCommandTest, FailingStatementAfterASelectLeavesTheGridEmpty) {
    runSql("SELECT ID, AD FROM KISI");
    fetchShownRows();
    ASSERT_EQ(model().rowCount(), 2);
    runSql("SELECT YOK_BOYLE FROM KISI");
    // Only the start of the message is compared; the whole text is printed when it differs.
    EXPECT_TRUE(lastMessage().startsWith("Form1.FQuery.SelectQuery:"))
        << lastMessage().toStdString();
    EXPECT_EQ(model().columnCount(), 0);
    EXPECT_EQ(model().rowCount(), 0);
    // The header view is asked as well as the model: it keeps its own section count, which goes to
    // 0 only if the model announced the change.
    EXPECT_EQ(grid()->horizontalHeader()->count(), 0);
}

TEST_F(MainWindowCommandTest, ScriptButtonRunsTheScriptPage) {
    memo("memoScript")
        ->setPlainText(u("INSERT INTO KISI (ID, AD) VALUES (7, 'Şükrü');\n"
                         "INSERT INTO KISI (ID, AD) VALUES (8, 'Çiğdem');\n"));
    click("btnExecScript");
    EXPECT_EQ(lastMessage(), u("Script başarıyla çalıştırıldı."));
    // ORDER BY makes the comparison with the fixed list valid, as SQL promises no row order
    // without it.
    EXPECT_EQ(queryStrings("SELECT AD FROM KISI WHERE ID IN (7, 8) ORDER BY ID"),
              (testsupport::TextRows{{"Şükrü"}, {"Çiğdem"}}));
}

TEST_F(MainWindowCommandTest, ExportButtonsWriteTheGridUnderTheChosenName) {
    runSql("SELECT ID, AD, DOGUM, MAAS FROM KISI ORDER BY ID");
    window_->findChild<QWidget*>("PageControl1")->setProperty("currentIndex", 1);
    const struct {
        const char* button;
        const char* extension;
    } rows[] = {{"ExportHTML", "html"},
                {"ExportXML", "xml"},
                {"ExportEXCEL", "xls"},
                {"ExportTEXT", "txt"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        // The name is given with a foreign extension, so each button has to replace it: sonuc.dat
        // becomes sonuc.html, sonuc.xml and so on. It is set again for each round, and sonuc.dat
        // itself must never appear.
        dialog_->answer = pathIn("sonuc.dat");
        click(r.button);
        EXPECT_EQ(dialog_->extension, r.extension);
        EXPECT_TRUE(std::filesystem::exists(pathIn(std::string("sonuc.") + r.extension)));
    }
    EXPECT_FALSE(std::filesystem::exists(pathIn("sonuc.dat")));
    EXPECT_TRUE(presenter_->errors.empty());
    EXPECT_EQ(readFile(pathIn("sonuc.xls")).substr(0, 4), "\xD0\xCF\x11\xE0");
    const std::string text = readFile(pathIn("sonuc.txt"));
    // The text file is written in WIN1254, not UTF-8, so the name is converted to those bytes
    // before the search.
    EXPECT_NE(text.find(testsupport::win1254("İsmail Çağlar")), std::string::npos);
    // The display text of NUMERIC(12,2) with the system locale's separators.
    const QLocale locale = QLocale::system();
    // Built from the locale instead of written out, as the result depends on the machine: a
    // Turkish locale gives 1.234,50 and a US English one 1,234.50.
    const QString amount = "1" + locale.groupSeparator() + "234" + locale.decimalPoint() + "50";
    EXPECT_NE(text.find(app::toUtf8(amount)), std::string::npos) << amount.toStdString();
}

// Reads a workbook with xlrd: one line per cell, "row col type value".
std::string readWorkbook(const std::string& file) {
    // The path is put in quotes so that a space in it does not split it into two arguments.
    return testsupport::runReader("read_xls.py", "cells '" + file + "'");
}

TEST_F(MainWindowCommandTest, ExcelButtonWritesNumbersAndDatesNatively) {
    runSql("SELECT ID, AD, DOGUM, MAAS FROM KISI ORDER BY ID");
    // The name has no extension, so the export has to add .xls itself; the reader below opens
    // tablo.xls.
    dialog_->answer = pathIn("tablo");
    click("ExportEXCEL");
    ASSERT_TRUE(presenter_->errors.empty()) << presenter_->errors[0];
    const std::string cells = readWorkbook(pathIn("tablo.xls"));
    // Sheet row 0 is the header, so the first database row is sheet row 1. The amount must arrive
    // as the number 1234.5 and the date as a date, not as the formatted text the grid shows. The
    // newline added to each expected line keeps 1.0 from matching the start of a longer value.
    for (const char* expected : {"0 0 text ID", "0 1 text AD", "1 0 number 1.0",
                                 "1 1 text Gül Şahin", "1 2 date 1980-05-17 00:00:00",
                                 "1 3 number 1234.5", "2 0 number 2.0", "2 1 text İsmail Çağlar"})
        EXPECT_NE(cells.find(std::string(expected) + "\n"), std::string::npos) << expected << "\n"
                                                                               << cells;
}

TEST_F(MainWindowCommandTest, ExcelAndTextButtonsOfferTheWorkbookAndCsvBesideTheirDefaults) {
    runSql("SELECT ID, AD, DOGUM, MAAS FROM KISI ORDER BY ID");
    // The workbook: native cells read by openpyxl.
    dialog_->answer = pathIn("tablo");
    // Filters count from 0, so 1 is the second one: xlsx for the Excel button. The value stays
    // set, and the text button further down uses it to get CSV.
    dialog_->chosenFilter = 1;
    click("ExportEXCEL");
    ASSERT_TRUE(presenter_->errors.empty()) << presenter_->errors[0];
    const std::string cells =
        testsupport::runReader("read_xlsx.py", "cells '" + pathIn("tablo.xlsx") + "'");
    for (const char* expected : {"freeze A2", "cell A1 str General ID", "cell A2 int General 1",
                                 "cell B2 str General Gül Şahin",
                                 "cell C2 datetime dd\\.mm\\.yyyy 1980-05-17T00:00:00",
                                 "cell D2 float General 1234.5"})
        EXPECT_NE(cells.find(std::string(expected) + "\n"), std::string::npos) << expected << "\n"
                                                                               << cells;
    // CSV with the separators of the session's locale, dates as the grid
    // shows them.
    dialog_->answer = pathIn("liste");
    click("ExportTEXT");
    ASSERT_TRUE(presenter_->errors.empty()) << presenter_->errors[0];
    // The list separator must differ from the decimal sign. With a decimal comma the fields are
    // split by ";" and the amount reads 1234,5; otherwise they are split by "," and it reads
    // 1234.5. Unlike the grid's text, the amount has no group separator.
    const bool comma = QLocale::system().decimalPoint() == ",";
    const std::string records = testsupport::runReader(
        "read_delimited.py",
        std::string("excel-csv '") + (comma ? ";" : ",") + "' '" + pathIn("liste.csv") + "'");
    const std::string date = std::string(model().displayText(0, 2));
    EXPECT_NE(records.find("[\"1\", \"Gül Şahin\", \"" + date + "\", \"" +
                           (comma ? "1234,5" : "1234.5") + "\"]"),
              std::string::npos)
        << records;
}

TEST_F(MainWindowCommandTest, WorkbookTooSmallForTheResultIsRefusedBeforeEveryRowIsFetched) {
    runSql(kLargeSelect);  // 99,856 rows
    dialog_->answer = pathIn("buyuk.xls");
    click("ExportEXCEL");
    // Must be an ASSERT: the next check reads errors[0], which does not exist in an empty list.
    ASSERT_EQ(presenter_->errors.size(), 1u);
    EXPECT_EQ(std::string(presenter_->errors[0]),
              "Sonuç 65.535 satırdan fazla; Excel 97-2003 (*.xls) dosyası başlık satırının "
              "altında en çok 65.535 satır alabilir. Dosya yazılmadı. Daha çok satır için Excel "
              "Çalışma Kitabı (*.xlsx) olarak kaydedin; o 1.048.575 satır alabilir.");
    // The sheet takes 65,535 rows under its header, so the row numbered 65,536 is enough to know
    // that the result does not fit. Fetching stops there although 99,856 rows exist.
    EXPECT_EQ(model().rowCount(), 65536) << "one row past the limit, not all of them";
    EXPECT_FALSE(std::filesystem::exists(pathIn("buyuk.xls")));
    // The way out the message names takes every row.
    presenter_->errors.clear();
    // The format follows from the extension in the name here, as chosenFilter is not set in this
    // test.
    dialog_->answer = pathIn("buyuk.xlsx");
    click("ExportEXCEL");
    ASSERT_TRUE(presenter_->errors.empty()) << presenter_->errors[0];
    EXPECT_EQ(model().rowCount(), 316 * 316);
    // The 99,856 rows and the header make 99,857, in the single column A.
    EXPECT_EQ(testsupport::runReader("read_xlsx.py", "rows '" + pathIn("buyuk.xlsx") + "'"),
              "rows 99857 last 99857 dimension A1:A99857\n");
}

TEST_F(MainWindowCommandTest, CancelledExportWritesNothingAndFailuresReachTheErrorDisplay) {
    runSql("SELECT ID FROM KISI");
    // The name is filled in all the same, so a missing file can only come from the cancelled
    // dialog and not from an empty name.
    dialog_->accept = false;
    dialog_->answer = pathIn("iptal.html");
    click("ExportHTML");
    EXPECT_FALSE(std::filesystem::exists(pathIn("iptal.html")));
    EXPECT_TRUE(presenter_->errors.empty());

    dialog_->accept = true;
    // The folder does not exist, so the file cannot be created. Exactly one error is expected: the
    // failure is neither swallowed nor reported twice.
    dialog_->answer = pathIn("klasor-yok/rapor.html");
    click("ExportHTML");
    EXPECT_EQ(presenter_->errors.size(), 1u);
}

TEST_F(MainWindowCommandTest, AdapterReadsOnScreenOrderWidthsAndNativeValues) {
    runSql("SELECT ID, AD, DOGUM, MAAS FROM KISI ORDER BY ID");
    QHeaderView* header = grid()->horizontalHeader();
    // moveSection takes positions on screen, while hiding and resizing take column numbers. After
    // the three calls the visible order is 3, 0, 1: MAAS, ID, AD, with DOGUM left out.
    header->moveSection(3, 0);          // MAAS first
    header->setSectionHidden(2, true);  // DOGUM hidden
    header->resizeSection(1, 150);
    app::GridViewAdapter view(*grid(), model());
    // What the export reads on the worker: the layout copied from the view.
    core::GridSnapshot adapter(view, model().grid(), window_->session().runControl(), nullptr);
    const auto cells = adapter.headerCells();
    ASSERT_EQ(cells.size(), 3u);
    // A cell keeps its column number from the model, wherever it is shown: MAAS is still 3 in
    // first place, and values and captions are asked for by that number.
    EXPECT_EQ(cells[0].column, 3);
    EXPECT_EQ(cells[1].column, 0);
    EXPECT_EQ(cells[2].column, 1);
    EXPECT_EQ(cells[2].width, 150);
    EXPECT_EQ(adapter.caption(3), "MAAS");
    EXPECT_EQ(adapter.editorKind(0), exports::GridEditorKind::Spin);
    EXPECT_EQ(adapter.editorKind(1), exports::GridEditorKind::Text);
    EXPECT_EQ(view.editorKind(2), exports::GridEditorKind::Date);
    EXPECT_EQ(adapter.editorAlignment(3), exports::GridAlignment::Right);
    ASSERT_EQ(adapter.rowCount(), 2);
    // value gives the typed content, an int32_t, a double or a string in the code page, so that an
    // export can write real numbers. displayText gives what the grid draws, such as 17.05.1980.
    EXPECT_EQ(adapter.value(0, 0), common::Value(int32_t{1}));
    EXPECT_EQ(adapter.value(0, 3), common::Value(1234.5));
    EXPECT_EQ(adapter.value(0, 1), common::Value(cp("Gül Şahin")));
    EXPECT_EQ(adapter.displayText(0, 2), "17.05.1980");
    EXPECT_EQ(adapter.headerLook(0).font.size, 8);
}

TEST_F(Win1254WindowTest, SqlWithALetterTheConnectionCannotCarryIsRefused) {
    // The statement could not carry the Cyrillic letter: it is refused
    // with a message naming the letter and its line, and nothing runs; the
    // rows of the previous select stay. A "?" typed as such runs.
    runSql("SELECT ID FROM KISI");
    // The line break puts the letter on the second line, which is the line the message has to
    // name.
    runSql(u("UPDATE KISI\nSET AD = 'Жанна' WHERE ID = 1"));
    EXPECT_EQ(lastMessage(),
              u("Satır 2: U+0416 karakteri WIN1254 karakter kümesinde yok; deyim çalıştırılmadı."));
    EXPECT_EQ(model().columnCount(), 1);
    // Read from the table and not from the grid, to show that the refused UPDATE did not change
    // the row, not even to question marks.
    EXPECT_EQ(testsupport::valueText(scalar("SELECT AD FROM KISI WHERE ID = 1")), cp("Gül Şahin"));
    runSql(u("UPDATE KISI SET AD = 'Şu?' WHERE ID = 1"));
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    EXPECT_EQ(testsupport::valueText(scalar("SELECT AD FROM KISI WHERE ID = 1")), cp("Şu?"));
}

TEST_F(Win1254WindowTest, ScriptStatementThatFailsOrIsRefusedIsSelected) {
    // A failing statement (message shown), an invalid one (no message) and one
    // with a letter WIN1254 lacks (message naming it, nothing runs): each is
    // selected in the editor.
    struct Case {
        QString script;
        QString selected;
        // The number of messages expected from this script alone; the list is cleared before each
        // case.
        size_t messages;
    };
    const QString failing = u("INSERT INTO YOK\n  VALUES (1)");
    const QString invalid = u("BOGUS STATEMENT");
    const QString cyrillic = u("INSERT INTO KISI (ID, AD) VALUES (11, 'Жанна')");
    for (const Case& c :
         {Case{u("INSERT INTO KISI (ID, AD) VALUES (10, 'On');\n-- not it\n") + failing +
                   u(";\nCOMMIT;\n"),
               failing, 1},
          Case{u("COMMIT;\n  ") + invalid + u(";\nCOMMIT;"), invalid, 0},
          Case{u("INSERT INTO KISI (ID, AD) VALUES (12, 'On iki');\n") + cyrillic + u(";"),
               cyrillic, 1}}) {
        presenter_->messages.clear();
        memo("memoScript")->setPlainText(c.script);
        click("btnExecScript");
        EXPECT_EQ(presenter_->messages.size(), c.messages) << c.script.toStdString();
        // QTextCursor separates lines of a selection with U+2029 instead of a newline. Without the
        // replacement the two-line statement would never match.
        EXPECT_EQ(memo("memoScript")->textCursor().selectedText().replace(QChar(0x2029), '\n'),
                  c.selected);
    }
    // Still holds the message of the last case, the one with the Cyrillic letter, because nothing
    // clears the list after the loop.
    EXPECT_NE(lastMessage().indexOf("U+0416"), -1) << lastMessage().toStdString();
    // The insert of ID 12 comes before the refused statement and is valid by itself. Its absence
    // shows that the refusal covers the whole script.
    EXPECT_EQ(testsupport::valueText(scalar("SELECT COUNT(*) FROM KISI WHERE ID IN (11, 12)")),
              "0");
}

TEST_F(MainWindowCommandTest, ClosingAfterAFailedScriptCommitsNothingOfIt) {
    // The first insert succeeds and the second fails, with no COMMIT between them, so row 9 is
    // pending when the window closes.
    memo("memoScript")
        ->setPlainText(
            "INSERT INTO KISI (ID, AD) VALUES (9, 'Dokuz');\nINSERT INTO YOK VALUES (1);\n");
    click("btnExecScript");
    EXPECT_EQ(presenter_->messages.size(), 1u);
    button("Button2")->click();
    // The click may return before the window has finished closing, so the test waits for it to
    // disappear before looking at the connection.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window_->isVisible(); }));
    EXPECT_FALSE(window_->session().connection().connected());
    // The window's connection is down by now, so this count sees only what was committed: 0 means
    // that closing did not save the half-run script.
    EXPECT_EQ(testsupport::valueText(scalar("SELECT COUNT(*) FROM KISI WHERE ID = 9")), "0");
}

// No statement was run, so closing has to cope with a session that was never used, without a
// message or an error.
TEST_F(MainWindowCommandTest, ClosingWithoutACommandEndsQuietly) {
    window_->close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window_->isVisible(); }));
    EXPECT_TRUE(presenter_->messages.empty());
    EXPECT_TRUE(presenter_->errors.empty());
}

}  // namespace

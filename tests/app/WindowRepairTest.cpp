// The window as a repairer uses it on a real database: a failed script leaves
// nothing half-done, an invalid one says why and where, Enter runs the page
// shown, an export asks before it replaces a file, failures come in boxes
// with an icon and the focus goes back to the field they are about; times
// show their seconds, exports stay readable under a dark palette, and their
// file errors are Turkish.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "WindowCommandFixture.h"
#include "app/QtMessagePresenter.h"
#include "app/QtSaveFileDialog.h"
#include "common/CodePage.h"
#include "support/Files.h"
#include "support/Process.h"

using namespace sqlc;
using testsupport::u;

namespace {

// Plays user scenarios against the real window and database: a test fills an editor or sets the
// dialog's answer, clicks or presses a key, waits until the window is idle, and then compares
// messages, status line, selection, focus, written files and table rows. Row checks go through
// scalar() and not through the window, so they show what the command really left in the database.
// The message box tests at the end need no database; there a timer presses the buttons, because an
// open box blocks the caller.
class WindowRepairTest : public testsupport::WindowCommandFixture {
  protected:
    // The tests use the page indexes directly: 0 holds memoSQL, 1 the result grid, 2 memoScript.
    QTabWidget* pages() { return window_->findChild<QTabWidget*>("PageControl1"); }
    // The condition is pasted into the SQL as it is, and the number comes back as text, so callers
    // compare with "0" or "1".
    std::string count(const std::string& where) {
        return std::string(
            testsupport::valueText(scalar("SELECT COUNT(*) FROM KISI WHERE " + where)));
    }
    void runScript(const QString& script) {
        memo("memoScript")->setPlainText(script);
        click("btnExecScript");
    }
    QString selectedScript() {
        // Qt separates the lines of selectedText() with U+2029 instead of a newline; without the
        // replacement a selection over several lines would never equal its source text.
        return memo("memoScript")->textCursor().selectedText().replace(QChar(0x2029), '\n');
    }
    // Whether the beginning of the editor's selection lies in its visible area.
    bool selectionStartShown(QPlainTextEdit* editor) {
        // A second cursor on the same document finds the start without moving the editor's own
        // cursor or losing its selection. cursorRect() is in viewport coordinates, hence the
        // comparison with the viewport's rect; a line cut off at the edge still counts as long as
        // its middle is visible.
        QTextCursor start(editor->document());
        start.setPosition(editor->textCursor().selectionStart());
        return editor->viewport()->rect().contains(editor->cursorRect(start).center());
    }
    QStringList lines(const QString& text) { return text.split('\n'); }
};

// The closing line of the box after a failed script; when definitions were committed on the way, a
// further sentence follows it.
const char* kRolledBack = "Script geri alındı; son COMMIT'e kadar olan değişiklikler kaldı.";

TEST_F(WindowRepairTest, FailedScriptIsRolledBackToItsLastCommitAndTheBoxSaysSo) {
    const QString failing = u("INSERT INTO YOK_TABLO VALUES (1)");
    runScript(u("INSERT INTO KISI (ID, AD) VALUES (901, 'Dokuz yüz bir');\n"
                "COMMIT;\n"
                "INSERT INTO KISI (ID, AD) VALUES (902, 'Dokuz yüz iki');\n"
                "UPDATE KISI SET AD = 'değişti' WHERE ID = 1;\n") +
              failing + ";\n");
    ASSERT_EQ(presenter_->messages.size(), 1u);
    EXPECT_EQ(presenter_->kinds.back(), core::MessageKind::failure);
    const QStringList box = lines(lastMessage());
    EXPECT_EQ(box.first(), u("Script, satır 5:"));
    EXPECT_EQ(box.last(), u(kRolledBack));
    EXPECT_NE(lastMessage().indexOf("YOK_TABLO"), -1) << lastMessage().toStdString();
    // The selection is the statement alone, without the semicolon that ends it.
    EXPECT_EQ(selectedScript(), failing);
    EXPECT_EQ(QApplication::focusWidget(), memo("memoScript"));
    // Up to the COMMIT stays; after it nothing, neither now nor after the
    // next successful command and the shutdown, which both commit.
    EXPECT_EQ(count("ID = 901"), "1");
    EXPECT_EQ(count("ID = 902"), "0");
    runSql("UPDATE KISI SET MAAS = 1 WHERE ID = 2");
    EXPECT_EQ(lastMessage(), u("SQL Kod başarıyla çalıştırıldı."));
    window_->close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !window_->isVisible(); }));
    EXPECT_EQ(count("ID = 902"), "0");
    EXPECT_EQ(std::string(testsupport::valueText(scalar("SELECT AD FROM KISI WHERE ID = 1"))),
              testsupport::cp("Gül Şahin"));
    // Shows that the later command really was committed, so the missing 902 is not just the result
    // of nothing being saved.
    EXPECT_EQ(count("MAAS = 1"), "1");
}

TEST_F(WindowRepairTest, FailureInsideAnInputFileNamesTheFileAndLineAndDefinitionsStay) {
    const std::string inner = pathIn("alt.sql");
    testsupport::writeFile(inner, "INSERT INTO KISI (ID, AD) VALUES (903, 'Üç');\n"
                                  "INSERT INTO YOK_TABLO VALUES (1);\n");
    const QString input = "INPUT '" + QString::fromStdString(inner) + "'";
    runScript(u("CREATE TABLE YENI_TABLO (A INTEGER);\n") + input + ";\n");
    ASSERT_EQ(presenter_->messages.size(), 1u);
    const QStringList box = lines(lastMessage());
    EXPECT_EQ(box.first(), u("INPUT dosyası \"") + QString::fromStdString(inner) + u("\", satır 2:"));
    // The table was committed as it was made; the box says what stayed.
    EXPECT_EQ(box.last(), u(kRolledBack) +
                              u(" Tablo, alan gibi tanım komutları (CREATE, ALTER, DROP…) "
                                "çalıştıkları anda onaylandığı için kaldı."));
    // The editor does not hold the inner file's text, so the INPUT statement that led there is
    // selected.
    EXPECT_EQ(selectedScript(), input);
    EXPECT_EQ(count("ID = 903"), "0");
    // RDB$RELATIONS is Firebird's own list of tables; a name written without quotes is stored
    // there in upper case.
    EXPECT_EQ(std::string(testsupport::valueText(scalar(
                  "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'YENI_TABLO'"))),
              "1");
}

TEST_F(WindowRepairTest, InvalidScriptSaysWhyAndWhereAndSelectsTheWholeStatement) {
    struct Case {
        const char* name;
        QString script;
        QString status;  // the beginning of the status line
        QString statusEnd;
        QString selected;
    };
    // The quote before Beş is never closed, so the semicolon and the COMMIT after it belong to the
    // string, and the statement runs to the end of the script.
    const QString unclosed = u("INSERT INTO KISI (ID, AD) VALUES (5, 'Beş);\nCOMMIT;");
    // The case with the unclosed quote starts with a valid INSERT of ID 6. If statements ran
    // before the whole script was checked, the count after the loop would find that row.
    const Case cases[] = {
        {"misspelt keyword", u("COMMIT;\nINSERTT INTO KISI (ID) VALUES (5);\nCOMMIT;\n"),
         u("Geçersiz ifade · satır 2"), "", u("INSERTT INTO KISI (ID) VALUES (5)")},
        {"unclosed quote", u("INSERT INTO KISI (ID, AD) VALUES (6, 'Altı');\n") + unclosed + "\n",
         u("Kapanmamış tırnak · satır 2"), "", unclosed},  // up to the end of the text
        {"unclosed comment", u("COMMIT;\n/* açık\nyorum"), u("Kapanmamış yorum · satır 2"), "",
         u("/* açık\nyorum")},
        {"missing INPUT file", u("COMMIT;\nINPUT 'yok.sql';\n"),
         u("INPUT dosyası açılamadı: \"yok.sql\" ("), u(") · satır 2"), u("INPUT 'yok.sql'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up over the cases; clearing them makes the emptiness check below speak for
        // this case alone.
        presenter_->messages.clear();
        pages()->setCurrentIndex(2);
        runScript(c.script);
        // No box; the status line tells, the statement is selected.
        EXPECT_TRUE(presenter_->messages.empty());
        const QString status = window_->statusText();
        EXPECT_TRUE(status.startsWith(c.status)) << status.toStdString();
        // With an empty statusEnd the same text must both begin and end the status. The INPUT case
        // gives two parts, because the reason between the parentheses is left unchecked.
        EXPECT_TRUE(status.endsWith(c.statusEnd.isEmpty() ? c.status : c.statusEnd))
            << status.toStdString();
        EXPECT_EQ(selectedScript().toStdString(), c.selected.toStdString());
        EXPECT_EQ(QApplication::focusWidget(), memo("memoScript"));
    }
    // Validation covers the whole script: nothing ran.
    EXPECT_EQ(count("ID IN (5, 6)"), "0");
}

TEST_F(WindowRepairTest, InvalidStatementFarDownIsScrolledIntoView) {
    QString script;
    for (int i = 0; i < 300; ++i)
        script += u("INSERT INTO KISI (ID, AD) VALUES (%1, 'Satır %1');\n").arg(1000 + i);
    script += u("INSERTT INTO KISI (ID) VALUES (5);\n");
    // Another 300 lines below put the wrong statement in the middle, so neither the top nor the
    // bottom of the text would show it by chance.
    for (int i = 0; i < 300; ++i) script += u("COMMIT;\n");
    runScript(script);
    EXPECT_TRUE(window_->statusText().endsWith(u("satır 301"))) << window_->statusText().toStdString();
    EXPECT_EQ(selectedScript(), u("INSERTT INTO KISI (ID) VALUES (5)"));
    EXPECT_TRUE(selectionStartShown(memo("memoScript")));
}

TEST_F(WindowRepairTest, EnterInTheFileEditRunsThePageShownAndNothingOnTheResultPage) {
    // A widget becomes the application's focus widget only while its window is active; the key
    // press below relies on that focus.
    QApplication::setActiveWindow(window_.get());
    memo("memoSQL")->setPlainText("UPDATE KISI SET AD = 'SQL' WHERE ID = 1");
    memo("memoScript")->setPlainText("UPDATE KISI SET AD = 'Script' WHERE ID = 2;");
    // The result page comes first, while neither UPDATE has run, so its count must be 0. After
    // that, page 2 changes ID 2 and page 0 changes ID 1, and each finds one row with its own text.
    const struct {
        int page;
        const char* message;  // nullptr: nothing runs
        const char* where;
    } cases[] = {{1, nullptr, "AD IN ('SQL', 'Script')"},
                 {2, "Script başarıyla çalıştırıldı.", "AD = 'Script'"},
                 {0, "SQL Kod başarıyla çalıştırıldı.", "AD = 'SQL'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        pages()->setCurrentIndex(c.page);
        // Messages are not cleared between the cases, so each one is measured against the number
        // before its key press.
        const size_t shown = presenter_->messages.size();
        edit("FilenameEdit1")->setFocus();
        QTest::keyClick(edit("FilenameEdit1"), Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitIdle(*window_));
        if (!c.message) {
            EXPECT_EQ(presenter_->messages.size(), shown);
            EXPECT_EQ(count(c.where), "0");
            continue;
        }
        ASSERT_EQ(presenter_->messages.size(), shown + 1);
        EXPECT_EQ(lastMessage(), u(c.message));
        EXPECT_EQ(count(c.where), "1");
    }
}

TEST_F(WindowRepairTest, ExportAsksBeforeReplacingTheFileItWillWrite) {
    runSql("SELECT ID, AD FROM KISI ORDER BY ID");
    testsupport::writeFile(pathIn("rapor.html"), "eski");
    // A name typed with another extension is written as .html: that file is
    // the one asked about. "No" shows the dialog again, and another name is chosen.
    dialog_->answer = pathIn("rapor.dat");
    // The first round turns rapor.dat into rapor.html, which exists, so this callback is asked. It
    // changes the next answer to "yeni" and refuses; the second round writes yeni.html, which is
    // new and raises no question. That makes two dialogs and one question.
    dialog_->onReplace = [this](const std::string&) {
        dialog_->answer = pathIn("yeni");
        return false;
    };
    click("ExportHTML");
    ASSERT_EQ(dialog_->askedToReplace, std::vector<std::string>{pathIn("rapor.html")});
    EXPECT_EQ(dialog_->shown, 2);
    EXPECT_EQ(testsupport::readFile(pathIn("rapor.html")), "eski");
    EXPECT_TRUE(std::filesystem::exists(pathIn("yeni.html")));
    // "Yes" replaces it; a new file is not asked about.
    dialog_->onReplace = nullptr;
    dialog_->answer = pathIn("rapor.html");
    click("ExportHTML");
    // The count runs over the whole test: one question from the first export and one from this
    // one. It is still 2 after baska.txt, which did not exist.
    EXPECT_EQ(dialog_->askedToReplace.size(), 2u);
    EXPECT_NE(testsupport::readFile(pathIn("rapor.html")), "eski");
    dialog_->answer = pathIn("baska.txt");
    click("ExportTEXT");
    EXPECT_EQ(dialog_->askedToReplace.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(pathIn("baska.txt")));
    EXPECT_TRUE(presenter_->errors.empty());
}

TEST_F(WindowRepairTest, FocusGoesToTheFieldTheMessageIsAbout) {
    QApplication::setActiveWindow(window_.get());
    // An empty path stands for the fixture's database, while two blanks are typed as they are. The
    // last two cases are both failures, yet one sends the focus to the SQL and the other to the
    // path, so the kind alone does not decide it.
    const struct {
        const char* name;
        QString path;
        int page;
        QString text;
        core::MessageKind kind;
        const char* focus;
    } cases[] = {
        {"no database file", "  ", 0, "SELECT 1 FROM RDB$DATABASE", core::MessageKind::warning,
         "FilenameEdit1"},
        {"no SQL", "", 0, "", core::MessageKind::warning, "memoSQL"},
        {"no script", "", 2, "", core::MessageKind::warning, "memoScript"},
        {"failed statement", "", 0, "SELECT YOK FROM KISI", core::MessageKind::failure,
         "memoSQL"},
        {"no such database", "/yok/yok.fdb", 0, "SELECT 1 FROM RDB$DATABASE",
         core::MessageKind::failure, "FilenameEdit1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit("FilenameEdit1")->setText(c.path.isEmpty() ? QString::fromStdString(path()) : c.path);
        pages()->setCurrentIndex(c.page);
        memo(c.page == 0 ? "memoSQL" : "memoScript")->setPlainText(c.text);
        // The focus starts on a button that no case expects, so a focus that is simply left alone
        // cannot pass.
        button("Button2")->setFocus();
        click(c.page == 0 ? "btnExecSQL" : "btnExecScript");
        EXPECT_EQ(presenter_->kinds.back(), c.kind);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
    }
}

// Times as a repairer must see them: 24-hour with seconds, the fraction when
// it is not zero, the same in the grid, a copy, the text-based exports and
// the workbook's number formats.
TEST_F(WindowRepairTest, TimesShowSecondsAndFractionsEverywhere) {
    // The four columns are a time without a fraction, a time stamp with four fraction digits, a
    // time with half a second, and a midnight. A fraction that is shown has four digits, so 03.5
    // becomes 03 and 5000 around the decimal sign.
    runSql("SELECT CAST('13:45:59' AS TIME) T, TIMESTAMP '2024-02-29 23:59:59.1234' TS, "
           "CAST('01:02:03.5' AS TIME) TF, TIMESTAMP '2024-03-01 00:00:00' TM FROM RDB$DATABASE");
    ASSERT_EQ(model().rowCount(), 1);
    // The decimal sign follows the system locale, so the expected texts are built with it and not
    // with a fixed comma.
    const QString comma = QLocale::system().decimalPoint();
    const QStringList shown = {"13:45:59", "29.02.2024 23:59:59" + comma + "1234",
                               "01:02:03" + comma + "5000", "01.03.2024 00:00:00"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cell(0, c), shown[c]) << c;
    // The time stamp's column is wide enough to show it whole.
    const QFontMetrics metrics(grid()->font());
    EXPECT_GT(grid()->columnWidth(1), metrics.horizontalAdvance(shown[1]));
    grid()->selectAll();
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    // A copy starts with a line of column names; cells are separated by tabs and each line ends
    // with a newline.
    EXPECT_EQ(QApplication::clipboard()->text(), "T\tTS\tTF\tTM\n" + shown.join('\t') + "\n");
    for (const char* button : {"ExportTEXT", "ExportHTML", "ExportXML"}) {
        SCOPED_TRACE(button);
        // The answer has no extension; each export adds its own, and the name of the file to read
        // is built to match.
        dialog_->answer = pathIn("saat");
        click(button);
        const std::string extension = std::string(button) == "ExportTEXT"  ? ".txt"
                                      : std::string(button) == "ExportHTML" ? ".html"
                                                                            : ".xml";
        const std::string written = testsupport::readFile(pathIn("saat" + extension));
        for (const QString& text : shown)
            EXPECT_NE(written.find(text.toStdString()), std::string::npos) << text.toStdString();
    }
    dialog_->answer = pathIn("saat.xls");
    click("ExportEXCEL");
    // The text after << is evaluated only when the assertion fails, so errors[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(presenter_->errors.empty()) << presenter_->errors[0];
    EXPECT_EQ(testsupport::runReader("read_xls.py", "formats '" + pathIn("saat.xls") + "'"),
              "format 1 0 hh:mm:ss\n"
              "format 1 1 dd\\.mm\\.yyyy hh:mm:ss.0000\n"
              "format 1 2 hh:mm:ss.0000\n"
              // A time stamp at midnight is a whole day: the built-in date format.
              "format 1 3 m/d/yy\n");
}

// A dark desktop (the tests' palette is one) must not reach the files: they
// are read on other screens and printed.
TEST_F(WindowRepairTest, ExportsAreDarkTextOnWhiteUnderADarkPalette) {
    // Under a light palette the export would be dark on white anyway, and the checks below would
    // prove nothing.
    ASSERT_LT(QApplication::palette().color(QPalette::Base).lightness(), 128);
    runSql("SELECT ID, AD FROM KISI ORDER BY ID");
    dialog_->answer = pathIn("koyu.html");
    click("ExportHTML");
    // Latin-1 turns each byte into one character, so the search works whatever the file's
    // encoding; the pattern itself is plain ASCII.
    const QString html = QString::fromLatin1(testsupport::readFile(pathIn("koyu.html")));
    // The leading space keeps the "color:" inside "background-color:" from matching as a text
    // colour. For " background-color: rgb(255,255,255)" group 1 is filled and the lightness 255
    // must be above 224; for " color: rgb(0,0,0)" group 1 is empty and 0 must be below 64.
    QRegularExpressionMatchIterator colours =
        QRegularExpression(" (background-)?color: rgb\\((\\d+),(\\d+),(\\d+)\\)").globalMatch(html);
    int seen = 0;
    while (colours.hasNext()) {
        const QRegularExpressionMatch m = colours.next();
        const QColor colour(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        if (m.captured(1).isEmpty())
            EXPECT_LT(colour.lightness(), 64) << m.captured(0).toStdString();
        else
            EXPECT_GT(colour.lightness(), 224) << m.captured(0).toStdString();
        ++seen;
    }
    // Without this, a file in which the pattern matched nothing would pass the loop unchecked.
    EXPECT_GT(seen, 0);
    dialog_->answer = pathIn("koyu.xls");
    click("ExportEXCEL");
    ASSERT_TRUE(presenter_->errors.empty()) << presenter_->errors[0];
    // Per cell: type, value, format, font colour, weight, fill. Automatic
    // colours ("none") are the reader's dark text on its white page.
    const std::string cells =
        testsupport::runReader("read_xls.py", "styled '" + pathIn("koyu.xls") + "'");
    // Finds a real cell first, so that the absence of white below cannot come from empty output.
    EXPECT_NE(cells.find("cell 1 1 1 "), std::string::npos) << cells;
    // The weight directly follows the font colour, so these texts match white letters only and not
    // a white fill.
    for (const char* light : {"FFFFFF normal", "FFFFFF bold"})
        EXPECT_EQ(cells.find(light), std::string::npos) << cells;
}

TEST_F(WindowRepairTest, ExportFileErrorsAreTurkishAndDecoded) {
    runSql("SELECT ID FROM KISI");
    // The folder is not there, so creating the file fails with ENOENT, the same code the expected
    // reason is built from.
    const std::string target = pathIn("klasör-yok/rapor.txt");
    dialog_->answer = target;
    click("ExportTEXT");
    ASSERT_EQ(presenter_->errors.size(), 1u);
    // strerror() answers in the encoding of the C locale, while the message is compared as UTF-8.
    const std::string reason = common::externalTextToUtf8(std::strerror(ENOENT));
    EXPECT_EQ(presenter_->errors[0], "\"" + target + "\" dosyası oluşturulamadı: " + reason + ".");
    // The wording comes from the C library and the locale, so the Turkish sentence is required
    // only on a Turkish system.
    if (QLocale::system().language() == QLocale::Turkish) {
        EXPECT_NE(presenter_->errors[0].find("Böyle bir dosya ya da dizin yok"), std::string::npos)
            << presenter_->errors[0];
    }
    // The mark of UTF-8 that was decoded as Latin-1 and encoded again: the ö of "klasör" is the
    // bytes C3 B6 and would turn into "Ã¶".
    EXPECT_EQ(presenter_->errors[0].find("Ã"), std::string::npos);
}

TEST_F(WindowRepairTest, EditorsShowLineNumbersAndTheCursorsLineAndColumn) {
    for (const char* name : {"memoSQL", "memoScript"}) {
        SCOPED_TRACE(name);
        QPlainTextEdit* editor = memo(name);
        pages()->setCurrentIndex(std::string(name) == "memoSQL" ? 0 : 2);
        // The helper widgets are found by names built from the editor's, such as memoSQLPosition
        // and memoSQLLineNumbers.
        auto* position = window_->findChild<QLabel*>(QString(name) + "Position");
        ASSERT_NE(position, nullptr);
        auto* numbers = editor->findChild<QWidget*>(QString(name) + "LineNumbers");
        ASSERT_NE(numbers, nullptr);
        editor->setPlainText(u("SELECT AD\nFROM KISI WHERE İD = 1"));
        // A server error's "line 2, column 17" is where the cursor says so.
        QTextCursor cursor(editor->document()->findBlockByNumber(1));
        // Blocks count from 0, so block 1 is the second line. "FROM KISI WHERE " has 16
        // characters; 16 steps from its start put the cursor before İ, which is column 17 when
        // counted from 1.
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 16);
        editor->setTextCursor(cursor);
        EXPECT_EQ(position->text(), u("Satır 2, Sütun 17"));
        EXPECT_EQ(editor->document()->characterAt(cursor.position()), u("İ").front());
        // The numbers lie left of the text, which starts after them.
        EXPECT_GT(numbers->width(), 0);
        EXPECT_GE(editor->viewport()->geometry().left(), numbers->geometry().right());
        editor->setPlainText(QString());
        EXPECT_EQ(position->text(), u("Satır 1, Sütun 1"));
    }
}

TEST_F(WindowRepairTest, ReleasingTheScrollBarAtTheBottomFetchesTheRestInTheBackground) {
    // 99,856 rows: far more than a batch.
    const char* select =
        "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
        "WHERE I < 316) SELECT A.I * 1000 + B.I AS K FROM N A, N B";
    // Released while the batch that reaching the end asked for still comes,
    // and after it came (the end has moved away from the slider then).
    for (const bool waitForTheBatch : {false, true}) {
        SCOPED_TRACE(waitForTheBatch);
        // The first round fetches everything, so the second one needs a fresh result with rows
        // still to come.
        runSql(select);
        ASSERT_TRUE(model().hasMoreRows());
        ASSERT_EQ(pages()->currentIndex(), 1);
        QScrollBar* bar = grid()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        // Stands for holding the slider with the mouse; letting go further down is what asks for
        // the remaining rows.
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        if (waitForTheBatch) {
            ASSERT_TRUE(testsupport::waitIdle(*window_));
            // The new rows have raised the maximum while the slider kept its value, so at release
            // it is no longer at the bottom, and the rest must be fetched all the same.
            EXPECT_LT(bar->value(), bar->maximum());
        }
        bar->setSliderDown(false);
        ASSERT_TRUE(testsupport::waitIdle(*window_));
        // Both sides of the join run from 1 to 316, and 316 × 316 is 99,856.
        EXPECT_EQ(model().rowCount(), 316 * 316);
        EXPECT_FALSE(model().hasMoreRows());
    }
}

TEST_F(WindowRepairTest, CtrlPageUpAndDownSwitchPagesFromAnyFieldAndCtrlYRedoes) {
    QApplication::setActiveWindow(window_.get());
    pages()->setCurrentIndex(0);
    // Each step starts on the page the one before it left, so the order matters: 0, 1, 2, 0, 2, 1,
    // 0. The third step wraps forward from the last page to the first, the fourth wraps back.
    const struct {
        const char* focus;
        Qt::Key key;
        int page;
    } steps[] = {{"memoSQL", Qt::Key_PageDown, 1},   {"Grid1", Qt::Key_PageDown, 2},
                 {"memoScript", Qt::Key_PageDown, 0}, {"FilenameEdit1", Qt::Key_PageUp, 2},
                 {"memoScript", Qt::Key_PageUp, 1},  {"Button2", Qt::Key_PageUp, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.focus);
        QWidget* field = window_->findChild<QWidget*>(step.focus);
        field->setFocus();
        QTest::keyClick(field, step.key, Qt::ControlModifier);
        EXPECT_EQ(pages()->currentIndex(), step.page);
    }
    // Ctrl+Y redoes what Ctrl+Z undid.
    QPlainTextEdit* editor = memo("memoSQL");
    pages()->setCurrentIndex(0);
    editor->setFocus();
    QTest::keyClicks(editor, "SELECT");
    // A single undo empties the editor, because letters typed in a row form one undo step.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), "");
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), "SELECT");
}

// Finds the message box the code under test opens, reads it and presses one
// of its buttons.
class BoxWatch {
  public:
    // An open message box keeps its caller waiting in an event loop of its own, so the box is
    // handled by a timer that runs inside that loop. Create the watch before the call that opens
    // the box and keep it alive until the call returns; the box must carry the button to press.
    explicit BoxWatch(QMessageBox::StandardButton press) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, press] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // Skips other windows as well as boxes that are hidden or already closed.
                if (!box || !box->isVisible()) continue;
                // Everything is copied before the click, since the box may be gone once its caller
                // continues.
                text = box->text();
                icon = box->icon();
                defaultButton = box->standardButton(box->defaultButton());
                box->button(press)->click();
            }
        });
        timer_.start();
    }
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;

  private:
    QTimer timer_;
};

TEST(WindowBoxes, FailuresAndWarningsCarryTheirIcons) {
    app::QtMessagePresenter presenter;
    const struct {
        core::MessageKind kind;
        QMessageBox::Icon icon;
    } cases[] = {{core::MessageKind::plain, QMessageBox::NoIcon},
                 {core::MessageKind::warning, QMessageBox::Warning},
                 {core::MessageKind::failure, QMessageBox::Critical}};
    for (const auto& c : cases) {
        // A new watch for each case starts with NoIcon and an empty text, so nothing read from the
        // previous box can satisfy the checks.
        BoxWatch watch(QMessageBox::Ok);
        presenter.present(c.kind, "Metin", "");
        EXPECT_EQ(watch.text, "Metin");
        EXPECT_EQ(watch.icon, c.icon);
    }
}

TEST(WindowBoxes, SaveDialogAsksWithTheFileNameAndNoAsItsDefault) {
    QWidget parent;
    app::QtSaveFileDialog dialog(&parent);
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        BoxWatch watch(answer);
        // The call returns only after the watch has pressed its button; Yes must give true and No
        // false.
        EXPECT_EQ(dialog.confirmReplace("/tmp/klasör/rapor.html"), answer == QMessageBox::Yes);
        // The question names the file without its folder.
        EXPECT_EQ(watch.text, u("\"rapor.html\" adlı dosya zaten var.\nDeğiştirmek istiyor musunuz?"));
        EXPECT_EQ(watch.defaultButton, QMessageBox::No);
    }
}

}  // namespace

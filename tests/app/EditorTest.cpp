// The editors of the SQL and script pages: SQL colours, a fixed-width font
// and zoom, find and replace, .sql files opened, saved and dropped, and a
// database file dropped on the path field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <deque>

#include "app/CodeEditor.h"
#include "app/EditorPane.h"
#include "app/FindBar.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "core/Messages.h"
#include "support/Files.h"
#include "support/Recorders.h"

using namespace sqlc;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Answers the editor's questions from a list and records them.
class ScriptedEditorDialogs : public app::EditorDialogs {
  public:
    // Each list is used up from the front, one answer per question, so a test must queue them in
    // the order in which the questions come.
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<Unsaved> unsavedAnswers;
    QStringList asked;  // "open", "save", "unsaved <file>"

    QString openFileName(QWidget*, const QString&) override {
        asked << "open";
        return next(openAnswers);
    }
    QString saveFileName(QWidget*, const QString&) override {
        asked << "save";
        return next(saveAnswers);
    }
    Unsaved askUnsaved(QWidget*, const QString& fileName) override {
        asked << "unsaved " + fileName;
        // A question the test did not queue an answer for counts as cancelled, so an unexpected
        // one leaves the text alone and still shows up in `asked`.
        if (unsavedAnswers.empty()) return Unsaved::cancel;
        const Unsaved answer = unsavedAnswers.front();
        unsavedAnswers.pop_front();
        return answer;
    }

  private:
    // Takes the first answer off the list. An empty list gives a null QString, which is also what
    // Qt's own file dialogs return when the user cancels.
    static QString next(std::deque<QString>& answers) {
        if (answers.empty()) return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class EditorTest : public ::testing::Test {
  protected:
    // Builds the real window but replaces what would wait for a user: the presenter, the save
    // dialog and the dialogs of both editor panes. The panes take the dialogs over; dialogs_ keeps
    // plain pointers in the order of the loop, memoSQL at 0 and memoScript at 1, and dialogs()
    // relies on that order.
    EditorTest() {
        auto presenter = std::make_unique<testsupport::RecordingPresenter>();
        presenter_ = presenter.get();
        window_ =
            std::make_unique<app::MainWindow>(app::exportEnvironment(), std::move(presenter),
                                              std::make_unique<testsupport::ScriptedSaveDialog>());
        for (const char* name : {"memoSQL", "memoScript"}) {
            auto dialogs = std::make_unique<ScriptedEditorDialogs>();
            dialogs_.push_back(dialogs.get());
            pane(name)->setDialogs(std::move(dialogs));
        }
        window_->show();
        // The focus checks need this: QApplication::focusWidget() gives a widget only while a
        // window of the application is active.
        QApplication::setActiveWindow(window_.get());
    }
    app::EditorPane* pane(const char* editor) {
        return window_->findChild<app::EditorPane*>(QString(editor) + "Pane");
    }
    app::CodeEditor* editor(const char* name) { return window_->findChild<app::CodeEditor*>(name); }
    // Any name other than "memoSQL" gives the second entry, so a misspelt name is not noticed
    // here.
    ScriptedEditorDialogs& dialogs(const char* editor) {
        return *dialogs_[std::string(editor) == "memoSQL" ? 0 : 1];
    }
    QTabWidget* pages() { return window_->findChild<QTabWidget*>("PageControl1"); }
    // Shows the editor's page and puts the focus into the editor.
    app::CodeEditor* showEditor(const char* name) {
        // The page comes first, as a widget on a hidden page cannot take the focus at once. The
        // SQL editor is on page 0 and the script editor on page 2.
        pages()->setCurrentIndex(std::string(name) == "memoSQL" ? 0 : 2);
        app::CodeEditor* e = editor(name);
        e->setFocus();
        return e;
    }
    // Drops local files on a widget as a file manager does.
    static void dropFiles(QWidget* target, const QStringList& paths) {
        // One data object serves both events. They hold only a pointer to it, so it has to live
        // until the drop has been handled; sendEvent returns only after that.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A target that refuses the enter event would get no drop from Qt either, so the helper
        // stops here. The ASSERT leaves only dropFiles, not the test that called it.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    testsupport::RecordingPresenter* presenter_ = nullptr;
    std::unique_ptr<app::MainWindow> window_;
    std::vector<ScriptedEditorDialogs*> dialogs_;
    testsupport::TempFolder folder_;
};

// The foreground colour of the character at `column` of line `line`.
QColor colourAt(QPlainTextEdit* editor, int line, int column) {
    // Reads the formats laid over the block's layout, where a syntax highlighter puts its colours;
    // the text's own character formats stay untouched by it. A range covers [start, start +
    // length) in UTF-16 units, not UTF-8 bytes. A column outside all ranges gives an invalid
    // QColor, which the tests take as "not coloured".
    const QTextBlock block = editor->document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length)
            return range.format.foreground().color();
    }
    return {};
}

TEST_F(EditorTest, BothEditorsColourSqlInAFixedWidthFont) {
    for (const char* name : {"memoSQL", "memoScript"}) {
        SCOPED_TRACE(name);
        app::CodeEditor* e = showEditor(name);
        const QFontMetrics metrics(e->font());
        // The letters "i" and "W" differ widely in a proportional font, so equal widths tell a
        // fixed-width one.
        EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
        EXPECT_EQ(e->font().pointSize(), app::CodeEditor::kFontPoints);
        e->setPlainText(
            u("SELECT AD, 'Şule' FROM \"KİŞİ\" /* açıklama\nsürer */ WHERE ID = 7 -- son"));
        // Columns count characters from 0. In the first line SELECT starts at 0, AD at 7, the
        // literal at 11, FROM at 18 and the quoted name at 23. Each Turkish letter here takes two
        // bytes in UTF-8, so FROM starts at byte 19: a colour placed by byte offsets would begin
        // one column late.
        const QColor keyword = colourAt(e, 0, 0);
        const QColor plain = colourAt(e, 0, 7);
        const QColor literal = colourAt(e, 0, 11);
        const QColor quoted = colourAt(e, 0, 23);
        // Column 2 of the second line lies in the comment opened on the line before, so this
        // colour is right only if the open comment is carried over the line break. The 7 stands at
        // column 20, after the comment's end.
        const QColor comment = colourAt(e, 1, 2);
        const QColor number = colourAt(e, 1, 20);
        EXPECT_TRUE(keyword.isValid());
        EXPECT_FALSE(plain.isValid());           // plain names keep the editor's colour
        EXPECT_EQ(colourAt(e, 0, 18), keyword);  // FROM, after the Turkish letters
        EXPECT_EQ(colourAt(e, 0, 32), comment);  // the comment begins on line 1
        EXPECT_EQ(colourAt(e, 1, 27), comment);  // "-- son"
        const QList<QColor> all{keyword, literal, quoted, comment, number};
        for (const QColor& c : all) {
            EXPECT_TRUE(c.isValid());
            // A count of 1 for every colour means that the five kinds are all told apart.
            EXPECT_EQ(all.count(c), 1) << c.name().toStdString();
        }
        // A light desktop gets darker colours than the tests' dark one; the
        // text is coloured again at once.
        QPalette light = e->palette();
        light.setColor(QPalette::Base, Qt::white);
        light.setColor(QPalette::Text, Qt::black);
        e->setPalette(light);
        // Lightness runs from 0 to 255, so 128 is the middle. The colours are read again after the
        // palette change, while `keyword` still holds the one from the dark palette.
        EXPECT_LT(colourAt(e, 0, 0).lightness(), 128);
        EXPECT_LT(colourAt(e, 0, 11).lightness(), 128);
        EXPECT_GT(keyword.lightness(), 128);
    }
}

TEST_F(EditorTest, CtrlWithTheWheelOrPlusAndMinusZoomsAndCtrlZeroReturns) {
    for (const char* name : {"memoSQL", "memoScript"}) {
        SCOPED_TRACE(name);
        app::CodeEditor* e = showEditor(name);
        e->setPlainText(u("SELECT 1\nFROM RDB$DATABASE"));
        const int usual = app::CodeEditor::kFontPoints;
        // Taken at the usual size, before any zoom, to compare with the width after zooming in.
        const int margin = e->lineNumberWidth();
        // Each step starts from the size the one before left, so the order matters: four steps up
        // reach usual + 4, one down gives usual + 3, and Ctrl+0 goes straight back to usual. The
        // keypad's minus then goes one below, which shows that Ctrl+0 also returns from a smaller
        // size.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int points;
        } steps[] = {
            {Qt::Key_Plus, Qt::ControlModifier, usual + 1},
            {Qt::Key_Equal, Qt::ControlModifier, usual + 2},
            // "+" of a Turkish keyboard comes with Shift; the keypad's has its own flag.
            {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, usual + 3},
            {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, usual + 4},
            {Qt::Key_Minus, Qt::ControlModifier, usual + 3},
            {Qt::Key_0, Qt::ControlModifier, usual},
            {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, usual - 1},
            {Qt::Key_0, Qt::ControlModifier, usual},
        };
        for (const auto& step : steps) {
            QTest::keyClick(e, step.key, step.modifiers);
            EXPECT_EQ(e->font().pointSize(), step.points) << step.key;
        }
        EXPECT_EQ(e->toPlainText(), u("SELECT 1\nFROM RDB$DATABASE"));  // no key typed anything
        const QPoint centre = e->viewport()->rect().center();
        for (int i = 0; i < 3; ++i) {
            // An angle delta of 120 is one notch of a usual mouse wheel, so three events make
            // three points. They go to the viewport, where a scroll area receives its wheel
            // events.
            QWheelEvent wheel(centre, e->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(e->viewport(), &wheel);
        }
        EXPECT_EQ(e->font().pointSize(), usual + 3);
        // The line numbers grow with the text and stay left of it.
        EXPECT_GT(e->lineNumberWidth(), margin);
        // The text area must begin at or right of the number column's edge; a margin not updated
        // after the zoom would let the numbers cover the text.
        EXPECT_GE(e->viewport()->geometry().left(), e->lineNumberWidth());
        QWheelEvent out(centre, e->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(e->viewport(), &out);
        EXPECT_EQ(e->font().pointSize(), usual + 2);
        // Zooming stops at a size still readable.
        for (int i = 0; i < 40; ++i) QTest::keyClick(e, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_GE(e->font().pointSize(), 4);
        QTest::keyClick(e, Qt::Key_0, Qt::ControlModifier);
    }
}

TEST_F(EditorTest, FindAndReplaceInTheEditorOfThePageShown) {
    for (const char* name : {"memoSQL", "memoScript"}) {
        SCOPED_TRACE(name);
        app::CodeEditor* e = showEditor(name);
        app::FindBar* bar = pane(name)->findBar();
        // Three matches in any case, one per line. The first starts at 15: "SELECT " takes 7
        // characters, "AD " 3 and "FROM " 5. The block number is therefore enough to tell the
        // matches apart below.
        e->setPlainText(u("SELECT AD FROM KISI;\nUPDATE KISI SET AD = 'ad' WHERE ID = 1;\nkisi"));
        // The keys work from the path field as well: the editor of the page shown.
        auto* path = window_->findChild<QLineEdit*>("FilenameEdit1");
        path->setFocus();
        QTest::keyClick(path, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar->isVisible());
        auto* findText = bar->findChild<QLineEdit*>(QString(name) + "FindText");
        auto* replaceText = bar->findChild<QLineEdit*>(QString(name) + "ReplaceText");
        ASSERT_NE(findText, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), findText);
        EXPECT_FALSE(replaceText->isVisible());
        // Typing finds as it goes, in any case by default.
        QTest::keyClicks(findText, "kisi");
        EXPECT_EQ(e->textCursor().selectionStart(), 15);
        EXPECT_EQ(e->textCursor().selectedText(), "KISI");
        // Enter and F3 go on, around the end of the text; Shift+F3 goes back.
        QTest::keyClick(findText, Qt::Key_Return);
        EXPECT_EQ(e->textCursor().blockNumber(), 1);
        QTest::keyClick(findText, Qt::Key_F3);
        EXPECT_EQ(e->textCursor().blockNumber(), 2);
        QTest::keyClick(findText, Qt::Key_F3);
        EXPECT_EQ(e->textCursor().selectionStart(), 15);
        QTest::keyClick(findText, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(e->textCursor().blockNumber(), 2);
        EXPECT_EQ(bar->result(), "");
        // Case sensitive: only the lower-case one.
        bar->findChild<QCheckBox*>(QString(name) + "FindMatchCase")->setChecked(true);
        findText->setText("ad");
        e->moveCursor(QTextCursor::Start);
        EXPECT_TRUE(bar->findNext());
        EXPECT_EQ(e->textCursor().selectedText(), "ad");
        EXPECT_EQ(e->textCursor().blockNumber(), 1);
        bar->findChild<QCheckBox*>(QString(name) + "FindMatchCase")->setChecked(false);
        findText->setText(u("yok"));
        EXPECT_FALSE(bar->findNext());
        EXPECT_EQ(bar->result(), u("Bulunamadı"));
        // Esc closes the bar (not the window's cancel) and the editor has the focus.
        QTest::keyClick(findText, Qt::Key_Escape);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), e);

        // Ctrl+H: the selection is what to find; replace one, then all as one step.
        QTextCursor word(e->document());
        // Selects characters 7 and 8, the AD after "SELECT ". Ctrl+H must take it over as the text
        // to find, in place of the "yok" left from before.
        word.setPosition(7);
        word.setPosition(9, QTextCursor::KeepAnchor);
        e->setTextCursor(word);
        QTest::keyClick(e, Qt::Key_H, Qt::ControlModifier);
        ASSERT_TRUE(replaceText->isVisible());
        EXPECT_EQ(findText->text(), "AD");
        replaceText->setText(u("SOYAD"));
        QTest::keyClick(replaceText, Qt::Key_Return);
        // Only the selected AD is replaced. The match is without regard to case again, so the next
        // one is the AD after SET on the second line, ahead of 'ad'.
        EXPECT_EQ(e->document()->findBlockByNumber(0).text(), u("SELECT SOYAD FROM KISI;"));
        EXPECT_EQ(e->textCursor().selectedText(), "AD");  // the next one, selected
        findText->setText("kisi");
        replaceText->setText(u("KİŞİ"));
        // All three are replaced, the lower-case one included, and the new text goes in as typed,
        // without following the case of what it replaces.
        EXPECT_EQ(bar->replaceAll(), 3);
        EXPECT_EQ(bar->result(), u("3 yer değiştirildi"));
        EXPECT_EQ(e->toPlainText(),
                  u("SELECT SOYAD FROM KİŞİ;\nUPDATE KİŞİ SET AD = 'ad' WHERE ID = 1;\nKİŞİ"));
        // One undo takes back all three places but leaves SOYAD, so the single replacement before
        // is a step of its own.
        e->undo();
        EXPECT_EQ(e->toPlainText(),
                  u("SELECT SOYAD FROM KISI;\nUPDATE KISI SET AD = 'ad' WHERE ID = 1;\nkisi"));
        bar->close();
    }
}

TEST_F(EditorTest, OpensAndSavesSqlFilesAskingBeforeChangesAreLost) {
    for (const char* name : {"memoSQL", "memoScript"}) {
        SCOPED_TRACE(name);
        // The editor's name is part of each file name, so the second round does not meet files the
        // first one has already written to.
        const std::string first =
            folder_.write(std::string(name) + "-birinci.sql", "SELECT 'ş' FROM RDB$DATABASE;\n");
        // The byte FE can never occur in UTF-8, so the file has to be read in the legacy code
        // page, where it is "ş". The apostrophe after it ends the hex escape in the C++ literal.
        const std::string legacy = folder_.write(std::string(name) + "-eski.sql", "SELECT '\xFE'");
        app::CodeEditor* e = showEditor(name);
        ScriptedEditorDialogs& ask = dialogs(name);
        ask.asked.clear();
        e->clear();
        // Emptying the editor may count as a change; unmarked, the editor asks for a file at once
        // instead of asking about unsaved text.
        e->document()->setModified(false);
        // Ctrl+O into an empty editor asks nothing but the file.
        ask.openAnswers = {QString::fromStdString(first)};
        QTest::keyClick(e, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(e->toPlainText(), u("SELECT 'ş' FROM RDB$DATABASE;\n"));
        EXPECT_EQ(pane(name)->fileName(), QString::fromStdString(first));
        EXPECT_EQ(window_->statusText(), u("\"%1\" açıldı").arg(QString::fromStdString(first)));
        EXPECT_EQ(ask.asked, QStringList{"open"});
        // Changed: opening another asks; "Vazgeç" keeps the text, "Kaydetme" drops it.
        QTest::keyClicks(e, "-- ");
        // Two answers for two tries, but one file name: the cancelled try must not reach the file
        // dialog, so the name is still there for the second. `asked` shows it, with two "unsaved"
        // entries and then a single "open".
        ask.unsavedAnswers = {app::EditorDialogs::Unsaved::cancel,
                              app::EditorDialogs::Unsaved::discard};
        ask.openAnswers = {QString::fromStdString(legacy)};
        QTest::keyClick(e, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(e->toPlainText(), u("-- SELECT 'ş' FROM RDB$DATABASE;\n"));
        QTest::keyClick(e, Qt::Key_O, Qt::ControlModifier);
        // A file in the legacy code page is read as a script is.
        EXPECT_EQ(e->toPlainText(), u("SELECT 'ş'"));
        EXPECT_EQ(ask.asked, (QStringList{"open", "unsaved " + QString::fromStdString(first),
                                          "unsaved " + QString::fromStdString(first), "open"}));
        // Opening is one step to undo.
        e->undo();
        EXPECT_EQ(e->toPlainText(), u("-- SELECT 'ş' FROM RDB$DATABASE;\n"));
        e->redo();
        e->moveCursor(QTextCursor::Start);
        // Ctrl+S writes UTF-8 to the file it came from, without asking.
        QTest::keyClicks(e, "-- ");
        ask.asked.clear();
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(ask.asked.isEmpty());
        // The file came in with one byte for "ş" and now holds its two UTF-8 bytes, as this test
        // source does: saving does not return to the code page.
        EXPECT_EQ(testsupport::readFile(legacy), "-- SELECT 'ş'");
        EXPECT_FALSE(e->document()->isModified());
        EXPECT_EQ(window_->statusText(),
                  u("\"%1\" kaydedildi").arg(QString::fromStdString(legacy)));
        // Ctrl+Shift+S asks for a name; a failure is told and the text stays unsaved.
        const std::string missing = folder_.file("klasör-yok/a.sql");
        e->moveCursor(QTextCursor::Start);
        QTest::keyClicks(e, "x");
        ask.saveAnswers = {QString::fromStdString(missing)};
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // An ASSERT, since back() on an empty list below would be undefined.
        ASSERT_FALSE(presenter_->messages.empty());
        EXPECT_EQ(presenter_->messages.back(),
                  core::messages::fileNotCreated(missing, core::messages::systemReason(ENOENT)));
        EXPECT_EQ(presenter_->kinds.back(), core::MessageKind::failure);
        EXPECT_TRUE(e->document()->isModified());
        // "Kaydet" when asked saves first, then opens.
        const std::string saved = folder_.file(std::string(name) + ".sql");
        ask.unsavedAnswers = {app::EditorDialogs::Unsaved::save};
        // No file name is queued, so the save must go to the file the text belongs to. That this
        // is still the legacy file shows that the failed save under another name did not change
        // it; the "x" typed before that failure is written now.
        ask.saveAnswers = {};
        ask.openAnswers = {QString::fromStdString(first)};
        EXPECT_TRUE(pane(name)->open());
        EXPECT_EQ(testsupport::readFile(legacy), "x-- SELECT 'ş'");
        EXPECT_EQ(e->toPlainText(), u("SELECT 'ş' FROM RDB$DATABASE;\n"));
        // A file that cannot be read is told; the text stays.
        ask.openAnswers = {QString::fromStdString(folder_.file("yok.sql"))};
        // The text was just opened and not changed, so no question about unsaved text comes before
        // the file dialog. The false return goes with a message, and the editor keeps what it
        // showed.
        EXPECT_FALSE(pane(name)->open());
        EXPECT_EQ(presenter_->messages.back(),
                  core::messages::fileNotRead(folder_.file("yok.sql"),
                                              core::messages::systemReason(ENOENT)));
        EXPECT_EQ(e->toPlainText(), u("SELECT 'ş' FROM RDB$DATABASE;\n"));
        // Saved under another name, the text belongs to that file from then on.
        e->clear();
        QTest::keyClicks(e, "SELECT 2");
        ask.saveAnswers = {QString::fromStdString(saved)};
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(pane(name)->fileName(), QString::fromStdString(saved));
        EXPECT_EQ(testsupport::readFile(saved), "SELECT 2");
        // The pane belonged to this file before the save under the new name; its content must stay
        // as it was written at the start.
        EXPECT_EQ(testsupport::readFile(first), "SELECT 'ş' FROM RDB$DATABASE;\n");
    }
}

TEST_F(EditorTest, DroppedFilesOpenInTheEditorAndDatabasesGoToThePathField) {
    const std::string script = folder_.write("bırak.sql", "INSERT INTO KISI VALUES (1, 'Bir');\n");
    // The length is given because the second byte is NUL, at which a string made from the bare
    // literal would end.
    const std::string database = folder_.write("veri.FDB", std::string("\x01\x00", 2));
    auto* path = window_->findChild<QLineEdit*>("FilenameEdit1");
    for (const char* name : {"memoSQL", "memoScript"}) {
        SCOPED_TRACE(name);
        app::CodeEditor* e = showEditor(name);
        e->clear();
        // Without this the drop could bring the question about unsaved text; with no answer queued
        // that counts as cancel, and the script would not open.
        e->document()->setModified(false);
        dropFiles(e->viewport(), {QString::fromStdString(script)});
        EXPECT_EQ(e->toPlainText(), u("INSERT INTO KISI VALUES (1, 'Bir');\n"));
        EXPECT_EQ(pane(name)->fileName(), QString::fromStdString(script));
        // A database file dropped on the editor is meant for the path field.
        path->clear();
        dropFiles(e->viewport(), {QString::fromStdString(database)});
        EXPECT_EQ(path->text(), QString::fromStdString(database));
        EXPECT_EQ(e->toPlainText(), u("INSERT INTO KISI VALUES (1, 'Bir');\n"));
    }
    // On the path field a dropped file replaces the path.
    path->setText("/eski/yol.fdb");
    dropFiles(path, {QString::fromStdString(database)});
    EXPECT_EQ(path->text(), QString::fromStdString(database));
    // Dropped text is still text.
    QMimeData text;
    // Only the enter event is sent: accepting it is what is checked, and the field's content is
    // not touched.
    text.setText("/baska.fdb");
    QDragEnterEvent enter(path->rect().center(), Qt::CopyAction, &text, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(path, &enter);
    EXPECT_TRUE(enter.isAccepted());
}

TEST(EditorDialogs, TheUnsavedQuestionIsTurkishWithThreeAnswers) {
    using Unsaved = app::EditorDialogs::Unsaved;
    EXPECT_EQ(app::QtEditorDialogs::filters(),
              (QStringList{u("SQL Dosyaları (*.sql)"), u("Metin Dosyaları (*.txt)"),
                           u("Tüm Dosyalar (*)")}));
    // The first case has a path with folders, but the question names only "sorgu.sql". An empty
    // file name stands for text that has no file yet and gets the other wording.
    const struct {
        const char* press;
        QString fileName;
        Unsaved answer;
        const char* text;
    } cases[] = {
        {"Kaydet", "/tmp/klasör/sorgu.sql", Unsaved::save,
         "\"sorgu.sql\" dosyasındaki değişiklikler kaydedilmedi. Kaydedilsin mi?"},
        {"Kaydetme", "", Unsaved::discard, "Düzenleyicideki metin kaydedilmedi. Kaydedilsin mi?"},
        {"Vazgeç", "", Unsaved::cancel, "Düzenleyicideki metin kaydedilmedi. Kaydedilsin mi?"},
    };
    for (const auto& c : cases) {
        QString shown;
        // askUnsaved blocks until the box is answered, so the answer has to come from within its
        // own event loop. The timer starts before the call and repeats every 10 ms, as the box may
        // not be visible at the first tick. It is local to the round and ends with it.
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                // The text is kept before the click, which closes the box; afterwards it could no
                // longer be read from here.
                shown = box->text();
                // Button texts are compared whole, so "Kaydet" does not also press "Kaydetme".
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == u(c.press)) b->click();
            }
        });
        timer.start();
        app::QtEditorDialogs dialogs;
        EXPECT_EQ(dialogs.askUnsaved(nullptr, c.fileName), c.answer) << c.press;
        EXPECT_EQ(shown, u(c.text));
    }
}

}  // namespace

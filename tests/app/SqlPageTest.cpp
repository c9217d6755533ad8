// The SQL page with several statements: the statement under the cursor or
// the selection runs, the status line says which, a selection over several
// statements is refused, and a server error's line and column are the page's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>

#include "WindowCommandFixture.h"
#include "core/Messages.h"

using namespace sqlc;
using testsupport::u;

namespace {

class SqlPageTest : public testsupport::WindowCommandFixture {
  protected:
    // Puts the cursor on a line (from 1) and column (from 1) of the SQL page.
    void placeCursor(int line, int column) {
        QPlainTextEdit* editor = memo("memoSQL");
        QTextCursor cursor(editor->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column - 1);
        editor->setTextCursor(cursor);
    }
    // Selects the first place of a text on the page.
    void select(const QString& text) {
        QPlainTextEdit* editor = memo("memoSQL");
        const int at = editor->toPlainText().indexOf(text);
        ASSERT_GE(at, 0);
        QTextCursor cursor(editor->document());
        cursor.setPosition(at);
        cursor.setPosition(at + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    QString status() const { return window_->statusText(); }
};

TEST_F(SqlPageTest, TheStatementUnderTheCursorOrTheSelectionRuns) {
    memo("memoSQL")->setPlainText(
        u("SELECT AD FROM KISI WHERE ID = 1;\n"
          "-- ';' in a comment, a literal and a name ends nothing\n"
          "UPDATE KISI SET AD = 'a;b' WHERE ID = 2;\n"
          "\n"
          "SELECT COUNT(*) AS \"SAYI;\" FROM KISI"));
    const struct {
        int line;
        int column;
        const char* column0;  // the grid's first caption, or "" for no result
        const char* status;
    } steps[] = {
        {1, 5, "AD", "1. satırdaki deyim · 1 satır · "},
        {3, 20, "", "3. satırdaki deyim · 1 satır etkilendi · "},
        // On the blank line after it: still the statement before.
        {4, 1, "", "3. satırdaki deyim · 1 satır etkilendi · "},
        {5, 1, "SAYI;", "5. satırdaki deyim · 1 satır · "},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        placeCursor(step.line, step.column);
        click("btnExecSQL");
        EXPECT_TRUE(status().startsWith(u(step.status))) << status().toStdString();
        if (*step.column0) {
            ASSERT_EQ(model().columnCount(), 1);
            EXPECT_EQ(model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                      u(step.column0));
        }
    }
    EXPECT_EQ(std::string(testsupport::valueText(scalar("SELECT AD FROM KISI WHERE ID = 2"))),
              "a;b");
    // The selection runs as selected.
    select(u("SELECT AD FROM KISI"));
    click("btnExecSQL");
    EXPECT_TRUE(status().startsWith(u("1. satırdaki seçim · "))) << status().toStdString();
    EXPECT_GT(model().rowCount(), 1);
    // Over two statements: a warning, nothing runs.
    const size_t messages = presenter_->messages.size();
    select(u("1;\n-- ';' in a comment, a literal and a name ends nothing\nUPDATE"));
    click("btnExecSQL");
    ASSERT_EQ(presenter_->messages.size(), messages + 1);
    EXPECT_EQ(presenter_->messages.back(), core::messages::selectionHoldsSeveral(2));
    EXPECT_EQ(presenter_->kinds.back(), core::MessageKind::warning);
    EXPECT_EQ(QApplication::focusWidget(), memo("memoSQL"));
}

TEST_F(SqlPageTest, OneStatementRunsWholeAsBefore) {
    // Its terminator and comments go with it; the status line names no part.
    runSql(u("-- kişiler\nSELECT AD FROM KISI;\n"));
    EXPECT_FALSE(status().contains(u("deyim"))) << status().toStdString();
    EXPECT_GT(model().rowCount(), 1);
}

TEST_F(SqlPageTest, AServersErrorNamesThePagesLineAndColumn) {
    memo("memoSQL")->setPlainText(u("SELECT AD FROM KISI;\n\n  SELECT AD FROM YOK_TABLO;"));
    placeCursor(3, 5);
    click("btnExecSQL");
    ASSERT_FALSE(presenter_->messages.empty());
    const std::string& error = presenter_->messages.back();
    EXPECT_NE(error.find("YOK_TABLO"), std::string::npos) << error;
    EXPECT_NE(error.find("line 3, column 18"), std::string::npos) << error;
    EXPECT_TRUE(status().startsWith(u("3. satırdaki deyim · Hata"))) << status().toStdString();
}

}  // namespace

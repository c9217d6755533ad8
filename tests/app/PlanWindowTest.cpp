// "Plan" and the page counts after a SQL run: the plan of the SQL page's
// statement in its box without running it, the counts of the last run in the
// status line and in the box.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include "WindowCommandFixture.h"
#include "app/TextDialog.h"

using namespace sqlc;
using testsupport::u;

namespace {

// Checks the plan request through the window's own controls. A test puts text in the editor and
// clicks the button, then reads the box, the status line and the messages recorded by the
// presenter. The box is a child of the window, looked up by object name, and it shows counts once
// a statement has run in the same window.
class PlanWindowTest : public testsupport::WindowCommandFixture {
  protected:
    app::TextDialog* planBox() { return window_->findChild<app::TextDialog*>("PlanDialog"); }
    void askPlan(const QString& sql) {
        memo("memoSQL")->setPlainText(sql);
        click("btnPlan");
    }
};

TEST_F(PlanWindowTest, PlanShowsHowTheStatementReadsWithoutRunningIt) {
    askPlan("DELETE FROM KISI WHERE ID = 1");
    ASSERT_NE(planBox(), nullptr);
    EXPECT_TRUE(planBox()->isVisible());
    const QString text = planBox()->text();
    // The index name is left open because Firebird ends its automatic primary key index names with
    // a number.
    EXPECT_TRUE(text.contains("PLAN (KISI INDEX (RDB$PRIMARY")) << text.toStdString();
    EXPECT_TRUE(text.contains(u("Ayrıntılı plan:"))) << text.toStdString();
    // No SQL ran yet: no counts are shown.
    EXPECT_FALSE(text.contains(u("Son çalıştırılan"))) << text.toStdString();
    EXPECT_EQ(window_->statusText(), u("Plan gösterildi"));
    EXPECT_TRUE(presenter_->messages.empty());
    // The delete did not run.
    runSql("SELECT COUNT(*) FROM KISI");
    // KISI starts with two rows, so 1 here would mean that asking for the plan had executed the
    // DELETE.
    EXPECT_EQ(cell(0, 0), "2");
}

TEST_F(PlanWindowTest, ASqlRunTellsItsPageCountsAndThePlanBoxRepeatsThem) {
    runSql("SELECT * FROM KISI");
    const QString status = window_->statusText();
    EXPECT_TRUE(status.startsWith(u("2 satır · "))) << status.toStdString();
    EXPECT_TRUE(status.contains(u(" okuma, "))) << status.toStdString();
    EXPECT_TRUE(status.endsWith(u(" erişim"))) << status.toStdString();
    // Reading the table touched pages of the cache.
    const qsizetype fetchesAt = status.lastIndexOf(u(" okuma, ")) + 8;
    // The 8 is the length of " okuma, ", so a status ending in "5 okuma, 12 erişim" yields "12";
    // text that is no number converts to 0 and fails the check.
    EXPECT_GT(status.mid(fetchesAt).section(' ', 0, 0).toLongLong(), 0) << status.toStdString();

    askPlan("SELECT * FROM KISI");
    const QString text = planBox()->text();
    EXPECT_TRUE(text.contains("PLAN (KISI NATURAL)")) << text.toStdString();
    // Page counts vary with the cache, so their labels are checked without values; the record
    // count is fixed at 2 by the full scan of the two rows.
    for (const char* line : {"Diskten okunan sayfa: ", "Bellekte erişilen sayfa: ",
                             "Değiştirilen sayfa: ", "Diske yazılan sayfa: ",
                             "Sırayla okunan kayıt: 2"})
        EXPECT_TRUE(text.contains(u(line))) << line << "\n" << text.toStdString();
}

TEST_F(PlanWindowTest, AStatementWithoutPlanOrWithAnErrorSaysSo) {
    askPlan("CREATE TABLE YENI (A INTEGER)");
    EXPECT_TRUE(planBox()->text().startsWith(u("Bu ifadenin planı yok")))
        << planBox()->text().toStdString();
    // The box is still open from the first request; hiding it lets the later check show that a
    // failed one does not open it.
    planBox()->hide();
    askPlan("SELECT * FROM YOK_BOYLE");
    EXPECT_FALSE(planBox()->isVisible());
    ASSERT_FALSE(presenter_->errors.empty());
    EXPECT_NE(presenter_->errors.back().find("YOK_BOYLE"), std::string::npos)
        << presenter_->errors.back();
    EXPECT_TRUE(window_->statusText().startsWith(u("Hata"))) << window_->statusText().toStdString();
}

TEST_F(PlanWindowTest, WithSeveralStatementsThePlanIsOfTheOneUnderTheCursor) {
    QPlainTextEdit* editor = memo("memoSQL");
    editor->setPlainText("SELECT * FROM KISI;\nDELETE FROM KISI WHERE ID = 1;");
    // Blocks count from 0, so block 1 is the DELETE; the SELECT above it would give a NATURAL
    // plan.
    QTextCursor cursor(editor->document()->findBlockByNumber(1));
    editor->setTextCursor(cursor);
    click("btnPlan");
    ASSERT_NE(planBox(), nullptr);
    const QString text = planBox()->text();
    EXPECT_TRUE(text.contains("PLAN (KISI INDEX (RDB$PRIMARY")) << text.toStdString();
    EXPECT_FALSE(text.contains("NATURAL")) << text.toStdString();
    EXPECT_TRUE(presenter_->messages.empty());
}

TEST_F(PlanWindowTest, PlanNeedsADatabaseAndAStatement) {
    askPlan("   ");
    EXPECT_EQ(lastMessage(), u("Çalıştırılacak SQL Kod bilgisi bulunamadı!"));
    EXPECT_FALSE(planBox()->isVisible());
}

}  // namespace

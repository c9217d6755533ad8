// The schema list beside the pages: read in the background when shown, the
// columns of a table, a double click that puts the name (quoted when it must
// be) into the SQL editor at its cursor, the definition box, and a new
// reading after a statement that defines something.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "WindowCommandFixture.h"
#include "app/SchemaPanel.h"
#include "app/TextDialog.h"

using namespace sqlc;
using testsupport::u;

namespace {

class SchemaWindowTest : public testsupport::WindowCommandFixture {
  protected:
    app::SchemaPanel* panel() { return window_->findChild<app::SchemaPanel*>("SchemaPanel"); }
    QTreeWidget* tree() { return panel()->tree(); }
    QTreeWidgetItem* tables() { return tree()->topLevelItem(0); }
    QTreeWidgetItem* table(const QString& name) {
        for (int i = 0; i < tables()->childCount(); ++i)
            if (tables()->child(i)->text(0) == name) return tables()->child(i);
        return nullptr;
    }
    void doubleClick(QTreeWidgetItem* item) {
        tree()->setCurrentItem(item);
        emit tree()->itemDoubleClicked(item, 0);
    }
};

TEST_F(SchemaWindowTest, ShownItIsReadAndANameGoesIntoTheEditorAtTheCursor) {
    const int width = window_->width();
    click("btnSchema");
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(window_->width(), width + 250);
    EXPECT_EQ(tables()->text(0), u("Tablolar (1)"));
    EXPECT_TRUE(tables()->isExpanded());
    EXPECT_EQ(tree()->topLevelItem(2)->text(0), u("Prosedürler (0)"));
    EXPECT_TRUE(window_->statusText().startsWith(
        u("Şema: 1 tablo, 0 görünüm, 0 prosedür, 0 tetikleyici, 0 üreteç")))
        << window_->statusText().toStdString();
    QTreeWidgetItem* kisi = table("KISI");
    ASSERT_NE(kisi, nullptr);
    // Columns are made when the table is opened.
    EXPECT_EQ(kisi->childCount(), 0);
    kisi->setExpanded(true);
    ASSERT_EQ(kisi->childCount(), 4);
    EXPECT_EQ(kisi->child(0)->text(0), "ID");
    EXPECT_EQ(kisi->child(0)->text(1), "INTEGER NOT NULL");
    EXPECT_EQ(kisi->child(3)->text(1), "NUMERIC(12,2)");

    memo("memoSQL")->setPlainText("SELECT  FROM KISI");
    QTextCursor cursor = memo("memoSQL")->textCursor();
    cursor.setPosition(7);
    memo("memoSQL")->setTextCursor(cursor);
    doubleClick(kisi->child(1));
    EXPECT_EQ(memo("memoSQL")->toPlainText(), "SELECT AD FROM KISI");

    // Hidden again, the window gives the room back.
    click("btnSchema");
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(window_->width(), width);
}

TEST_F(SchemaWindowTest, ADefinitionIsShownAndANewTableAppearsAfterItsStatement) {
    click("btnSchema");
    runSql(u("CREATE TABLE \"küçük tablo\" (\"değer\" INTEGER, ORDER_NO INTEGER)"));
    // The list was read again after the statement.
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    EXPECT_EQ(tables()->text(0), u("Tablolar (2)"));
    QTreeWidgetItem* small = table(u("küçük tablo"));
    ASSERT_NE(small, nullptr);
    memo("memoSQL")->clear();
    doubleClick(small);
    EXPECT_EQ(memo("memoSQL")->toPlainText(), u("\"küçük tablo\""));

    tree()->setCurrentItem(small);
    window_->findChild<QPushButton*>("SchemaDefinition")->click();
    ASSERT_TRUE(testsupport::waitIdle(*window_));
    auto* box = window_->findChild<app::TextDialog*>("DefinitionDialog");
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), u("Tanım: küçük tablo"));
    EXPECT_EQ(box->text(),
              u("CREATE TABLE \"küçük tablo\" (\n    \"değer\" INTEGER,\n    ORDER_NO INTEGER\n);\n"));
}

TEST_F(SchemaWindowTest, WithoutADatabaseTheListSaysWhatIsMissing) {
    edit("FilenameEdit1")->clear();
    button("btnSchema")->click();
    EXPECT_FALSE(window_->busy());
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), u("Önce veritabanı dosyasını seçiniz"));
    EXPECT_TRUE(presenter_->messages.empty());
}

}  // namespace

// The result grid's tools: sorting by a column's caption (Turkish letters,
// numbers, moments, NULL; the rest of a long result fetched first), the cell
// viewer for long texts and blobs, and the copy that tells NULL from empty.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "WindowCommandFixture.h"
#include "app/CellViewer.h"
#include "app/ResultGridView.h"

using namespace sqlc;
using testsupport::u;

namespace {

// Tests the result grid through the window, with real clicks and keys, against a small table that
// the fixture fills before each of its tests. A test runs a select, acts on the grid, waits until
// the window is idle where a command may run, then compares cell texts, status line, clipboard or
// the cell viewer. The viewer's hex dump is also tested alone, without a window or database.
class GridWindowTest : public testsupport::WindowCommandFixture {
  protected:
    void SetUp() override {
        WindowCommandFixture::SetUp();
        // A fatal failure in the base SetUp ends just that function, so it is checked here before
        // the database is used.
        if (HasFatalFailure()) return;
        exec("CREATE TABLE SIRA (AD VARCHAR(20), SAYI NUMERIC(9,2), ZAMAN TIMESTAMP)");
        commit();
        // Insertion order matches none of the sorted orders. Each column has one NULL, on
        // different rows: inek has no number, Irmak no moment, and the row with 9 no name.
        const char* rows[] = {
            "'zeytin', 100, '1899-12-29 18:00'", "'çam', 10.5, '2024-02-28 23:59:59'",
            "'Irmak', -2, NULL",                 "'otel', 2, '1899-12-29 06:00'",
            "'inek', NULL, '1900-01-01'",        "'İnci', 0.75, '1899-12-30 00:00'",
            "'ödev', 3, '2024-02-28 08:00'",     "NULL, 9, '1800-06-01'",
            "'cam', -10, '1980-05-17'",          "'ılık', 20, '2000-01-01'",
            "'şapka', 1.5, '1950-01-01'",        "'sabun', 7, '1899-12-31'",
        };
        for (const char* values : rows) exec(std::string("INSERT INTO SIRA VALUES (") + values + ")");
        commit();
    }
    app::ResultGridView* view() { return window_->findChild<app::ResultGridView*>("Grid1"); }
    // Clicks the middle of the caption, in viewport coordinates, as a user would. The wait matters
    // because sorting may first have to fetch rows; cells read earlier could still show the old
    // order.
    void clickCaption(int column) {
        QHeaderView* header = view()->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        ASSERT_TRUE(testsupport::waitIdle(*window_));
    }
    QStringList columnTexts(int column) {
        QStringList texts;
        for (int r = 0; r < model().rowCount(); ++r) texts << cell(r, column);
        return texts;
    }
};

TEST_F(GridWindowTest, CaptionClicksSortByTheTurkishAlphabetByValueAndByMoment) {
    runSql("SELECT AD, SAYI, ZAMAN FROM SIRA");
    const QString null = app::ResultModel::nullText();
    // Ascending puts NULL first, then c before ç, ı before i, o before ö and s before ş, ignoring
    // case: ılık comes before Irmak (l before r), and İnci before inek (c before e).
    const QStringList alphabetical{null,  u("cam"),   u("çam"),   u("ılık"),  u("Irmak"),
                                   u("İnci"), u("inek"),  u("otel"),  u("ödev"),  u("sabun"),
                                   u("şapka"), u("zeytin")};
    clickCaption(0);
    EXPECT_EQ(columnTexts(0), alphabetical);
    EXPECT_EQ(view()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(window_->statusText().endsWith(u("Sıralama: AD, artan")))
        << window_->statusText().toStdString();
    // Again: the other way round, NULL last.
    clickCaption(0);
    QStringList reversed = alphabetical;
    // An exact reversal is a fair expectation because no two names are equal, so no ties can keep
    // their order.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(columnTexts(0), reversed);
    EXPECT_TRUE(window_->statusText().endsWith(u("Sıralama: AD, azalan")));

    // Numbers by value, not by their text ("10,5" before "100" before "2"); the
    // row's other cells go along.
    clickCaption(1);
    // A new column starts ascending again although the last click sorted descending. By SAYI:
    // NULL, -10, -2, 0.75, 1.5, 2, 3, 7, 9, 10.5, 20, 100.
    EXPECT_EQ(columnTexts(0), (QStringList{u("inek"), u("cam"), u("Irmak"), u("İnci"), u("şapka"),
                                           u("otel"), u("ödev"), u("sabun"), null, u("çam"),
                                           u("ılık"), u("zeytin")}));

    // Moments, also before 1899-12-30, where 06:00 comes before 18:00.
    clickCaption(2);
    const QStringList names = columnTexts(0);
    EXPECT_EQ(names, (QStringList{u("Irmak"), null, u("otel"), u("zeytin"), u("İnci"),
                                  u("sabun"), u("inek"), u("şapka"), u("cam"), u("ılık"),
                                  u("ödev"), u("çam")}));
}

TEST_F(GridWindowTest, SortingALongResultFetchesTheRestFirst) {
    // Adds numbers 0 to 599 to the 12 rows of SetUp, 612 in all.
    exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 600) DO BEGIN "
         "INSERT INTO SIRA (AD, SAYI) VALUES ('satır ' || :I, :I); I = I + 1; END END");
    commit();
    runSql("SELECT SAYI, AD FROM SIRA");
    // The precondition of the test: with everything already fetched, the click would prove nothing
    // about fetching the rest.
    ASSERT_TRUE(model().hasMoreRows());
    clickCaption(0);
    EXPECT_FALSE(model().hasMoreRows());
    ASSERT_EQ(model().rowCount(), 612);
    EXPECT_EQ(cell(0, 0), app::ResultModel::nullText());  // inek's
    clickCaption(0);
    // Descending, the largest number is 599 from the loop, well above the 100 of zeytin. A sort of
    // just the first rows fetched could miss it.
    EXPECT_EQ(cell(0, 1), u("satır 599"));
    EXPECT_TRUE(window_->statusText().startsWith(u("612 satır")))
        << window_->statusText().toStdString();
    // Copy follows the order shown.
    view()->selectionModel()->select(model().index(0, 1), QItemSelectionModel::ClearAndSelect);
    // One cell is not a whole column, so no caption precedes it.
    EXPECT_EQ(view()->selectionText(), u("satır 599\n"));
}

TEST_F(GridWindowTest, CopyTellsNullFromEmptyWhenAskedAndTheUsualCopyStaysAsItWas) {
    // One row with the cases that are easily confused: NULL, an empty text, the word NULL as text,
    // a text containing the separator, and a number.
    runSql("SELECT CAST(NULL AS VARCHAR(5)), '', 'NULL', 'a\tb', 1 FROM RDB$DATABASE");
    view()->selectAll();
    // Whole columns: the captions come first.
    const QString plain = view()->selectionText();
    const QString distinct = view()->selectionText(true);
    // In the usual form NULL and the empty text both become empty fields, while the text with a
    // tab is quoted so that it stays one field.
    EXPECT_TRUE(plain.endsWith("\t\tNULL\t\"a\tb\"\t1\n")) << plain.toStdString();
    // Here a bare NULL means the value, and quotes mark texts: "" is the empty one and "NULL" the
    // word.
    EXPECT_TRUE(distinct.endsWith("NULL\t\"\"\t\"NULL\"\t\"a\tb\"\t1\n")) << distinct.toStdString();
    // Ctrl+Shift+C puts the distinct form on the clipboard, Ctrl+C the usual one.
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), distinct);
    QTest::keyClick(view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), plain);
}

TEST_F(GridWindowTest, TheViewerShowsABlobAsPictureAndHexAndALongTextWhole) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // Turkish letters make characters and bytes differ: 3035 characters, of which seven take two
    // bytes in UTF-8, give 3042 bytes.
    const QString longText = u("Çok uzun bir not: ") + QString(3000, 'x') + u("\nson satır ğüşiöç");
    exec("CREATE TABLE BELGE (RESIM BLOB SUB_TYPE BINARY, NOTU BLOB SUB_TYPE TEXT)");
    commit();
    exec("INSERT INTO BELGE VALUES (x'" + png.toHex().toStdString() + "', '" +
         longText.toStdString() + "')");
    commit();
    runSql("SELECT RESIM, NOTU FROM BELGE");

    view()->setFocus();
    view()->setCurrentIndex(model().index(0, 0));
    QTest::keyClick(view(), Qt::Key_Return);
    auto* viewer = window_->findChild<app::CellViewer*>("CellViewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), u("RESIM · satır 1"));
    auto* pages = viewer->findChild<QTabWidget*>("CellViewerPages");
    EXPECT_EQ(pages->currentIndex(), 2);  // the picture
    EXPECT_EQ(viewer->findChild<QLabel*>("CellViewerSize")->text(),
              u("%1 bayt · resim 4 × 3").arg(png.size()));
    EXPECT_EQ(viewer->findChild<QLabel*>("CellViewerPicture")->pixmap().size(), QSize(4, 3));
    const QString hex = viewer->findChild<QPlainTextEdit*>("CellViewerHex")->toPlainText();
    // The eight bytes are the PNG signature. In the text column 89 and the last four are
    // unprintable and become dots, hence .PNG.... below.
    EXPECT_TRUE(hex.startsWith("00000000  89 50 4E 47 0D 0A 1A 0A  ")) << hex.toStdString();
    EXPECT_TRUE(hex.contains("|.PNG....")) << hex.toStdString();

    // A double click on the text cell shows it whole, on the text page.
    const QRect cellRect = view()->visualRect(model().index(0, 1));
    // visualRect is relative to the viewport, so the mouse events go there. The viewer and pages
    // found earlier are checked again, so the open viewer must be reused for the second cell.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellRect.center());
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_EQ(viewer->windowTitle(), u("NOTU · satır 1"));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(viewer->findChild<QPlainTextEdit*>("CellViewerText")->toPlainText(), longText);
    EXPECT_EQ(viewer->findChild<QLabel*>("CellViewerSize")->text(),
              u("%1 karakter · %2 bayt").arg(longText.size()).arg(longText.toUtf8().size()));
}

TEST(CellViewerHex, LinesOfSixteenBytesAndALimit) {
    // 18 bytes, two more than a line holds: the second line starts at offset 10 hex, pads its
    // missing bytes so the text column stays aligned, and shows the unprintable 01 as a dot.
    const std::string bytes = "ABCDEFGHIJKLMNOPQ\x01";
    EXPECT_EQ(app::CellViewer::hexDump(bytes),
              "00000000  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50  |ABCDEFGHIJKLMNOP|\n"
              "00000010  51 01                                             |Q.|\n");
    // With a limit of 2 the dump stops after 41 42, and a closing line gives both the bytes shown
    // and the full size.
    EXPECT_EQ(app::CellViewer::hexDump(bytes, 2),
              u("00000000  41 42                                             |AB|\n"
                "… ilk 2 bayt gösteriliyor, toplam 18 bayt\n"));
}

}  // namespace

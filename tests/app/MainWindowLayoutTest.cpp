// The window's controls: names, texts, positions and sizes, pictures, tab
// order, minimum size and what moves when the window grows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "app/FileNameEdit.h"
#include "app/GridViewAdapter.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/Version.h"
#include "export/ExportCellStyle.h"
#include "support/Recorders.h"

using sqlc::app::MainWindow;

namespace {

// The literals with Turkish letters are UTF-8, so they are decoded explicitly before being
// compared with Qt's Unicode strings.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Every test gets a new window, already shown, and finds the controls by object name. The names
// are therefore part of what is tested: renaming a control fails these tests even if it looks the
// same.
class MainWindowLayoutTest : public ::testing::Test {
  protected:
    // The recording presenter and the scripted save dialog take the place of real ones, so no
    // dialog can block the run. The window is shown because Qt settles the layouts then; before
    // that the geometries would not be the final ones.
    MainWindowLayoutTest()
        : window_(sqlc::app::exportEnvironment(),
                  std::make_unique<sqlc::testsupport::RecordingPresenter>(),
                  std::make_unique<sqlc::testsupport::ScriptedSaveDialog>()) {
        window_.show();
    }
    template <class W = QWidget>
    W* child(const char* name) {
        // Finds a descendant at any depth that matches both the name and the type W. ASSERT cannot
        // be used in a function that returns a value, so a missing control is recorded as a
        // failure and null is returned; the loops over names test for that and go on with the next
        // one.
        W* w = window_.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    MainWindow window_;
};

TEST_F(MainWindowLayoutTest, WindowTitleSizeAndFont) {
    EXPECT_EQ(window_.objectName(), "Form1");
    EXPECT_EQ(window_.windowTitle(),
              u("ZEM.k Veltora - SQL Çalıştırma Programı ") + sqlc::common::kVersion);
    EXPECT_EQ(window_.size(), QSize(497, 423));
    // The window opens at its minimum size, so it can grow but not shrink.
    EXPECT_EQ(window_.minimumSize(), QSize(497, 423));
    EXPECT_EQ(window_.font().family(), "Tahoma");
    EXPECT_EQ(window_.font().pointSize(), 8);
}

// The numbers fit together at 497 by 423: a margin of 5 on each side leaves a width of 487. Panel2
// ends at 5 + 107 = 112, where the pages start; they end at 112 + 273 = 385, where Panel1 starts;
// and that ends at 418, again 5 above the bottom edge. A change to one height therefore moves the
// rows below it.
TEST_F(MainWindowLayoutTest, ControlsSitWhereTheLayoutPutsThem) {
    const struct {
        const char* name;
        QRect geometry;  // relative to the parent
    } rows[] = {
        {"Panel2", QRect(5, 5, 487, 107)},         {"FilenameEdit1", QRect(135, 75, 349, 21)},
        {"PageControl1", QRect(5, 112, 487, 273)}, {"Panel1", QRect(5, 385, 487, 33)},
        {"Button2", QRect(344, 8, 143, 25)},       {"btnExecSQL", QRect(4, 8, 143, 25)},
        {"ExportHTML", QRect(4, 8, 100, 25)},      {"ExportXML", QRect(112, 8, 100, 25)},
        {"ExportEXCEL", QRect(220, 8, 100, 25)},   {"ExportTEXT", QRect(328, 8, 100, 25)},
        {"btnExecScript", QRect(4, 8, 143, 25)},   {"btnPlan", QRect(151, 8, 60, 25)},
        {"btnSchema", QRect(215, 8, 60, 25)},
    };
    for (const auto& r : rows) {
        if (QWidget* w = child(r.name)) {
            EXPECT_EQ(w->geometry(), r.geometry) << r.name;
        }
    }
    for (const char* strip : {"Panel3", "Panel4", "Panel5"}) {
        if (QWidget* w = child(strip)) {
            EXPECT_EQ(w->height(), 40) << strip;
        }
    }
    EXPECT_EQ(child("Label1")->pos(), QPoint(2, 5));
    EXPECT_EQ(child("Label1")->width(), 482);
    EXPECT_EQ(child("Label2")->pos(), QPoint(3, 79));
    // The editors and the grid fill their pages above the button strips.
    auto* pages = child<QTabWidget>("PageControl1");
    for (const char* name : {"memoSQL", "Grid1", "memoScript"}) {
        QWidget* w = child(name);
        // The control need not be a direct child of its page, so the loop climbs until it reaches
        // the widget whose name starts with TabSheet. A control outside every page would run it
        // into a null parent.
        QWidget* page = w->parentWidget();
        while (!page->objectName().startsWith("TabSheet")) page = page->parentWidget();
        // The page is brought to the front before measuring, as the layout of a hidden page may
        // not be up to date.
        pages->setCurrentWidget(page);
        EXPECT_EQ(w->width(), page->width()) << name;
        // mapTo gives the position within the page; y() of the control alone would be relative to
        // its direct parent.
        EXPECT_EQ(w->mapTo(page, QPoint(0, 0)).y(), 0) << name;
    }
    pages->setCurrentIndex(0);
}

TEST_F(MainWindowLayoutTest, TextsAndPictures) {
    EXPECT_EQ(child<QLabel>("Label1")->text(),
              u("Data içerisindeki sorunlu bölge ile ilgili düzenleme yapılacaktır.\n"
                "Çalıştırılacak SQL Kod bölümüne gerekli bilgili yazdıktan sonra Başla butonuna "
                "basınız.\n"
                "\n"
                "Lütfen! Açık olan Veltora programını kapattıktan sonra programı çalıştırınız!"));
    EXPECT_EQ(child<QLabel>("Label2")->text(), u("Data Dosyasını Seçiniz"));
    EXPECT_TRUE(child<QLabel>("Label1")->font().bold());
    const struct {
        const char* name;
        const char* text;
        bool picture;
    } buttons[] = {
        {"btnExecSQL", "SQL Çalıştır", true}, {"btnExecScript", "Script Çalıştır", true},
        {"ExportHTML", "HTML", true},         {"ExportXML", "XML", true},
        {"ExportEXCEL", "EXCEL", true},       {"ExportTEXT", "TEXT", true},
        {"Button2", "Çıkış", false},          {"btnPlan", "Plan", false},
        {"btnSchema", "Şema", false},
    };
    for (const auto& b : buttons) {
        auto* button = child<QPushButton>(b.name);
        EXPECT_EQ(button->text(), u(b.text));
        EXPECT_TRUE(button->font().bold()) << b.name;
        // Compared with the flag in both directions: a picture that is missing fails, and so does
        // one on a button that should have none.
        EXPECT_EQ(!button->icon().isNull(), b.picture) << b.name;
        if (b.picture) {
            EXPECT_EQ(button->iconSize(), QSize(16, 16));
            // value(0) returns an invalid QSize when the list is empty, so an icon without a size
            // fails the comparison instead of reading past the end.
            EXPECT_EQ(button->icon().availableSizes().value(0), QSize(16, 16)) << b.name;
        }
    }
    auto* pages = child<QTabWidget>("PageControl1");
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), "SQL");
    EXPECT_EQ(pages->tabText(1), "Veri");
    EXPECT_EQ(pages->tabText(2), "Script");
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->widget(0)->objectName(), "TabSheet1");
    EXPECT_EQ(pages->widget(1)->objectName(), "TabSheet2");
    EXPECT_EQ(pages->widget(2)->objectName(), "TabSheet3");
    EXPECT_TRUE(child<QLineEdit>("FilenameEdit1")->text().isEmpty());
    EXPECT_TRUE(child<QPlainTextEdit>("memoSQL")->toPlainText().isEmpty());
    EXPECT_EQ(child<QPlainTextEdit>("memoSQL")->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(sqlc::app::FileNameEdit::browseFilters(),
              (QStringList{u("Veri Dosyaları (*.fdb *.gdb)"), u("Tüm Dosyalar (*)")}));
    auto* grid = child<QTableView>("Grid1");
    // Before the first select the grid has no columns at all, not even empty ones.
    EXPECT_EQ(grid->model()->columnCount(), 0);
    EXPECT_TRUE(grid->horizontalHeader()->sectionsMovable());
}

TEST_F(MainWindowLayoutTest, TabOrderFollowsTheParentsOrder) {
    // The order differs from the one on screen: ExportXML comes before ExportHTML although HTML is
    // the leftmost button.
    const QStringList watched{"Button2",    "FilenameEdit1", "PageControl1",  "memoSQL",
                              "btnExecSQL", "Grid1",         "ExportXML",     "ExportHTML",
                              "ExportTEXT", "ExportEXCEL",   "btnExecScript", "memoScript"};
    QStringList order;
    QWidget* w = child("Button2");
    // The focus chain is a ring that also holds widgets not watched here, such as labels and
    // panels, which are skipped. The loop ends when all twelve names are found; the limit of 200
    // steps stops it if one is missing, and the comparison then fails.
    for (int i = 0; i < 200 && order.size() < watched.size(); ++i, w = w->nextInFocusChain()) {
        const QString name = w->objectName();
        if (watched.contains(name) && !order.contains(name)) order << name;
    }
    EXPECT_EQ(order, watched);
}

TEST_F(MainWindowLayoutTest, GrowingWidensTheEditMovesExitAndGivesSpaceToThePages) {
    // Both sides grow by 200. The edit and the pages take the width (349 to 549, 487 to 687),
    // Button2 keeps its size and moves from x 344 to 544, and the pages take all of the height
    // (273 to 473), which pushes Panel1 from 385 to 585.
    window_.resize(697, 623);
    EXPECT_EQ(child("FilenameEdit1")->geometry(), QRect(135, 75, 549, 21));
    EXPECT_EQ(child("Button2")->geometry(), QRect(544, 8, 143, 25));
    EXPECT_EQ(child("PageControl1")->geometry(), QRect(5, 112, 687, 473));
    EXPECT_EQ(child("Panel1")->geometry(), QRect(5, 585, 687, 33));
    // Qt limits a resize to the minimum size, so a request for 300 by 200 ends at 497 by 423.
    window_.resize(300, 200);
    EXPECT_EQ(window_.size(), QSize(497, 423));
}

}  // namespace

namespace {

TEST(Startup, DefaultCellStyleIsDarkTextOnWhiteWhateverThePalette) {
    // The tests' palette is a dark one.
    ASSERT_LT(QApplication::palette().color(QPalette::Base).lightness(), 128);
    // Kept in a local variable so that a reference to its style stays valid through the checks
    // below.
    const sqlc::exports::ExportEnvironment environment = sqlc::app::exportEnvironment();
    const sqlc::exports::ExportCellStyle& style = environment.defaultStyle();
    EXPECT_EQ(style.backColor, sqlc::exports::rgbColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(style.fontColor, sqlc::exports::rgbColor(0, 0, 0));
    // Every border has the same fixed grey, which likewise must not follow the dark palette.
    for (const auto& border : style.borders)
        EXPECT_EQ(border.color, sqlc::exports::rgbColor(0xA0, 0xA0, 0xA0));
}

}  // namespace

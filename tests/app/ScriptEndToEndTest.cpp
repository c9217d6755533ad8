// A maintenance script of a few hundred lines with Turkish text, domains,
// tables, a generator, triggers and a procedure between SET TERM pairs,
// grants and data, run through the "Script Çalıştır" button; the resulting
// database is checked by queries.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>

#include "WindowWait.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/CodePage.h"
#include "support/FirebirdTestDb.h"
#include "support/Recorders.h"

using namespace sqlc;

namespace {

// Builds one long script from a few counts and formulas, runs it in a real main window, and
// compares what the database then holds with values worked out from the same formulas. The helpers
// are shared by the script builder and the checks, so changing one changes both sides; some checks
// use fixed numbers that must be adapted by hand.
constexpr int kCategories = 5;
constexpr int kProducts = 50;
constexpr int kMovements = 200;

const char* const kCategoryNames[kCategories] = {"Şarküteri", "Içecek", "Kuruyemiş", "Süt Ürünleri",
                                                 "Fırın"};

// Cycles through products 1 to 50: movements 0 and 50 both go to product 1, so 200 movements give
// each product four.
int productOfMovement(int i) { return i % kProducts + 1; }
// Quantities run from 1 to 7; as 7 does not divide 50, a product's four differ: product 1 gets 1,
// 2, 3 and 4, in total 10.
int quantityOfMovement(int i) { return i % 7 + 1; }
QString productName(int p) { return QString::fromUtf8("Ürün ğüşıöç İ-%1").arg(p); }

QString maintenanceScript() {
    // Order matters: domains come before the tables that use them, and referenced tables before
    // those that refer to them. SET TERM makes ^ the terminator so that semicolons inside the
    // bodies do not end a statement, and the COMMIT makes the new tables usable by the inserts
    // that follow.
    QString s = QString::fromUtf8(
        "/* Bakım betiği: stok ve hareket tabloları\n"
        "   (ğüşıöçİ harfleriyle) */\n"
        "CREATE DOMAIN D_AD AS VARCHAR(60) NOT NULL;\n"
        "CREATE DOMAIN D_TUTAR AS NUMERIC(12,2) DEFAULT 0;\n"
        "CREATE TABLE KATEGORI (\n"
        "  KATEGORI_NO INTEGER NOT NULL PRIMARY KEY,\n"
        "  AD D_AD);\n"
        "CREATE TABLE URUN (\n"
        "  URUN_NO INTEGER NOT NULL PRIMARY KEY,\n"
        "  KATEGORI_NO INTEGER REFERENCES KATEGORI,\n"
        "  AD D_AD,\n"
        "  FIYAT D_TUTAR,\n"
        "  STOK INTEGER DEFAULT 0 NOT NULL);\n"
        "CREATE TABLE HAREKET (\n"
        "  HAREKET_NO INTEGER NOT NULL PRIMARY KEY,\n"
        "  URUN_NO INTEGER NOT NULL REFERENCES URUN,\n"
        "  MIKTAR INTEGER NOT NULL,\n"
        "  ACIKLAMA VARCHAR(100));\n"
        "CREATE GENERATOR GEN_HAREKET;\n"
        "CREATE INDEX IX_URUN_AD ON URUN (AD);\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER HAREKET_BI FOR HAREKET ACTIVE BEFORE INSERT POSITION 0 AS\n"
        "BEGIN\n"
        "  /* numara verilmemişse üreteçten al; ';' burada bitiş değil */\n"
        "  IF (NEW.HAREKET_NO IS NULL) THEN NEW.HAREKET_NO = GEN_ID(GEN_HAREKET, 1);\n"
        "END^\n"
        "CREATE TRIGGER HAREKET_AI FOR HAREKET ACTIVE AFTER INSERT POSITION 0 AS\n"
        "BEGIN\n"
        "  UPDATE URUN SET STOK = STOK + NEW.MIKTAR WHERE URUN_NO = NEW.URUN_NO;\n"
        "END^\n"
        "CREATE PROCEDURE STOK_DURUMU (P_KATEGORI INTEGER)\n"
        "RETURNS (AD VARCHAR(60), STOK INTEGER) AS\n"
        "BEGIN\n"
        "  FOR SELECT AD, STOK FROM URUN WHERE KATEGORI_NO = :P_KATEGORI\n"
        "      ORDER BY URUN_NO INTO :AD, :STOK DO\n"
        "    SUSPEND;\n"
        "END^\n"
        "SET TERM ; ^\n"
        "GRANT SELECT ON URUN TO PUBLIC;\n"
        "GRANT EXECUTE ON PROCEDURE STOK_DURUMU TO PUBLIC;\n"
        "COMMIT;\n");
    for (int c = 0; c < kCategories; ++c)
        s += QString("INSERT INTO KATEGORI VALUES (%1, '%2');\n")
                 .arg(c + 1)
                 .arg(QString::fromUtf8(kCategoryNames[c]));
    // Category and price follow from the number: product 7 is in category 2 and costs 21.07. The
    // cents are padded to two digits, otherwise product 1 would cost 3.1 instead of 3.01.
    for (int p = 1; p <= kProducts; ++p)
        s += QString(
                 "INSERT INTO URUN (URUN_NO, KATEGORI_NO, AD, FIYAT) VALUES (%1, %2, '%3', "
                 "%4.%5);\n")
                 .arg(p)
                 .arg((p - 1) % kCategories + 1)
                 .arg(productName(p))
                 .arg(p * 3)
                 .arg(p % 100, 2, 10, QChar('0'));
    // HAREKET_NO is left out so that the trigger draws it from the generator: movement i gets i +
    // 1. The semicolon in the text must not split the statement.
    for (int i = 0; i < kMovements; ++i)
        s += QString::fromUtf8(
                 "INSERT INTO HAREKET (URUN_NO, MIKTAR, ACIKLAMA) VALUES (%1, %2, 'Giriş; sayım "
                 "%3');\n")
                 .arg(productOfMovement(i))
                 .arg(quantityOfMovement(i))
                 .arg(i);
    s += "UPDATE URUN SET FIYAT = FIYAT * 2 WHERE KATEGORI_NO = 1;\n";
    return s;
}

class ScriptEndToEndTest : public FirebirdDbTest {};

TEST_F(ScriptEndToEndTest, MaintenanceScriptRunsThroughTheScriptButton) {
    auto presenter = std::make_unique<testsupport::RecordingPresenter>();
    // The window takes over the presenter, so the raw pointer is kept before the move and is valid
    // while the window lives.
    testsupport::RecordingPresenter* messages = presenter.get();
    app::MainWindow window(app::exportEnvironment(), std::move(presenter));
    window.findChild<QLineEdit*>("FilenameEdit1")->setText(QString::fromStdString(path()));
    const QString script = maintenanceScript();
    ASSERT_GE(script.count(QChar(10)), 250);
    window.findChild<QPlainTextEdit*>("memoScript")->setPlainText(script);
    window.findChild<QPushButton*>("btnExecScript")->click();
    ASSERT_TRUE(testsupport::waitIdle(window));
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(std::string(messages->messages[0]), "Script başarıyla çalıştırıldı.");
    ASSERT_TRUE(messages->errors.empty());

    // The data statements were committed by the command: another attachment sees them.
    EXPECT_EQ(
        queryStrings("SELECT COUNT(*), MIN(HAREKET_NO), MAX(HAREKET_NO) FROM HAREKET"),
        (testsupport::TextRows{{std::to_string(kMovements), "1", std::to_string(kMovements)}}));
    // Repeats in memory what the AFTER INSERT trigger adds up in the table, starting from the
    // default stock of 0.
    std::map<int, int> stock;
    for (int i = 0; i < kMovements; ++i) stock[productOfMovement(i)] += quantityOfMovement(i);
    testsupport::TextRows expectedStock;
    for (int p = 1; p <= kProducts; ++p)
        expectedStock.push_back({std::to_string(p), std::to_string(stock[p])});
    EXPECT_EQ(queryStrings("SELECT URUN_NO, STOK FROM URUN ORDER BY URUN_NO"), expectedStock);

    testsupport::TextRows categories;
    for (const char* name : kCategoryNames) categories.push_back({name});
    EXPECT_EQ(queryStrings("SELECT AD FROM KATEGORI ORDER BY KATEGORI_NO"), categories);

    testsupport::TextRows procedureRows;
    // Categories repeat every five products, so category 2 holds 2, 7, 12 and so on up to 47, in
    // the order the procedure returns them.
    for (int p = 2; p <= kProducts; p += kCategories)
        procedureRows.push_back({productName(p).toStdString(), std::to_string(stock[p])});
    EXPECT_EQ(queryStrings("SELECT AD, STOK FROM STOK_DURUMU(2)"), procedureRows);

    // Product 1 was 3.01 and doubled as part of category 1; product 2 started at 6.02 and stays,
    // so equal values show that the update kept to its category.
    EXPECT_EQ(queryStrings("SELECT FIYAT FROM URUN WHERE URUN_NO IN (1, 2) ORDER BY URUN_NO"),
              (testsupport::TextRows{{"6.02"}, {"6.02"}}));
    EXPECT_EQ(queryStrings("SELECT ACIKLAMA FROM HAREKET WHERE HAREKET_NO = 8"),
              (testsupport::TextRows{{"Giriş; sayım 7"}}));
    EXPECT_EQ(queryStrings("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' "
                           "AND RDB$RELATION_NAME IN ('URUN', 'STOK_DURUMU')"),
              (testsupport::TextRows{{"2"}}));
    // The window is a local object, so the test waits until it is idle and hidden before it is
    // destroyed.
    window.close();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !window.busy() && !window.isVisible(); }));
}

}  // namespace

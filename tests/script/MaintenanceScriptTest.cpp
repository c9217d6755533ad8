// A realistic maintenance script with Turkish text run through the executor
// the way the script command runs it, and the resulting database checked by
// queries: domains, generators, tables, procedures and triggers between SET
// TERM pairs, grants, data, an INPUT file, a blob from a blob file, DESCRIBE.
#include <gtest/gtest.h>

#include <fstream>

#include "common/CodePage.h"
#include "script/ScriptExecutor.h"
#include "script/TextLines.h"
#include "support/FirebirdTestDb.h"

namespace sqlc::script {
namespace {

using testsupport::TextRows;

// The script as a user would paste it (UTF-8 here; the command hands it over
// in code page 1254). @DIR@ is the test's folder.
const char* const kScript = R"SQL(/* Veltora bakım betiği: müşteri ve sipariş tabloları */
SET SQL DIALECT 3;
SET NAMES WIN1254;
SET AUTODDL ON;

CREATE DOMAIN D_AD AS VARCHAR(60) CHARACTER SET WIN1254 NOT NULL;
CREATE DOMAIN D_TUTAR AS NUMERIC(15,2) DEFAULT 0;
CREATE DOMAIN D_EVETHAYIR AS CHAR(1) DEFAULT 'H' CHECK (VALUE IN ('E', 'H'));

CREATE GENERATOR GEN_MUSTERI_ID;
CREATE GENERATOR GEN_SIPARIS_ID;
SET GENERATOR GEN_SIPARIS_ID TO 1000;

CREATE TABLE MUSTERI (
  ID INTEGER NOT NULL PRIMARY KEY,
  AD D_AD,
  SEHIR VARCHAR(30),
  AKTIF D_EVETHAYIR,
  BAKIYE D_TUTAR
);

CREATE TABLE SIPARIS (
  ID INTEGER NOT NULL PRIMARY KEY,
  MUSTERI_ID INTEGER NOT NULL REFERENCES MUSTERI (ID),
  TARIH DATE DEFAULT CURRENT_DATE,
  TUTAR D_TUTAR,
  ACIKLAMA VARCHAR(200)
);

CREATE TABLE BELGE (
  ID INTEGER NOT NULL PRIMARY KEY,
  ICERIK BLOB SUB_TYPE 0
);

CREATE INDEX IX_MUSTERI_SEHIR ON MUSTERI (SEHIR);

SET TERM ^ ;

/* Yeni müşteriye numara ver */
CREATE TRIGGER MUSTERI_BI FOR MUSTERI ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = GEN_ID(GEN_MUSTERI_ID, 1);
END^

CREATE TRIGGER SIPARIS_BI FOR SIPARIS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = GEN_ID(GEN_SIPARIS_ID, 1);
END^

/* Sipariş tutarını müşterinin bakiyesine ekle */
CREATE TRIGGER SIPARIS_AI FOR SIPARIS ACTIVE AFTER INSERT POSITION 0 AS
BEGIN
  UPDATE MUSTERI SET BAKIYE = BAKIYE + NEW.TUTAR WHERE ID = NEW.MUSTERI_ID;
END^

CREATE PROCEDURE MUSTERI_TOPLAM (P_SEHIR VARCHAR(30))
RETURNS (ADET INTEGER, TOPLAM NUMERIC(15,2))
AS
BEGIN
  SELECT COUNT(*), COALESCE(SUM(BAKIYE), 0) FROM MUSTERI
   WHERE SEHIR = :P_SEHIR
    INTO :ADET, :TOPLAM;
  SUSPEND;
END^

CREATE PROCEDURE SIPARIS_EKLE (P_MUSTERI INTEGER, P_TUTAR NUMERIC(15,2), P_ACIKLAMA VARCHAR(200))
RETURNS (YENI_ID INTEGER)
AS
BEGIN
  YENI_ID = GEN_ID(GEN_SIPARIS_ID, 1);
  INSERT INTO SIPARIS (ID, MUSTERI_ID, TUTAR, ACIKLAMA)
  VALUES (:YENI_ID, :P_MUSTERI, :P_TUTAR, :P_ACIKLAMA);
  SUSPEND;
END^

SET TERM ; ^

GRANT SELECT, INSERT, UPDATE ON MUSTERI TO PUBLIC;
GRANT SELECT ON SIPARIS TO PUBLIC;
GRANT EXECUTE ON PROCEDURE MUSTERI_TOPLAM TO PUBLIC;

INSERT INTO MUSTERI (AD, SEHIR, AKTIF) VALUES ('Şükrü Öztürk', 'İstanbul', 'E');
INSERT INTO MUSTERI (AD, SEHIR, AKTIF) VALUES ('Ayşe Çağlar', 'İzmir', 'E');
INSERT INTO MUSTERI (AD, SEHIR, AKTIF) VALUES ('Iğdır Gıda; Ltd. Şti.', 'Iğdır', 'H');
INSERT INTO MUSTERI (AD, SEHIR) VALUES ('Gülşen Ünal', 'İstanbul');

INPUT '@DIR@/siparisler.sql';

EXECUTE PROCEDURE SIPARIS_EKLE 2, 99.90, 'Prosedürle eklenen sipariş';

SET BLOBFILE '@DIR@/belgeler.lob';
INSERT INTO BELGE (ID, ICERIK) VALUES (1, :h00000000_00000010);
INSERT INTO BELGE (ID, ICERIK) VALUES (2, :h00000010_00000008);

COMMIT;

UPDATE MUSTERI SET AKTIF = 'H' WHERE SEHIR = 'İzmir';
DELETE FROM SIPARIS WHERE ACIKLAMA = 'silinecek';
COMMIT;
)SQL";

// No insert names an ID, so SIPARIS_BI draws 1001 to 1004 from the generator the main script set
// to 1000. The customer numbers 1, 3 and 4 rely on the main script having inserted its customers
// first. Semicolons and a comment marker inside the literals must reach the table as plain text.
const char* const kOrders = R"SQL(/* Siparişler ikinci dosyada */
INSERT INTO SIPARIS (MUSTERI_ID, TUTAR, ACIKLAMA) VALUES (1, 150.50, 'Çay; şeker; kahve');
INSERT INTO SIPARIS (MUSTERI_ID, TUTAR, ACIKLAMA) VALUES (1, 49.50, 'Ücretsiz kargo');
INSERT INTO SIPARIS (MUSTERI_ID, TUTAR, ACIKLAMA) VALUES (3, 10.00, 'silinecek');
INSERT INTO SIPARIS (MUSTERI_ID, TUTAR, ACIKLAMA)
  VALUES (4, 1250.75, 'Büyük sipariş /* yorum değil */');
)SQL";

// Adds nothing to the base: the test configures a ScriptExecutor of its own and takes the
// database, transaction, folder and query helper from FirebirdDbTest.
class MaintenanceScript : public FirebirdDbTest {};

TEST_F(MaintenanceScript, LeavesTheDatabaseAsTheScriptSays) {
    const std::string dir = folder().string();
    // Both side files must exist before the executor starts, since INPUT and SET BLOBFILE name
    // them. Each stream is a temporary, so it is flushed and closed at the end of its statement.
    std::ofstream(pathIn("siparisler.sql"), std::ios::binary) << kOrders;
    std::string blob;
    // 24 bytes, A0 to B7. The script's reference at offset 0 with length 0x10 takes A0 to AF; the
    // one at 0x10 with length 8 takes B0 to B7 and stops exactly at the end of the file.
    for (int i = 0; i < 24; ++i) blob.push_back(static_cast<char>(0xA0 + i));
    std::ofstream(pathIn("belgeler.lob"), std::ios::binary) << blob;

    std::string text = kScript;
    // Replaces both placeholders, 5 being the length of @DIR@. The search starts again from the
    // front each time, so a folder path that itself held @DIR@ would never let the loop end.
    for (size_t p; (p = text.find("@DIR@")) != std::string::npos;) text.replace(p, 5, dir);

    ScriptExecutor exec("Form1.FScript");
    exec.setDatabase(&db());
    exec.setTransaction(&transaction());
    exec.sqlParser().setScript(TextLines::split(std::string(text)));
    // The script switches the terminator to ^ and back with SET TERM, so validation and execution
    // are each started explicitly from a semicolon.
    exec.setTerminator(";");
    ASSERT_TRUE(exec.validate());
    exec.setTerminator(";");
    exec.execute();
    EXPECT_FALSE(transaction().inTransaction());  // the script ended with COMMIT
    transaction().start();

    // IDs follow insert order through MUSTERI_BI. Balances start at the domain default 0 and grow
    // through SIPARIS_AI: customer 1 gets 150.50 + 49.50 = 200.00. Customer 3 keeps 10.00 although
    // that order is deleted later, because the trigger runs on insert only. AKTIF is H for
    // customer 2 by the late UPDATE and for customer 4 by the domain default.
    EXPECT_EQ(queryStrings("SELECT ID, AD, SEHIR, AKTIF, BAKIYE FROM MUSTERI ORDER BY ID"),
              (TextRows{{"1", "Şükrü Öztürk", "İstanbul", "E", "200.00"},
                        {"2", "Ayşe Çağlar", "İzmir", "H", "99.90"},
                        {"3", "Iğdır Gıda; Ltd. Şti.", "Iğdır", "H", "10.00"},
                        {"4", "Gülşen Ünal", "İstanbul", "H", "1250.75"}}));
    // 1003 is the deleted order 'silinecek'. The procedure draws 1005 itself, and as the ID is
    // then not null SIPARIS_BI does not draw a second number.
    EXPECT_EQ(queryStrings("SELECT ID, MUSTERI_ID, TUTAR, ACIKLAMA FROM SIPARIS ORDER BY ID"),
              (TextRows{{"1001", "1", "150.50", "Çay; şeker; kahve"},
                        {"1002", "1", "49.50", "Ücretsiz kargo"},
                        {"1004", "4", "1250.75", "Büyük sipariş /* yorum değil */"},
                        {"1005", "2", "99.90", "Prosedürle eklenen sipariş"}}));
    // Customers 1 and 4 live in this city: 200.00 + 1250.75 = 1450.75. The query text holds a
    // Turkish letter, hence cp.
    EXPECT_EQ(queryStrings(testsupport::cp("SELECT ADET, TOPLAM FROM MUSTERI_TOPLAM('İstanbul')")),
              (TextRows{{"2", "1450.75"}}));
    EXPECT_EQ(
        queryStrings("SELECT ID, ICERIK FROM BELGE ORDER BY ID"),
        (TextRows{{"1", "x'A0A1A2A3A4A5A6A7A8A9AAABACADAEAF'"}, {"2", "x'B0B1B2B3B4B5B6B7'"}}));
    // One row per privilege: three on MUSTERI, one on SIPARIS and EXECUTE on the procedure.
    EXPECT_EQ(queryStrings("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'PUBLIC' "
                           "AND RDB$RELATION_NAME IN ('MUSTERI', 'SIPARIS', 'MUSTERI_TOPLAM')"),
              (TextRows{{"5"}}));
    EXPECT_EQ(queryStrings("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0"),
              (TextRows{{"3"}}));
}

}  // namespace
}  // namespace sqlc::script

// Creates the sample database for a first try: a few tables of Turkish sample
// data stored in WIN1254, made through the db/ layer with the embedded engine.
// Usage: make-sample-db <path of the new database file>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "db/DatabaseError.h"
#include "db/DbConnection.h"
#include "db/DbStatement.h"
#include "db/DbTransaction.h"

namespace {

using sqlc::db::DbConnection;
using sqlc::db::DbStatement;
using sqlc::db::DbTransaction;

// An empty variable counts as unset, so ISC_USER="" gives the fallback just as a missing ISC_USER
// does. The result is a std::string copy, which stays valid whatever later happens to the
// environment. The fallback must not be null.
std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// The statements; the WIN1254 connection sends them in code page 1254.
const char* const kTables[] = {
    "CREATE TABLE MUSTERILER ("
    " MUSTERI_NO INTEGER NOT NULL PRIMARY KEY,"
    " AD_SOYAD VARCHAR(60) NOT NULL,"
    " SEHIR VARCHAR(30),"
    " KAYIT_TARIHI DATE,"
    " BAKIYE NUMERIC(12,2),"
    " NOTLAR BLOB SUB_TYPE TEXT)",
    "CREATE TABLE URUNLER ("
    " URUN_NO INTEGER NOT NULL PRIMARY KEY,"
    " URUN_ADI VARCHAR(60) NOT NULL,"
    " BIRIM CHAR(5),"
    " FIYAT NUMERIC(12,2) NOT NULL,"
    " STOK INTEGER,"
    " AKTIF BOOLEAN DEFAULT TRUE)",
    "CREATE TABLE SIPARISLER ("
    " SIPARIS_NO INTEGER NOT NULL PRIMARY KEY,"
    " MUSTERI_NO INTEGER NOT NULL REFERENCES MUSTERILER,"
    " URUN_NO INTEGER NOT NULL REFERENCES URUNLER,"
    " MIKTAR NUMERIC(9,3) NOT NULL,"
    " SIPARIS_ZAMANI TIMESTAMP,"
    " ACIKLAMA VARCHAR(100))",
};

// The order matters: customers and products come before the orders, whose foreign keys point at
// them. Order 4, for example, needs customer 3 and product 3. The inserts name no columns, so the
// values follow the column order in kTables, and a column added there needs a value here too.
const char* const kRows[] = {
    "INSERT INTO MUSTERILER VALUES (1, 'Ayşe Yılmaz', 'İstanbul', '2023-01-15', 1250.75,"
    " 'Düzenli müşteri; ödemelerini her ayın başında yapar.')",
    "INSERT INTO MUSTERILER VALUES (2, 'Mehmet Öztürk', 'İzmir', '2022-11-03', -340.10, NULL)",
    "INSERT INTO MUSTERILER VALUES (3, 'Gülşen Çağlar', 'Muğla', '2024-02-29', 0.00,"
    " 'Şikâyet: teslimat gecikti. İade istemedi.')",
    "INSERT INTO MUSTERILER VALUES (4, 'İsmail Güneş', 'Çanakkale', NULL, 98765.43,"
    " 'Büyük sipariş öncesi ön ödeme aldı.')",
    "INSERT INTO MUSTERILER VALUES (5, 'Şükrü Doğan', NULL, '2021-06-30', NULL, NULL)",
    "INSERT INTO MUSTERILER VALUES (6, 'Özge Işık', 'Diyarbakır', '2020-09-09', 15.5,"
    " 'Çoklu satır notu:\nbirinci satır\nikinci satır')",
    "INSERT INTO URUNLER VALUES (1, 'Çay (1 kg)', 'paket', 189.90, 120, TRUE)",
    "INSERT INTO URUNLER VALUES (2, 'Türk kahvesi 250 g', 'paket', 84.50, 75, TRUE)",
    "INSERT INTO URUNLER VALUES (3, 'Lokum, güllü', 'kutu', 129.00, 0, FALSE)",
    "INSERT INTO URUNLER VALUES (4, 'Zeytinyağı 1 L', 'şişe', 349.99, NULL, TRUE)",
    "INSERT INTO URUNLER VALUES (5, 'Pestil ve köme', 'kg', 410.00, 18, TRUE)",
    "INSERT INTO SIPARISLER VALUES (1, 1, 1, 2, '2024-03-01 09:30:00', 'Hızlı teslimat')",
    "INSERT INTO SIPARISLER VALUES (2, 1, 2, 1.5, '2024-03-02 14:05:10', NULL)",
    "INSERT INTO SIPARISLER VALUES (3, 2, 4, 3, '2024-03-05 18:45:00', 'Kapıda ödeme')",
    "INSERT INTO SIPARISLER VALUES (4, 3, 3, 0.250, NULL, 'Hediye paketi yapılsın')",
    "INSERT INTO SIPARISLER VALUES (5, 4, 5, 12, '2024-04-10 11:00:00', 'Çiğ köfte değil, "
    "pestil!')",
    "INSERT INTO SIPARISLER VALUES (6, 6, 1, 1, '2024-04-11 08:15:00', NULL)",
};

// Uses a fresh statement for each text and neither starts nor commits, so the caller must have
// started tr and decides what is committed together.
void run(DbConnection& db, DbTransaction& tr, const char* utf8) {
    DbStatement st("MakeSampleDb");
    st.setDatabase(&db);
    st.setTransaction(&tr);
    // The texts hold their values as literals and have no parameters to bind; colons occur only
    // inside quotes, as in '09:30:00'.
    st.setParamCheck(false);
    st.setSql(utf8);
    st.execute();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database file>\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    // This test must stay ahead of the try block, because the handler there deletes whatever is at
    // path. A file found here is left untouched.
    if (std::filesystem::exists(path)) {
        std::fprintf(stderr, "make-sample-db: %s exists already\n", path.c_str());
        return 1;
    }
    try {
        const std::string user = envOr("ISC_USER", "SYSDBA");
        const std::string password = envOr("ISC_PASSWORD", "quillbend");
        {
            DbConnection creator("MakeSampleDb");
            creator.setDatabaseName(path);
            // The default character set applies to the text columns in kTables, since none of them
            // names its own.
            creator.params() = {"USER '" + user + "'", "PASSWORD '" + password + "'",
                                "PAGE_SIZE 8192", "DEFAULT CHARACTER SET WIN1254"};
            creator.createDatabase();
            creator.close();
        }
        DbConnection db("MakeSampleDb");
        db.setDatabaseName(path);
        db.setUserName(user);
        db.setPassword(password);
        // Set apart from the database default above: that one governs how columns are stored, this
        // one the text passing over the connection.
        db.setCharacterSet("WIN1254");
        // Declared after db and so destroyed before it, which keeps the pointer to db valid for as
        // long as tr exists.
        DbTransaction tr("MakeSampleDb");
        tr.setDefaultDatabase(&db);
        // With nowait a lock conflict fails at once instead of waiting.
        tr.params() = {"write", "nowait", "rec_version", "read_committed"};
        db.open();
        tr.start();
        for (const char* sql : kTables) run(db, tr, sql);
        tr.commit();  // the tables exist before rows go in
        tr.start();
        // All rows share one transaction, so an insert that throws skips the commit for every row.
        for (const char* sql : kRows) run(db, tr, sql);
        tr.commit();
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-sample-db: %s\n", e.what());
        std::error_code ec;
        // Stack unwinding has already destroyed the connection and transaction objects here. The
        // error_code overload reports a failed removal without throwing, so the exit status is
        // still 1.
        std::filesystem::remove(path, ec);
        return 1;
    }
    std::printf("Sample database created: %s\n", path.c_str());
    return 0;
}

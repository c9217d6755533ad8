// The texts of the window's status line: what runs and how far it has got,
// and what the last command came to, with numbers grouped by the locale's
// separators ("1.000.000 satır · 1,6 sn" in a Turkish session).
#pragma once

#include <cstdint>
#include <string>

#include "core/DisplayFormat.h"
#include "script/ScriptParser.h"

namespace sqlc::core {

class StatusText {
  public:
    explicit StatusText(LocaleTexts texts = {}) : texts_(std::move(texts)) {}

    std::string count(int64_t n) const;       // 1.234.567
    std::string seconds(double value) const;  // 1,6 sn; 2 dk 05 sn from a minute on
    std::string withTime(const std::string& text, double value) const;  // text · 1,6 sn

    std::string sqlRunning() const;                                // SQL çalışıyor…
    std::string scriptRunning(int64_t done, int64_t total) const;  // Script: 12 / 20 ifade
    std::string exporting(int64_t done, int64_t total) const;  // Dışa aktarılıyor: 45 / 100 satır
    std::string fetching(int64_t rows) const;                  // Satırlar getiriliyor: 45.000
    std::string shuttingDown() const;                          // Kapatılıyor…
    std::string planning() const;                              // Plan hazırlanıyor…
    std::string planShown() const;                             // Plan gösterildi
    std::string sorting() const;                               // Sıralanıyor…
    std::string schemaReading() const;                         // Şema okunuyor…
    // Şema: 12 tablo, 1 görünüm, 10 prosedür, 4 tetikleyici, 2 üreteç
    std::string schemaRead(int64_t tables, int64_t views, int64_t procedures, int64_t triggers,
                           int64_t generators) const;
    std::string definitionReading() const;                     // Tanım okunuyor…
    std::string definitionShown() const;                       // Tanım gösterildi
    // Sıralama: AD, artan (azalan)
    std::string sortedBy(const std::string& caption, bool ascending) const;

    // 1.000.000 satır, or "250 satır getirildi, devamı var" while rows remain.
    std::string rows(int64_t rows, bool allFetched) const;
    std::string rowsAffected(int64_t rows) const;     // 3 satır etkilendi
    std::string exported(int64_t rows) const;         // 1.000 satır dışa aktarıldı
    std::string statementRan() const;                 // SQL çalıştırıldı
    std::string scriptRan(int64_t statements) const;  // Script: 20.000 ifade çalıştırıldı
    std::string failed() const;                       // Hata
    // Why and where validation refused a script, from the executor's failure
    // message and place: "Geçersiz ifade · satır 2", "Kapanmamış tırnak ·
    // alt.sql, satır 4", "INPUT dosyası açılamadı: "x.sql" (…) · satır 1". A
    // message that names its line itself (a character the connection
    // lacks) is kept as it is.
    std::string invalidScript(const std::string& message, const script::ScriptSpan* place,
                              bool messageNamesLine) const;
    std::string cancelled() const;                    // İptal edildi
    // What a part of the SQL page came to: "5. satırdaki deyim · <text>",
    // "5. satırdaki seçim · <text>".
    std::string ofPart(bool selection, int line, const std::string& text) const;

  private:
    LocaleTexts texts_;
};

}  // namespace sqlc::core

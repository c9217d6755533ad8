// Status line texts.
#include "core/StatusText.h"

#include <charconv>
#include <cmath>

namespace sqlc::core {

namespace {
// Builds the status line's texts from plain numbers, without keeping any state but the locale's
// separators. Row, statement and line numbers go through count, which groups the output of digits;
// times go through seconds, and withTime appends such a time to a finished text. Parser messages
// take a separate path: invalidReason puts them into the window's words and invalidScript adds the
// place.
std::string digits(int64_t n) {
    // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room.
    // It writes no terminator; the returned end pointer bounds the string.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    return std::string(buffer, end);
}
}  // namespace

std::string StatusText::count(int64_t n) const {
    // Grouping works on the digits without the sign. With the sign counted in, -123 would get a
    // separator right after the minus.
    const std::string plain = digits(n < 0 ? -n : n);
    std::string grouped;
    for (size_t i = 0; i < plain.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one at i
        // = 1 (six left) and at i = 4 (three left). The i > 0 test keeps 123 from starting with
        // one.
        if (i > 0 && (plain.size() - i) % 3 == 0) grouped += texts_.thousandsSeparator;
        grouped += plain[i];
    }
    return n < 0 ? "-" + grouped : grouped;
}

std::string StatusText::seconds(double value) const {
    // Written as a negation so that NaN, which fails every comparison, becomes 0 just as a
    // negative value does.
    if (!(value >= 0)) value = 0;
    if (value < 60) {
        // Tenths, cut rather than rounded up into the next second.
        // (A hair added: 2.3 s must not become 22.999… tenths.)
        const int64_t tenths = static_cast<int64_t>(std::floor(value * 10 + 1e-9));
        return digits(tenths / 10) + texts_.decimalSeparator + digits(tenths % 10) + " sn";
    }
    // Fractions are dropped from a minute on, and minutes do not turn into hours: 3725.8 gives 62
    // minutes and 5 seconds, shown as "62 dk 05 sn".
    const int64_t whole = static_cast<int64_t>(value);
    const int64_t secs = whole % 60;
    return count(whole / 60) + " dk " + (secs < 10 ? "0" : "") + digits(secs) + " sn";
}

std::string StatusText::withTime(const std::string& text, double value) const {
    return text + std::string(" · ") + seconds(value);
}

std::string StatusText::sqlRunning() const { return std::string("SQL çalışıyor…"); }

std::string StatusText::scriptRunning(int64_t done, int64_t total) const {
    // A negative total stands for an unknown one, so only the progress is shown; a total of 0 is
    // still printed.
    if (total < 0) return std::string("Script: ") + count(done) + std::string(" ifade");
    return std::string("Script: ") + count(done) + " / " + count(total) + std::string(" ifade");
}

std::string StatusText::exporting(int64_t done, int64_t total) const {
    // With an unknown total the rows done are left out as well, unlike in scriptRunning.
    if (total < 0) return std::string("Dışa aktarılıyor…");
    return std::string("Dışa aktarılıyor: ") + count(done) + " / " + count(total) + std::string(" satır");
}

std::string StatusText::fetching(int64_t rows) const {
    return std::string("Satırlar getiriliyor: ") + count(rows);
}

std::string StatusText::shuttingDown() const { return std::string("Kapatılıyor…"); }

std::string StatusText::planning() const { return std::string("Plan hazırlanıyor…"); }

std::string StatusText::planShown() const { return std::string("Plan gösterildi"); }

std::string StatusText::sorting() const { return std::string("Sıralanıyor…"); }

std::string StatusText::schemaReading() const { return std::string("Şema okunuyor…"); }

std::string StatusText::schemaRead(int64_t tables, int64_t views, int64_t procedures,
                                   int64_t triggers, int64_t generators) const {
    return "Şema: " + count(tables) + " tablo, " + count(views) + " görünüm, " +
           count(procedures) + " prosedür, " + count(triggers) + " tetikleyici, " +
           count(generators) + " üreteç";
}

std::string StatusText::definitionReading() const { return std::string("Tanım okunuyor…"); }

std::string StatusText::definitionShown() const { return std::string("Tanım gösterildi"); }

std::string StatusText::sortedBy(const std::string& caption, bool ascending) const {
    return std::string("Sıralama: ") + caption + (ascending ? ", artan" : ", azalan");
}

std::string StatusText::rows(int64_t rows, bool allFetched) const {
    if (allFetched) return count(rows) + std::string(" satır");
    return count(rows) + std::string(" satır getirildi, devamı var");
}

std::string StatusText::rowsAffected(int64_t rows) const {
    return count(rows) + std::string(" satır etkilendi");
}

std::string StatusText::exported(int64_t rows) const {
    return count(rows) + std::string(" satır dışa aktarıldı");
}

std::string StatusText::statementRan() const { return std::string("SQL çalıştırıldı"); }

std::string StatusText::scriptRan(int64_t statements) const {
    return std::string("Script: ") + count(statements) + std::string(" ifade çalıştırıldı");
}

std::string StatusText::failed() const { return std::string("Hata"); }

namespace {
// The parser's texts for invalid script text, in the window's words.
std::string invalidReason(const std::string& message) {
    static const struct {
        const char* parser;
        const char* shown;
    } kWhole[] = {{"Invalid statement", "Geçersiz ifade"},
                  {"Invalid Comment", "Kapanmamış yorum"},
                  {"Unclosed string", "Kapanmamış tırnak"},
                  {"Unclosed quoted name", "Kapanmamış çift tırnak"}};
    // These texts must match in full, while the file messages below are matched by prefix because
    // a file name and a reason follow.
    for (const auto& w : kWhole)
        if (message == w.parser) return w.shown;
    // "Cannot open file "x.sql". <reason>": an INPUT file.
    static const struct {
        const char* parser;
        const char* shown;
    } kFile[] = {{"Cannot open file \"", "INPUT dosyası açılamadı: \""},
                 {"Cannot read file \"", "INPUT dosyası okunamadı: \""}};
    for (const auto& f : kFile) {
        const std::string prefix = f.parser;
        if (!message.starts_with(prefix)) continue;
        // The name ends at the first quote, period and space after the prefix. The name is copied
        // with its closing quote, and close + 3 skips the three characters to reach the reason,
        // which goes into parentheses.
        const size_t close = message.find("\". ", prefix.size());
        // Without that ending the message cannot be split, so it falls through and is returned
        // unchanged.
        if (close == std::string::npos) break;
        return f.shown + message.substr(prefix.size(), close + 1 - prefix.size()) + " (" +
               message.substr(close + 3) + ")";
    }
    // A text found in neither table is shown as it came, so a parser message that changes its
    // wording loses its translation but is not lost.
    return message.empty() ? std::string("Geçersiz script") : message;
}
}  // namespace

std::string StatusText::invalidScript(const std::string& message, const script::ScriptSpan* place,
                                      bool messageNamesLine) const {
    const std::string reason = invalidReason(message);
    // A message that names its own line would otherwise show the place twice.
    if (!place || messageNamesLine) return reason;
    std::string where = place->file.empty() ? std::string() : place->file + ", ";
    return reason + " · " + where + "satır " + count(place->line + 1);
}

std::string StatusText::cancelled() const { return std::string("İptal edildi"); }

std::string StatusText::ofPart(bool selection, int line, const std::string& text) const {
    // Here the line is printed as given, with nothing added, so the caller passes it counted from
    // 1, as SqlChoice::line is.
    return count(line) + (selection ? ". satırdaki seçim · " : ". satırdaki deyim · ") + text;
}

}  // namespace sqlc::core

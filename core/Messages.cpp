// The command texts.
#include "core/Messages.h"

#include <cstring>

#include "common/CodePage.h"

namespace sqlc::core::messages {

// Supplies the Turkish texts shown to the user. Fixed texts are function-local statics, built on
// the first call and handed out by reference; texts that carry a number or file name are built
// anew and returned by value. The messages for creating, writing and reading a file share
// withReason, which decides how the sentence ends, and systemReason can supply the reason from an
// errno value.
const std::string& applicationTitle() {
    static const std::string text = "SQL Çalıştır";
    return text;
}
const std::string& noDataFile() {
    static const std::string text = "İşleme başlamak için Data Dosyası seçmelisiniz!";
    return text;
}
const std::string& noSqlText() {
    static const std::string text = "Çalıştırılacak SQL Kod bilgisi bulunamadı!";
    return text;
}
const std::string& noScriptText() {
    static const std::string text = "Çalıştırılacak Script bilgisi bulunamadı!";
    return text;
}
const std::string& connectFailed() {
    static const std::string text = "Data Dosyasına Bağlanılamadı!";
    return text;
}
const std::string& sqlSucceeded() {
    static const std::string text = "SQL Kod başarıyla çalıştırıldı.";
    return text;
}
const std::string& scriptSucceeded() {
    static const std::string text = "Script başarıyla çalıştırıldı.";
    return text;
}

// Turkish keeps the noun singular after a number, so one wording fits every count.
std::string scriptRanWithFailures(int64_t failed) {
    return "Script çalıştırıldı; " + std::to_string(failed) + " komut başarısız oldu.";
}
const std::string& cancelled() {
    static const std::string text = "İşlem iptal edildi.";
    return text;
}
const std::string& scriptRolledBack() {
    static const std::string text =
        "Script geri alındı; son COMMIT'e kadar olan değişiklikler kaldı.";
    return text;
}
const std::string& definitionsStay() {
    static const std::string text =
        "Tablo, alan gibi tanım komutları (CREATE, ALTER, DROP…) çalıştıkları anda "
        "onaylandığı için kaldı.";
    return text;
}
// Ends in a colon because the caller has to append the reason.
const std::string& scriptNotRolledBack() {
    static const std::string text =
        "Script geri alınamadı; bağlantı kapatıldı, onaylanmamış değişiklikleri veritabanı "
        "geri alır:";
    return text;
}
const std::string& unknownError() {
    static const std::string text = "Bilinmeyen hata";
    return text;
}

namespace {
// Expects text without closing punctuation. An empty reason yields "text."; otherwise the result
// is "text: reason", with no full stop added after the reason.
std::string withReason(std::string text, const std::string& reason) {
    return reason.empty() ? text + "." : text + ": " + reason;
}
}  // namespace

std::string fileNotCreated(const std::string& fileName, const std::string& reason) {
    return withReason("\"" + fileName + "\" dosyası oluşturulamadı", reason);
}

std::string fileNotWritten(const std::string& fileName, const std::string& reason) {
    return withReason("\"" + fileName + "\" dosyasına yazılamadı", reason);
}

std::string selectionHoldsSeveral(int statements) {
    return "Seçim " + std::to_string(statements) +
           " deyim içeriyor; SQL sayfası bir deyim çalıştırır. Birini seçin ya da Script "
           "sayfasını kullanın.";
}

std::string fileNotRead(const std::string& fileName, const std::string& reason) {
    return withReason("\"" + fileName + "\" dosyası okunamadı", reason);
}

// Carries its own full stop and takes no reason, so it bypasses withReason.
std::string notATextFile(const std::string& fileName) {
    return "\"" + fileName + "\" bir metin dosyası değil.";
}

// A later strerror call may overwrite the returned buffer, so the text is converted into a string
// of its own at once. Callers should save errno before other calls can change it.
std::string systemReason(int error) { return common::externalTextToUtf8(std::strerror(error)); }

}  // namespace sqlc::core::messages

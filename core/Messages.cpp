// The command texts, written here in UTF-8 and converted once to code page 1254.
#include "core/Messages.h"

#include "common/CodePage.h"

namespace sqlc::core::messages {

namespace {
std::string cp1254(const char* utf8) { return common::utf8ToCp1254(utf8); }
}  // namespace

const std::string& applicationTitle() {
    static const std::string text = cp1254("SQL Çalıştır");
    return text;
}
const std::string& noDataFile() {
    static const std::string text = cp1254("İşleme başlamak için Data Dosyası seçmelisiniz!");
    return text;
}
const std::string& noSqlText() {
    static const std::string text = cp1254("Çalıştırılacak SQL Kod bilgisi bulunamadı!");
    return text;
}
const std::string& noScriptText() {
    static const std::string text = cp1254("Çalıştırılacak Script bilgisi bulunamadı!");
    return text;
}
const std::string& connectFailed() {
    static const std::string text = cp1254("Data Dosyasına Bağlanılamadı!");
    return text;
}
const std::string& sqlSucceeded() {
    static const std::string text = cp1254("SQL Kod başarıyla çalıştırıldı.");
    return text;
}
const std::string& scriptSucceeded() {
    static const std::string text = cp1254("Script başarıyla çalıştırıldı.");
    return text;
}
const std::string& cancelled() {
    static const std::string text = cp1254("İşlem iptal edildi.");
    return text;
}
const std::string& unknownError() {
    static const std::string text = cp1254("Bilinmeyen hata");
    return text;
}

}  // namespace sqlc::core::messages

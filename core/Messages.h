// The fixed Turkish texts the commands show.
#pragma once

#include <cstdint>
#include <string>

namespace sqlc::core::messages {

const std::string& applicationTitle();  // "SQL Çalıştır"
const std::string& noDataFile();        // blank database path
const std::string& noSqlText();         // blank SQL editor
const std::string& noScriptText();      // blank script editor
const std::string& connectFailed();     // attach or transaction start failed
const std::string& sqlSucceeded();
const std::string& scriptSucceeded();
// A script run to its end past failing statements: "Script çalıştırıldı;
// 3 komut başarısız oldu."
std::string scriptRanWithFailures(int64_t failed);
// A selection on the SQL page over several statements: "Seçim 3 deyim
// içeriyor; SQL sayfası bir deyim çalıştırır. Birini seçin ya da Script
// sayfasını kullanın."
std::string selectionHoldsSeveral(int statements);
const std::string& cancelled();     // the user stopped the running command
const std::string& scriptRolledBack();     // a failed script's uncommitted work was undone
const std::string& definitionsStay();      // ... but its data definitions had been committed
const std::string& scriptNotRolledBack();  // the undo itself failed (its reason follows)
const std::string& unknownError();  // a failure that carries no text of its own

// An export's file: "\"/x/rapor.txt\" dosyası oluşturulamadı: <reason>", and
// "... dosyasına yazılamadı: <reason>"; without a reason the text ends there.
std::string fileNotCreated(const std::string& fileName, const std::string& reason);
std::string fileNotWritten(const std::string& fileName, const std::string& reason);
// A file for an editor: "\"/x/a.sql\" dosyası okunamadı: <reason>", and
// "\"/x/a.db\" bir metin dosyası değil." for one that holds NUL bytes.
std::string fileNotRead(const std::string& fileName, const std::string& reason);
std::string notATextFile(const std::string& fileName);
// The system's text for an error number (errno): the session's language, as UTF-8.
std::string systemReason(int error);

}  // namespace sqlc::core::messages

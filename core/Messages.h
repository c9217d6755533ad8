// The fixed Turkish texts the commands show.
#pragma once

#include <string>

namespace sqlc::core::messages {

const std::string& applicationTitle();  // "SQL Çalıştır"
const std::string& noDataFile();        // blank database path
const std::string& noSqlText();         // blank SQL editor
const std::string& noScriptText();      // blank script editor
const std::string& connectFailed();     // attach or transaction start failed
const std::string& sqlSucceeded();
const std::string& scriptSucceeded();
const std::string& cancelled();     // the user stopped the running command
const std::string& unknownError();  // a failure that carries no text of its own

}  // namespace sqlc::core::messages

// The script command: hand over the text, validate, execute, commit retaining.
#include "core/ScriptCommand.h"

#include <exception>

#include "core/CommandFailure.h"
#include "core/Messages.h"
#include "script/TextLines.h"

namespace sqlc::core {

Outcome ScriptCommand::run(const std::string& scriptText) {
    script::ScriptExecutor& executor = session_.fScript();
    // Replacing the lines in place keeps the conditional-line filter out.
    executor.script() = script::TextLines::split(scriptText);
    executor.setTerminator(kTerminator);
    if (!executor.validate()) return Outcome::invalidScript;
    try {
        executor.setTerminator(kTerminator);
        executor.execute();
        db::DbTransaction& transaction = session_.passwordTransaction();
        if (transaction.inTransaction()) transaction.commitRetaining();
        presenter_.showMessage(messages::scriptSucceeded());
        return Outcome::done;
    } catch (const std::exception& e) {
        return showStatementFailure(presenter_, e);
    }
}

}  // namespace sqlc::core

// The script command: hand over the text, validate, execute, commit retaining.
#include "core/ScriptCommand.h"

#include <algorithm>
#include <exception>

#include "core/CommandFailure.h"
#include "core/Messages.h"
#include "script/TextLines.h"

namespace sqlc::core {

Outcome ScriptCommand::run(const std::string& scriptText,
                           const std::vector<common::LostChar>& lost) {
    script::ScriptExecutor& executor = session_.fScript();
    // Replacing the lines in place keeps the conditional-line filter out.
    executor.script() = script::TextLines::split(scriptText);
    executor.sqlParser().setLostCharacters(script::TextLines::locate(scriptText, lost));
    executor.setTerminator(kTerminator);
    if (!executor.validate()) {
        // An invalid script shows nothing, but a character the connection
        // cannot carry is named.
        if (executor.failedOnLostCharacter()) presenter_.showMessage(executor.failureMessage());
        return Outcome::invalidScript;
    }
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

std::pair<size_t, size_t> ScriptCommand::rangeIn(const std::string& scriptText,
                                                 const script::ScriptSpan& span) {
    const size_t first = script::TextLines::offsetOf(scriptText, span.begin);
    const size_t last = script::TextLines::offsetOf(scriptText, span.end);
    return {first, std::max(first, last)};
}

}  // namespace sqlc::core

// Dispatches a run button to its command after connecting on demand.
#include "core/RunCommand.h"

#include "core/ConnectOnDemand.h"
#include "core/ScriptCommand.h"
#include "core/SqlCommand.h"

namespace sqlc::core {

Outcome RunCommand::execSqlScript(CommandSource source, const CommandInputs& inputs) {
    session_.scriptExecutor().clearFailure();
    const Outcome connected = ensureConnection(session_, source, inputs, presenter_);
    if (connected != Outcome::done) return connected;
    if (source == CommandSource::SqlButton)
        return SqlCommand(session_, view_, presenter_).run(inputs.sqlText);
    // The box names the place of a failed statement: the window prints it nowhere else.
    ScriptRunOptions options;
    options.namePlace = true;
    return ScriptCommand(session_, presenter_, options).run(inputs.scriptText);
}

}  // namespace sqlc::core

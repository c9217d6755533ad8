// Dispatches a run button to its command after connecting on demand.
#include "core/RunCommand.h"

#include "core/ConnectOnDemand.h"
#include "core/ScriptCommand.h"
#include "core/SqlCommand.h"

namespace sqlc::core {

void RunCommand::execSqlScript(CommandSource source, const CommandInputs& inputs) {
    if (!ensureConnection(session_, source, inputs, presenter_)) return;
    if (source == CommandSource::SqlButton) {
        SqlCommand(session_, view_, presenter_).run(inputs.sqlText);
    } else {
        ScriptCommand(session_, presenter_).run(inputs.scriptText);
    }
}

}  // namespace sqlc::core

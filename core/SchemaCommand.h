// The schema list's commands: read the objects of the typed database, and
// the definition of one of them, through the session's connection (opened
// on demand) without touching its transaction or the result shown.
#pragma once

#include <string>

#include "core/CommandInputs.h"
#include "core/MessagePresenter.h"
#include "core/Outcome.h"
#include "core/Session.h"
#include "db/SchemaCatalog.h"

namespace sqlc::core {

// Connects when needed (a blank path is refused with its warning), then reads
// every user object into `schema`. A cancel is noticed between the queries
// and ends the command with the cancel message (cancelled); a failure of a
// query is shown (statementFailed).
Outcome loadSchema(Session& session, const CommandInputs& inputs, MessagePresenter& presenter,
                   db::Schema& schema);

// The object's definition as a script (db::SchemaCatalog::definitionScript);
// empty with a message when the object is gone.
Outcome loadDefinition(Session& session, const CommandInputs& inputs, MessagePresenter& presenter,
                       db::SchemaKind kind, const std::string& name, std::string& script);

// Whether a statement's text changes the database's objects (CREATE, ALTER,
// DROP, RECREATE, a COMMENT …), so that the schema shown may be outdated.
bool changesSchema(const std::string& statementText);

}  // namespace sqlc::core

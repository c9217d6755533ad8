// Schema reading on the session's connection.
#include "core/SchemaCommand.h"

#include <cctype>

#include "core/CommandFailure.h"
#include "core/ConnectOnDemand.h"

namespace sqlc::core {

namespace {

// Reads schema data over a connection opened on demand. Both loaders pass their work to
// onConnection, which runs it on a catalog made for that one call, and only once the connect step
// has returned done; what the work throws becomes the outcome of showStatementFailure.
// changesSchema stands apart and looks at statement text alone.
template <class Work>
Outcome onConnection(Session& session, const CommandInputs& inputs, MessagePresenter& presenter,
                     Work work) {
    const Outcome connected =
        ensureConnection(session, CommandSource::DatabaseOnly, inputs, presenter);
    if (connected != Outcome::done) return connected;
    try {
        db::SchemaCatalog catalog(session.connection());
        work(catalog);
        return Outcome::done;
    } catch (const std::exception& e) {
        return showStatementFailure(session, presenter, e);
    }
}

}  // namespace

Outcome loadSchema(Session& session, const CommandInputs& inputs, MessagePresenter& presenter,
                   db::Schema& schema) {
    return onConnection(session, inputs, presenter, [&](db::SchemaCatalog& catalog) {
        // The assignment happens only after read() returns, so a cancel or a failed query leaves
        // the caller's schema as it was.
        schema = catalog.read([&] { session.runControl().checkCancelled(); });
    });
}

Outcome loadDefinition(Session& session, const CommandInputs& inputs, MessagePresenter& presenter,
                       db::SchemaKind kind, const std::string& name, std::string& script) {
    return onConnection(session, inputs, presenter, [&](db::SchemaCatalog& catalog) {
        script = catalog.definitionScript(kind, name);
        // A missing object is no failure: the outcome is still done, and the caller tells by the
        // empty script.
        if (script.empty()) presenter.showWarning("\"" + name + "\" artık veritabanında yok.");
    });
}

bool changesSchema(const std::string& statementText) {
    // The first word after blanks and comments.
    std::size_t at = 0;
    const std::string& t = statementText;
    while (at < t.size()) {
        if (std::isspace(static_cast<unsigned char>(t[at]))) {
            ++at;
        } else if (t.compare(at, 2, "--") == 0) {
            // Stops on the line break itself, which the blank branch skips in the next round.
            at = t.find('\n', at);
            if (at == std::string::npos) return false;
        } else if (t.compare(at, 2, "/*") == 0) {
            at = t.find("*/", at + 2);
            if (at == std::string::npos) return false;
            at += 2;
        } else {
            break;
        }
    }
    std::string word;
    while (at < t.size() && std::isalpha(static_cast<unsigned char>(t[at])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(t[at++])));
    return word == "CREATE" || word == "ALTER" || word == "DROP" || word == "RECREATE" ||
           word == "DECLARE" || word == "COMMENT";
}

}  // namespace sqlc::core

// The script command: hand over the text, validate, execute, commit.
#include "core/ScriptCommand.h"

#include <algorithm>
#include <exception>

#include "core/CommandFailure.h"
#include "core/Messages.h"
#include "core/RunControl.h"
#include "common/ScopeExit.h"
#include "script/TextLines.h"

namespace sqlc::core {

namespace {
// Puts the executor's statement event back as it was when the run ends.
class StatementCounter {
  public:
    StatementCounter(script::ScriptExecutor& executor, RunControl& control,
                     const std::function<void(const script::ScriptParser&, script::ParseKind)>&
                         onValidated)
        : executor_(executor), saved_(executor.onParse) {
        executor_.onParse = [this, &control, &onValidated](script::ParseKind kind,
                                                           const std::string&) {
            if (kind == script::ParseKind::stmtEMPTY) return;
            if (onValidated && executor_.validating()) onValidated(executor_.sqlParser(), kind);
            // The statement before this one has run.
            if (pendingDefinition_) ++definitionsRun_;
            pendingDefinition_ = kind == script::ParseKind::stmtDDL;
            // Between statements: a cancel stops the run before the next one.
            control.checkCancelled();
            control.setProgress(++count_, total_);
            const script::ScriptParser& parser = executor_.sqlParser();
            control.setBytes(parser.scriptBytesRead(), parser.scriptBytes());
        };
    }
    ~StatementCounter() { executor_.onParse = saved_; }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int64_t count() const { return count_; }
    // From validation on to execution: the statements found are the total.
    void startExecution() {
        total_ = count_;
        count_ = 0;
        pendingDefinition_ = false;
        definitionsRun_ = 0;
    }
    // Data definitions that ran to their end during execution: each was
    // committed in its own transaction as it ran.
    int64_t definitionsRun() const { return definitionsRun_; }

  private:
    script::ScriptExecutor& executor_;
    script::ParseStatementEvent saved_;
    int64_t count_ = 0;
    int64_t total_ = -1;
    bool pendingDefinition_ = false;
    int64_t definitionsRun_ = 0;
};

// "Script, satır 12:" or "INPUT dosyası "alt.sql", satır 4:" before the
// error of a failed statement.
std::string placeOf(const script::ScriptSpan& span) {
    const std::string line = std::to_string(span.line + 1);
    if (span.file.empty()) return "Script, satır " + line + ":";
    return "INPUT dosyası \"" + span.file + "\", satır " + line + ":";
}
}  // namespace

void ScriptCommand::load(script::ScriptExecutor& executor, script::ScriptReader script) {
    // The text as it stands: the conditional-line filter stays out.
    executor.setScriptReader(std::move(script));
    executor.setTerminator(kTerminator);
}

bool ScriptCommand::validate(script::ScriptExecutor& executor, script::ScriptReader script) {
    load(executor, std::move(script));
    return executor.validate();
}

void ScriptCommand::endTransaction() {
    db::DbTransaction& transaction = session_.transaction();
    if (!transaction.inTransaction()) return;
    if (options_.plainCommit) {
        transaction.commit();
    } else {
        transaction.commitRetaining();
    }
}

Outcome ScriptCommand::run(const std::string& scriptText) {
    return run(script::ScriptReader::fromText(scriptText));
}

Outcome ScriptCommand::run(script::ScriptReader script) {
    script::ScriptExecutor& executor = session_.scriptExecutor();
    RunControl& control = session_.runControl();
    load(executor, std::move(script));
    StatementCounter counter(executor, control, options_.onValidated);
    if (options_.onFailure) {
        try {
            // Validation only counts the statements here: the invalid ones are
            // reported in order with the others as the run reaches them.
            executor.setSkipInvalidStatements(true);
            common::ScopeExit stopSkipping([&executor] { executor.setSkipInvalidStatements(false); });
            executor.validate();
            if (options_.beforeExecution && !options_.beforeExecution())
                return Outcome::invalidScript;
            counter.startExecution();
            return runPastFailures(executor);
        } catch (const std::exception& e) {
            return showStatementFailure(session_, presenter_, e);
        }
    }
    try {
        if (!executor.validate()) {
            // An invalid script shows nothing, but a character the connection
            // cannot carry is named.
            if (executor.failedOnLostCharacter()) presenter_.showMessage(executor.failureMessage());
            return Outcome::invalidScript;
        }
    } catch (const CommandCancelled& e) {
        // Nothing has run yet: nothing to undo.
        presenter_.showMessage(e.what());
        return Outcome::cancelled;
    }
    if (options_.beforeExecution && !options_.beforeExecution()) return Outcome::invalidScript;
    counter.startExecution();
    try {
        executor.setTerminator(kTerminator);
        executor.execute();
        endTransaction();
        presenter_.showMessage(messages::scriptSucceeded());
        return Outcome::done;
    } catch (const std::exception& e) {
        if (isCancellation(e) || control.cancelRequested())
            return showStatementFailure(session_, presenter_, e);
        std::string text = e.what();
        if (options_.namePlace && executor.failedStatement())
            text = placeOf(*executor.failedStatement()) + "\n" + text;
        presenter_.showFailure(text + "\n\n" + rollBack(counter.definitionsRun()));
        return Outcome::statementFailed;
    }
}

std::string ScriptCommand::rollBack(int64_t definitionsRun) {
    // What the script changed since its last COMMIT goes, as if it had not
    // run from there; nothing half-done is left for a later commit.
    try {
        session_.undoUncommittedWork();
    } catch (const std::exception& e) {
        // The work must not stay for the next commit: the connection is
        // closed without committing, and the server drops it.
        std::string text = messages::scriptNotRolledBack() + "\n" + e.what();
        try {
            session_.abandon();
        } catch (const std::exception&) {
        }
        return text;
    }
    if (definitionsRun > 0) return messages::scriptRolledBack() + " " + messages::definitionsStay();
    return messages::scriptRolledBack();
}

Outcome ScriptCommand::runPastFailures(script::ScriptExecutor& executor) {
    int64_t failed = 0;
    const script::ScriptParser& parser = executor.sqlParser();
    auto report = [&](const std::string& message) {
        ++failed;
        options_.onFailure(parser.statementSpan(), message);
    };
    const script::ParseErrorEvent savedParseError = executor.onParseError;
    const script::ExecuteErrorEvent savedExecuteError = executor.onExecuteError;
    common::ScopeExit restore([&] {
        executor.onParseError = savedParseError;
        executor.onExecuteError = savedExecuteError;
    });
    executor.onParseError = [&](const std::string& error, const std::string&, int) {
        report(error);
    };
    executor.onExecuteError = [&](const std::string& error, const std::string&, int,
                                  bool& ignore) {
        report(error);
        ignore = true;
    };
    executor.setTerminator(kTerminator);
    executor.execute();
    endTransaction();
    presenter_.showMessage(failed == 0 ? messages::scriptSucceeded()
                                       : messages::scriptRanWithFailures(failed));
    return failed == 0 ? Outcome::done : Outcome::statementFailed;
}

std::pair<size_t, size_t> ScriptCommand::rangeIn(const std::string& scriptText,
                                                 const script::ScriptSpan& span) {
    const size_t first = script::TextLines::offsetOf(scriptText, span.begin);
    const size_t last = script::TextLines::offsetOf(scriptText, span.end);
    return {first, std::max(first, last)};
}

}  // namespace sqlc::core

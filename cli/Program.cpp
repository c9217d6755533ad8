// Runs the subcommands over the command core.
#include "cli/Program.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>

#include "cli/ExitStatus.h"
#include "cli/QueryOutput.h"
#include "cli/SignalWatch.h"
#include "cli/SourceText.h"
#include "cli/StatusLine.h"
#include "cli/SystemLocale.h"
#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "common/Version.h"
#include "core/CommandFailure.h"
#include "core/ConnectOnDemand.h"
#include "core/ExportCommand.h"
#include "core/Messages.h"
#include "core/ResultGrid.h"
#include "core/ScriptCommand.h"
#include "core/Session.h"
#include "core/SqlCommand.h"
#include "export/ExportEnvironment.h"
#include "export/writers/StandardProviders.h"
#include "script/ScriptExecutor.h"

namespace sqlc::cli {

namespace {

constexpr const char* kProgram = "sqlcalistir-cli";

// Keeps the script command's message for the program to print with the place
// of the failed statement.
class RecordingPresenter : public core::MessagePresenter {
  public:
    void showMessage(const std::string& text) override { message = text; }
    std::string message;

  protected:
    void displayError(const std::string& text) override { message = text; }
};

// For a script run without a database: its first statement that needs a
// database must create or connect one. Fed by validation.
struct OwnDatabaseCheck {
    void see(const script::ScriptParser& parser, script::ParseKind kind) {
        // Settings such as SET SQL DIALECT may come before the statement that
        // makes or opens the database.
        using script::ParseKind;
        if (first || kind == ParseKind::stmtTERM || kind == ParseKind::stmtSkip) return;
        if (kind == ParseKind::stmtSET && !parser.keyword(1).starts_with("TRANS")) return;
        first = kind;
        line = parser.statementSpan().line;
    }
    bool opensItsOwn() const {
        return first && (*first == script::ParseKind::stmtCREATE ||
                         *first == script::ParseKind::stmtCONNECT);
    }
    std::optional<script::ParseKind> first;
    int line = 0;
    bool refused = false;
};

// Without a window: the standard light colours and screen factor 1; the
// locale's decimal separator.
exports::ExportEnvironment exportEnvironment(const core::LocaleTexts& locale) {
    const char decimal = locale.decimalSeparator.empty() ? '.' : locale.decimalSeparator[0];
    return writers::standardExportEnvironment(exports::SystemColors{}, decimal, 1.0);
}

// Ends the session: after success as the window closes (commit retaining,
// disconnect); after a failure without committing, so that the uncommitted
// part of a failed run is rolled back instead of made permanent.
void finishSession(core::Session& session, bool commit) {
    if (commit) {
        session.shutdown();
        return;
    }
    session.abandon();
}

// Ends the session as finishSession does, also after a signal: a cancel
// request that reached the server after the stopped call may refuse the
// first attempt; it is used up then, and the second attempt goes through.
void finishAfterSignal(core::Session& session, bool commit) {
    try {
        finishSession(session, commit);
    } catch (const std::exception& e) {
        if (!core::isCancellation(e)) throw;
        finishSession(session, commit);
    }
}

// Digits grouped by three with ".".
std::string groupedTurkish(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

// The environment's connection settings with the character set of --charset.
core::ConnectionSettings connectionSettings(const CommandLine& line) {
    core::ConnectionSettings settings = core::ConnectionSettings::fromEnvironment();
    if (line.charset) settings.characterSet = *line.charset;
    return settings;
}

// "1.234 satır, 0,25 sn" in the Turkish number format; without rows for a
// statement that has no result.
std::string rowsAndTime(std::optional<std::size_t> rows, double seconds) {
    std::string text;
    if (rows) text = groupedTurkish(std::to_string(*rows)) + std::string(" satır, ");
    const long long hundredths = std::llround(seconds * 100);
    text += groupedTurkish(std::to_string(hundredths / 100)) + ",";
    text += std::to_string(hundredths % 100 / 10) + std::to_string(hundredths % 10) + " sn";
    return text;
}

}  // namespace

int Program::run(const std::vector<std::string>& args) {
    CommandLine line;
    try {
        line = CommandLine::parse(args);
    } catch (const UsageError& e) {
        err_ << kProgram << ": " << e.what() << '\n';
        const std::string sub = subcommandName(e.subcommand());
        err_ << "Yardım için: " << kProgram << (sub.empty() ? "" : " " + sub) << " --help\n";
        return kExitUsage;
    }
    if (line.help) {
        out_ << helpText(line.subcommand);
        return kExitSuccess;
    }
    if (line.version) {
        out_ << kProgram << ' ' << common::kVersion << '\n';
        return kExitSuccess;
    }
    try {
        switch (line.subcommand) {
            case Subcommand::Query:
                return runQuery(line);
            case Subcommand::Script:
                return runScript(line);
            case Subcommand::Validate:
                return runValidate(line);
            case Subcommand::None:
                break;
        }
        return kExitUsage;
    } catch (const std::exception& e) {
        presenter_.showError(e.what());
        return kExitFailure;
    } catch (...) {
        presenter_.showError("Beklenmeyen bir hata oluştu");
        return kExitFailure;
    }
}

int Program::runQuery(const CommandLine& line) {
    const auto started = std::chrono::steady_clock::now();
    core::CommandInputs inputs;
    inputs.typedPath = argumentText(line.operands[0]);
    inputs.sqlText = line.operands[1] == "-" ? readSourceText("-", in_)
                                             : argumentText(line.operands[1]);
    const core::LocaleTexts locale = systemLocaleTexts();
    exports::ExportEnvironment environment = exportEnvironment(locale);
    out_.flush();  // rows go to the descriptor directly

    SignalWatch signals;
    // The last moment a signal stops an export: before its file replaces the
    // target, so that the old file stays.
    environment.setBeforeReplace([&signals] {
        if (signals.signal()) throw core::CommandCancelled();
    });
    core::Session session(connectionSettings(line));
    core::ResultGrid grid(session.selectQuery(), core::DisplayFormat(locale));
    const core::Outcome connected =
        core::ensureConnection(session, core::CommandSource::SqlButton, inputs, presenter_);
    if (signals.signal()) return stopAfterSignal(session, signals, true);
    if (connected != core::Outcome::done) return exitStatusFor(connected);
    signals.watch(&session.connection());
    core::Outcome outcome = core::Outcome::statementFailed;
    QueryOutputResult written;
    try {
        outcome =
            core::SqlCommand(session, grid, presenter_).execute(inputs.sqlText);
        if (outcome == core::Outcome::done && !signals.signal())
            written = writeQueryOutput(line, grid, environment, signals, resultFd_);
    } catch (...) {
        // A fetch the signal's cancel stopped is the signal's stop; any other
        // failure passes on after the rollback (the statement itself was
        // committed as it ran; rows fetched later commit nothing).
        signals.watch(nullptr);
        if (signals.signal()) return stopAfterSignal(session, signals, true);
        finishSession(session, false);
        throw;
    }
    signals.watch(nullptr);
    // A signal after the export's file replaced its target comes too late to
    // stop it: the export has happened and says so.
    if (signals.signal() && !written.fileReplaced)
        return stopAfterSignal(session, signals, outcome != core::Outcome::cancelled);
    finishAfterSignal(session, outcome == core::Outcome::done);
    // The success message only after the last row was written; nothing when
    // the reader of the rows went away.
    if (outcome == core::Outcome::done && !line.quiet && !written.readerGone) {
        presenter_.showMessage(core::messages::sqlSucceeded());
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        presenter_.printLine(rowsAndTime(
            grid.columns().empty() ? std::nullopt : std::optional(written.rows), elapsed));
    }
    return exitStatusFor(outcome);
}

int Program::stopAfterSignal(core::Session& session, const SignalWatch& signals,
                             bool reportCancel) {
    if (reportCancel) presenter_.showMessage(core::messages::cancelled());
    finishAfterSignal(session, false);
    return 128 + signals.signal();
}

void Program::reportFailure(const std::string& sourceName, const script::ScriptExecutor& executor,
                            const std::string& message) {
    const std::optional<script::ScriptSpan>& failed = executor.failedStatement();
    if (!failed) {
        presenter_.printLine(message);
        return;
    }
    reportAt(sourceName, *failed, message);
}

void Program::reportAt(const std::string& sourceName, const script::ScriptSpan& where,
                       const std::string& message) {
    // A statement of an INPUT file is placed in that file.
    const std::string name = where.file.empty() ? argumentText(sourceName) : where.file;
    presenter_.printLine(name + ":" + std::to_string(where.line + 1) + ": " + message);
}

int Program::runScript(const CommandLine& line) {
    const bool withDatabase = line.operands.size() == 2;
    const std::string& file = line.operands.back();
    core::CommandInputs inputs;
    inputs.typedPath = withDatabase ? argumentText(line.operands[0]) : std::string();
    // The script is read in pieces, when validated and again when run.
    script::ScriptReader scriptReader = openSourceScript(file, in_);
    // Its first line that is not blank stands for it in the checks of the
    // inputs (a blank script is refused).
    for (std::string_view text; scriptReader.nextLine(text);) {
        if (!common::isBlank(text)) {
            inputs.scriptText = text;
            break;
        }
    }
    const std::uint64_t scriptBytes = scriptReader.size();

    SignalWatch signals;
    core::Session session(connectionSettings(line));
    script::ScriptExecutor& executor = session.scriptExecutor();
    if (file != "-") executor.sqlParser().setScriptFileName(file);
    // The progress of the run while it validates and runs; messages are
    // written with the line out of their way.
    std::optional<StatusLine> status;
    auto aside = [&status](const std::function<void()>& write) {
        if (status) {
            status->aside(write);
        } else {
            write();
        }
    };
    executor.onSkipped = [this, &aside](const std::string& command) {
        aside([&] { err_ << "Atlandı (isql'e özgü komut): " << command << '\n' << std::flush; });
    };
    if (withDatabase) {
        const core::Outcome connected =
            core::ensureConnection(session, core::CommandSource::ScriptButton, inputs, presenter_);
        if (signals.signal()) return stopAfterSignal(session, signals, true);
        if (connected != core::Outcome::done) return exitStatusFor(connected);
    }
    signals.watch(&session.connection());
    core::Outcome outcome = core::Outcome::statementFailed;
    int64_t reported = 0;
    bool ranPastFailures = false;
    try {
        // The command's message is printed here, with the place of the
        // statement when the script failed.
        RecordingPresenter recorded;
        // The run ends with a plain commit, as isql's does; with --continue
        // each failing statement is reported as the run passes it.
        core::ScriptRunOptions options;
        options.plainCommit = true;
        // Without a database the script must make or open its own, checked
        // in the pass that validates it.
        OwnDatabaseCheck ownDatabase;
        if (!withDatabase) {
            options.onValidated = [&ownDatabase](const script::ScriptParser& parser,
                                                 script::ParseKind kind) {
                ownDatabase.see(parser, kind);
            };
            options.beforeExecution = [this, &ownDatabase, &file, &aside] {
                if (ownDatabase.opensItsOwn()) return true;
                ownDatabase.refused = true;
                aside([&] { reportOwnDatabaseMissing(file, ownDatabase.line); });
                return false;
            };
        }
        if (line.continueAfterFailure) {
            options.onFailure = [this, &file, &reported, &aside](const script::ScriptSpan& where,
                                                                 const std::string& message) {
                ++reported;
                aside([&] { reportAt(file, where, message); });
            };
        }
        core::RunControl& control = session.runControl();
        control.setProgress(0, -1);
        control.setBytes(0, scriptBytes);
        status.emplace(statusFd_, [&control](std::chrono::seconds elapsed) {
            return StatusLine::scriptProgress(control, elapsed);
        });
        outcome = core::ScriptCommand(session, recorded, std::move(options))
                      .run(std::move(scriptReader));
        status.reset();
        ranPastFailures =
            reported > 0 && recorded.message == core::messages::scriptRanWithFailures(reported);
        if (ownDatabase.refused) {
            // Said already; nothing ran.
        } else if (ranPastFailures) {
            // Every failure is reported already; the run went on to its end.
            presenter_.showMessage(recorded.message);
        } else if (outcome == core::Outcome::invalidScript) {
            reportFailure(
                file, executor,
                executor.failureMessage().empty() ? "Invalid script" : executor.failureMessage());
        } else if (outcome == core::Outcome::statementFailed ||
                   outcome == core::Outcome::cancelled) {
            reportFailure(file, executor, recorded.message);
        } else {
            presenter_.showMessage(recorded.message);
        }
    } catch (...) {
        status.reset();
        signals.watch(nullptr);
        if (signals.signal()) {
            // The signal's cancel also stopped the rollback after the
            // stopped statement: a stop all the same, rolled back by the
            // disconnect.
            reportFailure(file, executor, core::messages::cancelled());
            finishAfterSignal(session, false);
            return 128 + signals.signal();
        }
        finishSession(session, false);
        throw;
    }
    signals.watch(nullptr);
    // A run that ended (also one that went past its failures) committed its
    // work as it ended: a signal after that stops nothing.
    const bool ended = outcome == core::Outcome::done || ranPastFailures;
    if (signals.signal() && !ended)
        return stopAfterSignal(session, signals, outcome != core::Outcome::cancelled);
    finishAfterSignal(session, ended);
    return exitStatusFor(outcome);
}

void Program::reportOwnDatabaseMissing(const std::string& file, int line) {
    presenter_.printLine(argumentText(file) + ":" + std::to_string(line + 1) + ": " +
                         "Veritabanı verilmedi: scriptin ilk komutu CREATE DATABASE ya da "
                         "CONNECT olmalı. Hiçbir komut çalıştırılmadı.");
}

int Program::runValidate(const CommandLine& line) {
    const std::string& file = line.operands[0];
    script::ScriptReader scriptReader = openSourceScript(file, in_);
    script::ScriptExecutor executor;
    if (line.charset) executor.setConnectDefaults({"lc_ctype=" + *line.charset});
    if (file != "-") executor.sqlParser().setScriptFileName(file);
    if (line.verbose) {
        executor.onParse = [this, &executor](script::ParseKind kind, const std::string&) {
            const script::ScriptParser& parser = executor.sqlParser();
            out_ << parser.statementStartLine() + 1 << ": " << script::parseKindName(kind);
            // A skipped isql command is named: "SKIPPED SET MAXROWS".
            if (kind == script::ParseKind::stmtSkip) out_ << ' ' << parser.skippedCommand();
            out_ << '\n';
        };
    }
    const bool valid = core::ScriptCommand::validate(executor, std::move(scriptReader));
    out_.flush();
    if (!valid) {
        reportFailure(
            file, executor,
            executor.failureMessage().empty() ? "Invalid script" : executor.failureMessage());
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace sqlc::cli

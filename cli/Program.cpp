// Runs the subcommands over the command core.
#include "cli/Program.h"

#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "cli/ExitStatus.h"
#include "cli/SourceText.h"
#include "cli/SystemLocale.h"
#include "common/CodePage.h"
#include "common/TextUtil.h"
#include "core/ConnectOnDemand.h"
#include "core/ExportCommand.h"
#include "core/Messages.h"
#include "core/ResultGrid.h"
#include "core/ScriptCommand.h"
#include "core/Session.h"
#include "core/SqlCommand.h"
#include "core/SystemColors.h"
#include "script/ScriptExecutor.h"
#include "script/TextLines.h"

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

const char* kindName(script::ParseKind kind) {
    using script::ParseKind;
    switch (kind) {
        case ParseKind::stmtDDL:
            return "DDL";
        case ParseKind::stmtDML:
            return "DML";
        case ParseKind::stmtSET:
            return "SET";
        case ParseKind::stmtCONNECT:
            return "CONNECT";
        case ParseKind::stmtDrop:
            return "DROP DATABASE";
        case ParseKind::stmtCREATE:
            return "CREATE DATABASE";
        case ParseKind::stmtALTER:
            return "ALTER";
        case ParseKind::stmtINPUT:
            return "INPUT";
        case ParseKind::stmtUNK:
            return "UNKNOWN";
        case ParseKind::stmtEMPTY:
            return "EMPTY";
        case ParseKind::stmtTERM:
            return "SET TERM";
        case ParseKind::stmtERR:
            return "ERROR";
        case ParseKind::stmtCOMMIT:
            return "COMMIT";
        case ParseKind::stmtROLLBACK:
            return "ROLLBACK";
        case ParseKind::stmtReconnect:
            return "RECONNECT";
        case ParseKind::stmtSkip:
            return "SKIPPED";
        case ParseKind::stmtExit:
            return "EXIT";
    }
    return "UNKNOWN";
}

void startExport(const core::LocaleTexts& locale) {
    const char decimal = locale.decimalSeparator.empty() ? '.' : locale.decimalSeparator[0];
    core::initialiseExport(core::SystemColors::standardLight(), decimal);
}

// Ends the session: after success as the window closes (commit retaining,
// disconnect); after a failure without committing, so that the uncommitted
// part of a failed run is rolled back instead of made permanent.
void finishSession(core::Session& session, bool commit) {
    if (commit) {
        session.shutdown();
        return;
    }
    session.fQuery().close();
    session.passwordDatabase().close();
    session.passwordTransaction().setActive(false);
}

// A folder of its own below the temporary folder, removed on the way out.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sqlcalistir-cli-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;  // a leftover temporary folder is harmless
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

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
        presenter_.showError(common::utf8ToCp1254("Beklenmeyen bir hata oluştu"));
        return kExitFailure;
    }
}

int Program::runQuery(const CommandLine& line) {
    core::CommandInputs inputs;
    inputs.typedPath = argumentText(line.operands[0]);
    inputs.sqlText =
        line.operands[1] == "-" ? readSourceText("-", in_) : argumentText(line.operands[1]);
    const core::LocaleTexts locale = systemLocaleTexts();
    startExport(locale);

    core::Session session;
    core::ResultGrid grid(session.fQuery(), core::DisplayFormat(locale));
    const core::Outcome connected =
        core::ensureConnection(session, core::CommandSource::SqlButton, inputs, presenter_);
    if (connected != core::Outcome::done) return exitStatusFor(connected);
    core::Outcome outcome = core::Outcome::statementFailed;
    bool ok = false;
    try {
        outcome = core::SqlCommand(session, grid, presenter_).run(inputs.sqlText);
        ok = outcome == core::Outcome::done;
        if (ok && line.exportFile) {
            core::exportGridToFile(*line.exportFormat, *line.exportFile, &grid);
        } else if (ok && !grid.columns().empty()) {
            printResult(grid);
        }
    } catch (...) {
        finishSession(session, ok);
        throw;
    }
    finishSession(session, ok);
    return exitStatusFor(outcome);
}

void Program::printResult(core::ResultGrid& grid) {
    TemporaryFolder folder;
    const std::string file = (folder.path() / "sonuc.txt").string();
    core::exportGridToFile(core::ExportButton::Text, file, &grid);
    const std::string bytes = script::TextLines::readBytes(file);
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    out_ << common::cp1254ToUtf8(text);
    out_.flush();
}

void Program::reportFailure(const std::string& sourceName, const script::ScriptExecutor& executor,
                            const std::string& message) {
    const std::optional<script::ScriptSpan>& failed = executor.failedStatement();
    if (!failed) {
        presenter_.printLine(message);
        return;
    }
    // A statement of an INPUT file is placed in that file.
    const std::string name = failed->file.empty() ? argumentText(sourceName) : failed->file;
    presenter_.printLine(name + ":" + std::to_string(failed->line + 1) + ": " + message);
}

int Program::runScript(const CommandLine& line) {
    const bool withDatabase = line.operands.size() == 2;
    const std::string& file = line.operands.back();
    core::CommandInputs inputs;
    inputs.typedPath = withDatabase ? argumentText(line.operands[0]) : std::string();
    inputs.scriptText = readSourceText(file, in_, inputs.scriptLost);

    core::Session session;
    script::ScriptExecutor& executor = session.fScript();
    if (file != "-") executor.sqlParser().setScriptFileName(file);
    executor.onSkipped = [this](const std::string& command) {
        err_ << "Atlandı (yalnızca isql görüntüsü): " << common::cp1254ToUtf8(command) << '\n';
    };
    if (withDatabase) {
        const core::Outcome connected =
            core::ensureConnection(session, core::CommandSource::ScriptButton, inputs, presenter_);
        if (connected != core::Outcome::done) return exitStatusFor(connected);
    } else if (!checkOwnDatabase(file, inputs)) {
        return exitStatusFor(core::Outcome::invalidScript);
    }
    core::Outcome outcome = core::Outcome::statementFailed;
    try {
        // The command's message is printed here, with the place of the
        // statement when the script failed.
        RecordingPresenter recorded;
        outcome = core::ScriptCommand(session, recorded).run(inputs.scriptText, inputs.scriptLost);
        if (outcome == core::Outcome::invalidScript) {
            reportFailure(
                file, executor,
                executor.failureMessage().empty() ? "Invalid script" : executor.failureMessage());
        } else if (outcome == core::Outcome::statementFailed) {
            reportFailure(file, executor, recorded.message);
        } else {
            presenter_.showMessage(recorded.message);
        }
    } catch (...) {
        finishSession(session, false);
        throw;
    }
    finishSession(session, outcome == core::Outcome::done);
    return exitStatusFor(outcome);
}

bool Program::checkOwnDatabase(const std::string& file, const core::CommandInputs& inputs) {
    // Without a database the script must make or open its own before any
    // statement that needs one; settings such as SET SQL DIALECT may come first.
    script::ScriptExecutor checker;
    checker.sqlParser().setScriptFileName(file == "-" ? std::string() : file);
    std::optional<script::ParseKind> first;
    int firstLine = 0;
    checker.onParse = [&](script::ParseKind kind, const std::string&) {
        using script::ParseKind;
        if (first || kind == ParseKind::stmtTERM || kind == ParseKind::stmtSkip) return;
        const auto& tokens = checker.sqlParser().tokens();
        if (kind == ParseKind::stmtSET && !common::equalsIgnoreCase(tokens[1], "TRANSACTION"))
            return;
        first = kind;
        firstLine = checker.sqlParser().statementSpan().line;
    };
    checker.script() = script::TextLines::split(inputs.scriptText);
    checker.sqlParser().setLostCharacters(
        script::TextLines::locate(inputs.scriptText, inputs.scriptLost));
    checker.setTerminator(core::ScriptCommand::kTerminator);
    if (!checker.validate()) {
        reportFailure(file, checker, checker.failureMessage());
        return false;
    }
    if (first &&
        (*first == script::ParseKind::stmtCREATE || *first == script::ParseKind::stmtCONNECT))
        return true;
    presenter_.printLine(
        argumentText(file) + ":" + std::to_string(firstLine + 1) + ": " +
        common::utf8ToCp1254("Veritabanı verilmedi: scriptin ilk komutu CREATE DATABASE ya da "
                             "CONNECT olmalı. Hiçbir komut çalıştırılmadı."));
    return false;
}

int Program::runValidate(const CommandLine& line) {
    std::vector<common::LostChar> lost;
    const std::string& file = line.operands[0];
    const std::string text = readSourceText(file, in_, lost);
    script::ScriptExecutor executor;
    if (file != "-") executor.sqlParser().setScriptFileName(file);
    if (line.verbose) {
        executor.onParse = [this, &executor](script::ParseKind kind, const std::string&) {
            out_ << executor.sqlParser().statementStartLine() + 1 << ": " << kindName(kind) << '\n';
        };
    }
    executor.script() = script::TextLines::split(text);
    executor.sqlParser().setLostCharacters(script::TextLines::locate(text, lost));
    executor.setTerminator(core::ScriptCommand::kTerminator);
    const bool valid = executor.validate();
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

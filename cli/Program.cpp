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

struct ParseFailure {
    std::string message;
    int lineIndex = 0;
};

// The first invalid statement the executor's parser reports.
void recordFirstParseError(script::ScriptExecutor& executor, std::optional<ParseFailure>& failure) {
    executor.onParseError = [&failure](const std::string& error, const std::string&,
                                       int lineIndex) {
        if (!failure) failure = ParseFailure{error, lineIndex};
    };
}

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
    }
    return "UNKNOWN";
}

// The 0-based line of a block comment that is never closed: the first "/*"
// after the last "*/" of the text. The parser reports such an error on the
// line of the statement before the comment; a terminal user needs the line
// where the comment opens. nullopt when the text holds no such comment (it
// came from an INPUT file).
std::optional<int> unclosedCommentLine(const std::string& text) {
    const size_t lastClose = text.rfind("*/");
    const size_t open = text.find("/*", lastClose == std::string::npos ? 0 : lastClose + 2);
    if (open == std::string::npos) return std::nullopt;
    int line = 0;
    for (size_t i = 0; i < open; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) ++line;
    }
    return line;
}

// The line to report for a parse error of the script text.
int reportedLine(const ParseFailure& failure, const std::string& text) {
    if (failure.message == "Invalid Comment") {
        if (auto line = unclosedCommentLine(text)) return *line;
    }
    return failure.lineIndex;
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

void Program::reportParseError(const std::string& sourceName, const std::string& message,
                               int lineIndex) {
    presenter_.printLine(argumentText(sourceName) + ":" + std::to_string(lineIndex + 1) + ": " +
                         message);
}

int Program::runScript(const CommandLine& line) {
    core::CommandInputs inputs;
    inputs.typedPath = argumentText(line.operands[0]);
    inputs.scriptText = readSourceText(line.operands[1], in_);

    core::Session session;
    std::optional<ParseFailure> parseFailure;
    recordFirstParseError(session.fScript(), parseFailure);
    const core::Outcome connected =
        core::ensureConnection(session, core::CommandSource::ScriptButton, inputs, presenter_);
    if (connected != core::Outcome::done) return exitStatusFor(connected);
    core::Outcome outcome = core::Outcome::statementFailed;
    try {
        outcome = core::ScriptCommand(session, presenter_).run(inputs.scriptText);
        if (outcome == core::Outcome::invalidScript || parseFailure) {
            outcome = core::Outcome::invalidScript;
            const ParseFailure failure = parseFailure.value_or(ParseFailure{"Invalid script", 0});
            reportParseError(line.operands[1], failure.message,
                             reportedLine(failure, inputs.scriptText));
        }
    } catch (...) {
        finishSession(session, false);
        throw;
    }
    finishSession(session, outcome == core::Outcome::done);
    return exitStatusFor(outcome);
}

int Program::runValidate(const CommandLine& line) {
    const std::string text = readSourceText(line.operands[0], in_);
    script::ScriptExecutor executor;
    std::optional<ParseFailure> parseFailure;
    recordFirstParseError(executor, parseFailure);
    if (line.verbose) {
        executor.onParse = [this, &executor](script::ParseKind kind, const std::string&) {
            out_ << executor.sqlParser().statementStartLine() + 1 << ": " << kindName(kind) << '\n';
        };
    }
    executor.script() = script::TextLines::split(text);
    executor.setTerminator(core::ScriptCommand::kTerminator);
    const bool valid = executor.validate();
    out_.flush();
    if (!valid || parseFailure) {
        const ParseFailure failure = parseFailure.value_or(ParseFailure{"Invalid script", 0});
        reportParseError(line.operands[0], failure.message, reportedLine(failure, text));
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace sqlc::cli

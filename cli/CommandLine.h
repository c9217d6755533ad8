// The program's command line: the subcommand, its operands and options, and
// the usage errors found before any work starts.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DelimitedText.h"
#include "core/ExportCommand.h"

namespace sqlc::cli {

enum class Subcommand { None, Query, Script, Validate };

// How query prints a select's rows on standard output.
enum class OutputFormat { Table, Csv, Tsv };

// A command line the program cannot act on; the text is UTF-8.
class UsageError : public std::runtime_error {
  public:
    UsageError(Subcommand subcommand, const std::string& message)
        : std::runtime_error(message), subcommand_(subcommand) {}
    Subcommand subcommand() const { return subcommand_; }

  private:
    Subcommand subcommand_;
};

struct CommandLine {
    Subcommand subcommand = Subcommand::None;
    bool help = false;
    // --version in place of the command
    bool version = false;
    // query: DATABASE SQL; script: DATABASE FILE; validate: FILE. As given.
    std::vector<std::string> operands;
    // query --export FILE, and the format its extension chose: one of the
    // export buttons' formats, or CSV/TSV.
    std::optional<std::string> exportFile;
    std::optional<exports::ExportKind> exportFormat;
    std::optional<core::DelimitedFormat> exportDelimited;
    // query --format, --no-header, --null TEXT (UTF-8, as given), --quiet
    OutputFormat format = OutputFormat::Table;
    bool header = true;
    std::string nullText;
    bool quiet = false;
    // validate --verbose
    bool verbose = false;
    // script --continue: go on after failing statements
    bool continueAfterFailure = false;
    // --charset NAME: the connection's character set (query, script) or the
    // one statements are checked against (validate); a Firebird name.
    std::optional<std::string> charset;

    // args without the program name. "--" ends the options; "-" is an
    // operand (standard input). Raises UsageError. With --help anywhere the
    // operands are not checked.
    static CommandLine parse(const std::vector<std::string>& args);
};

// The subcommand's name as typed ("query"), empty for None.
std::string subcommandName(Subcommand subcommand);

// The help text of a subcommand, or of the program for None (UTF-8).
std::string helpText(Subcommand subcommand);

}  // namespace sqlc::cli

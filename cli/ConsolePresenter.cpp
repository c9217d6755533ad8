// Prints the commands' messages as UTF-8 lines.
#include "cli/ConsolePresenter.h"

#include "common/CodePage.h"

namespace sqlc::cli {

void ConsolePresenter::printLine(const std::string& text) {
    out_ << text;
    // Database error texts end with a line break of their own.
    if (text.empty() || text.back() != '\n') out_ << '\n';
    out_.flush();
}

void ConsolePresenter::showMessage(const std::string& text) { printLine(text); }

// The details come from the client library and may name the database file
// as it was given (UTF-8).
void ConsolePresenter::showMessageWithDetails(const std::string& text, const std::string& details) {
    printLine(text);
    if (!details.empty()) printLine(common::externalTextToUtf8(details));
}

// Error texts may carry a file name as it was given (bytes that need not be
// UTF-8); text that is valid UTF-8 is printed as it is.
void ConsolePresenter::displayError(const std::string& text) {
    printLine(common::externalTextToUtf8(text));
}

}  // namespace sqlc::cli

// Prints the commands' messages as UTF-8 lines.
#include "cli/ConsolePresenter.h"

#include "common/CodePage.h"

namespace sqlc::cli {

void ConsolePresenter::printLine(const std::string& cp1254Text) {
    out_ << common::cp1254ToUtf8(cp1254Text);
    // Database error texts end with a line break of their own.
    if (cp1254Text.empty() || cp1254Text.back() != '\n') out_ << '\n';
    out_.flush();
}

void ConsolePresenter::showMessage(const std::string& text) { printLine(text); }

// The details come from the client library and may name the database file
// as it was given (UTF-8).
void ConsolePresenter::showMessageWithDetails(const std::string& text, const std::string& details) {
    printLine(text);
    if (!details.empty()) printLine(common::externalTextToCp1254(details));
}

// Error texts may carry a file name as it was given (UTF-8) beside code page
// 1254 text from the database; text that is valid UTF-8 is printed as it is.
void ConsolePresenter::displayError(const std::string& text) {
    printLine(common::externalTextToCp1254(text));
}

}  // namespace sqlc::cli

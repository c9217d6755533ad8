// The commands' messages on a terminal: every message and error is one line
// of UTF-8 on the given stream (standard error); the details of a message
// (the server's reason behind a failed connect) follow on the next lines.
#pragma once

#include <ostream>
#include <string>

#include "core/MessagePresenter.h"

namespace sqlc::cli {

class ConsolePresenter : public core::MessagePresenter {
  public:
    explicit ConsolePresenter(std::ostream& out) : out_(out) {}

    void showMessage(const std::string& text) override;
    void showMessageWithDetails(const std::string& text, const std::string& details) override;

    // Writes the text as a line (ending in one line break).
    void printLine(const std::string& text);

  protected:
    void displayError(const std::string& text) override;

  private:
    std::ostream& out_;
};

}  // namespace sqlc::cli

// The commands' messages on a terminal: every message and error is one line
// of UTF-8 on the given stream (standard error). Remembers the last message,
// so that the program can tell how a command ended.
#pragma once

#include <ostream>
#include <string>

#include "core/MessagePresenter.h"

namespace sqlc::cli {

class ConsolePresenter : public core::MessagePresenter {
  public:
    explicit ConsolePresenter(std::ostream& out) : out_(out) {}

    void showMessage(const std::string& text) override;

    // The last text given to showMessage (code page 1254).
    const std::string& lastMessage() const { return lastMessage_; }

    // Writes code page 1254 text as a UTF-8 line (ending in one line break).
    void printLine(const std::string& cp1254Text);

  protected:
    void displayError(const std::string& text) override;

  private:
    std::ostream& out_;
    std::string lastMessage_;
};

}  // namespace sqlc::cli

// Runs the text of the SQL editor as one statement through the shared query
// and shows its columns in the result view.
#pragma once

#include <string>
#include <vector>

#include "core/MessagePresenter.h"
#include "core/Outcome.h"
#include "core/ResultView.h"
#include "core/Session.h"

namespace sqlc::core {

class SqlCommand {
  public:
    SqlCommand(Session& session, ResultView& view, MessagePresenter& presenter)
        : session_(session), view_(view), presenter_(presenter) {}

    // Expects the connection to be usable (ensureConnection). Returns done
    // after the success message; an error of the statement is shown as a
    // message and gives statementFailed, or cancelled with the cancel message
    // when the user stopped it. A failure while closing the previous result
    // or resetting the view passes on. A statement holding a character the
    // connection's character set lacks is refused with a message naming the
    // first of them before anything is done (statementFailed). The engine's
    // counts of the statement and its first rows go to the session's
    // statementStats().
    Outcome run(const std::string& sqlText);
    // run() without the success message, for a front end that first does its
    // own work with the rows and then shows messages::sqlSucceeded().
    Outcome execute(const std::string& sqlText);

  private:
    Session& session_;
    ResultView& view_;
    MessagePresenter& presenter_;
};

}  // namespace sqlc::core

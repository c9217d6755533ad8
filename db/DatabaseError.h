// The error of every failing database call. Its message is composed from the
// dotted owner path of the component that made the call, the server's text for
// the SQL code and the lines of the server's status.
#pragma once

#include <stdexcept>
#include <string>

namespace sqlc::db {

class DatabaseError : public std::runtime_error {
  public:
    explicit DatabaseError(const std::string& message, int sqlCode = 0, bool cancelled = false)
        : std::runtime_error(message), sqlCode_(sqlCode), cancelled_(cancelled) {}
    int sqlCode() const { return sqlCode_; }
    // The server stopped the call because DbConnection::cancelOperation asked it to.
    bool cancelled() const { return cancelled_; }

  private:
    int sqlCode_;
    bool cancelled_;
};

}  // namespace sqlc::db

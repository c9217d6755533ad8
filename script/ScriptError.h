// The error raised by the script subsystem for failures that are not the
// database's own: unreadable files, bad blob references, bad command values.
#pragma once

#include <stdexcept>
#include <string>

namespace sqlc::script {

class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sqlc::script

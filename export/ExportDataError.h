// Exception class of every failure raised by the export framework and its writers.
#pragma once

#include <stdexcept>
#include <string>

namespace sqlc::exports {

class ExportDataError : public std::runtime_error {
  public:
    explicit ExportDataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sqlc::exports

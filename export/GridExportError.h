// Exception class of the failures raised on the grid side of an export.
#pragma once

#include <stdexcept>
#include <string>

namespace sqlc::exports {

class GridExportError : public std::runtime_error {
  public:
    explicit GridExportError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sqlc::exports
